// The about window: the product's logo, its title with the program's own version, a copyright line,
// a close button and two contact buttons that open a chat with the maker's support in the browser.
// Modeless, without a taskbar button; the program goes on while it is open.
//
// build() makes the window and its controls when there is none and shows it; called while the
// window is open, it builds nothing again and shows the same window (brought back when hidden or
// covered). The close button closes it; the next build() makes it anew. The buttons act when the
// left button goes down on them. Written as main_window.h describes. User-interface thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/controls/label.h"
#include "toolkit/controls/picture_box.h"
#include "toolkit/controls/push_button.h"
#include "toolkit/core/skin_window.h"

namespace app {

struct ProgramConstants;

inline constexpr std::int32_t ABOUT_WIDTH = 440;
inline constexpr std::int32_t ABOUT_HEIGHT = 320;
inline constexpr std::string_view ABOUT_CAPTION = "关于我们";
// The chat link: the maker's home page with this path, the contact number in place of every
// CONTACT_PLACEHOLDER.
inline constexpr std::string_view CONTACT_PLACEHOLDER = "#qq";
inline constexpr std::string_view CHAT_LINK_PATH = "/chat?uin=#qq";

// Every CONTACT_PLACEHOLDER of `link_template` replaced by `number`, from the start.
std::string chat_link(std::string_view link_template, std::string_view number);

class AboutWindow {
 public:
  // The constants and `owner` (the main window, which the window stays above) outlive the window:
  // they are the Program's, as the window is.
  AboutWindow(const ProgramConstants& constants, const toolkit::SkinWindow& owner);
  ~AboutWindow();
  AboutWindow(const AboutWindow&) = delete;
  AboutWindow& operator=(const AboutWindow&) = delete;

  void build();

  // The title line: the product title, "V" and the program's own version, with no blank between.
  std::string title_text() const;
  // "Copyright (C)", the company name and the maker's site, the empty ones left out.
  std::string copyright_text() const;

  toolkit::SkinWindow window;
  toolkit::PictureBox logo;
  toolkit::Label title;
  toolkit::Label copyright;
  toolkit::Button close_button;
  std::array<toolkit::Button, 2> contact_buttons;

 private:
  void open_chat(std::string_view number) const;

  const ProgramConstants& m_constants;
  const toolkit::SkinWindow& m_owner;
};

}  // namespace app
