/*
 * Forwards to CoInitialize and CoUninitialize, which need one uninitialize per successful
 * initialize.
 */
#include "support/com_apartment.h"

#include "platform/com/apartment.h"

namespace support {

void com_initialize() { com::CoInitialize(nullptr); }

void com_uninitialize() { com::CoUninitialize(); }

void ensure_com_initialized() { com_initialize(); }

}  // namespace support
