// What the dialog manager keeps for each dialog window beside its window
// extra bytes: the template font and base units, the control that gets the
// focus back on activation, the default button, and how the dialog ended.
// Internal to the user library; the state lives from the dialog's creation
// until its WM_NCDESTROY.
#ifndef USER_DIALOG_STATE_H
#define USER_DIALOG_STATE_H

#include <memory>

#include "dialog_units.h"
#include "windows.h"

namespace user {

struct DialogState {
    HFONT font = nullptr;           // the dialog's font (WM_SETFONT / WM_GETFONT)
    HFONT template_font = nullptr;  // made from the template: deleted with the dialog
    BaseUnits units;                // of the template font, or of the system font
    HWND focus = nullptr;           // the control to give the focus back to
    WORD default_id = 0;            // DM_SETDEFID; 0 for none set
    bool ended = false;             // EndDialog was called
    INT_PTR result = 0;             // EndDialog's result
    bool alert = false;             // a message box: accessibility clients see an alert
};

// Makes the state of a new dialog window; a window already known keeps its
// state and gets it back.
std::shared_ptr<DialogState> AttachDialogState(HWND dialog);
// The state of a dialog window, nullptr for any other window.
DialogState* FindDialogState(HWND dialog);
// A shared reference that keeps the state alive across the window's end
// (the modal loop reads the result after DestroyWindow).
std::shared_ptr<DialogState> ShareDialogState(HWND dialog);
// Makes `control` the dialog's focus control: it takes the focus now when
// the dialog is visible, else when the dialog is next activated.
void FocusDialogControl(HWND dialog, HWND control);
// Forgets the dialog (WM_NCDESTROY) and deletes its template font.
void ReleaseDialogState(HWND dialog);

}  // namespace user

#endif
