/*
 * Shifts the hue, saturation and lightness of an image's active frame in place, within an optional
 * area. Each pixel is turned into straight alpha, taken to HSL, adjusted, taken back to RGB and
 * premultiplied again with its alpha unchanged. The Cairo surface is flushed before its rows are
 * touched and marked dirty afterwards, so Cairo sees the direct writes.
 */
#include "platform/gdiplus/gp_effect.h"

#include <algorithm>
#include <cmath>

namespace gdip {
namespace {

void rgb_to_hsl(double r, double g, double b, double& h, double& s, double& l) {
  double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  l = (mx + mn) / 2;
  if (mx == mn) {
    h = s = 0;
    return;
  }
  double d = mx - mn;
  s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
  // Hue is counted in sixths of the circle; adding 6 keeps it from going negative: (1, 0, 0.5)
  // gives -0.5 + 6 = 5.5, so 330 degrees.
  if (mx == r) h = (g - b) / d + (g < b ? 6 : 0);
  else if (mx == g) h = (b - r) / d + 2;
  else h = (r - g) / d + 4;
  h *= 60;
}

double hue_channel(double p, double q, double t) {
  // One wrap is enough, since callers pass a hue of 0..1 moved by at most a third.
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

void hsl_to_rgb(double h, double s, double l, double& r, double& g, double& b) {
  if (s <= 0) {
    r = g = b = l;
    return;
  }
  double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
  double p = 2 * l - q;
  double hh = h / 360.0;
  r = hue_channel(p, q, hh + 1.0 / 3);
  g = hue_channel(p, q, hh);
  b = hue_channel(p, q, hh - 1.0 / 3);
}

// A level of -100..100 moves a 0..1 value towards 0 or towards 1.
double shift(double v, int level) {
  // Level 50 takes 0.4 to 0.7, level -50 takes it to 0.2.
  double t = std::clamp(level, -100, 100) / 100.0;
  return t >= 0 ? v + (1 - v) * t : v * (1 + t);
}

}  // namespace

void GpEffect::apply(GpImage& image, const GpRect* area) const {
  cairo_surface_t* s = image.surface();
  int w = image.width(), h = image.height();
  int x0 = 0, y0 = 0, x1 = w, y1 = h;
  if (area != nullptr) {
    x0 = std::clamp(area->X, 0, w);
    y0 = std::clamp(area->Y, 0, h);
    // The lower bound x0 makes a negative width an empty range.
    x1 = std::clamp(area->X + area->Width, x0, w);
    y1 = std::clamp(area->Y + area->Height, y0, h);
  }
  int hue = std::clamp(m_params.hueLevel, -180, 180);
  cairo_surface_flush(s);
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* row = detail::surface_row(s, y);
    for (int x = x0; x < x1; ++x) {
      ARGB c = detail::unpremultiply(row[x]);
      if ((c >> 24) == 0) continue;
      double hh, ss, ll, r, g, b;
      rgb_to_hsl(((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, hh, ss, ll);
      // Adding 360 keeps fmod's result non-negative: hue 10 with level -180 gives 190.
      hh = std::fmod(hh + hue + 360.0, 360.0);
      ss = shift(ss, m_params.saturationLevel);
      ll = shift(ll, m_params.lightnessLevel);
      hsl_to_rgb(hh, ss, ll, r, g, b);
      auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
      row[x] = detail::premultiply((c & 0xFF000000u) | (byte(r) << 16) | (byte(g) << 8) | byte(b));
    }
  }
  cairo_surface_mark_dirty(s);
}

}  // namespace gdip
