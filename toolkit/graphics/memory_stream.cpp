#include "toolkit/graphics/memory_stream.h"

#include <cstring>

#include "platform/win/global_memory.h"

namespace toolkit {

namespace {
constexpr win::UINT BLOCK_FLAGS = win::GMEM_MOVEABLE | win::GMEM_ZEROINIT;
}  // namespace

MemoryStream::MemoryStream(const MemoryStream& other) {
  if (other.m_block != 0) create_from_bytes(const_cast<MemoryStream&>(other).to_bytes());
  if (other.m_stream == nullptr) drop_stream();
}

MemoryStream& MemoryStream::operator=(const MemoryStream& other) {
  if (this != &other) {
    MemoryStream copy(other);
    std::swap(m_block, copy.m_block);
    std::swap(m_data, copy.m_data);
    std::swap(m_stream, copy.m_stream);
  }
  return *this;
}

MemoryStream::~MemoryStream() {
  drop_stream();
  if (m_block != 0) win::GlobalFree(m_block);
}

void MemoryStream::destroy() { release(1); }

MemoryStream MemoryStream::copy() const { return MemoryStream(*this); }

void MemoryStream::drop_stream() {
  if (m_stream == nullptr) return;
  m_stream->Release();
  m_stream = nullptr;
}

win::IStream* MemoryStream::create_from_bytes(const Bytes& bytes, std::optional<std::size_t> size) {
  drop_stream();
  // The block held before would otherwise be lost: nothing else refers to it.
  if (m_block != 0) win::GlobalFree(m_block);
  const std::size_t n = std::min(size.value_or(bytes.size()), bytes.size());
  m_block = win::GlobalAlloc(BLOCK_FLAGS, n);
  win::CreateStreamOnHGlobal(m_block, 0, &m_stream);
  m_data = win::GlobalLock(m_block);
  if (m_data != nullptr && n > 0) std::memcpy(m_data, bytes.data(), n);
  win::GlobalUnlock(m_block);
  return m_stream;
}

void MemoryStream::release(std::optional<std::int32_t> free_block) {
  if (m_stream == nullptr) return;
  drop_stream();
  if (free_block.value_or(0) == 1) {
    win::GlobalFree(m_block);
    m_block = 0;
  }
}

std::size_t MemoryStream::size() const { return m_block == 0 ? 0 : win::GlobalSize(m_block); }

win::IStream* MemoryStream::stream() const { return m_stream; }

win::HGLOBAL MemoryStream::hglobal() const { return m_block; }

std::int32_t MemoryStream::hglobal_from_stream(win::IStream* stream) {
  drop_stream();
  win::HGLOBAL block = 0;
  win::GetHGlobalFromStream(stream, &block);
  // A block of our own that the new stream does not sit on would be lost.
  if (m_block != 0 && m_block != block) win::GlobalFree(m_block);
  m_block = block;
  m_stream = stream;
  return m_block != 0 ? 1 : 0;
}

Bytes MemoryStream::to_bytes() {
  if (m_block == 0) return {};
  m_data = win::GlobalLock(m_block);
  Bytes bytes;
  if (m_data != nullptr) {
    const auto* first = static_cast<const std::uint8_t*>(m_data);
    bytes.assign(first, first + win::GlobalSize(m_block));
  }
  win::GlobalUnlock(m_block);
  return bytes;
}

}  // namespace toolkit
