// Fonts: the toolkit's default font, the fonts given to windows and to the controls of one type,
// the pending fonts that controls made later still find, and the making of drawing fonts.
//
// Pending fonts live in theme_store: one section per window, "待补字体" followed by the window
// handle in decimal ("待补字体0" for fonts given before there was a window), seven keys per font,
// "组件" + the control type in decimal (0 for the whole window) + "字体名称", "字体大小",
// "字体颜色", "字体风格", "字体发光", "字体发光色" and "字体发光半径".
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/types.h"
#include "toolkit/core/font_record.h"
#include "toolkit/core/ini_store.h"

namespace toolkit {

// The toolkit's interface face, chosen once at start-up.
std::string& default_face();
// The toolkit's default font.
FontSpec& default_font();
// The store of pending control fonts; it holds nothing else.
IniStore& theme_store();

// A new font record; note the order of the values, which differs from the record's.
FontSpec make_font_spec(const std::string& face, std::int32_t colour = 0, std::int32_t glow_colour = 0,
                        std::int32_t size = 0, std::int32_t style = 0, bool glow = false, std::int32_t glow_radius = 0);

// Gives a font to a window and all its controls (type 0), to every control of one type in a
// window, to the controls of a type in windows still to come (window 0), or to the toolkit
// (window and type 0). The record is corrected in place first: its face becomes default_face()
// and a size below 1 becomes 14. Answers 1, or 0 for a window the toolkit does not manage and for
// a default font without a face or a positive size.
std::int32_t set_font(win::HWND window, std::int32_t control_type, FontSpec& font);

// Writes the seven pending-font keys of a control type into the window's section of theme_store.
void store_pending_font(win::HWND window, const FontSpec& font, std::int32_t control_type);

// Names in theme_store: the section of a window's pending fonts (window 0: those for every
// window), the key prefix of a control type (0: every type), and the seven keys after it.
std::string pending_font_section(win::HWND window);
std::string pending_font_prefix(std::int32_t control_type);
inline constexpr const char* FONT_KEY_FACE = "字体名称";
inline constexpr const char* FONT_KEY_SIZE = "字体大小";
inline constexpr const char* FONT_KEY_COLOUR = "字体颜色";
inline constexpr const char* FONT_KEY_STYLE = "字体风格";
inline constexpr const char* FONT_KEY_GLOW = "字体发光";
inline constexpr const char* FONT_KEY_GLOW_COLOUR = "字体发光色";
inline constexpr const char* FONT_KEY_GLOW_RADIUS = "字体发光半径";

// A drawing font of the face (ANSI text), em size, style bits and unit (2 pixels; 0 world), or
// null when the face is not installed; the status of the font call is kept in last_gdip_status.
// The caller deletes the font with GdipDeleteFont.
gdip::GpFont* create_font(const std::string& face, float size, std::int32_t style = 0, std::int32_t unit = 0);

}  // namespace toolkit
