// The stream over a growing block of memory behind SHCreateMemStream.
#pragma once

#include <atomic>
#include <vector>

#include "platform/win/stream.h"

namespace win::detail {

class MemoryStream final : public IStream {
 public:
  MemoryStream(const BYTE* initial, UINT size);

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT Read(void* buffer, ULONG size, ULONG* read) override;
  HRESULT Write(const void* data, ULONG size, ULONG* written) override;
  HRESULT Seek(std::int64_t move, DWORD origin, std::uint64_t* new_position) override;
  HRESULT SetSize(std::uint64_t size) override;
  HRESULT Stat(STATSTG* stat, DWORD flags) override;

 private:
  ~MemoryStream() override = default;

  std::atomic<ULONG> m_references{1};
  std::vector<BYTE> m_bytes;
  std::uint64_t m_position = 0;
};

}  // namespace win::detail
