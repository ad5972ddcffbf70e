// The program's own pictures, drawn once on first use (GDI+ must be running) and kept as encoded
// bytes: the logo, the caption-button frames, the menu icons, the notification-area icon file and
// the start-up picture. User-interface thread only.
#pragma once

#include <cstdint>

#include "toolkit/base/value_records.h"

namespace app {

inline constexpr std::int32_t LOGO_SIZE = 100;
// Six frames on one-pixel 0xFF00FF columns: menu, minimise, close in white, then the same in red.
inline constexpr std::int32_t CAPTION_FRAMES_WIDTH = 195;
inline constexpr std::int32_t CAPTION_FRAMES_HEIGHT = 22;
// Two grey icons on one 0xFF00FF column: an information sign and an exit arrow.
inline constexpr std::int32_t MENU_ICONS_WIDTH = 39;
inline constexpr std::int32_t MENU_ICONS_HEIGHT = 20;
inline constexpr std::int32_t STARTUP_PICTURE_WIDTH = 324;
inline constexpr std::int32_t STARTUP_PICTURE_HEIGHT = 150;

struct ProgramImages {
  toolkit::Bytes logo;             // PNG
  toolkit::Bytes caption_frames;   // PNG
  toolkit::Bytes menu_icons;       // PNG
  toolkit::Bytes tray_icon_file;   // an icon file of four images: 48, 32, 24 and 16 pixels
  toolkit::Bytes startup_picture;  // PNG
};

const ProgramImages& program_images();

}  // namespace app
