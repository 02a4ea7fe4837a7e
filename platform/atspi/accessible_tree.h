// The program's windows as the accessibility bridge walks them: every node
// is the application, a window (described by its accessibility object,
// AccessibleObjectFromWindow) or a simple child of a window's object, and
// has a stable object path on the bus. What a node says is read afresh on
// every question. Internal to platform/atspi.
#ifndef ATSPI_ACCESSIBLE_TREE_H
#define ATSPI_ACCESSIBLE_TREE_H

#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace atspi {

struct Node {
    HWND hwnd = nullptr;  // nullptr: the application
    LONG child = 0;       // CHILDID_SELF, or a simple child 1..n of hwnd's object
    bool operator<(const Node& o) const { return hwnd != o.hwnd ? hwnd < o.hwnd : child < o.child; }
    bool operator==(const Node& o) const { return hwnd == o.hwnd && child == o.child; }
    bool IsApp() const { return hwnd == nullptr; }
};

// What an accessibility object says of one node; strings in UTF-8.
struct Description {
    std::string name;
    std::string description;
    LONG role = 0;   // ROLE_SYSTEM_*
    LONG state = 0;  // STATE_SYSTEM_*
    std::string shortcut;
    std::string default_action;
};

// A rectangle on the screen, in the screen's own pixels.
struct Extents {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class AccessibleTree {
public:
    static constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";

    std::string PathOf(const Node& node);
    // The node of an object path; none for a path this tree did not give
    // out or whose window is gone.
    std::optional<Node> NodeOf(const std::string& path) const;
    // Forgets the nodes of a destroyed window.
    void Forget(HWND hwnd);

    // The application's children are its visible top-level windows, in
    // the order they were made; a window's are the visible children its
    // object lists.
    std::vector<Node> Children(const Node& node) const;
    Node Parent(const Node& node) const;
    // False where the window is gone or its object does not answer.
    bool Describe(const Node& node, Description* out) const;
    bool Locate(const Node& node, Extents* out) const;
    // Whether the node is one its parent's object lists among its children.
    bool IsListed(const Node& node) const;
    // The node that stands for the window `hwnd` holding the keyboard
    // focus: the window's own node where its parent lists it, else what
    // the parent's object says has the focus (a simple element of a
    // window that paints its parts itself); none where neither answers.
    std::optional<Node> FocusOf(HWND hwnd) const;
    // Runs the node's default action; false where it has none or refused.
    bool DoDefaultAction(const Node& node) const;

private:
    std::map<Node, std::uint32_t> ids_;
    std::map<std::uint32_t, Node> nodes_;
    std::uint32_t next_id_ = 1;
};

// The application's name: the executable's file name without its
// extension, as the class library names an application (and captions its
// message boxes) where the program gives no title of its own.
std::string ApplicationName();

}  // namespace atspi

#endif
