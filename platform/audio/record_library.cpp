/*
 * Keeps the process-wide recording state: it picks a backend, lists and initialises devices, and
 * starts, finds and stops recordings by handle. A thread first initialises or selects a device,
 * which is remembered for that thread alone, and start then opens a stream on it and registers a
 * Recording. m_mutex guards the shared members, but device queries, stream opening and thread
 * joins happen outside it, so state read before such a step is checked again afterwards where it
 * matters.
 */
#include "platform/audio/record_library.h"

#include <cstdio>
#include <cstdlib>

#include "platform/audio/pulse_backend.h"
#include "platform/audio/wav_file_backend.h"
#include "platform/win/codepage.h"

namespace bass {

namespace {

constexpr DWORD kFailed = 0xFFFFFFFF;

// The device (the backend's id) that the calling thread's later recording calls use.
thread_local std::optional<std::string> t_device;

std::shared_ptr<AudioBackend> make_backend(const std::string& choice) {
  // An unset and an empty variable arrive here alike and select the sound server. substr(5) cuts
  // the prefix, so file:a.wav opens a.wav. A null result means there is no recording device, and
  // callers must check for it.
  if (choice.empty()) return std::make_shared<PulseBackend>();
  if (choice == "none") return nullptr;
  if (choice.starts_with("file:")) return std::make_shared<WavFileBackend>(choice.substr(5));
  std::fprintf(stderr, "velmora audio: VELMORA_AUDIO=%s is not understood (file:PATH.wav or none); no recording device\n",
               choice.c_str());
  return nullptr;
}

}  // namespace

RecordLibrary& RecordLibrary::instance() {
  // The library outlives every other static object, so that calls made while they are destroyed
  // still find it; at exit it only stops its recordings and joins their threads.
  static RecordLibrary* const library = new RecordLibrary();
  struct ShutDownAtExit {
    ~ShutDownAtExit() { library->shut_down(); }
  };
  static ShutDownAtExit shut_down_at_exit;
  return *library;
}

RecordLibrary::~RecordLibrary() { shut_down(); }

void RecordLibrary::shut_down() {
  std::vector<std::shared_ptr<Recording>> recordings;
  {
    std::lock_guard lock(m_mutex);
    // Set under the lock that start holds while it registers a recording, so a recording is either
    // in the list taken here or refused.
    m_shut_down = true;
    for (auto& [handle, recording] : m_recordings) recordings.push_back(recording);
    m_recordings.clear();
    m_initialised.clear();
  }
  stop_all(std::move(recordings));
  std::vector<std::thread> finished;
  {
    std::lock_guard lock(m_mutex);
    finished.swap(m_finished_threads);
  }
  for (std::thread& thread : finished) {
    // A thread cannot join itself, and destroying a std::thread that is still joinable ends the
    // program, so the caller's own thread is detached.
    if (thread.get_id() == std::this_thread::get_id()) {
      thread.detach();
    } else {
      thread.join();
    }
  }
}

std::shared_ptr<AudioBackend> RecordLibrary::backend() {
  const char* value = std::getenv("VELMORA_AUDIO");
  const std::string choice = value ? value : "";
  std::lock_guard lock(m_mutex);
  // The choice is read again at every look-up, so that it can change while the process runs;
  // a backend is made (and a bad file reported) once per choice.
  if (!m_backend_choice || *m_backend_choice != choice) {
    // A live recording holds the backend it was opened on through its reopen function, so
    // replacing m_backend leaves it working. A null backend is remembered like any other, which
    // keeps a bad choice from being reported at each call.
    m_backend = make_backend(choice);
    m_backend_choice = choice;
  }
  return m_backend;
}

std::vector<DeviceDescription> RecordLibrary::refresh_devices() {
  // backend() takes m_mutex itself and the mutex is not recursive, so this must be called without
  // the lock.
  std::shared_ptr<AudioBackend> input = backend();
  std::vector<DeviceDescription> devices = input ? input->devices() : std::vector<DeviceDescription>{};
  std::lock_guard lock(m_mutex);
  m_devices = devices;
  return devices;
}

std::optional<int> RecordLibrary::resolve(int device, const std::vector<DeviceDescription>& devices) const {
  // -1 asks for the device marked as default; other numbers index the list, so with three devices
  // 0 to 2 are accepted and 3 gives nothing.
  if (device == -1) {
    for (std::size_t i = 0; i < devices.size(); ++i) {
      if (devices[i].is_default) return static_cast<int>(i);
    }
    return std::nullopt;
  }
  if (device < 0 || static_cast<std::size_t>(device) >= devices.size()) return std::nullopt;
  return device;
}

// Needs m_mutex held. A set's nodes do not move and nothing is erased from m_texts, so the
// pointers given to callers stay valid.
const char* RecordLibrary::intern(const std::string& text) { return m_texts.insert(text).first->c_str(); }

bool RecordLibrary::device_info(DWORD device, BASS_DEVICEINFO* info) {
  if (!info) return false;
  std::vector<DeviceDescription> devices;
  {
    std::lock_guard lock(m_mutex);
    devices = m_devices;
  }
  // A listing starts at device 0: that is when the list is read again.
  if (device == 0 || devices.empty()) devices = refresh_devices();
  if (device >= devices.size()) return false;
  const DeviceDescription& found = devices[device];
  const std::string name = win::utf8_to_ansi(found.description);
  std::lock_guard lock(m_mutex);
  info->name = intern(name);
  info->driver = intern(found.id);
  info->flags = BASS_DEVICE_ENABLED | (found.is_default ? BASS_DEVICE_DEFAULT : 0);
  if (m_initialised.contains(found.id)) info->flags |= BASS_DEVICE_INIT;
  return true;
}

bool RecordLibrary::init(int device) {
  const std::vector<DeviceDescription> devices = refresh_devices();
  const std::optional<int> index = resolve(device, devices);
  if (!index) return false;
  const std::string& id = devices[static_cast<std::size_t>(*index)].id;
  std::lock_guard lock(m_mutex);
  // A device that is already initialised is refused, and the calling thread's device is then left
  // as it was.
  if (!m_initialised.insert(id).second) return false;
  t_device = id;
  return true;
}

bool RecordLibrary::set_device(int device) {
  std::vector<DeviceDescription> devices;
  {
    std::lock_guard lock(m_mutex);
    devices = m_devices;
  }
  if (devices.empty()) devices = refresh_devices();
  const std::optional<int> index = resolve(device, devices);
  if (!index) return false;
  const std::string& id = devices[static_cast<std::size_t>(*index)].id;
  std::lock_guard lock(m_mutex);
  if (!m_initialised.contains(id)) return false;
  t_device = id;
  return true;
}

bool RecordLibrary::free_device() {
  if (!t_device) return false;
  const std::string device = std::move(*t_device);
  // Cleared even if another thread has already freed the device, in which case erase below finds
  // nothing and the call fails.
  t_device.reset();
  std::vector<std::shared_ptr<Recording>> recordings;
  {
    std::lock_guard lock(m_mutex);
    if (m_initialised.erase(device) == 0) return false;
    for (auto it = m_recordings.begin(); it != m_recordings.end();) {
      if (it->second->device() == device) {
        recordings.push_back(std::move(it->second));
        it = m_recordings.erase(it);
      } else {
        ++it;
      }
    }
  }
  stop_all(std::move(recordings));
  return true;
}

void RecordLibrary::stop_all(std::vector<std::shared_ptr<Recording>> recordings) {
  // Outside the lock: a callback that is running may call the library.
  std::vector<std::thread> to_join;
  for (const std::shared_ptr<Recording>& recording : recordings) {
    std::thread own = recording->stop();
    if (own.joinable()) {
      // Stopped from its own callback: that thread ends once the callback returns.
      std::lock_guard lock(m_mutex);
      m_finished_threads.push_back(std::move(own));
    }
  }
  {
    std::lock_guard lock(m_mutex);
    for (auto it = m_finished_threads.begin(); it != m_finished_threads.end();) {
      // Threads left over from earlier stops are joined here too; the caller's own stays parked
      // for a later call or for shut_down.
      if (it->get_id() != std::this_thread::get_id()) {
        to_join.push_back(std::move(*it));
        it = m_finished_threads.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (std::thread& thread : to_join) thread.join();
}

HRECORD RecordLibrary::issue_handle() {
  // Handles are not reused while fresh ones last, so a freed handle stays refused.
  do {
    // The first handle is 0x10001. Zero and kFailed are skipped when the count wraps, because
    // start returns 0 for failure and get_data returns kFailed.
    ++m_next_handle;
  } while (m_next_handle == 0 || m_next_handle == kFailed || m_recordings.contains(m_next_handle));
  return m_next_handle;
}

HRECORD RecordLibrary::start(DWORD freq, DWORD chans, DWORD flags, RECORDPROC proc, void* user) {
  if (freq != 0 || chans != 0 || flags != 0 || !proc || !t_device) return 0;
  const std::string id = *t_device;
  {
    std::lock_guard lock(m_mutex);
    if (!m_initialised.contains(id)) return 0;
  }
  std::shared_ptr<AudioBackend> input = backend();
  if (!input) return 0;
  std::unique_ptr<CaptureStream> stream = input->open(id);
  if (!stream) return 0;
  // The stream was opened without the lock, so the device may have been freed or the library shut
  // down since the first check.
  std::lock_guard lock(m_mutex);
  if (!m_initialised.contains(id) || m_shut_down) return 0;  // freed meanwhile
  const HRECORD handle = issue_handle();
  // A recording whose input ends by itself (its sound server restarting) opens the same device again.
  auto reopen = [input, id] { return input->open(id); };
  auto recording = std::make_shared<Recording>(handle, id, std::move(proc), user, std::move(stream), reopen);
  m_recordings.emplace(handle, recording);
  // Started under the lock, so that no other thread can find the recording in m_recordings and
  // stop it before its thread exists.
  recording->start();
  return handle;
}

std::shared_ptr<Recording> RecordLibrary::find(DWORD handle) {
  std::lock_guard lock(m_mutex);
  auto found = m_recordings.find(handle);
  return found == m_recordings.end() ? nullptr : found->second;
}

DWORD RecordLibrary::get_data(DWORD handle, void* buffer, DWORD length) {
  // length is a request code here, not a size: the buffer must have room for kBins floats, and
  // their size in bytes is returned.
  if (length != BASS_DATA_FFT256 || !buffer) return kFailed;
  std::shared_ptr<Recording> recording = find(handle);
  if (!recording) return kFailed;
  recording->spectrum(static_cast<float*>(buffer));
  return static_cast<DWORD>(SpectrumAnalyzer::kBins * sizeof(float));
}

std::string RecordLibrary::wave_in_description() {
  std::shared_ptr<AudioBackend> input = backend();
  if (!input) return {};
  const std::vector<DeviceDescription> devices = input->devices();
  for (const DeviceDescription& device : devices) {
    if (device.monitors_default_output) return device.description;
  }
  for (const DeviceDescription& device : devices) {
    if (device.is_default) return device.description;
  }
  return {};
}

}  // namespace bass
