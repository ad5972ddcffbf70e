// Saving a premultiplied BGRA image as a PNG file (straight RGBA, 8 bits a channel).
#pragma once

#include <string>

#include "platform/win/surface.h"

namespace display {

// False when the file cannot be written.
bool write_png(const std::string& path, const win::detail::OwnedImage& image);

}  // namespace display
