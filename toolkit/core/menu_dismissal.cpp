/*
 * Holds a single flag, so several dismissals noted before one take are answered as one.
 */
#include "toolkit/core/menu_dismissal.h"

namespace toolkit {

namespace {
bool& dismissed() {
  static bool flag = false;
  return flag;
}
}  // namespace

void note_menu_dismissed() { dismissed() = true; }

bool take_menu_dismissed() {
  const bool was = dismissed();
  dismissed() = false;
  return was;
}

}  // namespace toolkit
