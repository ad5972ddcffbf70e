/*
 * Defines the process-wide drawing status, which starts at 0 (Ok).
 */
#include "toolkit/base/last_gdip_status.h"

namespace toolkit {

std::int32_t last_gdip_status = 0;

}  // namespace toolkit
