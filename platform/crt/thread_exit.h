// Destructors of thread_local objects, registered by compiler-generated
// code through the C++ ABI's __cxa_thread_atexit (defined in
// thread_exit.cpp for every program that links crt, in place of the C++
// runtime's own, which needs glibc 2.18's __cxa_thread_atexit_impl at load
// time). Where the C library has that function it does the work, found by
// name when first needed; on an older one the list below does.
#ifndef CRT_THREAD_EXIT_H
#define CRT_THREAD_EXIT_H

namespace crt {

using ThreadDestructor = void (*)(void*);

// The fallback: runs `destructor(object)` when the calling thread ends, or
// for the thread that calls exit() at exit, after every destructor
// registered later on the same thread (last registered, first run).
// Returns 0, or -1 when no memory was left for the entry.
int AtThreadExitWithoutLibc(ThreadDestructor destructor, void* object);

}  // namespace crt

#endif
