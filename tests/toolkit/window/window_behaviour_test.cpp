/*
 * Drives a live skinned window through mouse positions, commands and timer ticks. SetUp makes a
 * 200 x 120 window for m_window; the tests call toolkit functions on it and read the outcome back
 * from the window system, the window's properties or the toolkit's own records. Some tests write
 * fields directly to reach a state, and the fade test moves time on with run_for, so the order of
 * steps inside a test matters.
 */
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/toolkit/render/render_fixture.h"
#include "tests/toolkit/support/cursor_file.h"
#include "toolkit/render/window_extras.h"
#include "toolkit/window/window_background.h"
#include "toolkit/window/window_commands.h"
#include "toolkit/window/window_cursors.h"
#include "toolkit/window/window_presentation.h"
#include "toolkit/window/window_refresh.h"

namespace toolkit::testing {
namespace {

// Packs a position as mouse messages do, x in the low word and y in the high word: (197, 60)
// becomes 0x003C00C5. The mask keeps the upper bits of a negative x out of y.
win::LPARAM point(int x, int y) {
  return static_cast<win::LPARAM>((static_cast<std::uint32_t>(y) << 16) | (static_cast<std::uint32_t>(x) & 0xFFFF));
}

class WindowBehaviourTest : public RenderTest {
 protected:
  void SetUp() override { m_hwnd = make_window(200, 120); }
  // The cursor stored in the window class, which can differ from the one win::GetCursor reports as
  // current.
  win::HCURSOR class_cursor() { return static_cast<win::HCURSOR>(win::GetClassLongA(m_hwnd, win::GCL_HCURSOR)); }
  win::HWND m_hwnd = 0;
};

TEST_F(WindowBehaviourTest, EdgeCursorsFollowTheGripAndTheInset) {
  SkinWindowFields& f = m_window.fields();
  m_window.set_resizable(true);
  f.last_mouse_keys = 0;
  struct Case {
    std::int32_t border;
    int x, y;
    int cursor;  // 0: unchanged
  };
  // The zones are not symmetric. With border 0, columns up to 3 size on the left, but on the right
  // only those from 197 on. With border 2 the left zone shrinks to columns 0 and 1.
  const Case cases[] = {
      {0, 197, 60, win::IDC_SIZEWE},   {0, 196, 60, 0},                {0, 100, 117, win::IDC_SIZENS},
      {0, 3, 60, win::IDC_SIZEWE},     {0, 4, 60, 0},                  {0, 2, 2, win::IDC_SIZENWSE},
      {0, 199, 119, win::IDC_SIZENWSE}, {0, 199, 0, win::IDC_SIZENESW}, {0, 0, 119, win::IDC_SIZENESW},
      // B 2: the right zone is only the last column, the bottom zone the last five rows.
      {2, 199, 60, win::IDC_SIZEWE},   {2, 198, 60, 0},                {2, 100, 115, win::IDC_SIZENS},
      {2, 100, 114, 0},                {2, 1, 60, win::IDC_SIZEWE},    {2, 2, 60, 0},
  };
  for (const Case& c : cases) {
    f.border_width = c.border;
    // Clearing the cursor first makes "unchanged" visible as 0 and stops a case from passing on
    // its predecessor's cursor.
    win::SetCursor(0);
    update_edge_cursor(m_window, m_hwnd, point(c.x, c.y));
    const win::HCURSOR expected = c.cursor == 0 ? 0 : win::LoadCursorA(0, c.cursor);
    EXPECT_EQ(win::GetCursor(), expected) << c.border << ": " << c.x << "," << c.y;
  }
  // Not resizable, or maximised: never a sizing cursor.
  f.border_width = 0;
  m_window.set_resizable(false);
  win::SetCursor(0);
  // This point lies in the right sizing zone, so only the resizable flag can keep the cursor at 0.
  update_edge_cursor(m_window, m_hwnd, point(199, 60));
  EXPECT_EQ(win::GetCursor(), 0u);
}

TEST_F(WindowBehaviourTest, EdgeAtAPoint) {
  struct Case {
    int x, y;
    std::int32_t edge;
  };
  m_window.fields().border_width = 2;
  // These limits differ from those of update_edge_cursor at the same border of 2: column 198 is
  // EDGE_RIGHT here but leaves the cursor alone there, and row 115 is EDGE_NONE here but shows a
  // sizing cursor there.
  const Case cases[] = {{0, 0, EDGE_TOP_LEFT},      {2, 60, EDGE_LEFT},        {3, 60, EDGE_NONE},
                        {198, 60, EDGE_RIGHT},      {100, 2, EDGE_TOP},        {100, 116, EDGE_BOTTOM},
                        {100, 115, EDGE_NONE},      {199, 0, EDGE_TOP_RIGHT},  {0, 119, EDGE_BOTTOM_LEFT},
                        {199, 119, EDGE_BOTTOM_RIGHT}, {100, 60, EDGE_NONE}};
  for (const Case& c : cases) EXPECT_EQ(edge_at(m_window, m_hwnd, point(c.x, c.y)), c.edge) << c.x << "," << c.y;
  // Once a hovered control is set, even the corner that gave EDGE_TOP_LEFT above answers -1.
  win::SendMessageA(m_hwnd, MSG_SET_HOVER_CONTROL, 1, 0);
  EXPECT_EQ(edge_at(m_window, m_hwnd, point(0, 0)), -1);
}

TEST_F(WindowBehaviourTest, CursorsByNumberFromFilesAndFromBytes) {
  // A single byte is taken as a cursor number, not as file content. The chosen handle goes both
  // into the class and into the window's property.
  EXPECT_EQ(set_cursor_bytes(m_window, Bytes{3}), 1);
  EXPECT_EQ(class_cursor(), win::LoadCursorA(0, win::IDC_IBEAM));
  EXPECT_EQ(static_cast<win::HCURSOR>(get_prop(m_hwnd, PROP_CLASS_CURSOR)), class_cursor());
  // Both numbers end at the arrow and still count as success, unlike the refused bytes below,
  // which answer 0.
  for (std::uint8_t arrow : {0, 15}) {
    EXPECT_EQ(set_cursor_bytes(m_window, Bytes{arrow}), 1);
    EXPECT_EQ(class_cursor(), win::LoadCursorA(0, win::IDC_ARROW));
  }
  // Refused: an icon file, an image reaching past the end, too few bytes. The cursor stays.
  const win::HCURSOR before = class_cursor();
  const Bytes whole = cursor_file();
  // In the cursor file format, 22 bytes cover just the 6-byte header and one 16-byte directory
  // entry, so no image data is left.
  for (const Bytes& bad : {cursor_file(0, 1), cursor_file(1), Bytes(whole.begin(), whole.begin() + 22)}) {
    EXPECT_EQ(cursor_from_bytes(bad), 0u);
    EXPECT_EQ(set_cursor_bytes(m_window, bad), 0);
    EXPECT_EQ(class_cursor(), before);
  }
  const Bytes good = cursor_file();
  EXPECT_EQ(set_cursor_bytes(m_window, good), 1);
  const win::HCURSOR made = class_cursor();
  EXPECT_NE(made, before);
  // Success changes the current cursor at once, without waiting for a mouse move.
  EXPECT_EQ(win::GetCursor(), made);

  // From a file; while a control is under the mouse the class cursor stays the control's.
  const std::string path = ::testing::TempDir() + "window_cursor.cur";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(good.data()),
                                              static_cast<std::streamsize>(good.size()));
  EXPECT_EQ(set_cursor_file(m_window, 0, path), 1);
  // The file holds the same bytes as before, yet loading it yields a new handle.
  EXPECT_NE(class_cursor(), made);
  win::SendMessageA(m_hwnd, MSG_SET_HOVER_CONTROL, 1, 0);
  const win::HCURSOR shown = class_cursor();
  EXPECT_EQ(set_cursor_file(m_window, 12), 1);
  EXPECT_EQ(class_cursor(), shown);
  // The window's own choice is still recorded in the property while the class keeps showing the
  // other cursor.
  EXPECT_EQ(static_cast<win::HCURSOR>(get_prop(m_hwnd, PROP_CLASS_CURSOR)), win::LoadCursorA(0, win::IDC_HAND));
  EXPECT_EQ(set_cursor_file(m_window, 0, std::string("/nonexistent/x.cur")), 0);
  std::remove(path.c_str());
}

TEST_F(WindowBehaviourTest, TopmostMaximiseRestoreAndCapture) {
  // Without a value, topmost only reads the state.
  EXPECT_EQ(topmost(m_window), 0);
  EXPECT_EQ(topmost(m_window, 1), 1);
  EXPECT_EQ(topmost(m_window), 1);
  topmost(m_window, 0);
  EXPECT_EQ(topmost(m_window), 0);
  maximize(m_window);
  EXPECT_EQ(m_window.is_maximized(), 1);
  minimize(m_window);
  EXPECT_EQ(m_window.is_minimized(), 1);
  restore(m_window);
  EXPECT_EQ(m_window.is_minimized(), 0);
  EXPECT_EQ(m_window.is_maximized(), 1);  // back from the task bar, still maximised
  restore(m_window);
  EXPECT_EQ(m_window.is_maximized(), 0);
  // Two captures then one release leave drag-to-move off (the second capture saw it off).
  begin_capture(m_window);
  begin_capture(m_window);
  EXPECT_EQ(win::GetCapture(), m_hwnd);
  // Captures are not counted: one release frees the mouse after two begins.
  end_capture(m_window);
  EXPECT_EQ(drag_to_move(m_window), 0);
  EXPECT_EQ(win::GetCapture(), 0u);
}

TEST_F(WindowBehaviourTest, BoundsKeepTheMinimums) {
  set_track_limits(m_window, 80, std::nullopt, std::nullopt, std::nullopt, 0);
  EXPECT_EQ(set_bounds(m_window, {10, 20, 50, 20}), 1);
  win::RECT r{};
  win::GetWindowRect(m_hwnd, &r);
  // The width of 50 is raised to the limit of 80, so right is 10 + 80 = 90. The height of 20
  // becomes 30 although no 30 is set here, so bottom is 20 + 30 = 50.
  EXPECT_EQ(r, (win::RECT{10, 20, 90, 50}));
}

TEST_F(WindowBehaviourTest, SmallProperties) {
  EXPECT_EQ(caption_dblclick_height(m_window), -1);
  EXPECT_EQ(caption_dblclick_height(m_window, 30), 30);
  EXPECT_EQ(caption_dblclick_height(m_window, 0), 30);  // 0 only reads
  EXPECT_EQ(brush_mode(m_window, 0, 0), 0);
  EXPECT_EQ(brush_mode(m_window, 0, 2, 0), 2);
  // Passing 0 without a fourth argument only reads; the mode stays 2.
  EXPECT_EQ(brush_mode(m_window, 0, 0), 2);
  // No window has this handle, and the answer is -1 instead of a mode.
  EXPECT_EQ(brush_mode(m_window, 0xFFFF0, 0), -1);
  EXPECT_EQ(inner_rect(m_window), (win::RECT{0, 0, 200, 120}));
}

TEST_F(WindowBehaviourTest, AttachWindowLooksObjectsUp) {
  UiVariable variable;
  EXPECT_EQ(attach_window(variable, 0, -1), nullptr);
  EXPECT_EQ(attach_window(variable, 0, 0), nullptr);
  // The answer is what the variable held before the call, not what it holds now. That is why
  // attaching the other object below answers &m_window.
  EXPECT_EQ(attach_window(variable, m_hwnd, 0), nullptr);  // was empty
  EXPECT_EQ(variable.get(), &m_window);
  UiObject other;
  EXPECT_EQ(attach_window(variable, 0, other.id()), &m_window);
  EXPECT_EQ(variable.get(), &other);
  // A number no live object has changes nothing.
  EXPECT_EQ(attach_window(variable, 0, 0x7FFFFFF0), nullptr);
  // A nullptr answer can mean an empty variable or a failed lookup, so the variable itself has to
  // be read.
  EXPECT_EQ(variable.get(), &other);
}

TEST_F(WindowBehaviourTest, CrossFadeTakesTenTicksAndEndsAtFullStrength) {
  // Reads the property afresh at each call, because a restarted fade installs another layer.
  const auto fade_layer = [&] { return static_cast<win::HDC>(get_prop(m_hwnd, PROP_FADE_LAYER)); };
  BackgroundSettings s;
  s.colour = 0xFFFFFF;
  s.cross_fade = 1;
  set_background_image(m_window, s);
  EXPECT_EQ(get_prop(m_hwnd, PROP_FADE_RUNNING), 1);
  EXPECT_EQ(get_prop(m_hwnd, PROP_FADE_ALPHA), 25);
  const win::HDC first_old = fade_layer();
  // find_dc answers null once a DC is deleted, which lets the test follow a layer's lifetime by
  // its bare handle.
  ASSERT_NE(win::detail::find_dc(first_old), nullptr);
  run_for(61);
  EXPECT_EQ(get_prop(m_hwnd, PROP_FADE_ALPHA), 25);  // the first frame blends at 25
  // A new fade restarts at 25 and frees the old outgoing layer.
  set_background_image(m_window, s);
  EXPECT_EQ(win::detail::find_dc(first_old), nullptr);
  EXPECT_EQ(get_prop(m_hwnd, PROP_FADE_ALPHA), 25);
  const win::HDC second_old = fade_layer();
  ASSERT_NE(win::detail::find_dc(second_old), nullptr);
  std::vector<std::int32_t> alphas;
  for (int i = 0; i < 10; ++i) {
    run_for(60);
    alphas.push_back(get_prop(m_hwnd, PROP_FADE_ALPHA));
  }
  // The first tick leaves the strength at 25 and each later one adds 25, so the ninth reaches 225.
  // The tenth would reach 250; it ends the fade instead and resets the strength to 0.
  EXPECT_EQ(alphas, (std::vector<std::int32_t>{25, 50, 75, 100, 125, 150, 175, 200, 225, 0}));
  EXPECT_EQ(get_prop(m_hwnd, PROP_FADE_RUNNING), 0);
  EXPECT_EQ(fade_layer(), 0u);
  EXPECT_EQ(win::detail::find_dc(second_old), nullptr);
  const win::detail::OwnedImage shown = display::headless::window_image(m_hwnd);
  // Full white shows that the end draws the new background whole and does not stop at the last
  // blend of 225.
  EXPECT_EQ(shown.at(100, 60), 0xFFFFFFFFu);
}

TEST_F(WindowBehaviourTest, FadeWithoutATimerEndsAtOnce) {
  SkinWindowFields& f = m_window.fields();
  WindowExtras& x = WindowExtras::of(m_window);
  // The extras take ownership of this layer; the bare handle kept below serves only to ask later
  // whether it was freed.
  x.set_fade_layer(m_hwnd, win::UniqueDc(create_memory_dc({0, 0, 200, 120})));
  const win::HDC outgoing = x.fade_layer();
  // A window handle that is gone: no timer can be set for it.
  const win::HWND hwnd = f.hwnd;
  f.hwnd = 0xFFFF0;
  start_background_fade(m_window, 60);
  f.hwnd = hwnd;
  EXPECT_EQ(x.fade_layer(), 0u);
  EXPECT_EQ(win::detail::find_dc(outgoing), nullptr);
  // The state left behind equals that of a fade that ran to its end: no layer and strength 0.
  EXPECT_EQ(f.fade_alpha, 0);
}

TEST_F(WindowBehaviourTest, DestroyedWindowsObjectCreatesItsWindowAgain) {
  TestControl c;
  c.attach(m_window, {10, 10, 50, 50});
  // Taken while the window lives, since its record loses the handle on destruction and is then
  // found by index.
  const std::int32_t index = window_index_of(m_hwnd);
  BackgroundSettings s;
  s.picture = solid_png(8, 8, 0xFF123456);
  set_background_image(m_window, s);
  TitleFont font;
  // Differs from the 13 of a new window, so the check after the second creation can tell a reset
  // from a leftover.
  font.size = 20;
  set_title_font(m_window, font);
  win::DestroyWindow(m_hwnd);
  display::headless::pump_messages();
  WindowRecord* record = WindowTable::global().record(index);
  ASSERT_NE(record, nullptr);
  // The record itself stays in the table, marked free and emptied of its controls and their
  // thunks.
  EXPECT_TRUE(record->is_free);
  EXPECT_EQ(record->hwnd, 0u);
  EXPECT_TRUE(record->controls.empty());
  EXPECT_TRUE(record->control_thunks.empty());
  EXPECT_EQ(m_window.hwnd(), 0u);
  EXPECT_TRUE(m_window.background_image_bytes().empty());

  const win::HWND again = make_window(150, 90);
  ASSERT_NE(again, 0u);
  EXPECT_EQ(window_index_of(again), index);  // the freed record is taken again
  EXPECT_EQ(WindowExtras::of(m_window).title_size, 13);
  EXPECT_FALSE(WindowExtras::of(m_window).picture_dc);
  EXPECT_EQ(get_prop(again, PROP_FIRST_SHOWN), 1);
}

}  // namespace
}  // namespace toolkit::testing
