/*
 * Keeps a stream's contents in a byte vector, read and written at a position that moves with both.
 * The position may lie past the end: reads then find nothing, and a write fills the gap.
 */
#include "platform/win/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

namespace win {

IStream* SHCreateMemStream(const BYTE* initial, UINT size) {
  return new (std::nothrow) detail::MemoryStream(initial, initial != nullptr ? size : 0);
}

namespace detail {

MemoryStream::MemoryStream(const BYTE* initial, UINT size) {
  if (initial != nullptr && size > 0) m_bytes.assign(initial, initial + size);
}

HRESULT MemoryStream::Read(void* buffer, ULONG size, ULONG* read) {
  if (buffer == nullptr && size > 0) return E_INVALIDARG;
  // With the position past the end the unsigned subtraction would wrap round, hence the test.
  std::uint64_t available = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
  ULONG count = static_cast<ULONG>(std::min<std::uint64_t>(available, size));
  if (count > 0) std::memcpy(buffer, m_bytes.data() + m_position, count);
  m_position += count;
  if (read != nullptr) *read = count;
  // A short read is no error: 10 bytes asked for with 4 left gives 4 and S_FALSE.
  return count == size ? S_OK : S_FALSE;
}

HRESULT MemoryStream::Write(const void* data, ULONG size, ULONG* written) {
  if (data == nullptr && size > 0) return E_INVALIDARG;
  std::uint64_t end = m_position + size;
  try {
    // Only ever grows: writing at position 10 of a 4-byte stream zeroes bytes 4 to 9, while
    // overwriting the middle keeps the tail.
    if (end > m_bytes.size()) m_bytes.resize(static_cast<std::size_t>(end));
  } catch (const std::exception&) {  // bad_alloc, or length_error past max_size()
    if (written != nullptr) *written = 0;
    return E_OUTOFMEMORY;
  }
  if (size > 0) std::memcpy(m_bytes.data() + m_position, data, size);
  m_position = end;
  if (written != nullptr) *written = size;
  return S_OK;
}

HRESULT MemoryStream::SetSize(std::uint64_t size) {
  try {
    // The position stays where it was, even when the stream shrinks below it.
    m_bytes.resize(static_cast<std::size_t>(size));
  } catch (const std::exception&) {  // bad_alloc, or length_error past max_size()
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

std::uint64_t MemoryStream::stream_size() const { return m_bytes.size(); }

}  // namespace detail
}  // namespace win
