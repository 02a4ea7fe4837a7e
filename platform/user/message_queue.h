// The one message queue of the GUI thread, as the rest of the core sees it:
// posting input messages with the key state they carry, dropping the
// messages of a destroyed window, and waiting for the display. Internal to
// the user library.
#ifndef USER_MESSAGE_QUEUE_H
#define USER_MESSAGE_QUEUE_H

#include <array>

#include "windows.h"

namespace user {

// Key and button states, indexed by virtual-key code: 0x80 down,
// 0x01 toggled (each press flips it).
using KeyStates = std::array<BYTE, 256>;

// Queues an input message (mouse, key, close request). When it is taken
// from the queue, GetKeyState starts answering from `keys`.
void PostInput(const MSG& msg, const KeyStates& keys);
// Queues a pointer event (as RoutePointer takes it); it is routed only when
// the queue reaches it.
void PostPointerInput(const MSG& msg, const KeyStates& keys);
// Forgets every queued message for `hwnd`.
void DropMessagesFor(HWND hwnd);
// The key states as of the input message last taken from the queue.
const KeyStates& SyncKeyStates();
// Milliseconds of a monotonic clock, the time stamp of messages.
DWORD MessageClock();

}  // namespace user

#endif
