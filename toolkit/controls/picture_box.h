// PictureBox: a windowless control (CT_PICTURE) that shows one picture in its rectangle in one of
// five drawing modes, optionally turned about its centre, under an optional translucent overlay
// colour and inside an optional frame skin. Without a picture it is a plain colour bar: the
// overlay colour at the overlay alpha over its whole rectangle. On top of that it runs a
// slideshow: further pictures that replace each other at a fixed interval, each change shown as a
// 12-step cross-fade over a snapshot of the box's own picture.
//
// draw_image_in_rect is the picture painter the shape box shares; render_image_surface prepares
// the turned copy of a picture that the box blends at every paint instead of decoding again.
//
// The box owns its picture, slides, snapshot and image surface; its overlay colour and alpha are
// the control base's back colour and second colour. Its two timers are ControlTimers, each tick
// calling the box back for what it times (the slide change, a fade frame). User-interface thread
// only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/win/gdi_handles.h"
#include "support/invoke.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/controls/control_event.h"
#include "toolkit/controls/control_timer.h"
#include "toolkit/controls/rotated_image.h"
#include "toolkit/core/skin_window_fields.h"

namespace toolkit {

// Slideshow timing: the interval when none is given and its floor, the cross-fade's period, its
// alpha step and its number of steps (the last one drawn opaque).
inline constexpr std::int32_t SLIDESHOW_DEFAULT_INTERVAL_MS = 3000;
inline constexpr std::int32_t SLIDESHOW_MIN_INTERVAL_MS = 1000;
inline constexpr std::int32_t SLIDE_FADE_PERIOD_MS = 100;
inline constexpr std::int32_t SLIDE_FADE_ALPHA_STEP = 21;
inline constexpr std::int32_t SLIDE_FADE_STEPS = 12;

// The picture painter (drawing modes are the picture placements PICTURE_TOP_LEFT to PICTURE_TILED
// of skin_window_fields.h): the frame skin (when ready) clips the picture to its inner area and is
// painted over it; the picture is placed by `mode` in (x, y, width, height) and the overlay colour
// (0x00BBGGRR, below 0 none) at `overlay_alpha` (above 0) fills the rectangle over it. With a
// surface, the picture is that surface blended onto `destination` (the canvas's DC) instead of
// the bytes decoded; the tiled mode always decodes. Bytes that do not decode draw no picture.
struct ImageInRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  std::int32_t overlay_colour = -1;
  std::int32_t overlay_alpha = 0;
  const Bytes* image = nullptr;
  std::int32_t mode = PICTURE_TOP_LEFT;
  // The skin is a paint-time copy: the painter sets its bounds.
  SkinState* skin = nullptr;
  const RotatedImage* surface = nullptr;
  win::HDC destination = 0;
};
void draw_image_in_rect(Canvas& canvas, const ImageInRect& args);

// The picture rendered at its own size and turned by `degrees` about its centre; empty for bytes
// that are empty or do not decode.
RotatedImage render_image_surface(const Bytes& image, float degrees);

// The control values of a picture-like box (picture box, shape box) from its creation options: no
// focus, shown, enabled, no caption, its overlay colour and alpha as back and second colour; an
// unset size is the options' default.
template <class Options>
ControlCreateOptions overlay_box_options(const Options& o, std::int32_t type) {
  return {.place = o.place.sized(Options::DEFAULT_SIZE),
          .back_colour = o.overlay_colour,
          .second_colour = o.overlay_alpha,
          .focusable = false,
          .visible = true,
          .disabled = false,
          .skin = o.skin,
          .type = type};
}

class PictureBox : public CopiesFrom<PictureBox, ControlBase> {
 public:
  struct CreateOptions {
    static constexpr DefaultSize DEFAULT_SIZE{200, 160};
    Placement place;
    Bytes image;
    std::int32_t mode = PICTURE_TOP_LEFT;
    // 0x00BBGGRR, -1 none; the overlay is drawn only with an alpha above 0.
    std::int32_t overlay_colour = -1;
    std::int32_t overlay_alpha = 0;
    const SkinState* skin = nullptr;
  };

  PictureBox() = default;
  PictureBox(const PictureBox& other) = default;
  PictureBox& operator=(const PictureBox& other) = default;
  ~PictureBox() override;

  // Answers the control index: the existing one when already created, 0 when the host is not a
  // managed window.
  std::int32_t create(win::HWND host, const CreateOptions& options);
  std::int32_t create(win::HWND host);

  // Stores the picture and the mode when given, renders the surface unturned (the rotation is kept
  // but applied only by the next set_rotation) and repaints, pushing to the screen with refresh.
  void set_image(std::optional<Bytes> image, std::optional<std::int32_t> mode = std::nullopt, bool refresh = true);
  Bytes image_bytes() const { return m_picture.bytes; }
  std::int32_t mode() const { return m_state.mode; }
  // Turns the picture by `degrees` about its centre and repaints.
  float rotation() const { return m_picture.rotation; }
  float set_rotation(float degrees);

  // Slideshow. add_slide answers the number of slides.
  std::int32_t add_slide(const Bytes& image);
  // Ends the slideshow and forgets every slide.
  void clear_slides();
  // Interval (SLIDESHOW_DEFAULT_INTERVAL_MS unless given, never below SLIDESHOW_MIN_INTERVAL_MS)
  // and whether slides are stretched to the area inside the frame; starts the slideshow.
  void set_slideshow(std::optional<std::int32_t> interval_ms = std::nullopt, bool stretch_slides = false);
  // Clamps the current slide into the list, snapshots the layer and starts both timers (the
  // current slide fades in at once); nothing without slides.
  void start_slideshow();
  // Kills both timers, puts the snapshot back over the layer and refreshes; clear_running also
  // ends the running state (a hidden box keeps it, to start again when shown).
  void stop_slideshow(bool clear_running = true);
  void end_slideshow() { stop_slideshow(true); }
  bool is_slideshow_running() const { return m_state.running; }
  // One cross-fade frame: the snapshot with the current slide on top, blended over the layer at
  // the fade alpha.
  void draw_transition();
  // The current slide (1-based, 0 none); a set outside 1..slides is ignored, nothing is redrawn.
  std::int32_t current_slide() const { return m_state.current_slide; }
  std::int32_t set_current_slide(std::int32_t index);
  std::int32_t slide_count() const { return static_cast<std::int32_t>(m_state.slides.size()); }
  std::int32_t interval() const { return m_state.interval; }
  std::int32_t fade_alpha() const { return m_state.fade_alpha; }
  std::int32_t fade_ticks() const { return m_state.fade_ticks; }
  win::UINT_PTR slideshow_timer() const { return m_state.slideshow_timer.id(); }
  win::UINT_PTR fade_timer() const { return m_state.fade_timer.id(); }
  const RotatedImage& image_surface() const { return m_picture.surface; }

  // Called with (host window, control index, x, y) on every mouse move over the box; empty removes.
  void set_mouse_move_handler(const support::Routine& routine) { m_mouse_move_handler.set(routine); }
  // The mouse-move routine as a typed callback, with the point in window coordinates.
  void when_mouse_moved(std::function<void(win::POINT at)> callback) {
    if (!callback) return m_mouse_move_handler.clear();
    m_mouse_move_handler.when([callback = std::move(callback)](std::int32_t x, std::int32_t y) { callback({x, y}); });
  }
  // Back to an empty box: picture, slides, snapshot, surface and both timers go; the rotation and
  // the mouse-move handler stay.
  void reset();
  // Deletes the snapshot.
  void free_dc() { m_state.snapshot.reset(); }

  void paint(PaintReason reason) override;
  std::optional<win::LRESULT> on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                         win::LPARAM lparam) override;
  void release_members() override;

 protected:
  InputResult on_mouse_move(const MouseEvent& event) override;
  // The window's end: the show ends (its snapshot put back), then reset.
  void on_window_end() override;

 private:
  // A new image DC of the control's size holding a copy of the layer (transparent without one).
  void take_snapshot();
  // The slideshow timer's tick: the next slide, faded in from its first frame.
  void next_slide();
  // The fade timer's tick: the next frame of the cross-fade; after the last the timer stops.
  void next_fade_frame();

  // The picture, its turn in degrees, and the surface rendered from the two for painting. A copy
  // renders a surface of its own from the picture and the turn it takes.
  struct TurnedPicture {
    TurnedPicture() = default;
    TurnedPicture(const TurnedPicture& other);
    TurnedPicture& operator=(const TurnedPicture& other);

    Bytes bytes;
    float rotation = 0;
    RotatedImage surface;
  };

  TurnedPicture m_picture;
  // What reset and the window's end put back, at once: each member's default is the value it
  // goes back to. A new box starts with the default interval; an emptied one has none until
  // set_slideshow gives it one.
  struct State {
    std::int32_t mode = PICTURE_TOP_LEFT;
    std::vector<Bytes> slides;
    std::int32_t current_slide = 0;
    std::int32_t interval = 0;
    bool stretch_slides = false;
    // The running show: its timers call back into this box and the snapshot is what it shows, so
    // they stay with the box that runs them: a copy has its own once it is created and shown, and
    // a box assigned over keeps its own.
    Kept<ControlTimer> slideshow_timer;
    Kept<std::int32_t> fade_alpha;
    Kept<ControlTimer> fade_timer;
    Kept<std::int32_t> fade_ticks;
    // The box's own finished picture, the backdrop behind every slide.
    Kept<win::UniqueDc> snapshot;
    Kept<bool> running;
    // A paint or a cross-fade frame is being drawn; neither starts inside the other.
    Kept<bool> busy;
  };
  State m_state{.interval = SLIDESHOW_DEFAULT_INTERVAL_MS};
  // The window's point (x, y).
  ControlEvent<std::int32_t, std::int32_t> m_mouse_move_handler;
};

}  // namespace toolkit
