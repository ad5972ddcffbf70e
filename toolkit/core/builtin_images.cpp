/*
 * Draws the toolkit's default pictures with GDI+ at run time and keeps them as PNG bytes. Each
 * drawing function makes a Picture, paints shapes into it and returns its encoded form, while the
 * Picture's destructor releases the GDI+ objects. Multi-frame strips go through caption_sheet()
 * and mark_strip(), which put one-pixel key-colour columns between frames. load_builtin_images()
 * stores the results in the single object that builtin_images() hands out, and GDI+ must be
 * started before it is called.
 */
#include "toolkit/core/builtin_images.h"

#include <cstdint>
#include <initializer_list>

#include "platform/gdiplus/gdiplus.h"
#include "toolkit/core/glow_bitmap.h"

namespace toolkit {

namespace {

using gdip::ARGB;
using gdip::GpPointF;

// Colours are 0xAARRGGBB, so a leading FF is opaque and 00 fully transparent.
constexpr ARGB WHITE = 0xFFFFFFFF;
constexpr ARGB DARK = 0xFF404040;
constexpr ARGB CAPTION_KEY = 0xFF7F007F;
constexpr ARGB LIST_KEY = 0xFFFF00FF;

// One picture being drawn: a transparent 32-bit bitmap with smoothed drawing.
class Picture {
 public:
  // Each step depends on the one before: without a bitmap there is no graphics object, and both
  // pointers stay null for the destructor to skip.
  Picture(int width, int height) {
    gdip::GdipCreateBitmapFromScan0(width, height, 0, gdip::PixelFormat32bppARGB, nullptr, &m_bitmap);
    if (m_bitmap != nullptr) gdip::GdipGetImageGraphicsContext(m_bitmap, &m_graphics);
    if (m_graphics != nullptr) gdip::GdipSetSmoothingMode(m_graphics, gdip::SmoothingModeAntiAlias);
  }
  // The class owns raw GDI+ handles; a copy would release them a second time.
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture() {
    // The graphics object draws on the bitmap, so it goes first.
    if (m_graphics != nullptr) gdip::GdipDeleteGraphics(m_graphics);
    if (m_bitmap != nullptr) gdip::GdipDisposeImage(m_bitmap);
  }

  void rect(float x, float y, float w, float h, ARGB colour) {
    gdip::GpSolidFill* brush = nullptr;
    gdip::GdipCreateSolidFill(colour, &brush);
    // Rectangles cover whole pixels: no smoothing at their edges.
    gdip::GdipSetSmoothingMode(m_graphics, gdip::SmoothingModeNone);
    gdip::GdipFillRectangle(m_graphics, brush, x, y, w, h);
    // Smoothing is switched back on because the other shapes rely on the mode set in the
    // constructor.
    gdip::GdipSetSmoothingMode(m_graphics, gdip::SmoothingModeAntiAlias);
    gdip::GdipDeleteBrush(brush);
  }
  void polygon(std::initializer_list<GpPointF> points, ARGB colour) {
    gdip::GpSolidFill* brush = nullptr;
    gdip::GdipCreateSolidFill(colour, &brush);
    gdip::GdipFillPolygon(m_graphics, brush, points.begin(), static_cast<std::int32_t>(points.size()),
                          gdip::FillModeAlternate);
    gdip::GdipDeleteBrush(brush);
  }
  void ellipse(float x, float y, float w, float h, ARGB colour) {
    gdip::GpSolidFill* brush = nullptr;
    gdip::GdipCreateSolidFill(colour, &brush);
    gdip::GdipFillEllipse(m_graphics, brush, x, y, w, h);
    gdip::GdipDeleteBrush(brush);
  }
  void lines(std::initializer_list<GpPointF> points, ARGB colour, float width) {
    gdip::GpPen* pen = nullptr;
    gdip::GdipCreatePen1(colour, width, gdip::UnitPixel, &pen);
    gdip::GdipDrawLines(m_graphics, pen, points.begin(), static_cast<std::int32_t>(points.size()));
    gdip::GdipDeletePen(pen);
  }
  void ring(float x, float y, float w, float h, ARGB colour) {
    gdip::GpPen* pen = nullptr;
    gdip::GdipCreatePen1(colour, 1, gdip::UnitPixel, &pen);
    gdip::GdipDrawEllipse(m_graphics, pen, x, y, w, h);
    gdip::GdipDeletePen(pen);
  }
  void outline(float x, float y, float w, float h, ARGB colour, float width) {
    gdip::GpPen* pen = nullptr;
    gdip::GdipCreatePen1(colour, width, gdip::UnitPixel, &pen);
    gdip::GdipDrawRectangle(m_graphics, pen, x, y, w, h);
    gdip::GdipDeletePen(pen);
  }
  void horizontal_gradient(float x, float y, float w, float h, ARGB from, ARGB to) {
    // Both points have the same y, so the colour changes only from left to right, and the brush
    // spans exactly the filled rectangle.
    const GpPointF a{x, y};
    const GpPointF b{x + w, y};
    gdip::GpLineGradient* brush = nullptr;
    gdip::GdipCreateLineBrush(&a, &b, from, to, gdip::WrapModeTileFlipX, &brush);
    gdip::GdipFillRectangle(m_graphics, brush, x, y, w, h);
    gdip::GdipDeleteBrush(brush);
  }
  // A band across the whole width in one colour that fades out towards both ends.
  void centre_band(float y, float h, float width, ARGB colour) {
    const GpPointF a{0, y};
    // The brush covers just the left half; TileFlipX mirrors it over the right half. For a width
    // of 481 the colour peaks at 240.5 and is clear at both ends.
    const GpPointF b{width / 2, y};
    gdip::GpLineGradient* brush = nullptr;
    // Masking off the alpha keeps the same red, green and blue at the clear end, so only the
    // opacity fades: 0x80FFFFFF starts from 0x00FFFFFF.
    gdip::GdipCreateLineBrush(&a, &b, colour & 0x00FFFFFF, colour, gdip::WrapModeTileFlipX, &brush);
    gdip::GdipSetSmoothingMode(m_graphics, gdip::SmoothingModeNone);
    gdip::GdipFillRectangle(m_graphics, brush, 0, y, width, h);
    gdip::GdipSetSmoothingMode(m_graphics, gdip::SmoothingModeAntiAlias);
    gdip::GdipDeleteBrush(brush);
  }
  Bytes png() { return encode_png(m_bitmap); }

 private:
  gdip::GpBitmap* m_bitmap = nullptr;
  gdip::GpGraphics* m_graphics = nullptr;
};

Bytes arrow() {
  Picture p(7, 5);
  p.polygon({{0, 0}, {7, 0}, {3.5f, 4.5f}}, DARK);
  return p.png();
}

// The points are fractions of the size, so one shape serves several sizes. At 13 by 12 the stroke
// runs from (1.95, 6) through (5.46, 9.36) to (11.44, 2.4).
Bytes check_mark(int width, int height) {
  Picture p(width, height);
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  p.lines({{w * 0.15f, h * 0.5f}, {w * 0.42f, h * 0.78f}, {w * 0.88f, h * 0.2f}}, DARK, 2);
  return p.png();
}

// The drop-down list's arrow: a grey triangle pointing right over columns 2 to 9, which the list
// turns to point down or up.
Bytes dropdown_arrow() {
  constexpr ARGB ARROW_GREY = 0xFF777777;
  Picture p(10, 10);
  p.polygon({{2, 1}, {9.5F, 5}, {2, 9}}, ARROW_GREY);
  return p.png();
}

Bytes radio_mark() {
  Picture p(14, 14);
  // 4 + 6 + 4 = 14, so the dot sits in the middle of the picture.
  p.ellipse(4, 4, 6, 6, DARK);
  return p.png();
}

// The square scroll bar's arrow glyph: a downward chevron of two three-pixel strokes meeting
// below the middle, on clear ground.
Bytes scroll_bar_piece() {
  constexpr ARGB CHEVRON = 0xFF98C1D6;
  struct Run {
    float x, y, width;
  };
  Picture p(14, 14);
  // One-pixel-high runs for rows 5 to 9, mirrored about x = 7. In row 7 the two three-pixel
  // strokes touch and become one run of six, and the rows below narrow to 4 and 2 as they overlap.
  for (const Run r : {Run{2, 5, 3}, Run{9, 5, 3}, Run{3, 6, 3}, Run{8, 6, 3}, Run{4, 7, 6}, Run{5, 8, 4}, Run{6, 9, 2}}) {
    p.rect(r.x, r.y, r.width, 1, CHEVRON);
  }
  return p.png();
}

Bytes progress_piece(int width, int height) {
  Picture p(width, height);
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  // The bar takes the middle half of the height and grows from clear at the left to alpha C0 at
  // the right. At a height of 28 it spans y = 7 to 21, with the light streak from 12.6 to 15.4.
  p.horizontal_gradient(0, h * 0.25f, w, h * 0.5f, 0x0030A0FF, 0xC030A0FF);
  p.rect(0, h * 0.45f, w, h * 0.1f, 0xE0FFFFFF);
  return p.png();
}

// A white line with a glow above and below it and a faint shadow under it, fading out towards both
// ends; the first and last rows are clear.
Bytes glow_line() {
  constexpr float kWidth = 481;
  Picture p(481, 7);
  p.centre_band(1, 1, kWidth, 0x80FFFFFF);
  p.centre_band(2, 1, kWidth, WHITE);
  p.centre_band(3, 1, kWidth, 0xA0E0E0E0);
  p.centre_band(4, 1, kWidth, 0x40000000);
  p.centre_band(5, 1, kWidth, 0x20000000);
  return p.png();
}

// Caption-button glyphs, drawn into a frame at (x, 0) of width w.
enum class Glyph { Close, Maximize, Minimize, Menu, Skin, Restore };

// The vertical centre is fixed at 10 because caption sheets are 20 pixels high; only the
// horizontal centre depends on the frame. In a 28-pixel frame at x = 0 the close cross runs from
// (10, 6) to (18, 14).
void glyph(Picture& p, Glyph g, float x, float w, ARGB colour) {
  const float cx = x + w / 2;
  constexpr float cy = 10;
  switch (g) {
    case Glyph::Close:
      p.lines({{cx - 4, cy - 4}, {cx + 4, cy + 4}}, colour, 1.5f);
      p.lines({{cx + 4, cy - 4}, {cx - 4, cy + 4}}, colour, 1.5f);
      break;
    case Glyph::Maximize:
      p.outline(cx - 4.5f, cy - 4.5f, 9, 9, colour, 1.2f);
      break;
    case Glyph::Restore:
      p.outline(cx - 4.5f, cy - 2.5f, 7, 7, colour, 1.2f);
      // The back window is an open line that starts on the front box's top edge and ends on its
      // right edge, so the part behind the box is not drawn.
      p.lines({{cx - 2.5f, cy - 2.5f}, {cx - 2.5f, cy - 4.5f}, {cx + 4.5f, cy - 4.5f}, {cx + 4.5f, cy + 2.5f},
               {cx + 2.5f, cy + 2.5f}},
              colour, 1.2f);
      break;
    case Glyph::Minimize:
      p.rect(cx - 4.5f, cy + 2, 9, 1.5f, colour);
      break;
    case Glyph::Menu:
      for (float dy : {-3.5f, 0.0f, 3.5f}) p.rect(cx - 4.5f, cy + dy - 0.6f, 9, 1.2f, colour);
      break;
    case Glyph::Skin:
      p.polygon({{cx, cy - 5}, {cx + 5, cy}, {cx, cy + 5}, {cx - 5, cy}}, colour);
      break;
  }
}

// One button's four looks, normal, hot, pressed and disabled, from `first` on.
struct FrameRun {
  Glyph glyph;
  // Three frames leave out the disabled look, since the states are drawn in order from normal.
  int frames;   // 3 or 4
  int width;
  bool danger;  // the close button turns red when hot
};

// sheet_width must equal all frame widths plus one column between neighbours, as the bitmap does
// not grow. The 554-pixel sheet is 3 * 39 + 15 * 28 = 537 plus 17 columns; the 925-pixel one is 26
// * 28 + 4 * 42 = 896 plus 29.
Bytes caption_sheet(int sheet_width, ARGB key, std::initializer_list<FrameRun> runs) {
  Picture p(sheet_width, 20);
  float x = 0;
  for (const FrameRun& run : runs) {
    for (int state = 0; state < run.frames; ++state) {
      // No column comes before the first frame. With 39-pixel frames the first covers x = 0 to 38,
      // the key column is 39 and the second frame starts at 40.
      if (x > 0) {
        // The one-pixel key-colour column between frames; the frames' own background stays
        // transparent, never the key colour.
        p.rect(x, 0, 1, 20, key);
        x += 1;
      }
      const auto w = static_cast<float>(run.width);
      ARGB ink = WHITE;
      // Hot and pressed backgrounds are filled before the glyph, which would otherwise be covered.
      if (state == 1) p.rect(x, 0, w, 20, run.danger ? 0xFFE04343 : 0x40FFFFFF);
      if (state == 2) p.rect(x, 0, w, 20, run.danger ? 0xFFB02A2A : 0x28000000);
      // The disabled look has no background of its own, just the white glyph at about half
      // opacity.
      if (state == 3) ink = 0x80FFFFFF;
      glyph(p, run.glyph, x, w, ink);
      x += w;
    }
  }
  return p.png();
}

// Frames of equal width side by side, each followed by a marker column of the list key colour.
template <class DrawFrame>
Bytes mark_strip(int frames, int frame_width, int height, DrawFrame draw_frame) {
  // The last frame has no marker column, hence the - 1: six frames of 21 pixels take 6 * 22 - 1 =
  // 131.
  Picture p(frames * (frame_width + 1) - 1, height);
  for (int i = 0; i < frames; ++i) {
    const auto left = static_cast<float>(i * (frame_width + 1));
    // The callback gets frame numbers from 1, while positions count from 0: frame 3 of the
    // 21-pixel strip starts at x = 44.
    draw_frame(p, i + 1, left);
    if (i + 1 < frames) p.rect(left + static_cast<float>(frame_width), 0, 1, static_cast<float>(height), LIST_KEY);
  }
  return p.png();
}

Bytes check_box_strip() {
  constexpr ARGB MARK_GREY = 0xFF777777;
  // Frame 1 is a large tick, 3 and 4 a smaller one, and 2, 5 and 6 an empty box. Each shape adds
  // x, because the callback draws in strip coordinates.
  return mark_strip(6, 21, 20, [](Picture& p, int frame, float x) {
    if (frame == 1) {
      p.lines({{x + 3, 10}, {x + 8, 16}, {x + 19, 2}}, MARK_GREY, 2.5f);
    } else if (frame == 3 || frame == 4) {
      p.lines({{x + 6, 10}, {x + 9, 13}, {x + 15, 6}}, MARK_GREY, 2);
    } else {
      p.outline(x + 3.5f, 3.5f, 13, 13, MARK_GREY, 1);
    }
  });
}

Bytes radio_strip() {
  constexpr ARGB RING_GREY = 0xFF929292;
  // Frames 2 and 3 hold a filled disc, the others a ring; both are centred on x + 7 in the
  // 14-pixel frame.
  return mark_strip(5, 14, 14, [](Picture& p, int frame, float x) {
    if (frame == 2 || frame == 3) {
      p.ellipse(x + 3, 3, 8, 8, RING_GREY);
    } else {
      p.ring(x + 0.5f, 0.5f, 13, 13, RING_GREY);
    }
  });
}

}  // namespace

// The object is created on the first call and every caller gets the same one; the drawn pictures
// are in it only after load_builtin_images().
BuiltinImages& builtin_images() {
  static BuiltinImages images;
  return images;
}

// Calling it again draws everything anew and replaces the stored bytes.
void load_builtin_images() {
  BuiltinImages& b = builtin_images();
  b.arrow_image = arrow();
  b.check_box_mark_image = check_mark(13, 12);
  b.dropdown_arrow_image = dropdown_arrow();
  b.menu_radio_image = radio_mark();
  // The same tick as the check box mark, scaled to 14 by 14 to match the radio mark's size.
  b.menu_check_image = check_mark(14, 14);
  b.check_box_strip = check_box_strip();
  b.radio_strip = radio_strip();
  b.scroll_bar_image = scroll_bar_piece();
  // The three pieces differ only in size, since the gradient and streak are placed by fractions of
  // the height.
  b.progress_images[0] = progress_piece(161, 28);
  b.progress_images[1] = progress_piece(90, 24);
  b.progress_images[2] = progress_piece(126, 23);
  b.glow_line_image = glow_line();
  // Style 0: frames 1-5 spare, 6-9 skin, 10 spare, 11-14 menu, 15-18 minimise, 19-22 maximise,
  // 23-26 restore (28 pixels wide), 27-30 close (42 pixels wide).
  b.caption_sprites = caption_sheet(925, CAPTION_KEY,
                                    {{Glyph::Menu, 4, 28, false},
                                     {Glyph::Skin, 1, 28, false},
                                     {Glyph::Skin, 4, 28, false},
                                     {Glyph::Menu, 1, 28, false},
                                     {Glyph::Menu, 4, 28, false},
                                     {Glyph::Minimize, 4, 28, false},
                                     {Glyph::Maximize, 4, 28, false},
                                     {Glyph::Restore, 4, 28, false},
                                     {Glyph::Close, 4, 42, true}});
  // Style 1: close 1-3 (39 pixels wide), maximise 4-6, restore 7-9, minimise 10-12, menu 13-15,
  // skin 16-18 (28 pixels wide); no disabled frames.
  b.caption_sprites_alt = caption_sheet(554, LIST_KEY,
                                        {{Glyph::Close, 3, 39, true},
                                         {Glyph::Maximize, 3, 28, false},
                                         {Glyph::Restore, 3, 28, false},
                                         {Glyph::Minimize, 3, 28, false},
                                         {Glyph::Menu, 3, 28, false},
                                         {Glyph::Skin, 3, 28, false}});
}

}  // namespace toolkit
