// The caption buttons of a skinned window: close, maximise, minimise, menu and skin, as the image
// buttons of one ToolBar at the window's top right, drawn from one of the two built-in sprite
// strips (CAPTION_STYLE_STRIP: 925 x 20 on the key colour 0x7F007F; CAPTION_STYLE_FRAMED:
// 554 x 20, whose buttons have no disabled frame of their own). From left to right the bar holds
// skin, menu, minimise, maximise, close, each present when its CAPTION_* bit is set; a click runs
// SkinWindow::run_caption_button, which acts on the clicked button's tip. While the window is
// maximised the maximise button shows the restore frames and the tip "还原".
//
// The window core reaches its bar through the CaptionBar seam (window_seams.h);
// ToolBarCaptionBar is that seam over the real bar, and install_caption_bar() installs it. The
// window layer, below this one, runs install_caption_bar as a start-up step of ui_startup: this
// file adds the step when the program starts (a program linking the whole toolkit always links
// it, see toolkit/CMakeLists.txt).
//
// Each window object owns its bar (SkinWindow::caption_bar_state), made on first use; a bar left
// on a window that was destroyed is replaced by a new one at the next build. User-interface
// thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/win/types.h"
#include "toolkit/core/caption_frames.h"
#include "toolkit/core/window_seams.h"

namespace toolkit {

class ToolBar;

// The bar's height, and its offset from the window's right edge and top border.
inline constexpr std::int32_t CAPTION_BAR_HEIGHT = 21;
// The minimum tracking height of a window with caption buttons.
inline constexpr std::int32_t CAPTION_MIN_TRACK_HEIGHT = 30;
// The key colour of the strip of CAPTION_STYLE_STRIP.
inline constexpr std::int32_t CAPTION_STRIP_KEY_COLOUR = 0x7F007F;


// Builds the window's bar for the bit set (CAPTION_* bits) in the window's caption style: an
// existing bar is destroyed first; the window's caption_buttons becomes the set and its minimum
// tracking size fits the bar. A set without buttons (or only the close button in an unknown style)
// leaves the window without a bar.
void set_caption_buttons(SkinWindow& window, std::int32_t buttons);
// Stores the style when given, builds the bar for the set when given, and refreshes the window.
void set_caption_style(SkinWindow& window, std::optional<std::int32_t> buttons, std::optional<std::int32_t> style);
// Stores the style when given and builds the bar anew.
void rebuild_caption_buttons(SkinWindow& window, std::int32_t buttons, std::optional<std::int32_t> style);
// The bar's rectangle in window client coordinates; all zero when the window has no bar.
win::RECT caption_bar_rect(SkinWindow& window);
// The window's bar while it is on the window; null otherwise.
ToolBar* caption_tool_bar(SkinWindow& window);

// The CaptionBar seam over the windows' ToolBars.
class ToolBarCaptionBar final : public CaptionBar {
 public:
  void build(SkinWindow& window, std::int32_t record_index, std::int32_t buttons) override;
  bool has_host_window(SkinWindow& window) override;
  std::int32_t width(SkinWindow& window) override;
  void set_position(SkinWindow& window, std::int32_t left, std::int32_t top) override;
  std::string button_tip(SkinWindow& window, std::int32_t button) override;
  void set_button(SkinWindow& window, std::int32_t button, const CaptionButtonLook& look) override;
};

// Installs ToolBarCaptionBar as the windows' caption bar (the rendering and behaviour installed
// stay).
void install_caption_bar();

}  // namespace toolkit

// Referenced by the link of the whole toolkit so that this file, and with it the start-up step
// that installs the caption bar, is part of every program.
extern "C" void velmora_link_caption_bar();
