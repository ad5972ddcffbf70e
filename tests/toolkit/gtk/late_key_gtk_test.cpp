// Key presses that reach the windows after a modifier's release, as an input method of its own
// daemon hands them back, on a real skinned window on the X server through the GTK back end. Such
// a press goes down with the modifier its X event had (a late Ctrl+A still selects all), and the
// modifier goes with it: the letters typed next go into a text box, a click on a list after it
// selects the item alone, and the key state has the modifier up. The late press is put on GDK's
// own queue behind the modifier's release, or held back by the tests' input method module
// (holding_input_method.cpp) until Ctrl's release has passed; the rest is real X input (XTest).
// And the keyboard read as a window gains the focus, when it finds keys down that are still on
// their way: the letters typed before them type.
// Every wait is bounded.
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/win/codepage.h"
#include "toolkit/controls/text_edit.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/listtable/list_table.h"

#include "tests/platform/display/gtk/x_keyboard_layout.h"
#include "tests/toolkit/gtk/gtk_window_fixture.h"
#include "tests/toolkit/gtk/holding_input_method.h"
#include "tests/toolkit/gtk/six_item_list.h"

namespace toolkit {
namespace {

// The program's windows take their keys through the holding input method, which passes them all
// to GTK's simple one until a test switches holding on. GTK reads these when it makes its first
// input method context, as the back end opens.
const bool g_holding_input_method_chosen = [] {
  g_setenv("GTK_IM_MODULE_FILE", HOLDING_INPUT_METHOD_CACHE, TRUE);
  g_setenv("GTK_IM_MODULE", kHoldingInputMethodId, TRUE);
  return true;
}();

// Key codes of the X server's evdev keyboard, the same places on every layout. On the Russian
// layout the keys A, S, D and F type ф, ы, в and а.
constexpr KeyCode kCtrl = 37, kShift = 50, kKeyA = 38, kKeyS = 39, kKeyD = 40, kKeyF = 41;

// The tests' input method module as loaded by GTK: its switch and its count of presses put back.
class HoldingInputMethod {
 public:
  HoldingInputMethod() : m_module(dlopen(HOLDING_INPUT_METHOD_MODULE, RTLD_LAZY | RTLD_NOLOAD)) {
    if (!m_module) return;
    m_hold = reinterpret_cast<HoldingInputMethodHold>(dlsym(m_module, kHoldingInputMethodHold));
    m_handed_back = reinterpret_cast<HoldingInputMethodHandedBack>(dlsym(m_module, kHoldingInputMethodHandedBack));
  }
  ~HoldingInputMethod() {
    if (m_hold) m_hold(0);
    if (m_module) dlclose(m_module);
  }
  HoldingInputMethod(const HoldingInputMethod&) = delete;
  HoldingInputMethod& operator=(const HoldingInputMethod&) = delete;

  // Whether GTK loaded it (it does for the first input method context, as GTK_IM_MODULE says).
  bool loaded() const { return m_hold && m_handed_back; }
  void hold(bool on) const { m_hold(on ? 1 : 0); }
  int handed_back() const { return m_handed_back(); }

 private:
  void* m_module;
  HoldingInputMethodHold m_hold = nullptr;
  HoldingInputMethodHandedBack m_handed_back = nullptr;
};

class LateKeyGtkTest : public testing::GtkWindowTest {
 protected:
  void TearDown() override {
    if (m_hwnd != 0 && win::IsWindow(m_hwnd) != 0) win::DestroyWindow(m_hwnd);
    run_for(50);
  }

  // The window shown and active, with the X pointer over it (without a window manager the X
  // focus follows the pointer) and its top window holding the keyboard focus.
  void show_window(int width, int height) {
    m_hwnd = show_skin_window(m_window, width, height);
    ASSERT_NE(m_hwnd, 0u) << "the window never mapped";
    win::SetActiveWindow(m_hwnd);
    win::SetFocus(m_hwnd);
    win::GetWindowRect(m_hwnd, &m_frame);
    velmora_test::fake_motion(m_frame.left + 5, m_frame.top + 5);
    GtkWindow* window = GTK_WINDOW(top_window(m_hwnd)->widget());
    ASSERT_TRUE(run_until([&] { return gtk_window_has_toplevel_focus(window) != FALSE; }))
        << "the window never had the keyboard focus";
  }

  // What a key types with `state` in the keymap's first group, as GDK reads an X key event.
  static guint keyval_of(KeyCode keycode, unsigned state) {
    guint keyval = 0;
    gdk_keymap_translate_keyboard_state(gdk_keymap_get_for_display(gdk_display_get_default()), keycode,
                                        static_cast<GdkModifierType>(state), 0, &keyval, nullptr, nullptr, nullptr);
    return keyval;
  }

  // A key event of the window put on GDK's own queue, as GDK makes one of an X key event: it
  // reaches the back end as X's do, behind those GDK has read already.
  void put_key(bool press, KeyCode keycode, unsigned state, std::uint32_t time) const {
    GdkWindow* window = top_window(m_hwnd)->gdk_window();
    GdkDisplay* display = gdk_window_get_display(window);
    GdkEvent* event = gdk_event_new(press ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
    event->key.window = GDK_WINDOW(g_object_ref(window));
    event->key.time = time;
    event->key.state = state;
    event->key.keyval = keyval_of(keycode, state);
    event->key.hardware_keycode = keycode;
    event->key.group = 0;
    event->key.is_modifier = gdk_x11_keymap_key_is_modifier(gdk_keymap_get_for_display(display), keycode);
    GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
    gdk_event_set_device(event, keyboard);
    gdk_event_set_source_device(event, keyboard);
    gdk_event_put(event);
    gdk_event_free(event);
  }

  // A modifier pressed and released, then a key pressed with the modifier (`mask`) in its state
  // and released, in that order, at increasing X server times: the key's press comes after the
  // modifier's release, as an input method hands it back.
  void put_late_press(KeyCode modifier, unsigned mask, KeyCode key) const {
    std::uint32_t time = gdk_x11_get_server_time(top_window(m_hwnd)->gdk_window());
    put_key(true, modifier, 0, ++time);
    put_key(false, modifier, mask, ++time);
    put_key(true, key, mask, ++time);
    put_key(false, key, 0, ++time);
  }

  // A key of the X keyboard pressed or released by its key code, and the event let in.
  static void x_key(KeyCode keycode, bool down) {
    Display* dpy = velmora_test::x_display();
    XTestFakeKeyEvent(dpy, keycode, down ? True : False, CurrentTime);
    XFlush(dpy);
    run_for(30);
  }

  // The display's keyboard on the Russian layout until the test ends, once GDK has read it.
  void set_russian_layout() {
    const char* display_name = std::getenv("DISPLAY");
    ASSERT_NE(display_name, nullptr);
    m_layout.emplace(display_name, "ru");
    ASSERT_TRUE(m_layout->set()) << "setxkbmap cannot set ru";
    ASSERT_TRUE(run_until([] { return keyval_of(kKeyA, 0) == GDK_KEY_Cyrillic_ef; }))
        << "GDK never read the Russian layout";
  }

  // A box on the window, focused.
  void open_box() {
    show_window(240, 160);
    ASSERT_GT(m_edit.create(m_hwnd, {.place = {.left = 10, .top = 10, .width = 200, .height = 40}}), 0);
    m_edit.set_focus();
  }

  std::optional<velmora_test::KeyboardLayout> m_layout;
  SkinWindow m_window;
  win::HWND m_hwnd = 0;
  win::RECT m_frame{};
  TextEdit m_edit;
};

// ---- A late Ctrl+A in a text box, then Russian letters -----------------------------------------

// How the late Ctrl+A comes.
enum class LateRoute { PutOnGdksQueue, HandedBackByTheInputMethod };

const char* name_of(LateRoute route) {
  return route == LateRoute::PutOnGdksQueue ? "PutOnGdksQueue" : "HandedBackByTheInputMethod";
}
void PrintTo(LateRoute route, std::ostream* out) { *out << name_of(route); }

class LateCtrlATest : public LateKeyGtkTest, public ::testing::WithParamInterface<LateRoute> {};

// The letters of a Russian layout reach a box as what the input method commits, with no key
// message of their own: were Ctrl still down for the windows after the late Ctrl+A, the box would
// take each for a shortcut and drop it.
TEST_P(LateCtrlATest, SelectsAllAndTheLettersTypedNextReplaceTheText) {
  ASSERT_NO_FATAL_FAILURE(set_russian_layout());
  ASSERT_NO_FATAL_FAILURE(open_box());
  m_edit.set_text("hello");

  if (GetParam() == LateRoute::PutOnGdksQueue) {
    put_late_press(kCtrl, GDK_CONTROL_MASK, kKeyA);
  } else {
    const HoldingInputMethod input_method;
    ASSERT_TRUE(input_method.loaded()) << "GTK did not load " << HOLDING_INPUT_METHOD_MODULE;
    const int handed_back = input_method.handed_back();
    input_method.hold(true);
    x_key(kCtrl, true);
    x_key(kKeyA, true);
    x_key(kKeyA, false);
    x_key(kCtrl, false);
    ASSERT_TRUE(run_until([&] { return input_method.handed_back() == handed_back + 1; }))
        << "the input method never handed the press back";
  }
  ASSERT_TRUE(run_until([&] { return m_edit.selected_text() == "hello"; }))
      << "the late Ctrl+A did not select all: the box holds " << win::ansi_to_utf8(m_edit.text()) << ", "
      << win::ansi_to_utf8(m_edit.selected_text()) << " selected";

  for (const KeyCode key : {kKeyF, kKeyD, kKeyS}) {
    x_key(key, true);
    x_key(key, false);
  }
  const std::string typed = reinterpret_cast<const char*>(u8"авы");
  EXPECT_TRUE(run_until([&] { return win::ansi_to_utf8(m_edit.text()) == typed; }, 3000))
      << "the box holds " << win::ansi_to_utf8(m_edit.text()) << ", not " << typed;
  EXPECT_GE(win::GetKeyState(win::VK_CONTROL), 0) << "Ctrl is still down for the windows";
}

INSTANTIATE_TEST_SUITE_P(Routes, LateCtrlATest,
                         ::testing::Values(LateRoute::PutOnGdksQueue, LateRoute::HandedBackByTheInputMethod),
                         [](const ::testing::TestParamInfo<LateRoute>& tested) {
                           return std::string(name_of(tested.param));
                         });

// ---- The keyboard read late as the window gains the focus, then Russian letters --------------

// As a window gains the keyboard focus the back end reads the keyboard anew, as X has it by the
// time it gets to it: a loaded program gets there late, when keys typed after the focus came can
// be down already (the Ctrl of a Ctrl+A typed after the letters). A letter typed before them still
// goes into the box, with no shortcut made of it: the character of a layout's letter goes with
// the modifiers of its key's own press.
TEST_F(LateKeyGtkTest, ALetterTypedBeforeKeysTheFocusReadFindsDownStillTypes) {
  ASSERT_NO_FATAL_FAILURE(set_russian_layout());
  ASSERT_NO_FATAL_FAILURE(open_box());
  GtkWindow* window = GTK_WINDOW(top_window(m_hwnd)->widget());
  // Without a window manager the X focus follows the pointer: away, and the window loses it.
  velmora_test::fake_motion(win::GetSystemMetrics(win::SM_CXSCREEN) - 1, win::GetSystemMetrics(win::SM_CYSCREEN) - 1);
  ASSERT_TRUE(run_until([&] { return gtk_window_has_toplevel_focus(window) == FALSE; }))
      << "the window kept the keyboard focus";
  // Back over the window, the key of а typed and Ctrl pressed, all before the back end reads any
  // of it: the focus read finds Ctrl down ahead of the letter.
  Display* dpy = velmora_test::x_display();
  velmora_test::fake_motion(m_frame.left + 5, m_frame.top + 5);
  XTestFakeKeyEvent(dpy, kKeyF, True, CurrentTime);
  XTestFakeKeyEvent(dpy, kKeyF, False, CurrentTime);
  XTestFakeKeyEvent(dpy, kCtrl, True, CurrentTime);
  XSync(dpy, False);
  const std::string typed = reinterpret_cast<const char*>(u8"а");
  EXPECT_TRUE(run_until([&] { return win::ansi_to_utf8(m_edit.text()) == typed; }, 3000))
      << "the box holds " << win::ansi_to_utf8(m_edit.text()) << ", not " << typed;
  x_key(kCtrl, false);
  EXPECT_TRUE(run_until([] { return win::GetKeyState(win::VK_CONTROL) >= 0; }, 3000)) << "Ctrl is still down";
}

// ---- A late press with a modifier, then a click on a list --------------------------------------

struct LateModifier {
  const char* name;
  KeyCode keycode;
  unsigned mask;  // GDK's modifier mask
  int virtual_key;
};

void PrintTo(const LateModifier& modifier, std::ostream* out) { *out << modifier.name; }

class LateModifierListTest : public LateKeyGtkTest, public ::testing::WithParamInterface<LateModifier> {
 protected:
  static constexpr int LIST_LEFT = 10;
  static constexpr int TOP = 10;

  // A window with a list of six items, which takes several at once.
  void open_list() {
    show_window(240, 220);
    ASSERT_TRUE(testing::create_six_item_list(m_list, m_hwnd, LIST_LEFT, TOP, 0x0000C000));
    run_for(50);
  }

  // The screen point at the middle of an item.
  win::POINT on_screen(std::int32_t item) const {
    const win::RECT r = m_list.item_rect(item);
    return {m_frame.left + LIST_LEFT + (r.left + r.right) / 2, m_frame.top + TOP + (r.top + r.bottom) / 2};
  }

  ListTable m_list;
};

// A plain click selects the item under the pointer alone; with Ctrl still down for the windows it
// would add the item to the selection, with Shift select the range from the item clicked before.
// The late key is D, which the list does nothing with.
TEST_P(LateModifierListTest, AClickAfterTheLatePressSelectsTheItemAlone) {
  const LateModifier& modifier = GetParam();
  open_list();
  click(on_screen(2));
  ASSERT_TRUE(run_until([&] { return m_list.current_item() == 2; }))
      << "the list's current item is " << m_list.current_item();

  // Each press of a key turns its toggle over: the late press has reached the windows, and its
  // release after it, once D's toggle has turned and D is up.
  const bool toggled = (win::GetKeyState('D') & 1) != 0;
  put_late_press(modifier.keycode, modifier.mask, kKeyD);
  ASSERT_TRUE(run_until([&] { return ((win::GetKeyState('D') & 1) != 0) != toggled && win::GetKeyState('D') >= 0; }))
      << "the late press of D never reached the windows";

  click(on_screen(5));
  ASSERT_TRUE(run_until([&] { return m_list.current_item() == 5; }))
      << "the list's current item is " << m_list.current_item();
  std::vector<std::int32_t> selected;
  m_list.selected_items(selected);
  EXPECT_EQ(selected, std::vector<std::int32_t>{5});
  EXPECT_GE(win::GetKeyState(modifier.virtual_key), 0) << modifier.name << " is still down for the windows";
}

INSTANTIATE_TEST_SUITE_P(Modifiers, LateModifierListTest,
                         ::testing::Values(LateModifier{"Ctrl", kCtrl, GDK_CONTROL_MASK, win::VK_CONTROL},
                                           LateModifier{"Shift", kShift, GDK_SHIFT_MASK, win::VK_SHIFT}),
                         [](const ::testing::TestParamInfo<LateModifier>& tested) {
                           return std::string(tested.param.name);
                         });

}  // namespace
}  // namespace toolkit
