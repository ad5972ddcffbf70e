// The built program's path, the test X servers' arguments file and the script that starts a
// test's own display, given by the build.
#include "tests/app/end_to_end/end_to_end_support.h"

namespace app::end_to_end {

const char* const kProgramPath = VELMORA_EXECUTABLE;
const char* const kXvfbArgumentsPath = VELMORA_XVFB_ARGUMENTS;
const char* const kPrivateDisplayPath = VELMORA_PRIVATE_DISPLAY;

}  // namespace app::end_to_end
