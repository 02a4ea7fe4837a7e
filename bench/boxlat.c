/* boxlat --display :N --title TEXT --key NAME [--runs K] [--shows S] -- COMMAND ARGS...
 *
 * How long a box takes to show the first time and the times after, on a
 * server without a window manager: starts COMMAND (a program that execs
 * the launcher), waits for its window titled TEXT to show, then S times
 * (default 2) gives that window the focus, presses the key NAME (an X
 * keysym name: F1, i) through XTest and times from the press until the new
 * top-level window that maps has its complete frame (its pixels not all one
 * colour and then unchanged for 50 ms; the time of the first poll that
 * showed them, polled every millisecond), and closes it with Return. K runs
 * (default 5), each in a fresh process, so that every first show is the
 * program's first. Prints the median of each show and one line
 *   RESULT first_med=<ms> again_med=<ms> ratio=<first / again>
 * where "again" is every show after the first. Not a test; bench/
 * firstframe.sh runs it. Build: cc -O2 boxlat.c -lX11 -lXtst */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kMaxRuns = 64, kMaxShows = 8, kStableMs = 50, kTimeoutMs = 10000 };

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void sleep_ms(int ms) {
    struct timespec t = {ms / 1000, (long)(ms % 1000) * 1000000L};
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
        Atom net = XInternAtom(d, "_NET_WM_NAME", False);
        if (XGetTextProperty(d, w, &p, net) && p.value) {
            found = strstr((const char*)p.value, title) != NULL;
            XFree(p.value);
        }
    }
    return found;
}

static int viewable(Display* d, Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

/* The viewable top-level window titled TITLE, or None. */
static Window find_titled(Display* d, const char* title) {
    Window root_ret, parent, *kids = NULL, found = None;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent, &kids, &n)) return None;
    for (unsigned i = 0; i < n && found == None; i++)
        if (viewable(d, kids[i]) && has_title(d, kids[i], title)) found = kids[i];
    if (kids) XFree(kids);
    return found;
}

/* A checksum of the window's pixels and whether they are all one colour;
 * 0 when the window cannot be read (not viewable yet). */
static int read_pixels(Display* d, Window w, unsigned long* sum, int* uniform) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return 0;
    XImage* img = XGetImage(d, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (!img) return 0;
    unsigned long s = 1469598103u, first = XGetPixel(img, 0, 0);
    int same = 1;
    for (int y = 0; y < a.height; y++)
        for (int x = 0; x < a.width; x++) {
            unsigned long p = XGetPixel(img, x, y) & 0xFFFFFFu;
            s = (s ^ p) * 1099511628211u;
            same = same && p == (first & 0xFFFFFFu);
        }
    XDestroyImage(img);
    *sum = s;
    *uniform = same;
    return 1;
}

static void tap(Display* d, KeySym sym) {
    KeyCode code = XKeysymToKeycode(d, sym);
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    XSync(d, False);
}

/* Whether `e` is a map of a window other than `w`, or the end of `w`. */
static int maps_another(const XEvent* e, Window w) { return e->type == MapNotify && e->xmap.window != w; }
static int ends(const XEvent* e, Window w) {
    return (e->type == UnmapNotify && e->xunmap.window == w) ||
           (e->type == DestroyNotify && e->xdestroywindow.window == w);
}

/* The window of the next event that `match`es for `w`, waiting at most
 * kTimeoutMs; None when none comes. */
static Window wait_for(Display* d, int (*match)(const XEvent*, Window), Window w) {
    double end = now_ms() + kTimeoutMs;
    while (now_ms() < end) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (match(&e, w)) return e.xany.type == MapNotify ? e.xmap.window : w;
        }
        sleep_ms(1);
    }
    return None;
}

/* Milliseconds from t0 to the first poll that showed the box's complete
 * frame; -1 when it never settled. */
static double time_complete(Display* d, Window box, double t0) {
    double end = t0 + kTimeoutMs, shown_at = -1;
    unsigned long last = 0;
    int have = 0;
    while (now_ms() < end) {
        unsigned long sum;
        int uniform;
        double t = now_ms();
        if (read_pixels(d, box, &sum, &uniform) && !uniform) {
            if (!have || sum != last) {
                last = sum;
                have = 1;
                shown_at = t;
            } else if (t - shown_at >= kStableMs) {
                return shown_at - t0;
            }
        }
        sleep_ms(1);
    }
    return -1;
}

static int cmp(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

static double median(double* v, int n) {
    qsort(v, (size_t)n, sizeof *v, cmp);
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int main(int argc, char** argv) {
    const char *display = NULL, *title = NULL, *key = NULL;
    int runs = 5, shows = 2, i = 1;
    for (; i < argc && strcmp(argv[i], "--") != 0; i++) {
        if (i + 1 >= argc) break;
        if (!strcmp(argv[i], "--display")) display = argv[++i];
        else if (!strcmp(argv[i], "--title")) title = argv[++i];
        else if (!strcmp(argv[i], "--key")) key = argv[++i];
        else if (!strcmp(argv[i], "--runs")) runs = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--shows")) shows = atoi(argv[++i]);
        else break;
    }
    if (i >= argc || strcmp(argv[i], "--") != 0 || i + 1 >= argc || !title || !key || runs < 1 || runs > kMaxRuns ||
        shows < 2 || shows > kMaxShows) {
        fprintf(stderr,
                "usage: boxlat --display :N --title TEXT --key NAME [--runs K] [--shows S] -- COMMAND ARGS...\n");
        return 2;
    }
    char** command = argv + i + 1;
    KeySym sym = XStringToKeysym(key);
    Display* d = XOpenDisplay(display);
    if (!d || sym == NoSymbol) {
        fprintf(stderr, "boxlat: no display or no key %s\n", key);
        return 1;
    }
    int ev, er, maj, min;
    if (!XTestQueryExtension(d, &ev, &er, &maj, &min)) {
        fprintf(stderr, "boxlat: the server has no XTest\n");
        return 1;
    }
    if (display) setenv("DISPLAY", display, 1);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    static double first[kMaxRuns], again[kMaxRuns * kMaxShows];
    int n_first = 0, n_again = 0;
    for (int r = 0; r < runs; r++) {
        pid_t pid = fork();
        if (pid == 0) {
            execvp(command[0], command);
            _exit(127);
        }
        Window main_window = None;
        for (int t = 0; t < kTimeoutMs && main_window == None; t += 10) {
            sleep_ms(10);
            main_window = find_titled(d, title);
        }
        if (main_window == None) {
            fprintf(stderr, "boxlat: no window titled %s\n", title);
            kill(pid, SIGKILL);
            waitpid(pid, NULL, 0);
            return 1;
        }
        sleep_ms(300); /* the first frame and the start settle */
        for (int s = 0; s < shows; s++) {
            XSetInputFocus(d, main_window, RevertToPointerRoot, CurrentTime);
            XSync(d, False);
            sleep_ms(200); /* the program takes the focus */
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
            }
            double t0 = now_ms();
            tap(d, sym);
            Window box = wait_for(d, maps_another, main_window);
            double ms = box == None ? -1 : time_complete(d, box, t0);
            if (ms < 0) {
                fprintf(stderr, "boxlat: no box came (run %d, show %d)\n", r + 1, s + 1);
                kill(pid, SIGKILL);
                waitpid(pid, NULL, 0);
                return 1;
            }
            printf("run %d show %d: %.2f ms\n", r + 1, s + 1, ms);
            if (s == 0) first[n_first++] = ms;
            else again[n_again++] = ms;
            XSetInputFocus(d, box, RevertToPointerRoot, CurrentTime);
            XSync(d, False);
            sleep_ms(100);
            tap(d, XK_Return);
            if (wait_for(d, ends, box) == None) {
                fprintf(stderr, "boxlat: the box did not close on Return\n");
                kill(pid, SIGKILL);
                waitpid(pid, NULL, 0);
                return 1;
            }
            sleep_ms(100);
        }
        kill(pid, SIGTERM);
        waitpid(pid, NULL, 0);
        sleep_ms(100);
    }
    double f = median(first, n_first), a = median(again, n_again);
    printf("RESULT first_med=%.2f again_med=%.2f ratio=%.2f\n", f, a, f / a);
    return 0;
}
