// ToolTip: the toolkit's own tip window. Controls have no windows of their own, so a control that
// wants a tip registers a tool with its host window's tooltip: a rectangle in the owner's client
// area, identified by the control's index, with the tip text.
//
// The tip window is a small top-level pop-up owned by the owner window: topmost, never activated,
// click-through (layered and transparent to input), painted with GDI+ and pushed as a layered
// image. The tooltip watches the owner's mouse messages (it subclasses the owner while it has a
// window): when the pointer has rested in a tool's rectangle for the hover delay (the double-click
// time) the tip shows next to the pointer; it hides when the pointer leaves the tool or the owner,
// on a click or a key in the owner, after the pop-up time (ten hover delays), and when the owner
// is destroyed. After a click it stays hidden until the pointer has left the tool. A tool with an
// empty rectangle or an empty text shows nothing.
//
// One owner per window: the object owns its tip window and moves but never copies. Every
// operation on an object without a window does nothing (tool_count() answers 0). User-interface
// thread only, the thread of the owner window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/win/types.h"

namespace toolkit {

// The window class of tip windows.
inline constexpr const char* TOOLTIP_CLASS = "ToolTips_class32";
// Window styles of the tip: always shown, also when the owner is not active; balloon look.
inline constexpr win::DWORD TTS_ALWAYSTIP = 0x01;
inline constexpr win::DWORD TTS_BALLOON = 0x40;
// The maximum width of a tip that create() sets; longer texts wrap.
inline constexpr std::int32_t TOOLTIP_MAX_WIDTH = 600;

class ToolTip {
 public:
  // The text of a callback tool, asked each time its tip is about to show (tool id given).
  using TextSource = std::function<std::string(std::int32_t)>;

  ToolTip();
  ToolTip(ToolTip&& other) noexcept;
  ToolTip& operator=(ToolTip&& other) noexcept;
  ToolTip(const ToolTip&) = delete;
  ToolTip& operator=(const ToolTip&) = delete;
  // Destroys the tip window.
  ~ToolTip();

  // Destroys the window held before, then makes a new (hidden) tip window for the owner and starts
  // watching the owner's mouse; the maximum tip width becomes TOOLTIP_MAX_WIDTH. The window, or 0
  // when the owner is no window.
  win::HWND create(win::HWND owner, bool balloon = false);
  // Destroys the tip window and its tools and stops watching the owner.
  void destroy();
  win::HWND window() const;

  // Registers a tool (a tool of the same id is replaced). Without a rectangle the tool covers the
  // owner's client rectangle. Answers the rectangle used.
  win::RECT add_tool(const std::string& text, std::int32_t id, std::optional<win::RECT> rect = std::nullopt);
  // A tool whose text comes from `source` each time its tip shows.
  void add_callback_tool(const win::RECT& rect, std::int32_t id, TextSource source);
  void delete_tool(std::int32_t id);
  std::int32_t tool_count() const;
  // A tool's rectangle and text (a callback tool's text is empty); none for an unknown id.
  std::optional<win::RECT> tool_rect(std::int32_t id) const;
  std::optional<std::string> tool_text(std::int32_t id) const;
  void set_tool_rect(std::int32_t id, const win::RECT& rect);
  void update_text(std::int32_t id, const std::string& text);
  // A control's tip: an empty text removes the tool, so that a cleared tip no longer shows; any
  // other text becomes the tool's text, the tool being added with an empty rectangle (placed later
  // with set_tool_rect) when there is none.
  void set_tip(std::int32_t id, const std::string& text);

  // Colours 0x00BBGGRR; each answers the colour it replaces.
  std::int32_t set_back_colour(std::int32_t colour);
  std::int32_t set_text_colour(std::int32_t colour);
  // Width in pixels at which tips wrap (below 1: no limit); answers the previous one.
  std::int32_t set_max_width(std::int32_t width);

  // The tool whose tip is showing, none when no tip shows.
  std::optional<std::int32_t> shown_tool() const;

  struct State;

 private:
  std::shared_ptr<State> m_state;
};

}  // namespace toolkit
