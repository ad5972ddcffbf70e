// The two checks an update offer passes before anything acts on it: whether its version is later
// than the program's own, and whether its address is an https one. The updater, the remote
// configuration and start-up all ask them, so they sit below all three.
#pragma once

#include <string>

namespace app {

// Whether `announced` is a later version than `own`. Versions are dotted numbers, compared part
// by part as whole numbers, a missing part counting as 0: "1.01" and "1.1" are the same version,
// "1.10" is later than both and than "1.2" (10 > 2). Anything else (empty, letters, spaces, empty
// parts) is no version, and never later.
bool version_is_newer(const std::string& announced, const std::string& own);
// Whether `url` is an https address with a host: the scheme in any case, something after it that
// does not start with a slash, and no blank or control character anywhere.
bool is_https_address(const std::string& url);

}  // namespace app
