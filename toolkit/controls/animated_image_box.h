// AnimatedImageBox: a windowless control (CT_ANIMATED_IMAGE) that plays a multi-frame GIF inside
// its rectangle. Setting the image decodes it once (AnimationFrames): the frames stay in the
// decoded image at their own sizes, and a paint composes only the frame it shows, so a long or
// large animation costs no more to set than one picture. Its own timer moves to the next frame
// after the shown frame's delay and wraps from the last frame to the first. The picture is
// stretched to the box, centred at its own size or drawn at its own size in the top-left corner,
// and can be turned by whole degrees. An image that is not a GIF gives no frames: the box shows
// only its background (back colour at the alpha of the second colour) and never plays.
//
// Every frame has a delay: one the file does not give, like a stored 0, is DEFAULT_FRAME_DELAY_CS.
// The box owns its image, frames, delays and the id of its frame timer, which is 0 whenever no
// timer runs; a copy has the frames but no timer of its own until it plays. User-interface thread
// only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "toolkit/base/value_records.h"
#include "toolkit/controls/control_timer.h"
#include "toolkit/controls/custom_control.h"
#include "toolkit/graphics/gdip_image.h"

namespace toolkit {

// How the frame is placed: stretched to the box, centred at its own size; any other value draws it
// at its own size in the top-left corner.
inline constexpr std::int32_t ANIMATED_DRAW_TOP_LEFT = 0;
inline constexpr std::int32_t ANIMATED_DRAW_STRETCH = 1;
inline constexpr std::int32_t ANIMATED_DRAW_CENTRE = 2;

// The delay, in hundredths of a second, of a frame stored with 0 or stored without one.
inline constexpr std::int32_t DEFAULT_FRAME_DELAY_CS = 7;
// The wait before the first step of a play.
inline constexpr std::int32_t FIRST_FRAME_WAIT_MS = 10;

// The image type named by the first byte: "JPG", "PNG", "GIF", "ICO", "BMP", or that byte as two
// upper-case hexadecimal digits; "" for no bytes.
std::string sniff_image_type(const Bytes& image);

// One delay per frame, in hundredths of a second, from the delays a file stores: a stored 0 and a
// frame beyond the stored list both get DEFAULT_FRAME_DELAY_CS; stored entries beyond the frames
// are dropped.
std::vector<std::int32_t> frame_delays(std::span<const std::uint32_t> stored, std::size_t frame_count);

// The frames of a GIF, decoded once, and their delays (frame_delays). Not a GIF, or bytes that do
// not decode: no frames. A copy holds a copy of the decoded image (the frames themselves are
// shared: they never change).
class AnimationFrames {
 public:
  // Decodes `image` in place of the frames held before; clear() drops them.
  void load(const Bytes& image);
  void clear();

  std::int32_t count() const { return m_count; }
  const std::vector<std::int32_t>& delays() const { return m_delays; }
  // The image showing frame `index` (0-based); null for an index without a frame, or when the
  // frame cannot be composed.
  gdip::GpImage* show(std::int32_t index);

 private:
  GdipImage m_image;
  std::int32_t m_count = 0;
  // Exactly one delay per frame.
  std::vector<std::int32_t> m_delays;
};

class AnimatedImageBox : public CopiesFrom<AnimatedImageBox, CustomControl> {
 public:
  struct CreateOptions {
    static constexpr DefaultSize DEFAULT_SIZE{100, 60};
    Placement place;
    Bytes image;
    // Background 0x00BBGGRR (below 0 none) and its alpha (0 none).
    std::int32_t back_colour = 0;
    std::int32_t second_colour = 0;
    bool visible = true;
    bool disabled = false;
    const SkinState* skin = nullptr;
    std::optional<std::int32_t> border_width;
    std::optional<std::int32_t> corner_radius;
    std::int32_t draw_mode = ANIMATED_DRAW_TOP_LEFT;
  };

  void release_members() override;

  // Stores the drawing mode and the image and splits the frames, also on an object already
  // created (which keeps its host and answers its index); answers the control index, 0 when the
  // host is not a managed window.
  std::int32_t create(win::HWND host, const CreateOptions& options);
  std::int32_t create(win::HWND host);

  // The rotation in whole degrees. Setting truncates toward zero, stops, repaints and, with frames,
  // plays again from the first frame; answers the stored value.
  float angle() const { return static_cast<float>(m_angle); }
  float set_angle(float degrees);
  // Splits the image again from frame 1; answers the frame count.
  std::int32_t decode_frames();
  // A new image from frame 1 at the next tick; a running animation goes on, nothing repaints.
  void set_image(const Bytes& image);
  const Bytes& image_bytes() const { return m_image; }
  // Starts the frame timer (the next frame after FIRST_FRAME_WAIT_MS), from frame 1 unless
  // `resume`; answers its id. Without frames nothing starts and 0 is answered.
  win::UINT_PTR play(bool resume = false);
  std::int32_t frame_count() const { return m_frames.count(); }
  bool is_stopped() const { return !m_playing; }
  // Stops the frame timer; the frame shown stays.
  void stop();

  // 1-based index of the frame shown.
  std::int32_t play_index() const { return m_play_index; }
  // The delay of frame `index` (1-based) in hundredths of a second; DEFAULT_FRAME_DELAY_CS for an
  // index without one.
  std::int32_t delay_of(std::int32_t index) const;
  win::UINT_PTR frame_timer() const { return m_frame_timer.id(); }
  std::int32_t draw_mode() const { return m_draw_mode; }

  void paint(PaintReason reason) override;

 protected:
  // The window's end stops the frame timer.
  void on_window_end() override { stop(); }

 private:
  // The frame timer's tick: the next frame shown, and the timer set to that frame's delay.
  void next_frame();

  std::int32_t m_play_index = 1;
  Bytes m_image;
  AnimationFrames m_frames;
  std::int32_t m_draw_mode = ANIMATED_DRAW_TOP_LEFT;
  std::int32_t m_angle = 0;
  // The timer belongs to the box that started it: a copy, or a box assigned over, does not play
  // until it plays itself (a copy that killed the timer would stop the original's frames).
  Fresh<bool> m_playing;
  ControlTimer m_frame_timer;
};

}  // namespace toolkit
