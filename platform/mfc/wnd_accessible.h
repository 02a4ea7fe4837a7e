// The accessibility object of a CWnd (EnableActiveAccessibility): what
// WM_GETOBJECT hands out. Internal to platform/mfc.
#ifndef MFC_WND_ACCESSIBLE_H
#define MFC_WND_ACCESSIBLE_H

#include "afxwin.h"

namespace mfc {

// A new object for `owner`, with one reference (the CWnd's).
IAccessible* NewWndAccessible(CWnd* owner);
// The CWnd is going: the object answers E_FAIL from now on.
void DisconnectWndAccessible(IAccessible* object);

}  // namespace mfc

#endif
