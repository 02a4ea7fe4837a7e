// The AT-SPI objects of the bridge: answers the calls that assistive
// technologies make on the application and its windows (the Accessible,
// Component, Action and Application interfaces, their properties, and the
// empty cache), and sends the events of windows appearing, going and
// coming to the front. Internal to platform/atspi.
#ifndef ATSPI_OBJECTS_H
#define ATSPI_OBJECTS_H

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
    // each shown, and the active one activated, as if they came now.
    void AnnounceWindows();
    void WindowShown(HWND hwnd);
    void WindowGone(HWND hwnd);
    void WindowActivated(HWND hwnd);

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

    dbus::Connection& bus_;
    AccessibleTree tree_;
    ObjectRef desktop_{"org.a11y.atspi.Registry", AccessibleTree::kRootPath};
    int application_id_ = 0;
    std::vector<Node> pending_actions_;
};

}  // namespace atspi

#endif
