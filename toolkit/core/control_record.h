// ControlRecord: what a window keeps about one of its windowless controls. Its position in the
// window record's controls is the control's index everywhere in the toolkit.
//
// The record is the one owner of a control's rectangle in window coordinates, its visibility,
// disabled flag and clip values, its children, its font and its custom-draw routine: composition,
// hit testing, focus and drawing read them here, and the control object (control_object) reads
// and writes them through UiObject and ControlBase, which keep only its position relative to its
// parent (and, before the control has a record, what was given to it then). The record also
// holds the control's layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/core/anchor_record.h"
#include "toolkit/base/custom_draw_args.h"
#include "toolkit/core/font_record.h"
#include "toolkit/core/state_effect_style.h"
#include "toolkit/core/timer_entry.h"

namespace toolkit {

// Mouse states of a control.
inline constexpr std::int32_t MOUSE_STATE_NORMAL = 0;
inline constexpr std::int32_t MOUSE_STATE_HOVER = 1;
inline constexpr std::int32_t MOUSE_STATE_PRESSED = 2;
inline constexpr std::int32_t MOUSE_STATE_RELEASED = 3;
inline constexpr std::int32_t MOUSE_STATE_DISABLED = 4;

// The paged container type: its children are shown page by page, and it draws nothing itself when
// its visibility changes.
inline constexpr std::int32_t CT_PAGES = 9;

struct ControlRecord {
  win::HWND host_hwnd = 0;
  // The record may be taken by the next control of the window.
  bool is_free = false;
  // Non-zero: a left press gives the control the keyboard focus. Kept as the number stored,
  // which the takes-input operation answers back.
  std::int32_t focusable = 0;
  std::int32_t control_type = 0;
  // Index of the parent control; 0 = the window.
  std::int32_t parent_index = 0;
  std::int32_t index = 0;
  // The control's off-screen layer.
  win::HDC layer_dc = 0;
  // The program hid the control, so showing its parent leaves it hidden.
  bool created_hidden = false;
  // Exactly 1: shown (0 also while an ancestor is hidden). Kept as the number the program gave,
  // which UiObject::is_visible answers back; other values count as hidden wherever it is drawn.
  std::int32_t visible = 0;
  // Non-zero: disabled. Kept as the number the program gave (UiObject::is_disabled answers it).
  std::int32_t disabled = 0;
  // The control's rectangle in window client coordinates.
  win::RECT bounds;
  // The control object's number (UiObject::id).
  std::int32_t control_object = 0;
  std::int32_t clip_inset = 0;
  std::int32_t clip_corner = 0;
  std::vector<TimerEntry> timers;
  // Child controls in drawing order.
  std::vector<std::int32_t> children;
  std::int32_t mouse_state = MOUSE_STATE_NORMAL;
  FontSpec font;
  std::string text_1;
  std::string text_2;
  std::string text_3;
  std::int32_t user_value = 0;
  std::int32_t binding = 0;
  AnchorRecord anchor;
  CustomDrawArgs custom_draw_args;
  support::Routine custom_draw_routine;
  // The custom-draw routine is offered the control's drawing operations.
  bool custom_draw_enabled = false;
  StateEffectStyle state_effect;
};

}  // namespace toolkit
