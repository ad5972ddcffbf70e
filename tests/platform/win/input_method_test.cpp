// The input method's results and the caret, as windows see them on the headless desktop.
#include "platform/win/caret.h"
#include "platform/win/imm.h"

#include <string>
#include <vector>

#include "tests/platform/win/window_fixture.h"

namespace win::test {
namespace {

using InputMethodTest = WindowTest;

std::vector<WPARAM> codes_of(const std::vector<Logged>& log, UINT msg) {
  std::vector<WPARAM> out;
  for (const auto& l : log) {
    if (l.msg == msg) out.push_back(l.wparam);
  }
  return out;
}

// Input methods commit UTF-8, which narrow literals here are not.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

WPARAM dbcs(const char* two_bytes) {
  return (WPARAM{static_cast<BYTE>(two_bytes[0])} << 8) | static_cast<BYTE>(two_bytes[1]);
}

TEST_F(InputMethodTest, ResultArrivesAsCompositionAndTheDefaultProcedureMakesImeCharacters) {
  HWND hwnd = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  SetFocus(hwnd);
  std::string read;
  handlers[WM_IME_COMPOSITION] = [&](HWND h, WPARAM wparam, LPARAM lparam) {
    HIMC himc = ImmGetContext(h);
    EXPECT_NE(himc, 0u);
    LONG size = ImmGetCompositionStringA(himc, GCS_RESULTSTR, nullptr, 0);
    read.assign(static_cast<std::size_t>(size), '\0');
    EXPECT_EQ(ImmGetCompositionStringA(himc, GCS_RESULTSTR, read.data(), static_cast<DWORD>(size)), size);
    EXPECT_EQ(ImmGetCompositionStringA(himc, 0x0008 /* GCS_COMPSTR */, nullptr, 0), 0);
    ImmReleaseContext(h, himc);
    return DefWindowProcA(h, WM_IME_COMPOSITION, wparam, lparam);
  };
  display::headless::inject_composition(utf8(u8"频谱 a"));
  pump();
  ASSERT_EQ(count(WM_IME_COMPOSITION, hwnd), 1);
  for (const auto& l : log) {
    if (l.msg != WM_IME_COMPOSITION) continue;
    EXPECT_EQ(l.wparam, WPARAM{'?'});
    EXPECT_EQ(l.lparam, 0x1C00);
  }
  EXPECT_EQ(read, "频谱 a");
  EXPECT_EQ(codes_of(log, WM_IME_CHAR), (std::vector<WPARAM>{dbcs("频"), dbcs("谱"), ' ', 'a'}));
  // Each double-byte character then reaches the window as its two bytes.
  std::string bytes;
  for (WPARAM c : codes_of(log, WM_CHAR)) bytes += static_cast<char>(c);
  EXPECT_EQ(bytes, "频谱 a");
}

// Two results committed before the window hears of the first (a look at the queue for other
// messages takes in all waiting input) both arrive, in order, each once.
TEST_F(InputMethodTest, ResultsCommittedBeforeTheFirstIsReadAreAllKept) {
  HWND hwnd = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  SetFocus(hwnd);
  std::string read;
  handlers[WM_IME_COMPOSITION] = [&](HWND h, WPARAM, LPARAM) {
    HIMC himc = ImmGetContext(h);
    LONG size = ImmGetCompositionStringA(himc, GCS_RESULTSTR, nullptr, 0);
    std::string part(static_cast<std::size_t>(size), '\0');
    ImmGetCompositionStringA(himc, GCS_RESULTSTR, part.data(), static_cast<DWORD>(size));
    ImmReleaseContext(h, himc);
    read += part;
    return 0;
  };
  display::headless::inject_composition(utf8(u8"频谱"));
  display::headless::inject_composition(utf8(u8"分析"));
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, 0, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  EXPECT_FALSE(display::headless::has_pending_input());
  pump();
  EXPECT_EQ(read, "频谱分析");
}

TEST_F(InputMethodTest, WindowThatTakesTheResultGetsNoCharacters) {
  HWND hwnd = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  SetFocus(hwnd);
  handlers[WM_IME_COMPOSITION] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };
  display::headless::inject_composition(utf8(u8"频"));
  pump();
  EXPECT_EQ(count(WM_IME_COMPOSITION, hwnd), 1);
  EXPECT_EQ(count(WM_IME_CHAR), 0);
  EXPECT_EQ(count(WM_CHAR), 0);
}

TEST_F(InputMethodTest, ResultGoesToTheFocusAndNowhereWithoutOne) {
  HWND top = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  HWND child = make(0, WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 50}, top);
  SetFocus(child);
  display::headless::inject_composition("x");
  pump();
  EXPECT_EQ(count(WM_IME_COMPOSITION, child), 1);
  EXPECT_EQ(count(WM_IME_COMPOSITION, top), 0);
  DestroyWindow(top);
  log.clear();
  display::headless::inject_composition("y");
  pump();
  EXPECT_EQ(count(WM_IME_COMPOSITION), 0);
}

// A composition cancelled (as a text box cancels its own when it loses the focus) ends at the
// input method, and what the input method commits as it ends reaches no window. A result
// committed after it arrives as before.
TEST_F(InputMethodTest, ACancelledCompositionEndsAndBecomesNoResult) {
  HWND hwnd = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  SetFocus(hwnd);
  const HIMC himc = ImmGetContext(hwnd);
  for (const bool commits_as_it_ends : {false, true}) {
    SCOPED_TRACE(commits_as_it_ends ? "committed as it ends" : "dropped as it ends");
    display::headless::begin_composition(utf8(u8"频谱"), commits_as_it_ends);
    EXPECT_TRUE(ImmNotifyIME(himc, NI_COMPOSITIONSTR, CPS_CANCEL, 0));
    EXPECT_EQ(display::headless::composition_held(), "");
    display::headless::inject_pick();
    pump();
    EXPECT_EQ(count(WM_IME_COMPOSITION), 0);
  }
  display::headless::inject_composition("x");
  pump();
  EXPECT_EQ(count(WM_IME_COMPOSITION, hwnd), 1);
  // Only cancelling is supported, on a context.
  EXPECT_FALSE(ImmNotifyIME(himc, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
  EXPECT_FALSE(ImmNotifyIME(0, NI_COMPOSITIONSTR, CPS_CANCEL, 0));
  ImmReleaseContext(hwnd, himc);
}

TEST_F(InputMethodTest, ContextCallsRefuseBadHandlesAndShortBuffersGetAPart) {
  HWND hwnd = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  EXPECT_EQ(ImmGetContext(0), 0u);
  EXPECT_EQ(ImmGetContext(0x7FFFFF), 0u);
  EXPECT_EQ(ImmGetCompositionStringA(0, GCS_RESULTSTR, nullptr, 0), IMM_ERROR_GENERAL);
  COMPOSITIONFORM form;
  EXPECT_FALSE(ImmGetCompositionWindow(0, &form));
  EXPECT_FALSE(ImmSetCompositionWindow(0, &form));
  SetFocus(hwnd);
  handlers[WM_IME_COMPOSITION] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };
  display::headless::inject_composition(utf8(u8"频谱"));
  pump();
  HIMC himc = ImmGetContext(hwnd);
  // A short buffer gets whole double-byte characters, never a lead byte alone.
  char buffer[8] = {};
  EXPECT_EQ(ImmGetCompositionStringA(himc, GCS_RESULTSTR, buffer, 3), 2);
  EXPECT_EQ(std::string(buffer, 2), std::string("频谱").substr(0, 2));
  EXPECT_EQ(buffer[2], '\0');
  EXPECT_EQ(ImmGetCompositionStringA(himc, GCS_RESULTSTR, buffer, 1), 0);
}

// The euro sign is the one byte 0x80 of the code page: a short buffer takes it alone and it
// reaches the window as one character, the next one apart.
TEST_F(InputMethodTest, TheEuroSignIsOneByteOfItsOwn) {
  HWND hwnd = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  SetFocus(hwnd);
  std::string read;
  handlers[WM_IME_COMPOSITION] = [&](HWND h, WPARAM wparam, LPARAM lparam) {
    HIMC himc = ImmGetContext(h);
    char buffer[8] = {};
    read.assign(buffer, static_cast<std::size_t>(ImmGetCompositionStringA(himc, GCS_RESULTSTR, buffer, 1)));
    ImmReleaseContext(h, himc);
    return DefWindowProcA(h, WM_IME_COMPOSITION, wparam, lparam);
  };
  display::headless::inject_composition(utf8(u8"\u20AC!"));
  pump();
  EXPECT_EQ(read, "\x80");
  EXPECT_EQ(codes_of(log, WM_IME_CHAR), (std::vector<WPARAM>{0x80, '!'}));
}

// The composition window follows what the control sets: in the client coordinates of the
// context's window, told to the desktop in its top-level window's coordinates.
TEST_F(InputMethodTest, CompositionWindowPositionReachesTheDesktop) {
  HWND top = make(0, WS_POPUP | WS_VISIBLE, RECT{200, 100, 500, 400});
  HWND child = make(0, WS_CHILD | WS_VISIBLE, RECT{30, 40, 200, 200}, top);
  HIMC himc = ImmGetContext(child);
  COMPOSITIONFORM form;
  ASSERT_TRUE(ImmGetCompositionWindow(himc, &form));
  EXPECT_EQ(form.dwStyle & CFS_FORCE_POSITION, 0u);
  form.dwStyle = CFS_POINT;
  form.ptCurrentPos = POINT{12, 7};
  ASSERT_TRUE(ImmSetCompositionWindow(himc, &form));
  auto [window, rect] = display::headless::caret();
  EXPECT_EQ(window, top);
  EXPECT_EQ(rect.left, 42);
  EXPECT_EQ(rect.top, 47);
  EXPECT_GT(rect.bottom, rect.top);
  COMPOSITIONFORM back;
  ASSERT_TRUE(ImmGetCompositionWindow(himc, &back));
  EXPECT_EQ(back.dwStyle, DWORD{CFS_POINT});
  EXPECT_EQ(back.ptCurrentPos, (POINT{12, 7}));
  EXPECT_TRUE(ImmReleaseContext(child, himc));
}

TEST_F(InputMethodTest, CaretIsOneWindowsWithAHideCountAndTellsTheDesktopItsPlace) {
  HWND top = make(0, WS_POPUP | WS_VISIBLE, RECT{100, 100, 400, 400});
  HWND child = make(0, WS_CHILD | WS_VISIBLE, RECT{10, 20, 200, 200}, top);
  HWND other = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
  EXPECT_FALSE(SetCaretPos(1, 1));  // no caret yet
  EXPECT_FALSE(CreateCaret(0x7FFFFF, 0, 2, 14));
  ASSERT_TRUE(CreateCaret(child, 0, 2, 14));
  EXPECT_FALSE(detail::caret_visible());  // a new caret is hidden
  EXPECT_TRUE(ShowCaret(child));
  EXPECT_TRUE(detail::caret_visible());
  EXPECT_FALSE(ShowCaret(0));  // shown already
  EXPECT_FALSE(HideCaret(other));
  EXPECT_TRUE(HideCaret(0));
  EXPECT_TRUE(HideCaret(child));
  EXPECT_TRUE(ShowCaret(child));
  EXPECT_FALSE(detail::caret_visible());  // hidden twice, shown once
  EXPECT_TRUE(ShowCaret(child));
  EXPECT_TRUE(detail::caret_visible());

  ASSERT_TRUE(SetCaretPos(5, 6));
  POINT at;
  ASSERT_TRUE(GetCaretPos(&at));
  EXPECT_EQ(at, (POINT{5, 6}));
  auto [window, rect] = display::headless::caret();
  EXPECT_EQ(window, top);
  EXPECT_EQ(rect, (RECT{15, 26, 17, 40}));
  EXPECT_EQ(detail::caret_height(child), 14);
  EXPECT_EQ(detail::caret_height(other), 0);

  EXPECT_TRUE(DestroyCaret());
  EXPECT_FALSE(DestroyCaret());
  EXPECT_FALSE(GetCaretPos(&at));
  EXPECT_FALSE(detail::caret_visible());
}

}  // namespace
}  // namespace win::test
