// Text laid out as GDI+ lays out DrawString and MeasureString text: in a layout rectangle (none
// when its width or height is 0), with the string format's alignment, wrapping, line limit,
// trimming, hot-key prefixes and trailing-space rule, and the padding of 1/6 em on each side that
// every format but the typographic one keeps.
#pragma once

// Before glib, whose TRUE and FALSE are macros.
#include "platform/win/types.h"

#include <cairo.h>
#include <pango/pango.h>

#include <string_view>
#include <vector>

#include "platform/gdiplus/gp_font.h"
#include "platform/gdiplus/gp_string_format.h"
#include "platform/gdiplus/types.h"

namespace gdip {

class TextLayout {
 public:
  TextLayout(PangoContext* context, std::u16string_view text, const GpFont& font, const GpRectF& rect,
             const GpStringFormat* format);
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // The box the text takes, in world coordinates.
  GpRectF bounds() const { return m_bounds; }
  int codepoints_fitted() const { return m_fitted; }
  int lines_filled() const { return m_visible_lines; }
  // Paints the visible lines with the current source; the matrix of `cr` maps world coordinates.
  void draw(cairo_t* cr) const;
  // The boxes of the characters of a range (UTF-16 indices of the text given), one per line.
  std::vector<GpRectF> range_boxes(const CharacterRange& range) const;

 private:
  PangoLayout* m_layout = nullptr;
  std::vector<int> m_byte_of;  // per UTF-16 index of the text given: byte in the laid-out text, -1 when not shown
  double m_x = 0;              // where the layout's (0, 0) lies
  double m_y = 0;
  int m_visible_lines = 0;
  double m_visible_height = 0;  // in Pango units
  GpRectF m_rect;
  bool m_clip = false;
  GpRectF m_bounds;
  int m_fitted = 0;
};

// UTF-16 to UTF-8 for Pango, with the byte offset of every UTF-16 unit (and of the end).
std::string utf16_to_utf8(std::u16string_view text, std::vector<int>* offsets);

}  // namespace gdip
