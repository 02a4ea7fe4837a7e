/* The start-up trace of an instrumented launcher (-finstrument-functions-
 * after-inlining, scripts/startup-order.sh): every function entered,
 * once, in the order of its first call, as its offset from the start of
 * the executable's image. Written on SIGTERM to the file that
 * STARTUP_TRACE_OUT names ("0x<offset>" a line), and the process ends. No
 * part of a shipped launcher. */
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define NO_TRACE __attribute__((no_instrument_function))

enum { kSlots = 1 << 16 };

extern const char __ehdr_start[];

static uintptr_t seen[kSlots]; /* open addressing, 0 = empty */
static uintptr_t order[kSlots];
static unsigned count;

NO_TRACE void __cyg_profile_func_enter(void* fn, void* site) {
    (void)site;
    const uintptr_t key = (uintptr_t)fn;
    unsigned slot = (unsigned)((key >> 4) * 2654435761u) & (kSlots - 1);
    while (seen[slot] != 0) {
        if (seen[slot] == key) return;
        slot = (slot + 1) & (kSlots - 1);
    }
    if (count >= kSlots / 2) return;
    seen[slot] = key;
    order[count++] = key;
}

NO_TRACE void __cyg_profile_func_exit(void* fn, void* site) {
    (void)fn;
    (void)site;
}

NO_TRACE static void write_trace(int signal_number) {
    (void)signal_number;
    const char* path = getenv("STARTUP_TRACE_OUT");
    int fd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    if (fd >= 0) {
        char line[32];
        for (unsigned i = 0; i < count; i++) {
            int n = snprintf(line, sizeof line, "0x%lx\n", (unsigned long)(order[i] - (uintptr_t)__ehdr_start));
            if (write(fd, line, (size_t)n) != n) break;
        }
        close(fd);
    }
    _exit(0);
}

NO_TRACE __attribute__((constructor)) static void arm(void) {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = write_trace;
    sigaction(SIGTERM, &action, NULL);
}
