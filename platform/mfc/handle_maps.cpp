// The thread's handle maps and the freeing of temporary objects.
#include "handle_maps.h"

#include "afx_state.h"

namespace mfc {

HandleMap<CWnd, HWND>& WndMap() {
    thread_local HandleMap<CWnd, HWND> map;
    return map;
}

HandleMap<CGdiObject, HGDIOBJ>& GdiMap() {
    thread_local HandleMap<CGdiObject, HGDIOBJ> map;
    return map;
}

void FreeTemporaryObjects() {
    if (Thread().dispatchDepth > 0) return;
    WndMap().FreeTemporaries([](CWnd& wnd) { wnd.m_hWnd = nullptr; });
    GdiMap().FreeTemporaries([](CGdiObject& object) { object.m_hObject = nullptr; });
}

std::size_t TemporaryObjectCount() { return WndMap().TemporaryCount() + GdiMap().TemporaryCount(); }

}  // namespace mfc
