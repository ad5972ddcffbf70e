#include "toolkit/graphics/gdip_image.h"

#include "toolkit/base/last_gdip_status.h"

namespace toolkit {

GdipImage::GdipImage(const GdipImage& other) : m_source(other.m_source) {
  if (other.m_image != nullptr) gdip::GdipCloneImage(other.m_image, &m_image);
}

GdipImage& GdipImage::operator=(const GdipImage& other) {
  if (this != &other) {
    dispose();
    m_source = other.m_source;
    if (other.m_image != nullptr) gdip::GdipCloneImage(other.m_image, &m_image);
  }
  return *this;
}

GdipImage::~GdipImage() {
  if (m_image != nullptr) gdip::GdipDisposeImage(m_image);
}

void GdipImage::destroy() { m_source.destroy(); }

GdipImage GdipImage::copy() const { return GdipImage(*this); }

void GdipImage::dispose() {
  if (m_source.hglobal() != 0) m_source.release(1);
  gdip::GdipDisposeImage(m_image);
  // Forgotten at once, so that a second dispose cannot give the same bitmap back again.
  m_image = nullptr;
}

std::int32_t GdipImage::load_from_stream(const Bytes& bytes, std::optional<std::int32_t> use_icm) {
  if (m_image != nullptr) {
    gdip::GdipDisposeImage(m_image);
    m_image = nullptr;
  }
  m_source.create_from_bytes(bytes);
  const gdip::Status status = use_icm.value_or(0) != 0
                                  ? gdip::GdipCreateBitmapFromStreamICM(m_source.stream(), &m_image)
                                  : gdip::GdipCreateBitmapFromStream(m_source.stream(), &m_image);
  if (status != gdip::Ok) m_image = nullptr;
  last_gdip_status = status;
  return status;
}

gdip::GpImage* GdipImage::handle() const { return m_image; }

void GdipImage::set_handle(gdip::GpImage* image) { m_image = image; }

}  // namespace toolkit
