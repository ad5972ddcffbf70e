// Streams: the reference-counted byte stream interface that image decoding and encoding read
// from and write to, and a stream over a growing block of memory.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace win {

using HRESULT = std::int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);

inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;

struct STATSTG {
  std::uint64_t cbSize = 0;
};

// A byte stream with a position. Created with one reference; Release of the last frees it.
class IStream {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // Reads up to `size` bytes; `read` (optional) receives the count. S_FALSE when fewer were read.
  virtual HRESULT Read(void* buffer, ULONG size, ULONG* read) = 0;
  virtual HRESULT Write(const void* data, ULONG size, ULONG* written) = 0;
  // Moves the position relative to the start, the current position or the end; a position
  // before the start is refused (E_INVALIDARG), one past the end is allowed.
  virtual HRESULT Seek(std::int64_t move, DWORD origin, std::uint64_t* new_position) = 0;
  virtual HRESULT SetSize(std::uint64_t size) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;

 protected:
  virtual ~IStream() = default;
};

// A stream over a copy of `size` bytes at `initial` (none when null), positioned at the start;
// it grows as it is written. Null when memory runs out.
IStream* SHCreateMemStream(const BYTE* initial, UINT size);

// A stream over a movable global block (global_memory.h), a new empty one when `block` is 0. The
// stream's bytes are the block's: writing past the end resizes the block to the new end, so
// GlobalSize always gives the stream's size. With `delete_on_release` the last Release frees the
// block.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL delete_on_release, IStream** stream);
// The block behind a stream made by CreateStreamOnHGlobal; E_INVALIDARG for any other stream.
HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block);

}  // namespace win
