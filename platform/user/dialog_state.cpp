// The table of dialog states, keyed by window handle.
#include "dialog_state.h"

#include <unordered_map>

namespace user {
namespace {

std::unordered_map<HWND, std::shared_ptr<DialogState>>& Table() {
    static std::unordered_map<HWND, std::shared_ptr<DialogState>> table;
    return table;
}

}  // namespace

std::shared_ptr<DialogState> AttachDialogState(HWND dialog) {
    if (auto it = Table().find(dialog); it != Table().end()) return it->second;
    // Made before it is entered: an allocation that fails leaves no empty
    // entry behind.
    auto state = std::make_shared<DialogState>();
    Table().emplace(dialog, state);
    return state;
}

DialogState* FindDialogState(HWND dialog) {
    auto it = Table().find(dialog);
    return it == Table().end() ? nullptr : it->second.get();
}

std::shared_ptr<DialogState> ShareDialogState(HWND dialog) {
    auto it = Table().find(dialog);
    return it == Table().end() ? nullptr : it->second;
}

void FocusDialogControl(HWND dialog, HWND control) {
    if (!control || !IsChild(dialog, control)) return;
    if (DialogState* state = FindDialogState(dialog)) state->focus = control;
    if (IsWindowVisible(dialog)) SetFocus(control);
}

void ReleaseDialogState(HWND dialog) {
    auto it = Table().find(dialog);
    if (it == Table().end()) return;
    DialogState& state = *it->second;
    // The controls are gone by now (WM_NCDESTROY comes to the dialog last).
    if (state.template_font) DeleteObject(state.template_font);
    state.template_font = nullptr;
    state.font = nullptr;
    state.focus = nullptr;
    Table().erase(it);
}

}  // namespace user
