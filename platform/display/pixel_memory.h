// Prefaulting of large pixel buffers. A fresh buffer of a whole picture
// (480 by 360 pixels at 4 bytes is 170 pages) costs one page fault per
// page at its first write, and on virtual machines a fault is expensive:
// there the faults of one fresh picture cost more than decoding it. Asking
// the kernel for all of the pages at once costs a fraction of that.
#ifndef DISPLAY_PIXEL_MEMORY_H
#define DISPLAY_PIXEL_MEMORY_H

#include <cstddef>

namespace display {

// Makes the whole pages inside [p, p + bytes) present and writable now, in
// one call, when the range spans at least a picture's worth of them; the
// contents do not change. Pages already present cost next to nothing, so a
// buffer that reuses memory is not slowed. Where the kernel cannot
// (before Linux 5.14) nothing happens and the pages fault in as usual.
void PrefaultPixels(void* p, std::size_t bytes);

// Copies `bytes` from `from` to `to` (apart) for a buffer that is moved
// and then freed: a block at a time, the pages of each block of `to` made
// present in one call before it is written and the whole pages of each
// block of `from` given back once read, so that the two buffers never hold
// memory for all of it at once (a move does not raise the peak). What
// `from` held is gone afterwards: its whole pages read as zeros.
void MovePixels(void* to, void* from, std::size_t bytes);

}  // namespace display

#endif
