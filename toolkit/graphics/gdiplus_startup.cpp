#include "toolkit/graphics/gdiplus_startup.h"

#include "platform/gdiplus/gdiplus.h"

namespace toolkit {

win::ULONG_PTR& gdiplus_token() {
  static win::ULONG_PTR token = 0;
  return token;
}

bool start_gdiplus() {
  if (gdiplus_token() != 0) return true;
  gdip::GdiplusStartupInput input;
  win::ULONG_PTR token = 0;
  if (gdip::GdiplusStartup(&token, &input, nullptr) != gdip::Ok) return false;
  gdiplus_token() = token;
  return token != 0;
}

}  // namespace toolkit
