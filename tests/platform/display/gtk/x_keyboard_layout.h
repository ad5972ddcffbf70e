// The X keyboard map of a display set to keyboard layouts while a test needs them (setxkbmap), and
// put back afterwards to the layouts, variants and options it had, so that the tests after it type
// on the map they expect.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace velmora_test {

class KeyboardLayout {
 public:
  // `layouts` and `variants` as setxkbmap takes them ("de", "ru,us"); the display by name.
  KeyboardLayout(std::string display_name, const std::string& layouts, const std::string& variants = "")
      : m_display(std::move(display_name)) {
    m_before_read = read_current();
    m_set = m_before_read && apply(layouts, variants, "");
  }
  ~KeyboardLayout() {
    if (m_before_read) apply(m_layouts, m_variants, m_options);
  }
  KeyboardLayout(const KeyboardLayout&) = delete;
  KeyboardLayout& operator=(const KeyboardLayout&) = delete;

  // Whether the map has the layouts asked for.
  bool set() const { return m_set; }
  // Another layout while the program runs, as a user switches it.
  bool switch_to(const std::string& layouts, const std::string& variants = "") { return apply(layouts, variants, ""); }

 private:
  bool read_current() {
    const std::string command = "setxkbmap -display '" + m_display + "' -query 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    if (pclose(pipe) != 0) return false;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      const std::string name = line.substr(0, colon);
      const std::size_t start = line.find_first_not_of(' ', colon + 1);
      const std::string value = start == std::string::npos ? "" : line.substr(start);
      if (name == "layout") m_layouts = value;
      if (name == "variant") m_variants = value;
      if (name == "options") m_options = value;
    }
    return !m_layouts.empty();
  }
  bool apply(const std::string& layouts, const std::string& variants, const std::string& options) const {
    std::string command = "setxkbmap -display '" + m_display + "' -layout '" + layouts + "' -variant '" + variants +
                          "' -option ''";
    if (!options.empty()) command += " -option '" + options + "'";
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
  }

  std::string m_display;
  std::string m_layouts, m_variants, m_options;
  bool m_before_read = false;
  bool m_set = false;
};

}  // namespace velmora_test
