// Arcs in paths: their start and sweep angles on circles and ellipses, at and across the half
// turn, and rounded rectangles made of four of them.
#include <sstream>

#include "tests/platform/gdiplus/gdip_fixture.h"
#include "tests/platform/gdiplus/rounded_corners.h"

namespace gdip::testing {
namespace {

class Arcs : public Canvas {
 protected:
  void SetUp() override {
    make(128, 128);
    ASSERT_EQ(GdipCreateSolidFill(0xFF2040C0, &m_brush), Ok);
  }
  void TearDown() override {
    GdipDeleteBrush(m_brush);
    Canvas::TearDown();
  }
  void fill(GpPath* path) {
    ASSERT_EQ(GdipFillPath(m_graphics, m_brush, path), Ok);
    ASSERT_EQ(GdipFlush(m_graphics, FlushIntentionFlush), Ok);
  }

  GpSolidFill* m_brush = nullptr;
};

// Quadrants of a pie, clockwise on the screen from the bottom right (0 to 90 degrees).
enum Quadrant : unsigned { BOTTOM_RIGHT = 1, BOTTOM_LEFT = 2, TOP_LEFT = 4, TOP_RIGHT = 8 };

TEST_F(Arcs, APieCoversTheQuadrantsBetweenItsStartAndSweep) {
  struct Case {
    REAL start;
    REAL sweep;
    unsigned quadrants;
  };
  const Case cases[] = {
      {0, 90, BOTTOM_RIGHT},
      {90, 90, BOTTOM_LEFT},
      {180, 90, TOP_LEFT},
      {270, 90, TOP_RIGHT},
      {-90, 90, TOP_RIGHT},
      {450, 90, BOTTOM_LEFT},
      {180, -90, BOTTOM_LEFT},
      {-180, 90, TOP_LEFT},
      {90, 180, BOTTOM_LEFT | TOP_LEFT},
      {-180, 270, TOP_LEFT | TOP_RIGHT | BOTTOM_RIGHT},
      {0, 360, BOTTOM_RIGHT | BOTTOM_LEFT | TOP_LEFT | TOP_RIGHT},
  };
  struct Ellipse {
    REAL width;
    REAL height;
  };
  for (const Ellipse e : {Ellipse{100, 100}, Ellipse{120, 60}, Ellipse{50, 110}}) {
    const REAL cx = 4 + e.width / 2;
    const REAL cy = 4 + e.height / 2;
    struct Probe {
      unsigned quadrant;
      REAL x, y;
    };
    // Halfway from the centre to the ellipse, on the diagonals: far from the pie's straight sides.
    const Probe probes[] = {{BOTTOM_RIGHT, cx + e.width / 4, cy + e.height / 4},
                            {BOTTOM_LEFT, cx - e.width / 4, cy + e.height / 4},
                            {TOP_LEFT, cx - e.width / 4, cy - e.height / 4},
                            {TOP_RIGHT, cx + e.width / 4, cy - e.height / 4}};
    for (const Case& c : cases) {
      ASSERT_EQ(GdipGraphicsClear(m_graphics, 0), Ok);
      ASSERT_EQ(GdipFillPie(m_graphics, m_brush, 4, 4, e.width, e.height, c.start, c.sweep), Ok);
      for (const Probe& p : probes) {
        const ARGB expected = (c.quadrants & p.quadrant) != 0 ? 0xFF2040C0 : 0;
        EXPECT_PIXEL(static_cast<INT>(p.x), static_cast<INT>(p.y), expected)
            << " pie " << c.start << " + " << c.sweep << " in " << e.width << " x " << e.height;
      }
    }
  }
}

TEST_F(Arcs, FourArcsMakeARectangleWithRoundedCorners) {
  const RoundedBox boxes[] = {
      {0, 0, 24, 16, 8}, {3, 5, 40, 30, 12}, {10, 2, 64, 48, 20}, {1, 1, 100, 60, 40}, {7, 9, 60, 100, 52},
  };
  // Both draw a rectangle of whole pixels on whole-pixel coordinates (smoothing by itself takes
  // pixel centres at whole coordinates, and softens such edges by half a pixel).
  struct Mode {
    SmoothingMode smoothing;
    PixelOffsetMode offset;
  };
  const Mode modes[] = {{SmoothingModeAntiAlias, PixelOffsetModeHalf}, {SmoothingModeNone, PixelOffsetModeDefault}};
  for (const Mode& mode : modes) {
    const SmoothingMode smoothing = mode.smoothing;
    ASSERT_EQ(GdipSetSmoothingMode(m_graphics, smoothing), Ok);
    ASSERT_EQ(GdipSetPixelOffsetMode(m_graphics, mode.offset), Ok);
    for (const bool clockwise : {true, false}) {
      for (const RoundedBox& b : boxes) {
        const auto x = static_cast<REAL>(b.x);
        const auto y = static_cast<REAL>(b.y);
        const REAL d = b.diameter;
        const REAL right = x + static_cast<REAL>(b.width) - d;
        const REAL bottom = y + static_cast<REAL>(b.height) - d;
        GpPath* path = nullptr;
        ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
        if (clockwise) {
          GdipAddPathArc(path, x, y, d, d, 180, 90);
          GdipAddPathArc(path, right, y, d, d, 270, 90);
          GdipAddPathArc(path, right, bottom, d, d, 0, 90);
          GdipAddPathArc(path, x, bottom, d, d, 90, 90);
        } else {
          GdipAddPathArc(path, x, y, d, d, 270, -90);
          GdipAddPathArc(path, x, bottom, d, d, 180, -90);
          GdipAddPathArc(path, right, bottom, d, d, 90, -90);
          GdipAddPathArc(path, right, y, d, d, 0, -90);
        }
        GdipClosePathFigure(path);
        ASSERT_EQ(GdipGraphicsClear(m_graphics, 0), Ok);
        fill(path);
        GdipDeletePath(path);
        std::ostringstream what;
        what << b.width << " x " << b.height << " at " << b.x << "," << b.y << ", corners " << d
             << (clockwise ? ", clockwise" : ", anticlockwise")
             << (smoothing == SmoothingModeNone ? ", no smoothing" : ", smoothed");
        expect_rounded_corners(m_bitmap, b, what.str());
      }
    }
  }
}

}  // namespace
}  // namespace gdip::testing
