/*
 * Keeps the values a four-state painter works from and hands them out or replaces them, without
 * drawing or decoding anything. Four records, numbered 0 to 3, hold per-state images and
 * rectangles, while bounds, radius, border width and the mode flags apply to the painter as a
 * whole. Reads of one record by number go through a clamp that turns an out-of-range state into 0;
 * writes check the range themselves. New values show at the next paint, as nothing here repaints.
 */
#include "toolkit/graphics/skin_state.h"
#include "toolkit/base/optional_fields.h"

namespace toolkit {

SkinState::SkinState() { init(); }

// Lists each member but m_live, whose own initialiser registers the new object under its own
// address. A member added to the class must be added here and in operator=, or copies silently get
// its default.
SkinState::SkinState(const SkinState& other)
    : m_ready(other.m_ready),
      m_radius(other.m_radius),
      m_border_width(other.m_border_width),
      m_records(other.m_records),
      m_bounds_left(other.m_bounds_left),
      m_bounds_top(other.m_bounds_top),
      m_bounds_width(other.m_bounds_width),
      m_bounds_height(other.m_bounds_height),
      m_image_sizes(other.m_image_sizes),
      m_text(other.m_text),
      m_colour_mode(other.m_colour_mode),
      m_buffer_images(other.m_buffer_images),
      m_buffer_margins(other.m_buffer_margins),
      m_buffer_mode(other.m_buffer_mode),
      m_state_window(other.m_state_window) {}

// m_live stays out of the copy, so the target keeps its number and lookups by that number still
// find it.
SkinState& SkinState::operator=(const SkinState& other) {
  if (this == &other) return *this;
  m_ready = other.m_ready;
  m_radius = other.m_radius;
  m_border_width = other.m_border_width;
  m_records = other.m_records;
  m_bounds_left = other.m_bounds_left;
  m_bounds_top = other.m_bounds_top;
  m_bounds_width = other.m_bounds_width;
  m_bounds_height = other.m_bounds_height;
  m_image_sizes = other.m_image_sizes;
  m_text = other.m_text;
  m_colour_mode = other.m_colour_mode;
  m_buffer_images = other.m_buffer_images;
  m_buffer_margins = other.m_buffer_margins;
  m_buffer_mode = other.m_buffer_mode;
  m_state_window = other.m_state_window;
  return *this;
}

SkinState::~SkinState() = default;

void SkinState::init() { m_ready = false; }

// Fresh records also drop the corner mode, band and target settings that clear() keeps, and have
// nine zero rectangles each. Ready flag, modes, bounds and sizes stay.
void SkinState::destroy() {
  for (SkinStateRecord& r : m_records) r = SkinStateRecord{};
  m_text.clear();
  for (Bytes& b : m_buffer_images) b.clear();
  m_buffer_margins = Int4Record{};
}

win::SIZE SkinState::normal_image_size() const { return m_image_sizes[SKIN_STATE_NORMAL]; }
win::SIZE SkinState::hover_image_size() const { return m_image_sizes[SKIN_STATE_HOVER]; }
win::SIZE SkinState::pressed_image_size() const { return m_image_sizes[SKIN_STATE_PRESSED]; }
win::SIZE SkinState::disabled_image_size() const { return m_image_sizes[SKIN_STATE_DISABLED]; }

bool SkinState::is_ready() const { return m_ready; }
std::int32_t SkinState::border_width() const { return m_border_width; }
std::int32_t SkinState::corner_radius() const { return m_radius; }

// A width or height of 0 makes an unsliced record image paint at its own size on that axis.
void SkinState::set_bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  m_bounds_left = left;
  m_bounds_top = top;
  m_bounds_width = width;
  m_bounds_height = height;
}

void SkinState::clear() {
  m_ready = false;
  m_radius = 0;
  m_border_width = 0;
  set_bounds(0, 0, 0, 0);
  m_image_sizes = {};
  for (SkinStateRecord& r : m_records) {
    r.image.clear();
    r.source_rects.clear();
    r.unsliced = false;
  }
}

SkinState* SkinState::self_handle() { return this; }

std::int32_t SkinState::assign_handle(ObjectVariable<SkinState>& variable, SkinState* painter) {
  variable.rebind(painter);
  return 1;
}

void SkinState::set_rects(const Int4Record& band_rect, const RectF& target_rect) {
  for (SkinStateRecord& r : m_records) {
    r.band_rect = band_rect;
    r.target_rect = target_rect;
  }
}

Int4Record SkinState::state_band_rect(std::int32_t state) const { return record(state).band_rect; }

Int4Record SkinState::set_state_band_rect(std::int32_t state, const Int4Record& band_rect) {
  // The range is tested before writing because record() would turn state 5 into 0 and the normal
  // record would be overwritten.
  if (state >= 0 && state <= 3) m_records[state].band_rect = band_rect;
  return state_band_rect(state);
}

RectF SkinState::state_target_rect(std::int32_t state) const { return record(state).target_rect; }

RectF SkinState::set_state_target_rect(std::int32_t state, const RectF& target_rect) {
  if (state >= 0 && state <= 3) m_records[state].target_rect = target_rect;
  return state_target_rect(state);
}

std::string SkinState::text() const { return m_text; }

std::string SkinState::set_text(const std::string& text) {
  m_text = text;
  return m_text;
}

void SkinState::set_radius_width(std::optional<std::int32_t> border_width, std::optional<std::int32_t> radius) {
  m_ready = true;
  store_given(m_border_width, border_width);
  store_given(m_radius, radius);
}

}  // namespace toolkit
