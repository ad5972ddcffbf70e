// What the recording-library tests share: a callback that collects the blocks it receives and
// lets the test wait for them with a bounded time-out, and the count of the process's threads.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdio>
#include <cstdint>
#include <dirent.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/bass.h"

namespace audio_test {

inline constexpr auto kWait = std::chrono::seconds(10);

// The output of a shell command, or empty when it fails.
inline std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> chunk;
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) out.append(chunk.data(), n);
    if (pclose(pipe) != 0) out.clear();
  }
  return out;
}

// A fresh folder under /tmp, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/velmora-audio-XXXXXX";
    if (mkdtemp(pattern)) m_path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The path of a file in the folder.
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

class Collector {
 public:
  // The callback to pass to BASS_RecordStart, with this collector as the user value.
  static bass::BOOL proc(bass::HRECORD handle, const void* buffer, bass::DWORD length, void* user) {
    auto* self = static_cast<Collector*>(user);
    std::lock_guard lock(self->m_mutex);
    self->handle = handle;
    self->threads.push_back(std::this_thread::get_id());
    const auto* samples = static_cast<const std::int16_t*>(buffer);
    self->blocks.emplace_back(samples, samples + length / sizeof(std::int16_t));
    if (self->late) ++self->late_calls;
    self->m_changed.notify_all();
    return self->blocks.size() < self->keep_going_for ? 1 : 0;
  }

  // Waits until `count` blocks have come; false after the time-out.
  bool wait_for(std::size_t count) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, kWait, [&] { return blocks.size() >= count; });
  }

  std::size_t block_count() {
    std::lock_guard lock(m_mutex);
    return blocks.size();
  }

  // Set by the test once the recording has been freed: calls after that are late.
  void mark_late() {
    std::lock_guard lock(m_mutex);
    late = true;
  }

  std::size_t keep_going_for = SIZE_MAX;  // the callback returns 0 on this block
  bass::HRECORD handle = 0;
  std::vector<std::thread::id> threads;
  std::vector<std::vector<std::int16_t>> blocks;
  bool late = false;
  int late_calls = 0;

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
};

// The number of threads of this process.
inline int thread_count() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] != '.') ++count;
    }
    closedir(dir);
  }
  return count;
}

}  // namespace audio_test
