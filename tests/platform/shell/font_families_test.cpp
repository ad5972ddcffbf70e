#include "platform/shell/font_families.h"

#include <gtest/gtest.h>

namespace win {
namespace {

// The small CJK font the project installs carries an English and a Chinese family name.
TEST(FontFamilies, ExactFamilyNamesOfInstalledFonts) {
  struct Case {
    std::u16string family;
    bool installed;
  };
  const Case cases[] = {
      {u"WenQuanYi Micro Hei", true},
      {u"文泉驿微米黑", true},
      {u"wenquanyi micro hei", false},  // names compare exactly
      {u"WenQuanYi", false},            // no partial names
      {u"No Such Face Anywhere", false},
      {u"", true},  // any font at all
  };
  for (const Case& c : cases) {
    EXPECT_EQ(font_family_installed(c.family), c.installed) << std::string(c.family.begin(), c.family.end());
  }
}

}  // namespace
}  // namespace win
