/*
 * Draws the image and the text of a cell onto the canvas, at boxes worked out by the caller. The
 * text takes one of two exclusive paths, glow or plain, chosen by the cell's font. Either way the
 * font object is made first and handed back, so the caller can measure even when nothing was
 * drawn.
 */
#include "toolkit/listtable/list_cell_painter.h"

#include "toolkit/base/color.h"
#include "toolkit/controls/decoded_image.h"
#include "toolkit/core/fonts.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/gdip_objects.h"
#include "toolkit/listtable/list_table_paint_helpers.h"
#include "toolkit/listtable/list_table_records.h"
#include "toolkit/render/caption_title.h"

namespace toolkit {

void ListCellPainter::draw_image(const DecodedImage& image, const RectF& box) const {
  if (image.handle() == nullptr) return;
  m_canvas.draw_image_scaled(image.handle(), box.x, box.y, box.width, box.height);
}

gdip::GdipPtr<gdip::GpFont> ListCellPainter::draw_text(const std::string& text, const CellFont& font, const RectF& box,
                                                       const TextInk& ink, const TextLayout& layout) const {
  const std::string face = font.face.empty() ? default_face() : font.face;
  const auto size = static_cast<float>(font.size);
  gdip::GdipPtr<gdip::GpFont> made(create_font(face, size, font.style, 0));
  // A glowing font without a glowing colour draws nothing, even when a plain colour is given;
  // there is no fallback between the two forms.
  if (font.glow) {
    if (ink.glowing) {
      draw_glow_text(m_canvas, text, box, *ink.glowing, font.glow_colour,
                     {.glow_radius = list_table_detail::GLOW_RADIUS,
                      .face = face,
                      .style = font.style,
                      .size = size,
                      .align = layout.align,
                      .line_align = layout.line_align,
                      .format = layout.format});
    }
  } else if (ink.plain) {
    const auto brush = new_solid_fill(argb(*ink.plain, list_table_detail::TEXT_ALPHA));
    // Without a font the text is skipped, and the null goes back to the caller.
    if (made != nullptr) m_canvas.draw_string(text, made.get(), brush.get(), &box, layout.format);
  }
  return made;
}

}  // namespace toolkit
