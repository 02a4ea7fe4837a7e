/* What the start-up and hover measuring tools share: a monotonic clock in
 * milliseconds, the viewable top-level window with a given title, and
 * reading a window's pixels (all of it, or a part) through MIT-SHM into a
 * checksum. Header-only, for the tools built by bench/firstframe.sh with
 * cc alone. */
#ifndef BENCH_FRAME_POLL_H
#define BENCH_FRAME_POLL_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <stdint.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void sleep_ms(double ms) {
    struct timespec t = {(time_t)(ms / 1000), (long)((ms - (time_t)(ms / 1000) * 1000) * 1e6)};
    nanosleep(&t, NULL);
}

static int has_title(Display* d, Window w, const char* title) {
    char* name = NULL;
    int found = 0;
    if (XFetchName(d, w, &name) && name) {
        found = strstr(name, title) != NULL;
        XFree(name);
    }
    if (!found) {
        XTextProperty p;
        if (XGetTextProperty(d, w, &p, XInternAtom(d, "_NET_WM_NAME", False)) && p.value) {
            found = strstr((const char*)p.value, title) != NULL;
            XFree(p.value);
        }
    }
    return found;
}

/* The viewable child of the root titled TITLE (or holding, one level down,
 * a client so titled: a window manager's frame), or None. */
static Window find_titled(Display* d, const char* title) {
    Window root_ret, parent, *kids = NULL, found = None;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent, &kids, &n)) return None;
    for (unsigned i = n; i-- > 0 && found == None;) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, kids[i], &a) || a.map_state != IsViewable) continue;
        if (has_title(d, kids[i], title)) {
            found = kids[i];
            continue;
        }
        Window r, p, *inner = NULL;
        unsigned m = 0;
        if (XQueryTree(d, kids[i], &r, &p, &inner, &m))
            for (unsigned j = 0; j < m && found == None; j++)
                if (has_title(d, inner[j], title)) found = inner[j];
        if (inner) XFree(inner);
    }
    if (kids) XFree(kids);
    return found;
}

/* A shared-memory image of up to W x H pixels for reading windows back. */
typedef struct {
    XShmSegmentInfo shm;
    XImage* image;
} ShmReader;

static int shm_reader_open(Display* d, ShmReader* r, int w, int h) {
    const int s = DefaultScreen(d);
    r->image = XShmCreateImage(d, DefaultVisual(d, s), (unsigned)DefaultDepth(d, s), ZPixmap, NULL, &r->shm,
                               (unsigned)w, (unsigned)h);
    if (!r->image) return 0;
    r->shm.shmid = shmget(IPC_PRIVATE, (size_t)r->image->bytes_per_line * (size_t)h, IPC_CREAT | 0600);
    if (r->shm.shmid < 0) return 0;
    r->shm.shmaddr = r->image->data = shmat(r->shm.shmid, NULL, 0);
    r->shm.readOnly = False;
    const int ok = XShmAttach(d, &r->shm);
    XSync(d, False);
    shmctl(r->shm.shmid, IPC_RMID, NULL);
    return ok;
}

/* Reads the W x H pixels at X,Y of window WIN (W, H at most the reader's
 * size) and returns their checksum, and in *uniform whether they are all
 * one colour; 0 with *uniform 1 when the window cannot be read. */
static uint64_t shm_read(Display* d, ShmReader* r, Window win, int x, int y, int w, int h, int* uniform) {
    *uniform = 1;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, win, &a) || a.map_state != IsViewable || a.width < x + w || a.height < y + h) return 0;
    const int full_w = r->image->width, full_h = r->image->height;
    r->image->width = w;
    r->image->height = h;
    const int ok = XShmGetImage(d, win, r->image, x, y, AllPlanes);
    r->image->width = full_w;
    r->image->height = full_h;
    if (!ok) return 0;
    uint64_t sum = 1469598103934665603u;
    const uint32_t first = *(const uint32_t*)r->image->data & 0xFFFFFFu;
    int same = 1;
    for (int row = 0; row < h; row++) {
        const uint32_t* p = (const uint32_t*)(r->image->data + (size_t)row * (size_t)r->image->bytes_per_line);
        for (int col = 0; col < w; col++) {
            const uint32_t v = p[col] & 0xFFFFFFu;
            sum = (sum ^ v) * 1099511628211u;
            same &= v == first;
        }
    }
    *uniform = same;
    return sum;
}

static int compare_doubles(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

#endif
