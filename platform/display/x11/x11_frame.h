// The server-side copy of one surface's last frame: an XImage in shared
// memory (MIT-SHM) where the server allows it, in client memory otherwise,
// holding the frame already scaled to device pixels, so that exposures are
// repainted from it without asking the core.
#ifndef DISPLAY_X11_FRAME_H
#define DISPLAY_X11_FRAME_H

#include "backend.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <optional>

namespace display::x11 {

// Whether the server has MIT-SHM, asked once, when a frame first wants
// shared memory. Whether the server can also read this client's memory (it
// runs on the same machine) shows when a frame's segment is attached.
class ShmSupport {
public:
    explicit ShmSupport(Display* dpy) : dpy_(dpy) {}
    bool Available();

private:
    Display* dpy_;
    std::optional<bool> available_;
};

class Frame {
public:
    // `shm` outlives the frame.
    Frame(Display* dpy, Visual* visual, int depth, ShmSupport& shm);
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // Copies `dirty` of `frame` (program pixels) into the image, scaled by
    // `scale` (nearest neighbour), and sends that part to `window`. The
    // first frame goes by XPutImage, so that nothing of shared memory is set
    // up (nor waited for) before it shows, and at scale 1 straight from
    // `frame` before the copy; later ones move to shared memory where the
    // server can read it.
    void Present(Window window, GC gc, ImageView frame, Rect dirty, int scale);
    // Sends a device-pixel rectangle of the last frame again (an exposure
    // that the server reported with the request number `serial`), unless a
    // put of the whole image followed the exposure.
    void Repaint(Window window, GC gc, int x, int y, int width, int height, unsigned long serial);

private:
    // Makes the image width x height, in shared memory when `shared` and
    // the server takes it; `*fresh` tells that it holds nothing yet.
    bool Allocate(int width, int height, bool shared, bool* fresh);
    bool AllocateShared(int width, int height);
    void Release();
    // Sends all of `frame` by XPutImage from the core's own pixels, where
    // they carry no high byte (else false, and nothing is sent).
    bool SendDirect(Window window, GC gc, ImageView frame);
    void Put(Window window, GC gc, int x, int y, int width, int height);

    Display* dpy_;
    Visual* visual_;
    int depth_;
    ShmSupport& shm_;
    bool shm_refused_ = false;  // the server could not attach a segment: client memory from now on
    bool presented_ = false;
    unsigned long whole_put_request_ = 0;  // the first request of the last put of the whole image
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_{};
    bool shm_attached_ = false;
};

}  // namespace display::x11

#endif
