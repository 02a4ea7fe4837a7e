// Dialog creation and the modal loop: CreateDialogParamA and its indirect
// form, DialogBoxParamA and its indirect form, EndDialog. Templates are
// read with ParseDialogTemplate, sized with the template font's base units.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "api_guard.h"
#include "dialog_create.h"
#include "dialog_state.h"
#include "dialog_units.h"
#include "module_table.h"
#include "window_state.h"

namespace user {
namespace {

// A template passed by address alone is bounded by the resource that holds
// it when it lies in the resources of the module given or of the
// executable (the class library passes the locked resource of its resource
// module); memory of the caller's own is trusted as far as the template
// reaches, as in Win32.
constexpr std::size_t kCallerTemplateLimit = 1u << 20;

// Returns the bytes from p to the end of the resource entry that contains p. For an entry starting
// at 0x1000 with 0x200 bytes, p = 0x1080 gives 0x180 bytes. A module without a resource directory,
// or an address outside every entry, gives nullopt.
std::optional<std::span<const std::byte>> ResourceHolding(HMODULE module, const std::byte* p) {
    const kernel::ResourceDirectory* dir = kernel::module_directory(module);
    if (!dir) return std::nullopt;
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    for (const kernel::ResourceEntry& e : dir->entries()) {
        const auto begin = reinterpret_cast<std::uintptr_t>(e.data.data());
        if (at >= begin && at - begin < e.data.size()) return std::span(p, e.data.size() - (at - begin));
    }
    return std::nullopt;
}

// The module given is tried first, then the executable. Only when neither holds the address is the
// fixed kCallerTemplateLimit of 1 MiB used as the bound.
std::span<const std::byte> TemplateBytes(HINSTANCE instance, const void* tmpl) {
    const auto* p = static_cast<const std::byte*>(tmpl);
    if (auto held = ResourceHolding(instance, p)) return *held;
    if (auto held = ResourceHolding(kernel::executable_module(), p)) return *held;
    return {p, kCallerTemplateLimit};
}

std::optional<DialogTemplate> LoadTemplate(HINSTANCE instance, LPCSTR name) {
    // A missing resource returns nullopt without setting an error here. Only a template that fails
    // to parse sets ERROR_INVALID_PARAMETER.
    HRSRC res = FindResourceA(instance, name, RT_DIALOG);
    if (!res) return std::nullopt;
    const void* data = LockResource(LoadResource(instance, res));
    const DWORD size = SizeofResource(instance, res);
    if (!data) return std::nullopt;
    auto tmpl = ParseDialogTemplate({static_cast<const std::byte*>(data), size});
    if (!tmpl) SetLastError(ERROR_INVALID_PARAMETER);
    return tmpl;
}

std::string ControlText(const NameOrOrdinal& text) {
    // A resource ordinal reaches the control as "#id", which LoadBitmapA
    // and the static control read as the number.
    if (!text.is_ordinal) return AnsiName(text);
    // An ordinal of 101 becomes the text "#101".
    std::string out = "#";
    out += std::to_string(text.ordinal);
    return out;
}

RECT WorkAreaFor(HWND owner) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    // Uses the work area of the owner's monitor, or of the primary monitor when there is no owner.
    // If monitor info cannot be had, the system work area is used, and a zero rectangle if that
    // call fails too.
    HMONITOR monitor = MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY);
    if (monitor && GetMonitorInfoA(monitor, &mi)) return mi.rcWork;
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// Creates the template's controls; false when one cannot be made.
bool CreateControls(HWND dialog, HINSTANCE instance, const DialogTemplate& tmpl, DialogState& state) {
    // Every control is forced to be a child of the dialog, and its ID goes in the menu parameter.
    // Stopping at the first failure leaves the caller to destroy the dialog with the controls made
    // so far.
    for (const DialogItem& item : tmpl.items) {
        std::string class_name;
        LPCSTR cls;
        if (item.window_class.is_ordinal) {
            const char* system = SystemClassForOrdinal(item.window_class.ordinal);
            // An ordinal class names a system class when SystemClassForOrdinal knows it, and
            // otherwise is used as an atom.
            cls = system ? system : MAKEINTATOM(item.window_class.ordinal);
        } else {
            class_name = AnsiName(item.window_class);
            cls = class_name.c_str();
        }
        const std::string text = ControlText(item.text);
        const RECT r = DialogUnitsToPixels(state.units, item.x, item.y, item.cx, item.cy);
        void* creation = item.creation_data.empty() ? nullptr : const_cast<std::byte*>(item.creation_data.data());
        HWND child = CreateWindowExA(item.ex_style, cls, text.c_str(), item.style | WS_CHILD, r.left, r.top,
                                     r.right - r.left, r.bottom - r.top, dialog,
                                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance, creation);
        if (!child) return false;
        // FALSE means no repaint, since the dialog is still hidden.
        if (state.font) SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
        // The first control that calls itself a default push button sets the default ID; later
        // ones do not replace it.
        if (!state.default_id && (SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            state.default_id = static_cast<WORD>(item.id);
    }
    return true;
}

}  // namespace

HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& tmpl, HWND owner, DLGPROC proc, LPARAM param,
                              bool show) {
    // A template without a font uses the null font for measuring. A font that cannot be created
    // fails the whole dialog.
    HFONT font = tmpl.font ? CreateTemplateFont(*tmpl.font) : nullptr;
    if (tmpl.font && !font) return nullptr;  // CreateTemplateFont has set the error
    const BaseUnits units = MeasureBaseUnits(font);
    // Base units of zero or less would size every control at zero, so the dialog fails with
    // ERROR_INVALID_PARAMETER.
    if (units.x <= 0 || units.y <= 0) {
        if (font) DeleteObject(font);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }

    // The window is created hidden, so controls and WM_INITDIALOG come before it is first shown.
    const DWORD style = tmpl.style & ~static_cast<DWORD>(WS_VISIBLE);
    DWORD ex_style = tmpl.ex_style;
    if (style & DS_MODALFRAME) ex_style |= WS_EX_DLGMODALFRAME;

    // The template's width and height are the client area; its x and y
    // place the client area's corner, relative to the owner's client area
    // unless DS_ABSALIGN (or, for a child dialog, to the parent's).
    RECT frame = DialogUnitsToPixels(units, tmpl.x, tmpl.y, tmpl.cx, tmpl.cy);
    // Growing the client rectangle to the frame moves its corner up and left by the frame size, so
    // once the frame is placed at pos the client area starts at the template's x and y.
    AdjustWindowRectEx(&frame, style, FALSE, ex_style);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    POINT pos{frame.left, frame.top};
    if (style & DS_CENTER) {
        const RECT work = WorkAreaFor(owner);
        // Centres the frame in the work area. For a 1024x768 work area at 0,0 and a 300x200 frame,
        // the position is 362,284.
        pos = {work.left + (work.right - work.left - width) / 2, work.top + (work.bottom - work.top - height) / 2};
    } else if (owner && !(style & (WS_CHILD | DS_ABSALIGN))) {
        // Only a top-level dialog without DS_ABSALIGN is placed relative to its owner's client
        // area; a child dialog keeps the template position, which is already relative to its
        // parent.
        ClientToScreen(owner, &pos);
    }

    const std::string class_name = AnsiName(tmpl.window_class);
    // An empty class name uses the standard dialog class "#32770".
    LPCSTR cls = tmpl.window_class.empty()      ? "#32770"
                 : tmpl.window_class.is_ordinal ? MAKEINTATOM(tmpl.window_class.ordinal)
                                                : class_name.c_str();
    HWND dialog = CreateWindowExA(ex_style, cls, tmpl.title.c_str(), style, pos.x, pos.y, width, height, owner, nullptr,
                                  instance, nullptr);
    if (!dialog) {
        if (font) DeleteObject(font);
        return nullptr;
    }
    // The font and base units go into the dialog state before any control is created, because
    // CreateControls reads them from there.
    std::shared_ptr<DialogState> state = AttachDialogState(dialog);
    state->font = font;
    state->template_font = font;
    state->units = units;
    // The dialog procedure is stored in DWLP_DLGPROC before WM_SETFONT and WM_INITDIALOG are sent
    // to the dialog.
    SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (font) SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    if (!CreateControls(dialog, instance, tmpl, *state)) {
        DestroyWindow(dialog);
        return nullptr;
    }

    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    const LRESULT set_focus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    // The dialog procedure may destroy the dialog during WM_INITDIALOG, so the handle is checked
    // again here.
    if (!IsWindow(dialog)) return nullptr;
    // A nonzero WM_INITDIALOG result gives focus to the first tab stop.
    if (set_focus) FocusDialogControl(dialog, first);
    // Shown only when the caller asks, the template had WS_VISIBLE, and EndDialog was not called
    // during WM_INITDIALOG. RunModalDialog passes false so it can disable the owner before
    // showing.
    if (show && (tmpl.style & WS_VISIBLE) && !state->ended) ShowWindow(dialog, SW_SHOWNORMAL);
    // When SurfaceRefused reports the dialog, it is destroyed and the call fails with
    // ERROR_NOT_ENOUGH_MEMORY.
    if (SurfaceRefused(dialog)) {
        DestroyWindow(dialog);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return dialog;
}

INT_PTR RunModalDialog(HINSTANCE instance, const DialogTemplate& tmpl, HWND parent, DLGPROC proc, LPARAM param) {
    // The owner is the root of the given parent, and the desktop counts as no owner.
    HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
    if (owner == GetDesktopWindow()) owner = nullptr;
    HWND dialog = CreateDialogFromTemplate(instance, tmpl, owner, proc, param, false);
    if (!dialog) return -1;
    // Sharing the state keeps it, and its result, readable after the dialog window is destroyed.
    std::shared_ptr<DialogState> state = ShareDialogState(dialog);

    // The owner is disabled only if it was enabled. In that case it is re-enabled on every exit
    // path, which leaves an owner that was already disabled untouched.
    const bool disabled_owner = owner && IsWindowEnabled(owner);
    if (disabled_owner) EnableWindow(owner, FALSE);
    if ((tmpl.style & WS_VISIBLE) && !state->ended) ShowWindow(dialog, SW_SHOWNORMAL);
    // A dialog the display refused would wait for input that cannot come.
    if (SurfaceRefused(dialog)) {
        if (disabled_owner) EnableWindow(owner, TRUE);
        DestroyWindow(dialog);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return -1;
    }

    // EndDialog only marks the end: the message in hand is finished first.
    while (!state->ended && IsWindow(dialog)) {
        MSG msg;
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {
            // WM_QUIT ends this loop and goes on to the loop outside it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            // A dialog ended by WM_QUIT reports IDCANCEL, unless EndDialog already set a result.
            if (!state->ended) state->result = IDCANCEL;
            break;
        }
        // IsDialogMessageA handles dialog keys such as Tab and Enter. Only messages it does not
        // take are translated and dispatched.
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    if (disabled_owner) EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) {
        // The dialog is hidden before it is destroyed, and activation goes back to the owner only
        // when the dialog was the active window.
        const bool was_active = GetActiveWindow() == dialog;
        SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (owner && was_active) SetActiveWindow(owner);
        DestroyWindow(dialog);
    }
    return state->result;
}

}  // namespace user

extern "C" {

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) try {
    // A null template fails with ERROR_INVALID_PARAMETER before any memory is read.
    if (!lpTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Parse failure sets ERROR_INVALID_PARAMETER; TemplateBytes bounds how far ParseDialogTemplate
    // may read.
    auto tmpl = user::ParseDialogTemplate(user::TemplateBytes(hInstance, lpTemplate));
    if (!tmpl) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return user::CreateDialogFromTemplate(hInstance, *tmpl, hWndParent, lpDialogFunc, dwInitParam, true);
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<HWND>(nullptr); }

HWND WINAPI CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) try {
    // Errors from loading are already set by LoadTemplate or FindResourceA, so a failure just
    // returns null.
    auto tmpl = user::LoadTemplate(hInstance, lpTemplateName);
    if (!tmpl) return nullptr;
    return user::CreateDialogFromTemplate(hInstance, *tmpl, hWndParent, lpDialogFunc, dwInitParam, true);
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<HWND>(nullptr); }

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) try {
    if (!hDialogTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    auto tmpl = user::ParseDialogTemplate(user::TemplateBytes(hInstance, hDialogTemplate));
    if (!tmpl) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // Returns -1 on failure to create, and otherwise the result given to EndDialog.
    return user::RunModalDialog(hInstance, *tmpl, hWndParent, lpDialogFunc, dwInitParam);
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<INT_PTR>(-1); }

INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) try {
    auto tmpl = user::LoadTemplate(hInstance, lpTemplateName);
    if (!tmpl) return -1;
    return user::RunModalDialog(hInstance, *tmpl, hWndParent, lpDialogFunc, dwInitParam);
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<INT_PTR>(-1); }

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
    // Only a window with dialog state can be ended; any other handle fails with
    // ERROR_INVALID_WINDOW_HANDLE.
    user::DialogState* state = user::FindDialogState(hDlg);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Only marks the end: a modal loop closes the dialog after the current message, and a modeless
    // dialog stays until it is destroyed.
    state->ended = true;
    state->result = nResult;
    return TRUE;
}

}  // extern "C"
