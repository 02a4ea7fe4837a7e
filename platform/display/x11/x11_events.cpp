// The X11 backend's event wait: blocks in poll() on the connection and turns
// X events into the core's input calls; exposures are answered from the
// last frame without the core; the window manager's iconifying and
// restoring a window (its WM_STATE) reach the core as minimising.
#include "x11_display.h"

#include "x11_keys.h"
#include "x11_reply_run.h"
#include "x11_window_replies.h"

#include <X11/Xutil.h>
#include <errno.h>
#include <poll.h>

#include <utility>

namespace display::x11 {
namespace {

// The key in X's own terms: its code, the symbol and text the keyboard's
// state gives it (Latin-1 from XLookupString, made UTF-8), the symbol's name.
NativeKey NativeKeyOf(XKeyEvent& key) {
    NativeKey native;
    native.code = key.keycode;
    native.state = key.state;
    native.time = static_cast<std::uint32_t>(key.time);
    char text[16];
    KeySym sym = NoSymbol;
    const int n = XLookupString(&key, text, sizeof text, &sym, nullptr);
    native.sym = static_cast<unsigned>(sym);
    for (int i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            native.text += static_cast<char>(c);
        } else {
            native.text += static_cast<char>(0xC0 | (c >> 6));
            native.text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    if (const char* name = sym != NoSymbol ? XKeysymToString(sym) : nullptr) native.name = name;
    return native;
}

}  // namespace

void X11Display::wait(EventSink& sink) {
    for (;;) {
        int delivered = 0;
        while (XPending(dpy_) > 0) {  // flushes, reads without blocking
            XEvent event;
            XNextEvent(dpy_, &event);
            delivered += Dispatch(event, sink);
        }
        delivered += TakeWmStates(sink);
        if (delivered > 0) return;
        pollfd fds[2] = {{ConnectionNumber(dpy_), POLLIN, 0}, {watched_fd_, POLLIN, 0}};
        // A hang-up wakes the poll too; the next read then ends the process.
        while (poll(fds, watched_fd_ >= 0 ? 2 : 1, -1) < 0 && errno == EINTR) {}
        if (watched_fd_ >= 0 && fds[1].revents) {
            // The handler may end the watch or set another: call a copy.
            const std::function<void()> ready = watched_ready_;
            ready();
            return;
        }
    }
}

bool X11Display::watch(int fd, std::function<void()> ready) {
    watched_fd_ = ready ? fd : -1;
    watched_ready_ = watched_fd_ >= 0 ? std::move(ready) : nullptr;
    return true;
}

int X11Display::Dispatch(XEvent& event, EventSink& sink) {
    if (event.type == MappingNotify) {
        XRefreshKeyboardMapping(&event.xmapping);
        key_symbols_.Forget();
        return 0;
    }
    if (event.type == KeymapNotify) {
        // Sent right after the keyboard or the pointer came to one of our
        // windows: the keys down at that moment, named by no window.
        held_keys_.Reset(event.xkeymap.key_vector);
        return 0;
    }
    if (event.xany.window == root_) {
        WatchRoot(event);
        return 0;
    }
    const SurfaceId id = IdOf(event.xany.window);
    if (id == 0) return 0;
    Surface& s = surfaces_[id];
    switch (event.type) {
    case Expose:
        s.frame->Repaint(s.window, gc_, event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height,
                         event.xexpose.serial);
        s.shown = s.mapped;
        if (s.shown && s.focus_pending) RequestFocus(s);
        return 0;
    case MapNotify: s.mapped = true; return 0;
    case UnmapNotify:
        s.mapped = false;
        s.shown = false;
        return 0;
    case MotionNotify: {
        // Only the latest position of a burst of moves matters.
        while (XCheckTypedWindowEvent(dpy_, s.window, MotionNotify, &event)) {}
        sink.pointer_moved(id, ToProgram(event.xmotion.x, event.xmotion.y), ModifiersOf(event.xmotion.state));
        return 1;
    }
    case EnterNotify:
        sink.pointer_moved(id, ToProgram(event.xcrossing.x, event.xcrossing.y), ModifiersOf(event.xcrossing.state));
        return 1;
    case ButtonPress:
    case ButtonRelease: {
        static constexpr Button kButtons[] = {Button::Left, Button::Middle, Button::Right};
        static constexpr unsigned kBits[] = {kLeftButton, kMiddleButton, kRightButton};
        const unsigned index = event.xbutton.button - Button1;
        if (index > 2) return 0;  // wheel and extra buttons
        const bool down = event.type == ButtonPress;
        sink.button(id, kButtons[index], down, ToProgram(event.xbutton.x, event.xbutton.y),
                    WithChange(ModifiersOf(event.xbutton.state), kBits[index], down));
        return 1;
    }
    case KeyPress:
    case KeyRelease: return DispatchKey(event, id, sink);
    case FocusIn:
    case FocusOut: {
        const XFocusChangeEvent& f = event.xfocus;
        if (f.mode == NotifyGrab || f.mode == NotifyUngrab || f.detail == NotifyPointer || f.detail == NotifyInferior) {
            return 0;
        }
        const bool active = event.type == FocusIn;
        if (!active) held_keys_.Clear();  // their releases go elsewhere
        if (active && !keyboard_map_loaded_) {
            keyboard_map_loaded_ = true;
            key_symbols_.Load();
        }
        if (active == s.active) return 0;
        s.active = active;
        sink.activated(id, active);
        return 1;
    }
    case PropertyNotify:
        if (event.xproperty.atom == atoms_.wm_state) AskWmState(s);
        return 0;
    case ClientMessage:
        if (event.xclient.message_type == atoms_.wm_protocols &&
            static_cast<Atom>(event.xclient.data.l[0]) == atoms_.wm_delete_window) {
            sink.close_requested(id);
            return 1;
        }
        return 0;
    default: return 0;
    }
}

void X11Display::AskWmState(Surface& s) {
    if (s.wm_state_question) {
        s.wm_state_changed_again = true;
        return;
    }
    s.wm_state_question = std::make_unique<ReplyRun>(dpy_, 64);
    s.wm_state_index = s.wm_state_question->GetProperty(s.window, atoms_.wm_state, atoms_.wm_state, 1);
}

int X11Display::TakeWmStates(EventSink& sink) {
    int delivered = 0;
    for (auto& [id, s] : surfaces_) {
        if (!s.wm_state_question || !s.wm_state_question->Answered()) continue;
        const ReplyBytes reply = std::move(s.wm_state_question->Finish()[s.wm_state_index]);
        s.wm_state_question.reset();
        if (std::exchange(s.wm_state_changed_again, false)) {
            AskWmState(s);  // this answer is older than the last change
            continue;
        }
        delivered += DispatchWmState(s, id, sink, Card32Reply(reply, atoms_.wm_state, 1));
    }
    return delivered;
}

int X11Display::DispatchWmState(Surface& s, SurfaceId id, EventSink& sink, const std::vector<std::uint32_t>& state) {
    // ICCCM: the first value is WithdrawnState (or no property), NormalState
    // or IconicState. A withdrawn window is one the program hid; it is not
    // minimised, and that is no news for the core.
    const std::uint32_t value = state.empty() ? WithdrawnState : state[0];
    if (value != NormalState && value != IconicState) {
        s.minimised = false;
        return 0;
    }
    const bool minimised = value == IconicState;
    if (minimised == s.minimised) return 0;
    s.minimised = minimised;
    sink.minimised(id, minimised);
    return 1;
}

int X11Display::DispatchKey(XEvent& event, SurfaceId id, EventSink& sink) {
    XKeyEvent& key = event.xkey;
    const bool down = event.type == KeyPress;
    if (!down && !detectable_repeat_ && XEventsQueued(dpy_, QueuedAfterReading) > 0) {
        // Without detectable auto-repeat X sends a release and a press with the
        // same time stamp for each repeat: drop the release, the press repeats.
        XEvent next;
        XPeekEvent(dpy_, &next);
        if (next.type == KeyPress && next.xkey.keycode == key.keycode && next.xkey.time == key.time) return 0;
    }
    const std::optional<KeyReport> report =
        TranslateKey(held_keys_, down, key.keycode, key_symbols_.Of(key.keycode, key.state), key.state);
    if (!report) return 0;
    sink.key(id, report->vk, report->down, report->repeat, report->modifiers, NativeKeyOf(key));
    return 1;
}

}  // namespace display::x11
