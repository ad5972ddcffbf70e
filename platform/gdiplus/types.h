// The types of the GDI+ flat interface: status results, enumerations, geometry records, colour
// matrices, codec and property records, and the GUIDs the calling code selects things by.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/win/types.h"

namespace gdip {

using win::BOOL;
using win::BYTE;
using win::DWORD;
using win::INT;
using win::UINT;
using win::ULONG;
using win::WCHAR;
using win::WORD;

using ARGB = std::uint32_t;
using REAL = float;
using PROPID = std::uint32_t;
using PixelFormat = std::int32_t;
using GraphicsState = UINT;

// The numbers are part of the interface: callers see the plain 32-bit value, so neither these nor
// those of the enumerations below can be renumbered.
enum Status : std::int32_t {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
};

struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {};
  // The fields add up to 4 + 2 + 2 + 8 = 16 bytes without padding, so comparing raw memory
  // compares exactly the fields.
  friend bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
};
using CLSID = GUID;

struct GpPointF {
  REAL X = 0;
  REAL Y = 0;
};
struct GpPoint {
  INT X = 0;
  INT Y = 0;
};
// A corner and a size, not two corners: X 10 with Width 5 ends at 15. TextLayout takes a width or
// height of 0 as no limit in that direction.
struct GpRectF {
  REAL X = 0;
  REAL Y = 0;
  REAL Width = 0;
  REAL Height = 0;
};
struct GpRect {
  INT X = 0;
  INT Y = 0;
  INT Width = 0;
  INT Height = 0;
};
struct GpSizeF {
  REAL Width = 0;
  REAL Height = 0;
};

enum Unit : std::int32_t {
  UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5,
  UnitMillimeter = 6,
};
using GpUnit = Unit;

// Prepend applies the new operation before the existing matrix, Append after it. If the matrix
// scales by 2 and a move by 10 is added, the origin lands at 20 with Prepend and at 10 with
// Append.
enum MatrixOrder : std::int32_t { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
// The last two are not symmetric: Exclude keeps the old region without the new one, Complement the
// new region without the old one.
enum CombineMode : std::int32_t {
  CombineModeReplace = 0, CombineModeIntersect = 1, CombineModeUnion = 2, CombineModeXor = 3,
  CombineModeExclude = 4, CombineModeComplement = 5,
};
// Alternate is the even-odd rule and Winding the nonzero rule. A square inside another, both drawn
// in the same direction, is a hole with Alternate and filled with Winding.
enum FillMode : std::int32_t { FillModeAlternate = 0, FillModeWinding = 1 };
using GpFillMode = FillMode;
// GpTexture::set_source turns Tile into a repeating pattern and Clamp into a single image. With an
// untransformed image 10 wide and no shift, x 12 shows column 2 under Tile and nothing under
// Clamp.
enum WrapMode : std::int32_t {
  WrapModeTile = 0, WrapModeTileFlipX = 1, WrapModeTileFlipY = 2, WrapModeTileFlipXY = 3, WrapModeClamp = 4,
};
using GpWrapMode = WrapMode;
// Invalid is -1 here and in the other quality settings below, which leaves 0 for the default, so a
// zeroed setting is a valid one.
enum SmoothingMode : std::int32_t {
  SmoothingModeInvalid = -1, SmoothingModeDefault = 0, SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2, SmoothingModeNone = 3, SmoothingModeAntiAlias = 4,
  SmoothingModeAntiAlias8x8 = 5,
};
enum InterpolationMode : std::int32_t {
  InterpolationModeInvalid = -1, InterpolationModeDefault = 0, InterpolationModeLowQuality = 1,
  InterpolationModeHighQuality = 2, InterpolationModeBilinear = 3, InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5, InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7,
};
// SourceOver blends by alpha and SourceCopy replaces the pixel, alpha included. Half-transparent
// red on opaque white stays opaque with the first and becomes half transparent with the second.
enum CompositingMode : std::int32_t { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 };
enum CompositingQuality : std::int32_t {
  CompositingQualityInvalid = -1, CompositingQualityDefault = 0, CompositingQualityHighSpeed = 1,
  CompositingQualityHighQuality = 2, CompositingQualityGammaCorrected = 3,
  CompositingQualityAssumeLinear = 4,
};
enum PixelOffsetMode : std::int32_t {
  PixelOffsetModeInvalid = -1, PixelOffsetModeDefault = 0, PixelOffsetModeHighSpeed = 1,
  PixelOffsetModeHighQuality = 2, PixelOffsetModeNone = 3, PixelOffsetModeHalf = 4,
};
enum TextRenderingHint : std::int32_t {
  TextRenderingHintSystemDefault = 0, TextRenderingHintSingleBitPerPixelGridFit = 1,
  TextRenderingHintSingleBitPerPixel = 2, TextRenderingHintAntiAliasGridFit = 3,
  TextRenderingHintAntiAlias = 4, TextRenderingHintClearTypeGridFit = 5,
};
enum FlushIntention : std::int32_t { FlushIntentionFlush = 0, FlushIntentionSync = 1 };

// Custom names no pattern of its own; the lengths come from the pen's dash array.
enum DashStyle : std::int32_t {
  DashStyleSolid = 0, DashStyleDash = 1, DashStyleDot = 2, DashStyleDashDot = 3,
  DashStyleDashDotDot = 4, DashStyleCustom = 5,
};
using GpDashStyle = DashStyle;
enum LineJoin : std::int32_t { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };
using GpLineJoin = LineJoin;
enum LineCap : std::int32_t { LineCapFlat = 0, LineCapSquare = 1, LineCapRound = 2, LineCapTriangle = 3 };
using GpLineCap = LineCap;

// Lets code that holds only a GpBrush learn its kind through type(); GpTexture answers
// BrushTypeTextureFill.
enum BrushType : std::int32_t {
  BrushTypeSolidColor = 0, BrushTypeHatchFill = 1, BrushTypeTextureFill = 2,
  BrushTypePathGradient = 3, BrushTypeLinearGradient = 4,
};
using GpBrushType = BrushType;
enum LinearGradientMode : std::int32_t {
  LinearGradientModeHorizontal = 0, LinearGradientModeVertical = 1,
  LinearGradientModeForwardDiagonal = 2, LinearGradientModeBackwardDiagonal = 3,
};
// Only 0 to 17 have names here, but the range runs to HatchStyleMax, so a number such as 30 is in
// range without a name.
enum HatchStyle : std::int32_t {
  HatchStyleHorizontal = 0, HatchStyleVertical = 1, HatchStyleForwardDiagonal = 2,
  HatchStyleBackwardDiagonal = 3, HatchStyleCross = 4, HatchStyleDiagonalCross = 5,
  HatchStyle05Percent = 6, HatchStyle10Percent = 7, HatchStyle20Percent = 8,
  HatchStyle25Percent = 9, HatchStyle30Percent = 10, HatchStyle40Percent = 11,
  HatchStyle50Percent = 12, HatchStyle60Percent = 13, HatchStyle70Percent = 14,
  HatchStyle75Percent = 15, HatchStyle80Percent = 16, HatchStyle90Percent = 17,
  HatchStyleMax = 52,
};

// Bits that combine: BoldItalic is 1 | 2, and bold underlined text is 5. TextLayout tests the
// underline and strikeout bits on their own and adds them as Pango attributes.
enum FontStyle : std::int32_t {
  FontStyleRegular = 0, FontStyleBold = 1, FontStyleItalic = 2, FontStyleBoldItalic = 3,
  FontStyleUnderline = 4, FontStyleStrikeout = 8,
};

// Used for both axes: Near is the left or the top, Far the right or the bottom. TextLayout treats
// an unknown value as Near.
enum StringAlignment : std::int32_t { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
// The order matters: TextLayout turns ellipses on for each value from
// StringTrimmingEllipsisCharacter up, so anything added after it would get them too.
enum StringTrimming : std::int32_t {
  StringTrimmingNone = 0, StringTrimmingCharacter = 1, StringTrimmingWord = 2,
  StringTrimmingEllipsisCharacter = 3, StringTrimmingEllipsisWord = 4, StringTrimmingEllipsisPath = 5,
};
// With "&Open", None shows the text as it is, Show gives "Open" with the O underlined, and Hide
// gives "Open" without the line.
enum HotkeyPrefix : std::int32_t { HotkeyPrefixNone = 0, HotkeyPrefixShow = 1, HotkeyPrefixHide = 2 };
// Bits that combine: 0x3000 is NoWrap with LineLimit. TextLayout tests NoWrap, LineLimit,
// MeasureTrailingSpaces and NoClip.
enum StringFormatFlags : std::int32_t {
  StringFormatFlagsDirectionRightToLeft = 0x0001, StringFormatFlagsDirectionVertical = 0x0002,
  StringFormatFlagsNoFitBlackBox = 0x0004, StringFormatFlagsDisplayFormatControl = 0x0020,
  StringFormatFlagsNoFontFallback = 0x0400, StringFormatFlagsMeasureTrailingSpaces = 0x0800,
  StringFormatFlagsNoWrap = 0x1000, StringFormatFlagsLineLimit = 0x2000,
  StringFormatFlagsNoClip = 0x4000,
};
// Bits that combine. Without CmapLookup the 16-bit values of a driver string are glyph indices,
// not characters.
enum DriverStringOptions : std::int32_t {
  DriverStringOptionsCmapLookup = 1, DriverStringOptionsVertical = 2,
  DriverStringOptionsRealizedAdvance = 4, DriverStringOptionsLimitSubpixel = 8,
};
// Counted in UTF-16 units with the end left out: First 2 with Length 3 covers units 2, 3 and 4.
struct CharacterRange {
  INT First = 0;
  INT Length = 0;
};

// Pixel formats: the index in the low byte, bits per pixel in the second byte, flags above.
inline constexpr PixelFormat PixelFormat24bppRGB = 0x21808;
// Reads as index 9, then 0x20 for 32 bits per pixel, then the flag 0x20000.
inline constexpr PixelFormat PixelFormat32bppRGB = 0x22009;
inline constexpr PixelFormat PixelFormat32bppARGB = 0x26200A;
// Has the alpha flag 0x40000, as ARGB does, and 0x80000 for premultiplied colour. decode_png
// reports ARGB for a picture with alpha although its surface is premultiplied: it names the kind
// of picture, not the layout in memory.
inline constexpr PixelFormat PixelFormat32bppPARGB = 0xE200B;

enum ImageType : std::int32_t { ImageTypeUnknown = 0, ImageTypeBitmap = 1, ImageTypeMetafile = 2 };
// The low two bits count clockwise quarter turns and 4 adds a horizontal mirror after them, so
// Rotate270FlipX is 3 + 4 = 7.
enum RotateFlipType : std::int32_t {
  RotateNoneFlipNone = 0, Rotate90FlipNone = 1, Rotate180FlipNone = 2, Rotate270FlipNone = 3,
  RotateNoneFlipX = 4, Rotate90FlipX = 5, Rotate180FlipX = 6, Rotate270FlipX = 7,
};
enum ColorAdjustType : std::int32_t {
  ColorAdjustTypeDefault = 0, ColorAdjustTypeBitmap = 1, ColorAdjustTypeBrush = 2,
  ColorAdjustTypePen = 3, ColorAdjustTypeText = 4,
};
enum ColorMatrixFlags : std::int32_t {
  ColorMatrixFlagsDefault = 0, ColorMatrixFlagsSkipGrays = 1, ColorMatrixFlagsAltGray = 2,
};
// Row vectors (r, g, b, a, 1) times the matrix; row 5 adds offsets, values are 0..1.
struct ColorMatrix {
  // The row is the input channel and the column the output: m[0][2] says how much red goes into
  // blue, and m[4][0] = 0.2 adds 0.2 to red. The default of zeros is not the identity; it turns
  // each colour into transparent black.
  REAL m[5][5] = {};
};

// Bits that combine: Read | Write is 3. UserInputBuf says that the caller provides the memory at
// Scan0.
enum ImageLockMode : std::int32_t {
  ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4,
};
struct BitmapData {
  UINT Width = 0;
  UINT Height = 0;
  // Bytes from one row to the next, so row y starts at Scan0 + y * Stride. It is signed because
  // bottom-up images have a negative stride, with Scan0 at the top row.
  INT Stride = 0;
  // The type is qualified because the member has the same name.
  gdip::PixelFormat PixelFormat = 0;
  void* Scan0 = nullptr;
  std::uintptr_t Reserved = 0;
};

// Delays are in hundredths of a second, the unit of DecodedImage::delays, with one value per
// frame.
inline constexpr PROPID PropertyTagFrameDelay = 0x5100;
inline constexpr PROPID PropertyTagLoopCount = 0x5101;
inline constexpr WORD PropertyTagTypeShort = 3;
inline constexpr WORD PropertyTagTypeLong = 4;
// The type says how to read value, and length counts bytes, not elements: three delays of type
// long have length 12.
struct PropertyItem {
  PROPID id = 0;
  ULONG length = 0;  // bytes at value
  WORD type = 0;
  void* value = nullptr;
};

struct ImageCodecInfo {
  CLSID Clsid;
  GUID FormatID;
  // This and the pointers below only refer to their text and bytes; the record does not free them.
  const WCHAR* CodecName = nullptr;
  const WCHAR* DllName = nullptr;
  const WCHAR* FormatDescription = nullptr;
  const WCHAR* FilenameExtension = nullptr;
  const WCHAR* MimeType = nullptr;
  DWORD Flags = 0;
  DWORD Version = 0;
  // SigPattern and SigMask each hold SigCount runs of SigSize bytes; the PNG signature is one run
  // of 8. Data matches a run when its bytes, masked, equal the pattern.
  DWORD SigCount = 0;
  DWORD SigSize = 0;
  const BYTE* SigPattern = nullptr;
  const BYTE* SigMask = nullptr;
};
// Bits that combine: a built-in encoder for bitmaps is 0x1 | 0x4 | 0x10000 = 0x10005.
enum ImageCodecFlags : DWORD {
  ImageCodecFlagsEncoder = 0x1, ImageCodecFlagsDecoder = 0x2, ImageCodecFlagsSupportBitmap = 0x4,
  ImageCodecFlagsBuiltin = 0x10000,
};

// Gives the size of one value: a Rational is two 32-bit numbers, or 8 bytes, and a RationalRange
// is two of those, or 16.
enum EncoderParameterValueType : std::int32_t {
  EncoderParameterValueTypeByte = 1, EncoderParameterValueTypeASCII = 2,
  EncoderParameterValueTypeShort = 3, EncoderParameterValueTypeLong = 4,
  EncoderParameterValueTypeRational = 5, EncoderParameterValueTypeLongRange = 6,
  EncoderParameterValueTypeUndefined = 7, EncoderParameterValueTypeRationalRange = 8,
};
// NumberOfValues counts elements of the kind given in Type, not bytes: a single JPEG quality is
// one Long.
struct EncoderParameter {
  GUID Guid;
  ULONG NumberOfValues = 0;
  ULONG Type = 0;
  void* Value = nullptr;
};
struct EncoderParameters {
  UINT Count = 0;
  // The first of Count entries that follow each other in the caller's memory. The declared size
  // covers one, so copying the struct by value loses the others.
  EncoderParameter Parameter[1];
};

struct GdiplusStartupInput {
  UINT GdiplusVersion = 1;  // 1 or 2
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = 0;
  BOOL SuppressExternalCodecs = 0;
};
struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};

// The parameters of the hue/saturation/lightness effect: hue -180..180, the others -100..100.
struct HueSaturationLightnessParams {
  INT hueLevel = 0;
  INT saturationLevel = 0;
  INT lightnessLevel = 0;
};

// Takes the parts in the order a GUID is written: b0 and b1 are the fourth group, b2 to b7 the
// last. Being constexpr, it lets the constants below be built without any start-up code, so other
// static data such as the encoder table can use them.
constexpr GUID make_guid(std::uint32_t d1, std::uint16_t d2, std::uint16_t d3, std::uint8_t b0, std::uint8_t b1,
                         std::uint8_t b2, std::uint8_t b3, std::uint8_t b4, std::uint8_t b5, std::uint8_t b6,
                         std::uint8_t b7) {
  GUID g;
  g.Data1 = d1;
  g.Data2 = d2;
  g.Data3 = d3;
  g.Data4[0] = b0; g.Data4[1] = b1; g.Data4[2] = b2; g.Data4[3] = b3;
  g.Data4[4] = b4; g.Data4[5] = b5; g.Data4[6] = b6; g.Data4[7] = b7;
  return g;
}

// Image formats (what GdipGetImageRawFormat reports).
inline constexpr GUID ImageFormatMemoryBMP = make_guid(0xB96B3CAA, 0x0728, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E);
// The format constants differ only in Data1, so a comparison must include that field. A decoder
// stores one of them in DecodedImage::format.
inline constexpr GUID ImageFormatBMP = make_guid(0xB96B3CAB, 0x0728, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E);
inline constexpr GUID ImageFormatJPEG = make_guid(0xB96B3CAE, 0x0728, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E);
inline constexpr GUID ImageFormatPNG = make_guid(0xB96B3CAF, 0x0728, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E);
inline constexpr GUID ImageFormatGIF = make_guid(0xB96B3CB0, 0x0728, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E);
// Set by decode_ico even when the picture inside the icon was stored as PNG.
inline constexpr GUID ImageFormatIcon = make_guid(0xB96B3CB5, 0x0728, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E);
// Encoders (CLSIDs).
inline constexpr CLSID EncoderClsidBMP = make_guid(0x557CF400, 0x1A04, 0x11D3, 0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E);
// Names the encoder and not the format: encoders() pairs this with ImageFormatJPEG, and the two
// GUIDs are not interchangeable.
inline constexpr CLSID EncoderClsidJPEG = make_guid(0x557CF401, 0x1A04, 0x11D3, 0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E);
inline constexpr CLSID EncoderClsidPNG = make_guid(0x557CF406, 0x1A04, 0x11D3, 0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E);
// Encoder parameters.
inline constexpr GUID EncoderQuality = make_guid(0x1D5BE4B5, 0xFA4A, 0x452D, 0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB);
// Frame dimensions.
inline constexpr GUID FrameDimensionTime = make_guid(0x6AEDBD6D, 0x3FB5, 0x418A, 0x83, 0xA6, 0x7F, 0x45, 0x22, 0x9D, 0xC8, 0x72);
// Selects the pages of a multi-page image, while FrameDimensionTime selects the frames of an
// animation.
inline constexpr GUID FrameDimensionPage = make_guid(0x7462DC86, 0x6180, 0x4C7E, 0x8E, 0x3F, 0xEE, 0x73, 0x33, 0xA7, 0xA4, 0x83);
// Effects.
inline constexpr GUID HueSaturationLightnessEffectGuid = make_guid(0x8B2DD6C3, 0xEB07, 0x4D87, 0xA5, 0xF0, 0x71, 0x08, 0xE2, 0x6A, 0x9C, 0x5F);

}  // namespace gdip
