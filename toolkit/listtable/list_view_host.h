// ListViewHost: all that a view of ListTable (list_table_view.h) sees of its control. The parts
// the views read and write are named in the record (the model, the selection, the style and
// colours, the member bars, the paint guards and a divider drag); the control's window-level
// surface (its bounds, layer, custom-draw arguments, refresh and full paint) is its ControlBase;
// and the few steps that stay the control's own (the tip tools, the cursor, the hit records of
// elements and the events it fires) are asked of it by name. The control makes a host over
// itself for each call of its view; the view keeps none. User-interface thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/types.h"
#include "toolkit/base/geometry_records.h"

namespace toolkit {

class ControlBase;
class HScrollBar;
class ListModel;
class VScrollBar;
struct ListCellElement;
struct ListColours;
struct ListColumnDrag;
struct ListHotRecord;
class ListSelection;
struct ListStyle;

// A paint of the control, and one of a row, is running (a paint asked for meanwhile does nothing).
struct ListPaintGuards {
  bool painting = false;
  bool painting_row = false;
};

class ListViewHost {
 public:
  // The control as every control is: bounds, layer, custom-draw arguments, refresh, paint.
  ControlBase& control;
  // The items, columns and cells, whose boxes, element rectangles and measured text boxes the
  // views write.
  ListModel& model;
  // Current, selected, hot and pressed items; the views write the hot cell column.
  ListSelection& selection;
  const ListStyle& style;
  // Painting the background records the control's background colour and alpha here.
  ListColours& colours;
  VScrollBar& vscroll;
  // Laid out by a table only.
  HScrollBar& hscroll;
  ListPaintGuards& paint_guards;
  // A divider drag in the table's header, begun by the view's press.
  ListColumnDrag& column_drag;

  // ---- what the control does for its view ----

  // The whole control painted now, unless the host window has an update pending anyway.
  virtual void redraw_if_needed() const = 0;
  // The tool of row `row` over `area` (control coordinates); an empty area takes it away.
  virtual void sync_row_tool(std::int32_t row, const win::RECT& area) const = 0;
  // A list's item buttons follow the pointer (marks, look and tip).
  virtual void follow_item_buttons(std::int32_t x, std::int32_t y) const = 0;
  virtual void show_cursor(win::HCURSOR cursor) const = 0;
  // A move during a divider drag.
  virtual void drag_divider(std::int32_t x) const = 0;
  // The table's column under a window point; 0 none.
  virtual std::int32_t column_under_point(std::int32_t x, std::int32_t y) const = 0;
  // The element or badge of the hot item under the point into the selection's hit record.
  virtual void find_hit(std::int32_t x, std::int32_t y) const = 0;
  // The element a record names, or null.
  virtual ListCellElement* element_of(const ListHotRecord& record) const = 0;
  // A press on a row's first image fires the image-click event, and the pointer over it shows the
  // hand cursor.
  virtual bool image_click_enabled() const = 0;
  virtual bool point_on_image(std::int32_t item, std::int32_t x, std::int32_t y) const = 0;
  // The hot and press look taken off the hot element; relayout_now lays out.
  virtual void clear_hot_element(bool relayout_now) const = 0;
  // The tip of an element or badge over `local` (control coordinates), and one such tip taken away.
  virtual void set_element_tip(std::int32_t tool, const win::RECT& local, const std::string& text) const = 0;
  virtual void delete_element_tip(std::int32_t tool) const = 0;
  virtual void drop_element_tips() const = 0;
  // The events the view's input fires.
  virtual void fire_header_click(std::int32_t column) const = 0;
  virtual void fire_scroll_event(std::int32_t position) const = 0;

 protected:
  ListViewHost(ControlBase& owner, ListModel& items, ListSelection& selected, const ListStyle& look,
               ListColours& paints, VScrollBar& vbar, HScrollBar& hbar, ListPaintGuards& guards, ListColumnDrag& drag)
      : control(owner),
        model(items),
        selection(selected),
        style(look),
        colours(paints),
        vscroll(vbar),
        hscroll(hbar),
        paint_guards(guards),
        column_drag(drag) {}
  ListViewHost(const ListViewHost&) = delete;
  ListViewHost& operator=(const ListViewHost&) = delete;
  ~ListViewHost() = default;
};

}  // namespace toolkit
