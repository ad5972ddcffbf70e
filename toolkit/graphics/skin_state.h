// SkinState: the four-state skin painter (normal, hover, pressed, disabled), with colour mode,
// image-buffer mode and state-record mode. This file holds its data and the operations that only
// store or return fields; the set-up and painting operations take their places in the same order.
//
// A SkinState owns everything it holds; copies are deep.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/win/types.h"
#include "toolkit/core/live_registry.h"
#include "toolkit/core/object_variable.h"
#include "toolkit/core/value_records.h"
#include "toolkit/graphics/skin_state_record.h"

namespace toolkit {

inline constexpr int SKIN_STATE_NORMAL = 0;
inline constexpr int SKIN_STATE_HOVER = 1;
inline constexpr int SKIN_STATE_PRESSED = 2;
inline constexpr int SKIN_STATE_DISABLED = 3;

class SkinState {
 public:
  SkinState();
  SkinState(const SkinState& other);
  SkinState& operator=(const SkinState& other);
  virtual ~SkinState();

  // Frees every owned member: the records' images and rectangles, the text, the buffer images.
  virtual void destroy();
  // A deep copy of the painter.
  virtual SkinState copy() const;

  // Decoded size {width, height} of each state's record image.
  virtual win::SIZE normal_image_size() const;
  virtual win::SIZE hover_image_size() const;
  virtual win::SIZE pressed_image_size() const;
  virtual win::SIZE disabled_image_size() const;
  virtual std::int32_t is_ready() const;
  virtual std::int32_t border_width() const;
  virtual std::int32_t corner_radius() const;
  // The painting rectangle on the canvas.
  virtual void set_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  // Resets ready, radius, border width, bounds, image sizes and every record's image, source
  // rectangles and unsliced flag; keeps the modes, buffers, text, state window and the records'
  // corner mode, band and target settings.
  virtual void clear();
  virtual SkinState* self_handle();
  // Makes the variable designate the given painter; nothing is copied or freed. Answers 1.
  virtual std::int32_t assign_handle(ObjectVariable<SkinState>& variable, SkinState* painter);
  // Every record gets its own copy of the band rectangle and of the target rectangle.
  virtual void set_rects(const Int4Record& band_rect, const RectF& target_rect);
  // One record's band rectangle; a state outside 0..3 answers record 0's and sets nothing.
  virtual Int4Record state_band_rect(std::int32_t state) const;
  virtual Int4Record set_state_band_rect(std::int32_t state, const Int4Record& band_rect);
  // One record's target rectangle, with the same rule for the state.
  virtual RectF state_target_rect(std::int32_t state) const;
  virtual RectF set_state_target_rect(std::int32_t state, const RectF& target_rect);
  // A text kept with the painter; painting does not use it.
  virtual std::string text() const;
  virtual std::string set_text(const std::string& text);
  // Sets ready, then each value that is given.
  virtual void set_radius_width(std::optional<std::int32_t> border_width = std::nullopt,
                                std::optional<std::int32_t> radius = std::nullopt);

  // Field access for the painting operations' callers and for tests.
  std::int32_t id() const { return m_live.id(); }
  static SkinState* from_id(std::int64_t id) { return LiveRegistry<SkinState>::find(id); }
  const SkinStateRecord& record(int state) const { return m_records[clamp_state(state)]; }
  SkinStateRecord& record(int state) { return m_records[clamp_state(state)]; }
  win::SIZE image_size(int state) const { return m_image_sizes[clamp_state(state)]; }
  Int4Record bounds() const { return {m_bounds_left, m_bounds_top, m_bounds_width, m_bounds_height}; }
  std::int32_t colour_mode() const { return m_colour_mode; }
  void set_colour_mode(std::int32_t mode) { m_colour_mode = mode; }
  std::int32_t buffer_mode() const { return m_buffer_mode; }
  void set_buffer_mode(std::int32_t mode) { m_buffer_mode = mode; }
  const Bytes& buffer_image(int state) const { return m_buffer_images[clamp_state(state)]; }
  void set_buffer_image(int state, const Bytes& image) { m_buffer_images[clamp_state(state)] = image; }
  const Int4Record& buffer_margins() const { return m_buffer_margins; }
  void set_buffer_margins(const Int4Record& margins) { m_buffer_margins = margins; }
  win::HWND state_window() const { return m_state_window; }
  void set_state_window(win::HWND window) { m_state_window = window; }

 private:
  static int clamp_state(int state) { return state >= 0 && state <= 3 ? state : 0; }
  void init();

  std::int32_t m_ready = 0;
  std::int32_t m_radius = 0;
  std::int32_t m_border_width = 0;
  std::array<SkinStateRecord, 4> m_records;
  std::int32_t m_bounds_left = 0;
  std::int32_t m_bounds_top = 0;
  std::int32_t m_bounds_width = 0;
  std::int32_t m_bounds_height = 0;
  std::array<win::SIZE, 4> m_image_sizes{};
  std::string m_text;
  std::int32_t m_colour_mode = 0;
  std::array<Bytes, 4> m_buffer_images;
  Int4Record m_buffer_margins;
  std::int32_t m_buffer_mode = 0;
  win::HWND m_state_window = 0;
  LiveRegistry<SkinState>::Entry m_live{this};
};

}  // namespace toolkit
