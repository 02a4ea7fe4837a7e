// The message queue: posted messages, the quit flag, input messages and
// WM_PAINT, taken in that order as Windows does; GetMessageA sleeps in the
// display's wait when nothing is there. SendMessageA, DispatchMessageA and
// CallWindowProcA call window procedures directly.
#include "message_queue.h"

#include <algorithm>
#include <chrono>
#include <deque>

#include "api_guard.h"
#include "input_routing.h"
#include "painting.h"
#include "window_tree.h"

namespace user {
namespace {

struct Entry {
    MSG msg;
    bool input = false;
    KeyStates keys{};
    bool unrouted = false;  // a pointer event that RoutePointer has not seen yet
};

struct Queue {
    std::deque<Entry> posted;
    std::deque<Entry> input;
    bool quit = false;
    int quit_code = 0;
    KeyStates sync_keys{};
    DWORD last_time = 0;
    DWORD last_pos = 0;
};

Queue& TheQueue() {
    static Queue q;
    return q;
}

bool HwndMatches(HWND filter, HWND target) {
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) return target == nullptr;
    return target == filter || IsChild(filter, target);
}

bool RangeMatches(UINT min, UINT max, UINT message) {
    if (min == 0 && max == 0) return true;
    return message >= min && message <= max;
}

bool TakePosted(MSG* out, HWND hwnd, UINT min, UINT max, bool remove) {
    std::deque<Entry>& list = TheQueue().posted;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (!HwndMatches(hwnd, it->msg.hwnd) || !RangeMatches(min, max, it->msg.message)) continue;
        *out = it->msg;
        if (remove) list.erase(it);
        return true;
    }
    return false;
}

// Routes the unrouted pointer event at `i` of the input list. It is out of
// the list while routing sends its messages, which may take from the queue
// themselves. Returns false when it was dropped: `i` then names the entry
// that followed it.
bool Route(std::deque<Entry>& list, std::size_t i) {
    Entry e = list[i];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    if (!RoutePointer(&e.msg)) return false;
    e.unrouted = false;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(i, list.size())), e);
    return true;
}

// Input in arrival order; each pointer event is routed when the scan
// reaches it, so the messages it sends come after those of the events
// before it were handled.
bool TakeInput(MSG* out, HWND hwnd, UINT min, UINT max, bool remove) {
    std::deque<Entry>& list = TheQueue().input;
    // A mouse move asked for by a change of the windows comes after the
    // input that was there before it.
    if (list.empty()) QueueRequestedMouseMove();
    std::size_t i = 0;
    while (i < list.size()) {
        if (list[i].unrouted && !Route(list, i)) continue;
        const Entry& e = list[i];
        if (HwndMatches(hwnd, e.msg.hwnd) && RangeMatches(min, max, e.msg.message)) {
            *out = e.msg;
            if (remove) {
                TheQueue().sync_keys = e.keys;
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return true;
        }
        ++i;
    }
    return false;
}

void Stamp(MSG* msg) {
    msg->time = MessageClock();
    POINT pt{};
    GetCursorPos(&pt);
    msg->pt = pt;
}

// Takes (or looks at) the next message for the filter; false when none.
bool Take(MSG* out, HWND hwnd, UINT min, UINT max, bool remove) {
    Queue& q = TheQueue();
    bool found = TakePosted(out, hwnd, min, max, remove);
    if (!found && q.quit) {
        *out = MSG{};
        out->message = WM_QUIT;
        out->wParam = static_cast<WPARAM>(q.quit_code);
        Stamp(out);
        if (remove) q.quit = false;
        found = true;
    }
    if (!found) found = TakeInput(out, hwnd, min, max, remove);
    if (!found && RangeMatches(min, max, WM_PAINT)) {
        HWND target = NextWindowToPaint(hwnd);
        if (target) {
            *out = MSG{};
            out->hwnd = target;
            out->message = WM_PAINT;
            Stamp(out);
            found = true;
        }
    }
    if (found && remove) {
        q.last_time = out->time;
        q.last_pos = static_cast<DWORD>(MAKELONG(out->pt.x, out->pt.y));
    }
    return found;
}

bool Available() {
    MSG m;
    return Take(&m, nullptr, 0, 0, false);
}

// Shows what was painted, then sleeps until the display has input.
void WaitForDisplay() {
    PresentAll();
    WaitForInput();
}

}  // namespace

void PostInput(const MSG& msg, const KeyStates& keys) { TheQueue().input.push_back({msg, true, keys, false}); }

void PostPointerInput(const MSG& msg, const KeyStates& keys) { TheQueue().input.push_back({msg, true, keys, true}); }

void DropMessagesFor(HWND hwnd) {
    for (std::deque<Entry>* list : {&TheQueue().posted, &TheQueue().input})
        std::erase_if(*list, [hwnd](const Entry& e) { return e.msg.hwnd == hwnd; });
}

const KeyStates& SyncKeyStates() { return TheQueue().sync_keys; }

DWORD MessageClock() {
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace user

extern "C" {

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) try {
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (hWnd && hWnd != reinterpret_cast<HWND>(static_cast<intptr_t>(-1)) && !user::FindOrFail(hWnd)) return -1;
    while (!user::Take(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true)) user::WaitForDisplay();
    return lpMsg->message != WM_QUIT;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<BOOL>(-1); }

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) try {
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (user::Take(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0)) return TRUE;
    user::PresentAll();
    return FALSE;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<BOOL>(FALSE); }

BOOL WINAPI WaitMessage(void) {
    while (!user::Available()) user::WaitForDisplay();
    return TRUE;
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) try {
    if (hWnd && !user::FindOrFail(hWnd)) return FALSE;
    MSG m{};
    m.hwnd = hWnd;
    m.message = Msg;
    m.wParam = wParam;
    m.lParam = lParam;
    user::Stamp(&m);
    user::TheQueue().posted.push_back({m, false, {}, false});
    return TRUE;
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<BOOL>(FALSE); }

void WINAPI PostQuitMessage(int nExitCode) {
    user::TheQueue().quit = true;
    user::TheQueue().quit_code = nExitCode;
}

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) try {
    user::Window* w = user::FindOrFail(hWnd);
    if (!w) return 0;
    return w->proc(hWnd, Msg, wParam, lParam);
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<LRESULT>(0); }

LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) try {
    if (!lpPrevWndFunc) return 0;
    return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<LRESULT>(0); }

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) try {
    if (!lpMsg || !lpMsg->hwnd) return 0;
    user::Window* w = user::FindOrFail(lpMsg->hwnd);
    if (!w) return 0;
    return w->proc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<LRESULT>(0); }

DWORD WINAPI GetMessagePos(void) { return user::TheQueue().last_pos; }

LONG WINAPI GetMessageTime(void) { return static_cast<LONG>(user::TheQueue().last_time); }

}  // extern "C"
