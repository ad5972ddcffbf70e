/*
 * Keeps one nesting count per thread, raised and lowered in pairs and never taken below zero.
 */
#include "platform/com/apartment.h"

namespace com {
namespace {
thread_local int t_depth = 0;
}  // namespace

HRESULT CoInitialize(void* /*reserved*/) { return t_depth++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  if (t_depth > 0) --t_depth;
}

int co_initialize_depth() { return t_depth; }

}  // namespace com
