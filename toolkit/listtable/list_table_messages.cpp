// The list and table control's own messages (a new size, a bar or the control shown, the bars
// fitted to each other, the window's end) and the routine both member bars call when they move:
// the content laid out again at the new position, with the table's scroll event first.
#include "platform/win/user.h"
#include "toolkit/controls/control_lock.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/listtable/list_table.h"
#include "toolkit/listtable/list_table_host.h"

namespace toolkit {

std::optional<win::LRESULT> ListTable::on_message(win::HWND, win::UINT message, win::WPARAM wparam, win::LPARAM) {
  switch (message) {
    case win::WM_SIZE: on_size(); break;
    case MSG_SYNC_SCROLL: sync_scroll_bars(); break;
    case MSG_VISIBILITY_CHANGED:
      // The control, or one of its bars, came into view.
      if (wparam == 1) m_view->lay_out_in_view(view_host());
      break;
    default: break;
  }
  // Every message goes on to the common handling (which repaints after a new size).
  return std::nullopt;
}

void ListTable::on_size() {
  ListGeometry& g = m_view->geometry();
  // The bars follow the new size: the layout places them again.
  g.vscroll_placed = false;
  g.hscroll_placed = false;
  m_view->fit_size(view_host());
  m_vscroll->paint_now();
}

void ListTable::on_scrolled(std::int32_t position) {
  // A program changing the content from another thread holds the lock: this scroll is laid out
  // with the next one.
  const LockAttempt attempt(lock());
  if (!attempt.held()) return;
  end_edit_on_scroll();
  m_view->scrolled(view_host(), position);
  layout_variant();
  paint(PAINT_FULL);
}

void ListTable::fire_scroll_event(std::int32_t position) {
  ListEvents& e = m_events;
  if (!e.scroll_event) return;
  const ListGeometry& g = m_view->geometry();
  // At the very start of both bars the flag of the scroll before stands; else it tells a position
  // other than the horizontal bar's last one.
  const bool at_start = position == 1 && g.last_hpos == 1 && g.last_vpos == 1;
  e.last_scroll_flag = at_start ? e.last_scroll_flag : position != g.last_hpos;
  e.scroll_event.call(get_host_window(), position, g.last_hpos, g.last_vpos, e.last_scroll_flag ? 1 : 0);
}

void ListTable::on_window_end() {
  m_tooltip.destroy();

  // What the window's end takes back to zero; the look options not in these records (the font,
  // the item offsets, the plain item fill and frame, the corner radius, the selected frame, the
  // button options) and the cell edit stay for a later creation on the same object.
  static_cast<ListWindowStyle&>(m_style) = LIST_STYLE_AT_WINDOW_END;
  m_style.element_skin.clear();
  static_cast<ListWindowColours&>(m_colours) = LIST_COLOURS_AT_WINDOW_END;
  static_cast<ListSelectedItems&>(m_selection) = {};
  // The routines; the image-click switch and the last scroll flag are not routines and stay.
  static_cast<ListRoutines&>(m_events) = {};

  m_column_drag = ListColumnDrag{};
  m_paint_guards = ListPaintGuards{};
  m_model.reset(ListVariant::List);
  m_view.replace(m_view->at_window_end());
}

}  // namespace toolkit
