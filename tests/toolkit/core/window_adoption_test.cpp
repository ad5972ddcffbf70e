/*
 * Lets the toolkit take over windows it did not create, either as a frame with create_frame or as
 * an embedded child with attach_as_child, and checks the styles, window properties, fields and
 * WindowTable records that result. The windows come from make, whose class answers one message of
 * its own, so a reply of 4321 proves that unhandled messages still reach the original procedure.
 * The last test covers the small window helpers by themselves.
 */
#include "tests/toolkit/core/skin_window_fixture.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/core/window_properties.h"

namespace toolkit {
namespace {

using testing::SkinWindowTest;

// Windows made by other code: a class whose procedure answers a private message of its own.
class WindowAdoptionTest : public SkinWindowTest {
 protected:
  static constexpr win::UINT OWN_MESSAGE = win::WM_USER + 900;

  WindowAdoptionTest() {
    // The static runs the registration once for the whole program, however many fixtures are
    // constructed, since a class name cannot be registered twice.
    static const win::ATOM atom = [] {
      win::WNDCLASSEXA wc;
      // The unary plus turns the lambda, which captures nothing, into the plain function pointer
      // that the class structure takes.
      wc.lpfnWndProc = +[](win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
        if (m == OWN_MESSAGE) return 4321;
        return win::DefWindowProcA(h, m, w, l);
      };
      wc.lpszClassName = "foreign_frame";
      return win::RegisterClassExA(&wc);
    }();
    (void)atom;
  }
  ~WindowAdoptionTest() override {
    for (win::HWND h : m_windows) {
      // A test may have destroyed the window itself, and a child goes together with its parent, so
      // a listed handle can already be dead.
      if (win::IsWindow(h) != 0) win::DestroyWindow(h);
    }
  }
  // Takes the rectangle as edges and passes sizes on: {10, 20, 310, 220} makes a window of 300 x
  // 200 at (10, 20).
  win::HWND make(win::DWORD style, win::RECT r, win::HWND parent = 0) {
    const win::HWND h = win::CreateWindowExA(0, "foreign_frame", "对话框", style, r.left, r.top, r.right - r.left,
                                             r.bottom - r.top, parent, 0, 0, nullptr);
    m_windows.push_back(h);
    return h;
  }
  std::vector<win::HWND> m_windows;
};

TEST_F(WindowAdoptionTest, AdoptedFrameIsManagedSubclassedAndMeasuredOnePixelLarger) {
  const win::HWND dialog = make(0x16CA0000, {10, 20, 310, 220});
  ASSERT_NE(m_window.create_frame(dialog), 0u);
  // Layered by default: the frame style is stripped, the system menu added, clip-children removed.
  EXPECT_EQ(static_cast<win::DWORD>(win::GetWindowLongA(dialog, win::GWL_STYLE)), 0x040A0000u);
  EXPECT_EQ(get_prop(dialog, PROP_LAYERED), 1);
  EXPECT_EQ(get_prop(dialog, PROP_SKINNED), 1);
  // Indexes of managed windows start at 1; 0 is what an object gets for a host that is not
  // managed.
  EXPECT_GE(window_index_of(dialog), 1);
  EXPECT_TRUE(m_window.fields().class_name.empty());
  EXPECT_EQ(m_window.fields().window_width, 300);
  EXPECT_EQ(m_window.fields().window_height, 200);
  EXPECT_EQ(m_window.fields().maximize_zone_height, -1);
  EXPECT_EQ(m_window.fields().frame_hit_margin, 3);
  EXPECT_EQ(m_window.fields().border_alpha, 0);
  EXPECT_EQ(m_window.caption(), "对话框");
  // What the toolkit does not handle goes on to the window's own procedure.
  EXPECT_EQ(win::SendMessageA(dialog, OWN_MESSAGE, 0, 0), 4321);
  // The toolkit's messages are answered by the toolkit.
  m_window.fields().background_colour = 0x123456;
  EXPECT_EQ(win::SendMessageA(dialog, MSG_GET_WINDOW_BACKGROUND, 0, 0), 0x123456);
  // Twice, or by another object: refused.
  EXPECT_EQ(m_window.create_frame(dialog), 0u);
  EXPECT_EQ(m_other.create_frame(dialog), 0u);

  // Destroying the window puts the previous procedure back and frees the record.
  const std::int32_t index = window_index_of(dialog);
  win::DestroyWindow(dialog);
  // The record is reached by the index saved before the destruction, because the window can no
  // longer be asked for its property.
  EXPECT_TRUE(WindowTable::global().record(index)->is_free);
}

TEST_F(WindowAdoptionTest, NonLayeredFrameWithAReadySkinGetsAShadowWindow) {
  const win::HWND frame = make(win::WS_POPUP | win::WS_VISIBLE, {0, 0, 100, 100});
  SkinState skin;
  skin.set_radius_width(5, 3);
  // With layered at 0 the ready skin is drawn by a separate shadow window, recorded as a property
  // of the frame.
  ASSERT_NE(m_window.create_frame(frame, {.layered = 0, .shadow_skin = skin, .rounded = 1}), 0u);
  EXPECT_EQ(m_window.fields().border_width, 2);
  EXPECT_NE(get_prop(frame, PROP_SHADOW_WINDOW), 0);
  EXPECT_EQ(get_prop(frame, PROP_LAYERED), 0);
}

TEST_F(WindowAdoptionTest, EmbeddedWindowIsHostedByItsTopLevelWindow) {
  // The top window is created by the toolkit and so has a record of its own, in which the embedded
  // child must be listed.
  const win::HWND top = m_other.create({.x = 0, .y = 0, .width = 400, .height = 300, .layered = 0});
  const win::HWND child = make(win::WS_CHILD | win::WS_VISIBLE | win::WS_CLIPCHILDREN, {12, 30, 112, 80}, top);
  SkinState skin;
  skin.set_radius_width(4, 2);
  ASSERT_NE(m_window.attach_as_child(child, {.shadow_skin = skin, .border_alpha = 0}), 0u);
  EXPECT_EQ(m_window.fields().owner_hwnd, top);
  EXPECT_EQ(get_prop(child, PROP_EMBED_TOP), static_cast<std::int32_t>(top));
  EXPECT_EQ(get_prop(child, PROP_EMBEDDED), 1);
  EXPECT_EQ(window_record_of(top)->hosted_windows, (std::vector<win::HWND>{child}));
  EXPECT_EQ(static_cast<win::DWORD>(win::GetWindowLongA(child, win::GWL_STYLE)) & win::WS_CLIPCHILDREN, 0u);
  EXPECT_EQ(m_window.fields().is_embedded, 1);
  EXPECT_EQ(m_window.fields().border_width, 4);
  // The option passed above was 0, yet the field holds 255 for this embedded window.
  EXPECT_EQ(m_window.fields().border_alpha, 255);
  EXPECT_EQ(m_window.opacity(), 0);
  EXPECT_EQ(m_window.fields().window_width, 100);
  EXPECT_EQ(m_window.get_x(), 12);
  // The window is 112 - 12 = 100 wide, as window_width says, while the width kept by the UiObject
  // base is one more. The qualified call makes sure that the base's value is read.
  EXPECT_EQ(m_window.UiObject::width(), 101);
  // An embedded window gets no shadow window, even with a skin that has its radius and width set.
  EXPECT_EQ(get_prop(child, PROP_SHADOW_WINDOW), 0);
  EXPECT_EQ(win::SendMessageA(child, OWN_MESSAGE, 0, 0), 4321);
}

TEST_F(WindowAdoptionTest, PopupNeedsANewParentToBeEmbedded) {
  const win::HWND top = make(win::WS_POPUP | win::WS_VISIBLE, {0, 0, 300, 300});
  const win::HWND popup = make(win::WS_POPUP | win::WS_CLIPCHILDREN, {10, 10, 60, 60});
  // A popup has no parent to be embedded in, so the call is refused with 0. The refusal leaves
  // m_window usable: the next call succeeds with the same object.
  EXPECT_EQ(m_window.attach_as_child(popup), 0u);
  ASSERT_NE(m_window.attach_as_child(popup, {.new_parent = top}), 0u);
  const auto style = static_cast<win::DWORD>(win::GetWindowLongA(popup, win::GWL_STYLE));
  EXPECT_EQ(style & (win::WS_POPUP | win::WS_CLIPCHILDREN), 0u);
  EXPECT_NE(style & win::WS_CHILD, 0u);
  EXPECT_EQ(win::GetParent(popup), top);
  // The popup style is gone from the window by now, so this field is what still tells that it had
  // one.
  EXPECT_EQ(m_window.fields().was_popup, 1);
}

TEST_F(WindowAdoptionTest, WindowHelpers) {
  const win::HWND layered = make(win::WS_POPUP, {0, 0, 10, 10});
  set_layered_style(layered, 1);
  EXPECT_EQ(static_cast<win::DWORD>(win::GetWindowLongA(layered, win::GWL_EXSTYLE)) &
                (win::WS_EX_LAYERED | win::WS_EX_TRANSPARENT),
            win::WS_EX_LAYERED | win::WS_EX_TRANSPARENT);
  const win::HWND plain = make(win::WS_POPUP | win::WS_CLIPCHILDREN, {0, 0, 10, 10});
  strip_frame_style(plain);
  // Unlike create_frame above, strip_frame_style alone leaves the clip-children style in place.
  EXPECT_EQ(static_cast<win::DWORD>(win::GetWindowLongA(plain, win::GWL_STYLE)), win::WS_POPUP | win::WS_CLIPCHILDREN);
  EXPECT_EQ(load_system_cursor(0), load_system_cursor(13));
  EXPECT_EQ(load_system_cursor(0), win::LoadCursorA(0, win::IDC_ARROW));
  // The words are signed, as coordinates left of or above the origin need: 0xFFF6 is 65526, less
  // 65536 gives -10, and 0x0014 is 20.
  EXPECT_EQ(param_high_word(static_cast<win::LPARAM>(static_cast<std::int32_t>(0xFFF60014))), -10);
  EXPECT_EQ(param_low_word(static_cast<win::LPARAM>(static_cast<std::int32_t>(0xFFF60014))), 20);
  EXPECT_EQ(get_window_text(plain), "对话框");
}

}  // namespace
}  // namespace toolkit
