// Threads of a program: CreateThread with a waitable handle that is signalled when
// the thread ends, exit codes, priorities, and the cooperative stop that stands in
// for TerminateThread.
//
// A thread cannot be killed safely inside a Linux process, so TerminateThread marks
// the thread stopped: its handle is signalled with the given exit code at once, the
// call returns TRUE, ThreadStopRequested() becomes true on that thread, and the next
// platform wait it enters (Sleep, WaitForSingleObject/Multiple, GetMessage), or the
// one it is blocked in, parks it for good. A parked thread holds no platform lock
// and does nothing more; the process ends with _exit after WinMain, so nobody ever
// waits for or tears down a parked or running stopped thread.
#pragma once

#include <atomic>

#include "platform/kernel/types.h"

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID);

#define STILL_ACTIVE 259u
#define CREATE_SUSPENDED 0x00000004u
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000u

// Priorities as the phone numbers them: 0 is the highest, 3 normal, 7 idle.
#define THREAD_PRIORITY_TIME_CRITICAL 0
#define THREAD_PRIORITY_HIGHEST 1
#define THREAD_PRIORITY_ABOVE_NORMAL 2
#define THREAD_PRIORITY_NORMAL 3
#define THREAD_PRIORITY_BELOW_NORMAL 4
#define THREAD_PRIORITY_LOWEST 5
#define THREAD_PRIORITY_ABOVE_IDLE 6
#define THREAD_PRIORITY_IDLE 7
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

namespace platform::threads {

// The calling thread's id: unique in the process, never 0, never reused during a run.
// A thread made by CreateThread has the id CreateThread reported. GetCurrentThreadId
// returns this value.
DWORD CurrentThreadToken();

// The calling thread's stop flag (null for threads not made by CreateThread, which
// are never stopped); the wait module uses it to pass over stopped waiters.
const std::atomic<bool>* CurrentStopFlag();

// Parks the calling thread for good when its stop was requested; returns otherwise.
// Every platform wait calls it on entry (the message loop's GetMessage too).
void ParkIfStopped();
// Blocks the calling thread for good, holding nothing.
[[noreturn]] void Park();

}  // namespace platform::threads

// Starts `start(parameter)` on a new thread. The stack size is not honoured (the host
// gives every thread its default stack). CREATE_SUSPENDED holds the thread until
// ResumeThread. *threadId (when given) receives the thread's id.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, DWORD stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD flags, LPDWORD threadId);
// A pseudo handle for the calling thread, accepted by the priority and exit-code calls.
HANDLE GetCurrentThread();
// STILL_ACTIVE (259) while the thread runs; its return value, its ExitThread code or
// the TerminateThread code afterwards.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// Ends the calling thread with `exitCode` (its stack unwinds as for a thread cancel).
[[noreturn]] void ExitThread(DWORD exitCode);
// The cooperative stop described at the top of this file.
BOOL TerminateThread(HANDLE thread, DWORD exitCode);
// Priorities are recorded and reported; the host scheduler is not changed.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
// Releases a thread created with CREATE_SUSPENDED; returns the previous suspend count
// (0xFFFFFFFF and ERROR_INVALID_HANDLE for a bad handle).
DWORD ResumeThread(HANDLE thread);
// True on a thread that TerminateThread stopped: worker loops test it between steps.
bool ThreadStopRequested();
