// COM initialisation for a thread. Nothing here needs a real apartment; the calls keep their
// contract (S_OK for the first initialisation of a thread, S_FALSE for a nested one, each paired
// with one CoUninitialize) so that code pairing them behaves as designed.
#pragma once

#include <cstdint>

namespace com {

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;

HRESULT CoInitialize(void* reserved);
void CoUninitialize();
// How many initialisations of the calling thread are not yet balanced.
int co_initialize_depth();

}  // namespace com
