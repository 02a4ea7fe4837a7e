/* hover_ref PLAIN.bmp LIT.bmp X,Y,W,H
 *
 * The least a program can do to give hover feedback, as the yardstick for
 * the launcher's hover swap: a 482 by 363 window titled "hover-ref" that
 * shows PLAIN (an 8-bit 480 by 360 BMP) inside a one-pixel border and,
 * while the pointer is inside the client rectangle X,Y,W,H, LIT. Each change
 * decodes the whole picture from the BMP bytes held in memory into one
 * MIT-SHM image and puts it, as the launcher's rule (no picture cache)
 * asks of the launcher. Not a test; bench/firstframe.sh times it with
 * swap_time beside the launcher. Build: cc -O2 hover_ref.c -lX11 -lXext */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>

enum { W = 480, H = 360 };

static unsigned char* slurp(const char* path) {
    FILE* f = fopen(path, "rb");
    if (!f) return NULL;
    unsigned char* data = malloc(54 + 1024 + W * H);
    size_t n = data ? fread(data, 1, 54 + 1024 + W * H, f) : 0;
    fclose(f);
    if (n != 54 + 1024 + W * H) {
        free(data);
        return NULL;
    }
    return data;
}

static void decode(const unsigned char* bmp, XImage* img) {
    uint32_t pal[256];
    for (int i = 0; i < 256; i++)
        pal[i] = (uint32_t)bmp[54 + 4 * i] | (uint32_t)bmp[55 + 4 * i] << 8 | (uint32_t)bmp[56 + 4 * i] << 16;
    const unsigned char* bits = bmp + (bmp[10] | bmp[11] << 8 | bmp[12] << 16 | (uint32_t)bmp[13] << 24);
    for (int y = 0; y < H; y++) {
        uint32_t* row = (uint32_t*)(img->data + (size_t)y * img->bytes_per_line);
        const unsigned char* src = bits + (size_t)(H - 1 - y) * W;
        for (int x = 0; x < W; x++) row[x] = pal[src[x]];
    }
}

int main(int argc, char** argv) {
    int rx, ry, rw, rh;
    if (argc != 4 || sscanf(argv[3], "%d,%d,%d,%d", &rx, &ry, &rw, &rh) != 4) {
        fprintf(stderr, "usage: hover_ref PLAIN.bmp LIT.bmp X,Y,W,H\n");
        return 2;
    }
    unsigned char* pictures[2] = {slurp(argv[1]), slurp(argv[2])};
    if (!pictures[0] || !pictures[1]) {
        fprintf(stderr, "hover_ref: cannot read the pictures\n");
        return 1;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d || !XShmQueryExtension(d)) {
        fprintf(stderr, "hover_ref: no display with MIT-SHM\n");
        return 1;
    }
    int scr = DefaultScreen(d);
    XSetWindowAttributes a;
    a.override_redirect = True;
    a.background_pixel = BlackPixel(d, scr);
    a.event_mask = PointerMotionMask | ExposureMask;
    Window win = XCreateWindow(d, RootWindow(d, scr), 200, 200, W + 2, H + 3, 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &a);
    XStoreName(d, win, "hover-ref");
    XShmSegmentInfo shm;
    XImage* img = XShmCreateImage(d, DefaultVisual(d, scr), DefaultDepth(d, scr), ZPixmap, NULL, &shm, W, H);
    shm.shmid = shmget(IPC_PRIVATE, (size_t)img->bytes_per_line * H, IPC_CREAT | 0600);
    shm.shmaddr = img->data = shmat(shm.shmid, NULL, 0);
    shm.readOnly = False;
    XShmAttach(d, &shm);
    XSync(d, False);
    shmctl(shm.shmid, IPC_RMID, NULL);
    GC gc = XCreateGC(d, win, 0, NULL);
    XMapWindow(d, win);
    int shown = -1, wanted = 0;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MotionNotify) {
            const int x = e.xmotion.x - 1, y = e.xmotion.y - 1;
            wanted = x >= rx && x < rx + rw && y >= ry && y < ry + rh;
        }
        if (wanted == shown && e.type != Expose) continue;
        shown = wanted;
        decode(pictures[shown], img);
        XShmPutImage(d, win, gc, img, 0, 0, 1, 1, W, H, False);
        XFlush(d);
    }
}
