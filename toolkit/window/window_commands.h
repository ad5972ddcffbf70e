// The commands and settable properties of a skinned window: close, maximise, minimise, restore,
// keyboard focus among its controls, always-on-top, mouse capture, tracking limits, moving and
// sizing with the window's minimums, the caption font, the layered style, and the binding of a
// window variable to an existing window object.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win/types.h"
#include "toolkit/base/bounds_change.h"
#include "toolkit/core/ui_object.h"
#include "toolkit/core/window_seams.h"

namespace toolkit {

class SkinWindow;

void post_close(SkinWindow& window);
win::LRESULT maximize(SkinWindow& window);
win::LRESULT minimize(SkinWindow& window);
win::LRESULT restore(SkinWindow& window);
// Gives control `index` the keyboard focus; false when it cannot take it.
bool set_focus_control(SkinWindow& window, std::int32_t index);
// Moves the focus to the next control that takes input (by index, wrapping).
void focus_next_control(SkinWindow& window);
// Without a value: 1 when the window is topmost. With one: sets or clears it and answers it. An
// embedded window answers 0 and changes nothing.
std::int32_t topmost(SkinWindow& window, std::optional<std::int32_t> on = std::nullopt);
win::BOOL bring_to_front(SkinWindow& window, std::int32_t on);
void set_track_limits(SkinWindow& window, std::optional<std::int32_t> min_width, std::optional<std::int32_t> min_height,
                      std::optional<std::int32_t> max_width, std::optional<std::int32_t> max_height,
                      std::optional<std::int32_t> enable);
// The window's drag-to-move flag (set when given).
std::int32_t drag_to_move(SkinWindow& window, std::optional<std::int32_t> value = std::nullopt);
win::HWND begin_capture(SkinWindow& window);
void end_capture(SkinWindow& window);
win::RECT inner_rect(SkinWindow& window);
std::int32_t mouse_x(SkinWindow& window);
std::int32_t mouse_y(SkinWindow& window);
// The number of modal windows in the table, -1 when there is none.
std::int32_t count_modal_windows();

// Moves and sizes the window; values not given keep the current ones. 1 when it moved.
std::int32_t set_bounds(SkinWindow& window, const BoundsChange& bounds);
void set_title_font(SkinWindow& window, const TitleFont& font);
void set_picture_mode(SkinWindow& window, std::optional<std::int32_t> mode, std::optional<std::int32_t> refresh_now);
// Makes the variable refer to the window object of a managed window handle, else of a window-table
// index, else of a live object's number (an unknown number changes nothing). Answers the object
// the variable referred to before, or null when nothing changed.
UiObject* attach_window(UiVariable& variable, win::HWND window, std::int64_t value);
void switch_layered(SkinWindow& window, std::optional<std::int32_t> on);
void set_resizing_handler(SkinWindow& window, const support::Routine& routine);
void set_moving_handler(SkinWindow& window, const support::Routine& routine);
void set_close_query_handler(SkinWindow& window, const support::Routine& routine);
// The client y up to which a double click maximises; stored only when the value is non-zero.
std::int32_t caption_dblclick_height(SkinWindow& window, std::int32_t value = 0);
// The brush mode of the managed window `hwnd` (0: this window): value 0 reads it; another value
// stores it and refreshes this window unless `repaint` is given other than 1. -1 when unmanaged.
std::int32_t brush_mode(SkinWindow& window, win::HWND hwnd, std::int32_t value,
                        std::optional<std::int32_t> repaint = std::nullopt);
// Closes the window through its close command (the close query can still keep it open).
void close(SkinWindow& window);

}  // namespace toolkit
