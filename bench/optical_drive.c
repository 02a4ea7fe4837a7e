/* optical_drive IMAGE MOUNTPOINT [--rate BYTES_PER_S] [--seek-ms MS] [--log FILE]
 *
 * A FUSE file system that serves one file, MOUNTPOINT/disc, with the bytes
 * of IMAGE, and stands where a disc drive stands: every read that reaches
 * the image is logged ("<CLOCK_MONOTONIC ns> <offset> <size>" a line, once
 * served), and with --rate and --seek-ms it is served at a drive's pace: a
 * read that does not continue where the previous one ended first waits for
 * the seek, and every read waits for its bytes at the rate. One read is
 * served at a time, as a drive does. The file is opened for direct I/O, so
 * the kernel neither caches nor reads ahead at this level: what a file
 * system on top of it (fuseiso, fusefat) asks is what the drive sees.
 * Runs in the foreground until unmounted. Not a test; bench/coldstart.sh
 * mounts a fresh one for each run. Build: cc -O2 optical_drive.c $(pkg-config --cflags --libs fuse) */
#define FUSE_USE_VERSION 26
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static int image_fd = -1;
static int log_fd = -1;
static off_t image_size;
static double rate;  /* bytes per second; 0: as fast as the host serves */
static long seek_ns; /* the cost of a read that does not continue the last */
static off_t next_offset = -1;

static const char kName[] = "/disc";

static long long now_ns(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void wait_until(long long deadline) {
    struct timespec t = {(time_t)(deadline / 1000000000LL), (long)(deadline % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL) == EINTR) {}
}

static int drive_getattr(const char* path, struct stat* st) {
    memset(st, 0, sizeof *st);
    if (strcmp(path, "/") == 0) {
        st->st_mode = S_IFDIR | 0555;
        st->st_nlink = 2;
        return 0;
    }
    if (strcmp(path, kName) != 0) return -ENOENT;
    st->st_mode = S_IFREG | 0444;
    st->st_nlink = 1;
    st->st_size = image_size;
    return 0;
}

static int drive_readdir(const char* path, void* buf, fuse_fill_dir_t fill, off_t offset, struct fuse_file_info* fi) {
    (void)offset;
    (void)fi;
    if (strcmp(path, "/") != 0) return -ENOENT;
    fill(buf, ".", NULL, 0);
    fill(buf, "..", NULL, 0);
    fill(buf, kName + 1, NULL, 0);
    return 0;
}

static int drive_open(const char* path, struct fuse_file_info* fi) {
    if (strcmp(path, kName) != 0) return -ENOENT;
    if ((fi->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
    fi->direct_io = 1;
    fi->keep_cache = 0;
    return 0;
}

static int drive_read(const char* path, char* buf, size_t size, off_t offset, struct fuse_file_info* fi) {
    (void)path;
    (void)fi;
    if (offset >= image_size) return 0;
    if ((off_t)size > image_size - offset) size = (size_t)(image_size - offset);
    const long long start = now_ns();
    long long ready = start;
    if (seek_ns && offset != next_offset) ready += seek_ns;
    if (rate > 0) ready += (long long)((double)size * 1e9 / rate);
    ssize_t n = pread(image_fd, buf, size, offset);
    if (n < 0) return -errno;
    wait_until(ready);
    next_offset = offset + n;
    if (log_fd >= 0) {
        char line[96];
        int len = snprintf(line, sizeof line, "%lld %lld %zd\n", now_ns(), (long long)offset, n);
        if (write(log_fd, line, (size_t)len) != len) {}
    }
    return (int)n;
}

static const struct fuse_operations kDrive = {
    .getattr = drive_getattr,
    .readdir = drive_readdir,
    .open = drive_open,
    .read = drive_read,
};

int main(int argc, char** argv) {
    const char* image = NULL;
    const char* point = NULL;
    const char* log = NULL;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--rate") == 0 && i + 1 < argc) {
            rate = atof(argv[++i]);
        } else if (strcmp(argv[i], "--seek-ms") == 0 && i + 1 < argc) {
            seek_ns = (long)(atof(argv[++i]) * 1e6);
        } else if (strcmp(argv[i], "--log") == 0 && i + 1 < argc) {
            log = argv[++i];
        } else if (!image) {
            image = argv[i];
        } else if (!point) {
            point = argv[i];
        } else {
            image = NULL;
            break;
        }
    }
    if (!image || !point) {
        fprintf(stderr, "usage: optical_drive IMAGE MOUNTPOINT [--rate BYTES_PER_S] [--seek-ms MS] [--log FILE]\n");
        return 2;
    }
    image_fd = open(image, O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (image_fd < 0 || fstat(image_fd, &st) != 0) {
        fprintf(stderr, "optical_drive: cannot read %s: %s\n", image, strerror(errno));
        return 1;
    }
    image_size = st.st_size;
    if (log) {
        log_fd = open(log, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
        if (log_fd < 0) {
            fprintf(stderr, "optical_drive: cannot write %s: %s\n", log, strerror(errno));
            return 1;
        }
    }
    /* Foreground, one request at a time, read-only, for every user (the
     * file systems on top run as whoever mounts them). */
    char* fuse_argv[] = {argv[0], (char*)point, "-f", "-s", "-o", "ro,allow_other,fsname=optical_drive", NULL};
    return fuse_main(6, fuse_argv, &kDrive, NULL);
}
