// The drawing order of a window's controls: where a control lies in the window's draw_order and
// whether it stands in the top layer. Composition draws draw_order first to last and then the top
// layer; hit testing walks both the other way, the top layer first.
#include <algorithm>
#include <vector>

#include "toolkit/controls/control_base.h"
#include "toolkit/core/window_table.h"

namespace toolkit {
namespace {

// The control's descendants in depth-first order: each child in sibling order, followed at once
// by its own descendants. A record that names itself among its descendants (a broken list) is
// not followed twice.
void collect_descendants(const WindowRecord& window, std::int32_t index, std::vector<std::int32_t>& out) {
  const ControlRecord* c = window.control(index);
  if (c == nullptr) return;
  for (const std::int32_t child : c->children) {
    if (child < 1 || std::find(out.begin(), out.end(), child) != out.end()) continue;
    out.push_back(child);
    collect_descendants(window, child, out);
  }
}

void erase_first(std::vector<std::int32_t>& list, std::int32_t value) {
  const auto at = std::find(list.begin(), list.end(), value);
  if (at != list.end()) list.erase(at);
}

}  // namespace

bool ControlBase::set_z_order(std::int32_t position) {
  if (position < 1) return false;
  WindowRecord* window = WindowTable::global().record(host_window_index());
  const std::int32_t self = get_index();
  if (window == nullptr) return false;
  const ControlRecord* record = window->control(self);
  if (record == nullptr || record->is_free) return false;

  std::vector<std::int32_t>& order = window->draw_order;
  if (static_cast<std::size_t>(position) > order.size()) return true;
  const std::int32_t target = order[static_cast<std::size_t>(position - 1)];
  if (target == self) return true;

  std::vector<std::int32_t> descendants;
  collect_descendants(*window, self, descendants);
  erase_first(order, self);
  // The control lies directly beneath the target, which moves up one place with all behind it.
  order.insert(std::find(order.begin(), order.end(), target), self);
  for (const std::int32_t d : descendants) erase_first(order, d);
  const auto after_self = std::find(order.begin(), order.end(), self) + 1;
  order.insert(after_self, descendants.begin(), descendants.end());
  return true;
}

bool ControlBase::topmost(std::optional<bool> flag) {
  WindowRecord* window = WindowTable::global().record(host_window_index());
  const std::int32_t self = get_index();
  if (window == nullptr || window->control(self) == nullptr) return false;
  std::vector<std::int32_t>& top = window->top_layer;
  if (!flag) return std::find(top.begin(), top.end(), self) != top.end();
  if (*flag) {
    // A control added later lies beneath those added before it.
    top.insert(top.begin(), self);
    return true;
  }
  erase_first(top, self);
  return false;
}

}  // namespace toolkit
