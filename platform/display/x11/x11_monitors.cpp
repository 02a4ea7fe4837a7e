// RRGetMonitors by hand: the request, its reply and the monitor records
// that follow it, as the RandR protocol lays them out.
#include "x11_monitors.h"

#include <algorithm>
#include <cstring>

// Xlibint.h defines min and max as macros: std::min is written (std::min).
#include <X11/Xlibint.h>
#include <X11/extensions/randrproto.h>

namespace display::x11 {

static_assert(sizeof(xRRMonitorInfo) == sz_xRRMonitorInfo);
static_assert(sizeof(xRRGetMonitorsReply) == 32);

std::size_t AskMonitors(ReplyRun& run, Display* dpy, int randr_opcode, Window root) {
    const std::size_t index = run.Expect();
    LockDisplay(dpy);
    xRRGetMonitorsReq* request = nullptr;
    GetReq(RRGetMonitors, request);
    request->reqType = static_cast<CARD8>(randr_opcode);
    request->randrReqType = X_RRGetMonitors;
    request->window = static_cast<CARD32>(root);
    request->get_active = xTrue;
    UnlockDisplay(dpy);
    return index;
}

std::optional<Rect> PrimaryMonitorReply(const ReplyBytes& reply) {
    // An older server answers with an error, which leaves the reply empty.
    if (reply.size() < sizeof(xRRGetMonitorsReply) || reply[0] != X_Reply) return std::nullopt;
    xRRGetMonitorsReply head;
    std::memcpy(&head, reply.data(), sizeof head);
    // The records: one xRRMonitorInfo per monitor, each followed by its
    // outputs; those the run did not keep are not read.
    const std::size_t announced = static_cast<std::size_t>(head.length) * 4;
    const std::size_t size = (std::min)(announced, reply.size() - sizeof head);
    return PrimaryMonitorOf(head.nmonitors, reply.data() + sizeof head, size);
}

std::optional<Rect> PrimaryMonitorOf(std::uint32_t count, const unsigned char* records, std::size_t size) {
    std::optional<Rect> found;
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < count && size - at >= sz_xRRMonitorInfo; ++i) {
        xRRMonitorInfo m;
        std::memcpy(&m, records + at, sizeof m);
        if (m.primary || i == 0) {
            found = Rect{m.x, m.y, m.x + m.width, m.y + m.height};
            if (m.primary) break;
        }
        // Each record is followed by its outputs, 4 bytes each.
        const std::size_t step = sz_xRRMonitorInfo + static_cast<std::size_t>(m.noutput) * 4;
        if (step > size - at) break;
        at += step;
    }
    return found;
}

}  // namespace display::x11
