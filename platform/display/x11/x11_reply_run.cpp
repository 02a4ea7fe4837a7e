/*
 * Collects the replies to requests sent back to back by putting an asynchronous reply handler at
 * the head of Xlib's handler list while a run is open. Each request method first reserves a slot
 * with Expect() and then writes its request under the display lock, so a reply's sequence number
 * minus `first` is its slot index. The handler copies each reply in that range into its slot, up
 * to `most` bytes. Finish() reads what has arrived, waits with one GetInputFocus round trip if the
 * last reply is still missing, dequeues the handler and moves the slots out; the destructor
 * dequeues the handler if Finish() never ran.
 */
#include "x11_reply_run.h"

#include <algorithm>
#include <cstring>

// Xlibint.h defines min and max as macros: std::min is written (std::min).
#include <X11/Xlibint.h>

namespace display::x11 {
namespace {

// The sequence number of the last request queued on the connection, read through Xlib's accessor
// macro where it exists, else from the Display field.
unsigned long RequestNumber(Display* dpy) {
#ifdef X_DPY_GET_REQUEST
    return static_cast<unsigned long>(X_DPY_GET_REQUEST(dpy));
#else
    return dpy->request;
#endif
}

// The sequence number of the last reply or error Xlib has read.
unsigned long LastRequestRead(Display* dpy) {
#ifdef X_DPY_GET_LAST_REQUEST_READ
    return static_cast<unsigned long>(X_DPY_GET_LAST_REQUEST_READ(dpy));
#else
    return dpy->last_request_read;
#endif
}

}  // namespace

// Xlib's handler list points at `handler` and its `data` points back here, so this object must
// outlive the handler's place in the list.
struct ReplyRun::State {
    Display* dpy;
    std::size_t most;
    unsigned long first;  // the first request's sequence number
    std::vector<ReplyBytes> replies;
    _XAsyncHandler handler{};
    // Makes Stop() dequeue only once, whichever of Finish() and the destructor comes first.
    bool collecting = false;

    void Stop() {
        if (!collecting) return;
        LockDisplay(dpy);
        DeqAsyncHandler(dpy, &handler);
        UnlockDisplay(dpy);
        collecting = false;
    }
};

namespace {

// Returning False leaves the message to later handlers and Xlib; True consumes it. With first 100
// and three slots, sequence 102 fills slot 2, and 103 is passed on.
Bool CollectReply(Display* dpy, xReply* rep, char* buf, int len, XPointer closure) {
    ReplyRun::State& run = *reinterpret_cast<ReplyRun::State*>(closure);
    const unsigned long sequence = LastRequestRead(dpy);
    if (sequence < run.first || sequence - run.first >= run.replies.size()) return False;
    // Consuming the error keeps Xlib from reporting it; the empty slot fails the decoders' 32-byte
    // head check.
    if (rep->generic.type == X_Error) return True;  // the reply stays empty
    const auto* head = reinterpret_cast<const xReply*>(_XGetAsyncReply(dpy, nullptr, rep, buf, len, 0, False));
    // `length` counts the 4-byte words after the 32-byte head.
    const std::size_t extra = static_cast<std::size_t>(head->generic.length) * 4;
    // The constructor raised `most` to at least the head size, so this subtraction cannot wrap;
    // with most 64 and 200 extra bytes, 32 are kept.
    const std::size_t kept = (std::min)(extra, run.most - sizeof(xReply));
    ReplyBytes& reply = run.replies[sequence - run.first];
    reply.resize(sizeof(xReply) + kept);
    std::memcpy(reply.data(), head, sizeof(xReply));
    if (extra > 0) {
        // Copies `kept` bytes and skips the rest of `extra`, so the connection stays aligned on
        // the next message.
        _XGetAsyncData(dpy, reinterpret_cast<char*>(reply.data() + sizeof(xReply)), buf, len, sizeof(xReply),
                       static_cast<int>(kept), static_cast<int>(extra));
    }
    return True;
}

}  // namespace

// The first sequence number is the one after the last request queued now, so nothing else may be
// sent before the run's first request.
ReplyRun::ReplyRun(Display* dpy, std::size_t most_reply_bytes)
    : state_(new State{dpy, (std::max)(most_reply_bytes, sizeof(xReply)), RequestNumber(dpy) + 1, {}}) {
    LockDisplay(dpy);
    state_->handler.next = dpy->async_handlers;
    state_->handler.handler = CollectReply;
    state_->handler.data = reinterpret_cast<XPointer>(state_.get());
    dpy->async_handlers = &state_->handler;
    state_->collecting = true;
    UnlockDisplay(dpy);
}

ReplyRun::~ReplyRun() { state_->Stop(); }

// Must come before its request is written, so that the slot index and sequence - first agree.
std::size_t ReplyRun::Expect() {
    state_->replies.emplace_back();
    return state_->replies.size() - 1;
}

std::size_t ReplyRun::GetProperty(Window window, Atom property, Atom type, long units) {
    const std::size_t index = Expect();
    Display* dpy = state_->dpy;
    LockDisplay(dpy);
    xGetPropertyReq* req = nullptr;
    GetReq(GetProperty, req);
    req->window = static_cast<CARD32>(window);
    req->property = static_cast<CARD32>(property);
    req->type = static_cast<CARD32>(type);
    req->c_delete = xFalse;
    req->longOffset = 0;
    // Asks for `units` 4-byte units from offset 0, without deleting the property.
    req->longLength = static_cast<CARD32>(units);
    UnlockDisplay(dpy);
    return index;
}

std::size_t ReplyRun::QueryTree(Window window) {
    const std::size_t index = Expect();
    Display* dpy = state_->dpy;
    LockDisplay(dpy);
    xResourceReq* req = nullptr;
    GetResReq(QueryTree, window, req);
    UnlockDisplay(dpy);
    return index;
}

std::size_t ReplyRun::QueryExtension(const char* name) {
    const std::size_t index = Expect();
    Display* dpy = state_->dpy;
    const auto bytes = static_cast<long>(std::strlen(name));
    LockDisplay(dpy);
    xQueryExtensionReq* req = nullptr;
    GetReq(QueryExtension, req);
    req->nbytes = static_cast<CARD16>(bytes);
    // The request length grows by the name padded to whole words: 5 bytes add 2 words.
    req->length += static_cast<CARD16>((bytes + 3) >> 2);
    Data(dpy, name, bytes);
    UnlockDisplay(dpy);
    return index;
}

std::size_t ReplyRun::InternAtom(const char* name, bool only_if_exists) {
    Display* dpy = state_->dpy;
    const std::size_t index = Expect();
    const auto bytes = static_cast<long>(std::strlen(name));
    LockDisplay(dpy);
    xInternAtomReq* req = nullptr;
    GetReq(InternAtom, req);
    req->onlyIfExists = only_if_exists ? xTrue : xFalse;
    req->nbytes = static_cast<CARD16>(bytes);
    req->length += static_cast<CARD16>((bytes + 3) >> 2);
    Data(dpy, name, bytes);
    UnlockDisplay(dpy);
    return index;
}

std::size_t ReplyRun::GetInputFocus() {
    Display* dpy = state_->dpy;
    const std::size_t index = Expect();
    LockDisplay(dpy);
    [[maybe_unused]] xReq* req = nullptr;
    GetEmptyReq(GetInputFocus, req);
    UnlockDisplay(dpy);
    return index;
}

bool ReplyRun::Answered() const {
    // An empty run counts as answered; otherwise the last slot's sequence number must have been
    // read.
    return state_->replies.empty() || LastRequestRead(state_->dpy) >= state_->first + state_->replies.size() - 1;
}

std::vector<ReplyBytes> ReplyRun::Finish() {
    Display* dpy = state_->dpy;
    LockDisplay(dpy);
    const unsigned long last = state_->first + state_->replies.size() - 1;
    // What has come meanwhile is read first, without waiting.
    if (!state_->replies.empty() && LastRequestRead(dpy) < last) (void)_XEventsQueued(dpy, QueuedAfterReading);
    // This GetInputFocus falls outside the run's range, so the handler passes its reply to
    // _XReply, which dispatches the earlier replies to the handler while it reads up to this one.
    if (!state_->replies.empty() && LastRequestRead(dpy) < last) {
        // Every reply before this one's has been handled once it is in.
        xGetInputFocusReply reply;
        [[maybe_unused]] xReq* req = nullptr;
        GetEmptyReq(GetInputFocus, req);
        (void)_XReply(dpy, reinterpret_cast<xReply*>(&reply), 0, xTrue);
    }
    UnlockDisplay(dpy);
    // Runs the display's synchronous handler, as Xlib calls do after unlocking.
    SyncHandle();
    // The handler is dequeued before the slots are moved out, so it never writes into a moved-from
    // vector.
    state_->Stop();
    return std::move(state_->replies);
}

}  // namespace display::x11
