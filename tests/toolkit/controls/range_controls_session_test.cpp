// One real window holding the range controls as a program wires them, driven through a scripted
// session of injected mouse and keys on the virtual clock: a volume slider that drives a level bar,
// a row number stepped by a spin button and scrolled by a vertical bar, a strip panned by a
// horizontal bar, and a push button that takes the focus. After each step of the user's: the
// values, the routines the program heard in order, and chosen pixels of the window's image.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/controls/glow_progress_bar.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/push_button.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/slider.h"
#include "toolkit/controls/spin_button.h"
#include "toolkit/core/window_record.h"

namespace toolkit::testing {
namespace {

using Lines = std::vector<std::string>;

// The layout, in client coordinates of a 420 x 280 window.
//
// The slider's caller rectangle is 190 long: with its margins the control is 220 wide, its track
// runs 4..216 and a 12-pixel thumb travels 200 pixels over the range 0..100, two pixels a unit. The
// thumb at volume v starts at VOLUME.left - 15 + 4 + 2 v.
constexpr win::RECT VOLUME{30, 20, 220, 36};
constexpr int VOLUME_MARGIN = 15;
constexpr int VOLUME_TRACK_START = VOLUME.left - VOLUME_MARGIN + 4;
constexpr int VOLUME_BAND = VOLUME.top + 8;
// The level bar: 200 wide, two pixels of fill a percent.
constexpr win::RECT LEVEL{30, 50, 230, 70};
// The row number: a spin button, the label showing it, and the vertical bar of the rows 1..100,
// 160 long: 100 pixels of travel between its arrows of 15 and a thumb of 30.
constexpr win::RECT SPIN{250, 20, 290, 40};
constexpr win::RECT ROW_LABEL{250, 50, 330, 70};
constexpr win::RECT ROWS{380, 20, 394, 180};
// The strip and the horizontal bar that pans it over 0..99 (positions 1..100), 160 long.
constexpr win::RECT STRIP{30, 190, 230, 210};
constexpr win::RECT PAN{30, 220, 190, 234};
constexpr int MARKER_WIDTH = 20;
// A button that takes the focus.
constexpr win::RECT RESET{250, 100, 330, 125};

constexpr int ARROW = SCROLL_DEFAULT_ARROW_SIZE;

constexpr win::POINT middle(const win::RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
constexpr Placement place_of(const win::RECT& r) {
  return {.left = r.left, .top = r.top, .width = r.right - r.left, .height = r.bottom - r.top};
}

// The window of the test: it owns its controls and its state, and wires them the way a settings
// page would. Every routine the program hears goes to the log, one line each.
class RangeWindow {
 public:
  explicit RangeWindow(win::HWND host) {
    EXPECT_GT(volume.create(host, {.place = place_of(VOLUME),
                                   .position = 0,
                                   .settings = {.minimum = 0, .maximum = 100, .page_step = 10}}),
              0);
    EXPECT_GT(level.create(host, {.place = place_of(LEVEL),
                                  .bar = {.show_text = true, .shape = ProgressShape::Rectangle}}),
              0);
    EXPECT_GT(spin.create(host, {.place = place_of(SPIN)}), 0);
    EXPECT_GT(row_label.create(host, {.place = place_of(ROW_LABEL), .caption = "Row 1"}), 0);
    EXPECT_GT(rows.create(host, {.place = place_of(ROWS),
                                 .settings = {.minimum = 1, .maximum = 100, .page_step = 10, .base_colour = 0x0000FF}}),
              0);
    EXPECT_GT(strip.create(host, {.place = place_of(STRIP), .back_colour = 0xE0E0E0, .background_alpha = 255}), 0);
    EXPECT_GT(marker.create(host, {.place = {.left = STRIP.left, .top = STRIP.top, .width = MARKER_WIDTH,
                                             .height = STRIP.bottom - STRIP.top},
                                   .back_colour = 0x000000,
                                   .background_alpha = 255}),
              0);
    EXPECT_GT(pan.create(host, {.place = place_of(PAN),
                                .settings = {.minimum = 1, .maximum = 100, .page_step = 20, .base_colour = 0x0000FF}}),
              0);
    EXPECT_GT(reset.create(host, {.place = place_of(RESET), .caption = "Reset"}), 0);
    // As every owner of a bar does once it has its range.
    rows.redraw();
    pan.redraw();

    volume.when_stepped([this](std::int32_t v) { volume_changed("volume key", v); });
    volume.when_tracked([this](std::int32_t v) { volume_changed("volume mouse", v); });
    level.when_position_changed([this](std::int32_t v) { log.push_back("level " + std::to_string(v)); });
    spin.when_stepped([this](std::int32_t step) {
      log.push_back("spin " + std::to_string(step));
      show_row(row + step);
      rows.position(row);
    });
    rows.when_position_changed([this](std::int32_t position) {
      log.push_back("rows " + std::to_string(position));
      show_row(position);
    });
    pan.when_position_changed([this](std::int32_t position) {
      log.push_back("pan " + std::to_string(position));
      marker.set_left(STRIP.left + position - 1);
    });
    reset.when_clicked([this] {
      log.push_back("reset");
      volume.set_position(0);
      level.set_position(0);
    });
  }

  void volume_changed(const char* how, std::int32_t v) {
    log.push_back(std::string(how) + " " + std::to_string(v));
    level.set_position(v);
  }
  void show_row(std::int32_t value) {
    row = std::clamp(value, rows.minimum(), rows.maximum());
    row_label.set_text("Row " + std::to_string(row));
  }

  TrackBar volume;
  GlowProgressBar level;
  SpinButton spin;
  Label row_label;
  VScrollBar rows;
  Label strip;
  Label marker;
  HScrollBar pan;
  Button reset;
  std::int32_t row = 1;
  Lines log;
};

class RangeControlsSessionTest : public ControlsTest {
 protected:
  void SetUp() override {
    open_window(420, 280, 0x00FFFFFF);
    w = std::make_unique<RangeWindow>(m_hwnd);
    wait(win::GetDoubleClickTime() + 50);
  }
  void TearDown() override { w.reset(); }

  std::uint32_t shown(int x, int y) { return display::headless::window_image(m_hwnd).at(x, y); }
  void mouse_to(win::POINT p) { ControlsTest::mouse_to(p.x, p.y); }
  void press(win::POINT p) { ControlsTest::press(p.x, p.y); }
  void release(win::POINT p) { ControlsTest::release(p.x, p.y); }
  void click(win::POINT p) {
    press(p);
    release(p);
  }
  // A click that no earlier click makes a double click.
  void lone_click(win::POINT p) {
    wait(win::GetDoubleClickTime() + 50);
    click(p);
  }
  void wheel(win::POINT p, int delta) { ControlsTest::wheel(p.x, p.y, delta); }
  Lines take() { return std::exchange(w->log, {}); }

  static win::POINT volume_thumb(std::int32_t v) { return {volume_centre(v), VOLUME_BAND}; }
  // The middle of the volume thumb for a value; its disc is drawn there, one pixel further out at
  // either end of the track.
  static int volume_centre(std::int32_t v) { return VOLUME_TRACK_START + 2 * v + 6; }
  // A press that no earlier click makes a double click, held.
  void lone_click_down(win::POINT p) {
    wait(win::GetDoubleClickTime() + 50);
    press(p);
  }

  // Where the user sees the volume thumb: the white middle of its disc on the track's line.
  int volume_seen() {
    const win::detail::OwnedImage image = display::headless::window_image(m_hwnd);
    for (int x = VOLUME_TRACK_START; x < VOLUME.right + VOLUME_MARGIN; ++x) {
      const std::uint32_t p = image.at(x, VOLUME_BAND);
      if (red(p) > 0xF8 && green(p) > 0xF8 && blue(p) > 0xF8) return x;
    }
    return -1;
  }
  // How far the level's fill reaches: its last bluish pixel along a line clear of the text.
  int level_fill_seen() {
    const win::detail::OwnedImage image = display::headless::window_image(m_hwnd);
    int reach = 0;
    for (int x = LEVEL.left; x < LEVEL.right; ++x) {
      const std::uint32_t p = image.at(x, LEVEL.top + 3);
      if (blue(p) - red(p) > 0x40) reach = x - LEVEL.left + 1;
    }
    return reach;
  }
  // The width of the level's percentage text: the dark pixels inside the bar.
  int level_text_width() {
    const win::detail::OwnedImage image = display::headless::window_image(m_hwnd);
    const win::RECT ink = dark_box([&](int x, int y) { return image.at(LEVEL.left + x, LEVEL.top + y); },
                                   LEVEL.right - LEVEL.left, LEVEL.bottom - LEVEL.top);
    EXPECT_NEAR((ink.left + ink.right) / 2, (LEVEL.right - LEVEL.left) / 2, 3);
    return ink.right - ink.left;
  }
  // Where the user sees a bar's thumb begin, from the bar's start: the first pixel of its outline
  // along the bar's middle line past the first arrow.
  int thumb_seen(const win::RECT& bar, bool vertical) {
    const win::detail::OwnedImage image = display::headless::window_image(m_hwnd);
    const int start = vertical ? bar.top : bar.left;
    const int end = vertical ? bar.bottom : bar.right;
    for (int a = start + ARROW + 1; a < end - ARROW - 1; ++a) {
      const std::uint32_t p = vertical ? image.at(middle(bar).x, a) : image.at(a, middle(bar).y);
      if (green(p) < 0x98) return a - start;
    }
    return -1;
  }
  int rows_thumb_seen() { return thumb_seen(ROWS, true); }
  int pan_thumb_seen() { return thumb_seen(PAN, false); }
  // The black marker shows at `left` in the strip, with the strip's grey on either side.
  bool marker_at(int left) {
    const std::uint32_t marker = shown(left + MARKER_WIDTH / 2, middle(STRIP).y);
    const std::uint32_t before = shown(left - 1, middle(STRIP).y);
    const std::uint32_t after = shown(left + MARKER_WIDTH, middle(STRIP).y);
    const bool strip_around = (left == STRIP.left || green(before) == 0xE0) && green(after) == 0xE0;
    return is_dark(marker) && strip_around && left == w->marker.get_x();
  }
  static int red(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
  static int green(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
  static int blue(std::uint32_t p) { return static_cast<int>(p & 0xFF); }

  std::unique_ptr<RangeWindow> w;
};

TEST_F(RangeControlsSessionTest, AUserDrivesTheRangeControlsWithMouseAndKeys) {
  // At rest: every thumb at its start, an empty level reading 0%, the first row, the strip unpanned.
  EXPECT_NEAR(volume_seen(), volume_centre(0), 1);
  EXPECT_EQ(level_fill_seen(), 0);
  const int empty_text = level_text_width();
  EXPECT_GT(empty_text, 0);
  EXPECT_EQ(rows_thumb_seen(), ARROW + 1);
  EXPECT_EQ(pan_thumb_seen(), ARROW + 1);
  EXPECT_TRUE(marker_at(STRIP.left));
  EXPECT_EQ(w->row_label.text(), "Row 1");

  // Drag the volume thumb: the press focuses the slider, the value follows in whole units of two
  // pixels, the level follows the value, and the thumb keeps following below the slider.
  press(volume_thumb(0));
  EXPECT_TRUE(w->volume.has_focus());
  mouse_to({volume_thumb(0).x + 10, VOLUME_BAND});
  mouse_to({volume_thumb(0).x + 40, VOLUME_BAND});
  mouse_to({volume_thumb(0).x + 60, LEVEL.bottom + 20});
  release({volume_thumb(0).x + 60, LEVEL.bottom + 20});
  EXPECT_EQ(take(), (Lines{"volume mouse 5", "level 5", "volume mouse 20", "level 20", "volume mouse 30", "level 30"}));
  EXPECT_NEAR(volume_seen(), volume_centre(30), 1);
  EXPECT_EQ(level_fill_seen(), 60);

  // Two quick clicks on the track past the thumb page twice.
  const win::POINT past_thumb{VOLUME_TRACK_START + 150, VOLUME_BAND};
  lone_click(past_thumb);
  click(past_thumb);
  EXPECT_EQ(take(), (Lines{"volume mouse 40", "level 40", "volume mouse 50", "level 50"}));
  EXPECT_NEAR(volume_seen(), volume_centre(50), 1);
  EXPECT_EQ(level_fill_seen(), 100);

  // Keys on the focused slider.
  for (const int k : {win::VK_RIGHT, win::VK_RIGHT, win::VK_LEFT, win::VK_NEXT}) tap(static_cast<win::UINT>(k));
  EXPECT_EQ(take(), (Lines{"volume key 51", "level 51", "volume key 52", "level 52", "volume key 51", "level 51",
                           "volume key 61", "level 61"}));
  EXPECT_NEAR(volume_seen(), volume_centre(61), 1);
  EXPECT_EQ(level_fill_seen(), 122);
  const int text_of_61 = level_text_width();
  EXPECT_GT(text_of_61, empty_text);

  // Hold the rows' second arrow: a step at once, one after the delay, then one every interval,
  // and nothing after the release.
  const win::POINT rows_down{middle(ROWS).x, ROWS.bottom - 8};
  lone_click_down(rows_down);
  EXPECT_EQ(take(), (Lines{"rows 2"}));
  EXPECT_TRUE(w->rows.repeating());
  wait(SCROLL_REPEAT_DELAY_MS - 5);
  EXPECT_EQ(take(), Lines{});
  wait(10);
  EXPECT_EQ(take(), (Lines{"rows 3"}));
  wait(3 * SCROLL_REPEAT_INTERVAL_MS);
  EXPECT_EQ(take(), (Lines{"rows 4", "rows 5", "rows 6"}));
  release(rows_down);
  wait(5 * SCROLL_REPEAT_INTERVAL_MS);
  EXPECT_EQ(take(), Lines{});
  EXPECT_FALSE(w->rows.repeating());
  EXPECT_EQ(w->row_label.text(), "Row 6");
  // 15 + floor(5 x 100 / 99), one pixel nearer the first arrow.
  EXPECT_EQ(rows_thumb_seen(), 19);
  // The bar took no focus: the keys still reach the slider.
  tap(win::VK_RIGHT);
  EXPECT_EQ(take(), (Lines{"volume key 62", "level 62"}));

  // Two quick clicks on the arrow step twice.
  lone_click(rows_down);
  click(rows_down);
  EXPECT_EQ(take(), (Lines{"rows 7", "rows 8"}));
  EXPECT_FALSE(w->rows.repeating());
  EXPECT_EQ(rows_thumb_seen(), 21);

  // Drag the rows' thumb 40 pixels down: one row a pixel.
  const win::POINT rows_grip{middle(ROWS).x, ROWS.top + 21 + 10};
  lone_click_down(rows_grip);
  mouse_to({rows_grip.x, rows_grip.y + 40});
  EXPECT_EQ(rows_thumb_seen(), 61);
  release({rows_grip.x, rows_grip.y + 40});
  EXPECT_EQ(take(), (Lines{"rows 46"}));
  EXPECT_EQ(w->row_label.text(), "Row 46");
  EXPECT_EQ(rows_thumb_seen(), 61);

  // A click on the track below the thumb pages once; the thumb takes the page's place.
  lone_click({middle(ROWS).x, ROWS.top + 130});
  EXPECT_EQ(take(), (Lines{"rows 56"}));
  EXPECT_EQ(rows_thumb_seen(), 69);

  // The wheel over the bar: toward the user one row on, away one row back.
  wheel({middle(ROWS).x, ROWS.top + 100}, -120);
  wheel({middle(ROWS).x, ROWS.top + 100}, 120);
  EXPECT_EQ(take(), (Lines{"rows 57", "rows 56"}));
  EXPECT_EQ(w->row_label.text(), "Row 56");

  // Hold the spin button's second part across three repeats of 200 ms: each step moves the row,
  // and the bar shows it without telling the program again.
  const win::POINT spin_up{SPIN.right - 8, middle(SPIN).y};
  lone_click_down(spin_up);
  EXPECT_EQ(take(), (Lines{"spin 1"}));
  wait(SPIN_REPEAT_MS - 5);
  EXPECT_EQ(take(), Lines{});
  wait(10);
  EXPECT_EQ(take(), (Lines{"spin 1"}));
  wait(2 * SPIN_REPEAT_MS);
  EXPECT_EQ(take(), (Lines{"spin 1", "spin 1"}));
  release(spin_up);
  wait(3 * SPIN_REPEAT_MS);
  EXPECT_EQ(take(), Lines{});
  EXPECT_FALSE(w->spin.repeating());
  EXPECT_EQ(w->row_label.text(), "Row 60");
  EXPECT_EQ(w->rows.position(), 60);
  EXPECT_EQ(rows_thumb_seen(), 73);
  // Two quick clicks on the first part step down twice.
  const win::POINT spin_down{SPIN.left + 8, middle(SPIN).y};
  lone_click(spin_down);
  click(spin_down);
  EXPECT_EQ(take(), (Lines{"spin -1", "spin -1"}));
  EXPECT_EQ(w->row_label.text(), "Row 58");

  // Pan the strip: drag the horizontal thumb 50 pixels right, hold the first arrow over the
  // delay and one interval, then click the track past the thumb.
  const win::POINT pan_grip{PAN.left + ARROW + 16, middle(PAN).y};
  lone_click_down(pan_grip);
  mouse_to({pan_grip.x + 50, pan_grip.y});
  release({pan_grip.x + 50, pan_grip.y});
  EXPECT_EQ(take(), (Lines{"pan 51"}));
  EXPECT_TRUE(marker_at(STRIP.left + 50));
  EXPECT_EQ(pan_thumb_seen(), 66);
  const win::POINT pan_left{PAN.left + 7, middle(PAN).y};
  lone_click_down(pan_left);
  wait(SCROLL_REPEAT_DELAY_MS + SCROLL_REPEAT_INTERVAL_MS + 2);
  release(pan_left);
  wait(5 * SCROLL_REPEAT_INTERVAL_MS);
  EXPECT_EQ(take(), (Lines{"pan 50", "pan 49", "pan 48"}));
  EXPECT_TRUE(marker_at(STRIP.left + 47));
  EXPECT_EQ(pan_thumb_seen(), 62);
  lone_click({PAN.left + 130, middle(PAN).y});
  EXPECT_EQ(take(), (Lines{"pan 68"}));
  EXPECT_TRUE(marker_at(STRIP.left + 67));

  // Tab takes the focus to the button: the arrows leave the volume alone, Space resets it.
  tap(win::VK_TAB);
  EXPECT_TRUE(w->reset.has_focus());
  EXPECT_FALSE(w->volume.has_focus());
  tap(win::VK_RIGHT);
  tap(win::VK_SPACE);
  EXPECT_EQ(take(), (Lines{"reset", "level 0"}));
  EXPECT_NEAR(volume_seen(), volume_centre(0), 1);
  EXPECT_EQ(level_fill_seen(), 0);
  EXPECT_EQ(level_text_width(), empty_text);
  // Tab again comes round to the slider.
  tap(win::VK_TAB);
  EXPECT_TRUE(w->volume.has_focus());
  tap(win::VK_RIGHT);
  EXPECT_EQ(take(), (Lines{"volume key 1", "level 1"}));
  // A click on the bare window takes the focus away; a click on the slider off its track brings
  // it back without moving it.
  lone_click({200, 150});
  EXPECT_FALSE(w->volume.has_focus());
  tap(win::VK_RIGHT);
  EXPECT_EQ(take(), Lines{});
  lone_click({VOLUME.left, VOLUME.top + 1});
  EXPECT_TRUE(w->volume.has_focus());
  for (int i = 0; i < 10; ++i) tap(win::VK_NEXT);
  EXPECT_EQ(w->volume.position(), 100);
  EXPECT_EQ(w->level.position(), 100);
  EXPECT_NEAR(volume_seen(), volume_centre(100), 1);
  // The whole bar but its outline's last column.
  EXPECT_EQ(level_fill_seen(), 199);
  EXPECT_GT(level_text_width(), text_of_61);

  // Nothing is left held or repeating.
  EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, 0);
  for (const bool r : {w->rows.repeating(), w->pan.repeating(), w->spin.repeating()}) EXPECT_FALSE(r);
}

}  // namespace
}  // namespace toolkit::testing
