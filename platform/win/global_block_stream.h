// The stream over a global memory block behind CreateStreamOnHGlobal.
#pragma once

#include "platform/win/stream_base.h"

namespace win::detail {

// A stream whose contents and size live in the block, so changes made through the handle show in
// the stream too.
class GlobalBlockStream final : public StreamBase {
 public:
  GlobalBlockStream(HGLOBAL block, bool delete_on_release) : m_block(block), m_delete_on_release(delete_on_release) {}

  HGLOBAL block() const { return m_block; }
  HRESULT Read(void* buffer, ULONG size, ULONG* read) override;
  HRESULT Write(const void* data, ULONG size, ULONG* written) override;
  HRESULT SetSize(std::uint64_t size) override;

 protected:
  std::uint64_t stream_size() const override;

 private:
  ~GlobalBlockStream() override;

  HGLOBAL m_block;
  // When set, the destructor frees the block, and handles obtained from block() go stale with it.
  bool m_delete_on_release;
};

}  // namespace win::detail
