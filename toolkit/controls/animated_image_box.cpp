/*
 * Plays a GIF in a custom control: the image bytes are split into frames with delays, and a timer
 * steps a play index, counted from 1, and repaints. Decoding turns the stored bytes into frames
 * and puts the index back to 1. Each tick advances the index, redraws and rearms the timer with
 * the delay of the frame now due, and painting selects that frame in the one decoded image. Bytes
 * of another type yield no frames, so nothing plays.
 */
#include "toolkit/controls/animated_image_box.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/user.h"
#include "toolkit/base/color.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/controls/rotated_image.h"
#include "toolkit/graphics/gdip_image.h"
#include "toolkit/graphics/image_size.h"

namespace toolkit {
namespace {

// The custom-draw labels of a paint: the play index and the frame count.
constexpr const char* FRAME_ARG_NAMES = "播放索引|图片总数";

// The delays the image stores, one 32-bit value per frame; empty when it stores none.
std::vector<std::uint32_t> stored_delays(gdip::GpImage* image) {
  gdip::UINT size = 0;
  if (gdip::GdipGetPropertyItemSize(image, gdip::PropertyTagFrameDelay, &size) != gdip::Ok ||
      size < sizeof(gdip::PropertyItem)) {
    return {};
  }
  // The item's value pointer leads into this same buffer, so the delays are copied out before it
  // goes.
  std::vector<std::uint8_t> buffer(size);
  auto* item = reinterpret_cast<gdip::PropertyItem*>(buffer.data());
  if (gdip::GdipGetPropertyItem(image, gdip::PropertyTagFrameDelay, size, item) != gdip::Ok || item->value == nullptr) {
    return {};
  }
  // The length is in bytes: 40 bytes hold 10 delays.
  std::vector<std::uint32_t> delays(item->length / 4);
  std::memcpy(delays.data(), item->value, delays.size() * 4);
  return delays;
}

}  // namespace

std::string sniff_image_type(const Bytes& image) {
  if (image.empty()) return {};
  // Only the first byte is tested; an unlisted one comes back as two hex digits, so 0x52 gives
  // "52".
  switch (image[0]) {
    case 0xFF: return "JPG";
    case 0x89: return "PNG";
    case 0x47: return "GIF";
    case 0x00: return "ICO";
    case 0x42: return "BMP";
    default: break;
  }
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  return {DIGITS[image[0] >> 4], DIGITS[image[0] & 0x0F]};
}

std::vector<std::int32_t> frame_delays(std::span<const std::uint32_t> stored, std::size_t frame_count) {
  // Frames with no stored delay, or a stored 0, keep the default: {5, 0} for three frames gives 5,
  // default, default.
  std::vector<std::int32_t> delays(frame_count, DEFAULT_FRAME_DELAY_CS);
  for (std::size_t i = 0; i < std::min(frame_count, stored.size()); ++i) {
    // A delay beyond the int32 range is as good as forever; keep it positive.
    const auto value = static_cast<std::int32_t>(std::min<std::uint32_t>(stored[i], 0x7FFFFFFF / 10));
    // The cap of 214748364 lets next_frame() multiply by 10 within int32.
    if (value > 0) delays[i] = value;
  }
  return delays;
}

void AnimationFrames::clear() {
  m_image.dispose();
  m_count = 0;
  m_delays.clear();
}

void AnimationFrames::load(const Bytes& image) {
  clear();
  // Returning after clear() leaves zero frames, not those of the previous image.
  if (sniff_image_type(image) != "GIF") return;
  m_image.load_from_stream(image);
  if (m_image.handle() == nullptr) return;
  gdip::UINT count = 0;
  if (gdip::GdipImageGetFrameCount(m_image.handle(), &gdip::FrameDimensionTime, &count) != gdip::Ok) count = 1;
  m_count = static_cast<std::int32_t>(std::min<gdip::UINT>(count, 0x7FFFFFFF));
  m_delays = frame_delays(stored_delays(m_image.handle()), static_cast<std::size_t>(m_count));
}

gdip::GpImage* AnimationFrames::show(std::int32_t index) {
  // Counted from 0, unlike the play index.
  if (index < 0 || index >= m_count) return nullptr;
  if (m_count > 1 && gdip::GdipImageSelectActiveFrame(m_image.handle(), &gdip::FrameDimensionTime,
                                                      static_cast<gdip::UINT>(index)) != gdip::Ok) {
    return nullptr;
  }
  return m_image.handle();
}

void AnimatedImageBox::release_members() {
  // Ticks end before the frames they step through are released.
  m_frame_timer.stop();
  m_playing = false;
  m_image.clear();
  m_frames.clear();
  CustomControl::release_members();
}

std::int32_t AnimatedImageBox::create(win::HWND host, const CreateOptions& o) {
  // The frames are split before the control is made, so that its first paint shows frame 1. A box
  // already made keeps its host: its record and timers live there.
  if (get_index() <= 0) set_host_window(host);
  m_draw_mode = o.draw_mode;
  m_image = o.image;
  decode_frames();
  return CustomControl::create(host, {.place = o.place.sized(CreateOptions::DEFAULT_SIZE),
                                      .back_colour = o.back_colour,
                                      .second_colour = o.second_colour,
                                      .focusable = true,
                                      .visible = o.visible,
                                      .disabled = o.disabled,
                                      .skin = o.skin,
                                      .type = CT_ANIMATED_IMAGE,
                                      .border_width = o.border_width,
                                      .corner_radius = o.corner_radius});
}

std::int32_t AnimatedImageBox::create(win::HWND host) { return create(host, CreateOptions{}); }

float AnimatedImageBox::set_angle(float degrees) {
  stop();
  // The fraction is dropped, so 45.9 becomes 45. NaN, infinity or a value outside int32 keeps the
  // old angle, since casting it would be undefined.
  if (std::isfinite(degrees) && std::fabs(degrees) < 2147483647.0F) m_angle = static_cast<std::int32_t>(degrees);
  redraw();
  if (frame_count() > 0) play();
  return angle();
}

std::int32_t AnimatedImageBox::decode_frames() {
  m_frames.load(m_image);
  m_play_index = 1;
  return frame_count();
}

void AnimatedImageBox::set_image(const Bytes& image) {
  // A running timer is left alone: its next tick moves on from frame 1 of the new image, or stops
  // if there are no frames.
  m_image = image;
  decode_frames();
}

win::UINT_PTR AnimatedImageBox::play(bool resume) {
  if (frame_count() == 0) return 0;
  if (!resume) m_play_index = 1;
  m_playing = true;
  // The first tick already moves to the next frame, so this wait, not the stored delay, times the
  // starting frame.
  m_frame_timer.start(*this, FIRST_FRAME_WAIT_MS, [this] { next_frame(); });
  return m_frame_timer.id();
}

void AnimatedImageBox::stop() {
  // The play index stays, so play(true) resumes from the same frame.
  m_playing = false;
  m_frame_timer.stop();
}

std::int32_t AnimatedImageBox::delay_of(std::int32_t index) const {
  const std::vector<std::int32_t>& delays = m_frames.delays();
  // An index outside the list gets the default delay.
  if (index < 1 || index > static_cast<std::int32_t>(delays.size())) return DEFAULT_FRAME_DELAY_CS;
  return delays[static_cast<std::size_t>(index - 1)];
}

void AnimatedImageBox::next_frame() {
  // A new image without frames ends the play instead of ticking over nothing.
  if (frame_count() == 0) {
    stop();
    return;
  }
  ++m_play_index;
  // Three frames run 1, 2, 3, 1.
  if (m_play_index > frame_count() || m_play_index < 1) m_play_index = 1;
  redraw();
  // Delays are in hundredths of a second, the timer takes milliseconds: 10 becomes 100.
  m_frame_timer.restart(delay_of(m_play_index) * 10);
}

void AnimatedImageBox::paint(PaintReason reason) {
  ControlPaint paint(*this, {.plain_only = true});
  if (!paint.begin(reason)) return;
  set_custom_draw_args(m_play_index, frame_count(), std::nullopt, std::nullopt, FRAME_ARG_NAMES);
  Canvas& canvas = paint.canvas();
  const auto w = static_cast<float>(width());
  const auto h = static_cast<float>(height());
  // The second colour serves as the alpha of the back colour; a negative back colour or an alpha
  // of 0 or less skips the fill.
  if (back_colour() >= 0 && second_colour() > 0) {
    gdip::GpSolidFill* raw = nullptr;
    gdip::GdipCreateSolidFill(color_to_argb(static_cast<std::uint32_t>(back_colour()), second_colour()), &raw);
    const gdip::GdipPtr<gdip::GpSolidFill> fill(raw);
    canvas.fill_rectangle(fill.get(), 0, 0, w, h);
  }
  if (gdip::GpImage* frame = m_frames.show(m_play_index - 1)) {
    const ImageSize size = image_size_of(frame);
    const auto iw = static_cast<float>(size.width);
    const auto ih = static_cast<float>(size.height);
    // Without stretching or centring, the frame sits at the top left in its own size and turns
    // about its own centre.
    gdip::GpRectF dest{0, 0, iw, ih};
    float cx = iw / 2;
    float cy = ih / 2;
    if (m_draw_mode == ANIMATED_DRAW_STRETCH) {
      dest = {0, 0, w, h};
      cx = w / 2;
      cy = h / 2;
    } else if (m_draw_mode == ANIMATED_DRAW_CENTRE) {
      // A 120-wide frame in a 200-wide box starts at 40; a 260-wide one starts at -30 and
      // overhangs both sides equally.
      dest = {(w - iw) / 2, (h - ih) / 2, iw, ih};
      cx = w / 2;
      cy = h / 2;
    }
    if (m_angle != 0) rotate_world_about(canvas.graphics(), static_cast<float>(m_angle), cx, cy);
    canvas.draw_image_scaled(frame, dest.X, dest.Y, dest.Width, dest.Height);
    // Without the reset, the rotation would carry over to whatever is drawn next on this canvas.
    gdip::GdipResetWorldTransform(canvas.graphics());
  }
  paint.end();
}

}  // namespace toolkit
