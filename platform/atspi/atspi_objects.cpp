// The AT-SPI interfaces of the application and its windows, answered from
// the accessibility tree; roles and states mapped from the platform's to
// AT-SPI's, shortcuts to AT-SPI key bindings.
#include "atspi_objects.h"

#include <oleacc.h>

namespace atspi {
namespace {

using dbus::Message;
using dbus::Reader;
using dbus::Writer;

// Interface names that Handle dispatches on and InterfacesOf lists; the Application interface is
// answered only on the application node, and Component and Action only on the other nodes.
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kAction = "org.a11y.atspi.Action";
constexpr const char* kApplication = "org.a11y.atspi.Application";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr const char* kUnknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";
// Paired with an empty bus name, this path is the reference written for a node whose window no
// longer exists, for an out-of-range child index and for a point that hits nothing.
constexpr const char* kNullPath = "/org/a11y/atspi/null";

// AT-SPI's roles and states (the numbers of its Role and StateType).
enum Role : std::uint32_t {
    kRoleAlert = 2,
    kRoleDialog = 16,
    kRoleFrame = 23,
    kRoleImage = 27,
    kRoleLabel = 29,
    kRolePanel = 39,
    kRolePushButton = 43,
    kRoleApplication = 75,
};
// Each value is a bit number in GetState's two-word set: bit s % 32 of word s / 32, so
// kStateFocused (12) is bit 12 of the first word and kStateIsDefault (39) is bit 7 of the second.
enum State : unsigned {
    kStateActive = 1,
    kStateEnabled = 8,
    kStateFocusable = 11,
    kStateFocused = 12,
    kStateModal = 16,
    kStateSelected = 23,
    kStateSensitive = 24,
    kStateShowing = 25,
    kStateVisible = 30,
    kStateIsDefault = 39,
};

struct RoleName {
    Role role;
    const char* name;
};
// The names RoleNameOf returns; a Role missing from this table is answered as "unknown".
constexpr RoleName kRoleNames[] = {
    {kRoleAlert, "alert"},
    {kRoleDialog, "dialog"},
    {kRoleFrame, "frame"},
    {kRoleImage, "image"},
    {kRoleLabel, "label"},
    {kRolePanel, "panel"},
    {kRolePushButton, "push button"},
    {kRoleApplication, "application"},
};

// True only for a node that stands for a whole window (CHILDID_SELF), is not the application, and
// whose window is its own root ancestor; child controls and simple elements inside a window never
// count.
bool IsTopLevel(const Node& node) {
    return !node.IsApp() && node.child == CHILDID_SELF && GetAncestor(node.hwnd, GA_ROOT) == node.hwnd;
}

// A top-level window is a frame; one owned by another is a dialog, and a
// message box an alert wherever it is.
Role RoleOf(const Node& node, const Description& d) {
    // Checked first because the application node has no window to look at and HandleAccessible
    // never describes it.
    if (node.IsApp()) return kRoleApplication;
    switch (d.role) {
    case ROLE_SYSTEM_ALERT: return kRoleAlert;
    case ROLE_SYSTEM_PUSHBUTTON: return kRolePushButton;
    case ROLE_SYSTEM_STATICTEXT: return kRoleLabel;
    case ROLE_SYSTEM_GRAPHIC: return kRoleImage;
    case ROLE_SYSTEM_DIALOG:
        // A top-level dialog-role window is a dialog only when it has an owner; an unowned one is
        // the program's own frame.
        if (IsTopLevel(node)) return GetWindow(node.hwnd, GW_OWNER) ? kRoleDialog : kRoleFrame;
        return kRoleDialog;
    // Unmapped roles still appear: top-level windows as frames, everything else as a panel.
    default: return IsTopLevel(node) ? kRoleFrame : kRolePanel;
    }
}

const char* RoleNameOf(Role role) {
    for (const RoleName& r : kRoleNames)
        if (r.role == role) return r.name;
    return "unknown";
}

std::vector<unsigned> StatesOf(const Node& node, const Description& d) {
    std::vector<unsigned> states;
    // The application node gets no states, so GetState answers it with two zero words.
    if (node.IsApp()) return states;
    // One platform flag each drives a pair: not unavailable gives enabled and sensitive, not
    // invisible gives visible and showing.
    if (!(d.state & STATE_SYSTEM_UNAVAILABLE)) {
        states.push_back(kStateEnabled);
        states.push_back(kStateSensitive);
    }
    if (!(d.state & STATE_SYSTEM_INVISIBLE)) {
        states.push_back(kStateVisible);
        states.push_back(kStateShowing);
    }
    if (d.state & STATE_SYSTEM_FOCUSABLE) states.push_back(kStateFocusable);
    if (d.state & STATE_SYSTEM_FOCUSED) states.push_back(kStateFocused);
    // The button under the pointer, lit.
    if (d.state & STATE_SYSTEM_HOTTRACKED) states.push_back(kStateSelected);
    if (d.state & STATE_SYSTEM_DEFAULT) states.push_back(kStateIsDefault);
    // Active and modal are given only to top-level windows; modal means the owner is disabled, as
    // it is while this window runs a modal loop.
    if (IsTopLevel(node)) {
        if (GetActiveWindow() == node.hwnd) states.push_back(kStateActive);
        const HWND owner = GetWindow(node.hwnd, GW_OWNER);
        if (owner && !IsWindowEnabled(owner)) states.push_back(kStateModal);
    }
    return states;
}

// "mnemonic;sequence;accelerator": a single key is the mnemonic (typed
// alone in this window), "Alt+K" one with Alt, Esc and Enter accelerators;
// the default button also answers Enter.
std::string KeyBinding(const Description& d) {
    std::string mnemonic, accelerator;
    const std::string& s = d.shortcut;
    // Examples: "K" gives mnemonic "k"; "Alt+K" (exactly five characters) gives "<Alt>k"; longer
    // shortcuts such as "Ctrl+K" give nothing.
    if (s.size() == 1) mnemonic = std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(s[0]))));
    else if (s.size() == 5 && s.rfind("Alt+", 0) == 0)
        mnemonic = "<Alt>" + std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(s[4]))));
    else if (s == "Esc") accelerator = "Escape";
    else if (s == "Enter") accelerator = "Return";
    // An explicit Esc or Enter shortcut takes precedence; otherwise a default button gets Return.
    if (accelerator.empty() && (d.state & STATE_SYSTEM_DEFAULT)) accelerator = "Return";
    if (mnemonic.empty() && accelerator.empty()) return {};
    // The middle (sequence) field is always empty: "Alt+S" on a default button gives
    // "<Alt>s;;Return", a plain button with "Esc" gives ";;Escape".
    return mnemonic + ";;" + accelerator;
}

// D-Bus pads an array to its element alignment even when it is empty, so callers pass 8 for struct
// and dict-entry elements; the length written is 0.
void EmptyArray(Writer& w, std::size_t alignment) { w.EndArray(w.BeginArray(alignment)); }

}  // namespace

void Objects::WriteRef(Writer& w, const Node& node) {
    w.BeginStruct();
    // The application and live windows get this connection's unique name and their tree path; a
    // node whose window is destroyed gets the null reference instead of a path to an object that
    // cannot answer.
    if (node.IsApp() || IsWindow(node.hwnd)) {
        w.String(bus_.unique_name());
        w.String(tree_.PathOf(node));
    } else {
        w.String("");
        w.String(kNullPath);
    }
}

std::vector<std::string> Objects::InterfacesOf(const Node& node) {
    if (node.IsApp()) return {kAccessible, kApplication};
    std::vector<std::string> out{kAccessible, kComponent};
    Description d;
    // Action is offered only when the description has a non-empty default action, the same test
    // HandleAction and the NActions property use.
    if (tree_.Describe(node, &d) && !d.default_action.empty()) out.push_back(kAction);
    return out;
}

void Objects::Handle(const Message& call) {
    // The cache path is not a tree node, so it is answered before the lookup; the reply is always
    // an empty item list.
    if (call.path == "/org/a11y/atspi/cache" && call.member == "GetItems") {
        Writer w;
        EmptyArray(w, 8);
        bus_.Reply(call, "a((so)(so)(so)iiassusau)", w.Take());
        return;
    }
    // Ping answers on any path, even one the tree does not know.
    if (call.interface == "org.freedesktop.DBus.Peer" && call.member == "Ping") {
        bus_.Reply(call, "", {});
        return;
    }
    const std::optional<Node> node = tree_.NodeOf(call.path);
    if (!node) {
        bus_.ReplyError(call, "org.freedesktop.DBus.Error.UnknownObject", "no such object");
        return;
    }
    // The XML names only the interfaces, with no methods; for the application it holds the
    // Accessible and Application interfaces.
    if (call.interface == "org.freedesktop.DBus.Introspectable" && call.member == "Introspect") {
        std::string xml = "<node>";
        for (const std::string& i : InterfacesOf(*node)) xml += "<interface name=\"" + i + "\"/>";
        xml += "</node>";
        Writer w;
        w.String(xml);
        bus_.Reply(call, "s", w.Take());
        return;
    }
    if (call.interface == kProperties) return HandleProperties(call, *node);
    // A call with no interface header is taken as an Accessible call.
    if (call.interface == kAccessible || call.interface.empty()) return HandleAccessible(call, *node);
    if (call.interface == kComponent && !node->IsApp()) return HandleComponent(call, *node);
    if (call.interface == kAction && !node->IsApp()) return HandleAction(call, *node);
    // Application's only answered method is GetLocale, with an empty string.
    if (call.interface == kApplication && node->IsApp() && call.member == "GetLocale") {
        Writer w;
        w.String("");
        return bus_.Reply(call, "s", w.Take());
    }
    bus_.ReplyError(call, kUnknownMethod, call.interface + "." + call.member);
}

void Objects::HandleAccessible(const Message& call, const Node& node) {
    Reader r(call.body, call.big_endian);
    Writer w;
    Description d;
    // The application counts as described without asking the tree; for other nodes a failed
    // Describe makes GetState report no states, while GetRole still works from d as constructed
    // and from the window.
    const bool described = node.IsApp() || tree_.Describe(node, &d);
    const std::string& m = call.member;
    if (m == "GetChildren") {
        const auto mark = w.BeginArray(8);
        for (const Node& c : tree_.Children(node)) { WriteRef(w, c); }
        w.EndArray(mark);
        return bus_.Reply(call, "a(so)", w.Take());
    }
    if (m == "GetChildAtIndex") {
        const std::int32_t i = r.Int32();
        const std::vector<Node> children = tree_.Children(node);
        // Negative or too-large indexes answer the null reference, not an error.
        if (i >= 0 && static_cast<std::size_t>(i) < children.size()) {
            WriteRef(w, children[static_cast<std::size_t>(i)]);
        } else {
            w.BeginStruct();
            w.String("");
            w.String(kNullPath);
        }
        return bus_.Reply(call, "(so)", w.Take());
    }
    if (m == "GetIndexInParent") {
        // Found by scanning the parent's children for an equal node; -1 for the application and
        // for a node no longer among them.
        std::int32_t index = -1;
        if (!node.IsApp()) {
            const std::vector<Node> siblings = tree_.Children(tree_.Parent(node));
            for (std::size_t i = 0; i < siblings.size(); ++i)
                if (siblings[i] == node) index = static_cast<std::int32_t>(i);
        }
        w.Int32(index);
        return bus_.Reply(call, "i", w.Take());
    }
    if (m == "GetRole") {
        w.Uint32(RoleOf(node, d));
        return bus_.Reply(call, "u", w.Take());
    }
    // The localized name is the same English name from kRoleNames.
    if (m == "GetRoleName" || m == "GetLocalizedRoleName") {
        w.String(RoleNameOf(RoleOf(node, d)));
        return bus_.Reply(call, "s", w.Take());
    }
    if (m == "GetState") {
        std::uint32_t words[2] = {0, 0};
        if (described)
            for (unsigned s : StatesOf(node, d)) words[s / 32] |= 1u << (s % 32);
        const auto mark = w.BeginArray(4);
        w.Uint32(words[0]);
        w.Uint32(words[1]);
        w.EndArray(mark);
        return bus_.Reply(call, "au", w.Take());
    }
    if (m == "GetAttributes") {
        EmptyArray(w, 8);
        return bus_.Reply(call, "a{ss}", w.Take());
    }
    if (m == "GetRelationSet") {
        EmptyArray(w, 8);
        return bus_.Reply(call, "a(ua(so))", w.Take());
    }
    if (m == "GetApplication") {
        // Node{} is the application node, as in WindowShown where its children are the top-level
        // windows, so every object names the same application.
        WriteRef(w, Node{});
        return bus_.Reply(call, "(so)", w.Take());
    }
    if (m == "GetInterfaces") {
        const auto mark = w.BeginArray(4);
        for (const std::string& i : InterfacesOf(node)) w.String(i);
        w.EndArray(mark);
        return bus_.Reply(call, "as", w.Take());
    }
    bus_.ReplyError(call, kUnknownMethod, call.member);
}

void Objects::HandleComponent(const Message& call, const Node& node) {
    Reader r(call.body, call.big_endian);
    Writer w;
    const std::string& m = call.member;
    Extents e;
    // Located once for every member, including those below that do not use it.
    const bool located = tree_.Locate(node, &e);
    // Coordinates relative to the screen (0), the top-level window (1) or
    // the parent (2).
    auto relative = [this, &node](std::uint32_t coord_type, Extents x) {
        Extents base;
        if (coord_type == 1) tree_.Locate({GetAncestor(node.hwnd, GA_ROOT), CHILDID_SELF}, &base);
        else if (coord_type == 2 && !tree_.Parent(node).IsApp()) tree_.Locate(tree_.Parent(node), &base);
        if (coord_type == 1 || coord_type == 2) {
            x.x -= base.x;
            x.y -= base.y;
        }
        return x;
    };
    if (m == "GetExtents") {
        const Extents x = relative(r.Uint32(), e);
        w.BeginStruct();
        // An object that cannot be located answers zeros rather than an error.
        w.Int32(located ? x.x : 0);
        w.Int32(located ? x.y : 0);
        w.Int32(located ? x.width : 0);
        w.Int32(located ? x.height : 0);
        return bus_.Reply(call, "(iiii)", w.Take());
    }
    if (m == "GetPosition") {
        const Extents x = relative(r.Uint32(), e);
        w.Int32(located ? x.x : 0);
        w.Int32(located ? x.y : 0);
        return bus_.Reply(call, "ii", w.Take());
    }
    if (m == "GetSize") {
        // The size does not depend on the origin, so the coord type argument is not read.
        w.Int32(located ? e.width : 0);
        w.Int32(located ? e.height : 0);
        return bus_.Reply(call, "ii", w.Take());
    }
    if (m == "Contains" || m == "GetAccessibleAtPoint") {
        const std::int32_t px = r.Int32();
        const std::int32_t py = r.Int32();
        const std::uint32_t coord_type = r.Uint32();
        auto holds = [&](const Node& n) {
            Extents x;
            if (!tree_.Locate(n, &x)) return false;
            x = relative(coord_type, x);
            // A half-open test: a box at x 10 and 100 wide holds px 10 to 109, not 110.
            return px >= x.x && px < x.x + x.width && py >= x.y && py < x.y + x.height;
        };
        if (m == "Contains") {
            w.Bool(holds(node));
            return bus_.Reply(call, "b", w.Take());
        }
        Node hit = node;
        bool found = holds(node);
        // Descends from the node while the point stays inside: at each level the first child that
        // holds it wins, and the search stops when no child does; the deepest such node is the
        // answer.
        for (bool deeper = found; deeper;) {
            deeper = false;
            for (const Node& c : tree_.Children(hit))
                if (holds(c)) {
                    hit = c;
                    deeper = true;
                    break;
                }
        }
        if (found) {
            WriteRef(w, hit);
        } else {
            w.BeginStruct();
            w.String("");
            w.String(kNullPath);
        }
        return bus_.Reply(call, "(so)", w.Take());
    }
    if (m == "GetLayer") {
        w.Uint32(IsTopLevel(node) ? 7 : 3);  // a window, a widget
        return bus_.Reply(call, "u", w.Take());
    }
    if (m == "GetMDIZOrder") {
        // MDI z-order is an int16 ('n'); -1 for every node.
        w.Int16(-1);
        return bus_.Reply(call, "n", w.Take());
    }
    if (m == "GrabFocus") {
        // Focus is never moved on request; the call answers false.
        w.Bool(false);
        return bus_.Reply(call, "b", w.Take());
    }
    if (m == "GetAlpha") {
        w.Double(1.0);
        return bus_.Reply(call, "d", w.Take());
    }
    bus_.ReplyError(call, kUnknownMethod, call.member);
}

void Objects::HandleAction(const Message& call, const Node& node) {
    Reader r(call.body, call.big_endian);
    Writer w;
    Description d;
    // A node has at most one action, index 0, named "click" and described by its default action
    // text.
    const bool has = tree_.Describe(node, &d) && !d.default_action.empty();
    const std::string& m = call.member;
    if (m == "GetActions") {
        const auto mark = w.BeginArray(8);
        if (has) {
            w.BeginStruct();
            w.String("click");
            w.String(d.default_action);
            w.String(KeyBinding(d));
        }
        w.EndArray(mark);
        return bus_.Reply(call, "a(sss)", w.Take());
    }
    // Every member other than GetActions takes an action index first, so it is read before the
    // member is told apart.
    const std::int32_t index = r.Int32();
    const bool valid = has && index == 0;
    if (m == "DoAction") {
        // DoAction only queues the node; the reply goes out now and RunPendingActions performs the
        // action later, outside this call.
        if (valid) pending_actions_.push_back(node);
        w.Bool(valid);
        return bus_.Reply(call, "b", w.Take());
    }
    if (m == "GetName" || m == "GetLocalizedName" || m == "GetDescription" || m == "GetKeyBinding") {
        std::string text;
        // An invalid index answers an empty string, not an error.
        if (valid) {
            if (m == "GetName") text = "click";
            else if (m == "GetKeyBinding") text = KeyBinding(d);
            else text = d.default_action;
        }
        w.String(text);
        return bus_.Reply(call, "s", w.Take());
    }
    bus_.ReplyError(call, kUnknownMethod, call.member);
}

// Every false return comes before anything is written, which lets HandleProperties probe with a
// throwaway writer.
bool Objects::WriteProperty(Writer& w, const Node& node, const std::string& interface, const std::string& name) {
    if (interface == kAccessible) {
        if (name == "Name") {
            Description d;
            w.Variant("s");
            // A window whose description fails gets an empty name rather than an error.
            w.String(node.IsApp() ? ApplicationName() : (tree_.Describe(node, &d) ? d.name : std::string()));
            return true;
        }
        if (name == "Description") {
            Description d;
            w.Variant("s");
            w.String(!node.IsApp() && tree_.Describe(node, &d) ? d.description : std::string());
            return true;
        }
        if (name == "Locale" || name == "AccessibleId" || name == "HelpText") {
            w.Variant("s");
            w.String("");
            return true;
        }
        if (name == "Parent") {
            w.Variant("(so)");
            // The application's parent is the desktop reference from SetDesktop, or the registry's
            // root path until then.
            if (node.IsApp()) {
                w.BeginStruct();
                w.String(desktop_.bus);
                w.String(desktop_.path);
            } else {
                WriteRef(w, tree_.Parent(node));
            }
            return true;
        }
        if (name == "ChildCount") {
            w.Variant("i");
            // Counted from the tree at the time of the call.
            w.Int32(static_cast<std::int32_t>(tree_.Children(node).size()));
            return true;
        }
        return false;
    }
    if (interface == kApplication && node.IsApp()) {
        if (name == "ToolkitName" || name == "Version" || name == "AtspiVersion") {
            w.Variant("s");
            w.String(name == "ToolkitName" ? "winlayer" : name == "Version" ? "1.0" : "2.1");
            return true;
        }
        if (name == "Id") {
            w.Variant("i");
            // The number the registry last Set, 0 until it does.
            w.Int32(application_id_);
            return true;
        }
        return false;
    }
    if (interface == kAction && !node.IsApp() && name == "NActions") {
        Description d;
        w.Variant("i");
        // 1 or 0, by the same test as InterfacesOf.
        w.Int32(tree_.Describe(node, &d) && !d.default_action.empty() ? 1 : 0);
        return true;
    }
    return false;
}

void Objects::HandleProperties(const Message& call, const Node& node) {
    Reader r(call.body, call.big_endian);
    Writer w;
    // Get, GetAll and Set all start with the interface name.
    const std::string interface = r.String();
    if (call.member == "Get") {
        const std::string name = r.String();
        // When r.ok() is false after the two strings, the call is answered with UnknownProperty.
        if (r.ok() && WriteProperty(w, node, interface, name)) return bus_.Reply(call, "v", w.Take());
        return bus_.ReplyError(call, "org.freedesktop.DBus.Error.UnknownProperty", interface + "." + name);
    }
    if (call.member == "GetAll") {
        // This local list hides the namespace-level kProperties interface name inside this block;
        // only the list of the requested interface is used, so an unknown interface gives an empty
        // dict.
        static const std::vector<std::pair<std::string, std::vector<std::string>>> kProperties = {
            {kAccessible, {"Name", "Description", "Parent", "ChildCount", "Locale", "AccessibleId"}},
            {kApplication, {"ToolkitName", "Version", "AtspiVersion", "Id"}},
            {kAction, {"NActions"}},
        };
        const auto mark = w.BeginArray(8);
        for (const auto& [iface, names] : kProperties) {
            if (iface != interface) continue;
            for (const std::string& name : names) {
                // Each property is first written into a throwaway writer so that one the node
                // lacks leaves no half-written dict entry; GetAll of Application on a window
                // therefore answers an empty dict.
                Writer probe;
                if (!WriteProperty(probe, node, iface, name)) continue;
                w.BeginStruct();
                w.String(name);
                WriteProperty(w, node, iface, name);
            }
        }
        w.EndArray(mark);
        return bus_.Reply(call, "a{sv}", w.Take());
    }
    if (call.member == "Set") {
        // The registry numbers the application (Application.Id).
        const std::string name = r.String();
        const std::string sig = r.Signature();
        if (interface == kApplication && node.IsApp() && name == "Id" && sig == "i") {
            application_id_ = r.Int32();
            return bus_.Reply(call, "", {});
        }
        return bus_.ReplyError(call, "org.freedesktop.DBus.Error.PropertyReadOnly", interface + "." + name);
    }
    bus_.ReplyError(call, kUnknownMethod, call.member);
}

void Objects::RunPendingActions() {
    while (!pending_actions_.empty()) {
        // Actions run in the order they were asked; each is removed before it runs, so a nested
        // loop inside DoDefaultAction that reaches RunPendingActions does not run the same node
        // again.
        const Node node = pending_actions_.front();
        pending_actions_.erase(pending_actions_.begin());
        tree_.DoDefaultAction(node);
        // An action that ended a dialog did so outside any message: wake the
        // modal loop that waits for one, so that it sees the end.
        if (IsWindow(node.hwnd)) PostMessageA(GetAncestor(node.hwnd, GA_ROOT), WM_NULL, 0, 0);
    }
}

// Builds the AT-SPI event body siiva{sv}: detail, detail1, detail2, a variant with the child's
// reference or the integer 0, and an empty property dict, sent as a signal from the node's path.
void Objects::Emit(const Node& node, const char* interface, const char* member, const std::string& detail, int detail1,
                   int detail2, const Node* child) {
    Writer w;
    w.String(detail);
    w.Int32(detail1);
    w.Int32(detail2);
    if (child) {
        w.Variant("(so)");
        WriteRef(w, *child);
    } else {
        w.Variant("i");
        w.Int32(0);
    }
    EmptyArray(w, 8);
    Message m;
    m.type = dbus::MessageType::Signal;
    m.path = tree_.PathOf(node);
    m.interface = interface;
    m.member = member;
    m.signature = "siiva{sv}";
    m.body = w.Take();
    bus_.Send(std::move(m));
}

void Objects::EmitState(const Node& node, const char* state, bool on) {
    // The state name is the detail and detail1 is 1 for on, 0 for off.
    Emit(node, "org.a11y.atspi.Event.Object", "StateChanged", state, on ? 1 : 0, 0, nullptr);
}

// Selected here means the lit (hot-tracked) state, the one StatesOf reports as selected.
bool Objects::Selected(const Node& node) {
    Description d;
    return tree_.Describe(node, &d) && (d.state & STATE_SYSTEM_HOTTRACKED);
}

void Objects::WindowShown(HWND hwnd) {
    const Node window{hwnd, CHILDID_SELF};
    // A window already announced is skipped, so repeated show notices and AnnounceWindows send
    // nothing twice.
    if (shown_.count(hwnd)) return;
    const std::vector<Node> tops = tree_.Children(Node{});
    int index = -1;
    for (std::size_t i = 0; i < tops.size(); ++i)
        if (tops[i] == window) index = static_cast<int>(i);
    // Only windows currently among the application's top-level children are announced; the index
    // is their position there, sent as detail1 (the third top-level window gives 2).
    if (index < 0) return;
    shown_.insert(hwnd);
    // What is lit as it comes is no change to tell later.
    for (const Node& part : tree_.Children(window))
        if (Selected(part)) selected_.insert(part);
    // The application hears of its new child first, then the window's Create event is sent from
    // the window itself.
    Emit(Node{}, "org.a11y.atspi.Event.Object", "ChildrenChanged", "add", index, 0, &window);
    Emit(window, "org.a11y.atspi.Event.Window", "Create", "", 0, 0, nullptr);
}

void Objects::AnnounceWindows() {
    // Windows already shown are skipped by WindowShown; ActiveChanged then announces the active
    // window and its focus.
    for (const Node& window : tree_.Children(Node{})) WindowShown(window.hwnd);
    ActiveChanged();
}

void Objects::WindowGone(HWND hwnd) {
    // Hidden, then destroyed: said once.
    if (!shown_.erase(hwnd)) {
        // A window never announced sends nothing; its tree entries are dropped only once the
        // handle is destroyed, so a hide followed by a destroy is told once and forgotten at the
        // destroy.
        if (!IsWindow(hwnd)) tree_.Forget(hwnd);
        return;
    }
    const Node window{hwnd, CHILDID_SELF};
    // The window's active, focus and lit records are dropped without state events, since its
    // removal is told instead.
    if (active_ == hwnd) active_ = nullptr;
    if (focus_ && GetAncestor(focus_->hwnd, GA_ROOT) == hwnd) focus_.reset();
    std::erase_if(selected_, [hwnd](const Node& n) { return n.hwnd == hwnd; });
    // detail1 is -1: the window's former index is not looked up.
    Emit(Node{}, "org.a11y.atspi.Event.Object", "ChildrenChanged", "remove", -1, 0, &window);
    Emit(window, "org.a11y.atspi.Event.Window", "Destroy", "", 0, 0, nullptr);
    if (!IsWindow(hwnd)) tree_.Forget(hwnd);
}

void Objects::ActiveChanged() {
    HWND now = GetActiveWindow();
    // Only announced windows count as active; another program's window or an unannounced one
    // becomes none.
    if (!shown_.count(now)) now = nullptr;
    if (now != active_) {
        const HWND old = active_;
        active_ = now;
        // A destroyed old window is not told; otherwise its focused node loses focus first, then
        // the window goes inactive and deactivates before the new one is activated.
        if (old && IsWindow(old)) {
            const Node window{old, CHILDID_SELF};
            if (focus_ && GetAncestor(focus_->hwnd, GA_ROOT) == old) {
                const Node lost = *focus_;
                focus_.reset();
                EmitState(lost, "focused", false);
            }
            EmitState(window, "active", false);
            Emit(window, "org.a11y.atspi.Event.Window", "Deactivate", "", 0, 0, nullptr);
        }
        if (now) {
            const Node window{now, CHILDID_SELF};
            EmitState(window, "active", true);
            Emit(window, "org.a11y.atspi.Event.Window", "Activate", "", 0, 0, nullptr);
        }
    }
    // Runs even when the active window is unchanged; FocusChanged sends nothing when the focus is
    // the same node.
    if (now && GetFocus()) FocusChanged(GetFocus(), CHILDID_SELF);
}

void Objects::FocusChanged(HWND hwnd, LONG child) {
    // Focus is taken up only inside the active announced window.
    if (!active_ || GetAncestor(hwnd, GA_ROOT) != active_) return;
    const std::optional<Node> node =
        child != CHILDID_SELF ? std::optional<Node>(Node{hwnd, child}) : tree_.FocusOf(hwnd);
    if (!node || node == focus_) return;
    // The previous focus is told it lost focus only while its window still exists.
    if (focus_ && IsWindow(focus_->hwnd)) EmitState(*focus_, "focused", false);
    focus_ = node;
    EmitState(*node, "focused", true);
    Emit(*node, "org.a11y.atspi.Event.Focus", "Focus", "", 0, 0, nullptr);
}

void Objects::StateChanged(const Node& node) {
    // Only nodes in announced windows count; selected_ keeps what the bus was last told, so an
    // event goes out only when the lit state differs from it.
    if (!shown_.count(GetAncestor(node.hwnd, GA_ROOT))) return;
    const bool now = Selected(node);
    if (now == (selected_.count(node) > 0)) return;
    if (now) selected_.insert(node);
    else selected_.erase(node);
    EmitState(node, "selected", now);
}

}  // namespace atspi
