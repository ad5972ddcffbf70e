#include "toolkit/graphics/image_helpers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/toolkit/graphics/graphics_test_support.h"
#include "toolkit/base/last_gdip_status.h"
#include "toolkit/graphics/gdip_image.h"

namespace toolkit {
namespace {

using testing::BitmapCanvas;
using testing::make_image;

constexpr const char* JPEG_TEXT = "{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}";
constexpr const char* BMP_TEXT = "{B96B3CAB-0728-11D3-9D7B-0000F81EF32E}";

struct Decoded {
  gdip::UINT width = 0;
  gdip::UINT height = 0;
  GdipImage image;
};

// Decodes the bytes and keeps the image for pixel reads.
void decode(const Bytes& bytes, Decoded& d) {
  ASSERT_EQ(d.image.load_from_stream(bytes), gdip::Ok);
  gdip::GdipGetImageWidth(d.image.handle(), &d.width);
  gdip::GdipGetImageHeight(d.image.handle(), &d.height);
}

gdip::ARGB halves(int x, int) { return x < 50 ? 0xFFFF0000u : 0xFF0000FFu; }

TEST(ImageEncoding, EncodersAreChosenByFormatGuid) {
  gdip::GpBitmap* bitmap = testing::make_bitmap(16, 8, [](int, int) { return 0xFF336699u; });
  struct Case {
    const char* name;
    std::string format;
    Bytes signature;  // empty: the result is empty
  };
  const Case cases[] = {
      {"PNG by default", "", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
      {"PNG by its GUID", IMAGE_FORMAT_PNG_TEXT, {0x89, 'P', 'N', 'G'}},
      {"JPEG", JPEG_TEXT, {0xFF, 0xD8}},
      {"BMP", BMP_TEXT, {'B', 'M'}},
      {"a GUID without an encoder", "{12345678-1234-1234-1234-123456789ABC}", {}},
      {"PNG in lower case is no known format", "{b96b3caf-0728-11d3-9d7b-0000f81ef32e}", {}},
      {"no GUID at all", "png", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Bytes bytes = save_image_to_bytes(bitmap, k.format);
    if (k.signature.empty()) {
      EXPECT_TRUE(bytes.empty());
      continue;
    }
    ASSERT_GE(bytes.size(), k.signature.size());
    EXPECT_TRUE(std::equal(k.signature.begin(), k.signature.end(), bytes.begin()));
    Decoded back;
    decode(bytes, back);
    EXPECT_EQ(back.width, 16u);
    EXPECT_PIXEL_NEAR(testing::pixel_of(back.image.handle(), 3, 3), 0xFF336699);
    back.image.dispose();
  }
  EXPECT_EQ(find_encoder_clsid("{b96b3caf-0728-11d3-9d7b-0000f81ef32e}"), "");
  EXPECT_EQ(find_encoder_clsid(IMAGE_FORMAT_PNG_TEXT), PNG_ENCODER_CLSID_TEXT);
  EXPECT_TRUE(save_image_to_bytes(nullptr).empty());
  gdip::GdipDisposeImage(bitmap);
}

TEST(ImageEncoding, JpegQualityTravelsAsAnEncoderParameter) {
  // Noise compresses worse at a higher quality.
  gdip::GpBitmap* bitmap = testing::make_bitmap(64, 64, [](int x, int y) {
    const auto v = static_cast<gdip::ARGB>((x * 37 + y * 91 + x * y * 13) & 0xFF);
    return 0xFF000000u | v << 16 | (255 - v) << 8 | (v * 7 & 0xFF);
  });
  auto with_quality = [&](std::uint32_t quality) {
    EncoderParamList params;
    params.count = 1;
    EncoderParamItem item;
    item.guid_text = guid_to_text(gdip::EncoderQuality);
    item.value_count = 1;
    item.value_type = gdip::EncoderParameterValueTypeLong;
    item.value.resize(4);
    std::memcpy(item.value.data(), &quality, 4);
    params.items.push_back(item);
    return save_image_to_bytes(bitmap, JPEG_TEXT, &params);
  };
  const Bytes low = with_quality(10), high = with_quality(95);
  ASSERT_GE(low.size(), 2u);
  EXPECT_EQ(low[0], 0xFF);
  EXPECT_EQ(low[1], 0xD8);
  EXPECT_LT(low.size(), high.size());
  gdip::GdipDisposeImage(bitmap);
}

TEST(ImageEncoding, EncoderListDescribesEachEncoder) {
  std::vector<EncoderInfo> list;
  const std::int32_t n = list_image_encoders(list);
  ASSERT_GE(n, 3);
  EXPECT_EQ(static_cast<std::int32_t>(list.size()), n);
  const auto png = std::find_if(list.begin(), list.end(), [](const EncoderInfo& e) { return e.mime_type == "image/png"; });
  ASSERT_NE(png, list.end());
  EXPECT_EQ(png->format_id, IMAGE_FORMAT_PNG_TEXT);
  EXPECT_EQ(png->clsid, PNG_ENCODER_CLSID_TEXT);
  EXPECT_EQ(png->sig_patterns.size(), static_cast<std::size_t>(png->sig_count * png->sig_size));
}

TEST(ImageTexts, GuidTextsAndWideConversions) {
  EXPECT_EQ(guid_to_text(text_to_guid(HSL_EFFECT_GUID_TEXT)), "{8B2DD6C3-EB07-4D87-A5F0-7108E26A9C5F}");
  EXPECT_TRUE(text_to_guid(HSL_EFFECT_GUID_TEXT) == gdip::HueSaturationLightnessEffectGuid);
  for (const char* bad : {"", "nonsense", "{8B2DD6C3-EB07-4d87-A5F0-7108E26A9C5}", "{8B2DD6C3+EB07-4d87-A5F0-7108E26A9C5F}",
                          "{8B2DD6C3-EB07-4d87-A5F0-7108E26A9C5G}"})
    EXPECT_TRUE(text_to_guid(bad) == gdip::GUID{}) << bad;
  EXPECT_EQ(ansi_to_wide("abc"), (Bytes{'a', 0, 'b', 0, 'c', 0, 0, 0}));
  EXPECT_EQ(ansi_to_wide("中文").size(), 6u);
  EXPECT_EQ(ansi_to_wide(""), (Bytes{0, 0}));
  EXPECT_EQ(wide_to_ansi(u"中文"), "中文");
  EXPECT_EQ(wide_to_ansi_copy(u"abc"), "abc");
  EXPECT_EQ(wide_to_ansi(nullptr), "");
}

TEST(ImageTexts, BytesToTextReadsUpToTheZeroUnit) {
  struct Case {
    Bytes bytes;
    std::string expected;
  };
  const Case cases[] = {
      {ansi_to_wide("ab中文"), "ab中文"},                 // the way back of ansi_to_wide
      {{'a', 0, 0, 0, 'b', 0, 0, 0}, "a"},                // ends at the first zero unit
      {{'a', 0, 'b', 0}, "ab"},                           // no zero unit: every whole unit
      {{'a', 0, 'b'}, "a"},                               // a half unit at the end is no character
      // U+4E00, the double-byte character D2 BB: a zero low byte does not end the text.
      {{0x00, 0x4E, 'x', 0}, "\xD2\xBBx"},
      {{0, 0, 'a', 0}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(bytes_to_text(c.bytes), c.expected) << c.bytes.size();
}

TEST(ImageQuality, PresetsSetTheSixModes) {
  BitmapCanvas target(4, 4);
  gdip::GpGraphics* g = target.canvas().graphics();
  struct Case {
    std::optional<std::int32_t> high, grid;
    gdip::SmoothingMode smoothing;
    gdip::TextRenderingHint text;
  };
  const Case cases[] = {
      {1, std::nullopt, gdip::SmoothingModeAntiAlias, gdip::TextRenderingHintSingleBitPerPixel},
      {0, 1, gdip::SmoothingModeNone, gdip::TextRenderingHintAntiAliasGridFit},
      {2, std::nullopt, gdip::SmoothingModeNone, gdip::TextRenderingHintAntiAlias},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(set_graphics_quality(g, k.high, k.grid), gdip::Ok);
    gdip::SmoothingMode smoothing{};
    gdip::TextRenderingHint text{};
    gdip::InterpolationMode interpolation{};
    gdip::PixelOffsetMode offset{};
    gdip::CompositingQuality quality{};
    gdip::GdipGetSmoothingMode(g, &smoothing);
    gdip::GdipGetTextRenderingHint(g, &text);
    gdip::GdipGetInterpolationMode(g, &interpolation);
    gdip::GdipGetPixelOffsetMode(g, &offset);
    gdip::GdipGetCompositingQuality(g, &quality);
    EXPECT_EQ(smoothing, k.smoothing);
    EXPECT_EQ(text, k.text);
    EXPECT_EQ(interpolation, gdip::InterpolationModeHighQuality);
    EXPECT_EQ(offset, gdip::PixelOffsetModeHighQuality);
    EXPECT_EQ(quality, gdip::CompositingQualityHighSpeed);
  }
}

TEST(ImageTransforms, RoundImagesShowTheSourceThroughAnEllipse) {
  const Bytes picture = make_image(100, 60, halves);
  struct Case {
    std::optional<std::int32_t> width, height;
    gdip::UINT out_w, out_h;
  };
  for (const Case& k : {Case{std::nullopt, std::nullopt, 60, 60}, Case{80, std::nullopt, 80, 60}}) {
    SCOPED_TRACE(k.out_w);
    const Bytes round = make_round_image(picture, k.width, k.height);
    ASSERT_GE(round.size(), 4u);
    EXPECT_EQ(round[1], 'P');
    Decoded d;
    decode(round, d);
    EXPECT_EQ(d.width, k.out_w);
    EXPECT_EQ(d.height, k.out_h);
    gdip::GpImage* image = d.image.handle();
    const int cx = static_cast<int>(k.out_w) / 2, cy = static_cast<int>(k.out_h) / 2;
    // The centre shows the source at its own place; the corners lie outside the ellipse.
    EXPECT_PIXEL_NEAR(testing::pixel_of(image, cx, cy), halves(cx, cy));
    EXPECT_PIXEL_NEAR(testing::pixel_of(image, 2, cy), halves(2, cy));
    EXPECT_EQ(testing::pixel_of(image, 1, 1) >> 24, 0u);
    EXPECT_EQ(testing::pixel_of(image, static_cast<int>(k.out_w) - 2, static_cast<int>(k.out_h) - 2) >> 24, 0u);
    d.image.dispose();
  }
  // Undecodable bytes: nothing, unless both sizes are given (a transparent picture of that size).
  EXPECT_TRUE(make_round_image({1, 2, 3}).empty());
  Decoded blank;
  decode(make_round_image({1, 2, 3}, 10, 8), blank);
  EXPECT_EQ(blank.width, 10u);
  EXPECT_EQ(testing::pixel_of(blank.image.handle(), 5, 4) >> 24, 0u);
  blank.image.dispose();
}

TEST(ImageTransforms, ThumbnailsAndHueShifts) {
  const Bytes picture = make_image(100, 60, halves);
  Decoded own;
  decode(image_to_png_thumbnail(picture, 0, 0), own);
  EXPECT_EQ(own.width, 100u);
  EXPECT_EQ(own.height, 60u);
  own.image.dispose();
  Decoded small;
  decode(image_to_png_thumbnail(picture, 20, 12), small);
  EXPECT_EQ(small.width, 20u);
  EXPECT_EQ(small.height, 12u);
  EXPECT_PIXEL_NEAR(testing::pixel_of(small.image.handle(), 2, 6), 0xFFFF0000);
  small.image.dispose();
  EXPECT_TRUE(image_to_png_thumbnail({1, 2}).empty());

  // A hue turned half way round makes red cyan and blue yellow; only a hue leaves the rest as it is.
  Decoded shifted;
  decode(apply_hsl_effect(picture, 180), shifted);
  EXPECT_PIXEL_NEAR(testing::pixel_of(shifted.image.handle(), 10, 10), 0xFF00FFFF);
  EXPECT_PIXEL_NEAR(testing::pixel_of(shifted.image.handle(), 90, 10), 0xFFFFFF00);
  shifted.image.dispose();
  Decoded same;
  decode(apply_hsl_effect(picture, 0), same);
  EXPECT_PIXEL_NEAR(testing::pixel_of(same.image.handle(), 10, 10), 0xFFFF0000);
  same.image.dispose();
  EXPECT_TRUE(apply_hsl_effect({1, 2, 3}, 90).empty());
  gdip::GpEffect* effect = make_hsl_effect();
  EXPECT_NE(effect, nullptr);
  EXPECT_EQ(last_gdip_status, gdip::Ok);
  gdip::GdipDeleteEffect(effect);
}

// Chinese text drawn through the canvas leaves ink inside its layout and nowhere else.
TEST(ImageText, ChineseTextRendersInk) {
  gdip::GpFontFamily* family = nullptr;
  ASSERT_EQ(gdip::GdipCreateFontFamilyFromName(u"微软雅黑", nullptr, &family), gdip::Ok);
  gdip::GpFont* font = nullptr;
  gdip::GdipCreateFont(family, 20, gdip::FontStyleRegular, gdip::UnitPixel, &font);
  gdip::GpSolidFill* black = nullptr;
  gdip::GdipCreateSolidFill(0xFF000000, &black);
  BitmapCanvas target(120, 40, 0xFFFFFFFF);
  const RectF layout{10, 5, 100, 30};
  ASSERT_TRUE(target.canvas().draw_string("频谱设置", font, black, &layout));
  RectF box;
  ASSERT_TRUE(target.canvas().measure_string("频谱设置", font, &layout, nullptr, &box));
  EXPECT_GT(box.width, 40);
  int ink = 0, stray = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      const bool dark = (target.pixel(x, y) & 0xFF) < 128;
      const bool inside = x >= 10 && x < 110 && y >= 5 && y < 35;
      (inside ? ink : stray) += dark ? 1 : 0;
    }
  EXPECT_GT(ink, 60);
  EXPECT_EQ(stray, 0);
  gdip::GdipDeleteBrush(black);
  gdip::GdipDeleteFont(font);
  gdip::GdipDeleteFontFamily(family);
}

}  // namespace
}  // namespace toolkit
