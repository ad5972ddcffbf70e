// ControlBase: the control's own font and the font it draws with, looked up in its record, the
// font-theme store of pending fonts, its window and the toolkit's default.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "toolkit/controls/control_base.h"
#include "toolkit/controls/control_messages.h"
#include "toolkit/core/events.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/window_table.h"

namespace toolkit {

namespace {

// The size that stands in for a size of 0 or below wherever a font is about to be drawn with.
constexpr std::int32_t FALLBACK_SIZE = 12;
// The glow radius reset_font gives when none is given.
constexpr std::int32_t RESET_GLOW_RADIUS = 2;
// What a missing theme value reads as.
constexpr std::int32_t THEME_DEFAULT_SIZE = 14;
constexpr std::int32_t THEME_DEFAULT_GLOW_RADIUS = 4;

// An empty face becomes the default face and a size of 0 or below the fallback size.
void complete(FontSpec& font) {
  if (font.face.empty()) font.face = default_face();
  if (font.size <= 0) font.size = FALLBACK_SIZE;
}

FontSpec completed(FontSpec font) {
  complete(font);
  return font;
}

// A whole number at the start of the text, or the default when there is none.
std::int32_t theme_number(const std::string& text, std::int32_t default_value) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end != text.data() ? value : default_value;
}

// A decimal number truncated towards zero (a glow radius of "3.9" is 3), or the default.
std::int32_t theme_truncated(const std::string& text, std::int32_t default_value) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(value) || std::fabs(value) >= 2147483648.0) return default_value;
  return static_cast<std::int32_t>(std::trunc(value));
}

// The pending font of the theme store for a control of that type on that window: the window's
// entry for the type, its entry for every type, then the entry for the type on every window. The
// first whose face is not empty counts.
std::optional<FontSpec> pending_font(win::HWND window, std::int32_t control_type) {
  const IniStore& store = theme_store();
  const std::string own_section = pending_font_section(window);
  const std::pair<std::string, std::string> places[] = {
      {own_section, pending_font_prefix(control_type)},
      {own_section, pending_font_prefix(0)},
      {pending_font_section(0), pending_font_prefix(control_type)},
  };
  for (const auto& [section, prefix] : places) {
    if (store.read_text(section, prefix + FONT_KEY_FACE).empty()) continue;
    auto text = [&](const char* key) { return store.read_text(section, prefix + key); };
    FontSpec font;
    font.face = text(FONT_KEY_FACE);
    font.size = theme_number(text(FONT_KEY_SIZE), THEME_DEFAULT_SIZE);
    font.colour = theme_number(text(FONT_KEY_COLOUR), 0);
    font.style = theme_number(text(FONT_KEY_STYLE), 0);
    font.glow = theme_bool_is_true(text(FONT_KEY_GLOW));
    font.glow_colour = theme_number(text(FONT_KEY_GLOW_COLOUR), 0);
    font.glow_radius = theme_truncated(text(FONT_KEY_GLOW_RADIUS), THEME_DEFAULT_GLOW_RADIUS);
    complete(font);
    return font;
  }
  return std::nullopt;
}

bool any_given(const ControlBase::FontValues& values) {
  return values.face || values.colour || values.size || values.style || values.glow || values.glow_colour ||
         values.glow_radius;
}

}  // namespace

FontSpec ControlBase::font() const {
  return FontSpec{m_font_face, m_font_size, m_font_style, m_font_colour, m_font_glow, m_font_glow_colour,
                  m_font_glow_radius};
}

void ControlBase::set_font(const FontValues& values) {
  store_font(values, values.face.value_or(default_face()), values.glow_radius.value_or(m_font_glow_radius));
}

void ControlBase::reset_font(const FontValues& values) {
  store_font(values, default_face(), values.glow_radius.value_or(RESET_GLOW_RADIUS));
}

void ControlBase::store_font(const FontValues& values, const std::string& face, std::int32_t glow_radius) {
  m_font_face = face;
  m_font_colour = values.colour.value_or(m_font_colour);
  m_font_size = values.size.value_or(m_font_size);
  m_font_style = values.style.value_or(m_font_style);
  m_font_glow = values.glow.value_or(m_font_glow);
  m_font_glow_colour = values.glow_colour.value_or(m_font_glow_colour);
  m_font_glow_radius = glow_radius;
  if (m_font_size < 1) m_font_size = default_font().size;
  if (ControlRecord* record = control_record()) record->font = font();
  if (any_given(values)) send_control_message(get_index(), get_host_window(), MSG_FONT_APPLIED, 0, 0);
}

FontSpec ControlBase::resolve_theme_font() {
  const win::HWND host = get_host_window();
  WindowRecord* window = window_record_of(host);
  ControlRecord* record = window != nullptr ? window->control(get_index()) : nullptr;
  if (record == nullptr) return completed(font());
  const bool own_font = !m_font_face.empty() && m_font_size != 0;
  FontSpec& given = record->font;
  if (!given.face.empty() || given.size != 0) {
    // A font was given to this control.
    if (own_font) {
      FontSpec mine = font();
      if (mine.size <= 0) mine.size = FALLBACK_SIZE;
      return mine;
    }
    complete(given);
    return given;
  }
  if (theme_store().has_sections() == 1) {
    if (std::optional<FontSpec> theme = pending_font(host, record->control_type)) {
      // The theme's font becomes the control's own: the store is not asked again for it.
      given = *theme;
      send_control_message(get_index(), host, MSG_FONT_CHANGED, 0, 0);
      return *theme;
    }
  }
  if (own_font) return font();
  FontSpec& window_font = window->font;
  if (window_font.face.empty() && window_font.size == 0) return default_font();
  complete(window_font);
  return window_font;
}

}  // namespace toolkit
