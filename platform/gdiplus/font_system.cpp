/*
 * Sets up fontconfig and Pango once per process and answers family lookups from a cache. The
 * constructor loads the first usable alias file and then makes the font map. A lookup takes
 * fontconfig's best match and accepts it only if that font bears a name the request itself brought
 * in, not one from the general fallback.
 */
#include "platform/gdiplus/font_system.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <vector>

namespace gdip::detail {
namespace {

// Ordered by preference: beside the executable first, then the path set at build time, if any.
// When the executable's link cannot be read, only the latter remains.
std::vector<std::string> alias_file_candidates() {
  std::vector<std::string> out;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    out.push_back((exe.parent_path() / "resources/fonts/fonts.conf").string());
    out.push_back((exe.parent_path() / "fonts.conf").string());
  }
#ifdef VELMORA_FONTS_CONF
  out.emplace_back(VELMORA_FONTS_CONF);
#endif
  return out;
}

// The family names fontconfig would try for `name`, in order, after its substitutions.
std::vector<std::string> substituted_families(FcConfig* config, const std::string& name) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  std::vector<std::string> out;
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i)
    out.emplace_back(reinterpret_cast<const char*>(family));
  // The strings belong to the pattern, so they had to be copied before this.
  FcPatternDestroy(pattern);
  return out;
}

}  // namespace

FontSystem& FontSystem::instance() {
  // Never deleted, so references stay valid during program exit.
  static FontSystem* system = new FontSystem();
  return *system;
}

FontSystem::FontSystem() {
  FcInit();
  FcConfig* config = FcConfigGetCurrent();
  for (const std::string& path : alias_file_candidates()) {
    if (access(path.c_str(), R_OK) != 0) continue;
    if (FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcFalse)) {
      m_aliases_loaded = true;
      break;
    }
  }
  // Made after the aliases are in: the font map works with fontconfig's current configuration.
  m_font_map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
}

std::optional<std::string> FontSystem::resolve_family(const std::string& name) {
  if (name.empty()) return std::nullopt;
  // Held through the lookup as well, so simultaneous requests for one name do the work once.
  std::lock_guard<std::mutex> lock(m_mutex);
  auto known = m_resolved.find(name);
  if (known != m_resolved.end()) return known->second;
  std::optional<std::string> found = look_up(name);
  // Refusals are cached too.
  m_resolved.emplace(name, found);
  return found;
}

std::optional<std::string> FontSystem::look_up(const std::string& name) const {
  FcConfig* config = FcConfigGetCurrent();
  // The families the name brings in itself (through aliases) are those before the tail that
  // any unknown name gets as well.
  std::vector<std::string> own = substituted_families(config, name);
  std::vector<std::string> fallback = substituted_families(config, "\x01velmora-no-such-family");
  std::size_t common = 0;
  // Trims the shared tail: own A, B, C, D against fallback X, C, D leaves A, B. The +1 keeps the
  // made-up name X out of the comparison.
  while (common < own.size() && common + 1 < fallback.size() &&
         own[own.size() - 1 - common] == fallback[fallback.size() - 1 - common])
    ++common;
  own.resize(own.size() - common);

  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // Fontconfig offers its nearest font even for unknown names, so a match alone proves nothing.
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  std::optional<std::string> found;
  FcChar8* family = nullptr;
  for (int i = 0; !found && FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
    for (const std::string& wanted : own)
      if (FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(wanted.c_str())) == 0) {
        // Whichever of the font's names matched, its first one is returned.
        FcChar8* first = nullptr;
        FcPatternGetString(match, FC_FAMILY, 0, &first);
        found = std::string(reinterpret_cast<const char*>(first));
        break;
      }
  FcPatternDestroy(match);
  return found;
}

}  // namespace gdip::detail
