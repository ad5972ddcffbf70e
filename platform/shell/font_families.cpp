/*
 * Asks fontconfig for the fonts matching a family name, then checks the names of each one byte for
 * byte in UTF-8. Owning pointers free the fontconfig objects on every way out.
 */
#include "platform/shell/font_families.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

#include "platform/win/codepage.h"

namespace win {

namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
  void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

bool has_family(FcPattern* font, const std::string& family) {
  FcChar8* name = nullptr;
  // A font can carry several family names; the index runs until fontconfig has no more. The string
  // stays the pattern's, so it is not freed here.
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (family == reinterpret_cast<const char*>(name)) return true;
  }
  return false;
}

}  // namespace

bool font_family_installed(std::u16string_view family) {
  if (!FcInit()) return false;
  std::string utf8 = from_utf16(family, CP_UTF8);
  std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
  if (!pattern) return false;
  // The listing compares family names loosely (case and blanks); the exact check follows.
  if (!utf8.empty() && !FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.c_str()))) {
    return false;
  }
  // The listed patterns carry only the properties named here, and has_family needs the family.
  std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
  if (!objects) return false;
  std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
  if (!fonts) return false;
  // With no name the pattern was left without a condition, so the listing holds every font.
  if (utf8.empty()) return fonts->nfont > 0;
  for (int i = 0; i < fonts->nfont; ++i) {
    if (has_family(fonts->fonts[i], utf8)) return true;
  }
  return false;
}

}  // namespace win
