// Label: the toolkit's static text control (CT_LABEL). It draws its caption in the control's font,
// aligned inside its rectangle horizontally and vertically, either as one line (line breaks
// removed, overflow ending in an ellipsis) or wrapped, optionally with a glow, over an optional
// background colour whose alpha is the control's second colour, and under an optional skin whose
// rounded rectangle clips background and text. It takes no input of its own; its events are the
// common ones of every control.
//
// The label owns only its four layout values; the caption, colours, font and skin are the control
// base's. Its window's end puts the horizontal alignment and both flags back (one record); the
// vertical alignment stays. User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/controls/control_base.h"

namespace toolkit {

// Alignments of a label's text: horizontally near = left, far = right; vertically near = top.
inline constexpr std::int32_t LABEL_ALIGN_NEAR = 0;
inline constexpr std::int32_t LABEL_ALIGN_CENTRE = 1;
inline constexpr std::int32_t LABEL_ALIGN_FAR = 2;

class Label : public ControlBase {
 public:
  // How the text is laid out across, kept by the label as it is given; the window's end puts
  // these defaults back.
  struct TextLayout {
    std::int32_t horizontal_align = LABEL_ALIGN_NEAR;
    // Wrapped text keeping its line breaks instead of one line.
    bool multi_line = false;
    // Overflowing text ends in an ellipsis also when wrapped.
    bool ellipsis = false;
  };
  struct CreateOptions {
    static constexpr DefaultSize DEFAULT_SIZE{100, 30};
    Placement place;
    std::string caption;
    // Background 0x00BBGGRR (-1 none) and its alpha (below 1 none).
    std::int32_t back_colour = -1;
    std::int32_t background_alpha = 0;
    const SkinState* skin = nullptr;
    bool focusable = false;
    std::int32_t vertical_align = LABEL_ALIGN_CENTRE;
    TextLayout layout;
  };

  // Answers the control index: the existing one when already created, 0 when the host is not a
  // managed window.
  std::int32_t create(win::HWND host, const CreateOptions& options);
  std::int32_t create(win::HWND host);

  // An alignment outside LABEL_ALIGN_NEAR..LABEL_ALIGN_FAR is ignored; a valid one is stored and
  // the label repainted. Both answer the alignment in force.
  std::int32_t horizontal_alignment() const { return m_state.horizontal_align; }
  std::int32_t set_horizontal_alignment(std::int32_t align);
  std::int32_t vertical_alignment() const { return m_vertical_align; }
  std::int32_t set_vertical_alignment(std::int32_t align);
  bool multi_line() const { return m_state.multi_line; }
  bool ellipsis() const { return m_state.ellipsis; }
  // Back to the layout of a destroyed label: left-aligned, one line, no ellipsis; the vertical
  // alignment stays.
  void reset_members() { on_window_end(); }

  // PAINT_QUIET and PAINT_FULL paint; the hover, normal and pressed reasons change nothing.
  void paint(PaintReason reason) override;

 protected:
  void on_window_end() override { m_state = {}; }

 private:
  // What the window's end puts back: the layout as created, back to its defaults.
  TextLayout m_state;
  std::int32_t m_vertical_align = LABEL_ALIGN_CENTRE;
};

}  // namespace toolkit
