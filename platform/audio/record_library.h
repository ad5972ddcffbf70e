// RecordLibrary: the state behind the recording routines: the input chosen by VELMORA_AUDIO, the
// device list, the initialised devices, the calling thread's device and the live recordings by
// handle. One per process, never destroyed: at exit it stops every recording and waits for every
// thread.
//
// A device is the backend's device, known by its id; its number is where the backend lists it at
// the call. A device that goes and comes back further down the list keeps being initialised and
// recorded, under its new number.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/bass.h"
#include "platform/audio/recording.h"

namespace bass {

class RecordLibrary {
 public:
  static RecordLibrary& instance();

  RecordLibrary() = default;
  ~RecordLibrary();
  RecordLibrary(const RecordLibrary&) = delete;
  RecordLibrary& operator=(const RecordLibrary&) = delete;

  bool device_info(DWORD device, BASS_DEVICEINFO* info);
  bool init(int device);
  bool set_device(int device);
  bool free_device();
  HRECORD start(DWORD freq, DWORD chans, DWORD flags, RECORDPROC proc, void* user);
  DWORD get_data(DWORD handle, void* buffer, DWORD length);

  // The user-facing name (UTF-8) of the device the wave-input device 0 stands for: the monitor of
  // the default output where there is one (what the user hears), else the default device; empty
  // when there is neither.
  std::string wave_in_description();

  // Stops every recording and waits for every thread; no recording starts afterwards.
  void shut_down();

 private:
  std::shared_ptr<AudioBackend> backend();
  std::vector<DeviceDescription> refresh_devices();
  std::optional<int> resolve(int device, const std::vector<DeviceDescription>& devices) const;
  const char* intern(const std::string& text);
  std::shared_ptr<Recording> find(DWORD handle);
  HRECORD issue_handle();
  void stop_all(std::vector<std::shared_ptr<Recording>> recordings);

  std::mutex m_mutex;
  std::optional<std::string> m_backend_choice;  // VELMORA_AUDIO as the backend was made for
  std::shared_ptr<AudioBackend> m_backend;
  std::vector<DeviceDescription> m_devices;    // as last listed
  std::set<std::string> m_texts;               // every name handed out, for good
  std::set<std::string> m_initialised;          // the backend's ids
  std::unordered_map<HRECORD, std::shared_ptr<Recording>> m_recordings;
  HRECORD m_next_handle = 0x10000;
  std::vector<std::thread> m_finished_threads;  // of recordings stopped from their own callback
  bool m_shut_down = false;
};

}  // namespace bass
