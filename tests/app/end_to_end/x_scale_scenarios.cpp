// The program on a scaled desktop and its main window's size as the window manager hears it,
// watched through the X server with real input.
//
// A HiDPI X desktop sets GDK_SCALE=2 for GTK programs: every window of the program has twice its
// pixels on the screen, and its picture covers all of them, as the picture at scale 1 scaled; a
// click lands on what is drawn under the pointer (the menu opens there, a caption button takes
// it). The test screen is smaller than the scaled main window: what shows of it is compared. Each
// display the tests have instantiates ScaledDesktop (xvfb_end_to_end_test.cpp,
// desktop_end_to_end_test.cpp).
//
// The main window has no sizing border and no maximise box: the user cannot resize it, and the
// window manager, asked to maximise it or make it full-screen, keeps it as it is. Only the desktop
// has a window manager to ask (desktop_end_to_end_test.cpp instantiates WindowManagerAsks).
#include "tests/app/end_to_end/x_scale_scenarios.h"

#include <array>
#include <cstdlib>

namespace app::end_to_end {

namespace {

// How far apart two colours are: the largest difference of their channels.
int colour_distance(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  }
  return most;
}

// A screen pixel of the scaled window matches the picture at scale 1 when it is the colour of the
// picture's pixel under it, give or take the smoothing of the scaling at an edge.
constexpr int kScaledColourSlack = 24;
// The share of pixels that must match (per thousand): edges the scaling smooths stay apart.
constexpr int kMatchingPerThousand = 970;
// Where the menu is asked for: a point of the window (its own pixels) that the top left quarter of
// its scaled X window does not hold, below the title strip.
constexpr std::pair<int, int> kMenuPlaceInWindow{440, 70};

TEST_P(ScaledDesktop, TheMainWindowsPictureCoversItsWholeAreaAndARightClickOpensTheMenuThere) {
  // The picture at scale 1, with the title strip the pointer over the window shows.
  ASSERT_NO_FATAL_FAILURE(start_at(1));
  const ScreenRect one = main_rect();
  ASSERT_EQ(one.width, kWindowWidth);
  ASSERT_EQ(one.height, kWindowHeight);
  ASSERT_TRUE(show_title_strip(1)) << "the title strip does not show\n" << program_says();
  const std::vector<std::uint32_t> unscaled = still_pixels(one);
  ASSERT_EQ(unscaled.size(), static_cast<std::size_t>(kWindowWidth) * kWindowHeight) << program_says();
  program.reset();
  ASSERT_TRUE(eventually([&] { return !main_window().has_value(); }));

  ASSERT_NO_FATAL_FAILURE(start_at(kScale));
  const ScreenRect main = main_rect();
  ASSERT_EQ(main.width, kWindowWidth * kScale) << describe(main);
  ASSERT_EQ(main.height, kWindowHeight * kScale) << describe(main);
  EXPECT_TRUE(show_title_strip(kScale)) << "the title strip's logo does not show where the window has it\n"
                                        << program_says();
  const ScreenRect shown = main_on_screen();
  const std::vector<std::uint32_t> scaled = still_pixels(shown);
  ASSERT_EQ(scaled.size(), static_cast<std::size_t>(shown.width) * shown.height) << program_says();
  // Each quarter of the window on its own, so that a picture drawn in one corner cannot pass.
  std::array<std::int64_t, 4> matching{};
  std::array<std::int64_t, 4> counted{};
  for (int y = 0; y < shown.height; ++y) {
    for (int x_on = 0; x_on < shown.width; ++x_on) {
      const int in_x = shown.x + x_on - main.x;
      const int in_y = shown.y + y - main.y;
      const std::uint32_t expected = unscaled[static_cast<std::size_t>(in_y / kScale) * kWindowWidth + in_x / kScale];
      const std::uint32_t seen = scaled[static_cast<std::size_t>(y) * shown.width + x_on];
      const int quarter = (in_x >= main.width / 2 ? 1 : 0) + (in_y >= main.height / 2 ? 2 : 0);
      ++counted[quarter];
      if (colour_distance(expected, seen) <= kScaledColourSlack) ++matching[quarter];
    }
  }
  for (int quarter = 0; quarter < 4; ++quarter) {
    ASSERT_GT(counted[quarter], 0) << "quarter " << quarter << " is off the screen: " << describe(main);
    EXPECT_GE(matching[quarter] * 1000, counted[quarter] * kMatchingPerThousand)
        << "quarter " << quarter << " of the window at scale " << kScale << ": " << matching[quarter] << " of "
        << counted[quarter] << " pixels show the picture at scale 1 scaled";
  }

  // A right click right of the window's top left quarter opens the menu there, at twice its size
  // (high enough up for the menu to have room below the pointer on the test screen).
  const int click_x = main.x + kScale * kMenuPlaceInWindow.first;
  const int click_y = main.y + kScale * kMenuPlaceInWindow.second;
  x->click(click_x, click_y, 3);
  std::optional<ProgramWindow> menu;
  ASSERT_TRUE(eventually([&] { return (menu = shown_of_width(kMenuWidth * kScale)).has_value(); }))
      << "no menu\n" << program_says();
  EXPECT_EQ(std::make_pair(menu->rect.x, menu->rect.y), std::make_pair(click_x, click_y))
      << "the menu shows at " << describe(menu->rect);
}

// The caption buttons take the click where they are drawn: the close button, at the window's right
// edge, ends the program.
TEST_P(ScaledDesktop, TheCloseButtonTakesTheClickWhereItIsDrawn) {
  ASSERT_NO_FATAL_FAILURE(start_at(kScale));
  ASSERT_TRUE(show_title_strip(kScale)) << "the title strip's logo does not show where the window has it\n"
                                        << program_says();
  const ScreenRect main = main_rect();
  const auto [button_x, button_y] = caption_button_centre(CaptionButton::Close);
  const int x_on = main.x + kScale * button_x;
  ASSERT_LT(x_on, x->screen().right()) << "the close button is off the screen: " << describe(main);
  x->click(x_on, main.y + kScale * button_y, 1);
  const ProgramRun& run = wait_for_exit();
  ASSERT_TRUE(run.finished) << "the program runs on\n" << run.err;
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

TEST_P(WindowManagerAsks, AskedToMaximiseOrFillTheScreenTheMainWindowKeepsItsSizeAndPlace) {
  ASSERT_NO_FATAL_FAILURE(start());
  const std::optional<ProgramWindow> main = main_window();
  ASSERT_TRUE(main.has_value());
  const ScreenRect before = main->rect;
  // The window manager offers the user no resize, maximise or full screen.
  const std::vector<std::string> allowed = x->atoms_of(main->id, "_NET_WM_ALLOWED_ACTIONS");
  ASSERT_FALSE(allowed.empty()) << "the window manager says nothing of the actions it allows";
  for (const char* action : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
    EXPECT_EQ(std::count(allowed.begin(), allowed.end(), action), 0) << action << " is offered";
  }

  const auto has_state = [&](const char* state) {
    const std::vector<std::string> states = x->atoms_of(main->id, "_NET_WM_STATE");
    return std::count(states.begin(), states.end(), state) > 0;
  };
  const struct {
    const char* state;
    const char* second;
  } asks[] = {
      {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"},
      {"_NET_WM_STATE_FULLSCREEN", nullptr},
  };
  constexpr const char* kMark = "_NET_WM_STATE_SKIP_PAGER";
  for (const auto& ask : asks) {
    SCOPED_TRACE(ask.state);
    x->ask_window_state(main->id, true, ask.state, ask.second);
    // The window manager handles its requests in order: once it has turned the window's place on
    // the pager round, it has handled the one before.
    const bool marked = has_state(kMark);
    x->ask_window_state(main->id, !marked, kMark);
    ASSERT_TRUE(eventually([&] { return has_state(kMark) != marked; })) << "the window manager handles no requests";
    // The program's answer to what the window manager did, if anything, has come too.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(eventually([&] { return main_rect() == before && !has_state(ask.state); }))
        << "the main window is " << describe(main_rect()) << ", was " << describe(before) << "\n" << program_says();
  }
}

}  // namespace
}  // namespace app::end_to_end
