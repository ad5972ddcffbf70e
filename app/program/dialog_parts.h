// What the program's small windows (update, about, colour picker, feedback) share: their pictures,
// drawn once on first use (GDI+ must be running) and kept as PNG bytes (the update window's
// illustration, the close buttons, the about window's contact button, the colour picker's pills
// and the feedback window's submit button), the creation values and the font of such a small
// window, and its close button. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/gdiplus/types.h"
#include "platform/win/types.h"
#include "toolkit/base/value_records.h"
#include "toolkit/controls/push_button.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/ui_object.h"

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
// The grey of the text and the size of a dialog window's controls that set none of their own.
inline constexpr std::int32_t DIALOG_TEXT_COLOUR = 0x606060;
inline constexpr std::int32_t DIALOG_TEXT_SIZE = 14;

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

// A dialog window as its owner describes it: a window without a border, toolkit caption buttons
// or drawn caption, fully opaque over its background colour, with a picture (when it has one)
// stretched over it, not layered unless asked, and the font of every control that sets none of
// its own (`face` of the program's constants, grey, 14 pixels unless given).
struct DialogDescription {
  // The window it belongs to (the main window; 0: none). An owned window stays above its owner,
  // always on top or not; it is still centred in the work area, as one without an owner is.
  win::HWND owner = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string caption;
  std::int32_t background_colour = 0;
  std::optional<toolkit::Bytes> background_image;
  std::int32_t visible = 0;
  std::optional<std::int32_t> topmost;
  std::optional<std::int32_t> in_taskbar;
  std::int32_t layered = 0;
  std::optional<std::int32_t> accept_files;
  std::int32_t text_colour = DIALOG_TEXT_COLOUR;
  std::int32_t text_size = DIALOG_TEXT_SIZE;
};
// How open_dialog found the window.
enum class DialogOpening { Made, WasOpen, Failed };
// Makes the dialog's window from its description when it is not there, with its font; a window
// that is there is left as it is (WasOpen), and one that could not be made answers Failed.
DialogOpening open_dialog(toolkit::SkinWindow& window, const DialogDescription& description, const std::string& face);
// Destroys `window`'s window when it is still one: how a window object ends.
void destroy_remaining_window(toolkit::SkinWindow& window);
// Shows a dialog window that is there and brings it in front of the others.
void raise_dialog(toolkit::SkinWindow& window);

// Binds `action` to the left button going down on `control`: the press itself is what the
// dialogs' buttons and swatches answer.
void when_pressed(toolkit::UiObject& control, std::function<void()> action);
// The close button at (left, top), 20 pixels square, with its tip.
std::int32_t create_close_button(toolkit::Button& button, win::HWND hwnd, std::int32_t left, std::int32_t top);

}  // namespace app
