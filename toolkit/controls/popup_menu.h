// PopupMenu: the toolkit's custom-drawn context menu. Unlike the controls it has a window of its
// own: a layered, topmost, never-activated-by-click tool pop-up owned by the parent window given to
// create(), registered in the WindowTable like a skinned window (class "MeCDck_" + its index). It
// draws its items with GDI+ into a memory DC and pushes that image to the window.
//
// A menu holds an ordered list of items (indices from 1): a text line with an optional icon from
// the menu's image list, or a separator; an item can carry a check or radio mark, be disabled or
// hidden, glow, and link to the window of another PopupMenu that opens beside it as its sub-menu.
// A chosen item is reported to the menu's click routine with (menu window, item index), after the
// menu has closed.
//
// popup() shows the menu at a screen point inside the work area and returns at once; the menu is
// not modal. It makes itself the active window so that keys reach it. It closes on a click on an
// item, a matching mnemonic key, losing the activation (a click anywhere else), the application
// losing or gaining the activation, the mouse leaving it when asked to, or one of its sub-menus
// closing by a click. A menu that closes on losing the activation leaves the mark of
// menu_dismissal.h.
//
// The window procedure holds the menu's state weakly: the object owns its window, moves but is
// not copied (copy() makes a new menu with the same items and look and no window). Every
// operation that takes an item index does nothing and answers its empty value outside 1..count().
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/base/value_records.h"
#include "toolkit/controls/image_list.h"
#include "toolkit/graphics/skin_state.h"

namespace toolkit {

// The window property on a sub-menu's window naming the window of the menu that links to it.
inline constexpr const char* PROP_MENU_PARENT = "Cd_Qvkjb";
// The prefix of a menu window's class name; the menu's WindowTable index follows.
inline constexpr const char* MENU_CLASS_PREFIX = "MeCDck_";

// Modifier bits of a mnemonic shortcut, as in event arguments: each key its own bit.
inline constexpr std::int32_t MENU_MOD_CTRL = 1;
inline constexpr std::int32_t MENU_MOD_SHIFT = 2;
inline constexpr std::int32_t MENU_MOD_ALT = 4;

// The arguments of add_item after the text, each 0 or empty when left out; an item keeps them as
// given, as the first part of its record.
struct PopupMenuItemOptions {
  std::int32_t icon_index = 0;  // frame of the menu's image list (from 1); 0 or less: none
  bool separator = false;
  bool radio = false;
  bool checked = false;
  win::HWND submenu_window = 0;
  bool disabled = false;
  bool hidden = false;
  std::int32_t id = 0;  // the caller's value; the menu never reads it
  std::string shortcut_text;
  // 0: the mnemonic key chooses the item whatever modifiers are held; otherwise the MENU_MOD_
  // bits that must be held, exactly.
  std::int32_t shortcut_modifiers = 0;
};

// An item: the options it was added with (changed since by the setters), and what the menu adds.
struct PopupMenuItem : PopupMenuItemOptions {
  Bytes image_bytes;  // kept with the item, never drawn
  std::string text;   // "&" marks the next character as the mnemonic
  std::string font_face;
  std::int32_t text_colour = 0;
  std::int32_t font_size = 12;  // pixels
  std::int32_t font_style = 0;  // GDI+ font style bits
  bool glow = false;
  std::int32_t glow_colour = 0;
  // The character after the first "&" of the text when the item was added; empty for none.
  std::string mnemonic;
  win::RECT rect{};  // client coordinates, set by layout()
};

// The look set_style() changes; a value left out keeps the menu's, except the text gap (back to
// 10) and the separator's colour and alpha (0: the separator's second stroke is transparent).
struct PopupMenuStyle {
  std::optional<std::int32_t> item_height;
  std::optional<SkinState> back_skin;
  std::optional<std::int32_t> border_colour;
  std::optional<std::int32_t> corner_radius;
  std::optional<std::int32_t> hot_back_colour;
  std::optional<std::int32_t> back_colour;
  std::optional<std::int32_t> hot_text_colour;
  std::optional<std::int32_t> back_alpha;
  std::optional<bool> icon_column_shown;
  std::optional<std::int32_t> icon_column_colour;
  std::optional<std::int32_t> icon_column_alpha;
  std::optional<std::int32_t> hot_back_alpha;
  std::optional<std::int32_t> border_alpha;
  std::optional<std::int32_t> text_gap;
  std::int32_t separator_colour = 0;
  std::int32_t separator_alpha = 0;
};

// The fonts set_item() changes; the glow colour -1 switches the glow off, any other value on.
struct PopupMenuItemFont {
  std::optional<std::string> face;
  std::optional<std::int32_t> size;
  std::optional<std::int32_t> style;
  std::optional<std::int32_t> text_colour;
  std::optional<std::int32_t> glow_colour;
};

// Where a menu of `size` opens for the screen point `at`: right of and below the point where it
// fits in the work area, else left of or above it; then moved by `y_offset` and kept inside the
// work area on every side (a menu larger than the work area starts at its left or top edge).
win::POINT place_popup_menu(win::POINT at, win::SIZE size, const win::RECT& work, std::int32_t y_offset = 0);
// Where a sub-menu of `size` opens beside the item `item` (client coordinates) of a menu whose
// window rectangle is `menu` and whose border is `border`: right of the item, or left of the menu
// when it would cross the work area's right edge; level with the item, or raised to end `border`
// pixels below the item's bottom when it would cross the bottom edge; kept inside the work area.
win::POINT place_submenu(const win::RECT& menu, const win::RECT& item, std::int32_t border, win::SIZE size,
                         const win::RECT& work);
// The work area of the screen (the whole screen when the system gives none): menus and drop-down
// lists keep inside it.
win::RECT menu_work_area();
// The height of the space below the work area (the taskbar when it lies at the bottom); 0 when
// the work area reaches the screen's bottom.
std::int32_t screen_work_area();

class PopupMenu {
 public:
  PopupMenu();
  PopupMenu(PopupMenu&& other) noexcept;
  PopupMenu& operator=(PopupMenu&& other) noexcept;
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;
  // Destroys the window.
  ~PopupMenu();

  // A new menu with this one's items and look and no window (create() makes one).
  PopupMenu copy() const;

  // --- Window (popup_menu_window.cpp) ---
  // Makes the (hidden) menu window owned by `parent` and resets the menu to its defaults; answers
  // the window, or the existing one unchanged when there is one. The image list is copied.
  win::HWND create(win::HWND parent, std::optional<std::int32_t> width = std::nullopt,
                   std::optional<std::int32_t> item_height = std::nullopt, const ImageList& image_list = {},
                   bool flat = false, std::optional<bool> icon_column_shown = std::nullopt);
  void destroy_window();
  win::HWND window_handle() const;
  // Shows the menu at the screen point (the cursor's position for a coordinate left out), placed
  // by place_popup_menu; `close_on_leave` is stored when given.
  void popup(std::optional<std::int32_t> x = std::nullopt, std::optional<std::int32_t> y = std::nullopt,
             std::optional<bool> close_on_leave = std::nullopt, std::int32_t y_offset = 0);
  // Item rectangles and the window's size; a shown menu is painted again.
  void layout();
  // The item at a client point (or row), neither disabled, hidden nor a separator; 0 for none.
  // Bounds are inclusive: on the row two items share, the upper one wins.
  std::int32_t item_at_point(std::int32_t x, std::int32_t y) const;
  std::int32_t item_at_y(std::int32_t y) const;

  // --- Input and closing (popup_menu_input.cpp) ---
  // Opens item i's sub-menu beside it; nothing for an item without one.
  void open_submenu(std::int32_t index);
  // Closes the menu and the menus it was opened from. Without `force` the before-close routine
  // is asked first (after 100 ms of message pumping) and may keep the menu open.
  void close(bool force = false);
  // Closes the menu unless its hot item opens a sub-menu; leaves the dismissal mark.
  void close_on_deactivate();

  // --- Painting (popup_menu_paint.cpp) ---
  // Builds the whole image of the menu and pushes it.
  void paint_background();
  // Paints item i alone over the existing image and pushes it.
  void paint_item(std::int32_t index);

  // --- Items ---
  // Inserts before item `position` (answering it) or, outside 1..count(), appends (answering -1);
  // 0 and nothing added before create().
  std::int32_t add_item(std::optional<std::int32_t> position, const std::string& text,
                        const PopupMenuItemOptions& options = {});
  bool delete_item(std::int32_t index);
  // Removes every item; no layout.
  void clear();
  std::int32_t count() const;
  // Setting a radio item checks it and unchecks the radio items of its group whatever the value.
  bool checked(std::int32_t index, std::optional<bool> value = std::nullopt);
  // Checks item n and unchecks the radio items between the separators around it.
  void check_radio(std::int32_t index);
  bool disabled(std::int32_t index, std::optional<bool> value = std::nullopt);
  bool item_hidden(std::int32_t index, std::optional<bool> value = std::nullopt);
  // The text and/or icon; the mnemonic stays the one found when the item was added.
  bool set_item_text(std::int32_t index, std::optional<std::string> text,
                     std::optional<std::int32_t> icon_index = std::nullopt);
  std::string item_text(std::int32_t index) const;
  std::int32_t item_icon(std::int32_t index) const;
  win::RECT item_rect(std::int32_t index) const;
  bool set_item_id(std::int32_t index, std::int32_t id);
  std::int32_t item_id(std::int32_t index) const;
  std::string item_shortcut(std::int32_t index, std::optional<std::string> text = std::nullopt);
  // A copy of the item; with `record` the item becomes a copy of it first. Out of range: a copy of
  // the record given (or an empty item).
  PopupMenuItem item_record(std::int32_t index, const std::optional<PopupMenuItem>& record = std::nullopt);
  const std::vector<PopupMenuItem>& items() const;

  // --- Look ---
  void set_style(const PopupMenuStyle& style);
  // One item's font (with an index) or every item's.
  void set_item(std::optional<std::int32_t> index, const PopupMenuItemFont& font);
  void set_icon_size(std::int32_t width, std::int32_t height);
  // The check mark of every menu.
  static void set_check_image(const Bytes& image);
  // The window class's cursor: a file path, else cursor file bytes (two or more), else standard
  // cursor `number`; answers it (0 when loading failed).
  win::HCURSOR set_cursor(std::int32_t number, const std::string& path = {}, const Bytes& bytes = {});

  // --- Routines ---
  // The routine of a chosen item, called with (menu window, item), and its typed form.
  void set_click_handler(support::Routine routine);
  void when_clicked(std::function<void(std::int32_t item)> callback);
  // Sees every message with (window, -1, message, wparam, lparam); phase 0 before the menu's own
  // handling, 1 after it.
  void set_message_hook(support::Routine routine, std::int32_t phase);
  void set_custom_draw(support::Routine routine, std::int32_t flag);
  // Asked with (window) before the menu closes; 1 keeps it open. The typed form answers true to
  // keep it open.
  void set_before_close(support::Routine routine);
  void when_closing(std::function<bool()> keep_open);
  bool is_hovered() const;
  bool close_on_leave(std::optional<bool> value = std::nullopt);

  // --- State, for painting and tests ---
  std::int32_t hot_item() const;
  bool is_hidden() const;

  struct State;

 private:
  explicit PopupMenu(std::shared_ptr<State> state);
  std::shared_ptr<State> m_state;
};

}  // namespace toolkit
