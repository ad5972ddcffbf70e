// What the program's small windows (update, about, colour picker, feedback) share: their pictures,
// drawn once on first use (GDI+ must be running) and kept as PNG bytes (the update window's
// illustration, the close buttons, the about window's contact button, the colour picker's pills
// and the feedback window's submit button), the creation values and the font of such a small
// window, and its close button. User-interface thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdiplus/types.h"
#include "platform/win/types.h"
#include "toolkit/base/value_records.h"
#include "toolkit/controls/push_button.h"
#include "toolkit/core/skin_window.h"

namespace app {

inline constexpr std::int32_t UPDATE_PICTURE_WIDTH = 392;
inline constexpr std::int32_t UPDATE_PICTURE_HEIGHT = 274;
inline constexpr std::int32_t DIALOG_CLOSE_SIZE = 13;
inline constexpr std::int32_t CONTACT_BUTTON_WIDTH = 83;
inline constexpr std::int32_t CONTACT_BUTTON_HEIGHT = 27;
inline constexpr std::int32_t PILL_WIDTH = 100;
inline constexpr std::int32_t PILL_HEIGHT = 38;
inline constexpr std::int32_t WIDE_BUTTON_WIDTH = 300;
inline constexpr std::int32_t WIDE_BUTTON_HEIGHT = 60;

struct DialogImages {
  toolkit::Bytes update_picture;  // an illustration on white, no text
  toolkit::Bytes close_normal;    // a grey cross
  toolkit::Bytes close_hover;     // the cross in red, for hover and press
  toolkit::Bytes contact_normal;  // a rounded face in the theme colour
  toolkit::Bytes contact_hover;   // the face darker, for hover and press
  toolkit::Bytes light_close;     // a light cross, for a close button on a coloured strip
  toolkit::Bytes pill_outlined;   // white with fully rounded ends and a theme-coloured outline
  toolkit::Bytes pill_outlined_faded;  // the same at alpha 204, for hover and press
  toolkit::Bytes pill_filled;     // the same shape filled with the theme colour
  toolkit::Bytes pill_filled_faded;
  toolkit::Bytes wide_button;       // a wide rounded face in the theme colour
  toolkit::Bytes wide_button_hover;  // lighter, for hover and press
};

const DialogImages& dialog_images();
// The close cross of DIALOG_CLOSE_SIZE pixels in `colour`, as PNG bytes.
toolkit::Bytes draw_close_cross(gdip::ARGB colour);

// A window without a border, toolkit caption buttons or drawn caption, not layered, fully opaque
// over its background colour, with a picture (when it has one) stretched over it; the caller adds
// its size, caption, visibility and the rest.
toolkit::SkinWindow::CreateOptions dialog_window_options(std::int32_t background_colour);
// The font of every control of such a window that sets none of its own: `face`, grey, 14 pixels.
void set_dialog_font(win::HWND hwnd, const std::string& face);
// The close button at (left, top), 20 pixels square, with its tip.
std::int32_t create_close_button(toolkit::Button& button, win::HWND hwnd, std::int32_t left, std::int32_t top);

}  // namespace app
