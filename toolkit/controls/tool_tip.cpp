/*
 * Shows hover tips for rectangles of an owner window, using a layered pop-up that it paints
 * itself. ToolTip is a thin shell over a shared State; the owner's messages reach State::watch()
 * through a subclassing procedure, and the pop-up's timers reach State::tip_procedure(). Mouse
 * moves arm the show timer, on_show_timer() checks the pointer again and calls show(), and
 * dismiss() or hide() takes the tip away. The optionals pending, shown and suppressed carry the
 * state from one message to the next. create() must succeed before tools can be added.
 */
#include "toolkit/controls/tool_tip.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/gdi_handles.h"
#include "platform/win/user.h"
#include "toolkit/controls/button_face.h"
#include "toolkit/base/color.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/input_events.h"
#include "toolkit/core/rounded_rect_path.h"
#include "toolkit/graphics/canvas.h"

namespace toolkit {
namespace {

// Timers of the tip window.
constexpr win::UINT_PTR TIMER_SHOW = 1;
constexpr win::UINT_PTR TIMER_POP = 2;

// The look of a tip: the system's info colours, a grey frame, text at 12 pixels.
constexpr std::int32_t DEFAULT_BACK_COLOUR = 0xE1FFFF;
constexpr std::int32_t DEFAULT_TEXT_COLOUR = 0x000000;
constexpr std::int32_t FRAME_COLOUR = 0x767676;
constexpr std::int32_t TEXT_SIZE = 12;
constexpr int PADDING = 4;       // between the frame and the text
constexpr int BALLOON_CORNER = 8;
// Where the tip goes: below the pointer's hot spot, clear of a standard cursor.
constexpr int POINTER_CLEARANCE = 20;
// Layout height when measuring: enough for any tip.
constexpr int UNBOUNDED = 100000;

// The hover delay, the delay between two tools while a tip shows, and how long a tip stays.
win::UINT initial_delay() { return win::GetDoubleClickTime(); }
// With a double-click time of 500 ms a tip waits 500 ms, or 100 ms when the pointer passes from
// one tool to another, and stays for 5000 ms.
win::UINT reshow_delay() { return win::GetDoubleClickTime() / 5; }
win::UINT pop_delay() { return win::GetDoubleClickTime() * 10; }

// Left and top count as inside, right and bottom do not, so adjoining rectangles share no point
// and an empty rectangle contains none.
bool contains(const win::RECT& r, win::POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The static initialiser runs once per process, however many tips are created. The class itself
// only has the default procedure; create() installs the real one on each window.
void register_tip_class() {
  static const bool registered = [] {
    win::WNDCLASSEXA wc;
    wc.lpfnWndProc = win::DefWindowProcA;
    wc.lpszClassName = TOOLTIP_CLASS;
    win::RegisterClassExA(&wc);
    return true;
  }();
  (void)registered;
}

}  // namespace

// When source is set it supplies the shown text and `text` is ignored. Ids stay unique because
// adding a tool first deletes the one with the same id.
struct TipTool {
  std::int32_t id = 0;
  win::RECT rect{};
  std::string text;
  ToolTip::TextSource source;
};

// Lives behind a shared_ptr so that its address survives a move of the ToolTip; the window
// procedures refer to this object, not to the ToolTip.
struct ToolTip::State {
  win::HWND window = 0;
  win::HWND owner = 0;
  bool balloon = false;
  // The owner's procedure before the tooltip watched it, and the watching procedure.
  win::LONG previous_proc = 0;
  win::WNDPROC watcher;
  std::vector<TipTool> tools;
  std::int32_t back_colour = DEFAULT_BACK_COLOUR;
  std::int32_t text_colour = DEFAULT_TEXT_COLOUR;
  std::int32_t max_width = -1;
  std::optional<std::int32_t> pending;     // the tool waiting for its delay
  std::optional<std::int32_t> shown;       // the tool whose tip shows
  std::optional<std::int32_t> suppressed;  // clicked or timed out: no tip until the pointer leaves it
  win::POINT shown_at{};                   // the pointer where the tip showed

  // The pointer goes into the vector, so it is valid only until a tool is added or erased.
  TipTool* find(std::int32_t id) {
    const auto at = std::find_if(tools.begin(), tools.end(), [id](const TipTool& t) { return t.id == id; });
    return at == tools.end() ? nullptr : &*at;
  }
  // The first match wins: where tools overlap, the one registered earlier gets the tip. A tool
  // covering the whole client area hides those added after it.
  std::optional<std::int32_t> tool_at(win::POINT client) const {
    for (const TipTool& t : tools) {
      if (contains(t.rect, client)) return t.id;
    }
    return std::nullopt;
  }
  std::string text_of(const TipTool& t) const { return t.source ? t.source(t.id) : t.text; }

  // Setting a timer with an id already in use replaces it, so calling this again restarts the
  // delay.
  void arm(std::int32_t id, win::UINT delay) {
    pending = id;
    win::SetTimer(window, TIMER_SHOW, delay, nullptr);
  }
  void disarm() {
    pending.reset();
    win::KillTimer(window, TIMER_SHOW);
  }
  // Leaves pending and suppressed alone; a caller that must also cancel a waiting tip calls
  // disarm() as well.
  void hide() {
    win::KillTimer(window, TIMER_POP);
    if (shown) win::ShowWindow(window, win::SW_HIDE);
    shown.reset();
  }
  // A click, a key or the pop-up time: the tip goes and stays away while the pointer is in the tool.
  void dismiss() {
    // The id has to be saved before hide() and disarm() clear it. With nothing shown or pending,
    // as on a second click in the same tool, the earlier suppression stays.
    if (shown) {
      suppressed = shown;
    } else if (pending) {
      suppressed = pending;
    }
    hide();
    disarm();
  }

  void on_mouse_move(win::POINT client) {
    if (tools.empty()) return;
    // Leave tracking is a one-shot request that Windows drops after WM_MOUSELEAVE, so each move
    // asks for it anew.
    win::TRACKMOUSEEVENT track;
    track.dwFlags = win::TME_LEAVE;
    track.hwndTrack = owner;
    win::TrackMouseEvent(&track);
    const std::optional<std::int32_t> tool = tool_at(client);
    // Any other tool, or no tool at all, ends the suppression; coming back to the dismissed tool
    // can then show its tip again.
    if (suppressed && tool != suppressed) suppressed.reset();
    if (shown) {
      // Inside the same tool the tip stays where it first appeared and does not follow the
      // pointer.
      if (tool == shown) return;
      hide();
      if (tool) arm(*tool, reshow_delay());
      return;
    }
    if (!tool || tool == suppressed) {
      disarm();
      return;
    }
    // The pointer must rest: every move starts the delay again.
    arm(*tool, initial_delay());
  }

  void on_show_timer() {
    // Windows timers repeat until killed; this makes the delay fire once.
    win::KillTimer(window, TIMER_SHOW);
    const std::optional<std::int32_t> id = std::exchange(pending, std::nullopt);
    // A WM_TIMER already queued when disarm() killed the timer can still arrive, and then finds
    // nothing pending.
    if (!id) return;
    win::POINT cursor{};
    win::GetCursorPos(&cursor);
    win::POINT client = cursor;
    win::ScreenToClient(owner, &client);
    // The rectangle may have moved or the pointer gone elsewhere since the timer was set, so the
    // live position decides, not the last mouse message.
    if (tool_at(client) != id) return;
    const TipTool* tool = find(*id);
    if (tool == nullptr || !show(text_of(*tool), cursor)) return;
    shown = id;
    shown_at = cursor;
    win::SetTimer(window, TIMER_POP, pop_delay(), nullptr);
  }

  // Paints the text into the tip, places it by the pointer inside the work area and shows it
  // without activating it. False for an empty text.
  bool show(const std::string& text, win::POINT pointer) {
    if (text.empty()) return false;
    const std::string face = default_face();
    // The wrap width leaves room for padding and frame on both sides: 600 gives 600 - 2 * 5 = 590.
    // A tiny maximum is held at 1 so that it never turns zero or negative.
    const int wrap = max_width > 0 ? std::max(1, max_width - 2 * (PADDING + 1)) : UNBOUNDED;
    gdip::GpStringFormat* raw_format = nullptr;
    gdip::GdipCreateStringFormat(0, 0, &raw_format);
    const gdip::GdipPtr<gdip::GpStringFormat> format(raw_format);
    const PointRecord size = measure_text(text, face, TEXT_SIZE, 0, wrap, UNBOUNDED, format.get());
    // Text measured at 100 by 15 gives a tip of 111 by 26. The text box below uses the same extra
    // pixel and the same string format, so that drawing wraps as measuring did.
    const int width = size.a + 1 + 2 * (PADDING + 1);
    const int height = size.b + 1 + 2 * (PADDING + 1);

    // The full screen is the fallback should the work area query fail and leave the rectangle as
    // it is.
    win::RECT work{0, 0, win::GetSystemMetrics(win::SM_CXSCREEN), win::GetSystemMetrics(win::SM_CYSCREEN)};
    win::SystemParametersInfoA(win::SPI_GETWORKAREA, 0, &work, 0);
    // The left edge is applied last and wins when the tip is wider than the work area. With a
    // right edge of 1920 and a width of 200, a pointer at 1850 gives x = 1720.
    const int x = std::max<int>(work.left, std::min<int>(pointer.x, work.right - width));
    int y = pointer.y + POINTER_CLEARANCE;
    // Without room below, the tip's bottom edge sits at the pointer: with the work area ending at
    // 1040 and a height of 26, a pointer at 1000 gives 1020 + 26 = 1046, too low, so y becomes
    // 974.
    if (y + height > work.bottom) y = pointer.y - height;
    y = std::max(static_cast<int>(work.top), y);

    const win::UniqueDc layer(create_memory_dc(win::RECT{0, 0, width, height}));
    Canvas canvas;
    if (!canvas.create_from_hdc(layer.get())) return false;
    gdip::GpGraphics* g = canvas.graphics();
    gdip::GdipSetTextRenderingHint(g, gdip::TextRenderingHintAntiAliasGridFit);
    gdip::GpSolidFill* raw_back = nullptr;
    gdip::GdipCreateSolidFill(color_to_argb(static_cast<std::uint32_t>(back_colour)), &raw_back);
    const gdip::GdipPtr<gdip::GpBrush> back(raw_back);
    gdip::GpPen* raw_pen = nullptr;
    gdip::GdipCreatePen1(color_to_argb(FRAME_COLOUR), 1, gdip::UnitWorld, &raw_pen);
    const gdip::GdipPtr<gdip::GpPen> frame(raw_pen);
    gdip::GpPath* raw_path = nullptr;
    gdip::GdipCreatePath(gdip::FillModeAlternate, &raw_path);
    const gdip::GdipPtr<gdip::GpPath> outline(raw_path);
    // The one-pixel pen runs along the path, so the path ends at width - 1 and height - 1;
    // otherwise the right and bottom frame lines would fall outside the bitmap.
    add_rounded_rect_path(outline.get(), 0, 0, static_cast<float>(width - 1), static_cast<float>(height - 1),
                          balloon ? BALLOON_CORNER : 0);
    if (balloon) gdip::GdipSetSmoothingMode(g, gdip::SmoothingModeAntiAlias);
    canvas.fill_path(back.get(), outline.get());
    canvas.draw_path(frame.get(), outline.get());
    gdip::GpFont* raw_font = create_font(face, TEXT_SIZE, 0);
    const gdip::GdipPtr<gdip::GpFont> font(raw_font);
    gdip::GpSolidFill* raw_ink = nullptr;
    gdip::GdipCreateSolidFill(color_to_argb(static_cast<std::uint32_t>(text_colour)), &raw_ink);
    const gdip::GdipPtr<gdip::GpBrush> ink(raw_ink);
    const RectF box{PADDING + 1, PADDING + 1, static_cast<float>(size.a + 1), static_cast<float>(size.b + 1)};
    canvas.draw_string(text, font.get(), ink.get(), &box, format.get());
    canvas.release();

    // The new image goes in before the window is made visible, so the previous tip's picture does
    // not flash up.
    update_layered_window(window, layer.get(), 255, x, y, width, height);
    win::SetWindowPos(window, win::HWND_TOPMOST, x, y, width, height,
                      win::SWP_NOACTIVATE | win::SWP_SHOWWINDOW);
    return true;
  }

  // Everything the owner's window procedure gets passes here first.
  void watch(win::HWND hwnd, win::UINT message, win::LPARAM lparam) {
    // Only observes: the watcher passes each message on afterwards, whatever happens here.
    if (window == 0 || hwnd != owner) return;
    switch (message) {
      case win::WM_MOUSEMOVE:
        on_mouse_move(point_of(lparam));
        break;
      case win::WM_MOUSELEAVE:
        hide();
        disarm();
        // Leaving the owner counts as leaving the tool, so a dismissed tip may show on the next
        // entry.
        suppressed.reset();
        break;
      case win::WM_LBUTTONDOWN:
      case win::WM_RBUTTONDOWN:
      case win::WM_MBUTTONDOWN:
      case win::WM_LBUTTONDBLCLK:
      case win::WM_MOUSEWHEEL:
      case win::WM_NCLBUTTONDOWN:
      case win::WM_KEYDOWN:
      case win::WM_SYSKEYDOWN:
        dismiss();
        break;
      default: break;
    }
  }

  // Starts watching the owner by putting `watcher` in front of its window procedure.
  void watch_owner(const std::shared_ptr<State>& self) {
    // Must be read before the watcher is installed, or the watcher would end up calling itself.
    previous_proc = win::GetWindowLongA(owner, win::GWL_WNDPROC);
    // State stores the watcher, so a strong reference here would form a cycle and State would
    // never be freed. The previous procedure is captured by value, which lets the watcher go on
    // forwarding after State has gone.
    const std::weak_ptr<State> weak = self;
    const win::LONG previous = previous_proc;
    const win::HWND watched = owner;
    watcher = win::WNDPROC([weak, previous, watched](win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
      // A State that has since moved to another owner must not react to messages from this one.
      if (const std::shared_ptr<State> s = weak.lock(); s && s->owner == watched) s->watch(h, m, l);
      return previous != 0 ? win::CallWindowProcA(static_cast<win::LONG_PTR>(previous), h, m, w, l)
                           : win::DefWindowProcA(h, m, w, l);
    });
    win::SetWindowLongA(owner, win::GWL_WNDPROC, static_cast<win::LONG>(watcher.id()));
  }
  // Gives the owner its procedure back when nothing was put in front of the watcher since; the
  // watcher otherwise stays in the chain, passing everything on.
  void stop_watching() {
    // If another subclass was installed on top, writing previous_proc back would cut it out of the
    // chain, so the owner's procedure is then left alone.
    if (owner != 0 && watcher && win::IsWindow(owner) != 0 &&
        win::GetWindowLongA(owner, win::GWL_WNDPROC) == static_cast<win::LONG>(watcher.id())) {
      win::SetWindowLongA(owner, win::GWL_WNDPROC, previous_proc);
    }
    watcher = nullptr;
    owner = 0;
  }
  // The tip window has gone (destroy(), or destroyed with its owner): its tools go with it.
  void window_gone() {
    // Safe to repeat: destroy() gets here through WM_NCDESTROY and then once more directly, when
    // owner and watcher are already empty. Colours and maximum width are kept.
    window = 0;
    tools.clear();
    pending.reset();
    shown.reset();
    suppressed.reset();
    stop_watching();
  }

  win::LRESULT tip_procedure(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    switch (message) {
      case win::WM_TIMER:
        if (wparam == TIMER_SHOW) {
          on_show_timer();
        } else if (wparam == TIMER_POP) {
          dismiss();
        }
        return 0;
      // Hit tests fall through to the window below, so the tip does not take the mouse from its
      // owner.
      case win::WM_NCHITTEST: return win::HTTRANSPARENT;
      case win::WM_MOUSEACTIVATE: return win::MA_NOACTIVATE;
      case win::WM_NCDESTROY:
        if (hwnd == window) window_gone();
        break;
      default: break;
    }
    return win::DefWindowProcA(hwnd, message, wparam, lparam);
  }
};

ToolTip::ToolTip() : m_state(std::make_shared<State>()) {}
// The source receives a fresh State, since the other methods use m_state without a null check.
ToolTip::ToolTip(ToolTip&& other) noexcept : m_state(std::exchange(other.m_state, std::make_shared<State>())) {}
ToolTip& ToolTip::operator=(ToolTip&& other) noexcept {
  if (this != &other) {
    destroy();
    m_state = std::exchange(other.m_state, std::make_shared<State>());
  }
  return *this;
}
ToolTip::~ToolTip() { destroy(); }

win::HWND ToolTip::create(win::HWND owner, bool balloon) {
  // Runs before the owner is checked, so a failed create() also leaves the object without a window
  // or tools.
  destroy();
  State& s = *m_state;
  if (win::IsWindow(owner) == 0) return 0;
  register_tip_class();
  const win::DWORD style = win::WS_POPUP | TTS_ALWAYSTIP | (balloon ? TTS_BALLOON : 0);
  const win::DWORD ex_style = win::WS_EX_TOPMOST | win::WS_EX_TOOLWINDOW | win::WS_EX_NOACTIVATE |
                              win::WS_EX_LAYERED | win::WS_EX_TRANSPARENT;
  const win::HWND window =
      win::CreateWindowExA(ex_style, TOOLTIP_CLASS, "", style, 0, 0, 1, 1, owner, 0, 0, nullptr);
  if (window == 0) return 0;
  const std::weak_ptr<State> weak = m_state;
  // The locked pointer keeps State alive until the message has been handled, even if the ToolTip
  // lets go of it meanwhile.
  const win::WNDPROC procedure([weak](win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
    if (const std::shared_ptr<State> state = weak.lock()) return state->tip_procedure(h, m, w, l);
    return win::DefWindowProcA(h, m, w, l);
  });
  // The window keeps its procedure alive.
  win::SetWindowLongA(window, win::GWL_WNDPROC, static_cast<win::LONG>(procedure.id()));
  s.window = window;
  s.owner = owner;
  s.balloon = balloon;
  // Reads s.owner, so the fields above have to be set first.
  s.watch_owner(m_state);
  set_max_width(TOOLTIP_MAX_WIDTH);
  return window;
}

void ToolTip::destroy() {
  if (!m_state) return;
  State& s = *m_state;
  // DestroyWindow sends WM_NCDESTROY before it returns; window_gone() below covers a window that
  // no longer exists.
  if (s.window != 0 && win::IsWindow(s.window) != 0) win::DestroyWindow(s.window);
  s.window_gone();
}

win::HWND ToolTip::window() const { return m_state->window; }

win::RECT ToolTip::add_tool(const std::string& text, std::int32_t id, std::optional<win::RECT> rect) {
  State& s = *m_state;
  if (s.window == 0) return rect.value_or(win::RECT{});
  win::RECT area{};
  if (rect) {
    area = *rect;
  } else {
    // Taken once: the tool does not grow when the owner is resized later.
    win::GetClientRect(s.owner, &area);
  }
  // Replacing a tool hides its tip or cancels its delay and moves it to the end of the search
  // order.
  delete_tool(id);
  s.tools.push_back(TipTool{id, area, text, {}});
  return area;
}

void ToolTip::add_callback_tool(const win::RECT& rect, std::int32_t id, TextSource source) {
  State& s = *m_state;
  if (s.window == 0) return;
  delete_tool(id);
  s.tools.push_back(TipTool{id, rect, {}, std::move(source)});
}

void ToolTip::delete_tool(std::int32_t id) {
  State& s = *m_state;
  if (s.window == 0) return;
  if (s.shown == id) s.hide();
  if (s.pending == id) s.disarm();
  std::erase_if(s.tools, [id](const TipTool& t) { return t.id == id; });
}

std::int32_t ToolTip::tool_count() const {
  return m_state->window == 0 ? 0 : static_cast<std::int32_t>(m_state->tools.size());
}

std::optional<win::RECT> ToolTip::tool_rect(std::int32_t id) const {
  const TipTool* tool = m_state->window != 0 ? m_state->find(id) : nullptr;
  return tool != nullptr ? std::optional<win::RECT>(tool->rect) : std::nullopt;
}

std::optional<std::string> ToolTip::tool_text(std::int32_t id) const {
  const TipTool* tool = m_state->window != 0 ? m_state->find(id) : nullptr;
  return tool != nullptr ? std::optional<std::string>(tool->text) : std::nullopt;
}

void ToolTip::set_tool_rect(std::int32_t id, const win::RECT& rect) {
  State& s = *m_state;
  TipTool* tool = s.window != 0 ? s.find(id) : nullptr;
  if (tool == nullptr) return;
  tool->rect = rect;
  // The tip is judged by where the pointer was when it appeared, converted from screen to client
  // coordinates. A pending tool needs no check here, as on_show_timer() tests the rectangle again.
  win::POINT client = s.shown_at;
  win::ScreenToClient(s.owner, &client);
  if (s.shown == id && !contains(rect, client)) s.hide();
}

void ToolTip::update_text(std::int32_t id, const std::string& text) {
  State& s = *m_state;
  TipTool* tool = s.window != 0 ? s.find(id) : nullptr;
  if (tool == nullptr) return;
  tool->text = text;
  // A callback tool becomes a plain one; otherwise text_of() would go on preferring the source.
  tool->source = nullptr;
  // Repaints at the old pointer position, so the tip stays in place; the pop-up timer is not
  // restarted. Empty text makes show() fail and the tip hide.
  if (s.shown == id && !s.show(text, s.shown_at)) s.hide();
}

void ToolTip::set_tip(std::int32_t id, const std::string& text) {
  State& s = *m_state;
  if (s.window == 0) return;
  if (text.empty()) {
    delete_tool(id);
  } else if (s.find(id) != nullptr) {
    update_text(id, text);
  } else {
    // The explicit empty rectangle matters: leaving the argument out would make the tool cover the
    // whole client area.
    add_tool(text, id, win::RECT{});
  }
}

// The setters only store the value; a tip already on screen keeps its look until show() runs
// again.
std::int32_t ToolTip::set_back_colour(std::int32_t colour) { return std::exchange(m_state->back_colour, colour); }
std::int32_t ToolTip::set_text_colour(std::int32_t colour) { return std::exchange(m_state->text_colour, colour); }
std::int32_t ToolTip::set_max_width(std::int32_t width) { return std::exchange(m_state->max_width, width); }

std::optional<std::int32_t> ToolTip::shown_tool() const { return m_state->shown; }

}  // namespace toolkit
