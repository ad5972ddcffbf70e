// The seams between the skinned window's core (creation, binding, window procedure, message
// loops, private messages) and the layers built on it. The core sits below those layers, so it
// reaches them through three interfaces:
//
// - WindowRendering: painting, composing and presenting a window, hit testing of its controls,
//   the caption text, the background picture, the background cross-fade, the window region and the
//   skin-shadow pop-up.
// - WindowBehaviour: what a window does with input and commands: mouse routing, size and move,
//   keyboard focus among the controls, the window commands, bounds, forwarded messages, the close
//   query and the teardown at WM_NCDESTROY.
// - CaptionBar: the button bar of a window's caption.
//
// Every operation is pure virtual: the one implementation the program runs is installed at start-
// up (toolkit/window/skin_window_layers.h installs rendering and behaviour), and tests derive
// doubles from the interfaces, so the compiler checks them. What the core owns outright (its own
// records, the events it fires) it does itself, not through a seam.
//
// Ownership: the installer owns the objects and keeps them alive while they are installed; the
// core holds pointers to them. Rendering and behaviour must be installed before a window is made;
// asking for one that is not installed ends the process with a message. No caption bar is a
// valid state: a window without one has no bar.
//
// Threading: every operation runs on the user-interface thread, inside the window procedure or a
// call the program makes on that thread; none may be called from another thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/win/types.h"
#include "toolkit/base/value_records.h"

namespace toolkit {

class SkinWindow;

// One caption button's look: image indices per state and its tip (ToolBar::set_button).
struct CaptionButtonLook {
  std::optional<std::int32_t> normal, hover, pressed, disabled;
  std::optional<std::string> tip;
  // Repaint the bar at once (not given: repaint).
  std::optional<bool> redraw;
};

// The caption font of a window (SkinWindow::set_title_font).
struct TitleFont {
  std::optional<std::string> face;
  std::optional<std::int32_t> colour, size, style, glow, glow_colour, extra, redraw;
};

// What the rendering layer keeps about one window beside the window's own fields: its layers and
// caption and picture state. The window object owns it (SkinWindow::render_state); the rendering
// layer makes it on first use and it goes at the window's teardown or with the object.
class WindowRenderState {
 public:
  virtual ~WindowRenderState() = default;

 protected:
  WindowRenderState() = default;
  WindowRenderState(const WindowRenderState&) = default;
  WindowRenderState& operator=(const WindowRenderState&) = default;
};

// What the installed caption bar keeps about one window (its button bar). The window object owns
// it (SkinWindow::caption_bar_state); the caption bar makes it on first use and it goes with the
// object.
class CaptionBarState {
 public:
  virtual ~CaptionBarState() = default;

 protected:
  CaptionBarState() = default;
  CaptionBarState(const CaptionBarState&) = default;
  CaptionBarState& operator=(const CaptionBarState&) = default;
};

class WindowRendering {
 public:
  virtual ~WindowRendering() = default;

  // The topmost visible control under a client point (top layer first, then the drawing order from
  // the top); 0 for the window itself.
  virtual std::int32_t control_from_point(SkinWindow& window, std::int32_t x, std::int32_t y) = 0;
  // Rebuilds the window's background layer. With `repaint_controls` every visible control repaints
  // its layer first; with `compose` the whole window is then composed (a running background cross-
  // fade blended in) and put on the screen, without it only the background is rebuilt.
  virtual void paint_window(SkinWindow& window, bool compose, bool repaint_controls) = 0;
  // Shows the window's current state again: repaints it first when `repaint_now`, else a window
  // that is not layered repaints at its next WM_PAINT.
  virtual void redraw(SkinWindow& window, bool repaint_now) = 0;
  // Recomposes and presents the window from its existing layers (an embedded window of a layered
  // owner through that owner); nothing for a window not yet presented once.
  virtual void present(SkinWindow& window, win::HWND hwnd) = 0;
  // The full repaint of WM_PAINT: the first presentation (with the show effect) or a later one.
  virtual void repaint(SkinWindow& window, win::HWND hwnd) = 0;
  // One frame of the background cross-fade at `alpha`; 250 presents the new background alone.
  virtual void draw_fade_step(SkinWindow& window, std::int32_t alpha) = 0;
  // Ends a running cross-fade: its window properties cleared and its outgoing layer freed.
  virtual void end_background_fade(SkinWindow& window) = 0;
  // Frees the background layer of a window being hidden (the next paint builds it again).
  virtual void release_background_layer(SkinWindow& window) = 0;
  // Recomputes the caption text rectangle.
  virtual void layout_title_rect(SkinWindow& window) = 0;
  // Redraws the caption text over its backdrop and presents the window (WM_SETTEXT).
  virtual void draw_window_title(SkinWindow& window) = 0;
  // Stores the caption font members given.
  virtual void set_title_font(SkinWindow& window, const TitleFont& font) = 0;
  // Decodes the background picture for the background painter (empty bytes drop it).
  virtual void cache_background_image(SkinWindow& window, const Bytes& picture) = 0;
  // The colour of the window's composition at a client point; -1 for an unmanaged window.
  virtual std::int32_t pixel_at(SkinWindow& window, std::int32_t x, std::int32_t y) = 0;
  // The rounded window region of a window that is not layered.
  virtual void apply_region(SkinWindow& window) = 0;
  // The window procedure of the skin-shadow pop-ups, and their painting from the owner's painter.
  virtual win::LRESULT skin_shadow_proc(win::HWND shadow, win::UINT message, win::WPARAM wparam,
                                        win::LPARAM lparam) = 0;
  virtual void paint_skin_shadow(win::HWND shadow) = 0;

 protected:
  WindowRendering() = default;
  WindowRendering(const WindowRendering&) = default;
  WindowRendering& operator=(const WindowRendering&) = default;
};

// The mouse-button messages a window routes to its controls.
enum class MouseButtonAction { LeftDown, LeftUp, LeftDoubleClick, RightDown, RightUp, RightDoubleClick };

// The window commands of the caption buttons and the keyboard.
enum class WindowCommand { Close, Maximize, Minimize, Restore };

class WindowBehaviour {
 public:
  virtual ~WindowBehaviour() = default;

  // Mouse moves: the hover control's enter and leave, the mouse owner's moves.
  virtual void route_mouse_move(SkinWindow& window, win::HWND hwnd, win::LPARAM lparam, win::WPARAM wparam) = 0;
  virtual void route_mouse_wheel(SkinWindow& window, win::HWND hwnd, win::UINT message, win::WPARAM wparam,
                                 win::LPARAM lparam) = 0;
  // A button message for the control under the mouse or the window's body; false when the message
  // is finished (the window procedure answers 0), true to go on with the default handling. A
  // WM_CAPTURECHANGED given as LeftUp is the end of a system move or size loop.
  virtual bool route_button(SkinWindow& window, MouseButtonAction action, win::HWND hwnd, win::UINT message,
                            win::WPARAM wparam, win::LPARAM lparam) = 0;
  // The size cursor over a resizable edge, and the start of a move or resize while the left button
  // is held.
  virtual void update_border_cursor(SkinWindow& window, win::HWND hwnd, win::LPARAM point) = 0;
  virtual void drag_or_resize(SkinWindow& window, win::HWND hwnd, win::LPARAM point) = 0;
  // WM_SIZE and WM_MOVE: the anchored layout and the resized and moved events.
  virtual void on_size(SkinWindow& window, win::HWND hwnd, win::WPARAM wparam, win::LPARAM lparam) = 0;
  virtual void on_move(SkinWindow& window, win::HWND hwnd, win::WPARAM wparam, win::LPARAM lparam) = 0;
  // Gives control `index` the keyboard focus; false when it cannot take it.
  virtual bool focus_control(SkinWindow& window, std::int32_t index) = 0;
  // Moves the focus to the next control that takes input (by index, wrapping).
  virtual void focus_next_control(SkinWindow& window) = 0;
  virtual void run_command(SkinWindow& window, WindowCommand command) = 0;
  // Moves and sizes the window to its stored bounds within its minimums.
  virtual void apply_bounds(SkinWindow& window) = 0;
  // Hands a message whose number was listed for forwarding to a control.
  virtual void forward_listed_message(SkinWindow& window, win::HWND hwnd, win::UINT message, win::WPARAM wparam,
                                      win::LPARAM lparam) = 0;
  // WM_CLOSE: asks the close query and plays the hide effect; false keeps the window open.
  virtual bool hide_with_effect(SkinWindow& window, win::HWND hwnd) = 0;
  // WM_NCDESTROY: gives back everything bound to the dead handle and returns the object to its
  // state before creation.
  virtual void release_on_destroy(SkinWindow& window) = 0;

 protected:
  WindowBehaviour() = default;
  WindowBehaviour(const WindowBehaviour&) = default;
  WindowBehaviour& operator=(const WindowBehaviour&) = default;
};

class CaptionBar {
 public:
  virtual ~CaptionBar() = default;

  // Builds the caption buttons of the bit set on the window.
  virtual void build(SkinWindow& window, std::int32_t record_index, std::int32_t buttons) = 0;
  // Whether the bar has been created on the window.
  virtual bool has_host_window(SkinWindow& window) = 0;
  virtual std::int32_t width(SkinWindow& window) = 0;
  // Moves the bar (its left and top only).
  virtual void set_position(SkinWindow& window, std::int32_t left, std::int32_t top) = 0;
  // The tip of a caption button ("关闭", "最小化", "最大化", "还原", "换肤", "菜单").
  virtual std::string button_tip(SkinWindow& window, std::int32_t button) = 0;
  // Changes a caption button's images and tip.
  virtual void set_button(SkinWindow& window, std::int32_t button, const CaptionButtonLook& look) = 0;

 protected:
  CaptionBar() = default;
  CaptionBar(const CaptionBar&) = default;
  CaptionBar& operator=(const CaptionBar&) = default;
};

// The installed implementations.
struct WindowLayers {
  WindowRendering* rendering = nullptr;
  WindowBehaviour* behaviour = nullptr;
  CaptionBar* caption_bar = nullptr;
};

// Installs a set and answers the one it replaces (to put back later).
WindowLayers exchange_window_layers(const WindowLayers& layers);
const WindowLayers& installed_window_layers();
WindowRendering& window_rendering();
WindowBehaviour& window_behaviour();
// The installed caption bar; null when there is none.
CaptionBar* caption_bar();

}  // namespace toolkit
