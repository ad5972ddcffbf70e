// What the platform's streams share: the reference count, the position and seeking within
// their size.
#pragma once

#include <atomic>

#include "platform/win/stream.h"

namespace win::detail {

class StreamBase : public IStream {
 public:
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT Seek(std::int64_t move, DWORD origin, std::uint64_t* new_position) override;
  HRESULT Stat(STATSTG* stat, DWORD flags) override;

 protected:
  ~StreamBase() override = default;
  virtual std::uint64_t stream_size() const = 0;

  std::uint64_t m_position = 0;

 private:
  std::atomic<ULONG> m_references{1};
};

}  // namespace win::detail
