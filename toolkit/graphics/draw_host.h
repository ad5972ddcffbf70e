// DrawHost: what the graphics layer asks of the windows it draws for. The graphics layer sits
// below the window table and the controls; a canvas made for a managed window still has to find
// that window's custom-draw routine, its flat-brush mode and its controls' rectangles. It asks the
// one installed host, which the layer that owns the windows implements (toolkit/core/
// window_draw_host.h) and installs at start-up; tests may install a double.
//
// Contract:
//  - Every call is made on the user-interface thread, during drawing.
//  - A host answers for the state as it is at the call: the graphics layer keeps nothing it is
//    given beyond the drawing operation that asked (DrawHook::args is read at once).
//  - Unknown windows and controls are answered with the "none" values documented below, never an
//    error: the canvas then draws on its own.
//  - Before a host is installed, and after install_draw_host(nullptr), every window is unknown.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/base/custom_draw_args.h"

namespace toolkit {

// The custom-draw hook that decides for one control of a window (or the window itself).
struct DrawHook {
  // The routine, empty when none is registered.
  support::Routine routine;
  // Whether the routine is switched on.
  bool enabled = false;
  // The labels handed to the routine: the control's when the index is one of the window's
  // controls, the window's for an index of 0 or below, else none (null).
  const CustomDrawArgs* args = nullptr;
};

// The flat-brush modes a window stores: fills with brushes other than solid ones painted as they
// are, skipped, or (any other value) in one solid colour.
inline constexpr std::int32_t FLAT_BRUSHES_OFF = 0;
inline constexpr std::int32_t FLAT_BRUSHES_SKIPPED = 1;

class DrawHost {
 public:
  virtual ~DrawHost() = default;

  // The index of a managed window (from 1); 0 for a window the toolkit does not manage.
  virtual std::int32_t window_index(win::HWND window) const = 0;
  // The hook of window `window_index` for control `control_index`: the control's own when the
  // index is one of the window's controls, else the window's. Nothing when no window has that
  // index.
  virtual std::optional<DrawHook> draw_hook(std::int32_t window_index, support::Value control_index) const = 0;
  // The mouse state of a control of a managed window, as its record stores it; 0 for the window
  // itself, an unknown window or an unknown control.
  virtual std::int32_t control_mouse_state(win::HWND window, support::Value control_index) const = 0;
  // The flat-brush mode of window `window_index`; FLAT_BRUSHES_OFF for an unknown window.
  virtual std::int32_t flat_brush_mode(std::int32_t window_index) const = 0;
  // A control's rectangle in window coordinates {left, top, right, bottom}; all zeros when the
  // window or control is unknown.
  virtual win::RECT control_rect(win::HWND window, std::int32_t control_index) const = 0;
};

// Installs the host (not owned; it must outlive its use), or none with nullptr. Answers the host
// installed before, so that a test can put it back.
DrawHost* install_draw_host(DrawHost* host);
// The installed host; a host that knows no window when none is installed.
const DrawHost& draw_host();

}  // namespace toolkit
