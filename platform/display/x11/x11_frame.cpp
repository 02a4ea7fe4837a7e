// Presenting frames: scaling into the server image and sending it with
// XShmPutImage or XPutImage.
#include "x11_frame.h"

#include "x11_errors.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace display::x11 {

bool ShmWorks(Display* dpy) { return XShmQueryExtension(dpy); }

Frame::Frame(Display* dpy, Visual* visual, int depth, bool use_shm)
    : dpy_(dpy), visual_(visual), depth_(depth), use_shm_(use_shm) {}

Frame::~Frame() { Release(); }

void Frame::Release() {
    if (!image_) return;
    if (shm_attached_) {
        XShmDetach(dpy_, &shm_);
        XDestroyImage(image_);
        shmdt(shm_.shmaddr);
        shm_attached_ = false;
    } else {
        XDestroyImage(image_);  // frees the pixel memory, which came from malloc
    }
    image_ = nullptr;
}

bool Frame::Allocate(int width, int height) {
    if (image_ && image_->width == width && image_->height == height) return true;
    Release();
    if (use_shm_) {
        image_ = XShmCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &shm_,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (image_) {
            shm_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * height,
                                IPC_CREAT | 0600);
            shm_.shmaddr = shm_.shmid < 0 ? reinterpret_cast<char*>(-1)
                                          : static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
            if (shm_.shmid >= 0) shmctl(shm_.shmid, IPC_RMID, nullptr);  // goes when both sides detach
            if (shm_.shmaddr != reinterpret_cast<char*>(-1)) {
                image_->data = shm_.shmaddr;
                shm_.readOnly = True;
                // A server on another machine cannot attach this memory.
                ErrorTrap trap(dpy_);
                if (XShmAttach(dpy_, &shm_) && !trap.Failed()) {
                    shm_attached_ = true;
                    return true;
                }
                shmdt(shm_.shmaddr);
            }
            image_->data = nullptr;
            XDestroyImage(image_);
            image_ = nullptr;
        }
        use_shm_ = false;  // the server refused: stay with XPutImage from now on
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    char* data = static_cast<char*>(std::calloc(1, bytes));
    if (!data) return false;
    image_ = XCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, data,
                          static_cast<unsigned>(width), static_cast<unsigned>(height), 32, width * 4);
    if (!image_) {
        std::free(data);
        return false;
    }
    return true;
}

void Frame::Present(Window window, GC gc, ImageView frame, Rect dirty, int scale) {
    if (!Allocate(frame.width * scale, frame.height * scale)) return;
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
    Put(window, gc, dirty.left * scale, dirty.top * scale, (dirty.right - dirty.left) * scale,
        (dirty.bottom - dirty.top) * scale);
}

void Frame::Repaint(Window window, GC gc, int x, int y, int width, int height) {
    if (!image_) return;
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
