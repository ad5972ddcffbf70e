#include "platform/shell/shell_execute.h"

#include <string>
#include <vector>

#include "tests/platform/win/window_fixture.h"

namespace win::test {
namespace {

using ShellExecuteTest = WindowTest;

// Only web links are opened, and only as links: everything that could start a program or reach
// a shell is refused before the desktop hears of it.
TEST_F(ShellExecuteTest, OpensOnlyHttpAndHttpsLinks) {
  display::headless::reset_dialogs();
  struct Case {
    const char* verb;
    const char* file;
    const char* parameters;
    bool opened;
  };
  const Case cases[] = {
      {nullptr, "http://example.com/a?b=c", nullptr, true},
      {"open", "https://example.com/", "", true},
      {"OPEN", "HTTPS://example.com/", nullptr, true},
      {"edit", "https://example.com/", nullptr, false},
      {"open", "https://example.com/", "--flag", false},
      {"open", "file:///etc/passwd", nullptr, false},
      {"open", "/usr/bin/xterm", nullptr, false},
      {"open", "javascript:alert(1)", nullptr, false},
      {"open", "https://example.com/ ; rm -rf ~", nullptr, false},
      {"open", "https://example.com/\n", nullptr, false},
      {"open", "http://", nullptr, false},
      {"open", nullptr, nullptr, false},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "(null)");
    auto result = static_cast<INT_PTR>(ShellExecuteA(0, c.verb, c.file, c.parameters, "", 1));
    EXPECT_EQ(result > 32, c.opened);
    if (c.opened) expected.push_back(c.file);
  }
  EXPECT_EQ(display::headless::opened_links(), expected);
}

}  // namespace
}  // namespace win::test
