/*
 * Keeps the toolkit's font settings and spreads a new font to whatever it concerns. set_font
 * corrects the font, then writes it to the pending store, to the window's record and to the
 * matching controls, each of which is told by message. The default face has to be set before
 * set_font is called, since it replaces the face of the font handed in. create_font stands apart
 * and turns a face and size into a GDI+ font.
 */
#include "toolkit/core/fonts.h"

#include <string_view>

#include "support/text_encoding.h"
#include "toolkit/core/events.h"
#include "toolkit/base/last_gdip_status.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/window_table.h"

namespace toolkit {

namespace {

constexpr std::string_view PENDING_SECTION = "待补字体";
constexpr std::string_view KEY_PREFIX = "组件";

// Hands a copy of the font to a control and tells it.
void give_control_font(win::HWND window, ControlRecord& control, const FontSpec& font) {
  // The font is stored before the message goes out, so a control that reads its record while
  // handling it finds the new one. The record is not touched after the message, which may change
  // the window's controls.
  control.font = font;
  send_control_message(control.index, window, MSG_FONT_CHANGED, 0, 0);
}

}  // namespace

std::string& default_face() {
  static std::string face;
  return face;
}

FontSpec& default_font() {
  static FontSpec font;
  return font;
}

IniStore& theme_store() {
  static IniStore store;
  return store;
}

FontSpec make_font_spec(const std::string& face, std::int32_t colour, std::int32_t glow_colour, std::int32_t size,
                        std::int32_t style, bool glow, std::int32_t glow_radius) {
  // The values are matched to FontSpec's fields by position. Several neighbours are plain 32-bit
  // integers, so a changed field order would still compile and swap, say, size and style.
  return FontSpec{face, size, style, colour, glow, glow_colour, glow_radius};
}

std::string pending_font_section(win::HWND window) { return std::string(PENDING_SECTION) + std::to_string(window); }

std::string pending_font_prefix(std::int32_t control_type) {
  return std::string(KEY_PREFIX) + std::to_string(control_type);
}

void store_pending_font(win::HWND window, const FontSpec& font, std::int32_t control_type) {
  const std::string section = pending_font_section(window);
  const std::string prefix = pending_font_prefix(control_type);
  IniStore& store = theme_store();
  store.write_text(section, prefix + FONT_KEY_FACE, font.face);
  store.write_text(section, prefix + FONT_KEY_SIZE, std::to_string(font.size));
  store.write_text(section, prefix + FONT_KEY_COLOUR, std::to_string(font.colour));
  store.write_text(section, prefix + FONT_KEY_STYLE, std::to_string(font.style));
  // The flag is stored as the word 真 or 假, not as a number like its neighbours; a reader has to
  // compare the text.
  store.write_text(section, prefix + FONT_KEY_GLOW, font.glow ? "真" : "假");
  store.write_text(section, prefix + FONT_KEY_GLOW_COLOUR, std::to_string(font.glow_colour));
  store.write_text(section, prefix + FONT_KEY_GLOW_RADIUS, std::to_string(font.glow_radius));
}

std::int32_t set_font(win::HWND window, std::int32_t control_type, FontSpec& font) {
  font.face = default_face();
  if (font.size < 1) font.size = 14;
  if (window == 0 && control_type == 0) {
    if (font.face.empty() || font.size <= 0) return 0;
    default_font() = font;
    return 1;
  }
  if (window == 0) {
    store_pending_font(0, font, control_type);
    return 1;
  }
  WindowRecord* record = window_record_of(window);
  if (record == nullptr) return 0;
  store_pending_font(window, font, control_type);
  // Only type 0 changes the window's own font. With type 5 the font goes under the prefix 组件5 and
  // to controls of type 5, and the window keeps its font.
  if (control_type == 0) record->font = font;
  // A control may change the window's controls while it takes its font: walk by index.
  for (std::int32_t i = 1; i <= record->control_count(); ++i) {
    ControlRecord& control = *record->control(i);
    if (control_type == 0 || control.control_type == control_type) give_control_font(window, control, font);
  }
  return 1;
}

gdip::GpFont* create_font(const std::string& face, float size, std::int32_t style, std::int32_t unit) {
  const std::u16string name = support::ansi_to_utf16(face);
  gdip::GpFontFamily* family = nullptr;
  gdip::GdipCreateFontFamilyFromName(reinterpret_cast<const win::WCHAR*>(name.c_str()), nullptr, &family);
  gdip::GpFont* font = nullptr;
  last_gdip_status = static_cast<std::int32_t>(
      gdip::GdipCreateFont(family, size, style, static_cast<gdip::Unit>(unit), &font));
  // The family is needed only while the font is being made, so it is released here whether or not
  // that succeeded. For a face that was not found it is still null, and the font call has failed.
  if (family != nullptr) gdip::GdipDeleteFontFamily(family);
  return last_gdip_status == 0 ? font : nullptr;
}

}  // namespace toolkit
