// The state of one PopupMenu, shared by the menu object and (weakly) by its window procedure.
// Internal to popup_menu*.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/gdi_handles.h"
#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/base/routine_event.h"
#include "toolkit/controls/image_list.h"
#include "toolkit/controls/popup_menu.h"
#include "toolkit/controls/press_behaviour.h"
#include "toolkit/graphics/skin_state.h"

namespace toolkit {

// The defaults of a new menu.
inline constexpr std::int32_t MENU_DEFAULT_WIDTH = 180;
inline constexpr std::int32_t MENU_DEFAULT_ITEM_HEIGHT = 28;
inline constexpr std::int32_t MENU_SEPARATOR_HEIGHT = 10;
inline constexpr std::int32_t MENU_ICON_COLUMN_WIDTH = 30;
inline constexpr std::int32_t MENU_TEXT_GAP = 10;
inline constexpr std::int32_t MENU_ACCENT_COLOUR = 0xA8A82B;
inline constexpr std::int32_t MENU_DEFAULT_FONT_SIZE = 12;
// The window's height before the first layout.
inline constexpr std::int32_t MENU_INITIAL_HEIGHT = 100;

// The look and the items: what copy() copies.
struct PopupMenuModel {
  std::int32_t width = MENU_DEFAULT_WIDTH;
  ImageList image_list;
  std::int32_t back_alpha = 255;
  SkinState back_skin;
  std::int32_t border_colour = MENU_ACCENT_COLOUR;
  std::int32_t border_alpha = 0;
  std::int32_t corner_radius = 0;
  std::int32_t border_width = 1;
  std::int32_t item_height = MENU_DEFAULT_ITEM_HEIGHT;
  std::int32_t separator_height = MENU_SEPARATOR_HEIGHT;
  std::vector<PopupMenuItem> items;
  std::int32_t hot_back_colour = MENU_ACCENT_COLOUR;
  std::int32_t back_colour = 0xFFFFFF;
  std::int32_t icon_column_width = MENU_ICON_COLUMN_WIDTH;
  std::string default_font_face;
  std::int32_t default_text_colour = 0;
  std::int32_t default_font_style = 0;
  std::int32_t default_font_size = MENU_DEFAULT_FONT_SIZE;
  std::int32_t hot_text_colour = 0xFFFFFF;
  bool icon_column_shown = true;
  bool flat = false;
  std::int32_t icon_column_colour = MENU_ACCENT_COLOUR;
  std::int32_t icon_column_alpha = 0;
  std::int32_t hot_back_alpha = 120;
  bool close_on_leave = false;
  std::int32_t icon_width = 0;
  std::int32_t icon_height = 0;
  std::int32_t text_gap = MENU_TEXT_GAP;
  std::int32_t separator_colour = 0;
  std::int32_t separator_alpha = 0;
  // A chosen item: (menu window, item).
  RoutineEvent<Leading<win::HWND>, std::int32_t> click_event;
  support::Routine message_hook;
  std::int32_t hook_phase = 0;
  support::Routine custom_draw_routine;
  std::int32_t custom_draw_flag = 0;
  // Asked before the menu closes: (menu window); KEEP_OPEN keeps it open.
  RoutineEvent<Leading<win::HWND>> before_close_event;
};

struct PopupMenu::State {
  PopupMenuModel m;
  win::HWND window = 0;
  std::string class_name;
  std::int32_t table_index = 0;
  win::HWND parent_window = 0;
  // The window procedure the class was registered with (the class keeps its number).
  win::WNDPROC procedure;
  win::UniqueDc layer_dc;
  win::HCURSOR cursor = 0;
  std::int32_t hot_item = 0;
  std::int32_t last_hot_item = 0;
  // The item a press began on (its part), until the release.
  PressBehaviour press;
  bool tracking = false;
  bool hidden = true;
  bool hovered = false;

  // No item hot or pressed any more.
  void forget_items() {
    hot_item = last_hot_item = 0;
    press.cancel();
  }
  bool valid(std::int32_t index) const {
    return index >= 1 && index <= static_cast<std::int32_t>(m.items.size());
  }
  PopupMenuItem& item(std::int32_t index) { return m.items[static_cast<std::size_t>(index - 1)]; }
  const PopupMenuItem& item(std::int32_t index) const { return m.items[static_cast<std::size_t>(index - 1)]; }

  // popup_menu_window.cpp
  void layout();
  std::int32_t item_at(std::int32_t x, std::int32_t y, bool row_only) const;
  void window_gone();
  // popup_menu_paint.cpp
  void paint_background();
  void paint_item_alone(std::int32_t index);
  // popup_menu_input.cpp
  win::LRESULT procedure_of(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
  void open_submenu(std::int32_t index);
  void close(bool force);
  void close_on_deactivate();
  void hide_open_submenus() const;
};

}  // namespace toolkit
