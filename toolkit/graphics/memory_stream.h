// MemoryStream: a movable global memory block and a stream over it. Image bytes are decoded from
// such a stream, and encoders write into one, which grows the block.
//
// The object owns its block and one reference to its stream. Releasing the stream never frees the
// block; the block goes with release(1), or at the latest when the object itself is destroyed.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/win/stream.h"
#include "platform/win/types.h"
#include "toolkit/base/value_records.h"

namespace toolkit {

class MemoryStream {
 public:
  MemoryStream() = default;
  // A copy holds its own block with the same bytes and its own stream over it.
  MemoryStream(const MemoryStream& other);
  MemoryStream& operator=(const MemoryStream& other);
  virtual ~MemoryStream();

  // Releases the stream and frees the block, as release(1).
  virtual void destroy();
  virtual MemoryStream copy() const;
  // A new block holding the first `size` bytes (all of them when not given) and a stream over it;
  // the stream held before is dropped and the block held before is freed. Empty bytes give a
  // zero-length block that an encoder can write into. Answers the stream.
  virtual win::IStream* create_from_bytes(const Bytes& bytes, std::optional<std::size_t> size = std::nullopt);
  // Drops the stream; with `free_block` exactly 1 also frees the block. Without a stream nothing
  // happens, whatever `free_block` says.
  virtual void release(std::optional<std::int32_t> free_block = std::nullopt);
  // Size of the block, 0 without one.
  virtual std::size_t size() const;
  virtual win::IStream* stream() const;
  virtual win::HGLOBAL hglobal() const;
  // Takes over a stream made elsewhere together with the caller's reference: the stream held
  // before is dropped, the block becomes the one under the given stream. 1 when there is a block.
  virtual std::int32_t hglobal_from_stream(win::IStream* stream);
  // A copy of the whole block; empty without one.
  virtual Bytes to_bytes();

 private:
  void drop_stream();

  win::HGLOBAL m_block = 0;
  void* m_data = nullptr;
  win::IStream* m_stream = nullptr;
};

}  // namespace toolkit
