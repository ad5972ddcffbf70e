// Window refresh and the behaviour of a frameless window's frame: dragging the body moves the
// window, dragging near an edge resizes it through the system's own loops, and the cursor turns
// into the matching sizing arrow over an edge.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/win/types.h"

namespace toolkit {

class SkinWindow;

// Edge codes of edge_at.
inline constexpr std::int32_t EDGE_NONE = 0;
inline constexpr std::int32_t EDGE_LEFT = 1;
inline constexpr std::int32_t EDGE_TOP = 2;
inline constexpr std::int32_t EDGE_RIGHT = 3;
inline constexpr std::int32_t EDGE_BOTTOM = 4;
inline constexpr std::int32_t EDGE_TOP_LEFT = 5;
inline constexpr std::int32_t EDGE_TOP_RIGHT = 6;
inline constexpr std::int32_t EDGE_BOTTOM_RIGHT = 7;
inline constexpr std::int32_t EDGE_BOTTOM_LEFT = 8;

// Shows the window's current state again: repaints (unless `repaint` is false) and presents a
// layered window at once; a window that is not layered through WM_PAINT. Ends the first-show phase
// of a window without a show effect.
void refresh(SkinWindow& window, bool repaint = true);
// -1 over a control, else the edge code of the client point in lparam.
std::int32_t edge_at(SkinWindow& window, win::HWND hwnd, win::LPARAM point);
// Starts a system resize from the named edge ("左边" ... "右下"); other names do nothing.
void begin_resize(SkinWindow& window, const std::string& edge);
// On the first mouse move with the left button held: starts the system's move or size loop.
void start_move_or_resize(SkinWindow& window, win::HWND hwnd, win::LPARAM point);
// The sizing cursor over an edge of a resizable window.
void update_edge_cursor(SkinWindow& window, win::HWND hwnd, win::LPARAM point);
// The takes-input flag of a control (stored first when a value is given); 0 when not valid.
std::int32_t control_takes_input(win::HWND window, std::int32_t control_index,
                                 std::optional<std::int32_t> value = std::nullopt);

}  // namespace toolkit
