// Worker threads, waits that keep the calling thread's windows alive, and process control.
//
// Every wait here processes the calling thread's window messages while it waits (a pending
// WM_QUIT stays in the queue for the main loop), so the caller's own window handlers may run
// before the wait returns. No wait here can turn into an endless one through a failed wait or a
// timer that could not be made.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win/types.h"

namespace support {

// A thread running routine(parameter) at once; its id goes to thread_id when given. 0 on failure;
// the caller owns the handle.
win::HANDLE start_thread(win::THREADPROC routine, void* parameter = nullptr, win::DWORD* thread_id = nullptr);
// Waits until the handle is signalled (a thread: it has ended), at most limit_ms (0: no limit).
// True when signalled; false when the limit passed first or the handle cannot be waited on.
bool wait_thread_pumping(win::HANDLE handle, win::DWORD limit_ms = 0);
// Asks the thread to end with its current exit code (a request the thread honours, never a kill);
// no effect on a thread that has ended. The handle stays open.
void kill_thread(win::HANDLE handle);
// Waits count units (0 ms, 1 s, 2 min, 3 h, any other value: that many ms per count). Always true.
bool delay_pumping(double count, std::int64_t unit = 0);
// Processes the pending window messages when keyboard or mouse input is waiting.
void process_pending_input();
// Processes the pending window messages up to a WM_QUIT, which stays queued.
void process_pending_messages();
// Ends the process (the calling one when no id is given) with exit code 0, without finalizers.
bool terminate_process_by_id(std::optional<std::uint32_t> process_id = std::nullopt);

}  // namespace support
