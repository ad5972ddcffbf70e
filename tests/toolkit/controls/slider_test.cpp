// Sliders on a real window, driven by injected mouse, wheel and keys on the virtual clock: their
// geometry, the value held in its range, steps, pages, seeking, thumb drags and the two routines.
#include "toolkit/controls/slider.h"

#include "tests/toolkit/controls/controls_fixture.h"

namespace toolkit::testing {
namespace {

// Range 0..10 on a track of 112 pixels with a 12-pixel thumb: ten pixels of travel per unit. The
// caller's 90 pixels along the axis become 120 with the margins; the thumb at value v starts at
// 4 + 10 v along the control, and the track band lies 6 to 10 across it.
constexpr int CALLER_LENGTH = 90;
constexpr int PIXELS_PER_UNIT = 10;
constexpr int TRACK_START = 4;
constexpr int TRACK_END = 116;
constexpr int BAND_CENTRE = 8;

int thumb_start_at(int value) { return TRACK_START + PIXELS_PER_UNIT * value; }

class SliderTest : public ControlsTest {
 protected:
  void SetUp() override { open_window(320, 200, 0x00FFFFFF); }

  // A slider of the range 0..10 at (50, 40), or (40, 50) standing, with the step routine logged
  // as "step" and the track routine as "track".
  std::int32_t make(TrackBar& slider, bool vertical, TrackBar::CreateOptions o = {}) {
    o.settings.vertical = vertical;
    o.place = vertical ? Placement{.left = 40, .top = 50, .width = 16, .height = CALLER_LENGTH}
                       : Placement{.left = 50, .top = 40, .width = CALLER_LENGTH, .height = 16};
    o.settings.minimum = 0;
    const std::int32_t index = slider.create(m_hwnd, o);
    slider.set_change_event(logger("step"));
    slider.set_track_event(logger("track"));
    return index;
  }

  // The window point at a place of the slider given along and across its axis.
  static win::POINT at(const TrackBar& slider, int along, int across = BAND_CENTRE) {
    const win::RECT b = slider.get_bounds();
    return slider.vertical() ? win::POINT{b.left + across, b.top + along} : win::POINT{b.left + along, b.top + across};
  }
  void mouse_to(win::POINT p) { ControlsTest::mouse_to(p.x, p.y); }
  void press(win::POINT p) { ControlsTest::press(p.x, p.y); }
  void release(win::POINT p) { ControlsTest::release(p.x, p.y); }
  void wheel(win::POINT p, int delta) { ControlsTest::wheel(p.x, p.y, delta); }
  // Gives the slider the focus the way a user does: a click on it away from the track band.
  void focus(TrackBar& slider) {
    const win::POINT off_band = at(slider, TRACK_START - 3, 0);
    press(off_band);
    release(off_band);
    take_log();
  }
  // "step w <index> <value>" and the like.
  static std::string line(const char* who, const TrackBar& slider, int value) {
    return std::string(who) + " w " + std::to_string(slider.get_index()) + " " + std::to_string(value);
  }
  using Lines = std::vector<std::string>;
};

TEST_F(SliderTest, TheControlWidensByItsMarginAndPlacesTrackAndThumb) {
  struct Case {
    const char* name;
    TrackBar::CreateOptions options;
    win::RECT bounds;
    std::int32_t position;
    win::RECT track;
    win::RECT thumb;
  };
  const Case cases[] = {
      {"defaults at (10, 10)", {.place = {.left = 10, .top = 10}}, {-5, 10, 125, 26}, 1, {4, 6, 126, 10}, {4, 0, 16, 12}},
      {"standing", {.place = {.left = 10, .top = 10, .width = 16, .height = 100}, .settings = {.vertical = true}},
       {10, -5, 26, 125}, 1, {4, 6, 126, 10}, {0, 4, 12, 16}},
      {"at the maximum", {.place = {.left = 10, .top = 10}, .position = 10}, {-5, 10, 125, 26}, 10, {4, 6, 126, 10},
       {114, 0, 126, 12}},
      {"a value past the maximum", {.place = {.left = 10, .top = 10}, .position = 15}, {-5, 10, 125, 26}, 10,
       {4, 6, 126, 10}, {114, 0, 126, 12}},
      {"a value below the minimum", {.place = {.left = 10, .top = 10}, .position = -3}, {-5, 10, 125, 26}, 1,
       {4, 6, 126, 10}, {4, 0, 16, 12}},
      {"midway, margin 5",
       {.place = {.left = 10, .top = 10, .width = 102}, .position = 5, .margin = 5, .settings = {.minimum = 0}},
       {5, 10, 117, 26}, 5, {4, 6, 108, 10}, {50, 0, 62, 12}},
      {"the hot diameter sizes the thumb", {.place = {.left = 10, .top = 10}, .thumb_hot_diameter = 20},
       {-5, 10, 125, 26}, 1, {4, 6, 126, 10}, {4, -4, 24, 16}},
      {"thumb sizes below 1", {.place = {.left = 10, .top = 10}, .thumb_width = 0, .thumb_height = -2},
       {-5, 10, 125, 26}, 1, {4, 6, 126, 10}, {4, 0, 16, 12}},
      {"unequal thumb, standing",
       {.place = {.left = 10, .top = 10, .width = 30, .height = 100}, .thumb_width = 20, .thumb_height = 8,
        .settings = {.vertical = true}},
       {10, -5, 40, 125}, 1, {4, 13, 126, 17}, {3, 4, 23, 12}},
      {"an empty range: the thumb at the track end",
       {.place = {.left = 10, .top = 10}, .settings = {.minimum = 3, .maximum = 3}},
       {-5, 10, 125, 26}, 3, {4, 6, 126, 10}, {114, 0, 126, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackBar slider;
    ASSERT_GT(slider.create(m_hwnd, c.options), 0);
    EXPECT_EQ(slider.get_bounds(), c.bounds);
    EXPECT_EQ(slider.position(), c.position);
    EXPECT_EQ(slider.track_rect(), c.track);
    EXPECT_EQ(slider.thumb_rect(), c.thumb);
    slider.destroy();
  }
}

TEST_F(SliderTest, CreatingTwiceOrOnAnUnmanagedWindowMakesNothing) {
  TrackBar slider;
  const std::int32_t index = slider.create(m_hwnd, {.place = {.left = 10, .top = 10}});
  ASSERT_GT(index, 0);
  EXPECT_EQ(slider.create(m_hwnd, {.place = {.left = 100, .top = 100}, .settings = {.maximum = 50}}), index);
  EXPECT_EQ(slider.get_bounds().left, -5);
  EXPECT_EQ(slider.maximum(), 10);
  EXPECT_EQ(TrackBar().create(0), 0);
}

TEST_F(SliderTest, AResizeLaysTrackAndThumbOutAgain) {
  TrackBar slider;
  make(slider, false, {.position = 10});
  slider.set_width(220);
  EXPECT_EQ(slider.track_rect(), (win::RECT{4, 6, 216, 10}));
  EXPECT_EQ(slider.thumb_rect().right, 216);
  slider.set_height(30);
  EXPECT_EQ(slider.track_rect(), (win::RECT{4, 13, 216, 17}));
  EXPECT_EQ(slider.thumb_rect().top, 7);
}

TEST_F(SliderTest, ImageModeDropsTheInsetsAndTakesTheThumbImagesSize) {
  TrackBar slider;
  ASSERT_GT(slider.create(m_hwnd, {.place = {.left = 20, .top = 20, .width = 150, .height = 30}, .margin = 5}), 0);
  EXPECT_EQ(slider.width(), 160);
  slider.set_images({.thumb = solid_png(30, 30, 0xFFFF0000),
                     .track = solid_png(40, 4, 0xFF00FF00),
                     .fill = solid_png(40, 4, 0xFF0000FF)});
  EXPECT_TRUE(slider.image_mode());
  EXPECT_EQ(slider.track_rect(), (win::RECT{0, 13, 160, 17}));
  EXPECT_EQ(slider.thumb_rect(), (win::RECT{0, -2, 30, 28}));
  // A thumb image that does not decode leaves the default thumb size.
  slider.set_images({.thumb = Bytes{1, 2, 3}, .track = solid_png(40, 4, 0xFF00FF00)});
  EXPECT_EQ(slider.thumb_width(), DEFAULT_THUMB_SIZE);
  EXPECT_EQ(slider.thumb_height(), DEFAULT_THUMB_SIZE);
}

TEST_F(SliderTest, SettersHoldThePositionInsideTheRangeAndFireNothing) {
  TrackBar slider;
  make(slider, false, {.position = 5});
  struct Case {
    const char* name;
    void (*change)(TrackBar&);
    std::int32_t position;
  };
  const Case cases[] = {
      {"above the maximum", [](TrackBar& s) { s.set_position(15); }, 10},
      {"below the minimum", [](TrackBar& s) { s.set_position(-3); }, 0},
      {"inside", [](TrackBar& s) { s.set_position(7); }, 7},
      {"a maximum below the position", [](TrackBar& s) { s.set_maximum(4); }, 4},
      {"a minimum above the position", [](TrackBar& s) { s.set_minimum(9); }, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slider.set_minimum(0);
    slider.set_maximum(10);
    slider.set_position(5);
    c.change(slider);
    EXPECT_EQ(slider.position(), c.position);
    // The thumb follows: the start is 4 + 10 v while the range is 0..10.
    if (slider.maximum() == 10 && slider.minimum() == 0) {
      EXPECT_EQ(slider.thumb_rect().left, thumb_start_at(c.position));
    }
  }
  EXPECT_EQ(take_log(), Lines{});
}

TEST_F(SliderTest, KeysStepAndPageAndFireTheStepRoutineEvenAtALimit) {
  for (const bool vertical : {false, true}) {
    TrackBar slider;
    make(slider, vertical, {.settings = {.small_step = 1, .page_step = 3}});
    focus(slider);
    struct Case {
      std::int32_t from;
      win::UINT key;
      std::int32_t to;
    };
    const Case cases[] = {
        {5, win::VK_LEFT, 4},  {5, win::VK_UP, 4},    {5, win::VK_RIGHT, 6}, {5, win::VK_DOWN, 6},
        {5, win::VK_PRIOR, 2}, {5, win::VK_NEXT, 8},  {10, win::VK_RIGHT, 10}, {0, win::VK_UP, 0},
        {2, win::VK_PRIOR, 0}, {9, win::VK_NEXT, 10}, {5, win::VK_HOME, 5},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "vertical " << vertical << " from " << c.from << " key " << c.key);
      slider.set_position(c.from);
      tap(c.key);
      EXPECT_EQ(slider.position(), c.to);
      const win::RECT& t = slider.thumb_rect();
      EXPECT_EQ(vertical ? t.top : t.left, thumb_start_at(c.to));
      EXPECT_EQ(take_log(), c.key == win::VK_HOME ? Lines{} : Lines{line("step", slider, c.to)});
    }
    slider.destroy();
  }
}

TEST_F(SliderTest, TheWheelAwayFromTheUserMovesTowardTheMinimumInBothOrientations) {
  for (const bool vertical : {false, true}) {
    SCOPED_TRACE(::testing::Message() << "vertical " << vertical);
    TrackBar slider;
    make(slider, vertical, {.position = 5, .settings = {.small_step = 2}});
    const win::POINT over = at(slider, 100, 2);
    wheel(over, win::WHEEL_DELTA);
    EXPECT_EQ(slider.position(), 3);
    wheel(over, -win::WHEEL_DELTA);
    wheel(over, -win::WHEEL_DELTA);
    EXPECT_EQ(slider.position(), 7);
    EXPECT_EQ(take_log(), (Lines{line("step", slider, 3), line("step", slider, 5), line("step", slider, 7)}));
    slider.destroy();
  }
}

TEST_F(SliderTest, DraggingTheThumbMovesTheValueInWholeUnitsAndFiresOncePerChange) {
  for (const bool vertical : {false, true}) {
    SCOPED_TRACE(::testing::Message() << "vertical " << vertical);
    TrackBar slider;
    make(slider, vertical, {.position = 2});
    const int grip = thumb_start_at(2) + 6;
    press(at(slider, grip));
    EXPECT_TRUE(slider.pressed());
    struct Step {
      int offset;
      std::int32_t value;
      bool fires;
    };
    // Less than a unit's distance changes nothing; the thumb follows the value, not the pointer.
    const Step steps[] = {{9, 2, false}, {10, 3, true}, {29, 4, true}, {-9, 2, true}, {0, 2, false},
                          {-15, 1, true}, {85, 10, true}, {-25, 0, true}, {0, 2, true}};
    for (const Step& s : steps) {
      SCOPED_TRACE(::testing::Message() << "offset " << s.offset);
      mouse_to(at(slider, grip + s.offset));
      EXPECT_EQ(slider.position(), s.value);
      const win::RECT& t = slider.thumb_rect();
      EXPECT_EQ(vertical ? t.top : t.left, thumb_start_at(s.value));
      EXPECT_EQ(take_log(), s.fires ? Lines{line("track", slider, s.value)} : Lines{});
    }
    // The slider holds the mouse: moves off the control still drag.
    mouse_to(at(slider, grip + 30, 60));
    EXPECT_EQ(slider.position(), 5);
    release(at(slider, grip + 30, 60));
    EXPECT_FALSE(slider.pressed());
    mouse_to(at(slider, grip + 60));
    EXPECT_EQ(slider.position(), 5);
    EXPECT_EQ(take_log(), Lines{line("track", slider, 5)});
    slider.destroy();
  }
}

TEST_F(SliderTest, APressOnTheTrackPagesTowardItsSideOrSeeksInSeekMode) {
  struct Case {
    const char* name;
    bool seek;
    std::int32_t from;
    int along;
    std::int32_t to;
  };
  const Case cases[] = {
      {"before the thumb", false, 5, 20, 0},
      {"after the thumb", false, 5, 100, 10},
      {"after the thumb, one page", false, 2, 100, 7},
      {"seek, the track start", true, 10, TRACK_START, 0},
      // (x - start) * 11 / 112 - 1: 51 pixels in is 4.
      {"seek, midway", true, 0, TRACK_START + 51, 4},
      {"seek, the track end", true, 0, TRACK_END, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackBar slider;
    make(slider, false, {.position = c.from, .settings = {.page_step = 5, .seek_mode = c.seek}});
    press(at(slider, c.along));
    EXPECT_EQ(slider.position(), c.to);
    EXPECT_EQ(slider.thumb_rect().left, thumb_start_at(c.to));
    // The track routine fires for every track press, whatever it changed.
    EXPECT_EQ(take_log(), Lines{line("track", slider, c.to)});
    // A press on the track drags nothing.
    mouse_to(at(slider, c.along + 30));
    EXPECT_EQ(slider.position(), c.to);
    release(at(slider, c.along + 30));
    EXPECT_EQ(take_log(), Lines{});
    slider.destroy();
    // The next press is no double click.
    wait(1000);
  }
}

// A user paging along the track clicks quickly: the second click, a double click, pages again.
TEST_F(SliderTest, AQuickSecondClickOnTheTrackPagesAgain) {
  TrackBar slider;
  make(slider, false, {.position = 0, .settings = {.page_step = 3}});
  for (std::int32_t expected : {3, 6}) {
    press(at(slider, 100));
    release(at(slider, 100));
    EXPECT_EQ(slider.position(), expected);
  }
  EXPECT_EQ(take_log(), (Lines{line("track", slider, 3), line("track", slider, 6)}));
  slider.destroy();
}

// The window does not pass on the release of a double click: the second click holds no press, so
// the pointer drags nothing afterwards and the next click reaches the track again.
TEST_F(SliderTest, AQuickSecondClickHoldsNothing) {
  TrackBar slider;
  make(slider, false, {.position = 5, .settings = {.page_step = 2}});
  // Past the thumb, then on the thumb it paged to.
  for (const int along : {110, thumb_start_at(9) + 6}) {
    SCOPED_TRACE(along);
    press(at(slider, along));
    release(at(slider, along));
    press(at(slider, along));
    release(at(slider, along));
    EXPECT_FALSE(slider.pressed());
    EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, 0);
    mouse_to(at(slider, 20));
    EXPECT_EQ(slider.position(), 9);
    wait(1000);
  }
  press(at(slider, 20));
  release(at(slider, 20));
  EXPECT_EQ(take_log(), (Lines{line("track", slider, 7), line("track", slider, 9), line("track", slider, 7)}));
}

TEST_F(SliderTest, APressOffTheTrackBandHitsNothing) {
  TrackBar slider;
  make(slider, false, {.position = 5});
  struct Case {
    int along;
    int across;
    SliderPart part;
  };
  const Case cases[] = {
      {20, 0, SliderPart::None},         {20, 5, SliderPart::None},         {20, 6, SliderPart::TrackBefore},
      {20, 10, SliderPart::TrackBefore}, {20, 11, SliderPart::None},        {TRACK_START - 1, 8, SliderPart::None},
      {TRACK_END, 8, SliderPart::TrackAfter}, {TRACK_END + 1, 8, SliderPart::None}, {54, 0, SliderPart::Thumb},
      {66, 12, SliderPart::Thumb},       {67, 8, SliderPart::TrackAfter},   {53, 8, SliderPart::TrackBefore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.along << ", " << c.across);
    EXPECT_EQ(slider.hit_test(at(slider, c.along, c.across)), c.part);
  }
  press(at(slider, 20, 0));
  release(at(slider, 20, 0));
  EXPECT_EQ(slider.position(), 5);
  EXPECT_EQ(take_log(), Lines{});
}

TEST_F(SliderTest, AnEmptyRangeKeepsItsValueForDragsAndSeeks) {
  for (const bool seek : {false, true}) {
    SCOPED_TRACE(::testing::Message() << "seek " << seek);
    TrackBar slider;
    make(slider, false, {.settings = {.maximum = 0, .seek_mode = seek}});
    EXPECT_EQ(slider.thumb_rect().left, TRACK_END - DEFAULT_THUMB_SIZE);
    const int grip = TRACK_END - 6;
    press(at(slider, grip));
    mouse_to(at(slider, grip - 80));
    release(at(slider, grip - 80));
    press(at(slider, 20));
    release(at(slider, 20));
    EXPECT_EQ(slider.position(), 0);
    EXPECT_EQ(take_log(), Lines{line("track", slider, 0)});
    slider.destroy();
  }
}

TEST_F(SliderTest, HoverFollowsThePointerAndLeavingTheWindowEndsAPress) {
  TrackBar slider;
  make(slider, false, {.position = 2});
  const win::POINT grip = at(slider, thumb_start_at(2) + 6);
  mouse_to(grip);
  EXPECT_TRUE(slider.hot());
  mouse_to(at(slider, 60, 40));
  EXPECT_FALSE(slider.hot());
  press(grip);
  EXPECT_TRUE(slider.pressed());
  EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, slider.get_index());
  // Out of the window: the press ends and the window has its mouse back.
  display::headless::inject_mouse_move({5, 5});
  display::headless::pump_messages();
  EXPECT_FALSE(slider.pressed());
  EXPECT_FALSE(slider.hot());
  EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, 0);
  mouse_to(at(slider, thumb_start_at(2) + 36));
  EXPECT_EQ(slider.position(), 2);
}

// Rounding up takes the ceiling, a value within 1e-7 above an integer being that integer; a pixel
// of a track becomes the value it carries, rounded up.
TEST(SliderValues, RoundUpAndPixelToValue) {
  struct Rounding {
    float x;
    std::int32_t expected;
  };
  const Rounding roundings[] = {
      {2.0F, 2}, {2.5F, 3}, {2.01F, 3}, {-2.5F, -2}, {-3.0F, -3}, {0.00000005F, 0}, {0.0000002F, 1}, {3e10F, 2147483647},
  };
  for (const Rounding& r : roundings) {
    SCOPED_TRACE(r.x);
    EXPECT_EQ(TrackBar::round_up(r.x), r.expected);
  }
  struct Pixel {
    const char* what;
    std::int32_t pixel, end, start, minimum, maximum;
    std::int32_t expected;
  };
  const Pixel pixels[] = {
      {"the track start is the minimum", 0, 100, 0, 1, 10, 1},
      {"the track end is the maximum", 100, 100, 0, 1, 10, 10},
      {"between two values, the greater: 1 + 50 x 9 / 100 = 5.5", 50, 100, 0, 1, 10, 6},
      {"on a value, that value: 1 + 40 x 10 / 80", 40, 80, 0, 1, 11, 6},
      {"only the track's length counts, not where it starts", 40, 120, 40, 1, 11, 6},
      {"a track of no length answers the minimum", 7, 20, 20, 3, 9, 3},
  };
  for (const Pixel& p : pixels) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(TrackBar::pixel_to_value(p.pixel, p.end, p.start, p.minimum, p.maximum), p.expected);
  }
}

TEST_F(SliderTest, TheTypedCallbacksHearTheirChanges) {
  TrackBar slider;
  make(slider, false, {.position = 5});
  std::vector<std::int32_t> stepped;
  std::vector<std::int32_t> tracked;
  slider.when_stepped([&](std::int32_t v) { stepped.push_back(v); });
  slider.when_tracked([&](std::int32_t v) { tracked.push_back(v); });
  focus(slider);
  tap(win::VK_RIGHT);
  press(at(slider, 20));
  release(at(slider, 20));
  EXPECT_EQ(stepped, std::vector<std::int32_t>{6});
  EXPECT_EQ(tracked, std::vector<std::int32_t>{1});
  slider.set_change_event({});
  slider.set_track_event({});
}

TEST_F(SliderTest, DestroyingClearsTheValueAndTheLook) {
  TrackBar slider;
  make(slider, false, {.position = 5, .settings = {.seek_mode = true, .mark_start = 3, .mark_length = 2}});
  slider.fire_destroy();
  EXPECT_EQ(slider.position(), 0);
  EXPECT_EQ(slider.maximum(), 0);
  EXPECT_EQ(slider.minimum(), 0);
  EXPECT_FALSE(slider.seek_mode());
  EXPECT_EQ(slider.mark_length(), 0);
  EXPECT_EQ(slider.track_rect(), win::RECT{});
  EXPECT_EQ(slider.colours().fill, 0);
  EXPECT_EQ(slider.colours().mark, SliderColours{}.mark);
}

}  // namespace
}  // namespace toolkit::testing

namespace toolkit::testing {
namespace {

// A slider destroyed while a press holds the window's mouse gives the mouse back: no stale owner
// of the mouse is left on the window for the next control on its record.
TEST_F(SliderTest, DestroyingAHeldSliderGivesTheMouseBack) {
  TrackBar slider;
  ASSERT_GT(make(slider, false), 0);
  press(at(slider, TRACK_START - 3, 0));
  ASSERT_TRUE(slider.pressed());
  ASSERT_EQ(window_record_of(m_hwnd)->cursor_claimed, slider.get_index());
  slider.destroy();
  EXPECT_FALSE(slider.pressed());
  EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, 0);
}

}  // namespace
}  // namespace toolkit::testing
