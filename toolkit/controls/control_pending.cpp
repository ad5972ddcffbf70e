// Temporary definitions of the control base operations that are still being written, so that
// everything links meanwhile. Each block goes when its operations get their own file.
#include "toolkit/controls/control_base.h"
#include "toolkit/core/gdi_helpers.h"

namespace toolkit {

}  // namespace toolkit
