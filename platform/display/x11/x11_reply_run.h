// Requests sent back to back whose replies an asynchronous reply handler
// keeps as bytes (x11_window_replies.h decodes them), so that many answers
// cost one round trip instead of one each.
#ifndef DISPLAY_X11_REPLY_RUN_H
#define DISPLAY_X11_REPLY_RUN_H

#include "x11_window_replies.h"

#include <X11/Xlib.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace display::x11 {

// One run: the requests sent through it, in order, with nothing else sent
// between them, until Finish(). Requests sent by others after the run's
// (an Xlib call that waits for its own reply) are left to them; their
// round trip brings the run's replies in too, and Finish() then waits no
// more. A reply is kept up to `most_reply_bytes` (head included); an error
// in place of a reply leaves it empty.
class ReplyRun {
public:
    ReplyRun(Display* dpy, std::size_t most_reply_bytes);
    ~ReplyRun();
    ReplyRun(const ReplyRun&) = delete;
    ReplyRun& operator=(const ReplyRun&) = delete;

    // Each returns the index of its reply in what Finish() hands over.
    std::size_t GetProperty(Window window, Atom property, Atom type, long units);
    std::size_t QueryTree(Window window);
    std::size_t QueryExtension(const char* name);
    std::size_t InternAtom(const char* name, bool only_if_exists);
    // Its reply tells that the server has handled everything sent before.
    std::size_t GetInputFocus();
    // For a request with a reply made by hand (GetReq), called right
    // before it: a reply is taken only for a request the run expects.
    std::size_t Expect();

    // True once every reply of the run is in (as far as Xlib has read the
    // connection): Finish() will not wait.
    bool Answered() const;

    // Waits until every reply of the run is in (what has come is read
    // first; then one round trip, none when a later reply has been read
    // already), stops collecting and hands the replies over by index.
    std::vector<ReplyBytes> Finish();

    // What Xlib's reply handler works on; Xlibint.h, which it needs, is
    // kept out of this header (it defines min and max as macros).
    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace display::x11

#endif
