/* cold_ref FOLDER
 *
 * The least a program can do to show the launcher's picture and light its
 * buttons, as the yardstick for a start from a disc: plain Xlib, a 482 by
 * 363 window titled "cold-ref", centred on the screen, that shows
 * FOLDER/menu_normal.bmp (an 8-bit 480 by 360 BMP) inside a one-pixel
 * border, and while the pointer is over one of the launcher's three
 * hotspots that button's lit picture (menu_install.bmp, menu_browse.bmp,
 * menu_exit.bmp). Each picture is read from its file (one read) the first
 * time it is shown and kept. Not a test; bench/coldstart.sh starts it from
 * the same disc image as the launcher. Build: cc -O2 cold_ref.c -lX11 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { W = 480, H = 360, kBmpSize = 54 + 1024 + W * H };

/* The launcher's hotspots in client pixels, right and bottom exclusive. */
static const struct {
    int left, top, right, bottom;
    const char* file;
} kHotspots[] = {
    {303, 117, 462, 156, "menu_install.bmp"},
    {305, 232, 467, 271, "menu_exit.bmp"},
    {303, 176, 462, 215, "menu_browse.bmp"},
};

static const char* folder;
static unsigned char* pictures[4];

static unsigned char* picture(int which) {
    if (pictures[which]) return pictures[which];
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", folder, which == 3 ? "menu_normal.bmp" : kHotspots[which].file);
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    unsigned char* data = malloc(kBmpSize);
    ssize_t n = fd >= 0 && data ? read(fd, data, kBmpSize) : -1;
    if (fd >= 0) close(fd);
    if (n != kBmpSize) {
        fprintf(stderr, "cold_ref: cannot read %s\n", path);
        exit(1);
    }
    return pictures[which] = data;
}

static void decode(const unsigned char* bmp, XImage* img) {
    uint32_t pal[256];
    for (int i = 0; i < 256; i++)
        pal[i] = (uint32_t)bmp[54 + 4 * i] | (uint32_t)bmp[55 + 4 * i] << 8 | (uint32_t)bmp[56 + 4 * i] << 16;
    const unsigned char* bits = bmp + (bmp[10] | bmp[11] << 8 | bmp[12] << 16 | (uint32_t)bmp[13] << 24);
    for (int y = 0; y < H; y++) {
        uint32_t* row = (uint32_t*)(img->data + (size_t)(y + 1) * img->bytes_per_line) + 1;
        const unsigned char* src = bits + (size_t)(H - 1 - y) * W;
        for (int x = 0; x < W; x++) row[x] = pal[src[x]];
    }
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: cold_ref FOLDER\n");
        return 2;
    }
    folder = argv[1];
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "cold_ref: no display\n");
        return 1;
    }
    const int screen = DefaultScreen(d);
    const int ww = W + 2, wh = H + 3;
    Window w = XCreateSimpleWindow(d, RootWindow(d, screen), (DisplayWidth(d, screen) - ww) / 2,
                                   (DisplayHeight(d, screen) - wh) / 2, ww, wh, 0, 0, 0xFFFFFF);
    XStoreName(d, w, "cold-ref");
    XSelectInput(d, w, ExposureMask | PointerMotionMask);
    XMapWindow(d, w);
    char* frame = calloc((size_t)ww * wh, 4);
    XImage* img = XCreateImage(d, DefaultVisual(d, screen), 24, ZPixmap, 0, frame, ww, wh, 32, ww * 4);
    /* The border and the row below the picture, as the launcher paints them. */
    for (int y = 0; y < wh; y++)
        for (int x = 0; x < ww; x++)
            ((uint32_t*)frame)[y * ww + x] = (x == 0 || y == 0 || x == ww - 1 || y == wh - 1) ? 0 : 0xC0C0C0;
    decode(picture(3), img);
    GC gc = DefaultGC(d, screen);
    int shown = 3;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == Expose && e.xexpose.count == 0) {
            XPutImage(d, w, gc, img, 0, 0, 0, 0, ww, wh);
        } else if (e.type == MotionNotify) {
            const int x = e.xmotion.x - 1, y = e.xmotion.y - 1;
            int want = 3;
            for (int i = 0; i < 3; i++)
                if (x >= kHotspots[i].left && x < kHotspots[i].right && y >= kHotspots[i].top &&
                    y < kHotspots[i].bottom) {
                    want = i;
                    break;
                }
            if (want != shown) {
                decode(picture(want), img);
                XPutImage(d, w, gc, img, 0, 0, 0, 0, ww, wh);
                XFlush(d);
                shown = want;
            }
        }
    }
}
