// The monitors of the screen, asked of the RandR extension with one
// request of its protocol (RRGetMonitors) straight through libX11, so that
// placing a window needs no library beyond it; the request goes out with
// others in a run (x11_reply_run.h).
#ifndef DISPLAY_X11_MONITORS_H
#define DISPLAY_X11_MONITORS_H

#include "backend.h"
#include "x11_reply_run.h"

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace display::x11 {

// Sends RRGetMonitors for the screen of `root` as a request of `run`,
// with RandR's major opcode; the index of its reply.
std::size_t AskMonitors(ReplyRun& run, Display* dpy, int randr_opcode, Window root);

// The primary monitor's rectangle (the first monitor's when none is
// primary), in root window pixels, from the reply; nothing when the server
// has no RandR 1.5 (the reply is empty) or lists no monitor.
std::optional<Rect> PrimaryMonitorReply(const ReplyBytes& reply);

// The same from the monitor records of a reply that announces `count`
// monitors, `size` bytes at `records` (in this client's byte order, as the
// server sends them); records that run past the end are not read.
std::optional<Rect> PrimaryMonitorOf(std::uint32_t count, const unsigned char* records, std::size_t size);

}  // namespace display::x11

#endif
