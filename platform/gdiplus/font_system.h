// Fonts for the GDI+ layer: fontconfig with the program's own aliases (resources/fonts/fonts.conf,
// loaded once), the Pango font map that text is laid out with, and the resolution of family
// names as GDI+ does it (a name that no font answers to, directly or through an alias, is refused).
#pragma once

// Before glib, whose TRUE and FALSE are macros.
#include "platform/win/types.h"

#include <pango/pango.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace gdip::detail {

class FontSystem {
 public:
  static FontSystem& instance();

  // The family to lay text out with for a requested name (UTF-8), or none when no installed font
  // answers to the name. An empty name is refused.
  std::optional<std::string> resolve_family(const std::string& name);
  PangoFontMap* font_map() const { return m_font_map; }
  // Whether the program's aliases were found and loaded.
  bool aliases_loaded() const { return m_aliases_loaded; }

 private:
  FontSystem();
  std::optional<std::string> look_up(const std::string& name) const;

  PangoFontMap* m_font_map = nullptr;
  std::mutex m_mutex;
  std::map<std::string, std::optional<std::string>> m_resolved;  // answers so far, by name
  bool m_aliases_loaded = false;
};

}  // namespace gdip::detail
