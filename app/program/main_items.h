// The numbers and texts of what the user acts on in the main window (main_window.h): the caption
// buttons, the menu's items (built in main_handlers.cpp, beside what they do), the lock's texts and
// the toasts that refuse locking or parking where no notification-area icon would bring the window
// back; and what the handlers use that needs no window object (main_items.cpp). The handlers
// themselves (the notification-area icon kept present, the lock, the help link, the program's end)
// are the window's members, in main_handlers.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace app {

// The caption buttons, from the left.
inline constexpr std::int32_t CAPTION_BUTTON_MENU = 1;
inline constexpr std::int32_t CAPTION_BUTTON_PARK = 2;
inline constexpr std::int32_t CAPTION_BUTTON_CLOSE = 3;

// The main menu's items.
inline constexpr std::int32_t MENU_SETTINGS = 1;
inline constexpr std::int32_t MENU_LOCK = 2;
inline constexpr std::int32_t MENU_HELP = 3;
inline constexpr std::int32_t MENU_FEEDBACK = 4;
inline constexpr std::int32_t MENU_SPECTRUM = 5;
inline constexpr std::int32_t MENU_SEPARATOR = 6;
inline constexpr std::int32_t MENU_ABOUT = 7;
inline constexpr std::int32_t MENU_EXIT = 8;
inline constexpr std::size_t MENU_ITEM_COUNT = 8;

// The lock item's two texts: the first offers locking (the window is unlocked), the second
// unlocking. The item's text is the lock state.
inline constexpr std::string_view MENU_LOCK_TEXT = "锁定界面";
inline constexpr std::string_view MENU_UNLOCK_TEXT = "取消锁定";
// What the toast says when the notification area does not show the icon, which alone would bring
// the window back: locking is refused, and so is parking where no window manager could give a
// minimised window back.
inline constexpr std::string_view LOCK_REFUSED_TEXT = "没有托盘图标，无法锁定";
inline constexpr std::string_view PARK_REFUSED_TEXT = "没有托盘图标，无法最小化";
// The window property that keeps the extended style the window had before it was locked.
inline constexpr const char* PROP_STYLE_BEFORE_LOCK = "transparent_tmp";

// The vertical offset of the menu opened from the notification-area icon.
inline constexpr std::int32_t TRAY_MENU_OFFSET = 25;

// Locks the window against the mouse (on) keeping its extended style, or gives it back exactly.
void set_click_through(win::HWND window, bool on);

// The address the help item opens: the service's help link when it is an http or https address,
// else the maker's home page (https:// before a bare host name); empty when there is neither.
std::string help_address(const std::string& help_link, const std::string& home_page_host);

// The left edges of the two places the icon toggles between, for a window `width` wide.
std::int32_t parked_left();
std::int32_t centred_left(std::int32_t width);
// The work area of the primary screen, the one the icon centres the window across.
win::RECT primary_work_area();

}  // namespace app
