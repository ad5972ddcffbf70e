// COM initialisation of the calling thread, paired within one call or one object's lifetime by
// the HTTP clients, the regular-expression matcher, the script host and the JSON object.
#pragma once

namespace support {

// CoInitialize with no reserved pointer; the result is not examined.
void com_initialize();
void com_uninitialize();
// The construction step of the objects that keep COM initialised for their lifetime.
void ensure_com_initialized();

// COM initialised for the calling thread from construction to destruction.
class ComScope {
 public:
  ComScope() { com_initialize(); }
  ~ComScope() { com_uninitialize(); }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
};

}  // namespace support
