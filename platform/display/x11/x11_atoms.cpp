// Interns the backend's atoms.
#include "x11_atoms.h"

#include <array>

namespace display::x11 {
namespace {

// One row pairs an atom's name with the Atoms field that receives the server's answer for it.
struct AtomRow {
    const char* name;
    // A pointer to member: applied to any Atoms object it picks this row's field, so a single loop
    // can fill every field.
    Atom Atoms::*member;
};

// The table's order is the order the names are sent in and the atoms come back in; a field with no
// row here stays zero in InternAtoms' result.
constexpr std::array kAtoms = {
    AtomRow{"UTF8_STRING", &Atoms::utf8_string},
    AtomRow{"WM_PROTOCOLS", &Atoms::wm_protocols},
    AtomRow{"WM_DELETE_WINDOW", &Atoms::wm_delete_window},
    AtomRow{"WM_STATE", &Atoms::wm_state},
    AtomRow{"_MOTIF_WM_HINTS", &Atoms::motif_wm_hints},
    AtomRow{"_NET_WM_NAME", &Atoms::net_wm_name},
    AtomRow{"_NET_WM_ICON", &Atoms::net_wm_icon},
    AtomRow{"_NET_WM_PID", &Atoms::net_wm_pid},
    AtomRow{"_NET_WM_STATE", &Atoms::net_wm_state},
    AtomRow{"_NET_WM_STATE_MODAL", &Atoms::net_wm_state_modal},
    AtomRow{"_NET_WM_STATE_SKIP_TASKBAR", &Atoms::net_wm_state_skip_taskbar},
    AtomRow{"_NET_WM_WINDOW_TYPE", &Atoms::net_wm_window_type},
    AtomRow{"_NET_WM_WINDOW_TYPE_NORMAL", &Atoms::net_wm_window_type_normal},
    AtomRow{"_NET_WM_WINDOW_TYPE_DIALOG", &Atoms::net_wm_window_type_dialog},
    AtomRow{"_NET_ACTIVE_WINDOW", &Atoms::net_active_window},
    AtomRow{"_NET_WORKAREA", &Atoms::net_workarea},
    AtomRow{"_NET_CURRENT_DESKTOP", &Atoms::net_current_desktop},
    AtomRow{"_NET_SUPPORTING_WM_CHECK", &Atoms::net_supporting_wm_check},
};

}  // namespace

// All names go out in one XInternAtoms call with a single round trip, and each answer is then
// stored in the field its row names.
Atoms InternAtoms(Display* dpy) {
    std::array<char*, kAtoms.size()> names{};
    // XInternAtoms takes non-const char**, so the cast only fits that parameter type.
    for (std::size_t i = 0; i < kAtoms.size(); ++i) names[i] = const_cast<char*>(kAtoms[i].name);
    std::array<Atom, kAtoms.size()> atoms{};
    // With only_if_exists False the server creates any atom not yet made, so every name gets an
    // atom.
    XInternAtoms(dpy, names.data(), static_cast<int>(names.size()), False, atoms.data());
    Atoms out{};
    // atoms[i] answers kAtoms[i], since both arrays follow the table's order.
    for (std::size_t i = 0; i < kAtoms.size(); ++i) out.*(kAtoms[i].member) = atoms[i];
    return out;
}

}  // namespace display::x11
