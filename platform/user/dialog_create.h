// Creating dialogs from a parsed template, modeless or modal. Internal to
// the user library: the Win32 entry points (CreateDialog*, DialogBox*) and
// the message box are built on these two.
#ifndef USER_DIALOG_CREATE_H
#define USER_DIALOG_CREATE_H

#include "dialog_template.h"
#include "windows.h"

namespace user {

// Creates the dialog window hidden, with the template's font and base
// units, then its controls in template order (the first on top), each given
// the dialog font with WM_SETFONT; sends WM_INITDIALOG (the focus goes to
// the first tab stop when it returns TRUE); and shows the window when the
// template has WS_VISIBLE and `show` is true and EndDialog was not called
// during WM_INITDIALOG. NULL (ERROR_INVALID_PARAMETER) when the template's
// font cannot be made, as for a point size beyond kMaxTemplatePointSize,
// or its window would be larger than the core keeps; NULL too when a
// window cannot be made or the dialog is destroyed during WM_INITDIALOG.
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& tmpl, HWND owner, DLGPROC proc, LPARAM param,
                              bool show);

// The modal dialog: disables the owner (the top-level window above
// `parent`), runs the dialog's message loop until EndDialog, re-enables and
// re-activates the owner, destroys the window and returns EndDialog's
// result; -1 when the dialog cannot be created.
INT_PTR RunModalDialog(HINSTANCE instance, const DialogTemplate& tmpl, HWND parent, DLGPROC proc, LPARAM param);

}  // namespace user

#endif
