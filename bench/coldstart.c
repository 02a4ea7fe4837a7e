/* coldstart --display :N --title TEXT --pictures FOLDER --log DRIVE_LOG
 *           [--idle-ms MS] [--again K] -- COMMAND ARGS...
 *
 * One start from a disc, timed and counted at the disc: starts COMMAND,
 * waits for its top-level window whose name holds TEXT to show the plain
 * picture (FOLDER/menu_normal.bmp, compared at a grid of points inside the
 * window's one-pixel border), then, once the window has been up for MS
 * (1000 by default), moves the pointer (XTest) onto the middle of each
 * hotspot in turn, Install, Browse, Exit, and times until that button's
 * lit pixels (FOLDER/menu_*.bmp, where they differ from the plain picture)
 * show, and off again until the plain picture is back; then K (5) more
 * rounds of the same. DRIVE_LOG is what bench/optical_drive writes: every
 * read that reached the disc image, with its time; the reads are summed
 * for each span: exec to the first frame, the idle wait, each first hover,
 * and the later hovers. A "read" is a run of reads each starting where the
 * one before it ended. Prints one RESULT line; ends COMMAND. Not a test.
 * Build: cc -O2 coldstart.c -lX11 -lXext -lXtst */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { W = 480, H = 360, kBmpSize = 54 + 1024 + W * H, kMaxPoints = 256 };

/* The launcher's hotspots in client pixels, right and bottom exclusive, in
 * the order they are hovered. */
static const struct {
    const char* name;
    int left, top, right, bottom;
    const char* file;
} kButtons[] = {
    {"install", 303, 117, 462, 156, "menu_install.bmp"},
    {"browse", 303, 176, 462, 215, "menu_browse.bmp"},
    {"exit", 305, 232, 467, 271, "menu_exit.bmp"},
};

static Display* d;
static pid_t child;

static long long now_ns(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void fail(const char* what) {
    fprintf(stderr, "coldstart: %s\n", what);
    if (child > 0) kill(child, SIGKILL);
    exit(1);
}

/* The picture's colours as 0xRRGGBB, top row first. */
static uint32_t* load_picture(const char* folder, const char* file) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", folder, file);
    FILE* f = fopen(path, "rb");
    unsigned char* bmp = malloc(kBmpSize);
    if (!f || fread(bmp, 1, kBmpSize, f) != kBmpSize) fail("cannot read a picture");
    fclose(f);
    uint32_t pal[256];
    for (int i = 0; i < 256; i++)
        pal[i] = (uint32_t)bmp[54 + 4 * i] | (uint32_t)bmp[55 + 4 * i] << 8 | (uint32_t)bmp[56 + 4 * i] << 16;
    const unsigned char* bits = bmp + (bmp[10] | bmp[11] << 8 | bmp[12] << 16 | (uint32_t)bmp[13] << 24);
    uint32_t* out = malloc(sizeof(uint32_t) * W * H);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) out[y * W + x] = pal[bits[(size_t)(H - 1 - y) * W + x]];
    free(bmp);
    return out;
}

struct Points {
    int n;
    int x[kMaxPoints], y[kMaxPoints];
    uint32_t want[kMaxPoints];
};

static int ignore_errors(Display* dpy, XErrorEvent* e) {
    (void)dpy;
    (void)e;
    return 0;
}

static XShmSegmentInfo shm;
static XImage* grab;

/* True when every point shows its colour in `window` now. */
static int shows(Window window, const struct Points* p) {
    if (!XShmGetImage(d, window, grab, 0, 0, AllPlanes)) return 0;
    for (int i = 0; i < p->n; i++)
        if ((XGetPixel(grab, p->x[i] + 1, p->y[i] + 1) & 0xFFFFFF) != p->want[i]) return 0;
    return 1;
}

static int holds(const char* name, const char* title) { return name && strstr(name, title) != NULL; }

static Window find_window(const char* title) {
    Window root_back, parent, *children = NULL;
    unsigned n = 0;
    Window found = None;
    if (!XQueryTree(d, DefaultRootWindow(d), &root_back, &parent, &children, &n)) return None;
    for (unsigned i = 0; i < n && found == None; i++) {
        char* name = NULL;
        if (XFetchName(d, children[i], &name) && holds(name, title)) found = children[i];
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

/* Moves the pointer to client point (x, y) of window and waits until the
 * points show; the time it took in ns. */
static long long move_and_wait(Window window, int x, int y, const struct Points* p) {
    int sx, sy;
    Window ignored;
    XTranslateCoordinates(d, window, DefaultRootWindow(d), x + 1, y + 1, &sx, &sy, &ignored);
    const long long start = now_ns();
    XTestFakeMotionEvent(d, DefaultScreen(d), sx, sy, CurrentTime);
    XFlush(d);
    while (!shows(window, p)) {
        if (now_ns() - start > 20000000000LL) fail("the picture did not change within 20 s");
        usleep(200);
    }
    return now_ns() - start;
}

/* Bytes and reads in the drive log between two times. */
struct Reads {
    long long bytes, reads;
};

static struct Reads reads_between(const char* log, long long from, long long to) {
    struct Reads r = {0, 0};
    FILE* f = fopen(log, "r");
    if (!f) return r;
    long long t, offset, size, end = -1;
    while (fscanf(f, "%lld %lld %lld", &t, &offset, &size) == 3) {
        if (t < from || t > to) continue;
        r.bytes += size;
        if (offset != end) r.reads++;
        end = offset + size;
    }
    fclose(f);
    return r;
}

static int compare_ll(const void* a, const void* b) {
    long long x = *(const long long*)a, y = *(const long long*)b;
    return x < y ? -1 : x > y;
}

int main(int argc, char** argv) {
    const char *display = NULL, *title = NULL, *folder = NULL, *log = NULL;
    int idle_ms = 1000, again = 5, i;
    for (i = 1; i < argc && strcmp(argv[i], "--") != 0; i++) {
        if (i + 1 >= argc) fail("an option lacks its value");
        if (strcmp(argv[i], "--display") == 0) display = argv[++i];
        else if (strcmp(argv[i], "--title") == 0) title = argv[++i];
        else if (strcmp(argv[i], "--pictures") == 0) folder = argv[++i];
        else if (strcmp(argv[i], "--log") == 0) log = argv[++i];
        else if (strcmp(argv[i], "--idle-ms") == 0) idle_ms = atoi(argv[++i]);
        else if (strcmp(argv[i], "--again") == 0) again = atoi(argv[++i]);
        else fail("unknown option");
    }
    if (!display || !title || !folder || !log || i + 1 >= argc) {
        fprintf(stderr,
                "usage: coldstart --display :N --title TEXT --pictures FOLDER --log DRIVE_LOG "
                "[--idle-ms MS] [--again K] -- COMMAND ARGS...\n");
        return 2;
    }
    char** command = argv + i + 1;

    uint32_t* plain = load_picture(folder, "menu_normal.bmp");
    struct Points first = {0};
    for (int y = 6; y < H; y += 30)
        for (int x = 6; x < W && first.n < kMaxPoints; x += 30) {
            first.x[first.n] = x;
            first.y[first.n] = y;
            first.want[first.n++] = plain[y * W + x];
        }
    struct Points lit[3], unlit[3];
    for (int b = 0; b < 3; b++) {
        uint32_t* on = load_picture(folder, kButtons[b].file);
        lit[b].n = unlit[b].n = 0;
        for (int y = kButtons[b].top; y < kButtons[b].bottom; y++)
            for (int x = kButtons[b].left; x < kButtons[b].right && x < W; x++) {
                const uint32_t a = plain[y * W + x], c = on[y * W + x];
                const int dr = (int)(a >> 16 & 255) - (int)(c >> 16 & 255);
                if ((dr > 60 || dr < -60) && lit[b].n < kMaxPoints && (x + y) % 3 == 0) {
                    lit[b].x[lit[b].n] = unlit[b].x[unlit[b].n] = x;
                    lit[b].y[lit[b].n] = unlit[b].y[unlit[b].n] = y;
                    lit[b].want[lit[b].n++] = c;
                    unlit[b].want[unlit[b].n++] = a;
                }
            }
        if (lit[b].n < 8) fail("a lit picture hardly differs from the plain one");
        free(on);
    }

    setenv("DISPLAY", display, 1);
    d = XOpenDisplay(display);
    if (!d) fail("no display");
    XSetErrorHandler(ignore_errors);
    int ev, er, maj, min;
    if (!XShmQueryExtension(d) || !XTestQueryExtension(d, &ev, &er, &maj, &min)) fail("no MIT-SHM or XTest");
    grab = XShmCreateImage(d, DefaultVisual(d, DefaultScreen(d)), 24, ZPixmap, NULL, &shm, W + 2, H + 3);
    shm.shmid = shmget(IPC_PRIVATE, (size_t)grab->bytes_per_line * grab->height, IPC_CREAT | 0600);
    shm.shmaddr = grab->data = shmat(shm.shmid, NULL, 0);
    shm.readOnly = False;
    XShmAttach(d, &shm);
    XSync(d, False);
    shmctl(shm.shmid, IPC_RMID, NULL);
    /* The pointer rests on the picture, away from the buttons, before the
     * start. */
    XTestFakeMotionEvent(d, DefaultScreen(d), DisplayWidth(d, 0) / 2 - 100, DisplayHeight(d, 0) / 2, CurrentTime);
    XSync(d, False);

    const long long exec_at = now_ns();
    child = fork();
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    Window window = None;
    for (;;) {
        if (now_ns() - exec_at > 60000000000LL) fail("no first frame within 60 s");
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            child = 0;
            fail("the program ended before its first frame");
        }
        if (window == None) window = find_window(title);
        if (window != None) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, window, &a) && a.map_state == IsViewable && shows(window, &first)) break;
        }
        usleep(200);
    }
    const long long frame_at = now_ns();
    struct timespec idle = {idle_ms / 1000, (long)(idle_ms % 1000) * 1000000L};
    nanosleep(&idle, NULL);
    const long long idle_end = now_ns();

    long long first_ns[3], first_from[3], first_to[3];
    const int rest_x = 150, rest_y = 60;
    for (int b = 0; b < 3; b++) {
        first_from[b] = now_ns();
        first_ns[b] = move_and_wait(window, (kButtons[b].left + kButtons[b].right) / 2,
                                    (kButtons[b].top + kButtons[b].bottom) / 2, &lit[b]);
        move_and_wait(window, rest_x, rest_y, &unlit[b]);
        first_to[b] = now_ns();
    }
    long long later[3][64];
    if (again > 64) again = 64;
    const long long later_from = now_ns();
    for (int k = 0; k < again; k++)
        for (int b = 0; b < 3; b++) {
            later[b][k] = move_and_wait(window, (kButtons[b].left + kButtons[b].right) / 2,
                                        (kButtons[b].top + kButtons[b].bottom) / 2, &lit[b]);
            move_and_wait(window, rest_x, rest_y, &unlit[b]);
        }
    const long long later_to = now_ns();
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    usleep(100000); /* the drive log's last lines */

    const struct Reads start = reads_between(log, exec_at, frame_at);
    const struct Reads waiting = reads_between(log, frame_at, idle_end);
    const struct Reads again_reads = reads_between(log, later_from, later_to);
    printf("RESULT frame_ms=%.2f frame_kb=%.0f frame_reads=%lld idle_kb=%.0f idle_reads=%lld",
           (frame_at - exec_at) / 1e6, start.bytes / 1024.0, start.reads, waiting.bytes / 1024.0, waiting.reads);
    for (int b = 0; b < 3; b++) {
        const struct Reads r = reads_between(log, first_from[b], first_to[b]);
        long long sorted[64];
        memcpy(sorted, later[b], sizeof(long long) * (size_t)again);
        qsort(sorted, (size_t)again, sizeof(long long), compare_ll);
        const double median =
            again ? (again % 2 ? sorted[again / 2] : (sorted[again / 2 - 1] + sorted[again / 2]) / 2.0) : 0;
        printf(" %s_first_ms=%.2f %s_later_ms=%.2f %s_kb=%.0f %s_reads=%lld", kButtons[b].name, first_ns[b] / 1e6,
               kButtons[b].name, median / 1e6, kButtons[b].name, r.bytes / 1024.0, kButtons[b].name, r.reads);
    }
    printf(" later_kb=%.0f\n", again_reads.bytes / 1024.0);
    return 0;
}
