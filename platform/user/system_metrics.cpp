// The screen as the program sees it: system metrics, the work area, the
// one (primary) monitor, and the count of resources in use.
#include "gdi_surface.h"
#include "window_tree.h"

namespace user {
namespace {

// The one monitor's handle.
HMONITOR PrimaryMonitor() { return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(0x1000)); }

// The screen rectangle always starts at the origin, with the display's width and height as right
// and bottom, so SM_CXSCREEN and SM_CYSCREEN are simply its right and bottom.
RECT ScreenBounds() {
    const display::ScreenInfo s = display::Current().screen();
    return {0, 0, s.width, s.height};
}

// The display's work area is copied field by field into a RECT, so GetSystemMetrics,
// SPI_GETWORKAREA and GetMonitorInfoA all report the same rectangle.
RECT WorkArea() {
    const display::Rect w = display::Current().screen().work_area;
    return {w.left, w.top, w.right, w.bottom};
}

// Fallback for a point, rectangle or window off the screen: MONITOR_DEFAULTTONULL yields nullptr,
// and any other flag yields the one monitor.
HMONITOR ByDefault(DWORD flags) { return flags == MONITOR_DEFAULTTONULL ? nullptr : PrimaryMonitor(); }

bool CodePageIsDoubleByte(UINT cp) { return cp == 932 || cp == 936 || cp == 949 || cp == 950; }

}  // namespace
}  // namespace user

extern "C" {

int WINAPI GetSystemMetrics(int nIndex) {
    struct Metric {
        int index;
        int value;
    };
    // The sizes of the classic look at 96 DPI; the screen's come from the display.
    static const Metric kFixed[] = {
        {SM_CXVSCROLL, 16},  {SM_CYHSCROLL, 16},    {SM_CYCAPTION, 19},   {SM_CXBORDER, 1}, {SM_CYBORDER, 1},
        {SM_CXDLGFRAME, 3},  {SM_CYDLGFRAME, 3},    {SM_CXICON, 32},      {SM_CYICON, 32},  {SM_CXCURSOR, 32},
        {SM_CYCURSOR, 32},   {SM_CYMENU, 19},       {SM_MOUSEPRESENT, 1}, {SM_CXMIN, 112},  {SM_CYMIN, 27},
        {SM_CXSIZE, 18},     {SM_CYSIZE, 18},       {SM_CXFRAME, 4},      {SM_CYFRAME, 4},  {SM_CXDOUBLECLK, 4},
        {SM_CYDOUBLECLK, 4}, {SM_CMOUSEBUTTONS, 3}, {SM_CXEDGE, 2},       {SM_CYEDGE, 2},   {SM_CXSMICON, 16},
        {SM_CYSMICON, 16},   {SM_CYSMCAPTION, 15},  {SM_CMONITORS, 1},
    };
    // The fixed table is searched first, linearly. An index not in it falls through to the
    // screen-derived cases, and any other index reads 0 without setting an error.
    for (const Metric& m : kFixed)
        if (m.index == nIndex) return m.value;
    // Both rectangles are fetched from the display on every call that misses the table, so the
    // derived metrics follow the current screen.
    const RECT screen = user::ScreenBounds();
    const RECT work = user::WorkArea();
    switch (nIndex) {
    case SM_CXSCREEN: return screen.right;
    case SM_CYSCREEN: return screen.bottom;
    case SM_CXFULLSCREEN: return work.right - work.left;
    // One caption height (19, as SM_CYCAPTION in the table) comes off the work area's height: a
    // work area 1040 high gives 1021.
    case SM_CYFULLSCREEN: return work.bottom - work.top - 19;
    // A maximized window's frame (4 per side, as SM_CXFRAME) lies outside the work area, so 8 is
    // added: a work area 1920 wide gives 1928.
    case SM_CXMAXIMIZED: return work.right - work.left + 2 * 4;
    case SM_CYMAXIMIZED: return work.bottom - work.top + 2 * 4;
    // The active ANSI code page is read on each call, and only the four listed code pages report
    // 1.
    case SM_DBCSENABLED: return user::CodePageIsDoubleByte(GetACP()) ? 1 : 0;
    default: return 0;
    }
}

// Only SPI_GETWORKAREA with a non-null buffer is answered; the integer and flag arguments are
// ignored, and every other action fails with ERROR_INVALID_PARAMETER.
BOOL WINAPI SystemParametersInfoA(UINT uiAction, UINT, LPVOID pvParam, UINT) {
    if (uiAction == SPI_GETWORKAREA && pvParam) {
        *static_cast<RECT*>(pvParam) = user::WorkArea();
        return TRUE;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

HMONITOR WINAPI MonitorFromPoint(POINT pt, DWORD dwFlags) {
    const RECT screen = user::ScreenBounds();
    // PtInRect counts the left and top edges but not the right and bottom, so a point at x equal
    // to the screen width is off the screen and gets the default.
    return PtInRect(&screen, pt) ? user::PrimaryMonitor() : user::ByDefault(dwFlags);
}

HMONITOR WINAPI MonitorFromRect(LPCRECT lprc, DWORD dwFlags) {
    const RECT screen = user::ScreenBounds();
    RECT overlap;
    // Any overlap with the screen, however small, picks the monitor. A null rectangle, or one
    // wholly off the screen, falls back on the flag.
    return lprc && IntersectRect(&overlap, lprc, &screen) ? user::PrimaryMonitor() : user::ByDefault(dwFlags);
}

HMONITOR WINAPI MonitorFromWindow(HWND hwnd, DWORD dwFlags) {
    RECT r;
    // A handle that GetWindowRect rejects is treated like a window off the screen.
    if (!GetWindowRect(hwnd, &r)) return user::ByDefault(dwFlags);
    // A window without area still lies on the monitor that holds its corner.
    if (IsRectEmpty(&r)) return MonitorFromPoint({r.left, r.top}, dwFlags);
    return MonitorFromRect(&r, dwFlags);
}

BOOL WINAPI GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi) {
    // Only the handle PrimaryMonitor returns is known. A larger structure passes the size check,
    // but only the MONITORINFO fields are filled.
    if (hMonitor != user::PrimaryMonitor() || !lpmi || lpmi->cbSize < sizeof(MONITORINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    lpmi->rcMonitor = user::ScreenBounds();
    lpmi->rcWork = user::WorkArea();
    lpmi->dwFlags = MONITORINFOF_PRIMARY;
    return TRUE;
}

DWORD WINAPI GetGuiResources(HANDLE hProcess, DWORD uiFlags) {
    // Only the current-process pseudo-handle compares equal, so even a real handle to this same
    // process is refused.
    if (hProcess != GetCurrentProcess()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (uiFlags) {
    case GR_GDIOBJECTS: return static_cast<DWORD>(gdi::LiveGdiObjectCount());
    // The user-object count adds live windows to live icons; the GDI count comes from the graphics
    // layer alone.
    case GR_USEROBJECTS: return static_cast<DWORD>(user::LiveWindowCount() + gdi::LiveIconCount());
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
}

}  // extern "C"
