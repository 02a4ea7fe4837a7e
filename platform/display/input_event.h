// The EventSink calls as values: one InputEvent is one call a backend makes
// during wait(), with the same arguments. The core records what a wait()
// delivered (EventRecorder) and routes it once wait() has returned; the
// headless desktop holds its input script as events and makes the calls
// from them (Deliver).
#ifndef DISPLAY_INPUT_EVENT_H
#define DISPLAY_INPUT_EVENT_H

#include <vector>

#include "backend.h"

namespace display {

struct InputEvent {
    // One kind per EventSink call, named after it.
    enum class Kind { PointerMoved, Button, Key, CloseRequested, Activated, Minimised };

    Kind kind = Kind::PointerMoved;
    SurfaceId surface = 0;
    Point pos{};                   // PointerMoved, Button: surface-relative
    Button button = Button::Left;  // Button
    // Button, Key: pressed; Activated: gained activation; Minimised:
    // minimised (false: restored).
    bool down = false;
    unsigned vk = 0;         // Key: the virtual-key code
    bool repeat = false;     // Key: an auto-repeated key-down
    unsigned modifiers = 0;  // PointerMoved, Button, Key: Modifier bits
    NativeKey native{};      // Key: as the display reports it
};

// Makes the EventSink call that `event` stands for, with its fields; the
// fields its kind does not use are not read.
void Deliver(const InputEvent& event, EventSink& sink);

// An EventSink that keeps every call as an event, in the order made; each
// event delivered again makes the same call.
class EventRecorder final : public EventSink {
public:
    std::vector<InputEvent> events;

    void pointer_moved(SurfaceId surface, Point pos, unsigned modifiers) override;
    void button(SurfaceId surface, Button button, bool down, Point pos, unsigned modifiers) override;
    void key(SurfaceId surface, unsigned vk, bool down, bool repeat, unsigned modifiers,
             const NativeKey& native) override;
    void close_requested(SurfaceId surface) override;
    void activated(SurfaceId surface, bool active) override;
    void minimised(SurfaceId surface, bool minimised) override;
};

}  // namespace display

#endif
