#include "platform/win/user.h"
#include "tests/toolkit/core/skin_window_fixture.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/window/window_commands.h"

namespace toolkit {
namespace {

using testing::SkinWindowTest;

class SkinWindowCreateTest : public SkinWindowTest {};

TEST_F(SkinWindowCreateTest, DefaultWindowIsCentredLayeredAndNamedAfterItsRecord) {
  const win::HWND h = m_window.create();
  ASSERT_NE(h, 0u);
  EXPECT_EQ(rect_of(h), (win::RECT{750, 370, 1170, 670}));
  EXPECT_NE(win::GetWindowLongA(h, win::GWL_EXSTYLE) & static_cast<win::LONG>(win::WS_EX_LAYERED), 0);
  EXPECT_NE(win::IsWindowVisible(h), 0);
  const std::int32_t index = window_index_of(h);
  ASSERT_GE(index, 1);
  EXPECT_EQ(m_window.fields().class_name, "tvqvWindow_" + std::to_string(index));
  EXPECT_EQ(get_prop(h, PROP_SKINNED), 1);
  EXPECT_EQ(get_prop(h, PROP_LAYERED), 1);
  EXPECT_EQ(WindowTable::global().record(index)->hwnd, h);
  EXPECT_EQ(m_window.key_text(), "0");
  // The object is the window's: the rectangle and the host window.
  EXPECT_EQ(m_window.get_host_window(), h);
  EXPECT_EQ(m_window.get_x(), 750);
  EXPECT_EQ(m_window.get_y(), 370);
}

TEST_F(SkinWindowCreateTest, SecondCreateWhileTheWindowExistsGivesNothingAndLaterReusesTheRecord) {
  const win::HWND first = m_window.create();
  ASSERT_NE(first, 0u);
  const std::int32_t index = window_index_of(first);
  EXPECT_EQ(m_window.create(), 0u);
  EXPECT_EQ(WindowTable::global().count(), 1);

  win::DestroyWindow(first);
  EXPECT_EQ(m_window.hwnd(), 0u);
  WindowRecord* record = WindowTable::global().record(index);
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->is_free);
  EXPECT_EQ(record->hwnd, 0u);

  const win::HWND second = m_window.create({.caption = "again"});
  ASSERT_NE(second, 0u);
  EXPECT_EQ(window_index_of(second), index);
  EXPECT_EQ(WindowTable::global().count(), 1);
  EXPECT_EQ(m_window.caption(), "again");
}

TEST_F(SkinWindowCreateTest, OwnedWindowIsCentredOnItsOwnerAndGivenValuesWin) {
  const win::HWND owner = m_other.create({.x = 100, .y = 100, .width = 600, .height = 400});
  const win::HWND h = m_window.create({.owner = owner, .width = 200, .height = 100});
  EXPECT_EQ(rect_of(h), (win::RECT{300, 250, 500, 350}));
  SkinWindow third;
  const win::HWND placed = third.create({.x = 5, .y = 6, .width = 50, .height = 40, .layered = 0, .in_taskbar = 0});
  EXPECT_EQ(rect_of(placed), (win::RECT{5, 6, 55, 46}));
  const auto ex = static_cast<win::DWORD>(win::GetWindowLongA(placed, win::GWL_EXSTYLE));
  EXPECT_EQ(ex & win::WS_EX_LAYERED, 0u);
  EXPECT_NE(ex & win::WS_EX_TOOLWINDOW, 0u);
  EXPECT_EQ(get_prop(placed, PROP_LAYERED), 0);
  win::DestroyWindow(placed);
}

TEST_F(SkinWindowCreateTest, ClassNameTakenByALiveWindowFallsBackAndTheWindowUsesTheRegisteredName) {
  // Another window of the class the record's name asks for keeps that class registered.
  win::WNDCLASSEXA wc;
  wc.lpfnWndProc = &win::DefWindowProcA;
  wc.lpszClassName = "tvqvWindow_1";
  // A window of an earlier test may have left the class registered; none of its windows is left.
  win::UnregisterClassA("tvqvWindow_1", 0);
  ASSERT_NE(win::RegisterClassExA(&wc), 0);
  const win::HWND squatter = win::CreateWindowExA(0, "tvqvWindow_1", "", win::WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_NE(squatter, 0u);

  const win::HWND h = m_window.create();
  ASSERT_NE(h, 0u);
  const std::string& name = m_window.fields().class_name;
  EXPECT_NE(name, "tvqvWindow_1");
  EXPECT_EQ(name.rfind("tvqvWindow_1", 0), 0u);
  // The window was made with our procedure: it was bound on WM_CREATE.
  EXPECT_EQ(window_index_of(h), 1);
  EXPECT_EQ(get_prop(h, PROP_SKINNED), 1);
  win::DestroyWindow(squatter);
  win::UnregisterClassA("tvqvWindow_1", 0);
}

TEST_F(SkinWindowCreateTest, FailedCreationGivesItsRecordBack) {
  // A child style without a parent is refused by the window manager.
  EXPECT_EQ(m_window.create({.style = win::WS_CHILD}), 0u);
  ASSERT_EQ(WindowTable::global().count(), 1);
  EXPECT_TRUE(WindowTable::global().record(1)->is_free);
  EXPECT_EQ(find_free_window_record(), 1);
  // The object can make its window afterwards, in the same record.
  const win::HWND h = m_window.create();
  ASSERT_NE(h, 0u);
  EXPECT_EQ(window_index_of(h), 1);
}

TEST_F(SkinWindowCreateTest, MinimumSizes) {
  const win::HWND h = m_window.create();
  set_track_limits(m_window, 120, std::nullopt, std::nullopt, std::nullopt, 0);
  struct Case {
    bool width;
    std::int32_t asked;
    std::int32_t expected;
  } const cases[] = {{true, 50, 120}, {true, 300, 300}, {false, 20, 30}, {false, 30, 30}, {false, 31, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    if (c.width) {
      EXPECT_EQ(m_window.set_width(c.asked), c.expected);
      EXPECT_EQ(rect_of(h).right - rect_of(h).left, c.expected);
      EXPECT_EQ(m_window.width(), c.expected);
    } else {
      EXPECT_EQ(m_window.set_height(c.asked), c.expected);
      EXPECT_EQ(rect_of(h).bottom - rect_of(h).top, c.expected);
    }
  }
  // WM_GETMINMAXINFO carries the limits while they are on.
  set_track_limits(m_window, std::nullopt, 80, 900, 700, 1);
  win::MINMAXINFO info;
  win::SendMessageA(h, win::WM_GETMINMAXINFO, 0, reinterpret_cast<win::LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize, (win::POINT{120, 80}));
  EXPECT_EQ(info.ptMaxTrackSize, (win::POINT{900, 700}));
}

TEST_F(SkinWindowCreateTest, ModalWindowDisablesExactlyTheOtherEnabledWindowsAndEnablesThemOnce) {
  const win::HWND enabled = m_other.create({.x = 0, .y = 0});
  SkinWindow disabled_object;
  const win::HWND disabled = disabled_object.create({.x = 10, .y = 10});
  win::EnableWindow(disabled, 0);
  std::int32_t enables = 0;
  std::vector<win::HWND> listed;
  // The close handler runs inside the modal loop: it checks what was disabled, closes the window
  // and lets a second WM_CLOSE arrive while the first is being handled.
  int closes = 0;
  m_window.set_closed_handler(support::make_routine([&](win::HWND h) {
    if (++closes == 1) win::SendMessageA(h, win::WM_CLOSE, 0, 0);
    return 0;
  }));
  win::TIMERPROC probe = [&](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
    win::KillTimer(0, id);
    listed = m_window.fields().disabled_windows;
    EXPECT_EQ(win::IsWindowEnabled(enabled), 0);
    window_behaviour().run_command(m_window, WindowCommand::Close);
  };
  win::SetTimer(0, 0, 20, probe);
  // Count the enabling of the window that was enabled before.
  m_other.set_message_hook(support::make_routine([&](win::HWND, std::int32_t, win::UINT message, win::WPARAM wparam) {
    if (message == win::WM_ENABLE && wparam == 1) ++enables;
    return 0;
  }));
  const win::HWND modal = m_window.create({.modal = 1});
  EXPECT_NE(modal, 0u);
  // The close ends the modal loop and create returns; the window goes at the close command the
  // loop posted on its way out.
  run_for(10);
  EXPECT_EQ(win::IsWindow(modal), 0);
  EXPECT_EQ(listed, (std::vector<win::HWND>{enabled}));
  EXPECT_NE(win::IsWindowEnabled(enabled), 0);
  EXPECT_EQ(win::IsWindowEnabled(disabled), 0);
  EXPECT_EQ(enables, 1);
  EXPECT_EQ(closes, 2);
  win::DestroyWindow(disabled);
}

}  // namespace
}  // namespace toolkit
