// The window's settings and state read through its operations, the callbacks of its numbered
// operations, binding a variable and the listing of every control.
#include <vector>

#include "platform/win/user.h"
#include "tests/toolkit/core/skin_window_fixture.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/core/window_properties.h"

namespace toolkit {
namespace {

using support::make_routine;
using support::Value;
using testing::SkinWindowTest;
using testing::TestControl;

class SkinWindowOperationsTest : public SkinWindowTest {};

// Each case makes its own window from one set of options and reads every setting back through an
// operation. The three state flags and the hover index are checked too, so a new window must start
// neither maximised, minimised nor capturing, with hover 0.
TEST_F(SkinWindowOperationsTest, SettingsGivenAtCreationAreWhatTheOperationsAnswer) {
  const Bytes picture{1, 2, 3};
  struct Case {
    const char* name;
    SkinWindow::CreateOptions options;
    bool resizable;
    std::int32_t buttons, style, colour, opacity;
  };
  // Options left out of the braces keep their defaults: resizable, no caption buttons, the strip
  // style, colour -1 and opacity 255. The second row gives a value other than the default for each
  // of the five.
  const Case cases[] = {
      {"defaults", {}, true, 0, CAPTION_STYLE_STRIP, -1, 255},
      {"given",
       {.background_colour = 0x123456, .opacity = 200, .resizable = 0,
        .caption_buttons = CAPTION_CLOSE | CAPTION_MINIMIZE, .caption_button_style = CAPTION_STYLE_FRAMED},
       false, CAPTION_CLOSE | CAPTION_MINIMIZE, CAPTION_STYLE_FRAMED, 0x123456, 200},
  };
  for (const Case& c : cases) {
    SkinWindow window;
    ASSERT_NE(window.create(c.options), 0u) << c.name;
    EXPECT_EQ(window.resizable(), c.resizable) << c.name;
    EXPECT_EQ(window.caption_buttons(), c.buttons) << c.name;
    EXPECT_EQ(window.caption_style(), c.style) << c.name;
    EXPECT_EQ(window.background_colour(), c.colour) << c.name;
    EXPECT_EQ(window.opacity(), c.opacity) << c.name;
    EXPECT_FALSE(window.is_maximized()) << c.name;
    EXPECT_FALSE(window.is_minimized()) << c.name;
    EXPECT_FALSE(window.is_capturing()) << c.name;
    EXPECT_EQ(window.hover_control(), 0) << c.name;
    // The fixture tears down only m_window and m_other, so a case's own window is destroyed here,
    // before its SkinWindow goes out of scope.
    win::DestroyWindow(window.hwnd());
  }
  // m_window is not created in this test: the setter and getter must work on the object with no
  // window behind it.
  m_window.set_resizable(false);
  EXPECT_FALSE(m_window.resizable());
  m_window.set_resizable(true);
  EXPECT_TRUE(m_window.resizable());
}

TEST_F(SkinWindowOperationsTest, BackgroundPictureAndLayerAreReadBack) {
  const win::HWND h = m_window.create({.width = 100, .height = 80});
  ASSERT_NE(h, 0u);
  EXPECT_TRUE(m_window.background_image_bytes().empty());
  EXPECT_EQ(m_window.picture_mode(), 0);
  // Pumps the queue for 20 ms of virtual time before the layer and the property are compared.
  run_for(20);
  // The layer is the one published to other code as a window property.
  EXPECT_EQ(m_window.background_layer_dc(), static_cast<win::HDC>(get_prop(h, PROP_BACKGROUND_DC)));
}

TEST_F(SkinWindowOperationsTest, FocusControlIsAskedByIndex) {
  const win::HWND h = m_window.create({.width = 200, .height = 100});
  TestControl first, second;
  const std::int32_t a = first.attach(h, {0, 0, 10, 10});
  const std::int32_t b = second.attach(h, {20, 0, 30, 10});
  EXPECT_FALSE(m_window.is_focus_control(a));
  // The control's index travels in wparam, and the answer 1 says that the focus was given. It goes
  // to b, so a, asked before and after, must answer false both times.
  ASSERT_EQ(win::SendMessageA(h, MSG_FOCUS_CONTROL, static_cast<win::WPARAM>(b), 0), 1);
  EXPECT_TRUE(m_window.is_focus_control(b));
  EXPECT_FALSE(m_window.is_focus_control(a));
  EXPECT_EQ(m_window.focused_control(), b);
}

TEST_F(SkinWindowOperationsTest, CaptionButtonCallbackIsMadeOncePerNumber) {
  const win::HWND h = m_window.create();
  int calls = 0;
  // The skin button's handler is the second of the five; the empty ones leave the other buttons
  // without a handler.
  m_window.set_caption_button_handlers({}, make_routine([&](win::HWND) { return ++calls; }), {}, {}, {});
  // A caption bar whose button 4 is the skin button.
  struct SkinButtonBar : CaptionBar {
    void build(SkinWindow&, std::int32_t, std::int32_t) override {}
    bool has_host_window(SkinWindow&) override { return true; }
    std::int32_t width(SkinWindow&) override { return 0; }
    void set_position(SkinWindow&, std::int32_t, std::int32_t) override {}
    // The tip is the only thing that sets button 4 apart in this double; the other buttons have an
    // empty one.
    std::string button_tip(SkinWindow&, std::int32_t button) override { return button == 4 ? "换肤" : ""; }
    void set_button(SkinWindow&, std::int32_t, const CaptionButtonLook&) override {}
  } bar;
  // The two nulls keep the installed rendering and behaviour. bar is a local that ends with the
  // test body, and the fixture puts the saved layers back before it destroys the windows.
  use_layers(nullptr, nullptr, &bar);
  const MethodThunk thunk = m_window.method_thunk(1, 3);
  ASSERT_TRUE(thunk);
  EXPECT_EQ(thunk.arg_count(), 3);
  // Asking again for the same number gives an equal thunk, so the callback can be compared and
  // handed out repeatedly.
  EXPECT_EQ(m_window.method_thunk(1, 3), thunk);
  // Button 4 of the caption bar is the skin button: the callback runs the window's action.
  EXPECT_EQ(thunk(std::vector<Value>{static_cast<Value>(h), 1, 4}), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(m_window.method_thunk(2, 3));  // a number the window does not have
  EXPECT_FALSE(m_window.method_thunk(0, 3));
}

TEST_F(SkinWindowOperationsTest, BindingAVariableToNoObjectAnswersZeroAndKeepsIt) {
  // Starts out bound, so that a null binding which cleared the variable would show in the get()
  // below.
  UiVariable variable(&m_window);
  EXPECT_EQ(SkinWindow::bind_object(variable, nullptr), 0);
  EXPECT_EQ(variable.get(), &m_window);
  EXPECT_EQ(SkinWindow::bind_object(variable, &m_other), 1);
  EXPECT_EQ(variable.get(), &m_other);
}

TEST_F(SkinWindowOperationsTest, ListAllControlsWalksEveryWindowRecordInOrder) {
  const win::HWND first = m_window.create({.width = 200, .height = 100});
  const win::HWND second = m_other.create({.width = 200, .height = 100});
  TestControl a, b, c;
  const std::int32_t ia = a.attach(first, {1, 2, 3, 4});
  // b hangs under a, so its parent reads back as ia; a and c sit straight on their windows and
  // read 0.
  const std::int32_t ib = b.attach(first, {5, 6, 7, 8}, 1, ia);
  const std::int32_t ic = c.attach(second, {9, 10, 11, 12});
  // The 99 already in both lists must survive in front of the new entries.
  std::vector<std::int32_t> indices{99}, parents{99};
  std::vector<win::RECT> rects;
  // Three controls on two windows answer 2, so the result is not the number of entries appended.
  EXPECT_EQ(SkinWindow::list_all_controls(indices, parents, rects), 2);
  // The lists are appended to.
  EXPECT_EQ(indices, (std::vector<std::int32_t>{99, ia, ib, ic}));
  EXPECT_EQ(parents, (std::vector<std::int32_t>{99, 0, ia, 0}));
  EXPECT_EQ(rects, (std::vector<win::RECT>{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}));
}

// The last value, 0x100000001, has 1 in its low 32 bits: a comparison made after cutting it to 32
// bits would wrongly answer 1. The 2 and -1 show that being non-zero is not enough.
TEST(WindowHelpers, IsOneIsExactlyOne) {
  for (const auto& [value, expected] : std::vector<std::pair<std::int64_t, std::int32_t>>{
           {1, 1}, {0, 0}, {2, 0}, {-1, 0}, {0x100000001LL, 0}}) {
    EXPECT_EQ(is_one(value), expected) << value;
  }
}

}  // namespace
}  // namespace toolkit
