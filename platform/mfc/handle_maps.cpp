// The thread's handle maps and the freeing of temporary objects.
#include "handle_maps.h"

#include "afx_state.h"

namespace mfc {

// The maps of the one GUI thread. They are never destroyed, so that
// objects of static storage (an application's members, a static CBitmap)
// may still find them while the program exits.
HandleMap<CWnd, HWND>& WndMap() {
    static auto* map = new HandleMap<CWnd, HWND>;
    return *map;
}

HandleMap<CGdiObject, HGDIOBJ>& GdiMap() {
    static auto* map = new HandleMap<CGdiObject, HGDIOBJ>;
    return *map;
}

void FreeTemporaryObjects() {
    if (Thread().dispatchDepth > 0) return;
    WndMap().FreeTemporaries([](CWnd& wnd) { wnd.m_hWnd = nullptr; });
    GdiMap().FreeTemporaries([](CGdiObject& object) { object.m_hObject = nullptr; });
}

std::size_t TemporaryObjectCount() { return WndMap().TemporaryCount() + GdiMap().TemporaryCount(); }

}  // namespace mfc
