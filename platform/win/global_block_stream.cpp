/*
 * Gives a global memory block the interface of a stream. Reads and writes lock the block just for
 * the copy and then advance the shared position, while a write past the end first resizes the
 * block. Resizing keeps the handle, so a handle obtained from the stream stays valid as the stream
 * grows.
 */
#include "platform/win/global_block_stream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/win/global_memory.h"

namespace win {

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL delete_on_release, IStream** stream) {
  if (stream == nullptr) return E_INVALIDARG;
  *stream = nullptr;
  if (block == 0) {
    block = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (block == 0) return E_OUTOFMEMORY;
  }
  auto* made = new (std::nothrow) detail::GlobalBlockStream(block, delete_on_release != FALSE);
  if (made == nullptr) return E_OUTOFMEMORY;
  *stream = made;
  return S_OK;
}

HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block) {
  // The cast refuses null and streams of other classes. The handle is only lent: the stream's
  // ownership of the block does not change.
  auto* own = dynamic_cast<detail::GlobalBlockStream*>(stream);
  if (own == nullptr || block == nullptr) return E_INVALIDARG;
  *block = own->block();
  return S_OK;
}

namespace detail {

GlobalBlockStream::~GlobalBlockStream() {
  if (m_delete_on_release) GlobalFree(m_block);
}

HRESULT GlobalBlockStream::Read(void* buffer, ULONG size, ULONG* read) {
  if (buffer == nullptr && size > 0) return E_INVALIDARG;
  std::uint64_t total = GlobalSize(m_block);
  // The count stops at the block's end: at position 6 of a 10-byte block, a request for 8 reads 4
  // and returns S_FALSE. A position past the end reads 0.
  ULONG count = static_cast<ULONG>(std::min<std::uint64_t>(m_position < total ? total - m_position : 0, size));
  // An empty block locks to null, so a read of nothing must skip the lock or it would fail.
  if (count > 0) {
    auto* bytes = static_cast<const BYTE*>(GlobalLock(m_block));
    if (bytes == nullptr) return E_FAIL;
    std::memcpy(buffer, bytes + m_position, count);
    GlobalUnlock(m_block);
  }
  m_position += count;
  if (read != nullptr) *read = count;
  return count == size ? S_OK : S_FALSE;
}

HRESULT GlobalBlockStream::Write(const void* data, ULONG size, ULONG* written) {
  if (written != nullptr) *written = 0;
  if (data == nullptr && size > 0) return E_INVALIDARG;
  std::uint64_t end = m_position + size;
  // Growing has to come before the lock, because a locked block refuses to be resized.
  if (end > GlobalSize(m_block)) {
    HRESULT grown = SetSize(end);
    if (grown != S_OK) return grown;
  }
  if (size > 0) {
    auto* bytes = static_cast<BYTE*>(GlobalLock(m_block));
    if (bytes == nullptr) return E_FAIL;
    std::memcpy(bytes + m_position, data, size);
    GlobalUnlock(m_block);
  }
  m_position = end;
  if (written != nullptr) *written = size;
  return S_OK;
}

HRESULT GlobalBlockStream::SetSize(std::uint64_t size) {
  if (GlobalReAlloc(m_block, static_cast<std::size_t>(size), GMEM_MOVEABLE) == 0) return E_OUTOFMEMORY;
  return S_OK;
}

std::uint64_t GlobalBlockStream::stream_size() const { return GlobalSize(m_block); }

}  // namespace detail
}  // namespace win
