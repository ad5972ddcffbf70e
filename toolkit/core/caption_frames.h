// The caption buttons' sprites: for each of the two built-in strips (CAPTION_STYLE_STRIP,
// CAPTION_STYLE_FRAMED) the frames of every caption button's looks, its width and its tip, which
// is also the name of its action (SkinWindow::run_caption_button). The window procedure switches
// the maximise button to the restore look and back; the caption bar builds its buttons from here.
#pragma once

#include <cstdint>

#include "toolkit/core/window_seams.h"

namespace toolkit {

// The frames (from 1) of one caption button's looks in a sprite strip. The framed strip has no
// disabled frames: its buttons use the normal frame.
struct CaptionFrames {
  std::int32_t normal;
  std::int32_t hot;
  std::int32_t pressed;
  std::int32_t disabled;
};

// One caption button of a style: its CAPTION_* bit (0 for the restore look of the maximise
// button), tip, frames and width.
struct CaptionButtonLayout {
  std::int32_t bit;
  const char* tip;
  CaptionFrames frames;
  std::int32_t width;
};

// Null for an unknown bit or style.
const CaptionButtonLayout* caption_button_layout(std::int32_t style, std::int32_t bit);
const CaptionButtonLayout* caption_restore_layout(std::int32_t style);
// The button's four frames and tip as a look for CaptionBar::set_button; nothing for null.
CaptionButtonLook caption_look(const CaptionButtonLayout* layout, bool redraw);

}  // namespace toolkit
