// The system's file and colour dialogs closed by each way a user has (Escape, the window's close
// button, Cancel): the dialog answers nothing chosen, is released once, and GLib and GTK say
// nothing on the standard error. The press that opened it, whose release the dialog took, is over
// for the program as well.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "platform/display/backend.h"
#include "platform/display/gtk/gtk_desktop.h"
#include "platform/win/user.h"

#include "tests/platform/display/gtk/gtk_dialogs.h"
#include "tests/platform/display/gtk/run_messages.h"
#include "tests/platform/display/gtk/x_screen.h"

namespace {

using namespace win;

enum class Dialog { File, Colour };
enum class Way { Escape, CloseButton, Cancel };

struct CloseCase {
  const char* name;
  Dialog dialog;
  Way way;
};

// What the timer does to the dialog while it runs, and what it saw.
struct Closing {
  GType type = 0;
  Way way = Way::Cancel;
  int ticks_shown = 0;
  bool closed = false;
  gpointer dialog = nullptr;  // a weak pointer: null once the dialog is released
};
Closing g_closing;

// Closes the dialog as the user would, once it has shown for a few ticks.
void close_dialog(GtkWidget* dialog, Way way) {
  switch (way) {
    case Way::Escape:
      // The key's binding, as GTK runs it for the key press.
      gtk_bindings_activate(G_OBJECT(dialog), GDK_KEY_Escape, static_cast<GdkModifierType>(0));
      break;
    case Way::CloseButton:
      // What the window manager's close button asks: a delete event.
      gtk_window_close(GTK_WINDOW(dialog));
      break;
    case Way::Cancel:
      gtk_button_clicked(GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL)));
      break;
  }
}

void on_tick(HWND, UINT, UINT_PTR, DWORD) {
  GtkWidget* dialog = velmora_test::shown_dialog(g_closing.type);
  if (!dialog || g_closing.closed) return;
  if (!g_closing.dialog) {
    g_closing.dialog = dialog;
    g_object_add_weak_pointer(G_OBJECT(dialog), &g_closing.dialog);
  }
  if (++g_closing.ticks_shown < 5) return;
  g_closing.closed = true;
  close_dialog(dialog, g_closing.way);
}

// The standard error written while `run` runs, which then goes where it went before; without
// dconf's words that it cannot store the dialogs' own settings, for want of a session bus on the
// test servers.
std::string standard_error_of(const std::function<void()>& run) {
  char path[] = "/tmp/velmora-stderr-XXXXXX";
  const int file = ::mkstemp(path);
  EXPECT_GE(file, 0);
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(file, STDERR_FILENO);
  run();
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(file);
  std::ifstream in(path);
  std::string said;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.find("dconf-WARNING") == std::string::npos) said += line + "\n";
  }
  ::unlink(path);
  return said;
}

class GtkDialogCloseTest : public ::testing::TestWithParam<CloseCase> {
 public:
  void SetUp() override {
    ASSERT_EQ(velmora_test::open_gtk_backend(), "");
    WNDCLASSEXA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "GtkDialogCloseTest";
    WNDCLASSEXA known;
    ASSERT_TRUE(GetClassInfoExA(0, wc.lpszClassName, &known) || RegisterClassExA(&wc) != 0);
    // The dialogs' owner, as a program's window owns them.
    owner = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 100, 100, 200, 150, 0, 0, 0, nullptr);
    ASSERT_NE(owner, 0u);
    ShowWindow(owner, 8 /* SW_SHOWNA */);
    velmora_test::run_messages_for(100);
  }
  void TearDown() override {
    if (owner) DestroyWindow(owner);
  }

  HWND owner = 0;
};

TEST_P(GtkDialogCloseTest, TheDialogAnswersNothingAndIsReleasedOnceSayingNothing) {
  const CloseCase& c = GetParam();
  g_closing = Closing{.type = c.dialog == Dialog::File ? GTK_TYPE_FILE_CHOOSER_DIALOG : GTK_TYPE_COLOR_CHOOSER_DIALOG,
                      .way = c.way};
  bool answered = true;
  // The press on the owner that opens the dialog: its release goes to the dialog.
  RECT owner_rect;
  GetWindowRect(owner, &owner_rect);
  display::input::mouse_button(POINT{owner_rect.left + 20, owner_rect.top + 20}, display::input::Button::Left, true);
  ASSERT_NE(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
  const std::string said = standard_error_of([&] {
    UINT_PTR timer = SetTimer(0, 0, 20, on_tick);
    if (c.dialog == Dialog::File) {
      answered = !display::choose_file_to_open(owner, "", {}, 1, "").empty();
    } else {
      answered = display::choose_colour(owner, RGB(1, 2, 3)).has_value();
    }
    KillTimer(0, timer);
    // What GTK would do with the dialog after its answer, it does now.
    velmora_test::run_messages_for(200);
  });
  EXPECT_TRUE(g_closing.closed) << "the dialog never showed";
  EXPECT_FALSE(answered);
  EXPECT_EQ(g_closing.dialog, nullptr) << "the dialog is not released";
  if (g_closing.dialog) g_object_remove_weak_pointer(G_OBJECT(g_closing.dialog), &g_closing.dialog);
  EXPECT_EQ(velmora_test::shown_dialog(g_closing.type), nullptr);
  EXPECT_EQ(said, "");
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0) << "the button is still down for the program";
}

const CloseCase kCases[] = {
    {"FileByEscape", Dialog::File, Way::Escape},
    {"FileByCloseButton", Dialog::File, Way::CloseButton},
    {"FileByCancel", Dialog::File, Way::Cancel},
    {"ColourByEscape", Dialog::Colour, Way::Escape},
    {"ColourByCloseButton", Dialog::Colour, Way::CloseButton},
    {"ColourByCancel", Dialog::Colour, Way::Cancel},
};
INSTANTIATE_TEST_SUITE_P(EveryWay, GtkDialogCloseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CloseCase>& tested) { return std::string(tested.param.name); });

}  // namespace
