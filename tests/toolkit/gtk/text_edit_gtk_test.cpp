// A text box on a real skinned window on the X server, through the GTK back end: Chinese typed
// through GTK's input method with real X keys (XTest), and text copied to the X clipboard, where
// another X client reads it, and pasted back. Every wait is bounded.
#include "toolkit/controls/text_edit.h"

#include <string>

#include "platform/win/codepage.h"
#include "toolkit/core/skin_window.h"

#include "tests/toolkit/gtk/gtk_window_fixture.h"

namespace toolkit {
namespace {

class TextEditGtkTest : public testing::GtkWindowTest {
 protected:
  void TearDown() override {
    m_edit.set_change_event({});
    if (m_hwnd != 0 && win::IsWindow(m_hwnd) != 0) win::DestroyWindow(m_hwnd);
    run_for(50);
  }

  // The window shown and active, the box on it focused and the X pointer over it.
  void open_box() {
    m_hwnd = show_skin_window(m_window);
    ASSERT_NE(m_hwnd, 0u) << "the window never mapped";
    win::SetActiveWindow(m_hwnd);
    win::SetFocus(m_hwnd);
    ASSERT_GT(m_edit.create(m_hwnd, {.place = {.left = 10, .top = 10, .width = 200, .height = 40}}), 0);
    m_edit.set_focus();
    win::RECT r{};
    win::GetWindowRect(m_hwnd, &r);
    velmora_test::fake_motion(r.left + 50, r.top + 30);
    run_for(150);
  }

  static void hold(KeySym symbol, bool down) {
    Display* dpy = velmora_test::x_display();
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, symbol), down ? True : False, CurrentTime);
    XFlush(dpy);
    run_for(30);
  }
  // A character typed as GTK's own input method takes it: Ctrl+Shift+U, its code point in hex,
  // Space to commit.
  static void type_through_input_method(const char* hex) {
    hold(XK_Control_L, true);
    hold(XK_Shift_L, true);
    tap(XK_u);
    hold(XK_Shift_L, false);
    hold(XK_Control_L, false);
    for (const char* c = hex; *c != '\0'; ++c) tap(XStringToKeysym(std::string(1, *c).c_str()));
    tap(XK_space);
  }

  SkinWindow m_window;
  win::HWND m_hwnd = 0;
  TextEdit m_edit;
};

TEST_F(TextEditGtkTest, ChineseTypedThroughTheInputMethodGoesInOnce) {
  open_box();
  int changes = 0;
  m_edit.when_changed([&] { ++changes; });
  type_through_input_method("9891");  // 频
  type_through_input_method("8c31");  // 谱
  tap(XK_a);
  EXPECT_TRUE(run_until([&] { return m_edit.text() == "频谱a"; }, 3000)) << "the box holds " << m_edit.text();
  run_for(100);
  EXPECT_EQ(m_edit.text(), "频谱a");
  EXPECT_EQ(m_edit.caret_index(), (TextIndex{1, 3}));
  EXPECT_EQ(changes, 3);
}

TEST_F(TextEditGtkTest, TextGoesToTheXClipboardAndComesBack) {
  open_box();
  m_edit.set_text("频谱分析");
  m_edit.set_selection({1, 1, 2}, {1, 1, 3});
  m_edit.copy();
  velmora_test::OtherClient other;
  ASSERT_NE(other.display, nullptr);
  EXPECT_EQ(other.read_clipboard().value_or("(none)"), reinterpret_cast<const char*>(u8"谱分"));

  m_edit.clear_selection();
  m_edit.set_caret_index(1, 4);
  m_edit.paste();
  EXPECT_EQ(m_edit.text(), "频谱分析谱分");
}

}  // namespace
}  // namespace toolkit
