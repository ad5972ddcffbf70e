// An image effect. The hue/saturation/lightness effect is the one there is.
#pragma once

#include "platform/gdiplus/gp_image.h"

namespace gdip {

class GpEffect {
 public:
  // Applies the effect to the area of the active frame (the whole frame when `area` is null).
  void apply(GpImage& image, const GpRect* area) const;

  HueSaturationLightnessParams m_params;
};

}  // namespace gdip
