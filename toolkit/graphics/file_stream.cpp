#include "toolkit/graphics/file_stream.h"

#include <algorithm>
#include <utility>

#include "platform/win/stream.h"

namespace toolkit {

// The open file: one reference to a platform memory stream, given back when the file is closed.
class FileStream::File {
 public:
  explicit File(win::IStream* stream) : m_stream(stream) {}
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { close(); }

  void close() {
    if (m_stream != nullptr) m_stream->Release();
    m_stream = nullptr;
  }
  bool is_open() const { return m_stream != nullptr; }

  std::int32_t length() const {
    win::STATSTG stat;
    if (m_stream == nullptr || m_stream->Stat(&stat, 0) != win::S_OK) return 0;
    return static_cast<std::int32_t>(stat.cbSize);
  }

  // Moves the position to `offset`, held within the file; answers the position.
  std::int32_t seek(std::int32_t offset) {
    const std::int32_t at = std::clamp(offset, 0, length());
    m_stream->Seek(at, win::STREAM_SEEK_SET, nullptr);
    return at;
  }

  // Up to `count` bytes from the position `at` (where the last seek left it).
  Bytes read(std::int32_t at, std::int32_t count) {
    Bytes bytes(static_cast<std::size_t>(std::clamp(count, 0, length() - at)));
    win::ULONG got = 0;
    if (!bytes.empty()) m_stream->Read(bytes.data(), static_cast<win::ULONG>(bytes.size()), &got);
    bytes.resize(got);
    return bytes;
  }

  // Writes over the bytes at the position, growing the file at its end.
  bool write(const Bytes& bytes) {
    return m_stream->Write(bytes.data(), static_cast<win::ULONG>(bytes.size()), nullptr) == win::S_OK;
  }

  void truncate(std::int32_t size) { m_stream->SetSize(static_cast<std::uint64_t>(std::max(size, 0))); }

 private:
  win::IStream* m_stream;
};

FileStream& FileStream::operator=(FileStream&& other) noexcept {
  if (this != &other) {
    close_file();
    m_file = std::move(other.m_file);
  }
  return *this;
}

FileStream::~FileStream() { close_file(); }

bool FileStream::open_memory() {
  win::IStream* stream = win::SHCreateMemStream(nullptr, 0);
  m_file = stream != nullptr ? std::make_shared<File>(stream) : nullptr;
  return m_file != nullptr;
}

void FileStream::close_file() {
  if (m_file != nullptr) m_file->close();
  m_file = nullptr;
}

FileStream FileStream::clone() const { return FileStream(m_file); }

bool FileStream::is_open() const { return m_file != nullptr && m_file->is_open(); }

std::int32_t FileStream::length() const { return is_open() ? m_file->length() : 0; }

Bytes FileStream::read(std::optional<std::int32_t> offset, std::optional<std::int32_t> length) {
  if (!is_open()) return {};
  const std::int32_t count = length ? *length : offset ? 0 : m_file->length();
  return m_file->read(m_file->seek(offset.value_or(0)), count);
}

bool FileStream::replace(const Bytes& bytes) {
  clear();
  return is_open() && m_file->write(bytes);
}

void FileStream::clear() {
  if (!is_open()) return;
  m_file->seek(0);
  m_file->truncate(0);
}

bool FileStream::append(const Bytes& bytes) {
  if (!is_open()) return false;
  m_file->seek(m_file->length());
  return m_file->write(bytes);
}

bool FileStream::insert(std::int32_t offset, const Bytes& bytes) {
  if (!is_open()) return false;
  const std::int32_t at = m_file->seek(offset);
  Bytes moved = bytes;
  const Bytes tail = m_file->read(at, m_file->length());
  moved.insert(moved.end(), tail.begin(), tail.end());
  m_file->seek(offset);
  return m_file->write(moved);
}

bool FileStream::remove(std::int32_t offset, std::int32_t count) {
  if (!is_open()) return false;
  const std::int32_t start = std::clamp(offset, 0, m_file->length());
  const std::int32_t end = start + std::clamp(count, 0, m_file->length() - start);
  const Bytes tail = m_file->read(m_file->seek(end), m_file->length());
  m_file->seek(start);
  m_file->truncate(start);
  return m_file->write(tail);
}

}  // namespace toolkit
