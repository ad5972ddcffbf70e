// FileStream: a scratch file of bytes in memory, which the text edit fills and reads back when it
// joins its paragraphs into one text or filters typed characters. A stream starts with no file;
// open_memory opens a new empty one (a platform memory stream, stream.h), and every use begins
// with it. The read and write position belongs to the file: each operation first moves it where
// the operation works.
//
// Offsets and lengths are bytes, offsets counted from the start of the file (0 = the start). An
// offset past the end is the end; a negative length or count is none. Without an open file every
// operation does nothing and answers empty bytes, 0 or false.
//
// A stream is not copied: clone gives a second stream on the same open file, and closing either
// (close_file, or destroying it) closes the file for both. Moving hands the file over. One thread
// at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "toolkit/base/value_records.h"

namespace toolkit {

class FileStream {
 public:
  FileStream() = default;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;
  FileStream(FileStream&& other) noexcept = default;
  // Closes the file held before, then takes the other's.
  FileStream& operator=(FileStream&& other) noexcept;
  // Closes the file (close_file).
  ~FileStream();

  // Opens a new empty file in memory; this stream leaves the file it held before to the clones
  // that share it (it is freed when none does). False when memory runs out.
  bool open_memory();
  // Closes the file, for every clone that shares it.
  void close_file();
  // A stream on the same open file.
  FileStream clone() const;
  bool is_open() const;

  // The file's length in bytes.
  std::int32_t length() const;
  // `length` bytes from `offset` (from the start when the offset is below 1). Without arguments
  // the whole file; with only an offset, no bytes.
  Bytes read(std::optional<std::int32_t> offset = std::nullopt, std::optional<std::int32_t> length = std::nullopt);
  // Empties the file, then writes the bytes at the start.
  bool replace(const Bytes& bytes);
  // Empties the file.
  void clear();
  // Writes the bytes at the end.
  bool append(const Bytes& bytes);
  // Puts the bytes in before the byte at `offset`, the bytes from there moving back.
  bool insert(std::int32_t offset, const Bytes& bytes);
  // Takes `count` bytes out at `offset` (those up to the end, when fewer are left).
  bool remove(std::int32_t offset, std::int32_t count);

 private:
  class File;
  explicit FileStream(std::shared_ptr<File> file) : m_file(std::move(file)) {}

  // The open file, shared with the clones; null before open_memory and after close_file.
  std::shared_ptr<File> m_file;
};

}  // namespace toolkit
