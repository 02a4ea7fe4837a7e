// CGdiObject and CBitmap: holding, letting go of and deleting GDI objects,
// and temporary wrappers for handles that no object holds.
#include <cassert>

#include "handle_maps.h"

CGdiObject::CGdiObject() : m_hObject(nullptr) {}

// A wrapper made by FromHandle gets its handle cleared by FreeTemporaryObjects before it is
// deleted, so it does not delete the GDI object.
CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
    if (!hObject) return nullptr;
    // A permanent holder wins; otherwise the same temporary wrapper is returned on every call
    // until the temporaries are freed.
    if (CGdiObject* holder = mfc::GdiMap().Permanent(hObject)) return holder;
    return mfc::GdiMap().Temporary(hObject, [hObject] {
        auto object = std::make_unique<CGdiObject>();
        object->m_hObject = hObject;
        return object;
    });
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    if (!hObject) return FALSE;
    assert(!mfc::GdiMap().Permanent(hObject) && "the object is held by another wrapper");
    // Any object held before is deleted, not just dropped.
    if (m_hObject) DeleteObject();
    m_hObject = hObject;
    mfc::GdiMap().SetPermanent(hObject, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ hObject = m_hObject;
    // Only the registered holder's entry is removed; temporary wrappers never have one.
    if (hObject && mfc::GdiMap().Permanent(hObject) == this) mfc::GdiMap().RemovePermanent(hObject);
    m_hObject = nullptr;
    return hObject;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detach comes first, so the permanent map never names a handle that has been deleted.
    return ::DeleteObject(Detach());
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
    // A failed load gives a null handle, which Attach refuses, so the bitmap held before stays.
    return Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource)));
}
