// ControlBase: the control's own font and the font it draws with, looked up in its record, the
// font-theme store of pending fonts, its window and the toolkit's default.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "toolkit/controls/control_base.h"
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

// A record font counts as given when it has a face or a size.
bool is_given(const FontSpec& font) { return !font.face.empty() || font.size != 0; }

}  // namespace

FontSpec ControlBase::font() const {
  const ControlRecord* record = control_record();
  return record != nullptr && is_given(record->font) ? record->font : m_unbound_font;
}

void ControlBase::set_font(const FontValues& values) {
  store_font(values, values.face.value_or(default_face()), values.glow_radius.value_or(font().glow_radius));
}

void ControlBase::reset_font(const FontValues& values) {
  store_font(values, default_face(), values.glow_radius.value_or(RESET_GLOW_RADIUS));
}

void ControlBase::store_font(const FontValues& values, const std::string& face, std::int32_t glow_radius) {
  const FontSpec now = font();
  FontSpec next{.face = face,
                .size = values.size.value_or(now.size),
                .style = values.style.value_or(now.style),
                .colour = values.colour.value_or(now.colour),
                .glow = values.glow.value_or(now.glow),
                .glow_colour = values.glow_colour.value_or(now.glow_colour),
                .glow_radius = glow_radius};
  if (next.size < 1) next.size = default_font().size;
  ControlRecord* record = control_record();
  (record != nullptr ? record->font : m_unbound_font) = std::move(next);
  if (values.any()) send_control_message(get_index(), get_host_window(), MSG_FONT_APPLIED, 0, 0);
}

FontSpec ControlBase::resolve_theme_font() {
  const win::HWND host = get_host_window();
  WindowRecord* window = window_record_of(host);
  ControlRecord* record = window != nullptr ? control_record() : nullptr;
  if (record == nullptr) return completed(font());
  FontSpec& given = record->font;
  if (is_given(given)) {
    if (!given.face.empty() && given.size != 0) {
      FontSpec drawn = given;
      if (drawn.size <= 0) drawn.size = FALLBACK_SIZE;
      return drawn;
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
  if (!m_unbound_font.face.empty() && m_unbound_font.size != 0) return m_unbound_font;
  FontSpec& window_font = window->font;
  if (window_font.face.empty() && window_font.size == 0) return default_font();
  complete(window_font);
  return window_font;
}

}  // namespace toolkit
