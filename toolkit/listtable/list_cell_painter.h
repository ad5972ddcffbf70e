// ListCellPainter: the one painter of a cell's content, shared by the list's and the table's
// views (list_table_view.h). A list item's box and every table cell, the first column's as the
// further ones', show an image and a text; the view places them by its own rules and the painter
// draws them: the image scaled into its box, and the text in the cell's font (CellFont), glowing
// when the font glows, else plain and all but opaque. User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "toolkit/base/value_records.h"

namespace toolkit {

class Canvas;
class DecodedImage;
struct CellFont;

class ListCellPainter {
 public:
  explicit ListCellPainter(Canvas& canvas) : m_canvas(canvas) {}

  Canvas& canvas() const { return m_canvas; }

  // The colours a text is drawn in: the plain one, or the one of a glowing text; none: the text is
  // not drawn in that form.
  struct TextInk {
    std::optional<std::int32_t> plain;
    std::optional<std::int32_t> glowing;
  };
  // How a text sits in its box: the alignments (near 0, centre 1, far 2) and the format.
  struct TextLayout {
    std::int32_t align = 0;
    std::int32_t line_align = 0;
    gdip::GpStringFormat* format = nullptr;
  };

  // An image scaled into `box`; nothing for an image that did not decode.
  void draw_image(const DecodedImage& image, const RectF& box) const;
  // A text in `font` (an empty face: the default face) inside `box`. Answers the font of the plain
  // text, which the caller measures with (null when the face cannot be made).
  gdip::GdipPtr<gdip::GpFont> draw_text(const std::string& text, const CellFont& font, const RectF& box,
                                        const TextInk& ink, const TextLayout& layout) const;

 private:
  Canvas& m_canvas;
};

}  // namespace toolkit
