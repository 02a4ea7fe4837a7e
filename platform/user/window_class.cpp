// Window classes: registration, lookup by name or atom, class information
// and the class long values. The system classes are registered on the
// first lookup; template ordinals and WC_DIALOG map onto their names.
#include "window_class.h"

#include <strings.h>
#include <algorithm>
#include <cstring>
#include <list>

#include "api_guard.h"
#include "dialog_template.h"
#include "system_classes.h"

namespace user {
namespace {

// Atoms of registered classes start where Windows' string atoms do.
constexpr ATOM kFirstAtom = 0xC000;

// Every registered class, system or application, lives in this one table. The list keeps a
// WindowClass pointer, held by a window or returned by LookupClass, valid while other classes are
// added or removed.
struct ClassTable {
    std::list<WindowClass> classes;  // stable addresses
    // Atoms are handed out in increasing order and are not given back when a class is
    // unregistered.
    ATOM next_atom = kFirstAtom;
    bool system_registered = false;
};

ClassTable& Table() {
    static ClassTable table;
    return table;
}

// The flag is set before RegisterSystemClasses runs. That call comes back through RegisterClassA
// and Register, which call EnsureSystemClasses again, and the set flag stops the recursion.
void EnsureSystemClasses() {
    ClassTable& t = Table();
    if (t.system_registered) return;
    t.system_registered = true;
    RegisterSystemClasses();
}

// Names of the ordinals that stand for the system classes: WC_DIALOG and
// the class ordinals of dialog templates.
const char* OrdinalClassName(WORD ordinal) {
    if (ordinal == 0x8002) return "#32770";
    return SystemClassForOrdinal(ordinal);
}

// Names match without regard to case, so "static" finds the "Static" class. Register keeps names
// unique, so at most one entry can match.
WindowClass* FindByName(const char* name) {
    for (WindowClass& c : Table().classes)
        if (strcasecmp(c.name.c_str(), name) == 0) return &c;
    return nullptr;
}

WindowClass* FindByAtom(ATOM atom) {
    for (WindowClass& c : Table().classes)
        if (c.atom == atom) return &c;
    return nullptr;
}

// A class name given as an integer resource is refused, since integer names are reserved for atoms
// and system-class ordinals in LookupClass.
ATOM Register(const WNDCLASSEXA& wc) {
    if (!wc.lpszClassName || !wc.lpfnWndProc || wc.cbClsExtra < 0 || wc.cbWndExtra < 0 ||
        IS_INTRESOURCE(wc.lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The system classes are registered before the duplicate check, so an application cannot take
    // "Static" or "Button" by registering first.
    EnsureSystemClasses();
    if (FindByName(wc.lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    ClassTable& t = Table();
    WindowClass& c = t.classes.emplace_back();
    c.name = wc.lpszClassName;
    c.atom = t.next_atom++;
    // info starts as a copy of the caller's structure, but its string pointers are pointed at the
    // class's own copies, so the caller's strings need not outlive the call.
    c.info = wc;
    c.info.cbSize = sizeof(WNDCLASSEXA);
    c.info.lpszClassName = c.name.c_str();
    // An ordinal menu name is kept only as the pointer copied into info, plus the flag. A string
    // menu name is copied like the class name.
    if (wc.lpszMenuName && IS_INTRESOURCE(wc.lpszMenuName)) {
        c.menu_is_ordinal = true;
    } else if (wc.lpszMenuName) {
        c.menu = wc.lpszMenuName;
        c.info.lpszMenuName = c.menu.c_str();
    }
    // Class extra bytes start zeroed. A cbClsExtra of 0 leaves the vector empty, so every
    // non-negative index then fails in Get/SetClassLongPtrA.
    c.extra.assign(static_cast<std::size_t>(wc.cbClsExtra), 0);
    return c.atom;
}

// The whole class record is copied, then the caller's own cbSize is put back.
void FillInfo(const WindowClass& c, WNDCLASSEXA* out) {
    const UINT size = out->cbSize;
    *out = c.info;
    out->cbSize = size;
}

}  // namespace

WindowClass* LookupClass(LPCSTR name) {
    if (!name) return nullptr;
    EnsureSystemClasses();
    // An integer name is first tried as a system-class ordinal. Only if it is none of those is it
    // taken as an atom from Register.
    if (IS_INTRESOURCE(name)) {
        const WORD atom = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
        if (const char* system_name = OrdinalClassName(atom)) return FindByName(system_name);
        return FindByAtom(atom);
    }
    return FindByName(name);
}

}  // namespace user

using user::LookupClass;
using user::WindowClass;

extern "C" {

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* lpWndClass) try {
    // Only the exact size of WNDCLASSEXA is accepted, and anything else fails before registering.
    if (!lpWndClass || lpWndClass->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return user::Register(*lpWndClass);
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<ATOM>(0); }

ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass) try {
    if (!lpWndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The zero-initialised WNDCLASSEXA leaves hIconSm null. Both entry points share Register's
    // checks and atom numbering.
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = lpWndClass->style;
    wc.lpfnWndProc = lpWndClass->lpfnWndProc;
    wc.cbClsExtra = lpWndClass->cbClsExtra;
    wc.cbWndExtra = lpWndClass->cbWndExtra;
    wc.hInstance = lpWndClass->hInstance;
    wc.hIcon = lpWndClass->hIcon;
    wc.hCursor = lpWndClass->hCursor;
    wc.hbrBackground = lpWndClass->hbrBackground;
    wc.lpszMenuName = lpWndClass->lpszMenuName;
    wc.lpszClassName = lpWndClass->lpszClassName;
    return user::Register(wc);
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<ATOM>(0); }

BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE) {
    WindowClass* c = LookupClass(lpClassName);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // A class stays registered while any window of it exists; CreateWindowExA raises this count,
    // and freeing each window lowers it.
    if (c->windows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    // Removing by address erases exactly the entry found, and pointers to other classes stay valid
    // in the list.
    user::Table().classes.remove_if([c](const WindowClass& x) { return &x == c; });
    return TRUE;
}

BOOL WINAPI GetClassInfoExA(HINSTANCE, LPCSTR lpszClass, LPWNDCLASSEXA lpwcx) {
    const WindowClass* c = LookupClass(lpszClass);
    if (!c || !lpwcx) {
        // A missing class is reported first. A class that exists, but with a null output pointer,
        // gives ERROR_INVALID_PARAMETER instead.
        SetLastError(c ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    user::FillInfo(*c, lpwcx);
    // The atom is returned as the BOOL, so success is nonzero and carries the atom; atoms start at
    // 0xC000.
    return c->atom;
}

BOOL WINAPI GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    // The class is looked up before the output pointer is checked, so a missing class reports
    // ERROR_CLASS_DOES_NOT_EXIST even when lpWndClass is null.
    const BOOL atom = GetClassInfoExA(hInstance, lpClassName, &wc);
    if (!atom) return FALSE;
    if (!lpWndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    lpWndClass->style = wc.style;
    lpWndClass->lpfnWndProc = wc.lpfnWndProc;
    lpWndClass->cbClsExtra = wc.cbClsExtra;
    lpWndClass->cbWndExtra = wc.cbWndExtra;
    lpWndClass->hInstance = wc.hInstance;
    lpWndClass->hIcon = wc.hIcon;
    lpWndClass->hCursor = wc.hCursor;
    lpWndClass->hbrBackground = wc.hbrBackground;
    lpWndClass->lpszMenuName = wc.lpszMenuName;
    lpWndClass->lpszClassName = wc.lpszClassName;
    return atom;
}

int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
    const user::Window* w = user::FindOrFail(hWnd);
    if (!w) return 0;
    if (!lpClassName || nMaxCount <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // One byte is kept for the terminator, and the count excludes it: nMaxCount 4 with class
    // "Static" writes "Sta" and returns 3.
    const std::size_t n = std::min(w->cls->name.size(), static_cast<std::size_t>(nMaxCount - 1));
    std::memcpy(lpClassName, w->cls->name.data(), n);
    lpClassName[n] = '\0';
    return static_cast<int>(n);
}

ULONG_PTR WINAPI GetClassLongPtrA(HWND hWnd, int nIndex) {
    const user::Window* w = user::FindOrFail(hWnd);
    if (!w) return 0;
    const WindowClass& c = *w->cls;
    switch (nIndex) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c.info.hbrBackground);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c.info.hCursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c.info.hIcon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c.info.hIconSm);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c.info.hInstance);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.info.lpfnWndProc);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c.info.cbWndExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c.info.cbClsExtra);
    case GCL_STYLE: return c.info.style;
    default: break;
    }
    // Any other index is a byte offset that must leave a whole ULONG_PTR inside the class extra
    // bytes: with 8 extra bytes and an 8-byte ULONG_PTR, only offset 0 passes.
    if (nIndex >= 0 && static_cast<std::size_t>(nIndex) + sizeof(ULONG_PTR) <= c.extra.size()) {
        ULONG_PTR v = 0;
        std::memcpy(&v, c.extra.data() + nIndex, sizeof v);
        return v;
    }
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

ULONG_PTR WINAPI SetClassLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    user::Window* w = user::FindOrFail(hWnd);
    if (!w) return 0;
    // The old value is read first; for an invalid index this read already sets
    // ERROR_INVALID_INDEX.
    const ULONG_PTR old = GetClassLongPtrA(hWnd, nIndex);
    WNDCLASSEXA& i = w->cls->info;
    switch (nIndex) {
    case GCLP_HBRBACKGROUND: i.hbrBackground = reinterpret_cast<HBRUSH>(dwNewLong); return old;
    case GCLP_HCURSOR: i.hCursor = reinterpret_cast<HCURSOR>(dwNewLong); return old;
    case GCLP_HICON: i.hIcon = reinterpret_cast<HICON>(dwNewLong); return old;
    case GCLP_HICONSM: i.hIconSm = reinterpret_cast<HICON>(dwNewLong); return old;
    case GCLP_HMODULE: i.hInstance = reinterpret_cast<HINSTANCE>(dwNewLong); return old;
    case GCLP_WNDPROC: i.lpfnWndProc = reinterpret_cast<WNDPROC>(dwNewLong); return old;
    case GCL_STYLE: i.style = static_cast<UINT>(dwNewLong); return old;
    default: break;
    }
    std::vector<unsigned char>& extra = w->cls->extra;
    // The write uses the same bounds check as the read, so it stays within the class extra bytes.
    if (nIndex >= 0 && static_cast<std::size_t>(nIndex) + sizeof(LONG_PTR) <= extra.size()) {
        std::memcpy(extra.data() + nIndex, &dwNewLong, sizeof dwNewLong);
        return old;
    }
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

}  // extern "C"
