#include "app/program/remote_config.h"

namespace app {

void fetch_app_config() {}
std::int32_t request_app_notice(std::string& message) {
  message.clear();
  return 0;
}
win::DWORD app_config_thread(void*) {
  fetch_app_config();
  return 0;
}

}  // namespace app
