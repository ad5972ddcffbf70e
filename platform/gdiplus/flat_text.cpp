// Font families, fonts, string formats and the text calls.
#include "platform/win/types.h"  // before glib, whose TRUE and FALSE are macros

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "platform/gdiplus/flat_support.h"
#include "platform/gdiplus/font_system.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gp_brush.h"
#include "platform/gdiplus/gp_font.h"
#include "platform/gdiplus/gp_font_family.h"
#include "platform/gdiplus/gp_graphics.h"
#include "platform/gdiplus/gp_matrix.h"
#include "platform/gdiplus/gp_region.h"
#include "platform/gdiplus/gp_string_format.h"
#include "platform/gdiplus/text_layout.h"
#include "platform/win/codepage.h"

namespace gdip {
namespace {

// The view borrows the caller's buffer, so it must not outlive the flat call. A null pointer gives
// an empty view, a negative length reads up to the terminating zero, and any other length is taken
// as given, embedded zeros included.
std::u16string_view text_of(const WCHAR* text, INT length) {
  if (text == nullptr) return {};
  if (length < 0) return std::u16string_view(text);
  return std::u16string_view(text, static_cast<std::size_t>(length));
}

// Builds each of the two generic formats on first request and hands out the same object from then
// on. Plain new throws when memory runs out; the slot is still null then, so a later call tries
// again, and the guarded callers turn the exception into OutOfMemory.
GpStringFormat* generic_format(bool typographic) {
  static GpStringFormat* formats[2] = {nullptr, nullptr};
  GpStringFormat*& f = formats[typographic ? 1 : 0];
  if (f == nullptr) {
    f = new GpStringFormat();
    // Marks the object as not the caller's to free: GdipDeleteStringFormat reads this flag and
    // leaves the object alive, which keeps the static pointer valid.
    f->m_shared = true;
    if (typographic) {
      f->m_typographic = true;
      f->m_flags = StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit | StringFormatFlagsNoClip;
      f->m_trimming = StringTrimmingNone;
    }
  }
  return f;
}

}  // namespace

// Builds the family from two names, the one asked for and the one resolve_family answers with. The
// output is cleared before the lookup, so the caller finds null after FontFamilyNotFound too.
Status GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection*, GpFontFamily** family) {
  return detail::guarded([&]() -> Status {
    if (name == nullptr || family == nullptr) return InvalidParameter;
    *family = nullptr;
    std::u16string wide(name);
    // The flat interface speaks UTF-16 while the font system takes UTF-8, so only the lookup gets
    // the converted name.
    std::optional<std::string> resolved = detail::FontSystem::instance().resolve_family(win::from_utf16(wide, win::CP_UTF8));
    if (!resolved) return FontFamilyNotFound;
    *family = new (std::nothrow) GpFontFamily(wide, *resolved);
    // The nothrow form covers only the allocation of the object itself; an exception from its
    // constructor still reaches guarded and becomes a status there.
    return *family != nullptr ? Ok : OutOfMemory;
  });
}
// The clone is an object of its own and needs its own GdipDeleteFontFamily.
Status GdipCloneFontFamily(GpFontFamily* family, GpFontFamily** clone) {
  return detail::guarded([&]() -> Status {
    if (family == nullptr || clone == nullptr) return InvalidParameter;
    *clone = new (std::nothrow) GpFontFamily(*family);
    return *clone != nullptr ? Ok : OutOfMemory;
  });
}
Status GdipDeleteFontFamily(GpFontFamily* family) {
  return detail::guarded([&]() -> Status {
    if (family == nullptr) return InvalidParameter;
    delete family;
    return Ok;
  });
}
Status GdipGetFamilyName(const GpFontFamily* family, WCHAR name[32], WORD) {
  return detail::guarded([&]() -> Status {
    if (family == nullptr || name == nullptr) return InvalidParameter;
    // The buffer holds 32 units, one of them for the terminator, so a name of 40 units is cut to
    // its first 31. The copy takes just the counted units, which is why the zero is written
    // separately.
    std::size_t n = std::min<std::size_t>(family->m_name.size(), 31);
    std::memcpy(name, family->m_name.data(), n * sizeof(WCHAR));
    name[n] = 0;
    return Ok;
  });
}
Status GdipGetGenericFontFamilySansSerif(GpFontFamily** family) {
  return detail::guarded([&]() -> Status {
    if (family == nullptr) return InvalidParameter;
    // Unlike a lookup by name, this call has no FontFamilyNotFound: when nothing resolves, the
    // generic name itself is passed on as the resolved family.
    std::optional<std::string> resolved = detail::FontSystem::instance().resolve_family("sans-serif");
    *family = new (std::nothrow) GpFontFamily(u"Microsoft Sans Serif", resolved.value_or("sans-serif"));
    return *family != nullptr ? Ok : OutOfMemory;
  });
}

Status GdipCreateFont(const GpFontFamily* family, REAL size, INT style, Unit unit, GpFont** font) {
  return detail::guarded([&]() -> Status {
    if (family == nullptr || font == nullptr) return InvalidParameter;
    *font = nullptr;
    // Tested after the output is cleared, so a refused size or unit leaves a null handle behind.
    // The two comparisons depend on UnitWorld and UnitMillimeter being the ends of the accepted
    // range; UnitDisplay is excluded by name.
    if (size <= 0 || unit == UnitDisplay || unit < UnitWorld || unit > UnitMillimeter) return InvalidParameter;
    *font = new (std::nothrow) GpFont(family->m_name, family->m_resolved, size, style, unit);
    return *font != nullptr ? Ok : OutOfMemory;
  });
}
Status GdipCloneFont(GpFont* font, GpFont** clone) {
  return detail::guarded([&]() -> Status {
    if (font == nullptr || clone == nullptr) return InvalidParameter;
    *clone = new (std::nothrow) GpFont(*font);
    return *clone != nullptr ? Ok : OutOfMemory;
  });
}
Status GdipDeleteFont(GpFont* font) {
  return detail::guarded([&]() -> Status {
    if (font == nullptr) return InvalidParameter;
    delete font;
    return Ok;
  });
}
Status GdipGetFontSize(GpFont* font, REAL* size) {
  return detail::guarded([&]() -> Status {
    if (font == nullptr || size == nullptr) return InvalidParameter;
    *size = font->m_size;
    return Ok;
  });
}
Status GdipGetFontStyle(GpFont* font, INT* style) {
  return detail::guarded([&]() -> Status {
    if (font == nullptr || style == nullptr) return InvalidParameter;
    *style = font->m_style;
    return Ok;
  });
}
Status GdipGetFontUnit(GpFont* font, Unit* unit) {
  return detail::guarded([&]() -> Status {
    if (font == nullptr || unit == nullptr) return InvalidParameter;
    *unit = font->m_unit;
    return Ok;
  });
}
// Measures in a fresh Pango context made from the shared font map. The graphics argument is
// ignored, so its transform and resolution have no influence on the result.
Status GdipGetFontHeight(const GpFont* font, const GpGraphics*, REAL* height) {
  return detail::guarded([&]() -> Status {
    if (font == nullptr || height == nullptr) return InvalidParameter;
    PangoContext* context = pango_font_map_create_context(detail::FontSystem::instance().font_map());
    PangoFontDescription* d = font->description();
    // Pango reports metrics in units of 1/PANGO_SCALE, with a scale of 1024: a height of 18432
    // comes out as 18.0.
    PangoFontMetrics* metrics = pango_context_get_metrics(context, d, nullptr);
    *height = static_cast<REAL>(pango_font_metrics_get_height(metrics)) / PANGO_SCALE;
    // Pango answers 0 when the font gives no line height; ascent plus descent then stands in for
    // it.
    if (*height <= 0)
      *height = static_cast<REAL>(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
    // The metrics, the description and the context are all owned here, and each has its own
    // release call.
    pango_font_metrics_unref(metrics);
    pango_font_description_free(d);
    g_object_unref(context);
    return Ok;
  });
}
// Makes a new family object from the names kept in the font at each call, so the caller has to
// delete every one it receives.
Status GdipGetFamily(GpFont* font, GpFontFamily** family) {
  return detail::guarded([&]() -> Status {
    if (font == nullptr || family == nullptr) return InvalidParameter;
    *family = new (std::nothrow) GpFontFamily(font->m_family_name, font->m_resolved);
    return *family != nullptr ? Ok : OutOfMemory;
  });
}

// The flags are stored without a check, and the language argument is ignored.
Status GdipCreateStringFormat(INT flags, WORD, GpStringFormat** format) {
  return detail::guarded([&]() -> Status {
    if (format == nullptr) return InvalidParameter;
    *format = new (std::nothrow) GpStringFormat();
    if (*format == nullptr) return OutOfMemory;
    (*format)->m_flags = flags;
    return Ok;
  });
}
// Hands out the shared object itself, not a copy: repeated calls give the same pointer, and a
// setter used on it changes what all its holders see. GdipCloneStringFormat gives a private one.
Status GdipStringFormatGetGenericDefault(GpStringFormat** format) {
  return detail::guarded([&]() -> Status {
    if (format == nullptr) return InvalidParameter;
    *format = generic_format(false);
    return Ok;
  });
}
Status GdipStringFormatGetGenericTypographic(GpStringFormat** format) {
  return detail::guarded([&]() -> Status {
    if (format == nullptr) return InvalidParameter;
    *format = generic_format(true);
    return Ok;
  });
}
// The shared mark is cleared after the copy, because a clone of a generic format belongs to the
// caller and GdipDeleteStringFormat would otherwise never free it.
Status GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** clone) {
  return detail::guarded([&]() -> Status {
    if (format == nullptr || clone == nullptr) return InvalidParameter;
    *clone = new (std::nothrow) GpStringFormat(*format);
    if (*clone == nullptr) return OutOfMemory;
    (*clone)->m_shared = false;
    return Ok;
  });
}
Status GdipDeleteStringFormat(GpStringFormat* format) {
  return detail::guarded([&]() -> Status {
    if (format == nullptr) return InvalidParameter;
    // Deleting a generic format succeeds without freeing anything, so callers can treat it like a
    // format they created.
    if (!format->m_shared) delete format;
    return Ok;
  });
}
Status GdipSetStringFormatFlags(GpStringFormat* format, INT flags) {
  return detail::guarded([&]() -> Status {
    if (format == nullptr) return InvalidParameter;
    format->m_flags = flags;
    return Ok;
  });
}
Status GdipGetStringFormatFlags(const GpStringFormat* format, INT* flags) {
  return detail::guarded([&]() -> Status {
    if (format == nullptr || flags == nullptr) return InvalidParameter;
    *flags = format->m_flags;
    return Ok;
  });
}
// The range test relies on Near and Far being the first and last alignment values. A refused value
// leaves the earlier setting in place.
Status GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align) {
  return detail::guarded([&]() -> Status {
    if (format == nullptr || align < StringAlignmentNear || align > StringAlignmentFar) return InvalidParameter;
    format->m_align = align;
    return Ok;
  });
}
Status GdipGetStringFormatAlign(const GpStringFormat* format, StringAlignment* align) {
  return detail::guarded([&]() -> Status {
    if (format == nullptr || align == nullptr) return InvalidParameter;
    *align = format->m_align;
    return Ok;
  });
}
Status GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align) {
  return detail::guarded([&]() -> Status {
    if (format == nullptr || align < StringAlignmentNear || align > StringAlignmentFar) return InvalidParameter;
    format->m_line_align = align;
    return Ok;
  });
}
Status GdipGetStringFormatLineAlign(const GpStringFormat* format, StringAlignment* align) {
  return detail::guarded([&]() -> Status {
    if (format == nullptr || align == nullptr) return InvalidParameter;
    *align = format->m_line_align;
    return Ok;
  });
}
Status GdipSetStringFormatTrimming(GpStringFormat* format, StringTrimming trimming) {
  return detail::guarded([&]() -> Status {
    if (format == nullptr || trimming < StringTrimmingNone || trimming > StringTrimmingEllipsisPath) return InvalidParameter;
    format->m_trimming = trimming;
    return Ok;
  });
}
Status GdipGetStringFormatTrimming(const GpStringFormat* format, StringTrimming* trimming) {
  return detail::guarded([&]() -> Status {
    if (format == nullptr || trimming == nullptr) return InvalidParameter;
    *trimming = format->m_trimming;
    return Ok;
  });
}
Status GdipSetStringFormatHotkeyPrefix(GpStringFormat* format, INT prefix) {
  return detail::guarded([&]() -> Status {
    // The prefix arrives as a plain integer, so its range is checked before the cast to the
    // enumeration.
    if (format == nullptr || prefix < HotkeyPrefixNone || prefix > HotkeyPrefixHide) return InvalidParameter;
    format->m_hotkey = static_cast<HotkeyPrefix>(prefix);
    return Ok;
  });
}
Status GdipGetStringFormatHotkeyPrefix(const GpStringFormat* format, INT* prefix) {
  return detail::guarded([&]() -> Status {
    if (format == nullptr || prefix == nullptr) return InvalidParameter;
    *prefix = format->m_hotkey;
    return Ok;
  });
}
Status GdipSetStringFormatMeasurableCharacterRanges(GpStringFormat* format, INT count, const CharacterRange* ranges) {
  return detail::guarded([&]() -> Status {
    // Too many ranges has a status of its own, and it wins over the other errors: 33 gives
    // ValueOverflow even with a null format, while -1 gives InvalidParameter. A null array is
    // accepted only with a count of 0.
    if (format == nullptr || count < 0 || count > 32 || (count > 0 && ranges == nullptr)) return count > 32 ? ValueOverflow : InvalidParameter;
    // Replaces the whole earlier list; a count of 0 empties it.
    format->m_ranges.assign(ranges, ranges + count);
    return Ok;
  });
}
Status GdipGetStringFormatMeasurableCharacterRangeCount(const GpStringFormat* format, INT* count) {
  return detail::guarded([&]() -> Status {
    if (format == nullptr || count == nullptr) return InvalidParameter;
    *count = static_cast<INT>(format->m_ranges.size());
    return Ok;
  });
}

// A null format is not refused here but goes to TextLayout as it is. The layout is built before
// draw is called, so an exception from building it leaves the surface untouched.
Status GdipDrawString(GpGraphics* g, const WCHAR* text, INT length, const GpFont* font, const GpRectF* rect,
                      const GpStringFormat* format, const GpBrush* brush) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr || text == nullptr || font == nullptr || rect == nullptr || brush == nullptr) return InvalidParameter;
    TextLayout layout(g->pango_context(), text_of(text, length), *font, *rect, format);
    g->draw(GpGraphics::Layer::Text, [&](cairo_t* cr) {
      // The source has to be in place before the layout is drawn, since cairo paints with whatever
      // source is current. Text passes a shift of 0.0 where the path painters pass pixel_shift().
      brush->set_source(cr, g->m_world, 0.0);
      layout.draw(cr);
    });
    return Ok;
  });
}

// Builds its layout from the same arguments as GdipDrawString, so measuring and drawing share one
// set of layout rules. The two counts are optional, and a null pointer skips them; bounds is
// required.
Status GdipMeasureString(GpGraphics* g, const WCHAR* text, INT length, const GpFont* font, const GpRectF* rect,
                         const GpStringFormat* format, GpRectF* bounds, INT* codepoints_fitted, INT* lines_filled) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr || text == nullptr || font == nullptr || rect == nullptr || bounds == nullptr) return InvalidParameter;
    TextLayout layout(g->pango_context(), text_of(text, length), *font, *rect, format);
    *bounds = layout.bounds();
    if (codepoints_fitted != nullptr) *codepoints_fitted = layout.codepoints_fitted();
    if (lines_filled != nullptr) *lines_filled = layout.lines_filled();
    return Ok;
  });
}

// The format is required here because it holds the ranges to measure; one region is filled for
// each of them, in the order they were set.
Status GdipMeasureCharacterRanges(GpGraphics* g, const WCHAR* text, INT length, const GpFont* font,
                                  const GpRectF* rect, const GpStringFormat* format, INT count, GpRegion** regions) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr || text == nullptr || font == nullptr || rect == nullptr || format == nullptr || regions == nullptr)
      return InvalidParameter;
    // The count is the room in regions, which may exceed the number of ranges. With 3 ranges a
    // count of 2 is refused, and a count of 5 leaves the last two entries untouched.
    if (count < static_cast<INT>(format->m_ranges.size())) return InvalidParameter;
    TextLayout layout(g->pango_context(), text_of(text, length), *font, *rect, format);
    for (std::size_t i = 0; i < format->m_ranges.size(); ++i) {
      // Entries are checked as the loop reaches them, so regions before a null one have already
      // been overwritten when the call fails.
      if (regions[i] == nullptr) return InvalidParameter;
      // One range can yield several boxes, which are joined by union; emptying the region first
      // keeps its former content out of the result.
      regions[i]->set_empty();
      for (const GpRectF& box : layout.range_boxes(format->m_ranges[i])) regions[i]->combine_rect(box, CombineModeUnion);
    }
    return Ok;
  });
}

namespace {

// Lays out each character of a driver string at its own origin (its baseline's left end), or
// from the first origin onwards by the characters' advances.
template <class Each>
Status driver_string(GpGraphics* g, const WCHAR* text, INT length, const GpFont* font, const GpPointF* positions,
                     INT flags, Each&& each) {
  std::u16string_view chars = text_of(text, length);
  // Leaves before anything is allocated, so this early return has nothing to release.
  if ((flags & DriverStringOptionsCmapLookup) == 0) return NotImplemented;  // glyph indices are not taken
  bool realized = (flags & DriverStringOptionsRealizedAdvance) != 0;
  PangoContext* context = g->pango_context();
  PangoFontDescription* d = font->description();
  // The first position is read even for an empty string, so positions needs at least one entry in
  // either mode.
  double pen_x = positions[0].X, pen_y = positions[0].Y;
  std::size_t index = 0;
  for (std::size_t i = 0; i < chars.size(); ++i, ++index) {
    std::size_t n = 1;
    // A high surrogate is taken together with the unit after it, so that D83D DE00 is laid out as
    // one character. A high surrogate at the very end stays alone.
    if (chars[i] >= 0xD800 && chars[i] < 0xDC00 && i + 1 < chars.size()) n = 2;
    std::string utf8 = utf16_to_utf8(chars.substr(i, n), nullptr);
    // Every character gets a layout of its own, so no kerning or ligature forms between
    // neighbours.
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, d);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    double baseline = pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    // Without realized advances, positions is indexed by UTF-16 unit, not by character: after a
    // surrogate pair at units 0 and 1, the next character uses entry 2. With them, only the first
    // entry is read.
    double x = realized ? pen_x : positions[i].X;
    double y = realized ? pen_y : positions[i].Y;
    // The callback gets the top of the layout, while positions name the baseline: with y at 100
    // and a baseline 12 below the top, it receives 88. The layout is released after the call, so
    // the callback must not keep the pointer.
    each(layout, x, y - baseline, logical);
    // The next origin lies one logical width further on: from x = 10, a width of 8192 Pango units
    // moves the pen to 18. Explicit positions override this on the next round.
    pen_x = x + logical.width / static_cast<double>(PANGO_SCALE);
    pen_y = y;
    g_object_unref(layout);
    // The loop itself steps by one, so only the second unit of a pair is skipped here.
    i += n - 1;
  }
  pango_font_description_free(d);
  return Ok;
}

}  // namespace

Status GdipDrawDriverString(GpGraphics* g, const WCHAR* text, INT length, const GpFont* font, const GpBrush* brush,
                            const GpPointF* positions, INT flags, const GpMatrix* matrix) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr || text == nullptr || font == nullptr || brush == nullptr || positions == nullptr) return InvalidParameter;
    // Kept outside the callback, whose own return value carries nothing, so that NotImplemented
    // from driver_string still reaches the caller.
    Status status = Ok;
    g->draw(GpGraphics::Layer::Text, [&](cairo_t* cr) {
      // Positions pass through this matrix first and then through the transform the context
      // already had.
      if (matrix != nullptr) cairo_transform(cr, &matrix->m_matrix);
      brush->set_source(cr, g->m_world, 0.0);
      status = driver_string(g, text, length, font, positions, flags,
                             [cr](PangoLayout* layout, double x, double y, const PangoRectangle&) {
                               // Pango draws a layout with its top left corner at the current
                               // point, which is why driver_string has already taken the baseline
                               // off y.
                               cairo_move_to(cr, x, y);
                               // The layout was made without knowledge of the matrix applied
                               // above; this brings it in line with the context's present
                               // transform before it is shown.
                               pango_cairo_update_layout(cr, layout);
                               pango_cairo_show_layout(cr, layout);
                             });
    });
    return status;
  });
}

// Unites the logical boxes of the characters. The matrix is ignored, so the bounds are in the
// coordinates of positions. Empty text gives an all-zero rectangle, as does a refused flag
// combination, which also returns its status.
Status GdipMeasureDriverString(GpGraphics* g, const WCHAR* text, INT length, const GpFont* font,
                               const GpPointF* positions, INT flags, const GpMatrix*, GpRectF* bounds) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr || text == nullptr || font == nullptr || positions == nullptr || bounds == nullptr) return InvalidParameter;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    Status s = driver_string(g, text, length, font, positions, flags,
                             [&](PangoLayout*, double x, double y, const PangoRectangle& logical) {
                               double w = logical.width / static_cast<double>(PANGO_SCALE);
                               double h = logical.height / static_cast<double>(PANGO_SCALE);
                               // The first box sets the bounds outright. Starting from the zeros
                               // would pull the origin in: a character at (50, 40) would give
                               // bounds reaching back to (0, 0).
                               if (!any) {
                                 x0 = x;
                                 y0 = y;
                                 x1 = x + w;
                                 y1 = y + h;
                                 any = true;
                               }
                               // Grows the bounds to take in each box: one from x = 50 to 58 and
                               // one from 58 to 64 give 50 to 64, a width of 14.
                               x0 = std::min(x0, x);
                               y0 = std::min(y0, y);
                               x1 = std::max(x1, x + w);
                               y1 = std::max(y1, y + h);
                             });
    *bounds = {static_cast<REAL>(x0), static_cast<REAL>(y0), static_cast<REAL>(x1 - x0), static_cast<REAL>(y1 - y0)};
    return s;
  });
}

}  // namespace gdip
