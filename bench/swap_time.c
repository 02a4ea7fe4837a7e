/* swap_time --display :N --title TEXT --bmp PICTURE.bmp [--runs K]
 *            [--patch X,Y,W,H] [--away X,Y]
 *
 * A hover swap as seen on the server, beside its limit in the same run.
 * With the window titled TEXT shown and unobscured, it moves the pointer
 * (XTest) into the client rectangle PATCH (default 303,117,159,39: the
 * painted Install button) and away to client point AWAY (default 40,40) K
 * times (default 50), timing from each move until the patch's pixels
 * (read back through MIT-SHM, polled as fast as the server answers) change
 * and until they are as before again. Then the limit on the same server:
 * turning the 8-bit 480 by 360 PICTURE into 32-bit pixels in a shared
 * memory image plus one XShmPutImage of it into a window and XSync. Prints
 * the medians and one line
 *   RESULT lit_med=<us> unlit_med=<us> limit=<us> ratio=<lit / limit>
 * Not a test; bench/firstframe.sh runs it.
 * Build: cc -O2 swap_time.c -lX11 -lXext -lXtst */
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>

#include "frame_poll.h"

enum { W = 480, H = 360, kMaxRuns = 1000, kTimeoutMs = 5000 };

/* Microseconds until the patch's checksum is (want_same) or is not
 * (!want_same) `reference`; -1 on a timeout. */
static double wait_patch(Display* d, ShmReader* r, Window w, const int* p, uint64_t reference, int want_same,
                         double t0) {
    while (now_ms() - t0 < kTimeoutMs) {
        int uniform;
        const uint64_t sum = shm_read(d, r, w, p[0], p[1], p[2], p[3], &uniform);
        if (sum != 0 && (sum == reference) == want_same) return (now_ms() - t0) * 1000;
    }
    return -1;
}

static double median(double* v, int n) {
    qsort(v, (size_t)n, sizeof *v, compare_doubles);
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int main(int argc, char** argv) {
    const char *display = NULL, *title = NULL, *bmp_path = NULL;
    int runs = 50, patch[4] = {303, 117, 159, 39}, away[2] = {40, 40}, ok = 1;
    for (int i = 1; i < argc && ok; i++) {
        if (i + 1 >= argc) ok = 0;
        else if (!strcmp(argv[i], "--display")) display = argv[++i];
        else if (!strcmp(argv[i], "--title")) title = argv[++i];
        else if (!strcmp(argv[i], "--bmp")) bmp_path = argv[++i];
        else if (!strcmp(argv[i], "--runs")) runs = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--patch"))
            ok = sscanf(argv[++i], "%d,%d,%d,%d", &patch[0], &patch[1], &patch[2], &patch[3]) == 4;
        else if (!strcmp(argv[i], "--away")) ok = sscanf(argv[++i], "%d,%d", &away[0], &away[1]) == 2;
        else ok = 0;
    }
    if (!ok || !title || !bmp_path || runs < 1 || runs > kMaxRuns) {
        fprintf(stderr,
                "usage: swap_time --display :N --title TEXT --bmp PICTURE.bmp [--runs K] [--patch X,Y,W,H] "
                "[--away X,Y]\n");
        return 2;
    }
    static unsigned char bmp[54 + 1024 + W * H];
    FILE* f = fopen(bmp_path, "rb");
    const size_t n = f ? fread(bmp, 1, sizeof bmp, f) : 0;
    if (f) fclose(f);
    const uint32_t offset = bmp[10] | bmp[11] << 8 | bmp[12] << 16 | (uint32_t)bmp[13] << 24;
    if (n < 54 || bmp[28] != 8 || bmp[30] != 0 || offset + (size_t)W * H > n) {
        fprintf(stderr, "swap_time: %s is not an uncompressed 8-bit %d by %d BMP\n", bmp_path, W, H);
        return 1;
    }
    Display* d = XOpenDisplay(display);
    int ev, er, maj, min;
    ShmReader reader;
    if (!d || !XShmQueryExtension(d) || !XTestQueryExtension(d, &ev, &er, &maj, &min) ||
        !shm_reader_open(d, &reader, W + 2, H + 3)) {
        fprintf(stderr, "swap_time: no display with MIT-SHM and XTest\n");
        return 1;
    }
    const Window w = find_titled(d, title);
    if (w == None) {
        fprintf(stderr, "swap_time: no window titled %s\n", title);
        return 1;
    }
    int ox, oy;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &ox, &oy, &child);
    /* The window's client pixels start inside its one-pixel border. */
    const int px[4] = {patch[0] + 1, patch[1] + 1, patch[2], patch[3]};
    static double lit[kMaxRuns], unlit[kMaxRuns];
    XTestFakeMotionEvent(d, -1, ox + 1 + away[0], oy + 1 + away[1], 0);
    XSync(d, False);
    sleep_ms(300);
    int uniform;
    const uint64_t plain = shm_read(d, &reader, w, px[0], px[1], px[2], px[3], &uniform);
    for (int r = 0; r < runs; r++) {
        double t0 = now_ms();
        XTestFakeMotionEvent(d, -1, ox + 1 + patch[0] + patch[2] / 2, oy + 1 + patch[1] + patch[3] / 2, 0);
        XFlush(d);
        lit[r] = wait_patch(d, &reader, w, px, plain, 0, t0);
        t0 = now_ms();
        XTestFakeMotionEvent(d, -1, ox + 1 + away[0], oy + 1 + away[1], 0);
        XFlush(d);
        unlit[r] = wait_patch(d, &reader, w, px, plain, 1, t0);
        if (lit[r] < 0 || unlit[r] < 0) {
            fprintf(stderr, "swap_time: the button did not %s within %d ms (run %d)\n", lit[r] < 0 ? "light" : "go out",
                    kTimeoutMs, r + 1);
            return 1;
        }
        sleep_ms(20);
    }

    /* The limit: decode into shared memory and one put, on a window of its
     * own beside the one measured. */
    const int s = DefaultScreen(d);
    XSetWindowAttributes a;
    a.override_redirect = True;
    Window own = XCreateWindow(d, RootWindow(d, s), 0, 0, W, H, 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWOverrideRedirect, &a);
    XMapWindow(d, own);
    XSync(d, False);
    ShmReader put;
    if (!shm_reader_open(d, &put, W, H)) return 1;
    GC gc = XCreateGC(d, own, 0, NULL);
    const unsigned char* palette = bmp + 14 + (bmp[14] | bmp[15] << 8);
    static double limit[kMaxRuns];
    for (int r = 0; r < runs; r++) {
        const double t0 = now_ms();
        uint32_t colours[256];
        for (int c = 0; c < 256; c++)
            colours[c] = (uint32_t)palette[4 * c + 2] << 16 | (uint32_t)palette[4 * c + 1] << 8 | palette[4 * c];
        for (int y = 0; y < H; y++) {
            uint32_t* row = (uint32_t*)(put.image->data + (size_t)y * (size_t)put.image->bytes_per_line);
            const unsigned char* in = bmp + offset + (size_t)(H - 1 - y) * W;
            for (int x = 0; x < W; x++) row[x] = colours[in[x]];
        }
        XShmPutImage(d, own, gc, put.image, 0, 0, 0, 0, W, H, False);
        XSync(d, False);
        limit[r] = (now_ms() - t0) * 1000;
    }
    XDestroyWindow(d, own);
    XSync(d, False);
    const double lit_med = median(lit, runs), unlit_med = median(unlit, runs), limit_med = median(limit, runs);
    printf("lit in %.0f us, unlit in %.0f us (medians of %d), limit %.0f us\n", lit_med, unlit_med, runs, limit_med);
    printf("RESULT lit_med=%.0f unlit_med=%.0f limit=%.0f ratio=%.2f\n", lit_med, unlit_med, limit_med,
           lit_med / limit_med);
    return 0;
}
