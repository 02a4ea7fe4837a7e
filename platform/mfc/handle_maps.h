// The maps from handles to library objects: permanent objects (attached
// by the program or the library) and temporary wrappers that the library
// makes for FromHandle and deletes when the pump next iterates outside any
// dispatch. Internal to platform/mfc.
#ifndef MFC_HANDLE_MAPS_H
#define MFC_HANDLE_MAPS_H

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "afxwin.h"

namespace mfc {

template <class Object, class Handle>
class HandleMap {
public:
    Object* Permanent(Handle h) const {
        auto it = permanent_.find(h);
        return it == permanent_.end() ? nullptr : it->second;
    }
    void SetPermanent(Handle h, Object* object) { permanent_[h] = object; }
    void RemovePermanent(Handle h) { permanent_.erase(h); }

    // The temporary wrapper of h, made by `make` (which returns a new
    // object) on first use.
    template <class Make>
    Object* Temporary(Handle h, Make make) {
        auto& slot = temporary_[h];
        if (!slot) slot = make();
        return slot.get();
    }
    // Deletes every temporary wrapper after `release` has made it let go
    // of its handle.
    template <class Release>
    void FreeTemporaries(Release release) {
        auto doomed = std::move(temporary_);
        temporary_.clear();
        for (auto& [handle, object] : doomed) release(*object);
    }
    std::size_t TemporaryCount() const { return temporary_.size(); }

private:
    std::unordered_map<Handle, Object*> permanent_;
    std::unordered_map<Handle, std::unique_ptr<Object>> temporary_;
};

HandleMap<CWnd, HWND>& WndMap();
HandleMap<CGdiObject, HGDIOBJ>& GdiMap();

// Deletes the temporary objects, unless a window procedure
// of the library is running (they may be in use there).
void FreeTemporaryObjects();
// The number of temporary objects alive (for tests).
std::size_t TemporaryObjectCount();

}  // namespace mfc

#endif
