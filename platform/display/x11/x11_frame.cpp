// Frames: the memory the core paints into, moved into shared memory after
// the first frame, and sending it with XPutImage or XShmPutImage (libXext's,
// loaded then: x11_libraries.h).
#include "x11_frame.h"

#include "pixel_memory.h"
#include "x11_errors.h"
#include "x11_libraries.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace display::x11 {

bool ShmSupport::Available() {
    if (!available_) {
        const XextLibrary* xext = LoadXext();
        available_ = xext != nullptr && xext->XShmQueryExtension(dpy_) != False;
    }
    return *available_;
}

Frame::Frame(Display* dpy, Visual* visual, int depth, ShmSupport& shm)
    : dpy_(dpy), visual_(visual), depth_(depth), shm_(shm) {}

Frame::~Frame() { Destroy(image_); }

void Frame::Destroy(std::unique_ptr<ServerImage>& image) {
    if (!image) return;
    if (image->shared) {
        LoadXext()->XShmDetach(dpy_, &image->segment);
        image->image->data = nullptr;
        XDestroyImage(image->image);
        shmdt(image->segment.shmaddr);
    } else {
        XDestroyImage(image->image);  // frees the pixel memory, which came from calloc
    }
    image.reset();
}

bool Frame::MakeShared(ServerImage& out, int width, int height) {
    XImage* image =
        LoadXext()->XShmCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &out.segment,
                                    static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image) return false;
    const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * height;
    out.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    out.segment.shmaddr =
        out.segment.shmid < 0 ? reinterpret_cast<char*>(-1) : static_cast<char*>(shmat(out.segment.shmid, nullptr, 0));
    if (out.segment.shmid >= 0) shmctl(out.segment.shmid, IPC_RMID, nullptr);  // goes when both sides detach
    if (out.segment.shmaddr != reinterpret_cast<char*>(-1)) {
        image->data = out.segment.shmaddr;
        out.segment.readOnly = True;
        // A server on another machine cannot attach this memory.
        ErrorTrap trap(dpy_);
        if (LoadXext()->XShmAttach(dpy_, &out.segment) && !trap.Failed()) {
            out.image = image;
            out.shared = true;
            return true;
        }
        shmdt(out.segment.shmaddr);
    }
    image->data = nullptr;
    XDestroyImage(image);
    out = {};
    return false;
}

bool Frame::MakeLocal(ServerImage& out, int width, int height) {
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    char* data = static_cast<char*>(std::calloc(bytes, 1));
    if (!data) return false;
    out.image = XCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, data,
                             static_cast<unsigned>(width), static_cast<unsigned>(height), 32, width * 4);
    if (!out.image) {
        std::free(data);
        return false;
    }
    out.shared = false;
    return true;
}

bool Frame::Replace(int width, int height, bool shared) {
    auto next = std::make_unique<ServerImage>();
    if (shared && !MakeShared(*next, width, height)) shm_refused_ = true;
    if (!next->image && !MakeLocal(*next, width, height)) return false;
    XImage* image = next->image;
    const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * height;
    const XImage* old = image_ ? image_->image : nullptr;
    if (old && old->width == width && old->height == height && old->bytes_per_line == image->bytes_per_line) {
        // The old image goes once the frame has moved: it gives its memory
        // back as the new one takes it (the peak stays one frame).
        MovePixels(image->data, old->data, bytes);
    } else {
        PrefaultPixels(image->data, bytes);  // a new image holds zeros (calloc, a new segment)
        if (old && old->width == width && old->height == height) {
            const std::size_t row = static_cast<std::size_t>(width) * 4;
            for (int y = 0; y < height; ++y) {
                std::memcpy(image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line,
                            old->data + static_cast<std::ptrdiff_t>(y) * old->bytes_per_line, row);
            }
        }
    }
    Destroy(image_);
    image_ = std::move(next);
    return true;
}

bool Frame::WantsShared() { return presented_ && !shm_refused_ && shm_.Available(); }

FrameMemory Frame::Memory(int width, int height, int scale) {
    if (width <= 0 || height <= 0) return {};
    if (scale > 1) {
        if (program_width_ != width || program_height_ != height) {
            program_.assign(static_cast<std::size_t>(width) * height, 0u);
            program_width_ = width;
            program_height_ = height;
        }
        return {program_.data(), width, height, width};
    }
    program_ = {};
    program_width_ = program_height_ = 0;
    const bool shared = WantsShared();
    if (!image_ || image_->image->width != width || image_->image->height != height || image_->shared != shared) {
        if (!Replace(width, height, shared)) {
            Destroy(image_);
            return {};
        }
    }
    // The server reads a segment when it handles the put: the next frame is
    // painted once it has (any event or reply since tells), so that no
    // frame shows in part. Between hover swaps it has, long since.
    if (image_->shared && LastKnownRequestProcessed(dpy_) < last_shared_put_) XSync(dpy_, False);
    const XImage* image = image_->image;
    return {reinterpret_cast<std::uint32_t*>(image->data), width, height, image->bytes_per_line / 4};
}

void Frame::Present(Window window, GC gc, Rect dirty, int scale, bool mapped) {
    const int width = scale > 1 ? program_width_ : (image_ ? image_->image->width : 0);
    const int height = scale > 1 ? program_height_ : (image_ ? image_->image->height : 0);
    dirty.left = std::max(dirty.left, 0);
    dirty.top = std::max(dirty.top, 0);
    dirty.right = std::min(dirty.right, width);
    dirty.bottom = std::min(dirty.bottom, height);
    if (dirty.left >= dirty.right || dirty.top >= dirty.bottom) return;
    if (scale > 1) {
        const int dw = width * scale, dh = height * scale;
        const bool shared = WantsShared();
        if (!image_ || image_->image->width != dw || image_->image->height != dh || image_->shared != shared) {
            const bool resized = !image_ || image_->image->width != dw || image_->image->height != dh;
            if (!Replace(dw, dh, shared)) return;
            if (resized) dirty = {0, 0, width, height};  // a new image holds none of the frame
        }
        for (int y = dirty.top; y < dirty.bottom; ++y) {
            const std::uint32_t* src = program_.data() + static_cast<std::ptrdiff_t>(y) * width;
            for (int sy = 0; sy < scale; ++sy) {
                auto* dst = reinterpret_cast<std::uint32_t*>(
                    image_->image->data + static_cast<std::ptrdiff_t>(y * scale + sy) * image_->image->bytes_per_line);
                for (int x = dirty.left; x < dirty.right; ++x) std::fill_n(dst + x * scale, scale, src[x]);
            }
        }
    }
    if (!image_) return;
    presented_ = true;
    if (!mapped) return;
    if (dirty.left == 0 && dirty.top == 0 && dirty.right == width && dirty.bottom == height) {
        whole_put_request_ = NextRequest(dpy_);
    }
    Put(window, gc, dirty.left * scale, dirty.top * scale, (dirty.right - dirty.left) * scale,
        (dirty.bottom - dirty.top) * scale);
}

void Frame::Repaint(Window window, GC gc, int x, int y, int width, int height, unsigned long serial) {
    if (!image_ || !presented_) return;
    // An exposure that the server reported before it handled a put of the
    // whole image is painted already: the put came after it (the window
    // mapped with its first frame right behind, above all).
    if (serial < whole_put_request_) return;
    x = std::max(x, 0);
    y = std::max(y, 0);
    width = std::min(width, image_->image->width - x);
    height = std::min(height, image_->image->height - y);
    if (width <= 0 || height <= 0) return;
    Put(window, gc, x, y, width, height);
}

void Frame::Put(Window window, GC gc, int x, int y, int width, int height) {
    const auto w = static_cast<unsigned>(width);
    const auto h = static_cast<unsigned>(height);
    if (image_->shared) {
        last_shared_put_ = NextRequest(dpy_);
        LoadXext()->XShmPutImage(dpy_, window, gc, image_->image, x, y, x, y, w, h, False);
    } else {
        XPutImage(dpy_, window, gc, image_->image, x, y, x, y, w, h);
    }
}

}  // namespace display::x11
