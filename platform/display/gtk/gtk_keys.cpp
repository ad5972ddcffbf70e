#include "platform/display/gtk/gtk_keys.h"

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>
#include <X11/XKBlib.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>
#include <string>

namespace display {

namespace {

struct KeyPair {
  unsigned keyval;
  UINT vk;
};

// Keys whose code is not their character. Values are the documented virtual-key codes.
constexpr KeyPair kKeys[] = {
    {GDK_KEY_BackSpace, 0x08},    {GDK_KEY_Tab, 0x09},          {GDK_KEY_ISO_Left_Tab, 0x09},
    {GDK_KEY_Clear, 0x0C},        {GDK_KEY_Return, 0x0D},       {GDK_KEY_KP_Enter, 0x0D},
    {GDK_KEY_Shift_L, 0x10},      {GDK_KEY_Shift_R, 0x10},      {GDK_KEY_Control_L, 0x11},
    {GDK_KEY_Control_R, 0x11},    {GDK_KEY_Alt_L, 0x12},        {GDK_KEY_Alt_R, 0x12},
    {GDK_KEY_Meta_L, 0x12},       {GDK_KEY_Meta_R, 0x12},       {GDK_KEY_Pause, 0x13},
    {GDK_KEY_Caps_Lock, 0x14},    {GDK_KEY_Escape, 0x1B},       {GDK_KEY_space, 0x20},
    {GDK_KEY_Page_Up, 0x21},      {GDK_KEY_KP_Page_Up, 0x21},   {GDK_KEY_Page_Down, 0x22},
    {GDK_KEY_KP_Page_Down, 0x22}, {GDK_KEY_End, 0x23},          {GDK_KEY_KP_End, 0x23},
    {GDK_KEY_Home, 0x24},         {GDK_KEY_KP_Home, 0x24},      {GDK_KEY_Left, 0x25},
    {GDK_KEY_KP_Left, 0x25},      {GDK_KEY_Up, 0x26},           {GDK_KEY_KP_Up, 0x26},
    {GDK_KEY_Right, 0x27},        {GDK_KEY_KP_Right, 0x27},     {GDK_KEY_Down, 0x28},
    {GDK_KEY_KP_Down, 0x28},      {GDK_KEY_Select, 0x29},       {GDK_KEY_Print, 0x2C},
    {GDK_KEY_Insert, 0x2D},       {GDK_KEY_KP_Insert, 0x2D},    {GDK_KEY_Delete, 0x2E},
    {GDK_KEY_KP_Delete, 0x2E},    {GDK_KEY_Help, 0x2F},         {GDK_KEY_Super_L, 0x5B},
    {GDK_KEY_Super_R, 0x5C},      {GDK_KEY_Menu, 0x5D},         {GDK_KEY_KP_Multiply, 0x6A},
    {GDK_KEY_KP_Add, 0x6B},       {GDK_KEY_KP_Separator, 0x6C}, {GDK_KEY_KP_Subtract, 0x6D},
    {GDK_KEY_KP_Decimal, 0x6E},   {GDK_KEY_KP_Divide, 0x6F},    {GDK_KEY_Num_Lock, 0x90},
    {GDK_KEY_Scroll_Lock, 0x91},  {GDK_KEY_semicolon, 0xBA},    {GDK_KEY_colon, 0xBA},
    {GDK_KEY_equal, 0xBB},        {GDK_KEY_plus, 0xBB},         {GDK_KEY_comma, 0xBC},
    {GDK_KEY_less, 0xBC},         {GDK_KEY_minus, 0xBD},        {GDK_KEY_underscore, 0xBD},
    {GDK_KEY_period, 0xBE},       {GDK_KEY_greater, 0xBE},      {GDK_KEY_slash, 0xBF},
    {GDK_KEY_question, 0xBF},     {GDK_KEY_grave, 0xC0},        {GDK_KEY_asciitilde, 0xC0},
    {GDK_KEY_bracketleft, 0xDB},  {GDK_KEY_braceleft, 0xDB},    {GDK_KEY_backslash, 0xDC},
    {GDK_KEY_bar, 0xDC},          {GDK_KEY_bracketright, 0xDD}, {GDK_KEY_braceright, 0xDD},
    {GDK_KEY_apostrophe, 0xDE},   {GDK_KEY_quotedbl, 0xDE},
};

UINT letter_key(unsigned keyval) {
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return static_cast<UINT>(keyval - GDK_KEY_a + 'A');
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return static_cast<UINT>(keyval - GDK_KEY_A + 'A');
  return 0;
}

UINT digit_key(unsigned keyval) {
  return keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9 ? static_cast<UINT>(keyval - GDK_KEY_0 + '0') : 0;
}

UINT letter_or_digit_key(unsigned keyval) {
  const UINT letter = letter_key(keyval);
  return letter ? letter : digit_key(keyval);
}

// The US layout as the system's keyboard files describe it, compiled once: what the keys' places
// stand for on a keymap without Latin letters. Null where the files cannot be read.
xkb_keymap* us_layout() {
  static xkb_keymap* const keymap = [] {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context) return static_cast<xkb_keymap*>(nullptr);
    const xkb_rule_names names{nullptr, nullptr, "us", nullptr, nullptr};
    xkb_keymap* compiled = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_context_unref(context);  // the keymap keeps its own reference
    return compiled;
  }();
  return keymap;
}

// The X server's name of the key with that key code: its place on the keyboard (AC01 is the
// first key of the home row), which the keyboard files name it by too. Empty when it has none.
std::string x_key_name(unsigned keycode) {
  GdkDisplay* display = gdk_display_get_default();
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  std::string name;
  gdk_x11_display_error_trap_push(display);
  if (XkbDescPtr keyboard = XkbGetMap(x, 0, XkbUseCoreKbd)) {
    if (XkbGetNames(x, XkbKeyNamesMask, keyboard) == Success && keyboard->names && keyboard->names->keys &&
        keycode >= keyboard->min_key_code && keycode <= keyboard->max_key_code) {
      const char* found = keyboard->names->keys[keycode].name;
      name.assign(found, strnlen(found, XkbKeyNameLength));
    }
    XkbFreeKeyboard(keyboard, 0, True);
  }
  gdk_x11_display_error_trap_pop_ignored(display);
  return name;
}

// The letter the key with that key code has in the US layout, found by the key's place; 0 for
// none.
UINT us_letter_key(unsigned keycode) {
  xkb_keymap* us = us_layout();
  const std::string name = x_key_name(keycode);
  if (!us || name.empty()) return 0;
  const xkb_keycode_t key = xkb_keymap_key_by_name(us, name.c_str());
  const xkb_keysym_t* symbols = nullptr;
  if (key == XKB_KEYCODE_INVALID || xkb_keymap_key_get_syms_by_level(us, key, 0, 0, &symbols) < 1) return 0;
  return letter_key(symbols[0]);
}

}  // namespace

UINT virtual_key_from_keyval(unsigned keyval) {
  if (UINT vk = letter_or_digit_key(keyval)) return vk;
  if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return static_cast<UINT>(keyval - GDK_KEY_KP_0 + 0x60);
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return static_cast<UINT>(keyval - GDK_KEY_F1 + 0x70);
  for (const KeyPair& pair : kKeys) {
    if (pair.keyval == keyval) return pair.vk;
  }
  return 0;
}

UINT virtual_key_of_keycode(unsigned keycode, int group, unsigned keyval) {
  // A keypad key is what Num Lock made of it: a digit or an editing key.
  if (keyval >= GDK_KEY_KP_Space && keyval <= GDK_KEY_KP_9) {
    if (UINT vk = virtual_key_from_keyval(keyval)) return vk;
  }
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
  auto symbol = [&](int in_group, GdkModifierType state) {
    guint found = 0;
    gdk_keymap_translate_keyboard_state(keymap, keycode, state, in_group, &found, nullptr, nullptr, nullptr);
    return static_cast<unsigned>(found);
  };
  // The letter or digit of the key's unshifted or shifted symbol in its group: Shift+1 is still the
  // key '1', and so is the French key whose Shift gives '1'.
  const unsigned unshifted = symbol(group, static_cast<GdkModifierType>(0));
  if (UINT vk = letter_or_digit_key(unshifted)) return vk;
  if (UINT vk = digit_key(symbol(group, GDK_SHIFT_MASK))) return vk;
  if (UINT vk = virtual_key_from_keyval(unshifted)) return vk;
  // A letter of another script (a Cyrillic group): the Latin letter the same key has in another
  // group of the keymap, as a desktop sets such a layout beside a Latin one; where no group gives
  // the key a Latin letter (a Russian layout alone), the letter its place has in the US layout, as
  // a desktop of that layout names its keys.
  GdkKeymapKey* keys = nullptr;
  guint* keyvals = nullptr;
  gint count = 0;
  UINT latin = 0;
  if (gdk_keymap_get_entries_for_keycode(keymap, keycode, &keys, &keyvals, &count)) {
    for (gint i = 0; i < count && !latin; ++i) {
      if (keys[i].group != group && keys[i].level == 0) latin = letter_key(keyvals[i]);
    }
    g_free(keys);
    g_free(keyvals);
  }
  if (!latin) latin = us_letter_key(keycode);
  return latin ? latin : virtual_key_from_keyval(keyval);
}

std::bitset<256> x_keycodes_down() {
  GdkDisplay* display = gdk_display_get_default();
  char keys[32] = {};
  gdk_x11_display_error_trap_push(display);
  XQueryKeymap(GDK_DISPLAY_XDISPLAY(display), keys);
  gdk_x11_display_error_trap_pop_ignored(display);
  std::bitset<256> down;
  for (unsigned keycode = 0; keycode < 256; ++keycode) {
    if (static_cast<unsigned char>(keys[keycode / 8]) & (1u << (keycode % 8))) down.set(keycode);
  }
  return down;
}

input::KeyboardState keyboard_state_of(const std::bitset<256>& keycodes_down) {
  GdkDisplay* display = gdk_display_get_default();
  // Each key as a key event maps it: in the keyboard's group now, with the modifiers now.
  XkbStateRec now{};
  gdk_x11_display_error_trap_push(display);
  XkbGetState(GDK_DISPLAY_XDISPLAY(display), XkbUseCoreKbd, &now);
  gdk_x11_display_error_trap_pop_ignored(display);
  GdkKeymap* keymap = gdk_keymap_get_for_display(display);
  input::KeyboardState keyboard;
  for (unsigned keycode = 0; keycode < keycodes_down.size(); ++keycode) {
    if (!keycodes_down[keycode]) continue;
    guint keyval = 0;
    gdk_keymap_translate_keyboard_state(keymap, keycode, static_cast<GdkModifierType>(now.mods), now.group, &keyval,
                                        nullptr, nullptr, nullptr);
    if (UINT vk = virtual_key_of_keycode(keycode, now.group, keyval)) keyboard.down.set(vk & 0xFF);
  }
  keyboard.caps_lock = gdk_keymap_get_caps_lock_state(keymap);
  keyboard.num_lock = gdk_keymap_get_num_lock_state(keymap);
  return keyboard;
}

input::Modifiers modifiers_held(unsigned gdk_state) {
  return {.ctrl = (gdk_state & GDK_CONTROL_MASK) != 0,
          .shift = (gdk_state & GDK_SHIFT_MASK) != 0,
          .alt = (gdk_state & GDK_MOD1_MASK) != 0};
}

}  // namespace display
