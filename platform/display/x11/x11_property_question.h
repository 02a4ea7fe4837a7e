// One property of a window asked without waiting, its answer taken in the
// event loop once it has come, so that no event (the first exposure, above
// all) waits for it; asked again where the property changed again
// meanwhile, so that the answer taken is never older than the last change.
#ifndef DISPLAY_X11_PROPERTY_QUESTION_H
#define DISPLAY_X11_PROPERTY_QUESTION_H

#include "x11_reply_run.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace display::x11 {

class PropertyQuestion {
public:
    // The first `units` 32-bit items of `property` of `type`.
    PropertyQuestion(Atom property, Atom type, long units) : property_(property), type_(type), units_(units) {}
    ~PropertyQuestion() { Drop(); }
    PropertyQuestion(const PropertyQuestion&) = delete;
    PropertyQuestion& operator=(const PropertyQuestion&) = delete;

    // Asks for the property of `window` (it changed), or marks the
    // question asked already as outdated.
    void Ask(Display* dpy, Window window);
    // The items once the answer to the latest question has come (empty
    // where the property is missing or of another type or format); nothing
    // before, and nothing for an outdated answer, whose question is asked
    // again.
    std::optional<std::vector<std::uint32_t>> Take(Display* dpy, Window window);
    // Takes an outstanding answer off the connection, waiting for it.
    void Drop();

private:
    Atom property_;
    Atom type_;
    long units_;
    std::unique_ptr<ReplyRun> run_;
    std::size_t index_ = 0;
    bool changed_again_ = false;
};

}  // namespace display::x11

#endif
