// Input events and the EventSink calls they stand for: each kind makes its
// own call with its own fields, and a recorded call delivered again makes
// the same call.
#include <gtest/gtest.h>

#include <string>

#include "input_event.h"

namespace {

using display::Button;
using display::InputEvent;
using display::Point;
using display::SurfaceId;
using Kind = InputEvent::Kind;

// Each call as text, with every argument it takes.
class CallText final : public display::EventSink {
public:
    // Every call made on this sink so far, joined by "; " in the order made, so one string
    // comparison checks the arguments, the number of calls and their order at once.
    std::string calls;

    // Modifiers print as their raw number, so the cases show each flag's value: kShift as m1,
    // kControl as m2, kAlt as m4 and kRightButton as m32.
    void pointer_moved(SurfaceId s, Point p, unsigned m) override {
        Add("move " + std::to_string(s) + " " + At(p) + " m" + std::to_string(m));
    }
    void button(SurfaceId s, Button b, bool down, Point p, unsigned m) override {
        // Anything other than Left or Middle prints as "right".
        const char* name = b == Button::Left ? "left" : b == Button::Middle ? "middle" : "right";
        Add("button " + std::to_string(s) + " " + name + (down ? " down " : " up ") + At(p) + " m" + std::to_string(m));
    }
    // The native part is written only when native.code is nonzero, so a key without native data
    // reads like "key 5 112 down m0". With code 56, sym 0x42 prints as decimal 66, giving " native
    // 56 66 1 7 [B] B".
    void key(SurfaceId s, unsigned vk, bool down, bool repeat, unsigned m, const display::NativeKey& native) override {
        Add("key " + std::to_string(s) + " " + std::to_string(vk) + (down ? " down" : " up") +
            (repeat ? " repeat" : "") + " m" + std::to_string(m) +
            (native.code ? " native " + std::to_string(native.code) + " " + std::to_string(native.sym) + " " +
                               std::to_string(native.state) + " " + std::to_string(native.time) + " [" + native.text +
                               "] " + native.name
                         : ""));
    }
    void close_requested(SurfaceId s) override { Add("close " + std::to_string(s)); }
    // Activated and Minimised events carry their flag in the event's down field, as the cases
    // below set it.
    void activated(SurfaceId s, bool active) override { Add("active " + std::to_string(s) + (active ? " 1" : " 0")); }
    void minimised(SurfaceId s, bool minimised) override {
        Add("minimised " + std::to_string(s) + (minimised ? " 1" : " 0"));
    }

private:
    static std::string At(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    // The separator goes only between calls, so a single call has no leading "; ".
    void Add(const std::string& call) { calls += (calls.empty() ? "" : "; ") + call; }
};

// An event paired with the exact text its delivery must leave on a fresh CallText.
struct Case {
    InputEvent event;
    const char* call;
};

// Every field holds a value of its own, so that a field passed in the wrong
// place shows.
const Case kCases[] = {
    {{.kind = Kind::PointerMoved, .surface = 3, .pos = {-5, 17}, .modifiers = display::kShift}, "move 3 -5,17 m1"},
    {{.kind = Kind::Button,
      .surface = 4,
      .pos = {8, 9},
      .button = Button::Right,
      .down = true,
      .modifiers = display::kRightButton},
     "button 4 right down 8,9 m32"},
    {{.kind = Kind::Button, .surface = 4, .pos = {1, 2}, .button = Button::Middle, .down = false},
     "button 4 middle up 1,2 m0"},
    {{.kind = Kind::Key, .surface = 5, .down = true, .vk = 'A', .repeat = true, .modifiers = display::kControl},
     "key 5 65 down repeat m2"},
    {{.kind = Kind::Key, .surface = 5, .down = true, .vk = 0x70}, "key 5 112 down m0"},
    {{.kind = Kind::Key, .surface = 5, .down = false, .vk = 0x1B, .modifiers = display::kAlt}, "key 5 27 up m4"},
    {{.kind = Kind::Key,
      .surface = 5,
      .down = true,
      .vk = 'B',
      .native = {.code = 56, .sym = 0x42, .state = 1, .time = 7, .text = "B", .name = "B"}},
     "key 5 66 down m0 native 56 66 1 7 [B] B"},
    {{.kind = Kind::CloseRequested, .surface = 6}, "close 6"},
    {{.kind = Kind::Activated, .surface = 7, .down = true}, "active 7 1"},
    {{.kind = Kind::Activated, .surface = 7, .down = false}, "active 7 0"},
    {{.kind = Kind::Minimised, .surface = 8, .down = true}, "minimised 8 1"},
    {{.kind = Kind::Minimised, .surface = 8, .down = false}, "minimised 8 0"},
};

TEST(InputEvent, EachKindMakesItsCallWithItsFields) {
    for (const Case& c : kCases) {
        // A fresh sink for each case, so an event that made no call or two calls would change the
        // text.
        CallText sink;
        display::Deliver(c.event, sink);
        EXPECT_EQ(sink.calls, c.call);
    }
}

// All cases go into one recorder, then its stored events are delivered to a CallText. The replay
// must equal the expected texts joined in case order, so the recorder must keep every field of
// each event and their order.
TEST(InputEvent, RecordedCallsDeliverAsTheSameCallsInOrder) {
    display::EventRecorder recorder;
    std::string want;
    for (const Case& c : kCases) {
        display::Deliver(c.event, recorder);
        want += (want.empty() ? "" : "; ") + std::string(c.call);
    }
    CallText replay;
    for (const InputEvent& e : recorder.events) display::Deliver(e, replay);
    EXPECT_EQ(replay.calls, want);
}

}  // namespace
