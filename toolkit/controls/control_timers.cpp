// ControlBase: the control's thread timers, the animation queue that fades prepared pictures into
// its layer, its callbacks in the host's WindowRecord and the cache of callbacks of its class's own
// operations.
#include <algorithm>
#include <utility>

#include "platform/win/gdi.h"
#include "platform/win/gdi_handles.h"
#include "platform/win/user.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/window_table.h"
#include "toolkit/render/compositor.h"

namespace toolkit {

namespace {

// Above this alpha the next frame is the last one, an opaque copy.
constexpr std::int32_t LAST_BLENDED_ALPHA = 200;
constexpr std::int32_t FINAL_ALPHA = 255;
// The number a control's record knows its animation timer by (its other timers carry its index).
constexpr std::int32_t ANIMATION_TIMER_NUMBER = 0;

struct Extent {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const Extent&, const Extent&) = default;
};

// The size of the host window's parent window; nothing without one.
Extent parent_window_extent(win::HWND host) {
  const win::HWND parent = host != 0 ? win::GetParent(host) : 0;
  win::RECT r{};
  if (parent == 0 || win::GetWindowRect(parent, &r) == 0) return {};
  return {r.right - r.left, r.bottom - r.top};
}

// Where the control's picture sits in its layer: a layer framed by a mouse-state effect is larger
// than the control by the frame on every side.
win::POINT picture_origin(win::HDC layer, std::int32_t width, std::int32_t height) {
  win::RECT surface{};
  win::GetClipBox(layer, &surface);
  return {std::max(0, (surface.right - surface.left - width) / 2),
          std::max(0, (surface.bottom - surface.top - height) / 2)};
}

// One of the control's callbacks in its host's WindowRecord; empty when it is not on a managed
// window.
MethodThunk own_thunk(const ControlBase& control, MethodThunk ControlThunks::*which) {
  if (control.control_record() == nullptr) return {};
  const ControlThunks* thunks = window_record_of(control.get_host_window())->thunks(control.get_index());
  return thunks != nullptr ? thunks->*which : MethodThunk{};
}

}  // namespace

// --- Timers -----------------------------------------------------------------------------------

win::UINT_PTR ControlBase::start_timer(std::int32_t interval_ms) {
  const MethodThunk thunk = timer_thunk();
  if (!thunk) return 0;
  return start_timer(interval_ms, thunk.timer_proc());
}

win::UINT_PTR ControlBase::start_timer(std::int32_t interval_ms, const win::TIMERPROC& routine) {
  ControlRecord* record = control_record();
  if (record == nullptr) return 0;
  // The system picks the id: asking for one could only take over a timer that another holds.
  const win::UINT_PTR id = win::SetTimer(0, 0, static_cast<win::UINT>(std::max(0, interval_ms)), routine);
  if (id != 0) record->timers.push_back({get_index(), id});
  return id;
}

void ControlBase::stop_timer(win::UINT_PTR timer_id) {
  if (timer_id == 0) return;
  win::KillTimer(0, timer_id);
  if (ControlRecord* record = control_record()) {
    std::erase_if(record->timers, [timer_id](const TimerEntry& t) { return t.timer_id == timer_id; });
  }
}

void ControlBase::stop_animation_timer() {
  stop_timer(std::exchange(m_animation_timer, 0));
}

// --- The animation queue ---------------------------------------------------------------------

std::int32_t ControlBase::first_finished_animation() const {
  for (std::size_t i = 0; i < m_animations.size(); ++i) {
    if (m_animations[i].finished) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

std::int32_t ControlBase::find_animation(std::int32_t id) const {
  for (std::size_t i = 0; i < m_animations.size(); ++i) {
    if (!m_animations[i].finished && m_animations[i].id == id) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

void ControlBase::DeleteAnimationImages::operator()(std::vector<AnimationEntry>& queue) const {
  for (AnimationEntry& entry : queue) delete_dc(std::exchange(entry.source_dc, win::HDC{0}));
}

void ControlBase::drop_animations() {
  for (AnimationEntry& entry : m_animations) delete_dc(std::exchange(entry.source_dc, win::HDC{0}));
  m_animations.clear();
}

bool ControlBase::queue_animation(win::HDC source, const AnimationOptions& options) {
  if (source == 0) return false;
  // From here on the picture is the queue's, whatever happens.
  win::UniqueDc picture(source);
  if (is_disabled() != 0) return false;
  const std::int32_t id = options.id.value_or(1);
  const Extent parent = parent_window_extent(get_host_window());
  // A running animation of the same id shows its final picture first.
  stop_animations(id);
  std::int32_t index = first_finished_animation();
  if (index == 0) {
    m_animations.emplace_back();
    index = static_cast<std::int32_t>(m_animations.size());
  }
  AnimationEntry& entry = m_animations[static_cast<std::size_t>(index - 1)];
  entry = AnimationEntry{
      .id = id,
      .finished = false,
      .source_dc = 0,
      // A negative alpha would reach the blend as its low byte: it starts invisible instead.
      .alpha = std::max(0, options.start_alpha.value_or(ANIMATION_ALPHA_STEP)),
      .clip_radius = options.corner_radius.value_or(0),
      .x = options.x.value_or(0),
      .y = options.y.value_or(0),
      .width = options.width.value_or(width()),
      .height = options.height.value_or(height()),
      .parent_width = parent.width,
      .parent_height = parent.height,
  };
  if (window_index_of(get_host_window()) < 1) {
    m_animations.erase(m_animations.begin() + (index - 1));
    return false;
  }
  entry.source_dc = picture.release();
  draw_animation_step(index);
  refresh();
  if (m_animation_timer == 0) {
    const MethodThunk thunk = animation_timer_thunk();
    if (thunk) {
      m_animation_timer = win::SetTimer(0, 0, static_cast<win::UINT>(std::max(0, options.period_ms.value_or(ANIMATION_PERIOD_MS))),
                                        thunk.timer_proc());
    }
    if (m_animation_timer != 0) {
      if (ControlRecord* record = control_record()) record->timers.push_back({ANIMATION_TIMER_NUMBER, m_animation_timer});
    }
  }
  return true;
}

bool ControlBase::draw_animation_step(std::int32_t index) {
  if (index < 1 || index > static_cast<std::int32_t>(m_animations.size())) return false;
  if (m_animations[static_cast<std::size_t>(index - 1)].finished) return false;
  if (is_disabled() != 0) {
    // No final copy: the layer keeps the last frame until the control is painted again.
    stop_animation_timer();
    drop_animations();
    refresh();
    return false;
  }
  AnimationEntry& entry = m_animations[static_cast<std::size_t>(index - 1)];
  const ControlRecord* record = control_record();
  const win::HDC layer = record != nullptr ? record->layer_dc : 0;
  const std::int32_t w = width();
  const std::int32_t h = height();
  const win::POINT origin = layer != 0 ? picture_origin(layer, w, h) : win::POINT{0, 0};
  const Extent parent = parent_window_extent(get_host_window());
  if (entry.clip_radius > 0 && layer != 0) {
    const win::UniqueRegion clip(win::CreateRoundRectRgn(origin.x, origin.y, origin.x + w + 1, origin.y + h + 1,
                                                         entry.clip_radius, entry.clip_radius));
    win::SelectClipRgn(layer, clip.get());
  }
  if (entry.alpha > LAST_BLENDED_ALPHA) entry.alpha = FINAL_ALPHA;
  bool drawn = false;
  if (layer != 0) {
    const std::int32_t x = origin.x + entry.x;
    const std::int32_t y = origin.y + entry.y;
    if (entry.alpha == FINAL_ALPHA) {
      entry.finished = true;
      drawn = win::BitBlt(layer, x, y, entry.width, entry.height, entry.source_dc, 0, 0, win::SRCCOPY) != 0;
      delete_dc(std::exchange(entry.source_dc, win::HDC{0}));
    } else {
      drawn = alpha_blend_constant(layer, x, y, entry.width, entry.height, entry.source_dc, 0, 0, entry.width,
                                   entry.height, entry.alpha) != 0;
    }
    if (entry.clip_radius > 0) win::SelectClipRgn(layer, 0);
  }
  if (drawn) {
    entry.alpha += ANIMATION_ALPHA_STEP;
    if (parent != Extent{entry.parent_width, entry.parent_height}) {
      // The window's parent changed size: the control is painted anew instead.
      stop_animations();
      redraw();
    }
    return true;
  }
  // A frame that cannot be drawn ends its animation with the final copy, if that can be made.
  if (!entry.finished && layer != 0 && entry.source_dc != 0) {
    win::BitBlt(layer, origin.x + entry.x, origin.y + entry.y, entry.width, entry.height, entry.source_dc, 0, 0,
                win::SRCCOPY);
  }
  entry.alpha = FINAL_ALPHA;
  entry.finished = true;
  delete_dc(std::exchange(entry.source_dc, win::HDC{0}));
  return false;
}

void ControlBase::stop_animations(std::optional<std::int32_t> id) {
  if (id.has_value()) {
    const std::int32_t index = find_animation(*id);
    if (index == 0) return;
    m_animations[static_cast<std::size_t>(index - 1)].alpha = FINAL_ALPHA;
    draw_animation_step(index);
    return;
  }
  stop_animation_timer();
  // Only an animation still running changes the layer (its final picture): the window is shown
  // again only then.
  bool finished_one = false;
  // A frame may empty the queue: the length is read again at every step.
  for (std::size_t i = 0; i < m_animations.size(); ++i) {
    if (m_animations[i].finished) continue;
    m_animations[i].alpha = FINAL_ALPHA;
    draw_animation_step(static_cast<std::int32_t>(i + 1));
    // A control that became disabled empties the queue and shows itself at once.
    if (i < m_animations.size() && m_animations[i].finished) finished_one = true;
  }
  drop_animations();
  if (finished_one) refresh();
}

void ControlBase::on_animation_timer(win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {
  if (control_record() == nullptr) {
    // The control left its window: nothing is drawn any more.
    stop_animation_timer();
    drop_animations();
    return;
  }
  const std::size_t count = m_animations.size();
  std::size_t finished = 0;
  for (std::size_t i = 0; i < count; ++i) {
    draw_animation_step(static_cast<std::int32_t>(i + 1));
    if (i >= m_animations.size()) {
      finished = m_animations.size();
      break;
    }
    if (m_animations[i].finished) ++finished;
  }
  if (finished == m_animations.size()) {
    stop_animation_timer();
    drop_animations();
  }
  refresh();
}

// --- Callbacks ---------------------------------------------------------------------------------


MethodThunk ControlBase::message_thunk() { return own_thunk(*this, &ControlThunks::message); }
MethodThunk ControlBase::timer_thunk() { return own_thunk(*this, &ControlThunks::timer); }
MethodThunk ControlBase::animation_timer_thunk() { return own_thunk(*this, &ControlThunks::animation_timer); }
MethodThunk ControlBase::aux_thunk() { return own_thunk(*this, &ControlThunks::aux); }
MethodThunk ControlBase::paint_thunk() { return own_thunk(*this, &ControlThunks::paint); }

MethodThunk ControlBase::method_thunk(std::int32_t method_number, std::int32_t arg_count) {
  for (const ThunkCacheEntry& cached : m_thunk_cache) {
    if (cached.method_number == method_number) return cached.thunk;
  }
  // A number the class does not have is remembered as no callback too: the first request's
  // answer holds for that number.
  MethodThunk thunk;
  if (method_number >= 1) thunk = make_method_thunk(static_cast<Slot>(FIRST_CONTROL_SLOT + method_number - 1), arg_count);
  m_thunk_cache.push_back({method_number, arg_count, thunk});
  return thunk;
}

void ControlBase::free_thunks() {
  // The control's own timers end with it, so that no tick reaches the object once it is reused.
  // Its record may already be marked free by now.
  WindowRecord* window = window_record_of(get_host_window());
  if (ControlRecord* record = window != nullptr ? window->control(get_index()) : nullptr;
      record != nullptr && record->control_object == id()) {
    for (const TimerEntry& t : record->timers) win::KillTimer(0, t.timer_id);
    record->timers.clear();
  }
  m_thunk_cache.clear();
  drop_animations();
  m_animation_timer = 0;
  m_aux_value = 0;
  m_unbound_font = FontSpec{};
  m_back_colour = 0;
  m_second_colour = 0;
  release_cursor();
  m_saved_host_proc = 0;
  m_type_text.clear();
  reset();
}

}  // namespace toolkit
