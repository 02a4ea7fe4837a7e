// Walks the window tree a level at a time with pipelined requests: for
// each window its WM_CLASS, whether it has WM_STATE (a managed client,
// whose children are its own) and its children, sent back to back for a
// run of windows (x11_reply_run.h), then one round trip to wait for the
// run, whose replies are read before the next run is asked.
#include "x11_foreign_windows.h"

#include "x11_reply_run.h"
#include "x11_window_replies.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <vector>

// Xlibint.h defines min and max as macros: std::min is written (std::min).
#include <X11/Xatom.h>
#include <X11/Xlibint.h>

namespace display::x11 {
namespace {

// Bytes kept of one reply: a tree reply beyond this lists more children
// than the walk would look at anyway.
constexpr std::size_t kMostReplyBytes = 32 + kMostWindows * 4;
// Windows asked about per round trip. libxcb looks replies up in a list,
// so a run of n outstanding replies costs about n squared: runs of this
// many windows (three requests each) keep that small at a round trip per
// run (measured with bench/foreign_look).
constexpr std::size_t kChunk = 32;
// Room asked for a WM_CLASS value, in 32-bit units.
constexpr long kClassUnits = static_cast<long>(kMostClassBytes / 4);

// For each window: its WM_CLASS, whether it has WM_STATE and, where
// `with_children`, its children; the replies in that order, window after
// window, for one round trip.
std::vector<ReplyBytes> AskAll(Display* dpy, const std::vector<Window>& windows, Atom wm_state, bool with_children) {
    ReplyRun run(dpy, kMostReplyBytes);
    for (Window w : windows) {
        run.GetProperty(w, XA_WM_CLASS, XA_STRING, kClassUnits);
        run.GetProperty(w, wm_state, AnyPropertyType, 0);
        if (with_children) run.QueryTree(w);
    }
    return run.Finish();
}

// The root's children, the topmost kMostWindows of them where there are
// more (a program's windows shown last are on top). The reply is read by
// its length: its count of children has 16 bits, and a program can make
// more windows than that (where XQueryTree would leave the rest unread).
std::vector<Window> RootChildren(Display* dpy, Window root) {
    std::vector<Window> children;
    LockDisplay(dpy);
    xResourceReq* req = nullptr;
    GetResReq(QueryTree, root, req);
    xQueryTreeReply reply;
    if (req && _XReply(dpy, reinterpret_cast<xReply*>(&reply), 0, xFalse)) {
        const unsigned long kept = (std::min<unsigned long>)(reply.length, kMostWindows);
        std::vector<CARD32> ids(kept);
        if (reply.length > kept) _XEatDataWords(dpy, reply.length - kept);  // the lowest in the stacking order
        if (kept > 0) _XRead(dpy, reinterpret_cast<char*>(ids.data()), static_cast<long>(kept * 4));
        children.assign(ids.begin(), ids.end());
    }
    UnlockDisplay(dpy);
    SyncHandle();
    return children;
}

}  // namespace

bool ForeignWindowExists(Display* dpy, Window root, Atom wm_state, const std::string& class_name,
                         const std::function<bool(Window)>& own) {
    std::vector<Window> level = RootChildren(dpy, root);
    std::size_t budget = kMostWindows - level.size();
    for (int depth = 0; depth < kFrameDepth && !level.empty(); ++depth) {
        const bool deeper = depth + 1 < kFrameDepth;
        std::vector<Window> next;
        for (std::size_t from = 0; from < level.size(); from += kChunk) {
            const std::vector<Window> part(level.begin() + from,
                                           level.begin() + (std::min)(level.size(), from + kChunk));
            const std::vector<ReplyBytes> replies = AskAll(dpy, part, wm_state, deeper);
            for (std::size_t i = 0; i < part.size(); ++i) {
                const ReplyBytes* r = &replies[i * (deeper ? 3 : 2)];
                const bool managed = PropertyTypeIs(r[1], wm_state);
                // Every child of the root is a top-level window; below it,
                // only a managed client in a frame is.
                if ((depth == 0 || managed) && !own(part[i])) {
                    const std::optional<std::string> cls = WmClassReply(r[0]);
                    if (cls && strcasecmp(cls->c_str(), class_name.c_str()) == 0) return true;
                }
                // A managed client's children are its own windows; anything
                // else may be a frame that holds one.
                if (!deeper || managed) continue;
                const std::vector<std::uint32_t> children = TreeReplyChildren(r[2], budget);
                next.insert(next.end(), children.begin(), children.end());
                budget -= children.size();
            }
        }
        level = std::move(next);
    }
    return false;
}

}  // namespace display::x11
