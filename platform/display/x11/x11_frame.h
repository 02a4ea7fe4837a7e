// One surface's frame and the server image it is sent from. At scale 1 the
// core paints straight into the image's memory (the surface's frame
// memory): client memory for the first frame, shared memory (MIT-SHM) from
// the second on where the server can read it, so that a frame goes to the
// server without a copy. At a larger scale the core paints into a buffer
// of program pixels that each present scales into the image. Exposures are
// repainted from the image without asking the core.
#ifndef DISPLAY_X11_FRAME_H
#define DISPLAY_X11_FRAME_H

#include "backend.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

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

    // The memory the core paints the frame into, `width` by `height`
    // program pixels shown `scale` times larger (backend.h's frame_memory).
    // The first frame's memory is client memory, so that nothing of shared
    // memory is set up (nor waited for) before it shows; once a frame has
    // been presented the memory moves into shared memory, where the server
    // takes it, with what was painted copied over. Empty where no memory
    // can be had.
    FrameMemory Memory(int width, int height, int scale);
    // Sends `dirty` (program pixels) of the frame painted into Memory() to
    // `window`, scaled first at a scale above 1. Unless the window is
    // `mapped` when the server handles the put, nothing is sent: the put
    // would show nothing (with a window manager the map waits for it, and
    // the put is thrown away); the exposure that follows the map sends the
    // frame.
    void Present(Window window, GC gc, Rect dirty, int scale, bool mapped);
    // Sends a device-pixel rectangle of the last frame again (an exposure
    // that the server reported with the request number `serial`), unless a
    // put of the whole image followed the exposure.
    void Repaint(Window window, GC gc, int x, int y, int width, int height, unsigned long serial);

private:
    // An XImage and, when `shared`, the segment that holds its pixels (the
    // image refers to the segment's record: it stays where it was made).
    struct ServerImage {
        XImage* image = nullptr;
        XShmSegmentInfo segment{};
        bool shared = false;
    };

    // A new image of width x height, zeros, in shared memory when `shared`
    // and the server takes it (else, from then on, in client memory), its
    // pages prefaulted; what the old image held moves over where the size
    // is the same.
    bool Replace(int width, int height, bool shared);
    bool MakeShared(ServerImage& out, int width, int height);
    bool MakeLocal(ServerImage& out, int width, int height);
    void Destroy(std::unique_ptr<ServerImage>& image);
    bool WantsShared();
    void Put(Window window, GC gc, int x, int y, int width, int height);

    Display* dpy_;
    Visual* visual_;
    int depth_;
    ShmSupport& shm_;
    bool shm_refused_ = false;  // the server could not attach a segment: client memory from now on
    bool presented_ = false;
    unsigned long whole_put_request_ = 0;  // the first request of the last put of the whole image
    unsigned long last_shared_put_ = 0;    // the request of the last put from shared memory
    std::unique_ptr<ServerImage> image_;
    // Above scale 1: the frame as the core paints it, program pixels.
    std::vector<std::uint32_t> program_;
    int program_width_ = 0;
    int program_height_ = 0;
};

}  // namespace display::x11

#endif
