/* xlib_ref PICTURE.bmp
 *
 * The least a program can do to show the launcher's picture, as the
 * yardstick for its first frame: plain Xlib, reads an uncompressed 8-bit
 * 480 by 360 BMP, turns it into the screen's 32-bit pixels, maps a 482 by
 * 363 window titled "xlib-ref" (the picture inside a one-pixel border, as
 * the launcher's window) and puts the picture on every Expose. Not a test;
 * bench/firstframe.sh times it with frame_time.
 * Build: cc -O2 xlib_ref.c -lX11 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

enum { W = 480, H = 360 };

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: xlib_ref PICTURE.bmp\n");
        return 2;
    }
    FILE* f = fopen(argv[1], "rb");
    static unsigned char bmp[54 + 1024 + W * H];
    const size_t n = f ? fread(bmp, 1, sizeof bmp, f) : 0;
    if (f) fclose(f);
    const uint32_t offset = bmp[10] | bmp[11] << 8 | bmp[12] << 16 | (uint32_t)bmp[13] << 24;
    const uint32_t header = bmp[14] | bmp[15] << 8;
    if (n < 54 || bmp[28] != 8 || bmp[30] != 0 || offset + (size_t)W * H > n || 14 + header + 1024 > offset + 0u) {
        fprintf(stderr, "xlib_ref: %s is not an uncompressed 8-bit %d by %d BMP with 256 colours\n", argv[1], W, H);
        return 1;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "xlib_ref: no display\n");
        return 1;
    }
    const int s = DefaultScreen(d);
    uint32_t* pixels = malloc((size_t)W * H * 4);
    const unsigned char* palette = bmp + 14 + header;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            const unsigned char* c = palette + 4 * bmp[offset + (size_t)(H - 1 - y) * W + x];
            pixels[(size_t)y * W + x] = (uint32_t)c[2] << 16 | (uint32_t)c[1] << 8 | c[0];
        }
    XImage* image =
        XCreateImage(d, DefaultVisual(d, s), (unsigned)DefaultDepth(d, s), ZPixmap, 0, (char*)pixels, W, H, 32, W * 4);
    Window w = XCreateSimpleWindow(d, RootWindow(d, s), 0, 0, W + 2, H + 3, 0, 0, BlackPixel(d, s));
    XStoreName(d, w, "xlib-ref");
    XSelectInput(d, w, ExposureMask);
    GC gc = XCreateGC(d, w, 0, NULL);
    XMapWindow(d, w);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == Expose && e.xexpose.count == 0) {
            XPutImage(d, w, gc, image, 0, 0, 1, 1, W, H);
            XFlush(d);
        }
    }
}
