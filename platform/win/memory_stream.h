// The stream over a growing block of memory behind SHCreateMemStream.
#pragma once

#include <vector>

#include "platform/win/stream_base.h"

namespace win::detail {

class MemoryStream final : public StreamBase {
 public:
  MemoryStream(const BYTE* initial, UINT size);

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override;
  HRESULT Write(const void* data, ULONG size, ULONG* written) override;
  HRESULT SetSize(std::uint64_t size) override;

 protected:
  std::uint64_t stream_size() const override;

 private:
  ~MemoryStream() override = default;

  std::vector<BYTE> m_bytes;
};

}  // namespace win::detail
