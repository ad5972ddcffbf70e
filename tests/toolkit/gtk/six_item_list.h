// The list the GTK tests click on: six items of 60 x 40 ("item 1" to "item 6") in a list of
// 220 x 180 at (left, top) on a window, which takes several items at once (its default).
#pragma once

#include <string>

#include "toolkit/listtable/list_table.h"

namespace toolkit::testing {

inline bool create_six_item_list(ListTable& list, win::HWND hwnd, int left, int top, std::int32_t back_colour) {
  if (list.create_list(hwnd, {.place = {.left = left, .top = top, .width = 220, .height = 180},
                              .back_colour = back_colour,
                              .back_alpha = 255,
                              .item_width = 60,
                              .item_height = 40}) <= 0) {
    return false;
  }
  for (int i = 1; i <= 6; ++i) list.add_item({.text = "item " + std::to_string(i), .relayout = 0});
  list.relayout();
  return true;
}

}  // namespace toolkit::testing
