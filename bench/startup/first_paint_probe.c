/* Preloaded into a Qt program under X: at its first image sent to the X server (its first
   paint reaching the screen: put into the window, or copied there from a pixmap) it writes the
   wall-clock time in nanoseconds and the peak resident memory in KiB to the file named by
   FIRST_PAINT_PROBE_OUT. With FIRST_PAINT_PROBE_EXIT set the program then ends at once, so
   that what it did up to its first paint can be counted (perf stat). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int reported;

static long peakResidentKib(void) {
    FILE* status = fopen("/proc/self/status", "r");
    char line[256];
    long kib = -1;
    while (status && fgets(line, sizeof line, status))
        if (strncmp(line, "VmHWM:", 6) == 0)
            kib = strtol(line + 6, NULL, 10);
    if (status)
        fclose(status);
    return kib;
}

/* The plugin loads libxcb privately, so the real functions are looked up in their library. */
static void* realFunction(const char* library, const char* name) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        handle = dlopen(library, RTLD_LAZY);
    return handle ? dlsym(handle, name) : NULL;
}

static void report(void) {
    if (reported)
        return;
    reported = 1;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const char* path = getenv("FIRST_PAINT_PROBE_OUT");
    FILE* out = path ? fopen(path, "w") : NULL;
    if (!out) {
        if (getenv("FIRST_PAINT_PROBE_EXIT"))
            _exit(0);
        return;
    }
    fprintf(out, "%lld %ld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec,
            peakResidentKib());
    fclose(out);
    if (getenv("FIRST_PAINT_PROBE_EXIT"))
        _exit(0);
}

/* xcb_void_cookie_t is a struct holding one unsigned int; the hooked calls return it. */
typedef struct {
    unsigned int sequence;
} xcb_void_cookie_t;

xcb_void_cookie_t xcb_put_image(void* c, unsigned char format, unsigned int drawable,
                                unsigned int gc, unsigned short width, unsigned short height,
                                short dst_x, short dst_y, unsigned char left_pad,
                                unsigned char depth, unsigned int data_len,
                                const unsigned char* data) {
    static xcb_void_cookie_t (*real)(void*, unsigned char, unsigned int, unsigned int,
                                     unsigned short, unsigned short, short, short, unsigned char,
                                     unsigned char, unsigned int, const unsigned char*);
    if (!real)
        *(void**)&real = realFunction("libxcb.so.1", "xcb_put_image");
    xcb_void_cookie_t cookie =
        real(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data);
    report();
    return cookie;
}

xcb_void_cookie_t xcb_shm_put_image(void* c, unsigned int drawable, unsigned int gc,
                                    unsigned short total_width, unsigned short total_height,
                                    unsigned short src_x, unsigned short src_y,
                                    unsigned short src_width, unsigned short src_height,
                                    short dst_x, short dst_y, unsigned char depth,
                                    unsigned char format, unsigned char send_event,
                                    unsigned int shmseg, unsigned int offset) {
    static xcb_void_cookie_t (*real)(void*, unsigned int, unsigned int, unsigned short,
                                     unsigned short, unsigned short, unsigned short, unsigned short,
                                     unsigned short, short, short, unsigned char, unsigned char,
                                     unsigned char, unsigned int, unsigned int);
    if (!real)
        *(void**)&real = realFunction("libxcb-shm.so.0", "xcb_shm_put_image");
    xcb_void_cookie_t cookie =
        real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x,
             dst_y, depth, format, send_event, shmseg, offset);
    report();
    return cookie;
}

xcb_void_cookie_t xcb_copy_area(void* c, unsigned int src_drawable, unsigned int dst_drawable,
                                unsigned int gc, short src_x, short src_y, short dst_x, short dst_y,
                                unsigned short width, unsigned short height) {
    static xcb_void_cookie_t (*real)(void*, unsigned int, unsigned int, unsigned int, short, short,
                                     short, short, unsigned short, unsigned short);
    if (!real)
        *(void**)&real = realFunction("libxcb.so.1", "xcb_copy_area");
    xcb_void_cookie_t cookie =
        real(c, src_drawable, dst_drawable, gc, src_x, src_y, dst_x, dst_y, width, height);
    report();
    return cookie;
}
