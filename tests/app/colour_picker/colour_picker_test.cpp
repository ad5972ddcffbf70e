// The colour picker on the virtual desktop, opened by an owner window of the test's own beside one
// of its controls: its swatches hand their colours to the owner's routine as the left button goes
// down on them and take a paler look under the mouse; the system colour dialog's answer is handed
// over after its short wait, pure black included, a cancel not at all; "确定" and the close button
// close it; it closes with its owner, and an answer that comes after its owner or the picker has
// gone is handed to nobody.
#include <string>
#include <utility>
#include <vector>

#include "app/program/app_state.h"
#include "app/program/colour_picker.h"
#include "platform/display/headless/headless.h"
#include "platform/win/user.h"
#include "support/text_encoding.h"
#include "tests/app/support/desktop_program_fixture.h"
#include "toolkit/controls/shape_box.h"
#include "toolkit/core/fonts.h"

namespace app {
namespace {

namespace headless = display::headless;

// One call of the routine given to the picker. The defaulted comparison lets a test check a whole
// list of picks at once: their number, order, edited colour and value.
struct Pick {
  EditedColour edited;
  std::int32_t colour;
  friend bool operator==(const Pick&, const Pick&) = default;
};

// The owner's place on the screen. The expected places of the picker add the anchor's offsets to
// it, so the left edge comes to 300 + 40 = 340.
constexpr int kOwnerLeft = 300;
constexpr int kOwnerTop = 200;
// The anchor, in the owner window.
constexpr win::RECT kAnchor{40, 60, 70, 90};

// Keeps an owner window, an anchor control in it and the picker under test, and gathers in picks
// what the picker hands over. Points passed to click are relative to the picker's window and
// become screen points through origin().
class ColourPickerTest : public testing::DesktopProgramTest {
 protected:
  ColourPickerTest() : picker(program().constants) {
    program().constants.ui_font_name = toolkit::default_face();
    headless::reset_dialogs();
    // The owner must exist before the anchor, which is created with the owner's handle.
    owner.create({.x = kOwnerLeft, .y = kOwnerTop, .width = 500, .height = 400, .caption = std::string("owner"),
                  .layered = 0, .show_title = 0});
    anchor.create(owner.hwnd(), {.place = {.left = kAnchor.left,
                                           .top = kAnchor.top,
                                           .width = kAnchor.right - kAnchor.left,
                                           .height = kAnchor.bottom - kAnchor.top}});
  }
  // The picker is closed here, before the members go: picks is declared after picker and so is
  // destroyed first, while the routine from open() writes to it. A test may have closed the picker
  // or destroyed the owner already, hence the check of the owner's handle.
  ~ColourPickerTest() override {
    picker.close();
    if (owner.hwnd() != 0 && win::IsWindow(owner.hwnd()) != 0) win::DestroyWindow(owner.hwnd());
  }

  void open(EditedColour edited) {
    picker.open(edited, anchor, [this](EditedColour e, std::int32_t colour) { picks.push_back({e, colour}); });
  }

  // Read afresh from the desktop, since the picker's place depends on its anchor and the work
  // area. Without a window it is (0, 0).
  win::POINT origin() const {
    const auto state = headless::window_state(picker.window.hwnd());
    return state ? win::POINT{state->rect.left, state->rect.top} : win::POINT{};
  }
  // The left button goes down at a point of the picker, and comes up again.
  void click(int x, int y) {
    // Taken once, before the press: a press on a closing button can remove the window, and
    // origin() would then send the release to a different point.
    const win::POINT o = origin();
    headless::inject_mouse_button({o.x + x, o.y + y}, display::input::Button::Left, true);
    // Handles the press before the release is injected. For the system dialog's button this also
    // spans the dialog and the wait after it.
    headless::pump_messages();
    headless::inject_mouse_button({o.x + x, o.y + y}, display::input::Button::Left, false);
    headless::pump_messages();
  }
  void click_swatch(std::size_t i) {
    // The bounds are relative to the picker's window, as click expects: swatch 2 runs from 86 to
    // 110 across, so it is clicked at x = 98.
    const win::RECT r = picker.swatches[i].get_bounds();
    click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // A point 50 across and 19 down from (46, 220), inside the button that brings up the system
  // colour dialog; it has to follow the button if the layout changes.
  void click_more() { click(46 + 50, 220 + 19); }

  toolkit::SkinWindow owner;
  toolkit::ShapeBox anchor;
  ColourPicker picker;
  std::vector<Pick> picks;
};

TEST_F(ColourPickerTest, OpensBesideItsAnchorOwnedByTheAnchorsWindowWithTheEditedColoursTitle) {
  open(EditedColour::Overload);
  ASSERT_TRUE(picker.is_open());
  const auto state = headless::window_state(picker.window.hwnd());
  ASSERT_TRUE(state.has_value());
  EXPECT_TRUE(state->visible);
  EXPECT_EQ(state->owner, owner.hwnd());
  // The desktop reports window titles in UTF-8 while the program's texts are in code page 936, so
  // this literal is converted and the control's text below is compared as it is.
  EXPECT_EQ(state->title_utf8, support::gbk_to_utf8("颜色选择"));
  EXPECT_EQ(state->rect.left, kOwnerLeft + kAnchor.left);
  // The picker starts 8 pixels under the anchor: 200 + 90 + 8 = 298.
  EXPECT_EQ(state->rect.top, kOwnerTop + kAnchor.bottom + 8);
  EXPECT_EQ(state->rect.right - state->rect.left, PICKER_WIDTH);
  EXPECT_EQ(state->rect.bottom - state->rect.top, PICKER_HEIGHT);
  EXPECT_EQ(picker.title.text(), "修改过载色");
}

TEST_F(ColourPickerTest, NearTheWorkAreasBottomItOpensAboveItsAnchor) {
  // Only the place changes; the zero size and the zero window to insert after are ignored because
  // of the two flags. Below the anchor the picker would start at 900 + 90 + 8 = 998, too low to
  // fit, so its bottom is expected at 900 + 60 - 8 = 952.
  win::SetWindowPos(owner.hwnd(), 0, kOwnerLeft, 900, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER);
  open(EditedColour::Top);
  const auto state = headless::window_state(picker.window.hwnd());
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->rect.bottom, 900 + kAnchor.top - 8);
}

TEST_F(ColourPickerTest, TheSwatchesLieInThreeRowsAndHandOverTheirColoursAsTheButtonGoesDown) {
  struct Case {
    std::size_t swatch;
    int left, top;
  };
  // Eight swatches to a row, 34 pixels apart from 18: swatch 7 is at 18 + 7 * 34 = 256, and swatch
  // 23 is the same column of the third row. The rows are not evenly spaced: 39 pixels, then 44.
  const Case cases[] = {{0, 18, 65}, {1, 52, 65}, {7, 256, 65}, {8, 18, 104}, {16, 18, 148}, {23, 256, 148}};
  open(EditedColour::Top);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.swatch);
    const win::RECT r = picker.swatches[c.swatch].get_bounds();
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.top, c.top);
    EXPECT_EQ(r.right - r.left, 24);
  }

  // Injected by hand instead of through click(), so that the picks can be checked between press
  // and release. The point is the middle of swatch 2.
  const win::POINT o = origin();
  headless::inject_mouse_button({o.x + 86 + 12, o.y + 65 + 12}, display::input::Button::Left, true);
  headless::pump_messages();
  EXPECT_EQ(picks, (std::vector<Pick>{{EditedColour::Top, 0x0000FF}})) << "red, before the button comes up";
  headless::inject_mouse_button({o.x + 86 + 12, o.y + 65 + 12}, display::input::Button::Left, false);
  headless::pump_messages();

  // The same swatch again counts again (after a double click's time); the picker stays open for
  // the next try.
  headless::run_for(1000);
  click_swatch(2);
  click_swatch(23);
  // Colours are COLORREF values with red in the lowest byte: 0x3C54F4 is red F4, green 54, blue
  // 3C.
  EXPECT_EQ(picks, (std::vector<Pick>{{EditedColour::Top, 0x0000FF},
                                      {EditedColour::Top, 0x0000FF},
                                      {EditedColour::Top, 0x3C54F4}}));
  EXPECT_TRUE(picker.is_open());

  // Each swatch shows its own colour.
  headless::run_for(100);
  const auto image = headless::window_image(picker.window.hwnd());
  for (std::size_t i : {std::size_t{2}, std::size_t{7}, std::size_t{17}}) {
    const win::RECT r = picker.swatches[i].get_bounds();
    // The mask drops the top byte, which is not part of the colour.
    const std::uint32_t pixel = image.at((r.left + r.right) / 2, (r.top + r.bottom) / 2) & 0xFFFFFF;
    const auto bgr = static_cast<std::uint32_t>(PICKER_SWATCH_COLOURS[i]);
    // The image has red in the high byte and the table has it in the low one, so the two are
    // swapped: 0x0000FF becomes 0xFF0000.
    const std::uint32_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    EXPECT_EQ(pixel, rgb) << "swatch " << i;
  }
}

TEST_F(ColourPickerTest, ASwatchUnderTheMouseIsDrawnPalerAndComesBackWhenTheMouseLeaves) {
  open(EditedColour::Top);
  const win::POINT o = origin();
  // Red swatch 3: pure red, then red at alpha 150 over the white window.
  const auto green_at_red_swatch = [&] {
    headless::run_for(100);
    return (headless::window_image(picker.window.hwnd()).at(86 + 12, 65 + 12) >> 8) & 0xFF;
  };
  EXPECT_LT(green_at_red_swatch(), 10U);
  headless::inject_mouse_move({o.x + 86 + 12, o.y + 65 + 12});
  headless::pump_messages();
  // The second colour carries the alpha: 150 under the mouse, 255 otherwise.
  EXPECT_EQ(picker.swatches[2].second_colour(), 150);
  EXPECT_EQ(picker.swatches[1].second_colour(), 255);
  const std::uint32_t pale = green_at_red_swatch();
  // At alpha 150 the white behind adds 255 * (255 - 150) / 255 = 105 of green; the bounds leave
  // room for rounding.
  EXPECT_GT(pale, 90U);
  EXPECT_LT(pale, 120U);
  // Still inside the picker, between the third row and the buttons, so the mouse leaves the swatch
  // without leaving the window.
  headless::inject_mouse_move({o.x + 150, o.y + 190});
  headless::pump_messages();
  EXPECT_EQ(picker.swatches[2].second_colour(), 255);
  EXPECT_LT(green_at_red_swatch(), 10U);
}

TEST_F(ColourPickerTest, TheSystemDialogsAnswerIsHandedOverAfterItsWaitBlackIncludedACancelNot) {
  struct Case {
    const char* name;
    // Empty stands for a cancel, which keeps it apart from black, whose value is 0.
    std::optional<win::COLORREF> answer;
    std::vector<Pick> picks;
  };
  const Case cases[] = {
      {"a colour", 0x123456, {{EditedColour::Background, 0x123456}}},
      {"pure black is a colour", 0x000000, {{EditedColour::Background, 0}}},
      {"a cancel hands nothing over", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    picks.clear();
    headless::run_for(1000);  // no double click
    // Clears the requests of the case before, so that exactly one is counted below. The answer has
    // to be set before the click, because the dialog runs inside it.
    headless::reset_dialogs();
    headless::answer_colour_dialog(c.answer);
    open(EditedColour::Background);
    // The unsigned difference stays right even if the tick counter wraps between the two readings.
    const win::DWORD before = win::GetTickCount();
    click_more();
    EXPECT_GE(win::GetTickCount() - before, 200U) << "the wait after the dialog";
    EXPECT_EQ(picks, c.picks);
    const auto requests = headless::colour_dialog_requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].owner, owner.hwnd()) << "the dialog belongs to the picker's owner";
    EXPECT_EQ(requests[0].initial, 0U) << "no colour chosen beforehand";
    EXPECT_TRUE(picker.is_open());
  }
}

TEST_F(ColourPickerTest, OkAndTheCloseButtonCloseItAndNothingIsHandedOverAfterwards) {
  struct Case {
    const char* name;
    int x, y;
  };
  const Case cases[] = {{"确定", 156 + 50, 220 + 19}, {"close", 272 + 10, 14 + 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    picks.clear();
    open(EditedColour::Bottom);
    // Kept from before the click, to ask afterwards whether that very window is gone.
    const win::HWND hwnd = picker.window.hwnd();
    click(c.x, c.y);
    // Gives the closing time to finish, and a late pick time to show up.
    headless::run_for(500);
    EXPECT_FALSE(picker.is_open());
    EXPECT_EQ(win::IsWindow(hwnd), 0);
    EXPECT_TRUE(picks.empty());
  }
  // Opened again, it is built anew.
  open(EditedColour::Bottom);
  EXPECT_TRUE(picker.is_open());
  // A control that has not been made has index 0.
  EXPECT_NE(picker.swatches[0].get_index(), 0);
}

TEST_F(ColourPickerTest, ItClosesWithItsOwner) {
  open(EditedColour::Top);
  const win::HWND hwnd = picker.window.hwnd();
  win::DestroyWindow(owner.hwnd());
  headless::pump_messages();
  // Both are checked: the window is gone, and the picker itself has noticed that it was closed
  // from outside.
  EXPECT_EQ(win::IsWindow(hwnd), 0);
  EXPECT_FALSE(picker.is_open());
}

TEST_F(ColourPickerTest, ADialogAnswerAfterTheOwnerOrThePickerHasGoneReachesNobody) {
  struct Case {
    const char* name;
    bool close_owner;  // else the picker alone
  };
  for (const Case c : {Case{"owner closed", true}, Case{"picker closed", false}}) {
    SCOPED_TRACE(c.name);
    picks.clear();
    // The first case destroys the owner, and the anchor with it, so the second needs both again,
    // at the same place as kAnchor.
    if (owner.hwnd() == 0 || win::IsWindow(owner.hwnd()) == 0) {
      owner.create({.x = kOwnerLeft, .y = kOwnerTop, .width = 500, .height = 400, .layered = 0});
      anchor.create(owner.hwnd(), {.place = {.left = 40, .top = 60, .width = 30, .height = 30}});
    }
    headless::answer_colour_dialog(0x00FF00);
    open(EditedColour::Top);
    // The owner's handlers run in the wait after the dialog: one of them closes a window.
    at(now() + 100, [&] {
      // Due 100 ms from now, inside the wait of at least 200 ms after the dialog. It is set before
      // click_more(), which returns only once that wait is over.
      if (c.close_owner) {
        win::DestroyWindow(owner.hwnd());
      } else {
        picker.close();
      }
    });
    click_more();
    // The dialog did give a colour, 0x00FF00, so an empty list means that the answer was dropped
    // after the wait.
    EXPECT_TRUE(picks.empty());
    EXPECT_FALSE(picker.is_open());
  }
}

TEST_F(ColourPickerTest, OpenedAgainWhileOpenItKeepsItsWindowAndLaterPicksGoToTheNewColour) {
  open(EditedColour::Top);
  const win::HWND hwnd = picker.window.hwnd();
  // Making the controls a second time would give this button another index.
  const std::int32_t last = picker.ok_button.get_index();
  open(EditedColour::Background);
  EXPECT_EQ(picker.window.hwnd(), hwnd);
  EXPECT_EQ(picker.ok_button.get_index(), last) << "no control made twice";
  EXPECT_EQ(picker.title.text(), "修改背景色");
  click_swatch(1);
  // One pick, under the new colour: the second open() replaced what was being edited and did not
  // add a second receiver.
  EXPECT_EQ(picks, (std::vector<Pick>{{EditedColour::Background, 0xFFFFFF}}));
}

}  // namespace
}  // namespace app
