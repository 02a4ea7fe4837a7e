// Presenting frames: scaling into the server image and sending it with
// XShmPutImage or XPutImage.
#include "x11_frame.h"

#include "pixel_memory.h"
#include "x11_errors.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace display::x11 {

bool ShmSupport::Available() {
    if (!available_) available_ = XShmQueryExtension(dpy_) != False;
    return *available_;
}

Frame::Frame(Display* dpy, Visual* visual, int depth, ShmSupport& shm)
    : dpy_(dpy), visual_(visual), depth_(depth), shm_(shm) {}

Frame::~Frame() { Release(); }

void Frame::Release() {
    if (!image_) return;
    if (shm_attached_) {
        XShmDetach(dpy_, &segment_);
        XDestroyImage(image_);
        shmdt(segment_.shmaddr);
        shm_attached_ = false;
    } else {
        XDestroyImage(image_);  // frees the pixel memory, which came from malloc
    }
    image_ = nullptr;
}

bool Frame::AllocateShared(int width, int height) {
    image_ = XShmCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &segment_,
                             static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image_) return false;
    segment_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * height, IPC_CREAT | 0600);
    segment_.shmaddr =
        segment_.shmid < 0 ? reinterpret_cast<char*>(-1) : static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    if (segment_.shmid >= 0) shmctl(segment_.shmid, IPC_RMID, nullptr);  // goes when both sides detach
    if (segment_.shmaddr != reinterpret_cast<char*>(-1)) {
        PrefaultPixels(segment_.shmaddr, static_cast<std::size_t>(image_->bytes_per_line) * height);
        image_->data = segment_.shmaddr;
        segment_.readOnly = True;
        // A server on another machine cannot attach this memory.
        ErrorTrap trap(dpy_);
        if (XShmAttach(dpy_, &segment_) && !trap.Failed()) {
            shm_attached_ = true;
            return true;
        }
        shmdt(segment_.shmaddr);
    }
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
}

bool Frame::Allocate(int width, int height, bool shared, bool* fresh) {
    shared = shared && !shm_refused_;
    *fresh = false;
    if (image_ && image_->width == width && image_->height == height && shm_attached_ == shared) return true;
    // The old image goes first: the new one is filled from the core's frame.
    Release();
    *fresh = true;
    if (shared) {
        if (AllocateShared(width, height)) return true;
        shm_refused_ = true;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    char* data = static_cast<char*>(std::malloc(bytes));
    if (!data) return false;
    PrefaultPixels(data, bytes);
    image_ = XCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, data,
                          static_cast<unsigned>(width), static_cast<unsigned>(height), 32, width * 4);
    if (!image_) {
        std::free(data);
        return false;
    }
    return true;
}

namespace {

// Whether no pixel carries a high byte: the server keeps the bytes of a
// 32-bit pixel as sent, and the image holds them without it.
bool HighBytesClear(ImageView frame) {
    for (int y = 0; y < frame.height; ++y) {
        const std::uint32_t* row = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.stride;
        std::uint32_t any = 0;
        for (int x = 0; x < frame.width; ++x) any |= row[x];
        if (any >> 24) return false;
    }
    return true;
}

}  // namespace

bool Frame::SendDirect(Window window, GC gc, ImageView frame) {
    if (!HighBytesClear(frame)) return false;
    XImage* view = XCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                                reinterpret_cast<char*>(const_cast<std::uint32_t*>(frame.pixels)),
                                static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height), 32,
                                frame.stride * 4);
    if (!view) return false;
    // XPutImage has handed every byte to the connection when it returns, so
    // the core may reuse its pixels at once, as the contract allows.
    XPutImage(dpy_, window, gc, view, 0, 0, 0, 0, static_cast<unsigned>(frame.width),
              static_cast<unsigned>(frame.height));
    view->data = nullptr;  // the pixels are the core's
    XDestroyImage(view);
    return true;
}

void Frame::Present(Window window, GC gc, ImageView frame, Rect dirty, int scale) {
    // The first frame goes to the server straight from the core's pixels,
    // and only then into the image kept for exposures: the copy (into fresh
    // memory) no longer stands between the program and its first picture.
    bool sent = false;
    if (!presented_ && scale == 1) {
        const unsigned long request = NextRequest(dpy_);
        sent = SendDirect(window, gc, frame);
        if (sent) whole_put_request_ = request;
    }
    bool fresh = false;
    if (!Allocate(frame.width * scale, frame.height * scale, presented_ && shm_.Available(), &fresh)) return;
    presented_ = true;
    if (fresh) dirty = {0, 0, frame.width, frame.height};  // a new image holds all of the last frame
    dirty.left = std::max(dirty.left, 0);
    dirty.top = std::max(dirty.top, 0);
    dirty.right = std::min(dirty.right, frame.width);
    dirty.bottom = std::min(dirty.bottom, frame.height);
    if (dirty.left >= dirty.right || dirty.top >= dirty.bottom) return;
    for (int y = dirty.top; y < dirty.bottom; ++y) {
        const std::uint32_t* src = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.stride;
        for (int sy = 0; sy < scale; ++sy) {
            auto* dst = reinterpret_cast<std::uint32_t*>(image_->data +
                                                         static_cast<std::ptrdiff_t>(y * scale + sy) *
                                                             image_->bytes_per_line);
            if (scale == 1) {
                for (int x = dirty.left; x < dirty.right; ++x) dst[x] = src[x] & 0xFFFFFFu;
            } else {
                for (int x = dirty.left; x < dirty.right; ++x) {
                    std::fill_n(dst + x * scale, scale, src[x] & 0xFFFFFFu);
                }
            }
        }
    }
    if (sent) return;
    if (fresh) whole_put_request_ = NextRequest(dpy_);
    Put(window, gc, dirty.left * scale, dirty.top * scale, (dirty.right - dirty.left) * scale,
        (dirty.bottom - dirty.top) * scale);
}

void Frame::Repaint(Window window, GC gc, int x, int y, int width, int height, unsigned long serial) {
    if (!image_) return;
    // An exposure that the server reported before it handled a put of the
    // whole image is painted already: the put came after it (the window
    // mapped with its first frame right behind, above all).
    if (serial < whole_put_request_) return;
    x = std::max(x, 0);
    y = std::max(y, 0);
    width = std::min(width, image_->width - x);
    height = std::min(height, image_->height - y);
    if (width <= 0 || height <= 0) return;
    Put(window, gc, x, y, width, height);
}

void Frame::Put(Window window, GC gc, int x, int y, int width, int height) {
    const auto w = static_cast<unsigned>(width);
    const auto h = static_cast<unsigned>(height);
    if (shm_attached_) {
        // The server reads the segment when it handles the request; writing the
        // next frame before that can only show newer pixels early.
        XShmPutImage(dpy_, window, gc, image_, x, y, x, y, w, h, False);
    } else {
        XPutImage(dpy_, window, gc, image_, x, y, x, y, w, h);
    }
}

}  // namespace display::x11
