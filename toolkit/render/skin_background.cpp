#include "toolkit/render/skin_background.h"

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "toolkit/base/color.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/rounded_rect_path.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/gdip_image.h"
#include "toolkit/graphics/skin_helpers.h"
#include "toolkit/render/compositor.h"
#include "toolkit/render/window_extras.h"

namespace toolkit {

namespace {

struct Placement {
  std::int32_t x, y, width, height;
};

// Where a picture of w x h goes in a working area of width x height with the frame offset.
Placement place_picture(std::int32_t mode, std::int32_t width, std::int32_t height, std::int32_t w, std::int32_t h,
                        std::int32_t dx, std::int32_t dy) {
  switch (mode) {
    case PICTURE_TOP_RIGHT: return {width - w - dx, dy, w, h};
    case PICTURE_CENTRED: return {(width - w) / 2, (height - h) / 2, w, h};
    case PICTURE_STRETCHED: return {dx, dy, width - 2 * dx, height - 2 * dy};
    default: return {dx, dy, w, h};
  }
}

// Blends the overlays into `target` (a DC of the working size).
void draw_overlays(SkinWindow& window, std::vector<BackgroundOverlay>& overlays, win::HDC target, std::int32_t width,
                   std::int32_t height) {
  if (overlays.empty()) return;
  const win::HDC scratch = create_memory_dc(make_rect(0, 0, width, height));
  Canvas canvas;
  canvas.create_from_hdc(scratch, std::nullopt, 0, window.hwnd());
  for (BackgroundOverlay& o : overlays) {
    if (o.source == OverlaySource::Dc) {
      alpha_blend(target, o.x, o.y, o.width, o.height, o.source_dc, 0, 0, std::min(o.source_width, o.width),
                  std::min(o.source_height, o.height), o.alpha);
    } else {
      o.painter.set_bounds(o.x, o.y, o.width, o.height);
      o.painter.paint_normal(canvas);
      alpha_blend(target, o.x, o.y, o.width, o.height, scratch, o.x, o.y, o.width, o.height, o.alpha);
    }
  }
  canvas.release();
  delete_dc(scratch);
}

void add_rect(gdip::GpPath* path, float x, float y, float w, float h) { gdip::GdipAddPathRectangle(path, x, y, w, h); }

// One border line: a rounded rectangle with the corner when `round`, else a plain one.
void stroke(Canvas& canvas, gdip::GpPen* pen, std::uint32_t colour, float x, float y, float w, float h, bool round,
            std::int32_t corner) {
  gdip::GpPath* path = nullptr;
  gdip::GdipCreatePath(gdip::FillModeAlternate, &path);
  if (round) {
    add_round_rect_path(path, x, y, w, h, corner);
  } else {
    add_rect(path, x, y, w, h);
  }
  gdip::GdipSetPenColor(pen, colour);
  canvas.draw_path(pen, path);
  gdip::GdipDeletePath(path);
}

// What one drawing of a window's background works with.
struct BackgroundDraw {
  BackgroundDraw(SkinWindow& w, Canvas& c) : window(w), f(w.fields()), x(WindowExtras::of(w)), canvas(c) {}

  SkinWindow& window;
  SkinWindowFields& f;
  WindowExtras& x;
  Canvas& canvas;
  win::HWND hwnd = 0;
  win::HDC layer = 0;
  gdip::GpGraphics* g = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  float fw = 0;
  float fh = 0;
  SkinState shadow;
  bool has_shadow = false;
  bool layered = false;
  bool maximised = false;
  bool border = false;
  bool round_corners = false;
  bool single_line = false;
  std::int32_t corner = 0;
  // The window's shape: the colour fills it, and outside it a layered window is transparent.
  gdip::GpPath* shape = nullptr;
  // The background picture, its size, and its offset from the frame.
  bool has_picture = false;
  bool nine_slice = false;
  GdipImage picture;
  std::int32_t pw = 0;
  std::int32_t ph = 0;
  std::int32_t dx = 0;
  std::int32_t dy = 0;
};

// The working size (the window's own size when it has one, else its client area), the layer with
// no clip, and the frame's options.
void start_background(BackgroundDraw& d) {
  SkinWindowFields& f = d.f;
  d.hwnd = d.window.hwnd();
  win::RECT client{};
  win::GetClientRect(d.hwnd, &client);
  d.width = client.right;
  d.height = client.bottom;
  if (f.window_width != 0 && f.window_height != 0) {
    d.width = f.window_width;
    d.height = f.window_height;
  }
  d.layer = d.x.background_layer();
  d.g = d.canvas.graphics();
  win::SelectClipRgn(d.layer, 0);
  gdip::GdipResetClip(d.g);

  d.has_shadow = d.window.refresh_shadow(&d.shadow) != 0;
  d.layered = f.layered;
  d.maximised = f.is_maximized;
  d.border = f.rounded;
  d.round_corners = f.border_option != 0;
  d.single_line = f.frame_option != 0;
  d.corner = f.corner_radius;
  d.fw = static_cast<float>(d.width);
  d.fh = static_cast<float>(d.height);
}

// The shape: inside the skin's shadow, inside the border lines, or the whole working area.
void make_shape(BackgroundDraw& d) {
  gdip::GdipCreatePath(gdip::FillModeAlternate, &d.shape);
  const float fw = d.fw;
  const float fh = d.fh;
  if (d.has_shadow) {
    d.shadow.set_bounds(0, 0, d.width, d.height);
    const std::int32_t r = d.shadow.corner_radius();
    const float s = static_cast<float>(d.shadow.border_width());
    if (d.layered && d.maximised) {
      add_round_rect_path(d.shape, -1, -1, fw + 1, fh + 1, r);
    } else if (d.layered) {
      add_round_rect_path(d.shape, s - 1, s - 1, fw - 2 * s + 1, fh - 2 * s + 1, r);
    } else {
      add_rect(d.shape, 0, 0, fw, fh);
    }
    gdip::GdipSetClipPath(d.g, d.shape, gdip::CombineModeReplace);
  } else if (d.border && d.layered) {
    const float e = d.maximised ? 1.0F : 2.0F;
    const float c = static_cast<float>(d.corner);
    if (d.round_corners && d.single_line) {
      add_rounded_rect_path(d.shape, 0, 0, fw - 1, fh - 1, c);
    } else if (d.round_corners) {
      add_rounded_rect_path(d.shape, 1, 1, fw - 1 - e, fh - 1 - e, c);
    } else if (d.single_line) {
      add_rect(d.shape, 0, 0, fw - 1, fh - 1);
    } else {
      add_rect(d.shape, 1, 1, fw - 1 - e, fh - 1 - e);
    }
  } else {
    add_rect(d.shape, 0, 0, fw, fh);
  }
}

// The background colour over the shape, at the window's opacity where the window is layered or
// embedded.
void fill_colour(BackgroundDraw& d) {
  SkinWindowFields& f = d.f;
  if (f.background_colour < 0) return;
  gdip::GpSolidFill* brush = nullptr;
  const std::int32_t alpha = d.layered || f.is_embedded ? f.opacity : 255;
  gdip::GdipCreateSolidFill(color_to_argb(static_cast<std::uint32_t>(f.background_colour), alpha), &brush);
  d.canvas.fill_path(brush, d.shape);
  gdip::GdipDeleteBrush(brush);
}

// The picture: a nine-slice skin sized to the working area, or the stored picture and its size.
void load_picture(BackgroundDraw& d) {
  SkinWindowFields& f = d.f;
  d.has_picture = !f.background_image.empty();
  d.nine_slice = d.has_picture && f.background_nine_slice;
  if (d.nine_slice) {
    f.background_skin.set_bounds(0, 0, d.width, d.height);
  } else if (d.has_picture) {
    d.picture.load_from_stream(f.background_image);
    if (d.picture.handle() != nullptr) {
      gdip::UINT w = 0;
      gdip::UINT h = 0;
      gdip::GdipGetImageWidth(d.picture.handle(), &w);
      gdip::GdipGetImageHeight(d.picture.handle(), &h);
      d.pw = static_cast<std::int32_t>(w);
      d.ph = static_cast<std::int32_t>(h);
    }
  }
  d.dx = d.has_shadow && d.layered ? f.border_width : 0;
  d.dy = d.dx;
}

// A layered window's picture, blended into the layer at the window's opacity (a nine-slice skin
// painted within the shape first).
void blend_layered_picture(BackgroundDraw& d) {
  SkinWindowFields& f = d.f;
  win::HDC source = d.x.picture_dc.get();
  win::HDC scratch = 0;
  if (d.nine_slice) {
    scratch = create_memory_dc(make_rect(0, 0, d.width, d.height));
    Canvas skin_canvas;
    skin_canvas.create_from_hdc(scratch, std::nullopt, 0, d.hwnd);
    gdip::GdipSetClipPath(skin_canvas.graphics(), d.shape, gdip::CombineModeReplace);
    f.background_skin.paint_normal(skin_canvas);
    skin_canvas.release();
    d.pw = d.width;
    d.ph = d.height;
    f.background_mode = PICTURE_TOP_LEFT;
    source = scratch;
  }
  const Placement p = place_picture(f.background_mode, d.width, d.height, d.pw, d.ph, d.dx, d.dy);
  alpha_blend_constant(d.layer, p.x, p.y, p.width, p.height, source, 0, 0, d.pw, d.ph, f.opacity);
  delete_dc(scratch);
}

// A layered window: the picture, everything outside the shape transparent, then the shadow and
// the overlays blended over a copy of the layer.
void draw_layered(BackgroundDraw& d) {
  SkinWindowFields& f = d.f;
  if (d.has_picture) blend_layered_picture(d);
  // Everything outside the shape becomes transparent.
  gdip::GdipResetClip(d.g);
  gdip::GdipSetClipPath(d.g, d.shape, gdip::CombineModeExclude);
  gdip::GdipGraphicsClear(d.g, 0x00000000);
  gdip::GdipResetClip(d.g);
  const win::HDC target = create_memory_dc(make_rect(0, 0, d.width, d.height));
  win::BitBlt(target, 0, 0, d.width, d.height, d.layer, 0, 0, win::SRCCOPY);
  if (d.has_shadow && !d.maximised) {
    Canvas shadow_canvas;
    shadow_canvas.create_from_hdc(target, std::nullopt, 0, d.hwnd);
    d.shadow.paint_normal(shadow_canvas);
    shadow_canvas.release();
  }
  draw_overlays(d.window, d.x.overlays, target, d.width, d.height);
  // The layer already holds the background: what is blended back is the copy plus the frame and
  // the overlays, at the window's opacity.
  alpha_blend_constant(d.layer, 0, 0, d.width, d.height, target, 0, 0, d.width, d.height, f.opacity);
  delete_dc(target);
}

// Any other window: the nine-slice skin, the placed picture or the tiled one, then (not layered)
// the overlays.
void draw_unlayered(BackgroundDraw& d) {
  SkinWindowFields& f = d.f;
  WindowExtras& x = d.x;
  if (d.nine_slice) {
    gdip::GdipSetClipPath(d.g, d.shape, gdip::CombineModeReplace);
    f.background_skin.paint_normal(d.canvas);
  } else if (x.picture_dc && f.background_mode >= PICTURE_TOP_LEFT && f.background_mode <= PICTURE_STRETCHED) {
    const Placement p =
        place_picture(f.background_mode, d.width, d.height, x.picture_width, x.picture_height, d.dx, d.dy);
    alpha_blend(d.layer, p.x, p.y, p.width, p.height, x.picture_dc.get(), 0, 0, x.picture_width, x.picture_height,
                f.opacity);
  } else if (f.background_mode == PICTURE_TILED && d.has_picture && d.picture.handle() != nullptr) {
    const auto fdx = static_cast<float>(d.dx);
    const auto fdy = static_cast<float>(d.dy);
    gdip::GpTexture* texture = nullptr;
    gdip::GdipCreateTexture(d.picture.handle(), gdip::WrapModeTile, &texture);
    gdip::GdipTranslateTextureTransform(texture, fdx, fdy, gdip::MatrixOrderPrepend);
    d.canvas.fill_rectangle(texture, fdx, fdy, d.fw - 2.0F * fdx, d.fh - 2.0F * fdy);
    gdip::GdipDeleteBrush(texture);
  }
  if (!d.layered) draw_overlays(d.window, d.x.overlays, d.layer, d.width, d.height);
}

// The border lines of a layered window: one or two outer lines and an inner one, smoothed but
// for the innermost.
void stroke_layered_border(BackgroundDraw& d, gdip::GpPen* pen, std::uint32_t outer, std::uint32_t inner) {
  const float fw = d.fw;
  const float fh = d.fh;
  const bool round = d.round_corners;
  const float k = d.maximised ? 0.0F : 1.0F;
  const float e = d.maximised ? 1.0F : 2.0F;
  const float i = d.maximised ? 3.0F : 4.0F;
  if (!d.single_line) stroke(d.canvas, pen, outer, 0, 0, fw - k, fh - k, round, d.corner);
  if (d.single_line) {
    stroke(d.canvas, pen, inner, 0, 0, fw - 1, fh - 1, round, d.corner);
    stroke(d.canvas, pen, outer, 0, 0, fw - 1, fh - 1, round, d.corner);
  } else {
    stroke(d.canvas, pen, inner, 1, 1, fw - 1 - e, fh - 1 - e, round, d.corner);
    stroke(d.canvas, pen, outer, 1, 1, fw - 1 - e, fh - 1 - e, round, d.corner);
  }
  gdip::GdipSetSmoothingMode(d.g, gdip::SmoothingModeDefault);
  gdip::GdipSetInterpolationMode(d.g, gdip::InterpolationModeDefault);
  if (!d.single_line) {
    if (round) {
      stroke(d.canvas, pen, inner, 2, 2, fw - 1 - i, fh - 1 - i, true, d.corner);
    } else {
      stroke(d.canvas, pen, inner, 2, 2, fw - 5, fh - 5, false, d.corner);
    }
  }
}

// The border lines of a window with a border, in the frame's two colours.
void draw_border_lines(BackgroundDraw& d) {
  if (!d.border) return;
  SkinWindowFields& f = d.f;
  gdip::GdipResetClip(d.g);
  gdip::GdipSetSmoothingMode(d.g, gdip::SmoothingModeAntiAlias);
  gdip::GdipSetInterpolationMode(d.g, gdip::InterpolationModeHighQuality);
  gdip::GpPen* pen = nullptr;
  gdip::GdipCreatePen1(0, 1, gdip::UnitWorld, &pen);
  const std::uint32_t outer = color_to_argb(static_cast<std::uint32_t>(f.border_colour), f.border_alpha);
  const std::uint32_t inner = color_to_argb(static_cast<std::uint32_t>(f.frame_colour_2), f.frame_alpha_2);
  if (d.layered) {
    stroke_layered_border(d, pen, outer, inner);
  } else {
    const bool round = d.round_corners;
    stroke(d.canvas, pen, inner, 0, 0, d.fw - 1, d.fh - 1, round, d.corner - 1);
    stroke(d.canvas, pen, outer, 0, 0, d.fw - 1, d.fh - 1, round, d.corner - 1);
    if (!d.single_line) stroke(d.canvas, pen, inner, 1, 1, d.fw - 3, d.fh - 3, round, d.corner);
  }
  gdip::GdipDeletePen(pen);
}

}  // namespace

void draw_skin_background(SkinWindow& window, Canvas& canvas) {
  BackgroundDraw d(window, canvas);
  start_background(d);
  make_shape(d);
  fill_colour(d);
  load_picture(d);
  if (d.layered && d.f.opacity > 0) {
    draw_layered(d);
  } else {
    draw_unlayered(d);
  }
  draw_border_lines(d);
  gdip::GdipDeletePath(d.shape);
  d.picture.dispose();
  d.shadow.clear();
}

}  // namespace toolkit
