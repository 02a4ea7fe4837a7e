// Walking the program's windows through their accessibility objects, and
// placing what they locate on the real screen through the display.
#include "accessible_tree.h"

#include <oleacc.h>

#include <algorithm>

#include "backend.h"
#include "window_tree.h"

namespace atspi {
namespace {

// An object's reference for one question.
class Object {
public:
    // The constructor asks for the window's client object. When that fails, acc_ stays null and
    // the bool test reads false, so every caller checks it before any call. The destructor
    // releases the one reference, and copying is deleted so that Release runs exactly once.
    explicit Object(HWND hwnd) {
        if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                              reinterpret_cast<void**>(&acc_))))
            acc_ = nullptr;
    }
    ~Object() {
        if (acc_) acc_->Release();
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    IAccessible* operator->() const { return acc_; }
    explicit operator bool() const { return acc_ != nullptr; }

private:
    IAccessible* acc_ = nullptr;
};

// IAccessible calls name a child by a VT_I4 VARIANT. CHILDID_SELF (0) names the object itself, and
// 1..n name its simple children.
VARIANT ChildId(LONG child) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = child;
    return v;
}

// The first conversion call measures the UTF-8 bytes and the second fills them. A null or empty
// BSTR, or a failed measurement, gives an empty string.
std::string ToUtf8(BSTR text) {
    const int length = static_cast<int>(SysStringLen(text));
    if (length == 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
    return out;
}

// A BSTR property: empty where the object has none.
template <typename Getter>
std::string Text(Getter get) {
    // The string is freed whatever the call returned. Any result other than S_OK, including
    // S_FALSE, reads as no text.
    BSTR text = nullptr;
    const HRESULT hr = get(&text);
    std::string out = hr == S_OK ? ToUtf8(text) : std::string();
    SysFreeString(text);
    return out;
}

// A failed call, or an answer of another type (such as a role given as a VT_BSTR string), reads as
// 0.
LONG Number(HRESULT hr, const VARIANT& v) { return hr == S_OK && v.vt == VT_I4 ? v.lVal : 0; }

}  // namespace

// Ids are handed out on first request, counting up from 1, and are never reused, so ids_ and
// nodes_ always mirror each other. For example, the first window asked about gets
// ".../accessible/1" and the next new node gets 2. The application is always the root path.
std::string AccessibleTree::PathOf(const Node& node) {
    if (node.IsApp()) return kRootPath;
    auto it = ids_.find(node);
    if (it == ids_.end()) {
        it = ids_.emplace(node, next_id_).first;
        nodes_.emplace(next_id_++, node);
    }
    return "/org/a11y/atspi/accessible/" + std::to_string(it->second);
}

// Only a run of 1 to 9 digits is accepted, so stoul never goes past the 32-bit range (999999999 is
// the most). A node whose window has died but has not yet been forgotten also gives none.
std::optional<Node> AccessibleTree::NodeOf(const std::string& path) const {
    if (path == kRootPath) return Node{};
    const std::string prefix = "/org/a11y/atspi/accessible/";
    if (path.rfind(prefix, 0) != 0) return std::nullopt;
    const std::string digits = path.substr(prefix.size());
    if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        return std::nullopt;
    auto it = nodes_.find(static_cast<std::uint32_t>(std::stoul(digits)));
    if (it == nodes_.end() || !IsWindow(it->second.hwnd)) return std::nullopt;
    return it->second;
}

// Removes every node of the window from both maps: its own node and those of its simple children.
void AccessibleTree::Forget(HWND hwnd) {
    for (auto it = ids_.begin(); it != ids_.end();) {
        if (it->first.hwnd == hwnd) {
            nodes_.erase(it->second);
            it = ids_.erase(it);
        } else {
            ++it;
        }
    }
}

// Top-level windows are sorted by handle value, so the same set of windows lists in the same order
// on every call.
std::vector<Node> AccessibleTree::Children(const Node& node) const {
    std::vector<Node> out;
    if (node.IsApp()) {
        std::vector<HWND> tops;
        EnumWindows(
            [](HWND h, LPARAM list) -> BOOL {
                if (IsWindowVisible(h)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(h);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&tops));
        std::sort(tops.begin(), tops.end());
        for (HWND h : tops) out.push_back({h, CHILDID_SELF});
        return out;
    }
    // A simple child has no children of its own.
    if (node.child != CHILDID_SELF) return out;
    Object acc(node.hwnd);
    long count = 0;
    if (!acc || acc->get_accChildCount(&count) != S_OK) return out;
    for (LONG i = 1; i <= count; ++i) {
        IDispatch* dispatch = nullptr;
        const HRESULT hr = acc->get_accChild(ChildId(i), &dispatch);
        // S_FALSE means a simple element that the window's object answers for itself. It is kept
        // unless its state says invisible, and a failed state query reads 0, so that element is
        // kept.
        if (hr == S_FALSE) {
            VARIANT state;
            VariantInit(&state);
            if (!(Number(acc->get_accState(ChildId(i), &state), state) & STATE_SYSTEM_INVISIBLE))
                out.push_back({node.hwnd, i});
            continue;
        }
        // Any other child is a full object. It is listed only as the visible window behind it, so
        // a child object with no window, or with a hidden window, is skipped.
        if (hr != S_OK || !dispatch) continue;
        IAccessible* child = nullptr;
        HWND hwnd = nullptr;
        if (SUCCEEDED(dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&child))) && child) {
            WindowFromAccessibleObject(child, &hwnd);
            child->Release();
        }
        dispatch->Release();
        if (hwnd && IsWindowVisible(hwnd)) out.push_back({hwnd, CHILDID_SELF});
    }
    return out;
}

// The application is its own parent. A simple child's parent is its window. A root window, or one
// without a parent, belongs to the application.
Node AccessibleTree::Parent(const Node& node) const {
    if (node.IsApp()) return node;
    if (node.child != CHILDID_SELF) return {node.hwnd, CHILDID_SELF};
    const HWND parent = GetParent(node.hwnd);
    if (!parent || GetAncestor(node.hwnd, GA_ROOT) == node.hwnd) return Node{};
    return {parent, CHILDID_SELF};
}

bool AccessibleTree::Describe(const Node& node, Description* out) const {
    Object acc(node.hwnd);
    if (!acc) return false;
    const VARIANT id = ChildId(node.child);
    VARIANT role, state;
    VariantInit(&role);
    VariantInit(&state);
    out->role = Number(acc->get_accRole(id, &role), role);
    out->state = Number(acc->get_accState(id, &state), state);
    out->name = Text([&](BSTR* t) { return acc->get_accName(id, t); });
    out->description = Text([&](BSTR* t) { return acc->get_accDescription(id, t); });
    out->shortcut = Text([&](BSTR* t) { return acc->get_accKeyboardShortcut(id, t); });
    out->default_action = Text([&](BSTR* t) { return acc->get_accDefaultAction(id, t); });
    return true;
}

bool AccessibleTree::Locate(const Node& node, Extents* out) const {
    Object acc(node.hwnd);
    long x = 0, y = 0, cx = 0, cy = 0;
    // accLocation answers in the screen coordinates that the windows themselves use.
    if (!acc || acc->accLocation(&x, &y, &cx, &cy, ChildId(node.child)) != S_OK) return false;
    // The layer's screen coordinates, moved to where the display shows the
    // top-level window and scaled as it scales it.
    const HWND top = GetAncestor(node.hwnd, GA_ROOT);
    RECT window{};
    GetWindowRect(top, &window);
    const user::Window* w = user::Find(top);
    display::Point origin{window.left, window.top};
    int scale = 1;
    if (w && w->surface.id && display::Installed()) {
        display::Point placed;
        int factor = 1;
        if (display::Current().placement(w->surface.id, &placed, &factor)) {
            origin = placed;
            scale = factor;
        }
    }
    // The offset inside the top-level window is scaled and then added to where the display placed
    // that window. For example, a window at (100,50) placed at (200,100) with factor 2, holding a
    // child at (110,60) of size 20x10, gives (220,120) and 40x20.
    out->x = origin.x + static_cast<int>(x - window.left) * scale;
    out->y = origin.y + static_cast<int>(y - window.top) * scale;
    out->width = static_cast<int>(cx) * scale;
    out->height = static_cast<int>(cy) * scale;
    return true;
}

// Reads the parent's whole child list afresh on every call.
bool AccessibleTree::IsListed(const Node& node) const {
    if (node.IsApp()) return true;
    const std::vector<Node> siblings = Children(Parent(node));
    return std::find(siblings.begin(), siblings.end(), node) != siblings.end();
}

// A window that its parent lists stands for itself. Otherwise the parent's get_accFocus may name a
// simple child. An answer of CHILDID_SELF, or one that is an object rather than a number, gives
// none, and VariantClear releases any object held in the answer.
std::optional<Node> AccessibleTree::FocusOf(HWND hwnd) const {
    if (!IsWindow(hwnd)) return std::nullopt;
    const Node self{hwnd, CHILDID_SELF};
    if (IsListed(self)) return self;
    const Node parent = Parent(self);
    if (parent.IsApp()) return std::nullopt;
    Object acc(parent.hwnd);
    VARIANT focus;
    VariantInit(&focus);
    if (!acc || acc->get_accFocus(&focus) != S_OK) return std::nullopt;
    std::optional<Node> out;
    if (focus.vt == VT_I4 && focus.lVal != CHILDID_SELF) out = Node{parent.hwnd, focus.lVal};
    VariantClear(&focus);
    return out;
}

bool AccessibleTree::DoDefaultAction(const Node& node) const {
    Object acc(node.hwnd);
    return acc && acc->accDoDefaultAction(ChildId(node.child)) == S_OK;
}

// A path that fills the whole buffer is treated as unavailable and gives an empty name. The
// directory and the last extension are stripped, but a name that starts with a dot keeps it. For
// example, "C:\Apps\Launcher.exe" gives "Launcher". The text goes from the ANSI code page through
// UTF-16 to UTF-8.
std::string ApplicationName() {
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string name(path, n < sizeof path ? n : 0);
    const std::size_t slash = name.find_last_of('\\');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    const int wide = MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    std::u16string text(static_cast<std::size_t>(wide > 0 ? wide : 0), u'\0');
    if (wide > 0) MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), text.data(), wide);
    const int n8 = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n8 > 0 ? n8 : 0), '\0');
    if (n8 > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, out.data(), n8, nullptr, nullptr);
    return out;
}

}  // namespace atspi
