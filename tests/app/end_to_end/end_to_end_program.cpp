// The built program's path and the test X servers' arguments file, given by the build.
#include "tests/app/end_to_end/end_to_end_support.h"

namespace app::end_to_end {

const char* const kProgramPath = VELMORA_EXECUTABLE;
const char* const kXvfbArgumentsPath = VELMORA_XVFB_ARGUMENTS;

}  // namespace app::end_to_end
