#include "platform/display/headless/headless_keyboard.h"

#include "platform/win/user.h"
#include "platform/win/window_manager.h"

namespace display::headless {

char32_t typed_on_virtual_keyboard(win::UINT vk) {
  // The keyboard's keys as they are now, which the windows may not have read yet.
  const win::detail::InputRouter& keyboard = win::detail::WindowManager::instance().input();
  const bool shift = keyboard.key_state(win::VK_SHIFT) < 0;
  const bool caps = (keyboard.key_state(win::VK_CAPITAL) & 1) != 0;
  if (vk >= 'A' && vk <= 'Z') return (shift != caps) ? vk : vk - 'A' + 'a';
  if (vk >= '0' && vk <= '9') {
    static constexpr char kShifted[] = ")!@#$%^&*(";
    return shift ? static_cast<char32_t>(kShifted[vk - '0']) : vk;
  }
  if (vk >= 0x60 && vk <= 0x69) return '0' + (vk - 0x60);  // the numeric keypad
  struct Key {
    win::UINT vk;
    char plain;
    char with_shift;
  };
  static constexpr Key kKeys[] = {
      {win::VK_SPACE, ' ', ' '}, {win::VK_RETURN, '\r', '\r'}, {win::VK_BACK, '\b', '\b'}, {win::VK_TAB, '\t', '\t'},
      {win::VK_ESCAPE, 27, 27},  {0xBA, ';', ':'},             {0xBB, '=', '+'},           {0xBC, ',', '<'},
      {0xBD, '-', '_'},          {0xBE, '.', '>'},             {0xBF, '/', '?'},           {0xC0, '`', '~'},
      {0xDB, '[', '{'},          {0xDC, '\\', '|'},            {0xDD, ']', '}'},           {0xDE, '\'', '"'},
      {0x6A, '*', '*'},          {0x6B, '+', '+'},             {0x6D, '-', '-'},           {0x6E, '.', '.'},
      {0x6F, '/', '/'},
  };
  for (const Key& key : kKeys) {
    if (key.vk == vk) return static_cast<unsigned char>(shift ? key.with_shift : key.plain);
  }
  return 0;
}

}  // namespace display::headless
