// The six styles on the main window as the program builds it, picked as the settings window's
// style list picks them: the bars' heights and colours, the grid stripes over the bars on the
// screen, the window's opacity, what a pick asks the settings window to show, and the refusal of the
// grid styles over a background picture.
#include "app/program/spectrum_styles.h"

#include <string>
#include <vector>

#include "app/program/settings_store.h"
#include "app/spectrum/spectrum_tick.h"
#include "tests/app/spectrum/spectrum_fixture.h"
#include "toolkit/window/window_background.h"

namespace app::testing {
namespace {

constexpr win::HWND SETTINGS_WINDOW = 0x5E77;
constexpr std::int32_t STYLE_LIST_ID = 3;
constexpr std::int32_t DEVICE_LIST_ID = 4;
constexpr std::int32_t STRIPE_COUNT = static_cast<std::int32_t>(GRID_STRIPE_COUNT);

std::string colours(std::uint32_t top, std::uint32_t bottom) {
  return "colours " + std::to_string(top) + " " + std::to_string(bottom);
}

// What a pick asks the settings window to show, logged.
struct ShownOnSettings {
  void show(const StylePick& pick) {
    if (pick.applied) {
      log.push_back(pick.applied->grid ? "grid controls" : "opacity controls");
      log.push_back(colours(pick.applied->top, pick.applied->bottom));
    }
    if (pick.shown_again) log.push_back("current " + std::to_string(*pick.shown_again));
  }

  std::vector<std::string> log;
};

class SpectrumStylesTest : public SpectrumTest {
 protected:
  void SetUp() override { m_hwnd = build_main_window(); }

  // As the settings window's style list picks, what it shows logged.
  void pick(std::int32_t item) { m_view.show(pick_style(program().main, program().toast, item)); }
  // Full bars in both controls.
  static void loud_frame() {
    for (SpectrumBars& bars : program().main.spectrum_controls) bars.set_levels(std::vector<float>(SPECTRUM_BINS, 1.0f));
  }
  std::uint32_t screen_at(int x, int y) {
    const win::POINT p = screen(m_hwnd, x, y);
    return display::headless::screenshot().at(p.x, p.y) & 0xFFFFFF;
  }
  static std::int32_t visible_stripes() {
    std::int32_t count = 0;
    for (toolkit::PictureBox& stripe : program().main.grid_stripes) count += stripe.visible() != 0 ? 1 : 0;
    return count;
  }
  // Stores a setting and answers whether it reads back.
  static bool store(std::string_view section, std::string_view value) {
    return write_setting(section, value) && read_setting(section) == value;
  }

  ShownOnSettings m_view;
  win::HWND m_hwnd = 0;
};

TEST_F(SpectrumStylesTest, EachStyleSetsHeightsStripesOpacityAndColours) {
  const gdip::ARGB yellow = toolkit::color_to_argb(YELLOW_REF, 255);
  const gdip::ARGB theme = toolkit::color_to_argb(THEME_REF, 255);
  struct Case {
    std::int32_t style;
    std::int32_t upper, lower;
    bool grid, gradient;
  };
  const Case cases[] = {{1, 70, 70, false, true},  {2, 160, 0, false, true}, {3, 70, 70, false, false},
                        {4, 160, 0, false, false}, {5, 70, 70, true, true},  {6, 160, 0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "style " << c.style);
    MainWindow& main = program().main;
    // The non-grid styles leave the opacity as it was (none stored).
    toolkit::set_background_image(main.window, {.opacity = 240});
    m_view.log.clear();
    pick(c.style);
    EXPECT_EQ(main.spectrum_controls[0].height(), c.upper);
    EXPECT_EQ(main.spectrum_controls[1].height(), c.lower);
    EXPECT_EQ(visible_stripes(), c.grid ? STRIPE_COUNT : 0);
    EXPECT_EQ(main.window.opacity(), c.grid ? 255 : 240);
    for (toolkit::PictureBox& stripe : main.grid_stripes) {
      ASSERT_EQ(stripe.back_colour(), 0x222222);
      ASSERT_EQ(stripe.second_colour(), main.window.opacity());
    }
    // The upright bars run from the top colour down to the bottom colour, the hanging ones the
    // other way; one colour for the solid styles.
    const gdip::ARGB bottom = c.gradient ? theme : yellow;
    EXPECT_EQ(main.spectrum_controls[0].top_colour(), yellow);
    EXPECT_EQ(main.spectrum_controls[0].bottom_colour(), bottom);
    EXPECT_EQ(main.spectrum_controls[1].top_colour(), bottom);
    EXPECT_EQ(main.spectrum_controls[1].bottom_colour(), yellow);
    EXPECT_EQ(m_view.log, (std::vector<std::string>{c.grid ? "grid controls" : "opacity controls",
                                                    colours(YELLOW_REF, c.gradient ? THEME_REF : YELLOW_REF)}));

    // On the screen, with full bars: the stripes cut the bars into cells in the window's colour
    // (stripes at y = 92, 97, ...; the first bar at x = 27 .. 30).
    loud_frame();
    const std::uint32_t on_stripe = screen_at(28, 97);
    const std::uint32_t between = screen_at(28, 99);
    if (c.grid) {
      EXPECT_EQ(on_stripe, 0x222222u);
    } else {
      EXPECT_NE(on_stripe, 0x222222u);
    }
    EXPECT_NE(between, 0x222222u);
    // The bar's top and bottom rows: two colours, or one.
    const std::uint32_t top_row = screen_at(28, 90);
    const std::uint32_t bottom_row = screen_at(28, 90 + c.upper - 1);
    if (c.gradient) {
      EXPECT_NE(top_row, bottom_row);
    } else {
      EXPECT_EQ(top_row, bottom_row);
    }
  }
}

// Leaving a grid style hides the stripes and leaves the opacity alone when none is stored.
TEST_F(SpectrumStylesTest, AGridStyleLeftBehindHidesItsStripes) {
  pick(5);
  ASSERT_EQ(visible_stripes(), STRIPE_COUNT);
  pick(1);
  EXPECT_EQ(visible_stripes(), 0);
  EXPECT_EQ(program().main.window.opacity(), 255);
  EXPECT_EQ(program().main.spectrum_controls[0].height(), 70);
}

// Only the style list's items 1 to 6 apply a style: other items, the device list, other controls
// and a handler call with no settings window change nothing.
TEST_F(SpectrumStylesTest, OnlyTheStyleListsSixItemsApplyAStyle) {
  pick(2);
  struct Case {
    const char* what;
    win::HWND window;
    std::int32_t control;
    std::int32_t item;
  };
  const Case cases[] = {{"item 0", SETTINGS_WINDOW, STYLE_LIST_ID, 0},
                        {"item 7", SETTINGS_WINDOW, STYLE_LIST_ID, 7},
                        {"device list", SETTINGS_WINDOW, DEVICE_LIST_ID, 5},
                        {"another control", SETTINGS_WINDOW, 9, 5},
                        {"another window", 0x1234, STYLE_LIST_ID, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_view.log.clear();
    // The style list's own items as it picks them; anything else through the lists' entry, which
    // reaches no list here (no settings window is open).
    if (c.window == SETTINGS_WINDOW && c.control == STYLE_LIST_ID) {
      pick(c.item);
    } else {
      on_style_or_device_menu(c.window, c.control, c.item);
    }
    EXPECT_EQ(program().main.spectrum_controls[0].height(), 160);
    EXPECT_EQ(visible_stripes(), 0);
    EXPECT_TRUE(m_view.log.empty());
    EXPECT_NE(read_setting(SETTING_STYLE), std::to_string(c.item));
  }
  on_style_or_device_menu_entry(SETTINGS_WINDOW, STYLE_LIST_ID, 5);
  EXPECT_EQ(visible_stripes(), 0);
}

// With no settings window, the styles still reach the main window.
TEST_F(SpectrumStylesTest, StylesApplyWithoutTheSettingsWindow) {
  apply_spectrum_style(program().main, {70, 70, true, false});
  EXPECT_EQ(program().main.spectrum_controls[1].height(), 70);
  EXPECT_EQ(visible_stripes(), STRIPE_COUNT);
  // The stored style (none: the default one).
  apply_stored_style(program().main);
  EXPECT_EQ(program().main.spectrum_controls[0].height(), 160);
  EXPECT_EQ(program().main.spectrum_controls[1].height(), 0);
  EXPECT_EQ(visible_stripes(), 0);
}

// ---- With stored settings ----

TEST_F(SpectrumStylesTest, APickedStyleIsStoredAndTheStoredStyleApplied) {
  ASSERT_TRUE(store(SETTING_STYLE, "1"));
  pick(6);
  EXPECT_EQ(read_setting(SETTING_STYLE), "6");
  struct Case {
    const char* stored;
    std::int32_t upper;
    bool grid;
  };
  for (const Case& c : {Case{"5", 70, true}, Case{"4", 160, false}, Case{"9", 160, false}, Case{"x", 160, false}}) {
    SCOPED_TRACE(c.stored);
    ASSERT_TRUE(store(SETTING_STYLE, c.stored));
    apply_stored_style(program().main);
    EXPECT_EQ(program().main.spectrum_controls[0].height(), c.upper);
    EXPECT_EQ(visible_stripes(), c.grid ? STRIPE_COUNT : 0);
  }
}

TEST_F(SpectrumStylesTest, StoredColoursPaintTheBarsAndTheSwatches) {
  ASSERT_TRUE(store(SETTING_TOP_COLOUR, "255"));
  ASSERT_TRUE(store(SETTING_BOTTOM_COLOUR, "16711680"));  // blue
  const gdip::ARGB red = 0xFFFF0000;
  const gdip::ARGB blue = 0xFF0000FF;
  m_view.log.clear();
  pick(3);
  for (const SpectrumBars& bars : program().main.spectrum_controls) {
    EXPECT_EQ(bars.top_colour(), red);
    EXPECT_EQ(bars.bottom_colour(), red);
  }
  EXPECT_EQ(m_view.log.back(), colours(0x0000FF, 0x0000FF));
  pick(1);
  EXPECT_EQ(program().main.spectrum_controls[0].bottom_colour(), blue);
  EXPECT_EQ(program().main.spectrum_controls[1].top_colour(), blue);
  EXPECT_EQ(m_view.log.back(), colours(0x0000FF, 0xFF0000));
}

// The stored opacity comes back when a non-grid style follows a grid one; one outside 0..255 gives
// the default opacity.
TEST_F(SpectrumStylesTest, TheStoredOpacityReturnsAfterAGridStyle) {
  ASSERT_TRUE(store(SETTING_OPACITY, "120"));
  pick(5);
  EXPECT_EQ(program().main.window.opacity(), 255);
  pick(1);
  EXPECT_EQ(program().main.window.opacity(), 120);
  ASSERT_TRUE(store(SETTING_OPACITY, "300"));
  pick(6);
  pick(2);
  EXPECT_EQ(program().main.window.opacity(), 240);
}

// Over a background picture the grid styles are refused: the list shows the stored style again,
// nothing is applied or stored. Other styles go through.
TEST_F(SpectrumStylesTest, GridStylesAreRefusedOverABackgroundPicture) {
  ASSERT_TRUE(store(SETTING_BACK_KIND, "2"));
  ASSERT_TRUE(store(SETTING_STYLE, "4"));
  pick(4);
  for (const std::int32_t grid_style : {5, 6}) {
    m_view.log.clear();
    pick(grid_style);
    EXPECT_EQ(m_view.log, std::vector<std::string>{"current 4"});
    EXPECT_EQ(read_setting(SETTING_STYLE), "4");
    EXPECT_EQ(visible_stripes(), 0);
    EXPECT_EQ(program().main.spectrum_controls[0].height(), 160);
  }
  pick(1);
  EXPECT_EQ(read_setting(SETTING_STYLE), "1");
  EXPECT_EQ(program().main.spectrum_controls[1].height(), 70);
}

}  // namespace
}  // namespace app::testing
