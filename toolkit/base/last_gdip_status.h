// The status of the last drawing-interface call that a toolkit wrapper recorded (0 = Ok).
#pragma once

#include <cstdint>

namespace toolkit {

extern std::int32_t last_gdip_status;

}  // namespace toolkit
