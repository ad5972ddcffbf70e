// SkinState: the four-state skin painter (normal, hover, pressed, disabled), with colour mode,
// image-buffer mode and state-record mode. skin_state.cpp holds the operations that only store or
// return fields, skin_state_paint.cpp the set-up and the painting.
//
// A SkinState is a value: it owns everything it holds, and copies are deep (each copy has its own
// number in the registry of live painters).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/types.h"
#include "toolkit/base/live_registry.h"
#include "toolkit/base/object_variable.h"
#include "toolkit/base/skin_look.h"
#include "toolkit/base/value_records.h"
#include "toolkit/graphics/skin_state_record.h"

namespace toolkit {

class Canvas;

inline constexpr int SKIN_STATE_NORMAL = 0;
inline constexpr int SKIN_STATE_HOVER = 1;
inline constexpr int SKIN_STATE_PRESSED = 2;
inline constexpr int SKIN_STATE_DISABLED = 3;

// What SkinState::get_settings reads back of state-record mode.
struct SkinStateSettings {
  std::int32_t border_width = 0;
  std::int32_t radius = 0;
  std::array<Bytes, 4> images;
  std::int32_t corner_mode = 0;
  std::int32_t target_window = 0;
  std::int32_t target_control = 0;
  Int4Record band_rect;
  RectF target_rect;
};

class SkinState final {
 public:
  SkinState();
  SkinState(const SkinState& other);
  SkinState& operator=(const SkinState& other);
  ~SkinState();

  // Frees every owned member: the records' images and rectangles, the text, the buffer images.
  void destroy();

  // Colour mode: the outline of a rounded rectangle on the bounds, stroked in the state's ARGB
  // colour (a colour of 0 stands for the normal one) with the dash style and border width (at least
  // 1). A normal colour of 0 refuses (0) and changes nothing.
  std::int32_t set_colours(std::uint32_t normal, std::optional<std::uint32_t> hover = std::nullopt,
                           std::optional<std::uint32_t> pressed = std::nullopt,
                           std::optional<std::uint32_t> disabled = std::nullopt,
                           std::optional<std::int32_t> dash_style = std::nullopt,
                           std::optional<std::int32_t> border_width = std::nullopt,
                           std::optional<float> radius = std::nullopt,
                           std::optional<win::HWND> state_window = std::nullopt);
  // Image-buffer mode: one encoded image per state (the normal one where none is given), drawn
  // whole or nine-sliced by the margins (left, top, right, bottom) from the canvas origin. An empty
  // normal image refuses (0) and changes nothing.
  std::int32_t set_image_bytes(const Bytes& normal, const Bytes& hover = {}, const Bytes& pressed = {},
                               const Bytes& disabled = {}, std::optional<std::int32_t> border_width = std::nullopt,
                               std::optional<float> radius = std::nullopt, const Int4Record& margins = {},
                               std::optional<win::HWND> state_window = std::nullopt);
  // State-record mode: each state's image with its band markers parsed into its record (a copy of
  // the normal record where no image is given). Radius 10 and border width 3 when not given. An
  // empty normal image refuses (0) and leaves the painter cleared.
  std::int32_t load_images(const Bytes& normal, const Bytes& hover = {}, const Bytes& pressed = {},
                           const Bytes& disabled = {}, std::optional<std::int32_t> radius = std::nullopt,
                           std::optional<std::int32_t> border_width = std::nullopt,
                           std::optional<std::int32_t> corner_mode = std::nullopt, const Int4Record& band_rect = {},
                           const RectF& target_rect = {}, std::optional<std::int32_t> target_window = std::nullopt,
                           std::optional<std::int32_t> target_control = std::nullopt);
  // Changes only what is given (non-zero, non-empty; a band or target rectangle only with both
  // sizes set).
  void update_images(std::optional<std::int32_t> border_width = std::nullopt,
                     std::optional<std::int32_t> radius = std::nullopt, const Bytes& normal = {},
                     const Bytes& hover = {}, const Bytes& pressed = {}, const Bytes& disabled = {},
                     std::optional<std::int32_t> corner_mode = std::nullopt,
                     std::optional<std::int32_t> target_window = std::nullopt,
                     std::optional<std::int32_t> target_control = std::nullopt, const Int4Record& band_rect = {},
                     const RectF& target_rect = {});
  void get_settings(SkinStateSettings& settings) const;
  // Paints one state on the canvas: image-buffer mode, then colour mode (which ends the paint) or
  // the given record. In the first two the state window's "CK_yyzt" may override the state.
  void paint(Canvas& canvas, SkinStateRecord& record, std::int32_t state);
  void paint_normal(Canvas& canvas);
  void paint_hover(Canvas& canvas);
  void paint_pressed(Canvas& canvas);
  void paint_disabled(Canvas& canvas);
  // Stores the image in the record and reads its band markers into the nine source rectangles.
  // Answers (height << 16) | width, 0 for an image that cannot be decoded.
  std::uint32_t parse_nine_slice(const Bytes& image, SkinStateRecord& record);

  // Decoded size {width, height} of each state's record image.
  win::SIZE normal_image_size() const;
  win::SIZE hover_image_size() const;
  win::SIZE pressed_image_size() const;
  win::SIZE disabled_image_size() const;
  bool is_ready() const;
  std::int32_t border_width() const;
  std::int32_t corner_radius() const;
  // The painting rectangle on the canvas.
  void set_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  // Resets ready, radius, border width, bounds, image sizes and every record's image, source
  // rectangles and unsliced flag; keeps the modes, buffers, text, state window and the records'
  // corner mode, band and target settings.
  void clear();
  SkinState* self_handle();
  // Makes the variable designate the given painter; nothing is copied or freed. Answers 1.
  std::int32_t assign_handle(ObjectVariable<SkinState>& variable, SkinState* painter);
  // Every record gets its own copy of the band rectangle and of the target rectangle.
  void set_rects(const Int4Record& band_rect, const RectF& target_rect);
  // One record's band rectangle; a state outside 0..3 answers record 0's and sets nothing.
  Int4Record state_band_rect(std::int32_t state) const;
  Int4Record set_state_band_rect(std::int32_t state, const Int4Record& band_rect);
  // One record's target rectangle, with the same rule for the state.
  RectF state_target_rect(std::int32_t state) const;
  RectF set_state_target_rect(std::int32_t state, const RectF& target_rect);
  // A text kept with the painter; painting does not use it.
  std::string text() const;
  std::string set_text(const std::string& text);
  // Sets ready, then each value that is given.
  void set_radius_width(std::optional<std::int32_t> border_width = std::nullopt,
                        std::optional<std::int32_t> radius = std::nullopt);

  // Field access for the painting operations' callers and for tests.
  std::int32_t id() const { return m_live.id(); }
  static SkinState* from_id(std::int64_t id) { return LiveRegistry<SkinState>::find(id); }
  const SkinStateRecord& record(int state) const { return m_records[clamp_state(state)]; }
  SkinStateRecord& record(int state) { return m_records[clamp_state(state)]; }
  win::SIZE image_size(int state) const { return m_image_sizes[clamp_state(state)]; }
  Int4Record bounds() const { return {m_bounds_left, m_bounds_top, m_bounds_width, m_bounds_height}; }
  bool colour_mode() const { return m_colour_mode; }
  void set_colour_mode(bool on) { m_colour_mode = on; }
  bool buffer_mode() const { return m_buffer_mode; }
  void set_buffer_mode(bool on) { m_buffer_mode = on; }
  const Bytes& buffer_image(int state) const { return m_buffer_images[clamp_state(state)]; }
  void set_buffer_image(int state, const Bytes& image) { m_buffer_images[clamp_state(state)] = image; }
  const Int4Record& buffer_margins() const { return m_buffer_margins; }
  void set_buffer_margins(const Int4Record& margins) { m_buffer_margins = margins; }
  win::HWND state_window() const { return m_state_window; }
  void set_state_window(win::HWND window) { m_state_window = window; }

 private:
  static int clamp_state(int state) { return state >= 0 && state <= 3 ? state : 0; }
  void init();
  std::int32_t overridden_state(std::int32_t state) const;
  void paint_colour_mode(Canvas& canvas, std::int32_t state);
  void paint_image_buffer(Canvas& canvas, std::int32_t state);
  void paint_record(Canvas& canvas, SkinStateRecord& record);
  void paint_sliced(Canvas& canvas, const SkinStateRecord& record, gdip::GpImage* image);
  void store_size(int state, std::uint32_t packed);

  bool m_ready = false;
  std::int32_t m_radius = 0;
  std::int32_t m_border_width = 0;
  std::array<SkinStateRecord, 4> m_records;
  std::int32_t m_bounds_left = 0;
  std::int32_t m_bounds_top = 0;
  std::int32_t m_bounds_width = 0;
  std::int32_t m_bounds_height = 0;
  std::array<win::SIZE, 4> m_image_sizes{};
  std::string m_text;
  bool m_colour_mode = false;
  std::array<Bytes, 4> m_buffer_images;
  Int4Record m_buffer_margins;
  bool m_buffer_mode = false;
  win::HWND m_state_window = 0;
  LiveRegistry<SkinState>::Entry m_live{this};
};

}  // namespace toolkit
