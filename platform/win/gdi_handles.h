// Owning wrappers for GDI handles: each frees its handle when it goes, moves but never copies, and
// hands the raw handle out with get() for the calls that take one. release() gives the handle up
// without freeing it, for the few places where an interface or a window property keeps a number.
//
// - UniqueDc: a memory device context together with whatever bitmap it holds. The bitmap's handle
//   is deleted as soon as it is selected (see gdi.h), so the DC is the only owner and DeleteDC
//   frees both.
// - UniqueGdiObject / UniqueRegion: a bitmap, brush, pen, font or region freed with DeleteObject.
// - WindowDc: a DC from GetDC or GetWindowDC, given back with ReleaseDC.
#pragma once

#include <utility>

#include "platform/win/gdi.h"
#include "platform/win/types.h"

namespace win {

template <typename Handle, BOOL (*Free)(Handle)>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { reset(); }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != 0; }
  // Frees what is held and takes `handle` (0: holds nothing).
  void reset(Handle handle = 0) {
    const Handle old = std::exchange(handle_, handle);
    if (old != 0) Free(old);
  }
  // Gives the handle up without freeing it.
  [[nodiscard]] Handle release() { return std::exchange(handle_, Handle{0}); }

 private:
  Handle handle_ = 0;
};

using UniqueDc = UniqueHandle<HDC, DeleteDC>;
using UniqueGdiObject = UniqueHandle<HGDIOBJ, DeleteObject>;
using UniqueRegion = UniqueHandle<HRGN, DeleteObject>;

// A window's device context, given back to its window when the wrapper goes.
class WindowDc {
 public:
  WindowDc() = default;
  WindowDc(HWND window, HDC dc) : window_(window), dc_(dc) {}
  WindowDc(WindowDc&& other) noexcept
      : window_(std::exchange(other.window_, HWND{0})), dc_(std::exchange(other.dc_, HDC{0})) {}
  WindowDc& operator=(WindowDc&& other) noexcept {
    if (this != &other) {
      reset();
      window_ = std::exchange(other.window_, HWND{0});
      dc_ = std::exchange(other.dc_, HDC{0});
    }
    return *this;
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() { reset(); }

  // GetDC of the window (0: the screen).
  static WindowDc client(HWND window) { return WindowDc(window, GetDC(window)); }

  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != 0; }
  void reset() {
    if (dc_ != 0) ReleaseDC(window_, dc_);
    window_ = 0;
    dc_ = 0;
  }

 private:
  HWND window_ = 0;
  HDC dc_ = 0;
};

}  // namespace win
