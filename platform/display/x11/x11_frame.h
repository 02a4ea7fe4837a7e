// The server-side copy of one surface's last frame: an XImage in shared
// memory (MIT-SHM) where the server allows it, in client memory otherwise,
// holding the frame already scaled to device pixels, so that exposures are
// repainted from it without asking the core.
#ifndef DISPLAY_X11_FRAME_H
#define DISPLAY_X11_FRAME_H

#include "backend.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

namespace display::x11 {

class Frame {
public:
    // `use_shm` says whether to try shared memory (see ShmWorks); where
    // the server cannot attach the segment, the frame goes by XPutImage.
    Frame(Display* dpy, Visual* visual, int depth, bool use_shm);
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // Copies `dirty` of `frame` (program pixels) into the image, scaled by
    // `scale` (nearest neighbour), and sends that part to `window`.
    void Present(Window window, GC gc, ImageView frame, Rect dirty, int scale);
    // Sends a device-pixel rectangle of the last frame again (an exposure).
    void Repaint(Window window, GC gc, int x, int y, int width, int height);

private:
    bool Allocate(int width, int height);
    void Release();
    void Put(Window window, GC gc, int x, int y, int width, int height);

    Display* dpy_;
    Visual* visual_;
    int depth_;
    bool use_shm_;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
    bool shm_attached_ = false;
};

// True when the server has MIT-SHM. Whether it can read this client's
// memory (it runs on the same machine) shows when a frame's segment is
// first attached.
bool ShmWorks(Display* dpy);

}  // namespace display::x11

#endif
