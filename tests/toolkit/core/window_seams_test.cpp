/*
 * Checks two pieces of process-wide state: the installed set of window layers, and the mark left
 * when a menu is dismissed. The exchange call hands back the previous set, which the test must put
 * back for later tests. The mark lets one WM_MOUSEACTIVATE activate the window and is used up by
 * it.
 */
#include <gtest/gtest.h>

#include "platform/win/user.h"
#include "tests/toolkit/core/skin_window_fixture.h"
#include "toolkit/core/menu_dismissal.h"
#include "toolkit/core/window_seams.h"

namespace toolkit {
namespace {

using testing::SkinWindowTest;

TEST(WindowSeamsTest, ExchangingAnswersThePreviousSetAndMissingLayersEndTheProcessWithAMessage) {
  const WindowLayers before = exchange_window_layers({});
  EXPECT_EQ(caption_bar(), nullptr);
  // A missing caption bar is answered with null, but rendering and behaviour are required, so
  // asking for them ends the process.
  EXPECT_DEATH(window_rendering(), "no window rendering installed");
  EXPECT_DEATH(window_behaviour(), "no window behaviour installed");
  const WindowLayers none = exchange_window_layers(before);
  EXPECT_EQ(none.rendering, nullptr);
  EXPECT_EQ(none.behaviour, nullptr);
}

class MenuDismissalTest : public SkinWindowTest {};

TEST_F(MenuDismissalTest, AMenuClosedOnDeactivationHandsTheActivationBackAtTheNextClickOnly) {
  const win::HWND window = m_window.create({});
  const win::HWND other = m_other.create({.x = 400});
  ASSERT_NE(window, 0u);
  ASSERT_NE(other, 0u);
  // The window created last is the active one, so the click on the first has an activation to take
  // back.
  EXPECT_EQ(win::GetActiveWindow(), other);

  note_menu_dismissed();
  win::SendMessageA(window, win::WM_MOUSEACTIVATE, static_cast<win::WPARAM>(window), 0);
  EXPECT_EQ(win::GetActiveWindow(), window);

  // The mark is taken: the next click activates nothing by itself.
  win::SetActiveWindow(other);
  win::SendMessageA(window, win::WM_MOUSEACTIVATE, static_cast<win::WPARAM>(window), 0);
  EXPECT_EQ(win::GetActiveWindow(), other);
  EXPECT_FALSE(take_menu_dismissed());
}

}  // namespace
}  // namespace toolkit
