// __cxa_thread_atexit for programs that run on glibc 2.17: the C library's
// __cxa_thread_atexit_impl where it has one, else a per-thread list run by
// a pthread key's destructor (and, for the thread that calls exit(), by an
// atexit handler: the main thread runs no key destructors).
#include "thread_exit.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>
#include <new>

namespace crt {
namespace {

struct Entry {
    ThreadDestructor destructor;
    void* object;
    Entry* next;
};

// Trivial, so its own destruction registers nothing.
thread_local Entry* thread_entries = nullptr;

pthread_key_t exit_key;
pthread_once_t exit_key_once = PTHREAD_ONCE_INIT;

// Runs the calling thread's entries, newest first; a destructor that
// registers another (a thread_local first used in a destructor) has it run
// in turn.
void RunEntries() {
    while (Entry* entry = thread_entries) {
        thread_entries = entry->next;
        entry->destructor(entry->object);
        delete entry;
    }
}

void RunAtThreadEnd(void*) { RunEntries(); }
void RunAtExit() { RunEntries(); }

void MakeExitKey() {
    pthread_key_create(&exit_key, RunAtThreadEnd);
    std::atexit(RunAtExit);
}

using LibcImpl = int (*)(ThreadDestructor, void*, void*);

LibcImpl FindLibcImpl() {
    static const LibcImpl impl = reinterpret_cast<LibcImpl>(dlsym(RTLD_DEFAULT, "__cxa_thread_atexit_impl"));
    return impl;
}

}  // namespace

int AtThreadExitWithoutLibc(ThreadDestructor destructor, void* object) {
    pthread_once(&exit_key_once, MakeExitKey);
    Entry* entry = new (std::nothrow) Entry{destructor, object, thread_entries};
    if (entry == nullptr) return -1;
    thread_entries = entry;
    // Any value but null makes the key's destructor run for this thread.
    pthread_setspecific(exit_key, &exit_key);
    return 0;
}

}  // namespace crt

extern "C" int __cxa_thread_atexit(crt::ThreadDestructor destructor, void* object, void* dso_handle) {
    if (const crt::LibcImpl impl = crt::FindLibcImpl()) return impl(destructor, object, dso_handle);
    return crt::AtThreadExitWithoutLibc(destructor, object);
}
