/* frame_time --display :N [--title TEXT] [--runs K] [--warmup N] -- COMMAND ARGS...
 *
 * Time from exec to the first complete frame, and peak memory, of a program
 * that shows one window: starts COMMAND (the program itself or a wrapper
 * that execs it) N + K times on the X server, one at a time; for each run
 * it polls every millisecond for a viewable top-level window whose name
 * holds TEXT (default xlib-ref), then reads its pixels back (MIT-SHM) until
 * they are not all one colour and stay unchanged for 50 ms: the frame time
 * is that of the first poll that showed them. It then reads the program's
 * peak resident memory (VmHWM) and kills it. The first N runs (default 1)
 * warm the caches and are not counted. Prints each run, the minimum,
 * median and maximum, and one line
 *   RESULT window_med=<ms> frame_med=<ms> rss_max_kb=<KB>
 * Not a test; bench/firstframe.sh runs it.
 * Build: cc -O2 frame_time.c -lX11 -lXext */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "frame_poll.h"

enum { kMaxRuns = 256, kStableMs = 50, kTimeoutMs = 20000, kMaxSize = 4096 };

static long peak_rss_kb(pid_t pid) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    long kb = -1;
    if (!f) return -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    fclose(f);
    return kb;
}

static void end(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

int main(int argc, char** argv) {
    const char *display = NULL, *title = "xlib-ref";
    int runs = 10, warmup = 1, i = 1;
    for (; i + 1 < argc && strcmp(argv[i], "--") != 0; i++) {
        if (!strcmp(argv[i], "--display")) display = argv[++i];
        else if (!strcmp(argv[i], "--title")) title = argv[++i];
        else if (!strcmp(argv[i], "--runs")) runs = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--warmup")) warmup = atoi(argv[++i]);
        else break;
    }
    if (i + 1 >= argc || strcmp(argv[i], "--") != 0 || runs < 1 || runs > kMaxRuns || warmup < 0) {
        fprintf(stderr, "usage: frame_time --display :N [--title TEXT] [--runs K] [--warmup N] -- COMMAND ARGS...\n");
        return 2;
    }
    char** command = argv + i + 1;
    Display* d = XOpenDisplay(display);
    ShmReader reader;
    if (!d || !XShmQueryExtension(d) || !shm_reader_open(d, &reader, kMaxSize, 2048)) {
        fprintf(stderr, "frame_time: no display with MIT-SHM\n");
        return 1;
    }
    if (display) setenv("DISPLAY", display, 1);
    static double window_ms[kMaxRuns], frame_ms[kMaxRuns];
    long rss_max = 0;
    for (int r = -warmup; r < runs; r++) {
        const double t0 = now_ms();
        const pid_t pid = fork();
        if (pid == 0) {
            execvp(command[0], command);
            _exit(127);
        }
        Window w = None;
        double shown = -1, settled = -1, changed = -1;
        uint64_t last = 0;
        while (settled < 0 && now_ms() - t0 < kTimeoutMs) {
            if (w == None && (w = find_titled(d, title)) != None) shown = now_ms() - t0;
            if (w != None) {
                XWindowAttributes a;
                int uniform = 1;
                const double t = now_ms();
                uint64_t sum = 0;
                if (XGetWindowAttributes(d, w, &a) && a.width <= kMaxSize && a.height <= 2048)
                    sum = shm_read(d, &reader, w, 0, 0, a.width, a.height, &uniform);
                if (!uniform) {
                    if (changed < 0 || sum != last) {
                        last = sum;
                        changed = t;
                    } else if (t - changed >= kStableMs) {
                        settled = changed - t0;
                    }
                }
            }
            sleep_ms(1);
        }
        const long rss = peak_rss_kb(pid);
        end(pid);
        if (settled < 0) {
            fprintf(stderr, "frame_time: %s within %d ms\n",
                    w == None ? "no window titled as asked" : "no complete frame", kTimeoutMs);
            return 1;
        }
        if (r < 0) continue;
        window_ms[r] = shown;
        frame_ms[r] = settled;
        if (rss > rss_max) rss_max = rss;
        printf("run %d: window %.2f ms, frame %.2f ms, peak RSS %ld KB\n", r + 1, shown, settled, rss);
        sleep_ms(50);
    }
    qsort(window_ms, (size_t)runs, sizeof *window_ms, compare_doubles);
    qsort(frame_ms, (size_t)runs, sizeof *frame_ms, compare_doubles);
    const double window_med = runs % 2 ? window_ms[runs / 2] : (window_ms[runs / 2 - 1] + window_ms[runs / 2]) / 2;
    const double frame_med = runs % 2 ? frame_ms[runs / 2] : (frame_ms[runs / 2 - 1] + frame_ms[runs / 2]) / 2;
    printf("frame: min %.2f, median %.2f, max %.2f ms\n", frame_ms[0], frame_med, frame_ms[runs - 1]);
    printf("RESULT window_med=%.2f frame_med=%.2f rss_max_kb=%ld\n", window_med, frame_med, rss_max);
    return 0;
}
