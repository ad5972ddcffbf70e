// open_url: hands a web address to the user's browser through the platform's shell call. Only
// http and https addresses without spaces or control characters are opened; anything else is
// refused here, before any shell call sees it, and the refusal is the caller's answer.
// User-interface thread.
#pragma once

#include <string_view>

namespace toolkit {

enum class OpenUrlResult {
  // The desktop took the address.
  Opened,
  // Not an http or https address (or empty): nothing was handed on.
  Refused,
  // An openable address that the desktop could not open (no browser, no display).
  Failed,
};

OpenUrlResult open_url(std::string_view url);

}  // namespace toolkit
