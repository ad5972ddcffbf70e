/*
 * Answers which sprite frames, width and tip a caption button has, from two constant tables, one
 * per strip. The style picks the table; buttons are then found by their bit, while the restore
 * look is reached by its position. The pointers handed out lead into these tables, so nobody frees
 * them, and caption_look turns one into a look by value.
 */
#include "toolkit/core/caption_frames.h"

#include "toolkit/core/skin_window_fields.h"

namespace toolkit {
namespace {

// Per style: skin, menu, minimise, maximise, close, then the restore look.
constexpr CaptionButtonLayout STRIP_BUTTONS[] = {
    {CAPTION_SKIN, "换肤", {6, 7, 8, 9}, 28},         {CAPTION_MENU, "菜单", {11, 12, 13, 14}, 28},
    {CAPTION_MINIMIZE, "最小化", {15, 16, 17, 18}, 28}, {CAPTION_MAXIMIZE, "最大化", {19, 20, 21, 22}, 28},
    {CAPTION_CLOSE, "关闭", {27, 28, 29, 30}, 42},      {0, "还原", {23, 24, 25, 26}, 28},
};
constexpr CaptionButtonLayout FRAMED_BUTTONS[] = {
    {CAPTION_SKIN, "换肤", {16, 17, 18, 16}, 28},       {CAPTION_MENU, "菜单", {13, 14, 15, 13}, 28},
    {CAPTION_MINIMIZE, "最小化", {10, 11, 12, 10}, 28}, {CAPTION_MAXIMIZE, "最大化", {4, 5, 6, 4}, 28},
    {CAPTION_CLOSE, "关闭", {1, 2, 3, 1}, 39},          {0, "还原", {7, 8, 9, 7}, 28},
};

const CaptionButtonLayout* table_of(std::int32_t style) {
  if (style == CAPTION_STYLE_STRIP) return STRIP_BUTTONS;
  if (style == CAPTION_STYLE_FRAMED) return FRAMED_BUTTONS;
  return nullptr;
}

}  // namespace

const CaptionButtonLayout* caption_button_layout(std::int32_t style, std::int32_t bit) {
  const CaptionButtonLayout* table = table_of(style);
  if (table == nullptr || bit == 0) return nullptr;
  // Just the first five rows are searched. The restore row has to stay at index 5, where
  // caption_restore_layout takes it, so a new button row means changing both numbers.
  for (std::size_t i = 0; i < 5; ++i) {
    if (table[i].bit == bit) return &table[i];
  }
  return nullptr;
}

const CaptionButtonLayout* caption_restore_layout(std::int32_t style) {
  const CaptionButtonLayout* table = table_of(style);
  return table != nullptr ? &table[5] : nullptr;
}

CaptionButtonLook caption_look(const CaptionButtonLayout* layout, bool redraw) {
  if (layout == nullptr) return {};
  return {layout->frames.normal, layout->frames.hot, layout->frames.pressed, layout->frames.disabled, layout->tip, redraw};
}

}  // namespace toolkit
