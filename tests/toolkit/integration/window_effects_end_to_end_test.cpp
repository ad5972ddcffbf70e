// A skinned window started as the program starts it (toolkit start-up on the headless desktop,
// virtual clock) appears with its show effect and closes with its hide effect.
#include <vector>

#include "tests/toolkit/render/effect_run_fixture.h"
#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/window/window_commands.h"

namespace toolkit::testing {
namespace {

constexpr win::RECT kPlace{300, 200, 620, 400};
constexpr std::uint32_t kColour = 0xFF406080;  // the screen pixel of COLORREF 0x806040

// The toolkit started as the program starts it (RenderTest: ui_startup on the headless desktop).
class WindowEffectsEndToEndTest : public RenderTest {
 protected:
  ~WindowEffectsEndToEndTest() override { display::headless::stop_recording_frames(); }

  static std::uint32_t screen_pixel(int x, int y) { return display::headless::screenshot().at(x, y); }
};

TEST_F(WindowEffectsEndToEndTest, WindowOpensWithItsShowEffectAndClosesWithItsHideEffect) {
  display::headless::record_frames(0);
  std::uint64_t start = clock_now();
  const win::HWND hwnd = m_window.create({.x = 300, .y = 200, .width = 320, .height = 200, .caption = "Effects",
                                          .background_colour = 0x806040, .show_effect = 4, .hide_effect = 11});
  display::headless::pump_messages();
  const std::vector<EffectFrame> shown = show_effect_frames(4, kPlace);
  EXPECT_EQ(expect_frames_played(frames_of_window(hwnd), shown, start), 10u);
  EXPECT_EQ(clock_now() - start, static_cast<std::uint64_t>(total_sleep(shown)));
  EXPECT_EQ(screen_pixel(460, 300), kColour);
  EXPECT_EQ(screen_pixel(299, 300), 0xFF000000u);

  // The program closes it: the window collapses to a glowing line and goes.
  display::headless::record_frames(hwnd);
  start = clock_now();
  close(m_window);
  display::headless::pump_messages();
  const std::vector<PresentedFrame> got = frames_of_window(hwnd);
  const std::vector<EffectFrame> hidden = hide_effect_frames(11, kPlace);
  EXPECT_EQ(expect_frames_played(got, hidden, start), 9u);
  EXPECT_EQ(clock_now() - start, static_cast<std::uint64_t>(total_sleep(hidden)));
  ASSERT_EQ(got.size(), 9u);
  EXPECT_EQ(got[0].image.at(160, 50), kColour);
  EXPECT_EQ(got[7].image.at(5, 2), 0x32323232u);
  EXPECT_EQ(win::IsWindow(hwnd), 0);
  EXPECT_EQ(m_window.hwnd(), 0u);
  EXPECT_EQ(screen_pixel(460, 300), 0xFF000000u);
}

}  // namespace
}  // namespace toolkit::testing
