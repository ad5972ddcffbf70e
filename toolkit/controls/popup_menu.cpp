// PopupMenu: the object, the item list and the look.
#include "toolkit/controls/popup_menu.h"

#include <utility>

#include "platform/win/cursor_files.h"
#include "platform/win/user.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/controls/popup_menu_state.h"
#include "toolkit/core/builtin_images.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/window/window_cursors.h"

namespace toolkit {
namespace {

// The character after the first "&" of a text; empty when there is none or the "&" ends it.
std::string mnemonic_of(const std::string& text) {
  const std::size_t amp = text.find('&');
  // For "Save &As" the "&" is at 5, so the character at 6, "A", is answered. "Open&" has its "&"
  // at 4 with size 5, and 4 + 1 >= 5 gives the empty string.
  if (amp == std::string::npos || amp + 1 >= text.size()) return {};
  return text.substr(amp + 1, 1);
}

}  // namespace

PopupMenu::PopupMenu() : m_state(std::make_shared<State>()) { m_state->m.default_font_face = default_face(); }
PopupMenu::PopupMenu(std::shared_ptr<State> state) : m_state(std::move(state)) {}
// The source is left with a fresh State, not a null pointer: nearly every method dereferences
// m_state without a test, so a moved-from menu must still have one. It then reads as a menu
// without items.
PopupMenu::PopupMenu(PopupMenu&& other) noexcept : m_state(std::exchange(other.m_state, std::make_shared<State>())) {}
PopupMenu& PopupMenu::operator=(PopupMenu&& other) noexcept {
  // Without this test a menu assigned to itself would destroy its own window.
  if (this != &other) {
    // The old window has to go while m_state still refers to it; the next line replaces that
    // state.
    destroy_window();
    m_state = std::exchange(other.m_state, std::make_shared<State>());
  }
  return *this;
}
PopupMenu::~PopupMenu() {
  if (m_state) destroy_window();
}

PopupMenu PopupMenu::copy() const {
  auto state = std::make_shared<State>();
  // Only the model is copied. The window, cursor, hot item and the hovered and hidden flags sit in
  // State beside it and keep a new State's values.
  state->m = m_state->m;
  // A sub-menu's window carries one PROP_MENU_PARENT, which add_item set to the original menu's
  // window. The copy therefore drops its links; they have to be made again for the copy's own
  // window.
  for (PopupMenuItem& item : state->m.items) item.submenu_window = 0;
  return PopupMenu(std::move(state));
}

std::int32_t PopupMenu::add_item(std::optional<std::int32_t> position, const std::string& text,
                                 const PopupMenuItemOptions& options) {
  State& s = *m_state;
  if (s.window == 0) return 0;
  // The options become the base part of the item as given; the fields the menu adds start at their
  // defaults and are filled in below.
  PopupMenuItem item{options};
  item.text = text;
  item.mnemonic = mnemonic_of(text);
  // The look is taken from the menu's defaults at this moment. The item holds its own values from
  // here on, and set_item changes them per item.
  item.font_face = s.m.default_font_face;
  item.text_colour = s.m.default_text_colour;
  item.font_size = s.m.default_font_size;
  item.font_style = s.m.default_font_style;
  if (item.submenu_window != 0) {
    // The link is stored both ways: the item names the sub-menu's window, and that window names
    // this one. Setting the property again replaces the earlier value, so a sub-menu linked from
    // two menus names the later one.
    win::SetPropA(item.submenu_window, PROP_MENU_PARENT, static_cast<win::HANDLE>(s.window));
  }
  std::int32_t result = -1;
  // Positions count from 1, the vector from 0. With three items, position 2 inserts at offset 1
  // and answers 2, the former second item becoming the third; position 4 is out of range, so the
  // item is appended and the answer is -1.
  if (position && s.valid(*position)) {
    s.m.items.insert(s.m.items.begin() + (*position - 1), std::move(item));
    result = *position;
  } else {
    s.m.items.push_back(std::move(item));
  }
  s.layout();
  return result;
}

bool PopupMenu::delete_item(std::int32_t index) {
  State& s = *m_state;
  if (!s.valid(index)) return false;
  s.m.items.erase(s.m.items.begin() + (index - 1));
  // Hot and pressed items are indices: they no longer name what they named.
  s.forget_items();
  s.layout();
  return true;
}

void PopupMenu::clear() {
  State& s = *m_state;
  s.m.items.clear();
  s.forget_items();
}

std::int32_t PopupMenu::count() const { return static_cast<std::int32_t>(m_state->m.items.size()); }

bool PopupMenu::checked(std::int32_t index, std::optional<bool> value) {
  State& s = *m_state;
  if (!s.valid(index)) return false;
  if (value) {
    // A radio item ignores the value itself: passing false still checks it, and the answer below
    // is then true, because it is read back from the item.
    if (s.item(index).radio) {
      check_radio(index);
    } else {
      s.item(index).checked = *value;
    }
  }
  return s.item(index).checked;
}

void PopupMenu::check_radio(std::int32_t index) {
  State& s = *m_state;
  if (!s.valid(index)) return;
  // Walks away from the chosen item one step at a time and stops at a separator or at either end
  // of the list, where valid() fails. Items that are not radio items are passed over with their
  // check marks kept.
  const auto uncheck_until_separator = [&s](std::int32_t from, std::int32_t step) {
    for (std::int32_t i = from; s.valid(i) && !s.item(i).separator; i += step) {
      if (s.item(i).radio) s.item(i).checked = false;
    }
  };
  // With radio items 1 and 2, a separator at 3 and a radio item at 4, checking 2 clears item 1 and
  // stops at index 0; the upward walk stops at once on 3, so item 4 keeps its mark.
  uncheck_until_separator(index - 1, -1);
  uncheck_until_separator(index + 1, 1);
  s.item(index).checked = true;
}

bool PopupMenu::disabled(std::int32_t index, std::optional<bool> value) {
  State& s = *m_state;
  if (!s.valid(index)) return false;
  store_given(s.item(index).disabled, value);
  return s.item(index).disabled;
}

bool PopupMenu::item_hidden(std::int32_t index, std::optional<bool> value) {
  State& s = *m_state;
  if (!s.valid(index)) return false;
  if (value) {
    s.item(index).hidden = *value;
    // Rectangles and the window's size come from layout(), so they are worked out again whenever a
    // value is given, even one equal to the old.
    s.layout();
  }
  return s.item(index).hidden;
}

bool PopupMenu::set_item_text(std::int32_t index, std::optional<std::string> text, std::optional<std::int32_t> icon_index) {
  State& s = *m_state;
  if (!s.valid(index)) return false;
  // An empty string is a given text and blanks the item; only a missing optional keeps the old
  // one.
  if (text) s.item(index).text = std::move(*text);
  store_given(s.item(index).icon_index, icon_index);
  return true;
}

std::string PopupMenu::item_text(std::int32_t index) const {
  return m_state->valid(index) ? m_state->item(index).text : std::string();
}
std::int32_t PopupMenu::item_icon(std::int32_t index) const {
  return m_state->valid(index) ? m_state->item(index).icon_index : 0;
}
win::RECT PopupMenu::item_rect(std::int32_t index) const {
  return m_state->valid(index) ? m_state->item(index).rect : win::RECT{};
}
bool PopupMenu::set_item_id(std::int32_t index, std::int32_t id) {
  if (!m_state->valid(index)) return false;
  m_state->item(index).id = id;
  return true;
}
std::int32_t PopupMenu::item_id(std::int32_t index) const {
  return m_state->valid(index) ? m_state->item(index).id : 0;
}
std::string PopupMenu::item_shortcut(std::int32_t index, std::optional<std::string> text) {
  if (!m_state->valid(index)) return {};
  if (text) m_state->item(index).shortcut_text = std::move(*text);
  return m_state->item(index).shortcut_text;
}

PopupMenuItem PopupMenu::item_record(std::int32_t index, const std::optional<PopupMenuItem>& record) {
  State& s = *m_state;
  if (!s.valid(index)) return record.value_or(PopupMenuItem{});
  // The record replaces the whole item, including its rectangle, mnemonic and sub-menu link. These
  // are taken as they stand: the mnemonic is not searched for again and no property is set on the
  // sub-menu's window.
  store_given(s.item(index), record);
  return s.item(index);
}

// This refers to the live list, so adding or deleting items can invalidate references and
// iterators taken from it.
const std::vector<PopupMenuItem>& PopupMenu::items() const { return m_state->m.items; }

void PopupMenu::set_style(const PopupMenuStyle& style) {
  PopupMenuModel& m = m_state->m;
  store_given(m.item_height, style.item_height);
  store_given(m.back_skin, style.back_skin);
  store_given(m.border_colour, style.border_colour);
  store_given(m.corner_radius, style.corner_radius);
  store_given(m.hot_back_colour, style.hot_back_colour);
  store_given(m.back_colour, style.back_colour);
  store_given(m.hot_text_colour, style.hot_text_colour);
  store_given(m.back_alpha, style.back_alpha);
  if (style.icon_column_shown) {
    m.icon_column_shown = *style.icon_column_shown;
    // Not given back when the column is switched on again.
    if (!m.icon_column_shown) m.icon_column_width = 0;
  }
  store_given(m.icon_column_colour, style.icon_column_colour);
  store_given(m.icon_column_alpha, style.icon_column_alpha);
  store_given(m.hot_back_alpha, style.hot_back_alpha);
  store_given(m.border_alpha, style.border_alpha);
  m.text_gap = style.text_gap.value_or(MENU_TEXT_GAP);
  m.separator_colour = style.separator_colour;
  m.separator_alpha = style.separator_alpha;
  // Must follow the stores above: a ready skin overrides the corner radius given in the same call.
  // The test is on the menu's stored skin, so one set by an earlier call still wins: with a skin
  // radius of 4, a later style asking for 8 ends at 4.
  if (m.back_skin.is_ready()) {
    m.corner_radius = m.back_skin.corner_radius();
    m.border_width = m.back_skin.border_width();
  }
  // Comes last so that the rectangles are worked out from the new item height, text gap and border
  // width together.
  m_state->layout();
}

void PopupMenu::set_item(std::optional<std::int32_t> index, const PopupMenuItemFont& font) {
  State& s = *m_state;
  const auto apply = [&font](PopupMenuItem& item) {
    store_given(item.font_face, font.face);
    store_given(item.font_size, font.size);
    store_given(item.font_style, font.style);
    store_given(item.text_colour, font.text_colour);
    if (font.glow_colour) {
      // Three cases: no colour given leaves the glow as it is, -1 switches it off but keeps the
      // stored colour, and any other value, 0 included, switches it on and stores that colour.
      item.glow = *font.glow_colour != -1;
      if (item.glow) item.glow_colour = *font.glow_colour;
    }
  };
  if (index) {
    if (s.valid(*index)) apply(s.item(*index));
    // An index that is given but out of range changes nothing; it must not fall through to the
    // loop over every item.
    return;
  }
  // Only items already in the list are changed. The menu's default font fields stay, so an item
  // added later starts from those.
  for (PopupMenuItem& item : s.m.items) apply(item);
}

void PopupMenu::set_icon_size(std::int32_t width, std::int32_t height) {
  m_state->m.icon_width = width;
  m_state->m.icon_height = height;
}

void PopupMenu::set_check_image(const Bytes& image) { builtin_images().menu_check_image = image; }

win::HCURSOR PopupMenu::set_cursor(std::int32_t number, const std::string& path, const Bytes& bytes) {
  State& s = *m_state;
  win::HCURSOR cursor = 0;
  // The first usable source decides and there is no falling back: a path that fails to load
  // answers 0 even when bytes or a number were also given. Zero or one byte counts as no bytes and
  // leads to the standard cursor.
  if (!path.empty()) {
    cursor = win::LoadCursorFromFileA(path.c_str());
  } else if (bytes.size() >= 2) {
    cursor = cursor_from_bytes(bytes);
  } else {
    cursor = load_system_cursor(number);
  }
  // A failed load leaves both the window class and the stored cursor as they were.
  if (cursor == 0) return 0;
  // This changes the cursor for the whole window class. Each menu's class name carries its own
  // WindowTable index, so other menus keep theirs. Before create() there is no class to change and
  // the cursor is only stored.
  if (s.window != 0) win::SetClassLongA(s.window, win::GCL_HCURSOR, static_cast<win::LONG>(cursor));
  s.cursor = cursor;
  return cursor;
}

void PopupMenu::set_click_handler(support::Routine routine) { m_state->m.click_event.set(std::move(routine)); }
void PopupMenu::when_clicked(std::function<void(std::int32_t item)> callback) {
  m_state->m.click_event.when(std::move(callback));
}
void PopupMenu::set_message_hook(support::Routine routine, std::int32_t phase) {
  m_state->m.message_hook = std::move(routine);
  m_state->m.hook_phase = phase;
}
void PopupMenu::set_custom_draw(support::Routine routine, std::int32_t flag) {
  m_state->m.custom_draw_routine = std::move(routine);
  m_state->m.custom_draw_flag = flag;
}
void PopupMenu::set_before_close(support::Routine routine) { m_state->m.before_close_event.set(std::move(routine)); }
void PopupMenu::when_closing(std::function<bool()> keep_open) {
  m_state->m.before_close_event.when(std::move(keep_open));
}
bool PopupMenu::is_hovered() const { return m_state->hovered; }
bool PopupMenu::close_on_leave(std::optional<bool> value) {
  // popup() stores into this same setting when it is given a value, so the later of the two calls
  // decides.
  store_given(m_state->m.close_on_leave, value);
  return m_state->m.close_on_leave;
}

std::int32_t PopupMenu::hot_item() const { return m_state->hot_item; }
bool PopupMenu::is_hidden() const { return m_state->hidden; }

}  // namespace toolkit
