// The AT-SPI objects of the bridge: answers the calls that assistive
// technologies make on the application and its windows (the Accessible,
// Component, Action and Application interfaces, their properties, and the
// empty cache), and sends the events of windows appearing, going, coming
// to the front and leaving it, of the keyboard focus moving and of a part
// lit or put out. Each window is announced once while it shows and said
// gone once. Internal to platform/atspi.
#ifndef ATSPI_OBJECTS_H
#define ATSPI_OBJECTS_H

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "accessible_tree.h"
#include "dbus_connection.h"

namespace atspi {

struct ObjectRef {
    std::string bus;
    std::string path;
};

class Objects {
public:
    explicit Objects(dbus::Connection& bus) : bus_(bus) {}

    // The registry's desktop, the application's parent (Embed's answer).
    void SetDesktop(ObjectRef desktop) { desktop_ = std::move(desktop); }
    // Answers one call addressed to the bridge.
    void Handle(const dbus::Message& call);
    // Runs the actions asked for since the last call. They run after their
    // reply has gone, outside the handling of any call: an action that
    // opens a message box runs a modal loop, in which the bridge goes on
    // answering.
    void RunPendingActions();

    // The windows already up when the bridge came (after the first frame):
    // each shown, the active one activated and its focus announced, as if
    // they came now.
    void AnnounceWindows();
    void WindowShown(HWND hwnd);
    void WindowGone(HWND hwnd);
    // The active window may have changed (to none: another program's):
    // the one that lost it and the one that has it now are told, and the
    // focus in it.
    void ActiveChanged();
    // The window `hwnd` took the keyboard focus (child CHILDID_SELF), or
    // a simple element of it did (its child id).
    void FocusChanged(HWND hwnd, LONG child);
    // A node's state changed: the selected (lit) state is told where it did.
    void StateChanged(const Node& node);

private:
    void HandleAccessible(const dbus::Message& call, const Node& node);
    void HandleComponent(const dbus::Message& call, const Node& node);
    void HandleAction(const dbus::Message& call, const Node& node);
    void HandleProperties(const dbus::Message& call, const Node& node);
    // Writes the property's variant; false where the node has no such one.
    bool WriteProperty(dbus::Writer& w, const Node& node, const std::string& interface, const std::string& name);
    void WriteRef(dbus::Writer& w, const Node& node);
    std::vector<std::string> InterfacesOf(const Node& node);
    void Emit(const Node& node, const char* interface, const char* member, const std::string& detail, int detail1,
              int detail2, const Node* child);
    void EmitState(const Node& node, const char* state, bool on);
    bool Selected(const Node& node);

    dbus::Connection& bus_;
    AccessibleTree tree_;
    ObjectRef desktop_{"org.a11y.atspi.Registry", AccessibleTree::kRootPath};
    int application_id_ = 0;
    std::vector<Node> pending_actions_;
    // What the bus was last told: the windows shown, the active one, the
    // focused node, the nodes it knows as selected.
    std::set<HWND> shown_;
    HWND active_ = nullptr;
    std::optional<Node> focus_;
    std::set<Node> selected_;
};

}  // namespace atspi

#endif
