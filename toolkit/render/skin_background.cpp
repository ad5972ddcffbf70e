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

}  // namespace

void draw_skin_background(SkinWindow& window, Canvas& canvas) {
  SkinWindowFields& f = window.fields();
  WindowExtras& x = WindowExtras::of(window);
  const win::HWND hwnd = window.hwnd();
  win::RECT client{};
  win::GetClientRect(hwnd, &client);
  std::int32_t width = client.right;
  std::int32_t height = client.bottom;
  if (f.window_width != 0 && f.window_height != 0) {
    width = f.window_width;
    height = f.window_height;
  }
  const win::HDC layer = x.background_layer();
  gdip::GpGraphics* g = canvas.graphics();
  win::SelectClipRgn(layer, 0);
  gdip::GdipResetClip(g);

  SkinState shadow;
  const bool has_shadow = window.refresh_shadow(&shadow) != 0;
  const bool layered = f.layered;
  const bool maximised = f.is_maximized;
  const bool border = f.rounded;
  const bool round_corners = f.border_option != 0;
  const bool single_line = f.frame_option != 0;
  const std::int32_t corner = f.corner_radius;
  const float fw = static_cast<float>(width);
  const float fh = static_cast<float>(height);

  // The shape.
  gdip::GpPath* shape = nullptr;
  gdip::GdipCreatePath(gdip::FillModeAlternate, &shape);
  if (has_shadow) {
    shadow.set_bounds(0, 0, width, height);
    const std::int32_t r = shadow.corner_radius();
    const float s = static_cast<float>(shadow.border_width());
    if (layered && maximised) {
      add_round_rect_path(shape, -1, -1, fw + 1, fh + 1, r);
    } else if (layered) {
      add_round_rect_path(shape, s - 1, s - 1, fw - 2 * s + 1, fh - 2 * s + 1, r);
    } else {
      add_rect(shape, 0, 0, fw, fh);
    }
    gdip::GdipSetClipPath(g, shape, gdip::CombineModeReplace);
  } else if (border && layered) {
    const float d = maximised ? 1.0F : 2.0F;
    const float c = static_cast<float>(corner);
    if (round_corners && single_line) {
      add_rounded_rect_path(shape, 0, 0, fw - 1, fh - 1, c);
    } else if (round_corners) {
      add_rounded_rect_path(shape, 1, 1, fw - 1 - d, fh - 1 - d, c);
    } else if (single_line) {
      add_rect(shape, 0, 0, fw - 1, fh - 1);
    } else {
      add_rect(shape, 1, 1, fw - 1 - d, fh - 1 - d);
    }
  } else {
    add_rect(shape, 0, 0, fw, fh);
  }

  // Colour.
  if (f.background_colour >= 0) {
    gdip::GpSolidFill* brush = nullptr;
    const std::int32_t alpha = layered || f.is_embedded ? f.opacity : 255;
    gdip::GdipCreateSolidFill(color_to_argb(static_cast<std::uint32_t>(f.background_colour), alpha), &brush);
    canvas.fill_path(brush, shape);
    gdip::GdipDeleteBrush(brush);
  }

  // Picture.
  const bool has_picture = !f.background_image.empty();
  const bool nine_slice = has_picture && f.background_nine_slice;
  GdipImage picture;
  std::int32_t pw = 0;
  std::int32_t ph = 0;
  if (nine_slice) {
    f.background_skin.set_bounds(0, 0, width, height);
  } else if (has_picture) {
    picture.load_from_stream(f.background_image);
    if (picture.handle() != nullptr) {
      gdip::UINT w = 0;
      gdip::UINT h = 0;
      gdip::GdipGetImageWidth(picture.handle(), &w);
      gdip::GdipGetImageHeight(picture.handle(), &h);
      pw = static_cast<std::int32_t>(w);
      ph = static_cast<std::int32_t>(h);
    }
  }
  const std::int32_t dx = has_shadow && layered ? f.border_width : 0;
  const std::int32_t dy = dx;

  if (layered && f.opacity > 0) {
    if (has_picture) {
      win::HDC source = x.picture_dc.get();
      win::HDC scratch = 0;
      if (nine_slice) {
        scratch = create_memory_dc(make_rect(0, 0, width, height));
        Canvas skin_canvas;
        skin_canvas.create_from_hdc(scratch, std::nullopt, 0, hwnd);
        gdip::GdipSetClipPath(skin_canvas.graphics(), shape, gdip::CombineModeReplace);
        f.background_skin.paint_normal(skin_canvas);
        skin_canvas.release();
        pw = width;
        ph = height;
        f.background_mode = PICTURE_TOP_LEFT;
        source = scratch;
      }
      const Placement p = place_picture(f.background_mode, width, height, pw, ph, dx, dy);
      alpha_blend_constant(layer, p.x, p.y, p.width, p.height, source, 0, 0, pw, ph, f.opacity);
      delete_dc(scratch);
    }
    // Everything outside the shape becomes transparent.
    gdip::GdipResetClip(g);
    gdip::GdipSetClipPath(g, shape, gdip::CombineModeExclude);
    gdip::GdipGraphicsClear(g, 0x00000000);
    gdip::GdipResetClip(g);
    const win::HDC target = create_memory_dc(make_rect(0, 0, width, height));
    win::BitBlt(target, 0, 0, width, height, layer, 0, 0, win::SRCCOPY);
    if (has_shadow && !maximised) {
      Canvas shadow_canvas;
      shadow_canvas.create_from_hdc(target, std::nullopt, 0, hwnd);
      shadow.paint_normal(shadow_canvas);
      shadow_canvas.release();
    }
    draw_overlays(window, x.overlays, target, width, height);
    // The layer already holds the background: what is blended back is the copy plus the frame and
    // the overlays, at the window's opacity.
    alpha_blend_constant(layer, 0, 0, width, height, target, 0, 0, width, height, f.opacity);
    delete_dc(target);
  } else {
    if (nine_slice) {
      gdip::GdipSetClipPath(g, shape, gdip::CombineModeReplace);
      f.background_skin.paint_normal(canvas);
    } else if (x.picture_dc && f.background_mode >= PICTURE_TOP_LEFT && f.background_mode <= PICTURE_STRETCHED) {
      const Placement p = place_picture(f.background_mode, width, height, x.picture_width, x.picture_height, dx, dy);
      alpha_blend(layer, p.x, p.y, p.width, p.height, x.picture_dc.get(), 0, 0, x.picture_width, x.picture_height,
                  f.opacity);
    } else if (f.background_mode == PICTURE_TILED && has_picture && picture.handle() != nullptr) {
      gdip::GpTexture* texture = nullptr;
      gdip::GdipCreateTexture(picture.handle(), gdip::WrapModeTile, &texture);
      gdip::GdipTranslateTextureTransform(texture, static_cast<float>(dx), static_cast<float>(dy),
                                          gdip::MatrixOrderPrepend);
      canvas.fill_rectangle(texture, static_cast<float>(dx), static_cast<float>(dy), fw - 2.0F * static_cast<float>(dx),
                            fh - 2.0F * static_cast<float>(dy));
      gdip::GdipDeleteBrush(texture);
    }
    if (!layered) draw_overlays(window, x.overlays, layer, width, height);
  }

  // Border lines.
  if (border) {
    gdip::GdipResetClip(g);
    gdip::GdipSetSmoothingMode(g, gdip::SmoothingModeAntiAlias);
    gdip::GdipSetInterpolationMode(g, gdip::InterpolationModeHighQuality);
    gdip::GpPen* pen = nullptr;
    gdip::GdipCreatePen1(0, 1, gdip::UnitWorld, &pen);
    const std::uint32_t outer = color_to_argb(static_cast<std::uint32_t>(f.border_colour), f.border_alpha);
    const std::uint32_t inner = color_to_argb(static_cast<std::uint32_t>(f.frame_colour_2), f.frame_alpha_2);
    if (layered) {
      const float k = maximised ? 0.0F : 1.0F;
      const float d = maximised ? 1.0F : 2.0F;
      const float e = maximised ? 3.0F : 4.0F;
      if (!single_line) stroke(canvas, pen, outer, 0, 0, fw - k, fh - k, round_corners, corner);
      if (single_line) {
        stroke(canvas, pen, inner, 0, 0, fw - 1, fh - 1, round_corners, corner);
        stroke(canvas, pen, outer, 0, 0, fw - 1, fh - 1, round_corners, corner);
      } else {
        stroke(canvas, pen, inner, 1, 1, fw - 1 - d, fh - 1 - d, round_corners, corner);
        stroke(canvas, pen, outer, 1, 1, fw - 1 - d, fh - 1 - d, round_corners, corner);
      }
      gdip::GdipSetSmoothingMode(g, gdip::SmoothingModeDefault);
      gdip::GdipSetInterpolationMode(g, gdip::InterpolationModeDefault);
      if (!single_line) {
        if (round_corners) {
          stroke(canvas, pen, inner, 2, 2, fw - 1 - e, fh - 1 - e, true, corner);
        } else {
          stroke(canvas, pen, inner, 2, 2, fw - 5, fh - 5, false, corner);
        }
      }
    } else {
      stroke(canvas, pen, inner, 0, 0, fw - 1, fh - 1, round_corners, corner - 1);
      stroke(canvas, pen, outer, 0, 0, fw - 1, fh - 1, round_corners, corner - 1);
      if (!single_line) stroke(canvas, pen, inner, 1, 1, fw - 3, fh - 3, round_corners, corner);
    }
    gdip::GdipDeletePen(pen);
  }
  gdip::GdipDeletePath(shape);
  picture.dispose();
  shadow.clear();
}

}  // namespace toolkit
