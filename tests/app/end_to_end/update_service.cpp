#include "tests/app/end_to_end/update_service.h"

#include <curl/curl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace app::end_to_end {
namespace {

// How long a held download waits for the test at most, and a probe of the namespace takes at most.
constexpr std::chrono::seconds kHoldLimit{120};
constexpr std::chrono::seconds kProbeLimit{30};

// The configuration reply that announces the download at `url`.
std::string configuration_announcing(const std::string& url) {
  return "{\"code\":200,\"msg\":{\"app_bb\":\"" + UpdateService::announced_version() + "\",\"app_nurl\":\"" + url +
         "\"}}";
}

}  // namespace

UpdateService::UpdateService(Download download) : m_download(std::move(download)) {
  if (!make_self_signed_certificate(m_certificate, m_key)) {
    m_failure = "no openssl tool to make the service's certificate";
    return;
  }
  m_server = std::make_unique<LocalHttpServer>(m_certificate, m_key);
  // The time request (the program takes its own clock's time without a Date header), the notice
  // (accepted, without a data key nothing is enciphered), the configuration and the download.
  m_server->on("GET", "/", [](const TestRequest&, TestResponse&) {});
  m_server->on("POST", "/api.php", [](const TestRequest&, TestResponse& response) {
    response.content_type = "application/json";
    response.body = "{\"code\":200,\"msg\":\"ok\"}";
  });
  m_server->on("GET", "/api.php", [this](const TestRequest&, TestResponse& response) {
    response.content_type = "application/json; charset=utf-8";
    response.body = configuration_announcing(base_url() + "/velmora-new");
  });
  m_server->on("GET", "/velmora-new", [this](const TestRequest&, TestResponse& response) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      ++m_download_requests;
    }
    response.content_type = "application/octet-stream";
    m_download(*this, response);
  });
  m_server->start();
}

UpdateService::~UpdateService() {
  release();
  m_server.reset();
  if (!m_certificate.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(m_certificate).parent_path(), ignored);
  }
}

std::string UpdateService::base_url() const {
  return m_server ? "https://localhost:" + std::to_string(m_server->port()) : std::string();
}

const std::string& UpdateService::announced_version() {
  static const std::string version = "999.0";
  return version;
}

int UpdateService::download_requests() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_download_requests;
}

void UpdateService::release() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = true;
  }
  m_released_changed.notify_all();
}

void UpdateService::wait_for_release() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_released_changed.wait_for(lock, kHoldLimit, [this] { return m_released; });
}

std::vector<std::string> trusting_command(const std::string& extra_authority, const TempDir& dir,
                                          const std::string& program, std::string& why) {
  const std::string bundle = dir / "ca-bundle.pem";
  const curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
  if (curl == nullptr || curl->cainfo == nullptr) {
    why = "libcurl names no file of the system's certificate authorities";
    return {};
  }
  const std::string system_bundle = curl->cainfo;
  if (!std::filesystem::is_regular_file(system_bundle)) {
    why = "no file of the system's certificate authorities at " + system_bundle + " (the ca-certificates package)";
    return {};
  }
  {
    std::ofstream out(bundle, std::ios::binary);
    out << read_text(system_bundle) << "\n" << read_text(extra_authority);
    if (!out) {
      why = "cannot write " + bundle;
      return {};
    }
  }
  // As root the namespace is the program's own; elsewhere a user namespace whose root may mount in it.
  std::vector<std::string> command{"unshare"};
  if (geteuid() != 0) command.insert(command.end(), {"--user", "--map-root-user"});
  command.insert(command.end(), {"--mount", "--propagation", "private", "--", "/bin/sh", "-c",
                                 "mount --bind \"$1\" \"$2\" && shift 2 && exec \"$@\"", "sh", bundle, system_bundle});
  // The same namespace, tried first: the system's file reads as the bundle there.
  std::vector<std::string> probe = command;
  probe.insert(probe.end(), {"cmp", bundle, system_bundle});
  const ProgramRun tried = ChildProgram({}, {}, dir, probe).wait(kProbeLimit);
  if (!tried.finished || tried.exit_code != 0) {
    why = "cannot put the test's certificate authority in place of the system's in a mount namespace: " + tried.err;
    return {};
  }
  command.push_back(program);
  return command;
}

}  // namespace app::end_to_end
