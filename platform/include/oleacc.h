// Accessibility of the Win32 subset: the IAccessible interface through
// which a window describes itself and its parts to an accessibility
// client, the functions that hand such objects between window and client
// (a window answers WM_GETOBJECT), and the system's standard objects for
// windows that do not answer themselves.
//
// An object describes itself (child CHILDID_SELF) and its children 1..n: a
// child is either a full object of its own (get_accChild gives it, as for
// a child window) or a simple element that only its parent describes (a
// windowless part: get_accChild answers S_FALSE). Locations are in screen
// pixels. Strings come back as BSTRs the caller frees.
#ifndef OLEACC_H
#define OLEACC_H

#include "oleauto.h"
#include "winuser.h"

// {618736E0-3C3D-11CF-810C-00AA00389B71}
extern const IID IID_IAccessible;
// {00000114-0000-0000-C000-000000000046}
extern const IID IID_IOleWindow;

// The window an object belongs to.
struct IOleWindow : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) = 0;

protected:
    ~IOleWindow() = default;
};

// What a child id names: varChild is VT_I4 with CHILDID_SELF or 1..n.
// Each member answers E_INVALIDARG for a child that does not exist,
// DISP_E_MEMBERNOTFOUND (or S_FALSE with an empty result) for a property
// the object does not have.
struct IAccessible : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_accChildCount(long* pcountChildren) = 0;
    // The full object of child varChild (with a reference), or S_FALSE and
    // NULL for a simple element.
    virtual HRESULT STDMETHODCALLTYPE get_accChild(VARIANT varChild, IDispatch** ppdispChild) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_accName(VARIANT varChild, BSTR* pszName) = 0;
    // What the part does, beyond its name, as the user reads it; S_FALSE
    // and NULL for none.
    virtual HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT varChild, BSTR* pszDescription) = 0;
    // VT_I4 with a ROLE_SYSTEM_* value.
    virtual HRESULT STDMETHODCALLTYPE get_accRole(VARIANT varChild, VARIANT* pvarRole) = 0;
    // VT_I4 with STATE_SYSTEM_* bits.
    virtual HRESULT STDMETHODCALLTYPE get_accState(VARIANT varChild, VARIANT* pvarState) = 0;
    // The key that runs the part, as the user reads it ("B", "Esc").
    virtual HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) = 0;
    // What has the keyboard focus within the object: VT_I4 CHILDID_SELF
    // for the object itself, VT_I4 with the child id of a simple element,
    // VT_DISPATCH with a child's full object (a reference), VT_EMPTY for
    // nothing in it.
    virtual HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* pvarChild) = 0;
    // What the default action does, as the user reads it ("Press").
    virtual HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) = 0;
    // The part's bounding rectangle in screen pixels.
    virtual HRESULT STDMETHODCALLTYPE accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                                  VARIANT varChild) = 0;
    virtual HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT varChild) = 0;

protected:
    ~IAccessible() = default;
};
typedef IAccessible* LPACCESSIBLE;

// Roles (get_accRole).
#define ROLE_SYSTEM_ALERT        0x08
#define ROLE_SYSTEM_WINDOW       0x09
#define ROLE_SYSTEM_CLIENT       0x0A
#define ROLE_SYSTEM_DIALOG       0x12
#define ROLE_SYSTEM_GRAPHIC      0x28
#define ROLE_SYSTEM_STATICTEXT   0x29
#define ROLE_SYSTEM_PUSHBUTTON   0x2B

// States (get_accState).
#define STATE_SYSTEM_NORMAL      0x00000000
#define STATE_SYSTEM_UNAVAILABLE 0x00000001
#define STATE_SYSTEM_FOCUSED     0x00000004
#define STATE_SYSTEM_HOTTRACKED  0x00000080
#define STATE_SYSTEM_DEFAULT     0x00000100
#define STATE_SYSTEM_INVISIBLE   0x00008000
#define STATE_SYSTEM_FOCUSABLE   0x00100000

// The value a window answers WM_GETOBJECT with to hand out pAcc (which
// keeps a reference until the client takes it); riid must be
// IID_IAccessible. A negative HRESULT where it cannot.
LRESULT WINAPI LresultFromObject(REFIID riid, WPARAM wParam, LPUNKNOWN punk);
// The object behind a WM_GETOBJECT answer, with a reference.
HRESULT WINAPI ObjectFromLresult(LRESULT lResult, REFIID riid, WPARAM wParam, void** ppvObject);
// Sends the window WM_GETOBJECT with dwId; where the window does not
// answer, the system's standard object for it (CreateStdAccessibleObject).
HRESULT WINAPI AccessibleObjectFromWindow(HWND hwnd, DWORD dwId, REFIID riid, void** ppvObject);
// The system's description of a window from its class, style and text:
// dialogs, message boxes (alerts), static and button controls; its
// children are the window's child windows, each a full object. dwId must
// be OBJID_CLIENT. A push button's default action posts it BM_CLICK.
HRESULT WINAPI CreateStdAccessibleObject(HWND hwnd, LONG idObject, REFIID riid, void** ppvObject);
// The window of an object (through IOleWindow); E_INVALIDARG where it has none.
HRESULT WINAPI WindowFromAccessibleObject(IAccessible* pacc, HWND* phwnd);

#endif
