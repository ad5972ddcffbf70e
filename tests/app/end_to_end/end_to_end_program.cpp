// The built program's path, given by the build.
#include "tests/app/end_to_end/end_to_end_support.h"

namespace app::end_to_end {

const char* const kProgramPath = VELMORA_EXECUTABLE;

}  // namespace app::end_to_end
