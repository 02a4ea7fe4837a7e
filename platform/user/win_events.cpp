// Accessibility events: SetWinEventHook, UnhookWinEvent and NotifyWinEvent.
// Hooks are in-context only (the one GUI thread calls them from within
// NotifyWinEvent); the window manager raises the events of top-level
// windows (window_state.cpp).
#include <algorithm>
#include <vector>

#include "message_queue.h"
#include "windows.h"

namespace {

struct Hook {
    HWINEVENTHOOK handle;
    DWORD min;
    DWORD max;
    WINEVENTPROC proc;
};

std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}

}  // namespace

extern "C" {

HWINEVENTHOOK WINAPI SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE, WINEVENTPROC pfnWinEventProc, DWORD,
                                     DWORD, DWORD dwFlags) {
    if (!pfnWinEventProc || !(dwFlags & WINEVENT_INCONTEXT) || eventMin > eventMax) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    static ULONG_PTR next = 0;
    const auto handle = reinterpret_cast<HWINEVENTHOOK>(++next);
    Hooks().push_back({handle, eventMin, eventMax, pfnWinEventProc});
    return handle;
}

BOOL WINAPI UnhookWinEvent(HWINEVENTHOOK hWinEventHook) {
    return std::erase_if(Hooks(), [hWinEventHook](const Hook& h) { return h.handle == hWinEventHook; }) > 0;
}

void WINAPI NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild) {
    // A hook may hook or unhook: call those set when the event happened
    // that are still set.
    const std::vector<Hook> hooks = Hooks();
    for (const Hook& h : hooks) {
        if (event < h.min || event > h.max) continue;
        const auto& now = Hooks();
        if (std::none_of(now.begin(), now.end(), [&h](const Hook& n) { return n.handle == h.handle; })) continue;
        h.proc(h.handle, event, hwnd, idObject, idChild, 0, user::MessageClock());
    }
}

}  // extern "C"
