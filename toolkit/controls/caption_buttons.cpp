/*
 * Builds, replaces and looks up the row of image buttons at the right of a skinned window's
 * caption. Each window object holds one slot with its ToolBar; a build takes the old bar off,
 * measures the wanted buttons, then creates the bar and inserts them from left to right. The seam
 * methods look the bar up anew on each call and give an empty or zero answer, or do nothing, when
 * it is not on the window. The seam itself is put among the window layers by a start-up step that
 * is registered during static initialisation.
 */
#include "toolkit/controls/caption_buttons.h"

#include "platform/win/user.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/controls/image_list.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/core/builtin_images.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_table.h"
#include "toolkit/window/toolkit_startup.h"
#include "toolkit/window/window_commands.h"
#include "toolkit/window/window_refresh.h"

namespace toolkit {
namespace {

// A window's caption bar, owned by the window object.
struct CaptionBarSlot final : CaptionBarState {
  ToolBar bar;
};

// The left-to-right order of the buttons.
constexpr std::int32_t BUTTON_ORDER[] = {CAPTION_SKIN, CAPTION_MENU, CAPTION_MINIMIZE, CAPTION_MAXIMIZE, CAPTION_CLOSE};

// The window's slot, made when `make` is set; null otherwise.
CaptionBarSlot* slot_of(SkinWindow& window, bool make) {
  // A reference, so the new slot is stored in the window itself. The cast below is unchecked:
  // whatever is stored in this state has to be a CaptionBarSlot.
  std::unique_ptr<CaptionBarState>& state = window.caption_bar_state();
  if (!state && make) state = std::make_unique<CaptionBarSlot>();
  return static_cast<CaptionBarSlot*>(state.get());
}

// Compares handles because the slot belongs to the window object and can outlast the native window
// its bar was made on. The last test keeps two zero handles from counting as a match.
bool on_window(SkinWindow& window, ToolBar& bar) {
  return bar.has_host_window() != 0 && bar.get_host_window() == window.hwnd() && window.hwnd() != 0;
}

// Takes the bar off its window; a bar whose window is gone is replaced by a new object.
void remove_bar(SkinWindow& window) {
  CaptionBarSlot* slot = slot_of(window, false);
  if (slot == nullptr || slot->bar.has_host_window() == 0) return;
  if (on_window(window, slot->bar)) slot->bar.fire_destroy();
  // Catches a bar skipped above because it sits on another handle, and one that still reports a
  // host after its destruction. The assignment frees the old slot, so pointers to it or its bar
  // are dead from here on.
  if (slot->bar.has_host_window() != 0) window.caption_bar_state() = std::make_unique<CaptionBarSlot>();
}

// The width the buttons of the set take in a style.
std::int32_t bar_width(std::int32_t style, std::int32_t buttons) {
  std::int32_t total = 0;
  for (const std::int32_t bit : BUTTON_ORDER) {
    if ((buttons & bit) == 0) continue;
    // With an unknown style the set of close alone measures 0, and set_caption_buttons then makes
    // no bar.
    if (const CaptionButtonLayout* layout = caption_button_layout(style, bit)) {
      total += layout->width;
    } else if (bit != CAPTION_CLOSE) {
      // Unknown styles still reserve room for every button but close.
      total += caption_button_layout(CAPTION_STYLE_STRIP, bit)->width;
    }
  }
  return total;
}

}  // namespace

// Never makes a slot. Don't keep the pointer across a rebuild, which may replace the slot holding
// the bar.
ToolBar* caption_tool_bar(SkinWindow& window) {
  CaptionBarSlot* slot = slot_of(window, false);
  return slot != nullptr && on_window(window, slot->bar) ? &slot->bar : nullptr;
}

void set_caption_buttons(SkinWindow& window, std::int32_t buttons) {
  SkinWindowFields& f = window.fields();
  // Comes before the early return below, so that a set without width still loses its old bar.
  remove_bar(window);
  f.caption_buttons = buttons;
  const std::int32_t style = f.caption_button_style;
  const std::int32_t total = bar_width(style, buttons);
  // Leaves the tracking limits as they stand.
  if (total == 0) return;
  const std::int32_t b = f.border_width;

  // Any other style gets no bar, yet its reserved width still counts in the tracking limits set at
  // the end.
  if (style == CAPTION_STYLE_STRIP || style == CAPTION_STYLE_FRAMED) {
    ImageList images;
    if (style == CAPTION_STYLE_STRIP) {
      images.load(builtin_images().caption_sprites, CAPTION_STRIP_KEY_COLOUR);
    } else {
      images.load(builtin_images().caption_sprites_alt);
    }
    win::RECT client{};
    win::GetClientRect(window.hwnd(), &client);
    // Fetched only now, since remove_bar may have replaced the slot.
    ToolBar& bar = slot_of(window, true)->bar;
    const std::int32_t top = style == CAPTION_STYLE_STRIP ? b - 2 : b - 3;
    // The bar reaches 2 pixels into the right border: with a client width of 400, buttons 120 wide
    // and a border of 4, left is 278 and the bar ends at 398.
    if (bar.create(window.hwnd(), images,
                   {.place = {.left = client.right - total - b + 2,
                              .top = top,
                              .width = total,
                              .height = CAPTION_BAR_HEIGHT}}) > 0) {
      // Cleared first, so that a set without the maximise button doesn't keep the index from an
      // earlier bar.
      f.maximize_button_index = 0;
      for (const std::int32_t bit : BUTTON_ORDER) {
        if ((buttons & bit) == 0) continue;
        // A window maximised already shows the restore look on its maximise button.
        const bool restore = bit == CAPTION_MAXIMIZE && win::IsZoomed(window.hwnd()) != 0;
        // Used without a null test, so both styles admitted above need a layout for each button in
        // BUTTON_ORDER.
        const CaptionButtonLayout* layout = restore ? caption_restore_layout(style) : caption_button_layout(style, bit);
        const std::int32_t position = bar.insert_button({.normal = layout->frames.normal,
                                                         .hot = layout->frames.hot,
                                                         .pressed = layout->frames.pressed,
                                                         .disabled = layout->frames.disabled,
                                                         .tip = layout->tip});
        if (bit == CAPTION_MAXIMIZE) f.maximize_button_index = position;
      }
      const MethodThunk action = window.method_thunk(1, 3);
      bar.set_click_handler(action.routine());
      // Drawn above and hit-tested before the window's other controls.
      bar.topmost(true);
    }
  }
  // Also reached when creating the bar failed. Buttons 120 wide and a border of 4 give a minimum
  // width of 128.
  set_track_limits(window, total + 2 * b, CAPTION_MIN_TRACK_HEIGHT, std::nullopt, std::nullopt, std::nullopt);
}

void set_caption_style(SkinWindow& window, std::optional<std::int32_t> buttons, std::optional<std::int32_t> style) {
  // Stored before the build, which reads the style from the window's fields. Given alone, a style
  // rebuilds nothing and waits for the next build.
  store_given(window.fields().caption_button_style, style);
  if (buttons) set_caption_buttons(window, *buttons);
  refresh(window);
}

// Unlike set_caption_style, this doesn't refresh the window; that is left to the caller.
void rebuild_caption_buttons(SkinWindow& window, std::int32_t buttons, std::optional<std::int32_t> style) {
  store_given(window.fields().caption_button_style, style);
  set_caption_buttons(window, buttons);
}

win::RECT caption_bar_rect(SkinWindow& window) {
  if (window_index_of(window.hwnd()) < 1) return {};
  const ToolBar* bar = caption_tool_bar(window);
  return bar != nullptr ? bar->get_bounds() : win::RECT{};
}

// The record index is not needed, as the bar is found through the window object.
void ToolBarCaptionBar::build(SkinWindow& window, std::int32_t, std::int32_t buttons) {
  set_caption_buttons(window, buttons);
}

bool ToolBarCaptionBar::has_host_window(SkinWindow& window) { return caption_tool_bar(window) != nullptr; }

std::int32_t ToolBarCaptionBar::width(SkinWindow& window) {
  ToolBar* bar = caption_tool_bar(window);
  return bar != nullptr ? bar->width() : 0;
}

void ToolBarCaptionBar::set_position(SkinWindow& window, std::int32_t left, std::int32_t top) {
  if (ToolBar* bar = caption_tool_bar(window)) bar->set_bounds({.left = left, .top = top});
}

std::string ToolBarCaptionBar::button_tip(SkinWindow& window, std::int32_t button) {
  ToolBar* bar = caption_tool_bar(window);
  return bar != nullptr ? bar->button_tip(button) : std::string();
}

void ToolBarCaptionBar::set_button(SkinWindow& window, std::int32_t button, const CaptionButtonLook& look) {
  ToolBar* bar = caption_tool_bar(window);
  if (bar == nullptr) return;
  bar->set_button(button, {.normal = look.normal,
                           .hot = look.hover,
                           .pressed = look.pressed,
                           .disabled = look.disabled,
                           .tip = look.tip,
                           .redraw = look.redraw.value_or(true)});
}

void install_caption_bar() {
  // Never destroyed, like the other layers: windows alive at exit are torn down through it.
  static ToolBarCaptionBar* const bar = new ToolBarCaptionBar;
  // Starts from the installed layers because the whole set is handed back; an empty set would drop
  // the other layers.
  WindowLayers layers = installed_window_layers();
  layers.caption_bar = bar;
  exchange_window_layers(layers);
}

namespace {
// The constant exists for the side effect of its initialiser and is not read afterwards.
[[maybe_unused]] const bool caption_bar_step_added = add_startup_step(&install_caption_bar);
}  // namespace

}  // namespace toolkit

extern "C" void velmora_link_caption_bar() {}
