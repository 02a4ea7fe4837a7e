// Turns input events into EventSink calls and back.
#include "input_event.h"

namespace display {

// Each case makes one EventSink call and returns, passing only the fields its kind uses. Activated
// and Minimised hand over `down` as their flag, so an event that EventRecorder stored is replayed
// with the same argument. A kind value outside the enum matches no case and makes no call.
void Deliver(const InputEvent& e, EventSink& sink) {
    switch (e.kind) {
    case InputEvent::Kind::PointerMoved: sink.pointer_moved(e.surface, e.pos, e.modifiers); return;
    case InputEvent::Kind::Button: sink.button(e.surface, e.button, e.down, e.pos, e.modifiers); return;
    case InputEvent::Kind::Key: sink.key(e.surface, e.vk, e.down, e.repeat, e.modifiers, e.native); return;
    case InputEvent::Kind::CloseRequested: sink.close_requested(e.surface); return;
    case InputEvent::Kind::Activated: sink.activated(e.surface, e.down); return;
    case InputEvent::Kind::Minimised: sink.minimised(e.surface, e.down); return;
    }
}

// Each recorder method appends exactly one event, so `events` keeps the calls in the order they
// were made. Fields that are not named keep their defaults: a move, for example, leaves button
// Left, down false and vk 0.
void EventRecorder::pointer_moved(SurfaceId surface, Point pos, unsigned modifiers) {
    events.push_back({.kind = InputEvent::Kind::PointerMoved, .surface = surface, .pos = pos, .modifiers = modifiers});
}

void EventRecorder::button(SurfaceId surface, Button b, bool down, Point pos, unsigned modifiers) {
    events.push_back({.kind = InputEvent::Kind::Button,
                      .surface = surface,
                      .pos = pos,
                      .button = b,
                      .down = down,
                      .modifiers = modifiers});
}

// A key event records no position, so `pos` stays {0, 0}. `native` is stored as passed, so Deliver
// hands the same value back to sink.key.
void EventRecorder::key(SurfaceId surface, unsigned vk, bool down, bool repeat, unsigned modifiers,
                        const NativeKey& native) {
    events.push_back({.kind = InputEvent::Kind::Key,
                      .surface = surface,
                      .down = down,
                      .vk = vk,
                      .repeat = repeat,
                      .modifiers = modifiers,
                      .native = native});
}

void EventRecorder::close_requested(SurfaceId surface) {
    events.push_back({.kind = InputEvent::Kind::CloseRequested, .surface = surface});
}

// The activation flag goes into `down`, which is where the Activated case of Deliver reads it.
void EventRecorder::activated(SurfaceId surface, bool active) {
    events.push_back({.kind = InputEvent::Kind::Activated, .surface = surface, .down = active});
}

// The flag goes into `down` as well: true means minimised and false means restored.
void EventRecorder::minimised(SurfaceId surface, bool minimised) {
    events.push_back({.kind = InputEvent::Kind::Minimised, .surface = surface, .down = minimised});
}

}  // namespace display
