// DropDownList: creation, the items and the setters.
#include "toolkit/listtable/drop_down_list.h"

#include <algorithm>
#include <utility>

#include "platform/win/user.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/core/builtin_images.h"
#include "toolkit/core/font_values.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/window_table.h"

namespace toolkit {
namespace {

// The arrow shared by every drop-down list; empty until the first creation or replacement.
Bytes& shared_arrow() {
  static Bytes arrow;
  return arrow;
}

// The list font's size when none is given.
constexpr std::int32_t LIST_FONT_DEFAULT_SIZE = 14;

}  // namespace

DropDownList::DropDownList() = default;
DropDownList::~DropDownList() {
  // The pop-up and its table call back into this object: they go first.
  const std::unique_ptr<SkinWindow>& window = m_list_window;
  // The window object is missing when list_window() was never called, and its handle may already
  // be dead; both are checked before DestroyWindow.
  if (window && window->hwnd() != 0 && win::IsWindow(window->hwnd()) != 0) win::DestroyWindow(window->hwnd());
}

void DropDownList::release_members() {
  m_state.items.clear();
  m_state.box.icon.clear();
  m_grey_arrow.clear();
  m_list_font = FontSpec{};
  ControlBase::release_members();
}

// Fetches the built-in arrow only while the shared one is empty. The reference is to the shared
// image itself, so its content changes with a later set_arrow_image.
const Bytes& DropDownList::arrow_image() {
  Bytes& arrow = shared_arrow();
  if (arrow.empty()) arrow = builtin_images().dropdown_arrow_image;
  return arrow;
}

// Reaches every list at once; an empty image brings the built-in arrow back at the next
// arrow_image call.
void DropDownList::set_arrow_image(const Bytes& image) { shared_arrow() = image; }

SkinWindow& DropDownList::list_window() {
  std::unique_ptr<SkinWindow>& window = m_list_window;
  if (!window) window = std::make_unique<SkinWindow>();
  return *window;
}

ListTable& DropDownList::list_table() {
  std::unique_ptr<ListTable>& table = m_list_table;
  if (!table) table = std::make_unique<ListTable>();
  return *table;
}

std::int32_t DropDownList::create(win::HWND host, const CreateOptions& o) {
  Placement place = o.place.sized(CreateOptions::DEFAULT_SIZE);
  // sized() must have filled in the height, since it is dereferenced without a test; a smaller one
  // is raised to the minimum.
  place.height = std::max(DROP_DOWN_MIN_HEIGHT, *place.height);
  m_list_vscroll_shown = o.vscroll;
  // Only an answer of 0 refuses; by then just the scroll bar choice has been stored, and the look,
  // box and selection keep their values.
  if (const std::optional<std::int32_t> answer = creation_answer(host); answer && *answer == 0) return 0;

  m_list_look = o.list;
  m_state.box = o.box;
  m_box_text_line_align = 1;
  m_box_text_align = 0;
  m_box_border_alpha = o.border_alpha;
  m_state.box_border_width = o.skin != nullptr && o.skin->is_ready() ? o.skin->border_width() : 1;
  m_state.current_index = -1;
  if (o.arrow_image) set_arrow_image(*o.arrow_image);

  const std::int32_t index = create_control(host, {.place = place,
                                                   .caption = o.text,
                                                   .back_colour = o.back_colour,
                                                   .second_colour = o.back_alpha,
                                                   .focusable = true,
                                                   .skin = o.skin,
                                                   .type = CT_DROPDOWN});
  if (index == 0) return 0;
  layout();
  // Highlight values are reset here, so set_highlight has to come after create to last; the inner
  // edit takes its selection colours from these.
  m_state.highlight_colour = DROP_DOWN_HIGHLIGHT_COLOUR;
  m_state.highlight_alpha = 255;
  // Only a box that is not list-only gets the inner edit. Its rectangle is read from text_area
  // after layout() has run.
  if (!m_state.box.list_only) {
    const FontSpec font = resolve_theme_font();
    TextEdit& edit = m_inner_edit;
    const win::RECT& t = m_state.text_area;
    edit.create(host, {.place = {.parent = index,
                                 .left = t.left,
                                 .top = t.top,
                                 .width = t.right - t.left,
                                 .height = t.bottom - t.top},
                       .text = o.text,
                       .back_colour = -1,
                       .background_alpha = 0,
                       .border = m_list_frame_shown,
                       .border_colour = m_state.box.border_colour,
                       .alignment = o.text_align,
                       .settings = {.selection_colour = m_state.highlight_colour,
                                    .selection_alpha = m_state.highlight_alpha}});
    FontValues edit_font = font_values(font);
    edit_font.size = o.text_size;
    edit.set_font(edit_font);
    edit.when_changed([this] { on_edit_changed(); });
    // set_edit_right_up_handler only stores the routine and this is where it reaches the edit, so
    // it has to be set before create.
    if (m_edit_right_up_event) edit.set_right_up_handler(m_edit_right_up_event.routine());
    edit.redraw();
  }
  return index;
}

std::int32_t DropDownList::create(win::HWND host) { return create(host, CreateOptions{}); }

// ---- items ----

std::int32_t DropDownList::add_item(const std::string& text, const Bytes& icon, std::int32_t data, std::int32_t index,
                                    const std::string& extra_text) {
  DropDownItem item{.icon = icon, .text = text, .data = data, .extra_text = extra_text};
  // -1 appends and answers the new count, which is also the new item's number.
  if (index == -1) {
    m_state.items.push_back(std::move(item));
    return count();
  }
  // Any other index is forced into 1 to count + 1: with three items, 0 inserts at the front and 9
  // becomes 4, the end.
  const std::int32_t at = std::clamp(index, 1, count() + 1);
  m_state.items.insert(m_state.items.begin() + (at - 1), std::move(item));
  return at;
}

std::int32_t DropDownList::delete_item(std::int32_t index) {
  if (!valid_index(index)) return count();
  m_state.items.erase(m_state.items.begin() + (index - 1));
  // Keeps the selection within the list: with three items and the third selected, a deletion moves
  // it to 2. Deleting the sole item while it is selected leaves 0, not the -1 that clear() sets.
  if (m_state.current_index > count()) m_state.current_index = count();
  return count();
}

void DropDownList::clear() {
  m_state.items.clear();
  m_state.current_index = -1;
}

// -1 answers a wrong index but can also be an item's own data, so it does not prove the index
// wrong.
std::int32_t DropDownList::item_data(std::int32_t index) const {
  return valid_index(index) ? item_at(index).data : -1;
}

bool DropDownList::set_item_data(std::int32_t index, std::int32_t data) {
  if (!valid_index(index)) return false;
  item_at(index).data = data;
  return true;
}

// An absent text or icon leaves the old value, while an empty one replaces it. The selected item's
// text is also kept as the caption, so that has to follow the change.
bool DropDownList::set_item(std::int32_t index, std::optional<std::string> text, std::optional<Bytes> icon,
                            bool redraw) {
  if (!valid_index(index)) return false;
  DropDownItem& item = item_at(index);
  if (text) item.text = std::move(*text);
  if (icon) item.icon = std::move(*icon);
  if (index == m_state.current_index) {
    store_caption(item.text);
    if (redraw) paint(PAINT_FULL);
  }
  return true;
}

std::string DropDownList::item_extra_text(std::int32_t index, std::optional<std::string> text) {
  if (!valid_index(index)) return {};
  if (text) item_at(index).extra_text = std::move(*text);
  return item_at(index).extra_text;
}

std::string DropDownList::item_text(std::int32_t index) const {
  return valid_index(index) ? item_at(index).text : std::string();
}

Bytes DropDownList::item_icon(std::int32_t index) const { return valid_index(index) ? item_at(index).icon : Bytes(); }

// Selects the first item that begins with the text, compared byte by byte, so case counts: with
// "Bern" before "Berlin", "Ber" picks "Bern". Without a match the selection stays. An empty text
// is refused because it would match any non-empty item.
std::int32_t DropDownList::find_text(const std::string& text) {
  if (text.empty()) return -1;
  for (std::int32_t i = 1; i <= count(); ++i) {
    const std::string& candidate = item_at(i).text;
    if (candidate.empty() || candidate.compare(0, text.size(), text) != 0) continue;
    m_state.current_index = i;
    if (m_state.box.list_only) {
      // this-> is needed because the parameter text hides the method.
      this->text(candidate);
    } else {
      TextEdit& edit = m_inner_edit;
      edit.set_text(candidate);
    }
    return i;
  }
  return -1;
}

std::int32_t DropDownList::current(std::int32_t index, bool redraw) {
  if (!valid_index(index)) return 0;
  m_state.current_index = index;
  const DropDownItem& item = item_at(index);
  set_icon(item.icon, false);
  if (m_state.box.list_only) {
    if (redraw) {
      text(item.text);
    } else {
      store_caption(item.text);
    }
  } else {
    store_caption(item.text);
    TextEdit& edit = m_inner_edit;
    edit.set_text(item.text, redraw);
  }
  return m_state.current_index;
}

// ---- setters ----

void DropDownList::set_icon(std::optional<Bytes> icon, bool redraw) {
  // No value means no change, while an empty image replaces the icon. layout() comes before
  // place_edit(), so that the edit is placed by the new layout.
  if (!icon) return;
  m_state.box.icon = std::move(*icon);
  layout();
  place_edit();
  if (redraw) paint(PAINT_FULL);
}

// Only stores. create takes the inner edit's border from the frame flag set here, but replaces the
// border colour with that of its own options.
void DropDownList::set_list_style(GridMode grid_mode, bool frame, std::int32_t back_colour, std::int32_t back_alpha,
                                  std::int32_t border_colour) {
  m_list_grid_mode = grid_mode;
  m_list_frame_shown = frame;
  m_list_back_colour = back_colour;
  m_list_back_alpha = back_alpha;
  m_state.box.border_colour = border_colour;
}

void DropDownList::set_grid_colour(std::int32_t colour) { m_list_look.grid_colour = colour; }

void DropDownList::set_highlight(std::int32_t colour, std::optional<std::int32_t> alpha,
                                 std::optional<bool> select_text_on_pick,
                                 std::optional<std::int32_t> selected_text_colour) {
  m_state.highlight_colour = colour;
  store_given(m_state.highlight_alpha, alpha);
  store_given(m_state.select_text_on_pick, select_text_on_pick);
  // Unlike alpha and the pick flag, an absent colour is not kept but becomes 0.
  m_list_selected_text_colour = selected_text_colour.value_or(0);
}

void DropDownList::set_edit_right_up_handler(support::Routine routine) { m_edit_right_up_event.set(std::move(routine)); }

void DropDownList::set_clicks_ignored(bool ignored) { m_clicks_ignored = ignored; }

// create sets these to 1 and 0, so a call before it is lost.
void DropDownList::set_text_alignment(std::optional<std::int32_t> vertical, std::optional<std::int32_t> horizontal) {
  store_given(m_box_text_line_align, vertical);
  store_given(m_box_text_align, horizontal);
}

void DropDownList::set_list_font(const FontSpec& font) {
  m_list_font = font;
  if (m_list_font.face.empty()) m_list_font.face = default_face();
  if (m_list_font.size == 0) m_list_font.size = LIST_FONT_DEFAULT_SIZE;
}

void DropDownList::set_change_event(support::Routine routine) { m_state.change_event.set(std::move(routine)); }
void DropDownList::set_select_event(support::Routine routine) { m_state.select_event.set(std::move(routine)); }
void DropDownList::set_open_event(support::Routine routine) { m_state.open_event.set(std::move(routine)); }
void DropDownList::set_close_event(support::Routine routine) { m_state.close_event.set(std::move(routine)); }

// Turns a window and control index into the list object. The slot may be empty, marked free or
// hold another kind of control; each case ends in false. The event only carries the item number;
// current_index is not changed here.
bool DropDownList::report_pick(win::HWND window, std::int32_t index, std::int32_t item) {
  const WindowRecord* record = window_record_of(window);
  const ControlRecord* control = record != nullptr ? record->control(index) : nullptr;
  auto* list = control != nullptr && !control->is_free ? dynamic_cast<DropDownList*>(UiObject::from_id(control->control_object))
                                                       : nullptr;
  if (list == nullptr) return false;
  list->m_state.select_event.fire(*list, item);
  return true;
}

// A fresh state drops the items, the selection, the icon and the events set by set_change_event to
// set_close_event. The list font, grid mode and the edit's right-up routine lie outside m_state
// and stay.
void DropDownList::reset() { m_state = {}; }

}  // namespace toolkit
