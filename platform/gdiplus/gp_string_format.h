// A string format: layout flags, alignment and line alignment, trimming, hot-key prefix handling
// and the character ranges that MeasureCharacterRanges reports.
#pragma once

#include <vector>

#include "platform/gdiplus/types.h"

namespace gdip {

class GpStringFormat {
 public:
  INT m_flags = 0;
  StringAlignment m_align = StringAlignmentNear;
  StringAlignment m_line_align = StringAlignmentNear;
  StringTrimming m_trimming = StringTrimmingCharacter;
  HotkeyPrefix m_hotkey = HotkeyPrefixNone;
  std::vector<CharacterRange> m_ranges;
  bool m_typographic = false;  // no padding around the text
  bool m_shared = false;       // one of the generic formats: deleting it does nothing
};

}  // namespace gdip
