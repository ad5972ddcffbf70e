// The about window on the virtual desktop: its place and texts (the program's own version, not the
// announced one), that a second menu choice shows the same window with the same controls, and that
// its buttons act as the left button goes down on them: the close button closes it, the contact
// buttons open the chat link in the browser.
#include <string>
#include <vector>

#include "app/program/about_window.h"
#include "app/program/app_state.h"
#include "app/program/secondary_windows.h"
#include "platform/display/headless/headless.h"
#include "support/text_encoding.h"
#include "toolkit/core/fonts.h"
#include "tests/app/support/desktop_program_fixture.h"

namespace app {
namespace {

namespace headless = display::headless;

constexpr int kLeft = (1920 - ABOUT_WIDTH) / 2;
constexpr int kTop = (1040 - ABOUT_HEIGHT) / 2;

// The left button goes down at a point of the window (and stays down).
void press(int x, int y) {
  headless::inject_mouse_button({kLeft + x, kTop + y}, display::input::Button::Left, true);
  headless::pump_messages();
}
void release(int x, int y) {
  headless::inject_mouse_button({kLeft + x, kTop + y}, display::input::Button::Left, false);
  headless::pump_messages();
}

std::uint32_t darkest_channel(std::uint32_t pixel) {
  return std::min({pixel & 0xFF, (pixel >> 8) & 0xFF, (pixel >> 16) & 0xFF});
}

// The darkest channel of any pixel in the window's rectangle (x, y, w, h).
std::uint32_t darkest_in(win::HWND hwnd, int x, int y, int w, int h) {
  const auto image = headless::window_image(hwnd);
  std::uint32_t darkest = 0xFF;
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) darkest = std::min(darkest, darkest_channel(image.at(col, row)));
  }
  return darkest;
}

class AboutWindowTest : public testing::DesktopProgramTest {
 protected:
  AboutWindowTest() {
    ProgramConstants& c = program().constants;
    c.company_name = "Tarnwell 工作室";
    c.home_page_host = "www.maker.example";
    c.contact_text = "12345";
    c.ui_font_name = toolkit::default_face();
    headless::reset_dialogs();
  }
  AboutWindow& about() { return program().about; }
};

TEST_F(AboutWindowTest, ShowsTheProgramsOwnVersionAndTheCopyrightCentredWithoutATaskbarButton) {
  program().remote.latest_version = "1.02";
  build_about_window();

  EXPECT_EQ(about().title.text(), "Velmora频谱V1.01") << "the running program's version, not the announced one";
  EXPECT_EQ(about().copyright.text(), "Copyright (C) Tarnwell 工作室 www.maker.example");
  const auto state = headless::window_state(about().window.hwnd());
  ASSERT_TRUE(state.has_value());
  EXPECT_TRUE(state->visible);
  EXPECT_TRUE(state->tool_window);
  EXPECT_FALSE(state->topmost);
  EXPECT_EQ(state->title_utf8, support::gbk_to_utf8("关于我们"));
  EXPECT_EQ(state->rect.left, kLeft);
  EXPECT_EQ(state->rect.top, kTop);
  EXPECT_EQ(state->rect.right - state->rect.left, ABOUT_WIDTH);
  EXPECT_EQ(state->rect.bottom - state->rect.top, ABOUT_HEIGHT);
  EXPECT_EQ(about().close_button.tip(), "关闭");
  EXPECT_EQ(about().contact_buttons[1].tip(), "有事联系我");

  // The title in black, the copyright in light grey, on white.
  headless::run_for(100);  // the window paints as its messages are handled
  EXPECT_LT(darkest_in(about().window.hwnd(), 50, 150, 350, 50), 0x30U);
  const std::uint32_t copyright = darkest_in(about().window.hwnd(), 30, 270, 380, 40);
  EXPECT_LT(copyright, 0xE0U) << "the line is drawn";
  EXPECT_GE(copyright, 0xA0U) << "in light grey";
}

TEST_F(AboutWindowTest, WithoutCompanyOrSiteTheCopyrightIsTheFixedTextAlone) {
  program().constants.company_name.clear();
  program().constants.home_page_host.clear();
  EXPECT_EQ(about().copyright_text(), "Copyright (C)");
}

TEST_F(AboutWindowTest, ASecondChoiceShowsTheSameWindowWithTheSameControls) {
  build_about_window();
  const win::HWND hwnd = about().window.hwnd();
  const std::vector<std::int32_t> controls = {about().logo.get_index(), about().title.get_index(),
                                              about().copyright.get_index(), about().close_button.get_index(),
                                              about().contact_buttons[0].get_index(),
                                              about().contact_buttons[1].get_index()};
  about().window.set_visible(0);

  build_about_window();
  EXPECT_EQ(about().window.hwnd(), hwnd);
  EXPECT_EQ(controls, (std::vector<std::int32_t>{about().logo.get_index(), about().title.get_index(),
                                                 about().copyright.get_index(), about().close_button.get_index(),
                                                 about().contact_buttons[0].get_index(),
                                                 about().contact_buttons[1].get_index()}));
  EXPECT_EQ(controls.back(), 6) << "six controls, once";
  EXPECT_NE(win::IsWindowVisible(hwnd), 0) << "brought back";
}

TEST_F(AboutWindowTest, TheCloseButtonClosesOnThePressAndTheNextChoiceBuildsAnew) {
  build_about_window();
  const win::HWND first = about().window.hwnd();
  press(412 + 10, 15 + 10);
  headless::run_for(1000);
  EXPECT_EQ(win::IsWindow(first), 0);
  EXPECT_EQ(about().title.get_index(), 0);

  build_about_window();
  EXPECT_NE(win::IsWindow(about().window.hwnd()), 0);
  EXPECT_NE(about().title.get_index(), 0);
}

TEST_F(AboutWindowTest, TheContactButtonsOpenTheChatLinkOnThePress) {
  struct Case {
    const char* contact;
    const char* home_page;
    const char* second_contact;
    std::vector<std::string> opened;  // by the first button, then the second
  };
  const Case cases[] = {
      {"12345", "www.maker.example", "67890",
       {"https://www.maker.example/chat?uin=12345", "https://www.maker.example/chat?uin=67890"}},
      // An empty number removes the placeholder; without a second line its button opens nothing.
      {"", "http://maker.example/home", "", {"http://maker.example/home/chat?uin="}},
      // Without the maker's site there is nowhere to chat.
      {"12345", "", "67890", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.home_page);
    headless::reset_dialogs();
    program().constants.contact_text = c.contact;
    program().constants.home_page_host = c.home_page;
    program().constants.second_contact_text = c.second_contact;
    build_about_window();
    press(135 + 40, 230 + 13);
    EXPECT_EQ(headless::opened_links().size(), c.opened.empty() ? 0U : 1U) << "opened as the button goes down";
    release(135 + 40, 230 + 13);
    press(235 + 40, 230 + 13);
    release(235 + 40, 230 + 13);
    EXPECT_EQ(headless::opened_links(), c.opened);
  }
}

TEST(ChatLink, EveryPlaceholderTakesTheNumber) {
  EXPECT_EQ(chat_link("a#qqb#qq", "7"), "a7b7");
  EXPECT_EQ(chat_link("#qq#qq", ""), "");
  EXPECT_EQ(chat_link("no placeholder", "7"), "no placeholder");
  EXPECT_EQ(chat_link("#QQ #q", "7"), "#QQ #q") << "case-sensitive";
}

}  // namespace
}  // namespace app
