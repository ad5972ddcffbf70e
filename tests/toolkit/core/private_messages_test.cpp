#include "tests/toolkit/core/skin_window_fixture.h"
#include "toolkit/core/window_properties.h"

namespace toolkit {
namespace {

using support::make_routine;
using testing::TestControl;
using testing::SkinWindowTest;

class PrivateMessagesTest : public SkinWindowTest {
 protected:
  win::LRESULT send(win::UINT message, win::WPARAM wparam = 0, win::LPARAM lparam = 0) {
    return win::SendMessageA(m_hwnd, message, wparam, lparam);
  }
  win::HWND m_hwnd = 0;
};

TEST_F(PrivateMessagesTest, StoredValuesAndIndices) {
  m_hwnd = m_window.create({.background_colour = 0x00FF8040, .opacity = 200, .layered = 0});
  EXPECT_EQ(send(MSG_GET_WINDOW_BACKGROUND), 0x00FF8040);
  EXPECT_EQ(send(MSG_GET_WINDOW_OPACITY), 200);
  EXPECT_EQ(send(MSG_SET_HOVER_CONTROL, 3), 0);
  EXPECT_EQ(send(MSG_GET_HOVER_CONTROL), 3);
  EXPECT_EQ(send(MSG_GET_HOVER), 3);
  EXPECT_EQ(send(MSG_SET_FOCUS_CONTROL, 2), 0);
  EXPECT_EQ(send(MSG_GET_FOCUS_CONTROL), 2);
  EXPECT_EQ(send(MSG_QUERY_FOCUS_CONTROL), 2);
  EXPECT_EQ(send(MSG_HAS_CURSOR), 0);
  m_window.fields().window_cursor = win::LoadCursorA(0, win::IDC_HAND);
  EXPECT_EQ(send(MSG_HAS_CURSOR), 1);
  send(MSG_APPLY_WINDOW_CURSOR);
  EXPECT_EQ(win::GetClassLongA(m_hwnd, win::GCL_HCURSOR), m_window.fields().window_cursor);

  const std::string text = "窗口文字";
  send(MSG_SET_STORED_TEXT, reinterpret_cast<win::WPARAM>(text.c_str()));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(send(MSG_GET_STORED_TEXT))), text);
  send(MSG_SET_STORED_TEXT, 0);
  EXPECT_EQ(m_window.fields().window_text, "");
  EXPECT_EQ(send(MSG_GET_SELF), m_window.id());
}

TEST_F(PrivateMessagesTest, RedrawOnlyMarksAndRefreshRedrawsNowOrLater) {
  m_hwnd = m_window.create({.layered = 0});
  struct RedrawRecorder : SkinWindowRendering {
    std::vector<bool> redraws;
    void redraw(SkinWindow&, bool now) override { redraws.push_back(now); }
  } rendering;
  struct BoundsCounter : SkinWindowBehaviour {
    int bounds = 0;
    void apply_bounds(SkinWindow&) override { ++bounds; }
  } behaviour;
  use_layers(&rendering, &behaviour);
  const std::vector<bool>& redraws = rendering.redraws;
  const int& bounds = behaviour.bounds;
  m_window.fields().repaint_pending = false;
  EXPECT_EQ(send(MSG_WINDOW_REDRAW), 0);
  EXPECT_EQ(m_window.fields().repaint_pending, 1);
  EXPECT_TRUE(redraws.empty());
  send(MSG_REFRESH_STATE, 1, 0);
  send(MSG_REFRESH_STATE, 0, 1);
  EXPECT_EQ(redraws, (std::vector<bool>{true, false}));
  EXPECT_EQ(bounds, 1);
}

TEST_F(PrivateMessagesTest, CustomDrawAndMouseRestRegistration) {
  m_hwnd = m_window.create({.layered = 0});
  const support::Routine draw = make_routine([] { return 0; });
  EXPECT_EQ(send(MSG_CUSTOM_DRAW, static_cast<win::WPARAM>(draw.id()), 1), 0);
  EXPECT_EQ(send(MSG_CUSTOM_DRAW, 0, 0), draw.id());
  EXPECT_EQ(send(MSG_CUSTOM_DRAW, 0, 1), 1);
  EXPECT_EQ(window_record_of(m_hwnd)->custom_draw_routine, draw);
  const support::Routine rest = make_routine([] { return 0; });
  send(MSG_SET_MOUSE_REST_HANDLER, static_cast<win::WPARAM>(rest.id()));
  EXPECT_EQ(m_window.fields().on_mouse_rest.routine(), rest);
}

TEST_F(PrivateMessagesTest, FocusMessagesMoveTheFocusOrRefuse) {
  m_hwnd = m_window.create({.layered = 0});
  TestControl a, b;
  const std::int32_t ia = a.attach(m_hwnd, {0, 0, 10, 10});
  const std::int32_t ib = b.attach(m_hwnd, {10, 0, 20, 10});
  EXPECT_EQ(send(MSG_MOVE_FOCUS, static_cast<win::WPARAM>(ia)), 1);
  EXPECT_EQ(send(MSG_FOCUS_CONTROL, static_cast<win::WPARAM>(ib)), 1);
  EXPECT_EQ(m_window.fields().last_pressed_control, ib);
  EXPECT_TRUE(a.got(win::WM_KILLFOCUS));
  EXPECT_EQ(send(MSG_FOCUS_CONTROL, 9), 0);
  EXPECT_EQ(send(MSG_MOVE_FOCUS, 0), 0);
  EXPECT_EQ(m_window.focused_control(), ib);
}

TEST_F(PrivateMessagesTest, ShowingALayeredWindowPostsOnePaintAndHidingHidesItsEmbeddedWindows) {
  m_hwnd = m_window.create({.visible = 0});
  run_for(5);
  int paints = 0;
  m_window.set_message_hook(make_routine([&](win::HWND, std::int32_t, win::UINT message) {
    if (message == win::WM_PAINT) ++paints;
    return 0;
  }));
  m_window.set_visible(1);
  run_for(5);
  EXPECT_EQ(paints, 1);

  // An embedded skinned child is hidden with its window.
  const win::HWND top = m_other.create({.layered = 0});
  SkinWindow embedded;
  win::WNDCLASSEXA wc;
  wc.lpfnWndProc = &win::DefWindowProcA;
  wc.lpszClassName = "embedded_child";
  win::RegisterClassExA(&wc);
  const win::HWND child =
      win::CreateWindowExA(0, "embedded_child", "", win::WS_CHILD | win::WS_VISIBLE, 5, 5, 20, 20, top, 0, 0, nullptr);
  ASSERT_NE(embedded.attach_as_child(child), 0u);
  m_other.set_visible(0);
  EXPECT_EQ(win::IsWindowVisible(child), 0);
  EXPECT_TRUE(window_record_of(top)->children_hidden);
  win::DestroyWindow(child);
}

// Binding sets the clip from the skin's border width; the frame update that the first move sends
// then re-reads it (one less, and no border at all for a window that is not layered).
TEST_F(PrivateMessagesTest, BindingAndTheFrameUpdateSetTheRoundedClipProperties) {
  SkinState shadow;
  shadow.set_radius_width(3, 8);
  struct Case {
    std::int32_t layered, rounded, option, width, border, corner;
  } const cases[] = {{0, 1, 1, 0, 0, 5}, {1, 1, 1, 2, 1, 12}, {0, 0, 0, 0, 0, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layered * 100 + c.rounded * 10 + c.option);
    SkinWindow window;
    const win::HWND h = window.create({.layered = c.layered, .shadow_skin = shadow, .rounded = c.rounded,
                                       .border_option = c.option, .corner_radius = 12});
    EXPECT_EQ(window.fields().border_width, c.width);
    EXPECT_EQ(get_prop(h, PROP_CLIP_BORDER), c.border);
    EXPECT_EQ(get_prop(h, PROP_CLIP_CORNER), c.corner);
    win::DestroyWindow(h);
  }
}

}  // namespace
}  // namespace toolkit
