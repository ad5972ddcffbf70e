// The main window as built, before the settings are applied: its size and place, its controls in
// their order, the caption buttons, the menu and the grid stripes.
#include <string>
#include <vector>

#include "app/program/main_items.h"
#include "app/program/program_images.h"
#include "platform/win/cursor_files.h"
#include "tests/app/main_window/main_window_fixture.h"
#include "toolkit/window/window_commands.h"

namespace app::testing {
namespace {

TEST_F(MainWindowTest, TheWindowIsBuiltHiddenLayeredAndCentredWithItsControlsInOrder) {
  program().main.create();
  MainWindow& m = program().main;
  const win::HWND hwnd = main_hwnd();
  ASSERT_NE(hwnd, 0u);
  EXPECT_EQ(win::IsWindowVisible(hwnd), 0);
  EXPECT_EQ(window_rect(hwnd), (win::RECT{635, 360, 635 + 650, 360 + 320}));
  EXPECT_EQ(m.window.fields().class_name, "velmoraview");
  EXPECT_NE(ex_style(hwnd) & win::WS_EX_LAYERED, 0u);
  EXPECT_EQ(ex_style(hwnd) & (win::WS_EX_TRANSPARENT | win::WS_EX_TOPMOST | win::WS_EX_TOOLWINDOW), 0u);
  EXPECT_EQ(m.window.background_colour(), 0x222222);
  EXPECT_EQ(m.window.opacity(), 240);

  // Controls in the order of creation: both spectrum controls, the title strip, its logo, label
  // and caption bar, then the stripes.
  EXPECT_EQ(m.spectrum_controls[0].get_index(), 1);
  EXPECT_EQ(m.spectrum_controls[1].get_index(), 2);
  EXPECT_EQ(m.title_strip.get_index(), 3);
  EXPECT_EQ(m.title_logo.get_index(), 4);
  EXPECT_EQ(m.title_label.get_index(), 5);
  EXPECT_EQ(m.caption_buttons.get_index(), 6);
  for (std::size_t i = 0; i < m.grid_stripes.size(); ++i) {
    EXPECT_EQ(m.grid_stripes[i].get_index(), static_cast<std::int32_t>(7 + i));
  }

  // The spectrum controls: 600 wide, the lower one 3 pixels below the upper, both 0 high until a
  // style gives them their heights.
  for (SpectrumBars& bars : m.spectrum_controls) {
    EXPECT_EQ(bars.left(), 25);
    EXPECT_EQ(bars.width(), 600);
    EXPECT_EQ(bars.height(), 0);
  }
  EXPECT_EQ(m.spectrum_controls[0].top(), 90);
  EXPECT_EQ(m.spectrum_controls[1].top(), 163);
  EXPECT_TRUE(m.spectrum_controls[0].pixel_hit_test());

  // The title strip and what it carries, hidden.
  EXPECT_EQ(m.title_strip.get_bounds(), (win::RECT{0, 0, 650, 50}));
  EXPECT_EQ(m.title_strip.visible(), 0);
  EXPECT_EQ(m.title_logo.get_bounds(), (win::RECT{15, 13, 39, 37}));
  EXPECT_EQ(m.title_logo.image_bytes(), program_images().logo);
  EXPECT_EQ(m.title_label.text(), program().constants.product_title);
  EXPECT_EQ(m.title_label.get_parent_index(), m.title_strip.get_index());
  EXPECT_EQ(m.caption_buttons.get_parent_index(), m.title_strip.get_index());
  EXPECT_EQ(m.caption_buttons.get_bounds(), (win::RECT{545, 14, 645, 36}));

  // Three caption buttons over six frames: white, and red under the mouse.
  EXPECT_EQ(m.caption_images.count(), 6);
  ASSERT_EQ(m.caption_buttons.count(), 3);
  const char* const tips[] = {"菜单", "最小化", "关闭"};
  for (std::int32_t b = 1; b <= 3; ++b) {
    const toolkit::ToolBarButton* button = m.caption_buttons.button(b);
    EXPECT_EQ(button->tip, tips[b - 1]);
    EXPECT_EQ(button->image_normal, b);
    EXPECT_EQ(button->image_hot, b + 3);
    EXPECT_EQ(button->image_pressed, b + 3);
    EXPECT_EQ(button->width, m.caption_images.frame_width(b));
    EXPECT_EQ(m.caption_images.frame_width(b), m.caption_images.frame_width(b + 3));
    EXPECT_EQ(m.caption_images.frame_height(b), CAPTION_FRAMES_HEIGHT);
  }
}

TEST_F(MainWindowTest, TheMenuHoldsItsEightItemsAndTheStripesStartHiddenFiveApart) {
  program().main.create();
  MainWindow& m = program().main;

  ASSERT_NE(m.menu.window_handle(), 0u);
  EXPECT_TRUE(m.menu.is_hidden());
  ASSERT_EQ(m.menu.count(), 8);
  const std::vector<std::string> texts{"设置", "锁定界面", "使用帮助", "问题反馈", "停止/启用频谱", "", "关于我们", "退出"};
  for (std::int32_t i = 1; i <= 8; ++i) {
    const toolkit::PopupMenuItem item = m.menu.item_record(i);
    EXPECT_EQ(item.text, texts[static_cast<std::size_t>(i - 1)]) << i;
    EXPECT_EQ(item.separator, i == MENU_SEPARATOR) << i;
    EXPECT_EQ(item.icon_index, i == MENU_ABOUT ? 1 : i == MENU_EXIT ? 2 : 0) << i;
    EXPECT_EQ(item.font_size, 14);
    EXPECT_EQ(item.text_colour, 0x606060);
  }
  EXPECT_EQ(m.menu_icons.count(), 2);

  std::int32_t top = 92;
  for (std::size_t i = 0; i < m.grid_stripes.size(); ++i) {
    toolkit::PictureBox& stripe = m.grid_stripes[i];
    const std::int32_t height = i == 0 ? 2 : 1;
    EXPECT_EQ(stripe.get_bounds(), (win::RECT{0, top, 650, top + height})) << i;
    EXPECT_EQ(stripe.visible(), 0);
    EXPECT_EQ(stripe.back_colour(), 0x222222);
    EXPECT_EQ(stripe.second_colour(), 240);
    top += 5;
  }
  EXPECT_EQ(m.grid_stripes.back().top(), 312);
}

// The built-in pictures have the sizes the window's layout counts on.
TEST_F(MainWindowTest, TheProgramPicturesHaveTheirSizesAndFrames) {
  const ProgramImages& images = program_images();
  toolkit::ImageList list;
  EXPECT_EQ(list.load(images.menu_icons), 2);
  EXPECT_EQ(list.width(), MENU_ICONS_WIDTH);
  EXPECT_EQ(list.height(), MENU_ICONS_HEIGHT);
  EXPECT_EQ(list.load(images.caption_frames), 6);
  EXPECT_EQ(list.width(), CAPTION_FRAMES_WIDTH);
  EXPECT_EQ(list.add(images.logo), 7);
  EXPECT_EQ(list.frame_width(7), LOGO_SIZE);
  EXPECT_EQ(list.add(images.startup_picture), 8);
  EXPECT_EQ(list.frame_width(8), STARTUP_PICTURE_WIDTH);
  EXPECT_EQ(list.frame_height(8), STARTUP_PICTURE_HEIGHT);
  const std::int32_t sides[] = {48, 32, 24, 16};
  for (std::int32_t i = 0; i < 4; ++i) {
    std::int32_t w = 0;
    std::int32_t h = 0;
    const win::HICON icon = toolkit::NotifyIcon::icon_from_bytes(images.tray_icon_file, i, &w, &h);
    EXPECT_NE(icon, 0u) << i;
    EXPECT_EQ(w, sides[i]);
    win::DestroyIcon(icon);
  }
}

}  // namespace
}  // namespace app::testing
