/*
 * Paints a picture placed, stretched or tiled in a rectangle, under an optional overlay colour and
 * skin frame, and runs a slideshow that fades slides in over it. The picture is kept as bytes and
 * as a surface rendered from them, which must be renewed together. While a show runs, a finished
 * paint is copied into a snapshot; the slide timer picks the next slide and restarts the fade
 * timer, whose ticks compose snapshot and slide and blend them onto the layer. A busy flag keeps
 * paint and transition from running inside each other, and stopping puts the snapshot back.
 */
#include "toolkit/controls/picture_box.h"

#include <algorithm>
#include <utility>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "toolkit/base/color.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/controls/decoded_image.h"
#include "toolkit/core/rounded_rect_path.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/image_helpers.h"
#include "toolkit/render/compositor.h"

namespace toolkit {
namespace {

using support::Value;

// The clip of the frame skin's inner area: (x + b, y + b, width - 2b, height - 2b), rounded by the
// skin's corner radius when it has one.
void clip_to_skin_inside(gdip::GpGraphics* g, const SkinState& skin, float x, float y, float width, float height) {
  const auto b = static_cast<float>(skin.border_width());
  const auto r = static_cast<float>(skin.corner_radius());
  gdip::GpPath* raw = nullptr;
  gdip::GdipCreatePath(gdip::FillModeAlternate, &raw);
  const gdip::GdipPtr<gdip::GpPath> path(raw);
  if (r > 0) {
    add_rounded_rect_path(path.get(), x + b, y + b, width - 2 * b, height - 2 * b, r);
  } else {
    gdip::GdipAddPathRectangle(path.get(), x + b, y + b, width - 2 * b, height - 2 * b);
  }
  // Intersecting narrows whatever clip the graphics already has instead of replacing it.
  gdip::GdipSetClipPath(g, path.get(), gdip::CombineModeIntersect);
}

// Where a picture of pw x ph goes in the rectangle for an own-size or stretched mode; false for the
// tiled mode and for modes that draw no picture.
bool placement(const ImageInRect& a, float pw, float ph, gdip::GpRectF& out) {
  // Only the stretched mode takes the rectangle's size; the other three keep the picture's own. In
  // a box 200 wide at 0, a picture 50 wide starts at 150 when top right and at 75 when centred.
  // One 300 wide starts at -50 when centred, so it reaches past both sides equally.
  switch (a.mode) {
    case PICTURE_TOP_LEFT: out = {a.x, a.y, pw, ph}; return true;
    case PICTURE_TOP_RIGHT: out = {a.x + a.width - pw, a.y, pw, ph}; return true;
    case PICTURE_CENTRED: out = {a.x + (a.width - pw) / 2, a.y + (a.height - ph) / 2, pw, ph}; return true;
    case PICTURE_STRETCHED: out = {a.x, a.y, a.width, a.height}; return true;
    default: return false;
  }
}

void draw_tiled(Canvas& canvas, const ImageInRect& a) {
  const DecodedImage decoded(*a.image);
  if (decoded.handle() == nullptr) return;
  gdip::GpTexture* raw = nullptr;
  // When no texture can be made the picture is left out, but the caller still draws the overlay
  // and the frame.
  if (gdip::GdipCreateTexture(decoded.handle(), gdip::WrapModeTile, &raw) != gdip::Ok) return;
  const gdip::GdipPtr<gdip::GpTexture> texture(raw);
  // A texture repeats from the graphics' origin, so it is moved to make a whole tile start at the
  // rectangle's corner, wherever that lies.
  gdip::GdipTranslateTextureTransform(texture.get(), a.x, a.y, gdip::MatrixOrderPrepend);
  canvas.fill_rectangle(texture.get(), a.x, a.y, a.width, a.height);
}

// The frame's inside as a GDI region, for the blend of a surface, which the graphics' clip does
// not reach.
win::UniqueRegion skin_inside_region(const SkinState& skin, const ImageInRect& a) {
  const std::int32_t b = skin.border_width();
  const std::int32_t r = skin.corner_radius();
  const auto x = static_cast<std::int32_t>(a.x);
  const auto y = static_cast<std::int32_t>(a.y);
  const auto w = static_cast<std::int32_t>(a.width);
  const auto h = static_cast<std::int32_t>(a.height);
  // GDI takes the full width and height of the corner ellipse, so a radius of 5 is passed as 10.
  // It also takes right and bottom edges where the path version takes a width and height: 100 wide
  // at 0 with a border of 3 runs from 3 to 97.
  if (r > 0) return win::UniqueRegion(win::CreateRoundRectRgn(x + b, y + b, x + w - b, y + h - b, 2 * r, 2 * r));
  return win::UniqueRegion(win::CreateRectRgn(x + b, y + b, x + w - b, y + h - b));
}

// Blends the surface onto the destination at r, within the frame's inside when there is a frame;
// the destination's own clip is put back afterwards.
void blend_surface(const ImageInRect& a, const gdip::GpRectF& r, bool framed) {
  // GetClipRgn copies into a region that must already exist, so an empty one is made for it. It
  // answers 1 only when the DC has a clip of its own.
  win::UniqueRegion saved(win::CreateRectRgn(0, 0, 0, 0));
  const bool had_clip = framed && win::GetClipRgn(a.destination, saved.get()) == 1;
  // The DC keeps a copy of the region, so the temporary one may end with this statement. RGN_AND
  // leaves the earlier clip in force as well.
  if (framed) win::ExtSelectClipRgn(a.destination, skin_inside_region(*a.skin, a).get(), win::RGN_AND);
  alpha_blend(a.destination, static_cast<std::int32_t>(r.X), static_cast<std::int32_t>(r.Y),
              static_cast<std::int32_t>(r.Width), static_cast<std::int32_t>(r.Height), a.surface->dc(), 0, 0,
              a.surface->width(), a.surface->height(), 255);
  // Without an earlier clip, a null region removes the frame's clip, which would otherwise cut off
  // later GDI drawing on this DC.
  if (framed) win::SelectClipRgn(a.destination, had_clip ? saved.get() : 0);
}

void draw_picture(Canvas& canvas, const ImageInRect& a, bool framed) {
  if (a.image == nullptr || a.image->empty()) return;
  // Tiling works from the image bytes and is decided before the surface is looked at, so a
  // rotation does not show in this mode.
  if (a.mode == PICTURE_TILED) {
    draw_tiled(canvas, a);
    return;
  }
  // The surface goes first because it holds the picture as already rendered, and its own size
  // decides the placement. Without a DC behind it, the bytes are decoded below and drawn unturned.
  if (a.surface != nullptr && a.surface->dc() != 0) {
    const auto pw = static_cast<float>(a.surface->width());
    const auto ph = static_cast<float>(a.surface->height());
    gdip::GpRectF r{};
    if (!placement(a, pw, ph, r)) return;
    // The blend writes the DC's pixels beside the graphics: what the graphics drew goes first.
    gdip::GdipFlush(canvas.graphics(), gdip::FlushIntentionSync);
    blend_surface(a, r, framed);
    return;
  }
  const DecodedImage decoded(*a.image);
  if (decoded.handle() == nullptr) return;
  gdip::GpRectF r{};
  if (!placement(a, static_cast<float>(decoded.width), static_cast<float>(decoded.height), r)) return;
  canvas.draw_image_scaled(decoded.handle(), r.X, r.Y, r.Width, r.Height);
}

}  // namespace

void draw_image_in_rect(Canvas& canvas, const ImageInRect& a) {
  gdip::GpGraphics* g = canvas.graphics();
  if (g == nullptr) return;
  const bool framed = a.skin != nullptr && a.skin->is_ready();
  if (framed) {
    a.skin->set_bounds(static_cast<std::int32_t>(a.x), static_cast<std::int32_t>(a.y),
                       static_cast<std::int32_t>(a.width) - 1, static_cast<std::int32_t>(a.height) - 1);
    clip_to_skin_inside(g, *a.skin, a.x, a.y, a.width, a.height);
  }
  draw_picture(canvas, a, framed);
  // The overlay covers the picture but is still held inside the frame by the clip.
  if (a.overlay_colour >= 0 && a.overlay_alpha > 0) {
    gdip::GpSolidFill* raw = nullptr;
    gdip::GdipCreateSolidFill(color_to_argb(static_cast<std::uint32_t>(a.overlay_colour), a.overlay_alpha), &raw);
    const gdip::GdipPtr<gdip::GpSolidFill> fill(raw);
    canvas.fill_rectangle(fill.get(), a.x, a.y, a.width, a.height);
  }
  if (framed) {
    // The border lies outside the clip, so the clip has to go before the frame is drawn.
    gdip::GdipResetClip(g);
    a.skin->paint_normal(canvas);
  }
  // This also drops a clip that the caller had set on the graphics; whoever needs one afterwards
  // must set it again.
  gdip::GdipResetClip(g);
}

RotatedImage render_image_surface(const Bytes& image, float degrees) {
  RotatedImage surface;
  surface.render(image, degrees);
  return surface;
}

// --- The object ---------------------------------------------------------------------------------

PictureBox::TurnedPicture::TurnedPicture(const TurnedPicture& other)
    : bytes(other.bytes), rotation(other.rotation), surface(render_image_surface(bytes, rotation)) {}

// The surface is rendered anew from the copied bytes, so the two pictures do not share one. The
// self check spares a needless render.
PictureBox::TurnedPicture& PictureBox::TurnedPicture::operator=(const TurnedPicture& other) {
  if (this != &other) {
    bytes = other.bytes;
    rotation = other.rotation;
    surface = render_image_surface(bytes, rotation);
  }
  return *this;
}

// The timers call back into this object: they end with it (each stops at its own end).
PictureBox::~PictureBox() = default;

void PictureBox::release_members() {
  free_dc();
  m_picture.bytes.clear();
  m_state.slides.clear();
  ControlBase::release_members();
}

std::int32_t PictureBox::create(win::HWND host, const CreateOptions& o) {
  if (const auto answer = begin_create(host)) return *answer;
  m_state.mode = o.mode;
  // The picture and its surface are in place before the control is created, so a paint from then
  // on finds both.
  m_picture.bytes = o.image;
  m_picture.surface = render_image_surface(m_picture.bytes, 0);
  return create_control(host, overlay_box_options(o, CT_PICTURE));
}

std::int32_t PictureBox::create(win::HWND host) { return create(host, CreateOptions{}); }

void PictureBox::set_image(std::optional<Bytes> image, std::optional<std::int32_t> mode, bool refresh) {
  // An absent image keeps the present bytes, while an empty one leaves no picture to draw. The
  // surface must be rendered again after the bytes change, because the paint prefers it and would
  // go on showing the old picture.
  if (image) m_picture.bytes = std::move(*image);
  store_given(m_state.mode, mode);
  m_picture.surface = render_image_surface(m_picture.bytes, 0);
  paint(refresh ? PAINT_FULL : PAINT_QUIET);
}

float PictureBox::set_rotation(float degrees) {
  // Rendering starts from the stored bytes, so angles replace each other and do not add up: 30 and
  // then 45 gives 45, not 75.
  m_picture.rotation = degrees;
  m_picture.surface = render_image_surface(m_picture.bytes, degrees);
  paint(PAINT_FULL);
  return m_picture.rotation;
}

void PictureBox::paint(PaintReason reason) {
  // A paint arriving during another paint or a transition is dropped, not queued. Each way out
  // after the flag is set has to clear it, or later paints would be dropped as well.
  if (m_state.busy) return;
  m_state.busy = true;
  SkinState skin;
  refresh_shadow(&skin);
  ControlPaint paint(*this);
  if (!paint.begin(reason)) {
    // Dropping the snapshot keeps later transitions from composing a slide over an outdated
    // picture.
    m_state.snapshot.reset();
    m_state.busy = false;
    return;
  }
  Canvas& canvas = paint.canvas();
  set_graphics_quality(canvas.graphics(), 1);
  const bool capturing = paint.capturing();
  // The destination is where the surface is blended: the canvas's hook DC when it has one,
  // otherwise the paint's layer.
  draw_image_in_rect(canvas, {.x = 0,
                              .y = 0,
                              .width = static_cast<float>(width()),
                              .height = static_cast<float>(height()),
                              .overlay_colour = back_colour(),
                              .overlay_alpha = second_colour_value(),
                              .image = &m_picture.bytes,
                              .mode = m_state.mode,
                              .skin = &skin,
                              .surface = &m_picture.surface,
                              .destination = canvas.hook_dc() != 0 ? canvas.hook_dc() : paint.layer()});
  paint.end();
  // Taken after the paint has ended, so the snapshot holds the finished picture with no slide on
  // it. A capture leaves the present snapshot as it is.
  if (!capturing && m_state.running) take_snapshot();
  m_state.busy = false;
}

// --- Slideshow ----------------------------------------------------------------------------------

std::int32_t PictureBox::add_slide(const Bytes& image) {
  // The list keeps its own copy of the bytes. Slides are numbered from 1, so the count answered is
  // also the new slide's number.
  m_state.slides.push_back(image);
  return slide_count();
}

void PictureBox::clear_slides() {
  end_slideshow();
  m_state.slides.clear();
  // With the counters at zero and no current slide, the next start begins at slide 1 with a full
  // fade.
  m_state.fade_ticks = 0;
  m_state.fade_alpha = 0;
  m_state.current_slide = 0;
}

void PictureBox::set_slideshow(std::optional<std::int32_t> interval_ms, bool stretch_slides) {
  // A missing interval becomes the default, and one below the minimum is raised to it.
  m_state.interval = std::max(interval_ms.value_or(SLIDESHOW_DEFAULT_INTERVAL_MS), SLIDESHOW_MIN_INTERVAL_MS);
  m_state.stretch_slides = stretch_slides;
  // Set even when there are no slides yet: the start below then does nothing, but showing the
  // window later tries again.
  m_state.running = true;
  start_slideshow();
}

std::int32_t PictureBox::set_current_slide(std::int32_t index) {
  // Only the number changes, and an invalid one is ignored. A fade that is under way draws the new
  // slide from its next tick.
  if (index >= 1 && index <= slide_count()) m_state.current_slide = index;
  return m_state.current_slide;
}

void PictureBox::take_snapshot() {
  // The copy serves twice: fade frames are composed on it, and a stop writes it back to the layer.
  m_state.snapshot.reset(create_image_dc(width(), height()));
  if (const win::HDC layer = offscreen_dc(); layer != 0 && m_state.snapshot) {
    win::BitBlt(m_state.snapshot.get(), 0, 0, width(), height(), layer, 0, 0, win::SRCCOPY);
  }
}

void PictureBox::start_slideshow() {
  // With three slides, 0 becomes 1 and 5 becomes 3. With none, 0 becomes 1 and then 0 again, which
  // ends the start before any timer is touched.
  if (m_state.current_slide < 1) m_state.current_slide = 1;
  if (m_state.current_slide > slide_count()) m_state.current_slide = slide_count();
  if (m_state.current_slide == 0) return;
  take_snapshot();
  // Stopping both first makes a repeated start restart them, and leaves neither running when there
  // is no host window index.
  m_state.slideshow_timer.stop();
  m_state.fade_timer.stop();
  if (host_window_index() < 1) return;
  // The fade runs from where a stop left it: a start fades the current slide in at once.
  m_state.slideshow_timer.start(*this, m_state.interval, [this] { next_slide(); });
  m_state.fade_timer.start(*this, SLIDE_FADE_PERIOD_MS, [this] { next_fade_frame(); });
}

void PictureBox::stop_slideshow(bool clear_running) {
  // Hiding the window passes false, so the flag survives and the next showing takes the show up
  // again.
  if (clear_running) m_state.running = false;
  m_state.slideshow_timer.stop();
  m_state.fade_timer.stop();
  if (const win::HDC layer = offscreen_dc(); layer != 0 && m_state.snapshot) {
    // The layer may hold a slide blended in part or in full; the snapshot overwrites it, which has
    // to happen before the snapshot is freed.
    win::BitBlt(layer, 0, 0, width(), height(), m_state.snapshot.get(), 0, 0, win::SRCCOPY);
  }
  m_state.snapshot.reset();
  refresh();
}

void PictureBox::next_fade_frame() {
  // With N for SLIDE_FADE_STEPS, ticks 1 to N - 1 of a fresh fade each add one alpha step, and
  // tick N goes to 255 whatever the steps add up to. Tick N + 1 draws nothing and only ends the
  // fade.
  if (++m_state.fade_ticks > SLIDE_FADE_STEPS) {
    m_state.fade_timer.stop();
    m_state.fade_ticks = 0;
    m_state.fade_alpha = 0;
    return;
  }
  m_state.fade_alpha = m_state.fade_ticks == SLIDE_FADE_STEPS ? 255 : m_state.fade_alpha + SLIDE_FADE_ALPHA_STEP;
  draw_transition();
}

void PictureBox::next_slide() {
  // After the last of three slides, 3 becomes 4 and wraps to 1. Nothing is drawn here; the new
  // slide appears with the first fade tick. Clearing the counters gives it a full fade even when
  // the previous one was cut short.
  if (++m_state.current_slide > slide_count()) m_state.current_slide = 1;
  m_state.fade_timer.stop();
  m_state.fade_ticks = 0;
  m_state.fade_alpha = 0;
  m_state.fade_timer.start(*this, SLIDE_FADE_PERIOD_MS, [this] { next_fade_frame(); });
}

void PictureBox::draw_transition() {
  // A hidden or busy box loses only this tick's drawing; the fade's counters have already moved
  // on.
  if (visible() == 0 || m_state.busy || m_state.slides.empty()) return;
  const win::HDC layer = offscreen_dc();
  if (layer == 0 || m_state.current_slide < 1 || m_state.current_slide > slide_count()) return;
  m_state.busy = true;
  const std::int32_t w = width();
  const std::int32_t h = height();
  // The frame: the box's own picture with the slide on top. A capture answers with the frame and
  // leaves the layer alone; either way the frame's DC goes with this call.
  win::UniqueDc frame(create_image_dc(w, h));
  if (m_state.snapshot) win::BitBlt(frame.get(), 0, 0, w, h, m_state.snapshot.get(), 0, 0, win::SRCCOPY);
  const bool capturing = capture_pending();
  Canvas canvas;
  if (!canvas.create_from_hdc(frame.get(), std::nullopt, get_index(), get_host_window())) {
    m_state.busy = false;
    return;
  }
  // The inset stays 0 without a ready skin, so slide and blend then cover the whole box.
  std::int32_t c = 0;
  SkinState skin;
  if (refresh_shadow(&skin) != 0 && skin.is_ready()) {
    c = skin.border_width();
    gdip::GpPath* raw = nullptr;
    gdip::GdipCreatePath(gdip::FillModeAlternate, &raw);
    const gdip::GdipPtr<gdip::GpPath> path(raw);
    const auto cf = static_cast<float>(c);
    add_rounded_rect_path(path.get(), cf, cf, static_cast<float>(w) - 2 * cf, static_cast<float>(h) - 2 * cf,
                          static_cast<float>(skin.corner_radius()));
    gdip::GdipSetClipPath(canvas.graphics(), path.get(), gdip::CombineModeIntersect);
  }
  {
    // Slide numbers start at 1 and the vector at 0. An image that cannot be decoded leaves just
    // the snapshot in the frame.
    const DecodedImage slide(m_state.slides[static_cast<std::size_t>(m_state.current_slide - 1)]);
    set_graphics_quality(canvas.graphics(), 1);
    if (slide.handle() != nullptr) {
      const auto cf = static_cast<float>(c);
      if (m_state.stretch_slides) {
        // The slide is one pixel larger than the blended area: with a width of 100 and a border of
        // 3 it is 95 wide, while the blend below copies 94.
        canvas.draw_image_scaled(slide.handle(), cf, cf, static_cast<float>(w - 2 * c + 1),
                                 static_cast<float>(h - 2 * c + 1));
      } else {
        canvas.draw_image_scaled(slide.handle(), cf, cf, static_cast<float>(slide.width),
                                 static_cast<float>(slide.height));
      }
    }
  }
  // GDI reads the frame's DC next, so what GDI+ still holds back must be written first.
  gdip::GdipFlush(canvas.graphics(), gdip::FlushIntentionSync);
  if (capturing) {
    canvas.release();
    // Ownership of the DC passes to the capture, after the canvas on it has been let go. The slide
    // is in it unfaded, because the fade's alpha is applied only in the blend below.
    store_capture(frame.release());
  } else {
    // Inside the frame only: the skin's border stays as the paint drew it.
    alpha_blend_constant(layer, c, c, w - 2 * c, h - 2 * c, frame.get(), c, c, w - 2 * c, h - 2 * c, m_state.fade_alpha);
    finish_paint(layer, canvas);
    canvas.release();
    refresh();
  }
  // Cleared only after the refresh, so a paint called from within it would return at once.
  m_state.busy = false;
}

// --- Messages and reset -------------------------------------------------------------------------

std::optional<win::LRESULT> PictureBox::on_message(win::HWND, win::UINT message, win::WPARAM wparam,
                                                   win::LPARAM) {
  switch (message) {
    case win::WM_SHOWWINDOW:
      if (m_state.running) {
        // A nonzero wparam means the window is being shown, zero that it is being hidden.
        if (wparam > 0) {
          start_slideshow();
        } else {
          stop_slideshow(false);
        }
      }
      break;
    default: break;
  }
  return std::nullopt;
}

// A point left of or above the window wraps round: -1 reaches the handler as 65535.
InputResult PictureBox::on_mouse_move(const MouseEvent& event) {
  // The window's point, each half as the unsigned 16 bits the message carried.
  m_mouse_move_handler.fire(*this, static_cast<std::uint16_t>(event.window_at.x),
                            static_cast<std::uint16_t>(event.window_at.y));
  return INPUT_PASSED;
}

void PictureBox::reset() {
  // The timers stop before the slides and the snapshot that their ticks use are dropped with the
  // old state. The mouse handler is not part of that state and stays.
  m_state.fade_timer.stop();
  m_state.slideshow_timer.stop();
  m_picture.bytes.clear();
  m_picture.surface.free();
  m_state = {};
}

void PictureBox::on_window_end() {
  // The show is ended while its slides and snapshot still exist; the reset then drops them.
  end_slideshow();
  reset();
}

}  // namespace toolkit
