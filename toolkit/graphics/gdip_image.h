// GdipImage: one GDI+ bitmap decoded from bytes, with the MemoryStream it was decoded from. The
// stream and its block are kept until the bitmap is disposed of.
//
// The object owns its bitmap: dispose() gives it back once (a second dispose does nothing), and
// an object destroyed while it still holds one disposes of it then.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/gdiplus/gdiplus.h"
#include "toolkit/base/value_records.h"
#include "toolkit/graphics/memory_stream.h"

namespace toolkit {

class GdipImage {
 public:
  GdipImage() = default;
  // A copy holds a clone of the bitmap and its own copy of the source bytes.
  GdipImage(const GdipImage& other);
  GdipImage& operator=(const GdipImage& other);
  virtual ~GdipImage();

  // Frees the source stream and block; the bitmap stays with the object until dispose().
  virtual void destroy();
  virtual GdipImage copy() const;
  // Drops the source stream and its block and disposes of the bitmap.
  virtual void dispose();
  // Decodes the bytes into a new bitmap (the bitmap held before is disposed of first). Answers
  // the GDI+ status, which also becomes last_gdip_status.
  virtual std::int32_t load_from_stream(const Bytes& bytes, std::optional<std::int32_t> use_icm = std::nullopt);
  virtual gdip::GpImage* handle() const;
  // Stores a bitmap made elsewhere; the object owns it from now on. The bitmap held before is
  // left alone and the source is not touched.
  virtual void set_handle(gdip::GpImage* image);

  const MemoryStream& source() const { return m_source; }

 private:
  gdip::GpImage* m_image = nullptr;
  MemoryStream m_source;
};

}  // namespace toolkit
