// The maker's web service as the end-to-end tests of the update window meet it: over https on
// "localhost", with a certificate of the test's own, it accepts the program's notice, announces a
// later version to download from its own host, and answers the download as the test says. The
// program is not told to trust the test's certificate: it runs in a mount namespace of its own,
// where the file of the system's certificate authorities that libcurl reads holds the test's
// certificate as well (trusting_command).
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/app/end_to_end/end_to_end_support.h"
#include "tests/platform/net/test_http_server.h"

namespace app::end_to_end {

class UpdateService {
 public:
  // Answers each download request; it may block, until the test releases the service (release),
  // to hold the answer back.
  using Download = std::function<void(UpdateService& service, TestResponse& response)>;

  explicit UpdateService(Download download);
  ~UpdateService();
  UpdateService(const UpdateService&) = delete;
  UpdateService& operator=(const UpdateService&) = delete;

  // Why it cannot serve (no openssl tool to make its certificate); empty when it can.
  const std::string& failure() const { return m_failure; }
  // The service's address as the program's configuration holds it: https, localhost, its port.
  std::string base_url() const;
  // The version it announces, later than any the program has.
  static const std::string& announced_version();
  // The PEM file of its certificate, its own authority.
  const std::string& certificate() const { return m_certificate; }
  int download_requests() const;

  // Lets a download held back in wait_for_release go on; the service releases itself when it goes.
  void release();
  // For a Download: waits until release(), for a bounded time.
  void wait_for_release();

 private:
  std::string m_certificate;
  std::string m_key;
  std::string m_failure;
  Download m_download;
  mutable std::mutex m_mutex;
  std::condition_variable m_released_changed;
  bool m_released = false;
  int m_download_requests = 0;
  std::unique_ptr<LocalHttpServer> m_server;  // last: its threads stop before the rest goes
};

// The command that starts `program` (then its arguments) with a bundle of the system's
// certificate authorities and `extra_authority`, written in `dir`, in place of the system's file
// of them, in a mount namespace of its own so that nothing else sees it. Empty, with `why`, where
// such a namespace cannot be made (neither as root nor in a user namespace).
std::vector<std::string> trusting_command(const std::string& extra_authority, const TempDir& dir,
                                          const std::string& program, std::string& why);

}  // namespace app::end_to_end
