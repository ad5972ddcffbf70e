#include "app/program/capture.h"

namespace app {

void start_recording(std::int32_t) {}
void free_recording() {}
void choose_default_device() {}
std::int32_t stored_device() { return -1; }
void choose_device_from_list(std::int32_t) {}

}  // namespace app
