// RRGetMonitors by hand: the request, its reply and the monitor records
// that follow it, as the RandR protocol lays them out.
#include "x11_monitors.h"

#include <X11/Xlibint.h>
#include <X11/extensions/randrproto.h>

#include <cstring>
#include <vector>

namespace display::x11 {

static_assert(sizeof(xRRMonitorInfo) == sz_xRRMonitorInfo);

std::optional<Rect> PrimaryMonitor(Display* dpy, Window root) {
    int major = 0;
    int first_event = 0;
    int first_error = 0;
    if (!XQueryExtension(dpy, RANDR_NAME, &major, &first_event, &first_error)) return std::nullopt;

    LockDisplay(dpy);
    xRRGetMonitorsReq* request = nullptr;
    GetReq(RRGetMonitors, request);
    request->reqType = static_cast<CARD8>(major);
    request->randrReqType = X_RRGetMonitors;
    request->window = static_cast<CARD32>(root);
    request->get_active = xTrue;
    xRRGetMonitorsReply reply{};
    // An older server answers with an error, which the handler records.
    if (!_XReply(dpy, reinterpret_cast<xReply*>(&reply), 0, xFalse)) {
        UnlockDisplay(dpy);
        SyncHandle();
        return std::nullopt;
    }
    // The records: one xRRMonitorInfo per monitor, each followed by its
    // outputs. A list beyond any real screen's is skipped unread.
    constexpr unsigned long kMostBytes = 1ul << 20;
    const unsigned long bytes = static_cast<unsigned long>(reply.length) << 2;
    if (bytes > kMostBytes) {
        _XEatDataWords(dpy, reply.length);
        UnlockDisplay(dpy);
        SyncHandle();
        return std::nullopt;
    }
    std::vector<char> data(bytes);
    if (bytes > 0) _XRead(dpy, data.data(), static_cast<long>(bytes));
    UnlockDisplay(dpy);
    SyncHandle();

    return PrimaryMonitorOf(reply.nmonitors, reinterpret_cast<const unsigned char*>(data.data()), data.size());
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
