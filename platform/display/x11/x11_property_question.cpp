// A window property asked in the background of the event loop.
#include "x11_property_question.h"

#include <utility>

namespace display::x11 {

void PropertyQuestion::Ask(Display* dpy, Window window) {
    if (run_) {
        changed_again_ = true;
        return;
    }
    run_ = std::make_unique<ReplyRun>(dpy, 32 + static_cast<std::size_t>(units_) * 4);
    index_ = run_->GetProperty(window, property_, type_, units_);
}

std::optional<std::vector<std::uint32_t>> PropertyQuestion::Take(Display* dpy, Window window) {
    if (!run_ || !run_->Answered()) return std::nullopt;
    const ReplyBytes reply = std::move(run_->Finish()[index_]);
    run_.reset();
    if (std::exchange(changed_again_, false)) {
        Ask(dpy, window);  // this answer is older than the last change
        return std::nullopt;
    }
    return Card32Reply(reply, type_, static_cast<std::size_t>(units_));
}

void PropertyQuestion::Drop() {
    if (run_) (void)run_->Finish();
    run_.reset();
    changed_again_ = false;
}

}  // namespace display::x11
