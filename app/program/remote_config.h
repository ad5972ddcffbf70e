// The remote configuration: at every start the maker's service is asked, on a worker thread,
// whether it accepts the program (a signed notice request) and then for the latest version, its
// download address, the help link and the feedback page.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/types.h"

namespace app {

// Runs both requests and fills program().remote. Makes no request when no service is configured.
void fetch_app_config();
// The notice request: the reply's code (0 when it failed) and its decoded message.
std::int32_t request_app_notice(std::string& message);
// The worker thread's entry.
win::DWORD app_config_thread(void* parameter);

}  // namespace app
