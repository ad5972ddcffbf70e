// Threads, events, waitable timers, waits, the tick count and Sleep (the kernel calls), with
// Windows' names and documented constant values. Every time here reads the one clock (clock.h).
#pragma once

#include <cstddef>

#include "platform/win/types.h"

namespace win {

inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
inline constexpr DWORD WAIT_ABANDONED = 0x00000080;
inline constexpr DWORD WAIT_TIMEOUT = 0x00000102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD STILL_ACTIVE = 259;

// MsgWaitForMultipleObjects wake masks.
inline constexpr DWORD QS_KEY = 0x0001;
inline constexpr DWORD QS_MOUSEMOVE = 0x0002;
inline constexpr DWORD QS_MOUSEBUTTON = 0x0004;
inline constexpr DWORD QS_POSTMESSAGE = 0x0008;
inline constexpr DWORD QS_TIMER = 0x0010;
inline constexpr DWORD QS_PAINT = 0x0020;
inline constexpr DWORD QS_SENDMESSAGE = 0x0040;
inline constexpr DWORD QS_HOTKEY = 0x0080;
inline constexpr DWORD QS_ALLPOSTMESSAGE = 0x0100;
inline constexpr DWORD QS_RAWINPUT = 0x0400;
inline constexpr DWORD QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
inline constexpr DWORD QS_INPUT = QS_MOUSE | QS_KEY | QS_RAWINPUT;
inline constexpr DWORD QS_ALLEVENTS = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY;
inline constexpr DWORD QS_ALLINPUT = QS_ALLEVENTS | QS_SENDMESSAGE;

inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
inline constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
inline constexpr DWORD ERROR_INVALID_INDEX = 1413;

DWORD GetLastError();
void SetLastError(DWORD error);

// Milliseconds since the clock started, wrapping at 2^32.
DWORD GetTickCount();
// On the user-interface thread with the virtual clock, Sleep moves the clock on at once. A thread
// asked to stop (TerminateThread) returns from Sleep early.
void Sleep(DWORD ms);

// Threads run on std::thread. TerminateThread does not kill: it raises the thread's stop flag
// (thread_stop_requested), wakes its sleeps and waits, and joins it.
HANDLE CreateThread(void* security, std::size_t stack_size, THREADPROC routine, void* parameter,
                    DWORD flags, DWORD* thread_id);
BOOL GetExitCodeThread(HANDLE thread, DWORD* exit_code);
BOOL TerminateThread(HANDLE thread, DWORD exit_code);
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
// True inside a thread that TerminateThread was called for: its routine should return soon.
bool thread_stop_requested();
// Gives the heap's free pages back to the system: what start-up used and let go of then no longer
// counts as resident. The memory still held stays as it is.
void release_free_heap_pages();

HANDLE CreateEventA(void* security, BOOL manual_reset, BOOL initial_state, const char* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Due times are in 100-ns units: negative means relative to now, as the callers use it. A
// period of 0 is a one-shot timer.
HANDLE CreateWaitableTimerA(void* security, BOOL manual_reset, const char* name);
BOOL SetWaitableTimer(HANDLE timer, const std::int64_t* due_time, LONG period_ms, void* routine,
                      void* argument, BOOL resume);
BOOL CancelWaitableTimer(HANDLE timer);

BOOL CloseHandle(HANDLE handle);
DWORD WaitForSingleObject(HANDLE handle, DWORD timeout_ms);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD timeout_ms);
// WAIT_OBJECT_0 + i for handle i, WAIT_OBJECT_0 + count when a message of the kinds in
// `wake_mask` is waiting in the queue, WAIT_TIMEOUT, or WAIT_FAILED. On the user-interface thread
// it waits in the display back end, so windows go on being shown.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all,
                                DWORD timeout_ms, DWORD wake_mask);

}  // namespace win
