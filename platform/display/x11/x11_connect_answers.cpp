#include "x11_connect_answers.h"

#include "x11_reply_run.h"

#include <X11/XKBlib.h>

#include <cstring>
#include <optional>

// Xlibint.h defines min and max as macros.
#include <X11/Xlibint.h>
#include <X11/extensions/XKBproto.h>

namespace display::x11 {
namespace {

// Asks for detectable auto-repeat on the core keyboard (XKB's
// PerClientFlags request, `xkb_opcode` its major opcode) as a request of
// `run`.
std::size_t AskDetectableRepeat(ReplyRun& run, Display* dpy, int xkb_opcode) {
    const std::size_t index = run.Expect();
    LockDisplay(dpy);
    xkbPerClientFlagsReq* req = nullptr;
    GetReq(kbPerClientFlags, req);
    req->reqType = static_cast<CARD8>(xkb_opcode);
    req->xkbReqType = X_kbPerClientFlags;
    req->deviceSpec = XkbUseCoreKbd;
    req->change = XkbPCF_DetectableAutoRepeatMask;
    req->value = XkbPCF_DetectableAutoRepeatMask;
    req->ctrlsToChange = req->autoCtrls = req->autoCtrlValues = 0;
    UnlockDisplay(dpy);
    return index;
}

}  // namespace

ConnectAnswers AskOnConnect(Display* dpy) {
    // XKB's opcode first: Xlib set XKB up when the connection opened, so
    // it sends nothing for it, and a run's requests must follow each other.
    int xkb_opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    const bool xkb = XkbQueryExtension(dpy, &xkb_opcode, &event, &error, &major, &minor);
    ReplyRun run(dpy, 64);
    const std::size_t randr = run.QueryExtension("RANDR");
    const std::size_t bus = run.InternAtom("AT_SPI_BUS", true);
    const std::optional<std::size_t> repeat =
        xkb ? std::optional<std::size_t>(AskDetectableRepeat(run, dpy, xkb_opcode)) : std::nullopt;
    ConnectAnswers answers;
    // Interning waits for its own replies, and so for the run's before them.
    answers.atoms = InternAtoms(dpy);
    const std::vector<ReplyBytes> replies = run.Finish();

    xQueryExtensionReply extension;
    if (replies[randr].size() >= sizeof extension) {
        std::memcpy(&extension, replies[randr].data(), sizeof extension);
        if (extension.present) answers.randr_opcode = extension.major_opcode;
    }
    answers.at_spi_bus = InternAtomReply(replies[bus]);
    xkbPerClientFlagsReply flags;
    if (repeat && replies[*repeat].size() >= sizeof flags) {
        std::memcpy(&flags, replies[*repeat].data(), sizeof flags);
        answers.detectable_repeat = (flags.supported & XkbPCF_DetectableAutoRepeatMask) != 0 &&
                                    (flags.value & XkbPCF_DetectableAutoRepeatMask) != 0;
    }
    return answers;
}

}  // namespace display::x11
