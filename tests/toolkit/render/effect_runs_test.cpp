// The show, hide and flip effects played on real skinned windows of the headless desktop: the
// frames the window shows, their places, alphas, pauses and pixels, and the window's style after.
#include <string>
#include <vector>

#include "tests/toolkit/render/effect_run_fixture.h"
#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/render/flip_animation.h"
#include "toolkit/render/hide_effects.h"
#include "toolkit/render/show_effects.h"

namespace toolkit::testing {
namespace {

constexpr win::RECT kPlace{100, 100, 750, 420};

// Premultiplied colour at an alpha, with the channels a blend rounds to within 1.
bool near_alpha(std::uint32_t pixel, std::uint32_t opaque, std::uint32_t alpha) {
  for (int shift = 0; shift < 32; shift += 8) {
    const auto want = static_cast<int>((((opaque >> shift) & 0xFF) * alpha + 127) / 255);
    if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - want) > 1) return false;
  }
  return true;
}

win::DWORD ex_style(win::HWND hwnd) { return static_cast<win::DWORD>(win::GetWindowLongA(hwnd, win::GWL_EXSTYLE)); }

class EffectRunTest : public RenderTest {
 protected:
  ~EffectRunTest() override { display::headless::stop_recording_frames(); }

  // A shown window of 650 x 320 at (100, 100), red on its left half and blue on its right.
  win::HWND make_split_window(std::int32_t layered = 1) {
    const win::HWND hwnd = make_window(650, 320, 0x000000, layered);
    m_left.attach(m_window, {0, 0, 325, 320});
    m_right.attach(m_window, {325, 0, 650, 320});
    return hwnd;
  }

  // Runs `play` while the window's frames are recorded.
  template <typename Play>
  std::vector<PresentedFrame> record(win::HWND hwnd, Play play) {
    display::headless::record_frames(hwnd);
    m_start = clock_now();
    play();
    m_elapsed = clock_now() - m_start;
    display::headless::stop_recording_frames();
    return frames_of_window(hwnd);
  }

  // The frame shows the whole window squeezed into it: red left, blue right.
  static void expect_squeezed_window(const PresentedFrame& frame, const std::string& label) {
    const win::detail::OwnedImage& image = frame.image;
    ASSERT_GT(image.width, 3) << label;
    EXPECT_EQ(image.at(image.width / 4, image.height / 2), RED) << label;
    EXPECT_EQ(image.at(image.width * 3 / 4, image.height / 2), BLUE) << label;
  }

  TestControl m_left{RED};
  TestControl m_right{BLUE};
  std::uint64_t m_start = 0;
  std::uint64_t m_elapsed = 0;
};

// --- Show effects ------------------------------------------------------------------------------------

class ShowEffectRunTest : public EffectRunTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(ShowEffectRunTest, PushesEveryFrameAndSleepsBetweenThem) {
  const std::int32_t effect = GetParam();
  const win::HWND hwnd = make_split_window();
  const win::DWORD style = ex_style(hwnd);
  const std::vector<EffectFrame> plan = show_effect_frames(effect, kPlace);
  const std::vector<PresentedFrame> got = record(hwnd, [&] { EXPECT_TRUE(play_show_effect(hwnd, effect, 1)); });
  ASSERT_EQ(expect_frames_played(got, plan, m_start), got.size());
  ASSERT_EQ(got.size(), 10u);
  EXPECT_EQ(m_elapsed, static_cast<std::uint64_t>(total_sleep(plan)));
  for (std::size_t i = 0; i < got.size(); ++i) expect_squeezed_window(got[i], "frame " + std::to_string(i + 1));
  // The layered window keeps its style and stands at its own rectangle.
  EXPECT_EQ(ex_style(hwnd), style);
  EXPECT_EQ(display::headless::window_state(hwnd)->rect, kPlace);
}

INSTANTIATE_TEST_SUITE_P(Effects, ShowEffectRunTest, ::testing::Range(1, 10));

TEST_F(EffectRunTest, ShowOnAPlainWindowIsLayeredOnlyWhileTheFramesRun) {
  const win::HWND hwnd = make_split_window(0);
  const win::DWORD style = ex_style(hwnd);
  ASSERT_EQ(style & win::WS_EX_LAYERED, 0u);
  const std::vector<PresentedFrame> got = record(hwnd, [&] { show_unfold_down(hwnd, 0); });
  // The pushes reach the window only while it is layered: every frame was seen.
  ASSERT_EQ(expect_frames_played(got, show_effect_frames(7, kPlace), m_start), 10u);
  EXPECT_EQ(ex_style(hwnd), style);
  // Invalidated without erasing: the window paints itself the normal way again.
  display::headless::pump_messages();
  const win::detail::OwnedImage shown = display::headless::window_image(hwnd);
  EXPECT_EQ(shown.at(10, 10), RED);
  EXPECT_EQ(shown.at(640, 310), BLUE);
  EXPECT_FALSE(display::headless::window_state(hwnd)->layered);
}

TEST_F(EffectRunTest, ShowAtOncePushesTheWholeWindowOnceWithoutPause) {
  const win::HWND hwnd = make_split_window();
  const std::vector<PresentedFrame> got = record(hwnd, [&] { EXPECT_TRUE(play_show_effect(hwnd, 11, 1)); });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].rect, kPlace);
  EXPECT_EQ(got[0].alpha, 255);
  EXPECT_EQ(m_elapsed, 0u);
  EXPECT_EQ(got[0].image.at(10, 10), RED);
  EXPECT_EQ(got[0].image.at(640, 310), BLUE);

  // On a plain window the style stays as it is and the push does not reach it.
  const win::HWND plain = make_window(100, 60, 0x0000FF, 0, &m_other);
  const win::DWORD style = ex_style(plain);
  EXPECT_TRUE(record(plain, [&] { show_at_once(plain, 0); }).empty());
  EXPECT_EQ(ex_style(plain), style);
}

TEST_F(EffectRunTest, OtherShowNumbersPlayNothing) {
  const win::HWND hwnd = make_split_window();
  for (std::int32_t effect : {0, 12, -1}) {
    EXPECT_TRUE(record(hwnd, [&] { EXPECT_FALSE(play_show_effect(hwnd, effect, 1)); }).empty()) << effect;
    EXPECT_EQ(m_elapsed, 0u) << effect;
  }
}

TEST_F(EffectRunTest, BounceOnAWindowOfAnotherHostUsesItsHostsPicture) {
  const win::HWND hwnd = make_split_window();
  set_prop(hwnd, PROP_SKINNED, 0);
  // Without a picture the frames are transparent.
  std::vector<PresentedFrame> got = record(hwnd, [&] { show_zoom_bounce(hwnd, 1); });
  ASSERT_EQ(got.size(), 10u);
  EXPECT_EQ(got[4].image.at(100, 100), 0u);
  // The host's picture stays the host's.
  const win::HDC picture = create_memory_dc(win::RECT{0, 0, 650, 320});
  fill_layer(picture, 0xFF00FF00);
  set_prop(hwnd, PROP_HOST_PICTURE_DC, static_cast<std::int64_t>(picture));
  got = record(hwnd, [&] { show_zoom_bounce(hwnd, 1); });
  ASSERT_EQ(got.size(), 10u);
  EXPECT_EQ(got[4].image.at(100, 100), GREEN);
  EXPECT_EQ(pixel_of(picture, 5, 5), GREEN);
  delete_dc(picture);
  set_prop(hwnd, PROP_SKINNED, 1);
}

// --- Hide effects ------------------------------------------------------------------------------------

class HideEffectRunTest : public EffectRunTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(HideEffectRunTest, PushesEveryFrameWithAreaAndSleepsAfterEach) {
  const std::int32_t effect = GetParam();
  const win::HWND hwnd = make_split_window(0);
  const std::vector<EffectFrame> plan = hide_effect_frames(effect, kPlace);
  const std::vector<PresentedFrame> got = record(hwnd, [&] { play_hide_effect(hwnd, effect, 0); });
  EXPECT_EQ(expect_frames_played(got, plan, m_start), got.size());
  EXPECT_EQ(m_elapsed, static_cast<std::uint64_t>(total_sleep(plan)));
  // The switch-off's last frames are white bands; the others show the whole window squeezed.
  for (std::size_t i = 0; i < got.size() && i < 7; ++i) expect_squeezed_window(got[i], "frame " + std::to_string(i + 1));
  // Nothing is restored: the window stays layered and as the last frame left it.
  EXPECT_NE(ex_style(hwnd) & win::WS_EX_LAYERED, 0u);
}

INSTANTIATE_TEST_SUITE_P(Effects, HideEffectRunTest, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 11));

TEST_F(EffectRunTest, SwitchOffEndsWithAWashedBandAndAGlowLine) {
  const win::HWND hwnd = make_split_window();
  const std::vector<PresentedFrame> got = record(hwnd, [&] { hide_tv_off(hwnd); });
  // Frame 10 has a negative height and shows nothing.
  ASSERT_EQ(got.size(), 9u);
  const win::detail::OwnedImage& band = got[7].image;
  ASSERT_EQ(band.width, 650);
  ASSERT_EQ(band.height, 42);
  EXPECT_EQ(got[7].alpha, 255);
  // White at alpha 50 away from the line, the line's opaque middle row at y = 21 + 2.
  EXPECT_EQ(band.at(5, 2), 0x32323232u);
  EXPECT_GT(band.at(325, 23) >> 24, 200u);
  EXPECT_GT(band.at(325, 23) & 0xFF, 200u);
  // Frame 9: alpha 30 and a line half as wide, centred.
  const win::detail::OwnedImage& thin = got[8].image;
  ASSERT_EQ(thin.height, 6);
  EXPECT_EQ(thin.at(20, 1), 0x1E1E1E1Eu);
  EXPECT_GT(thin.at(325, 5) >> 24, 200u);
}

TEST_F(EffectRunTest, FadeOutAddsTheLayeredStyleOnlyToAPlainWindow) {
  const win::HWND hwnd = make_split_window();
  // A layered window whose bit was taken away is not given it back: its frames do not show.
  clear_layered_style(hwnd);
  EXPECT_TRUE(record(hwnd, [&] { hide_fade_out(hwnd, 1, 0); }).empty());
  EXPECT_EQ(m_elapsed, 316u);
  const std::vector<PresentedFrame> got = record(hwnd, [&] { hide_fade_out(hwnd, 0, 0); });
  EXPECT_EQ(expect_frames_played(got, hide_effect_frames(3, kPlace), m_start), 10u);
  EXPECT_EQ(got.back().alpha, 0);
}

TEST_F(EffectRunTest, OtherHideNumbersPlayNothing) {
  const win::HWND hwnd = make_split_window(0);
  for (std::int32_t effect : {0, 12, -1}) {
    EXPECT_TRUE(record(hwnd, [&] { play_hide_effect(hwnd, effect, 0); }).empty()) << effect;
    EXPECT_EQ(m_elapsed, 0u);
  }
  EXPECT_EQ(ex_style(hwnd) & win::WS_EX_LAYERED, 0u);
}

// --- The 3D flip -------------------------------------------------------------------------------------

// Twenty frames at the window's rectangle and alpha 255, with pauses of `first` + step x i.
void expect_flip_frames(const std::vector<PresentedFrame>& got, std::uint64_t start, bool reverse) {
  std::uint64_t time = start;
  for (std::int32_t i = 1; i <= 20; ++i) {
    const PresentedFrame& f = got[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(f.rect, kPlace) << i;
    EXPECT_EQ(f.alpha, 255) << i;
    EXPECT_EQ(f.time, time) << i;
    time += static_cast<std::uint64_t>(reverse ? 21 - i : i);
  }
}

TEST_F(EffectRunTest, ShowFlipTurnsTheCardOnAndEndsWithTheWholeWindow) {
  const win::HWND hwnd = make_split_window();
  const std::vector<PresentedFrame> got = record(hwnd, [&] { EXPECT_TRUE(play_show_effect(hwnd, 10, 1)); });
  ASSERT_EQ(got.size(), 21u);
  expect_flip_frames(got, m_start, false);
  EXPECT_EQ(m_elapsed, 210u);
  // Frame 1 (angle 9): the bands blend at 84.
  EXPECT_TRUE(near_alpha(got[0].image.at(200, 160), RED, 84)) << std::hex << got[0].image.at(200, 160);
  EXPECT_TRUE(near_alpha(got[0].image.at(450, 160), BLUE, 84));
  // Frame 10 is edge-on: nothing at all.
  for (int y = 0; y < 320; y += 7) {
    for (int x = 0; x < 650; x += 7) ASSERT_EQ(got[9].image.at(x, y), 0u) << x << "," << y;
  }
  // Frame 20 is face-on: the card of 520 x 256 at (65, 32), opaque.
  const win::detail::OwnedImage& card = got[19].image;
  EXPECT_EQ(card.at(65, 32), RED);
  EXPECT_EQ(card.at(584, 287), BLUE);
  EXPECT_EQ(card.at(64, 100), 0u);
  EXPECT_EQ(card.at(585, 100), 0u);
  EXPECT_EQ(card.at(300, 31), 0u);
  EXPECT_EQ(card.at(300, 288), 0u);
  // Then the window at its full size.
  EXPECT_EQ(got[20].alpha, 255);
  EXPECT_EQ(got[20].image.at(0, 0), RED);
  EXPECT_EQ(got[20].image.at(649, 319), BLUE);
}

TEST_F(EffectRunTest, HideFlipTurnsTheCardAwayAndLeavesTheLastFrame) {
  const win::HWND hwnd = make_split_window(0);
  const std::vector<PresentedFrame> got = record(hwnd, [&] { play_hide_effect(hwnd, 10, 0); });
  ASSERT_EQ(got.size(), 20u);
  expect_flip_frames(got, m_start, true);
  EXPECT_EQ(m_elapsed, 210u);
  // The band alpha falls with the raw angle: 246 in frame 1, 75 in the face-on frame 20.
  EXPECT_TRUE(near_alpha(got[0].image.at(200, 160), RED, 246));
  EXPECT_EQ(got[9].image.at(325, 160), 0u);
  EXPECT_TRUE(near_alpha(got[19].image.at(65, 32), RED, 75));
  EXPECT_EQ(got[19].image.at(64, 32), 0u);
  EXPECT_NE(ex_style(hwnd) & win::WS_EX_LAYERED, 0u);
}

TEST_F(EffectRunTest, ShowFlipOnAPlainWindowGivesTheLayeredStyleBack) {
  const win::HWND hwnd = make_split_window(0);
  const win::DWORD style = ex_style(hwnd);
  const std::vector<PresentedFrame> got = record(hwnd, [&] { show_flip(hwnd, 0); });
  ASSERT_EQ(got.size(), 20u);
  EXPECT_EQ(ex_style(hwnd), style);
  display::headless::pump_messages();
  EXPECT_EQ(display::headless::window_image(hwnd).at(10, 10), RED);
}

TEST_F(EffectRunTest, FlipLeavesWindowsItDoesNotAnimateAlone) {
  // A window not bound to a SkinWindow: no frames, no style change, no pause.
  const win::HWND hwnd = make_split_window(0);
  set_prop(hwnd, PROP_SKINNED, 0);
  const win::DWORD style = ex_style(hwnd);
  EXPECT_TRUE(record(hwnd, [&] { show_flip(hwnd, 0); }).empty());
  EXPECT_TRUE(record(hwnd, [&] { hide_flip(hwnd); }).empty());
  EXPECT_EQ(m_elapsed, 0u);
  EXPECT_EQ(ex_style(hwnd), style);
  set_prop(hwnd, PROP_SKINNED, 1);

  // A click-through window keeps its style: it is not made layered, so no frame reaches it.
  win::SetWindowLongA(hwnd, win::GWL_EXSTYLE, static_cast<win::LONG>(style | win::WS_EX_TRANSPARENT));
  EXPECT_TRUE(record(hwnd, [&] { hide_flip(hwnd); }).empty());
  EXPECT_EQ(ex_style(hwnd), style | win::WS_EX_TRANSPARENT);
}

}  // namespace
}  // namespace toolkit::testing
