// The program's own __cxa_thread_atexit: thread_local destructors through
// the C library where it has the function (this machine's does), and the
// fallback list used where it does not (glibc 2.17), driven directly.
#include <gtest/gtest.h>

#include "thread_exit.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> ran;  // one thread at a time writes it

void Note(void* text) { ran.push_back(static_cast<const char*>(text)); }

// A destructor that, run at thread end, registers one more.
void NoteAndRegisterLate(void* text) {
    Note(text);
    crt::AtThreadExitWithoutLibc(Note, const_cast<char*>("late"));
}

TEST(ThreadExitFallback, RunsAThreadsDestructorsAtItsEndNewestFirstAndThoseTheyRegister) {
    ran.clear();
    std::thread([] {
        crt::AtThreadExitWithoutLibc(Note, const_cast<char*>("first"));
        crt::AtThreadExitWithoutLibc(NoteAndRegisterLate, const_cast<char*>("second"));
        crt::AtThreadExitWithoutLibc(Note, const_cast<char*>("third"));
        ran.push_back("body ends");
    }).join();
    EXPECT_EQ(ran, (std::vector<std::string>{"body ends", "third", "second", "late", "first"}));

    // Another thread has its own list: nothing of the first runs again.
    ran.clear();
    std::thread([] { crt::AtThreadExitWithoutLibc(Note, const_cast<char*>("other")); }).join();
    EXPECT_EQ(ran, (std::vector<std::string>{"other"}));
}

void SayAtExit(void* text) { std::fputs(static_cast<const char*>(text), stderr); }

TEST(ThreadExitFallback, RunsTheDestructorsOfTheThreadThatCallsExit) {
    EXPECT_EXIT(
        {
            crt::AtThreadExitWithoutLibc(SayAtExit, const_cast<char*>("older "));
            crt::AtThreadExitWithoutLibc(SayAtExit, const_cast<char*>("newer "));
            std::exit(3);
        },
        testing::ExitedWithCode(3), "newer older ");
}

struct Noted {
    ~Noted() { ran.push_back("thread_local destroyed"); }
    void Touch() {}
};

TEST(ThreadExit, AThreadLocalObjectIsDestroyedWhenItsThreadEnds) {
    ran.clear();
    std::thread([] {
        thread_local Noted noted;
        noted.Touch();
        ran.push_back("body ends");
    }).join();
    EXPECT_EQ(ran, (std::vector<std::string>{"body ends", "thread_local destroyed"}));
}

}  // namespace
