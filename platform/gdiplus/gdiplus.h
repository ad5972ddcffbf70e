// The GDI+ flat interface (namespace gdip) over Cairo, Pango and fontconfig. Objects are handed
// out as pointers and freed with their Delete/Dispose call; every call returns a Status.
// Coordinates are floats, or integers in the calls whose names end in I.
#pragma once

#include <cstddef>

#include "platform/gdiplus/types.h"
#include "platform/win/stream.h"
// The brush kinds are complete here, so that each passes where a GpBrush is expected.
#include "platform/gdiplus/gp_hatch.h"
#include "platform/gdiplus/gp_line_gradient.h"
#include "platform/gdiplus/gp_path_gradient.h"
#include "platform/gdiplus/gp_solid_fill.h"
#include "platform/gdiplus/gp_texture.h"

namespace gdip {

class GpGraphics;
class GpImage;
using GpBitmap = GpImage;
class GpPen;
class GpRegion;
class GpMatrix;
class GpFontFamily;
class GpFont;
class GpStringFormat;
class GpImageAttributes;
class GpEffect;
class GpCachedBitmap;
class GpFontCollection;

using DrawImageAbort = BOOL (*)(void*);
using GetThumbnailImageAbort = BOOL (*)(void*);

// Start-up and memory.
Status GdiplusStartup(win::ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(win::ULONG_PTR token);
void* GdipAlloc(std::size_t size);
void GdipFree(void* pointer);

// Graphics.
Status GdipCreateFromHDC(win::HDC dc, GpGraphics** graphics);
Status GdipCreateFromHDC2(win::HDC dc, win::HANDLE device, GpGraphics** graphics);
Status GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
Status GdipDeleteGraphics(GpGraphics* graphics);
Status GdipFlush(GpGraphics* graphics, FlushIntention intention);
Status GdipGraphicsClear(GpGraphics* graphics, ARGB colour);
Status GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode);
Status GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode);
Status GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode);
Status GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* mode);
Status GdipSetCompositingMode(GpGraphics* graphics, CompositingMode mode);
Status GdipGetCompositingMode(GpGraphics* graphics, CompositingMode* mode);
Status GdipSetCompositingQuality(GpGraphics* graphics, CompositingQuality quality);
Status GdipGetCompositingQuality(GpGraphics* graphics, CompositingQuality* quality);
Status GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode);
Status GdipGetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode* mode);
Status GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint hint);
Status GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* hint);
Status GdipGetDpiX(GpGraphics* graphics, REAL* dpi);
Status GdipGetDpiY(GpGraphics* graphics, REAL* dpi);

// World transform.
Status GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
Status GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
Status GdipResetWorldTransform(GpGraphics* graphics);
Status GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, MatrixOrder order);
Status GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, MatrixOrder order);
Status GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, MatrixOrder order);
Status GdipMultiplyWorldTransform(GpGraphics* graphics, GpMatrix* matrix, MatrixOrder order);

// Clipping.
Status GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode mode);
Status GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, CombineMode mode);
Status GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode);
Status GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode mode);
Status GdipSetClipGraphics(GpGraphics* graphics, GpGraphics* source, CombineMode mode);
Status GdipSetClipHrgn(GpGraphics* graphics, win::HRGN region, CombineMode mode);
Status GdipResetClip(GpGraphics* graphics);
Status GdipIsClipEmpty(GpGraphics* graphics, BOOL* empty);

// Matrices.
Status GdipCreateMatrix(GpMatrix** matrix);
Status GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix);
Status GdipCloneMatrix(GpMatrix* matrix, GpMatrix** clone);
Status GdipDeleteMatrix(GpMatrix* matrix);
Status GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
Status GdipGetMatrixElements(const GpMatrix* matrix, REAL* elements);
Status GdipTranslateMatrix(GpMatrix* matrix, REAL dx, REAL dy, MatrixOrder order);
Status GdipScaleMatrix(GpMatrix* matrix, REAL sx, REAL sy, MatrixOrder order);
Status GdipRotateMatrix(GpMatrix* matrix, REAL angle, MatrixOrder order);
Status GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* other, MatrixOrder order);
Status GdipInvertMatrix(GpMatrix* matrix);
Status GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* points, INT count);

// Pens.
Status GdipCreatePen1(ARGB colour, REAL width, GpUnit unit, GpPen** pen);
Status GdipCreatePen2(GpBrush* brush, REAL width, GpUnit unit, GpPen** pen);
Status GdipClonePen(GpPen* pen, GpPen** clone);
Status GdipDeletePen(GpPen* pen);
Status GdipSetPenWidth(GpPen* pen, REAL width);
Status GdipGetPenWidth(GpPen* pen, REAL* width);
Status GdipSetPenColor(GpPen* pen, ARGB colour);
Status GdipGetPenColor(GpPen* pen, ARGB* colour);
Status GdipSetPenDashStyle(GpPen* pen, GpDashStyle style);
Status GdipGetPenDashStyle(GpPen* pen, GpDashStyle* style);
Status GdipSetPenDashArray(GpPen* pen, const REAL* dashes, INT count);
Status GdipSetPenLineJoin(GpPen* pen, GpLineJoin join);
Status GdipSetPenLineCap197819(GpPen* pen, GpLineCap start, GpLineCap end, INT dash_cap);
Status GdipGetPenUnit(GpPen* pen, GpUnit* unit);

// Brushes.
Status GdipCloneBrush(GpBrush* brush, GpBrush** clone);
Status GdipDeleteBrush(GpBrush* brush);
Status GdipGetBrushType(GpBrush* brush, GpBrushType* type);
Status GdipCreateSolidFill(ARGB colour, GpSolidFill** brush);
Status GdipSetSolidFillColor(GpSolidFill* brush, ARGB colour);
Status GdipGetSolidFillColor(GpSolidFill* brush, ARGB* colour);
Status GdipCreateHatchBrush(HatchStyle style, ARGB fore, ARGB back, GpHatch** brush);
Status GdipGetHatchStyle(GpHatch* brush, HatchStyle* style);
Status GdipGetHatchForegroundColor(GpHatch* brush, ARGB* colour);
Status GdipGetHatchBackgroundColor(GpHatch* brush, ARGB* colour);
Status GdipCreateTexture(GpImage* image, GpWrapMode wrap, GpTexture** brush);
Status GdipCreateTexture2(GpImage* image, GpWrapMode wrap, REAL x, REAL y, REAL width, REAL height, GpTexture** brush);
Status GdipCreateTexture2I(GpImage* image, GpWrapMode wrap, INT x, INT y, INT width, INT height, GpTexture** brush);
Status GdipCreateTextureIA(GpImage* image, GpImageAttributes* attributes, REAL x, REAL y, REAL width, REAL height,
                           GpTexture** brush);
Status GdipSetTextureTransform(GpTexture* brush, GpMatrix* matrix);
Status GdipGetTextureTransform(GpTexture* brush, GpMatrix* matrix);
Status GdipResetTextureTransform(GpTexture* brush);
Status GdipTranslateTextureTransform(GpTexture* brush, REAL dx, REAL dy, MatrixOrder order);
Status GdipScaleTextureTransform(GpTexture* brush, REAL sx, REAL sy, MatrixOrder order);
Status GdipRotateTextureTransform(GpTexture* brush, REAL angle, MatrixOrder order);
Status GdipSetTextureWrapMode(GpTexture* brush, GpWrapMode wrap);
Status GdipGetTextureWrapMode(GpTexture* brush, GpWrapMode* wrap);
Status GdipCreateLineBrush(const GpPointF* from, const GpPointF* to, ARGB first, ARGB second, GpWrapMode wrap,
                           GpLineGradient** brush);
Status GdipCreateLineBrushI(const GpPoint* from, const GpPoint* to, ARGB first, ARGB second, GpWrapMode wrap,
                            GpLineGradient** brush);
Status GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB first, ARGB second, LinearGradientMode mode,
                                   GpWrapMode wrap, GpLineGradient** brush);
Status GdipCreateLineBrushFromRectI(const GpRect* rect, ARGB first, ARGB second, LinearGradientMode mode,
                                    GpWrapMode wrap, GpLineGradient** brush);
Status GdipGetLineColors(GpLineGradient* brush, ARGB* colours);
Status GdipSetLineColors(GpLineGradient* brush, ARGB first, ARGB second);
Status GdipSetLineLinearBlend(GpLineGradient* brush, REAL focus, REAL scale);
Status GdipSetLineBlend(GpLineGradient* brush, const REAL* factors, const REAL* positions, INT count);
Status GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* colours, const REAL* positions, INT count);
Status GdipSetLineWrapMode(GpLineGradient* brush, GpWrapMode wrap);
Status GdipCreatePathGradient(const GpPointF* points, INT count, GpWrapMode wrap, GpPathGradient** brush);
Status GdipCreatePathGradientI(const GpPoint* points, INT count, GpWrapMode wrap, GpPathGradient** brush);
Status GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** brush);
Status GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB colour);
Status GdipGetPathGradientCenterColor(GpPathGradient* brush, ARGB* colour);
Status GdipSetPathGradientCenterPoint(GpPathGradient* brush, const GpPointF* point);
Status GdipGetPathGradientCenterPoint(GpPathGradient* brush, GpPointF* point);
Status GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* colours, INT* count);
Status GdipGetPathGradientSurroundColorsWithCount(GpPathGradient* brush, ARGB* colours, INT* count);
Status GdipGetPathGradientSurroundColorCount(GpPathGradient* brush, INT* count);
Status GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count);
Status GdipSetPathGradientFocusScales(GpPathGradient* brush, REAL sx, REAL sy);
Status GdipGetPathGradientFocusScales(GpPathGradient* brush, REAL* sx, REAL* sy);
Status GdipSetPathGradientLinearBlend(GpPathGradient* brush, REAL focus, REAL scale);
Status GdipSetPathGradientBlend(GpPathGradient* brush, const REAL* factors, const REAL* positions, INT count);
Status GdipSetPathGradientWrapMode(GpPathGradient* brush, GpWrapMode wrap);

// Paths.
Status GdipCreatePath(GpFillMode mode, GpPath** path);
Status GdipClonePath(GpPath* path, GpPath** clone);
Status GdipDeletePath(GpPath* path);
Status GdipResetPath(GpPath* path);
Status GdipSetPathFillMode(GpPath* path, GpFillMode mode);
Status GdipGetPathFillMode(GpPath* path, GpFillMode* mode);
Status GdipGetPointCount(GpPath* path, INT* count);
Status GdipGetPathPoints(GpPath* path, GpPointF* points, INT count);
Status GdipGetPathTypes(GpPath* path, BYTE* types, INT count);
Status GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, const GpMatrix* matrix, const GpPen* pen);
Status GdipStartPathFigure(GpPath* path);
Status GdipClosePathFigure(GpPath* path);
Status GdipClosePathFigures(GpPath* path);
Status GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2);
Status GdipAddPathLineI(GpPath* path, INT x1, INT y1, INT x2, INT y2);
Status GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count);
Status GdipAddPathLine2I(GpPath* path, const GpPoint* points, INT count);
Status GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep);
Status GdipAddPathArcI(GpPath* path, INT x, INT y, INT width, INT height, REAL start, REAL sweep);
Status GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
Status GdipAddPathBeziers(GpPath* path, const GpPointF* points, INT count);
Status GdipAddPathCurve2(GpPath* path, const GpPointF* points, INT count, REAL tension);
Status GdipAddPathClosedCurve2(GpPath* path, const GpPointF* points, INT count, REAL tension);
Status GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height);
Status GdipAddPathRectangleI(GpPath* path, INT x, INT y, INT width, INT height);
Status GdipAddPathRectangles(GpPath* path, const GpRectF* rects, INT count);
Status GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height);
Status GdipAddPathEllipseI(GpPath* path, INT x, INT y, INT width, INT height);
Status GdipAddPathPie(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep);
Status GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count);
Status GdipAddPathPath(GpPath* path, const GpPath* other, BOOL connect);
Status GdipTransformPath(GpPath* path, GpMatrix* matrix);
Status GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics* graphics, BOOL* result);

// Regions.
Status GdipCreateRegion(GpRegion** region);
Status GdipCreateRegionRect(const GpRectF* rect, GpRegion** region);
Status GdipCreateRegionRectI(const GpRect* rect, GpRegion** region);
Status GdipCreateRegionPath(GpPath* path, GpRegion** region);
Status GdipCloneRegion(GpRegion* region, GpRegion** clone);
Status GdipDeleteRegion(GpRegion* region);
Status GdipSetInfinite(GpRegion* region);
Status GdipSetEmpty(GpRegion* region);
Status GdipCombineRegionRect(GpRegion* region, const GpRectF* rect, CombineMode mode);
Status GdipCombineRegionRectI(GpRegion* region, const GpRect* rect, CombineMode mode);
Status GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode mode);
Status GdipCombineRegionRegion(GpRegion* region, GpRegion* other, CombineMode mode);
Status GdipTranslateRegion(GpRegion* region, REAL dx, REAL dy);
Status GdipGetRegionBounds(GpRegion* region, GpGraphics* graphics, GpRectF* bounds);
Status GdipIsEmptyRegion(GpRegion* region, GpGraphics* graphics, BOOL* result);
Status GdipIsInfiniteRegion(GpRegion* region, GpGraphics* graphics, BOOL* result);
// A GDI region of the region's pixels (in device pixels when a graphics gives a transform); no
// region (0) for an infinite region.
Status GdipGetRegionHRgn(GpRegion* region, GpGraphics* graphics, win::HRGN* out);
Status GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics* graphics, BOOL* result);

// Drawing with pens.
Status GdipDrawLine(GpGraphics* g, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
Status GdipDrawLineI(GpGraphics* g, GpPen* pen, INT x1, INT y1, INT x2, INT y2);
Status GdipDrawLines(GpGraphics* g, GpPen* pen, const GpPointF* points, INT count);
Status GdipDrawLinesI(GpGraphics* g, GpPen* pen, const GpPoint* points, INT count);
Status GdipDrawArc(GpGraphics* g, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep);
Status GdipDrawArcI(GpGraphics* g, GpPen* pen, INT x, INT y, INT width, INT height, REAL start, REAL sweep);
Status GdipDrawBezier(GpGraphics* g, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
Status GdipDrawBezierI(GpGraphics* g, GpPen* pen, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4);
Status GdipDrawBeziers(GpGraphics* g, GpPen* pen, const GpPointF* points, INT count);
Status GdipDrawBeziersI(GpGraphics* g, GpPen* pen, const GpPoint* points, INT count);
Status GdipDrawRectangle(GpGraphics* g, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
Status GdipDrawRectangleI(GpGraphics* g, GpPen* pen, INT x, INT y, INT width, INT height);
Status GdipDrawRectangles(GpGraphics* g, GpPen* pen, const GpRectF* rects, INT count);
Status GdipDrawRectanglesI(GpGraphics* g, GpPen* pen, const GpRect* rects, INT count);
Status GdipDrawEllipse(GpGraphics* g, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
Status GdipDrawEllipseI(GpGraphics* g, GpPen* pen, INT x, INT y, INT width, INT height);
Status GdipDrawPie(GpGraphics* g, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep);
Status GdipDrawPieI(GpGraphics* g, GpPen* pen, INT x, INT y, INT width, INT height, REAL start, REAL sweep);
Status GdipDrawPolygon(GpGraphics* g, GpPen* pen, const GpPointF* points, INT count);
Status GdipDrawPolygonI(GpGraphics* g, GpPen* pen, const GpPoint* points, INT count);
Status GdipDrawPath(GpGraphics* g, GpPen* pen, GpPath* path);
Status GdipDrawCurve(GpGraphics* g, GpPen* pen, const GpPointF* points, INT count);
Status GdipDrawCurveI(GpGraphics* g, GpPen* pen, const GpPoint* points, INT count);
Status GdipDrawCurve2(GpGraphics* g, GpPen* pen, const GpPointF* points, INT count, REAL tension);
Status GdipDrawCurve2I(GpGraphics* g, GpPen* pen, const GpPoint* points, INT count, REAL tension);
Status GdipDrawCurve3(GpGraphics* g, GpPen* pen, const GpPointF* points, INT count, INT offset, INT segments, REAL tension);
Status GdipDrawCurve3I(GpGraphics* g, GpPen* pen, const GpPoint* points, INT count, INT offset, INT segments, REAL tension);
Status GdipDrawClosedCurve(GpGraphics* g, GpPen* pen, const GpPointF* points, INT count);
Status GdipDrawClosedCurveI(GpGraphics* g, GpPen* pen, const GpPoint* points, INT count);
Status GdipDrawClosedCurve2(GpGraphics* g, GpPen* pen, const GpPointF* points, INT count, REAL tension);
Status GdipDrawClosedCurve2I(GpGraphics* g, GpPen* pen, const GpPoint* points, INT count, REAL tension);

// Filling with brushes.
Status GdipFillRectangle(GpGraphics* g, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
Status GdipFillRectangleI(GpGraphics* g, GpBrush* brush, INT x, INT y, INT width, INT height);
Status GdipFillRectangles(GpGraphics* g, GpBrush* brush, const GpRectF* rects, INT count);
Status GdipFillRectanglesI(GpGraphics* g, GpBrush* brush, const GpRect* rects, INT count);
Status GdipFillPolygon(GpGraphics* g, GpBrush* brush, const GpPointF* points, INT count, GpFillMode mode);
Status GdipFillPolygonI(GpGraphics* g, GpBrush* brush, const GpPoint* points, INT count, GpFillMode mode);
Status GdipFillPolygon2(GpGraphics* g, GpBrush* brush, const GpPointF* points, INT count);
Status GdipFillEllipse(GpGraphics* g, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
Status GdipFillEllipseI(GpGraphics* g, GpBrush* brush, INT x, INT y, INT width, INT height);
Status GdipFillPie(GpGraphics* g, GpBrush* brush, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep);
Status GdipFillPieI(GpGraphics* g, GpBrush* brush, INT x, INT y, INT width, INT height, REAL start, REAL sweep);
Status GdipFillPath(GpGraphics* g, GpBrush* brush, GpPath* path);
Status GdipFillClosedCurve(GpGraphics* g, GpBrush* brush, const GpPointF* points, INT count);
Status GdipFillClosedCurveI(GpGraphics* g, GpBrush* brush, const GpPoint* points, INT count);
Status GdipFillClosedCurve2(GpGraphics* g, GpBrush* brush, const GpPointF* points, INT count, REAL tension, GpFillMode mode);
Status GdipFillClosedCurve2I(GpGraphics* g, GpBrush* brush, const GpPoint* points, INT count, REAL tension, GpFillMode mode);
Status GdipFillRegion(GpGraphics* g, GpBrush* brush, GpRegion* region);

// Images.
Status GdipLoadImageFromStream(win::IStream* stream, GpImage** image);
Status GdipLoadImageFromStreamICM(win::IStream* stream, GpImage** image);
Status GdipLoadImageFromFile(const WCHAR* file, GpImage** image);
Status GdipCreateBitmapFromStream(win::IStream* stream, GpBitmap** bitmap);
Status GdipCreateBitmapFromStreamICM(win::IStream* stream, GpBitmap** bitmap);
Status GdipCreateBitmapFromFile(const WCHAR* file, GpBitmap** bitmap);
Status GdipCreateBitmapFromFileICM(const WCHAR* file, GpBitmap** bitmap);
Status GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0, GpBitmap** bitmap);
// A bitmap of a GDI bitmap's colours; its alpha is dropped (every pixel opaque).
Status GdipCreateBitmapFromHBITMAP(win::HBITMAP bitmap, win::HANDLE palette, GpBitmap** out);
// A top-down 32-bit DIB section of the bitmap over the background colour, premultiplied.
Status GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, win::HBITMAP* out, ARGB background);
Status GdipCreateBitmapFromGraphics(INT width, INT height, GpGraphics* graphics, GpBitmap** bitmap);
Status GdipCloneImage(GpImage* image, GpImage** clone);
Status GdipCloneBitmapArea(REAL x, REAL y, REAL width, REAL height, PixelFormat format, GpBitmap* source, GpBitmap** clone);
Status GdipCloneBitmapAreaI(INT x, INT y, INT width, INT height, PixelFormat format, GpBitmap* source, GpBitmap** clone);
Status GdipDisposeImage(GpImage* image);
Status GdipGetImageWidth(GpImage* image, UINT* width);
Status GdipGetImageHeight(GpImage* image, UINT* height);
Status GdipGetImageDimension(GpImage* image, REAL* width, REAL* height);
Status GdipGetImageBounds(GpImage* image, GpRectF* bounds, GpUnit* unit);
Status GdipGetImageType(GpImage* image, ImageType* type);
Status GdipGetImagePixelFormat(GpImage* image, PixelFormat* format);
Status GdipGetImageRawFormat(GpImage* image, GUID* format);
Status GdipGetImageHorizontalResolution(GpImage* image, REAL* dpi);
Status GdipGetImageVerticalResolution(GpImage* image, REAL* dpi);
Status GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* colour);
Status GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB colour);
Status GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format, BitmapData* data);
Status GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* data);
Status GdipImageRotateFlip(GpImage* image, RotateFlipType type);
Status GdipGetImageThumbnail(GpImage* image, UINT width, UINT height, GpImage** thumbnail,
                             GetThumbnailImageAbort callback, void* data);
Status GdipImageGetFrameDimensionsCount(GpImage* image, UINT* count);
Status GdipImageGetFrameDimensionsList(GpImage* image, GUID* dimensions, UINT count);
Status GdipImageGetFrameCount(GpImage* image, const GUID* dimension, UINT* count);
Status GdipImageSelectActiveFrame(GpImage* image, const GUID* dimension, UINT index);
Status GdipGetPropertyCount(GpImage* image, UINT* count);
Status GdipGetPropertyIdList(GpImage* image, UINT count, PROPID* ids);
Status GdipGetPropertyItemSize(GpImage* image, PROPID id, UINT* size);
Status GdipGetPropertyItem(GpImage* image, PROPID id, UINT size, PropertyItem* item);
Status GdipGetImageEncodersSize(UINT* count, UINT* size);
Status GdipGetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders);
Status GdipGetImageDecodersSize(UINT* count, UINT* size);
Status GdipGetImageDecoders(UINT count, UINT size, ImageCodecInfo* decoders);
Status GdipSaveImageToStream(GpImage* image, win::IStream* stream, const CLSID* encoder, const EncoderParameters* params);
Status GdipSaveImageToFile(GpImage* image, const WCHAR* file, const CLSID* encoder, const EncoderParameters* params);
Status GdipCreateCachedBitmap(GpBitmap* bitmap, GpGraphics* graphics, GpCachedBitmap** cached);
Status GdipDeleteCachedBitmap(GpCachedBitmap* cached);

// Drawing images.
Status GdipDrawImage(GpGraphics* g, GpImage* image, REAL x, REAL y);
Status GdipDrawImageI(GpGraphics* g, GpImage* image, INT x, INT y);
Status GdipDrawImageRect(GpGraphics* g, GpImage* image, REAL x, REAL y, REAL width, REAL height);
Status GdipDrawImageRectI(GpGraphics* g, GpImage* image, INT x, INT y, INT width, INT height);
Status GdipDrawImagePoints(GpGraphics* g, GpImage* image, const GpPointF* points, INT count);
Status GdipDrawImagePointsI(GpGraphics* g, GpImage* image, const GpPoint* points, INT count);
Status GdipDrawImagePointRect(GpGraphics* g, GpImage* image, REAL x, REAL y, REAL sx, REAL sy, REAL sw, REAL sh, GpUnit unit);
Status GdipDrawImagePointRectI(GpGraphics* g, GpImage* image, INT x, INT y, INT sx, INT sy, INT sw, INT sh, GpUnit unit);
Status GdipDrawImageRectRect(GpGraphics* g, GpImage* image, REAL dx, REAL dy, REAL dw, REAL dh, REAL sx, REAL sy,
                             REAL sw, REAL sh, GpUnit unit, const GpImageAttributes* attributes,
                             DrawImageAbort callback, void* data);
Status GdipDrawImageRectRectI(GpGraphics* g, GpImage* image, INT dx, INT dy, INT dw, INT dh, INT sx, INT sy, INT sw,
                              INT sh, GpUnit unit, const GpImageAttributes* attributes, DrawImageAbort callback,
                              void* data);
Status GdipDrawImagePointsRect(GpGraphics* g, GpImage* image, const GpPointF* points, INT count, REAL sx, REAL sy,
                               REAL sw, REAL sh, GpUnit unit, const GpImageAttributes* attributes,
                               DrawImageAbort callback, void* data);
Status GdipDrawImagePointsRectI(GpGraphics* g, GpImage* image, const GpPoint* points, INT count, INT sx, INT sy,
                                INT sw, INT sh, GpUnit unit, const GpImageAttributes* attributes,
                                DrawImageAbort callback, void* data);
Status GdipDrawCachedBitmap(GpGraphics* g, GpCachedBitmap* cached, INT x, INT y);

// Image attributes.
Status GdipCreateImageAttributes(GpImageAttributes** attributes);
Status GdipCloneImageAttributes(const GpImageAttributes* attributes, GpImageAttributes** clone);
Status GdipDisposeImageAttributes(GpImageAttributes* attributes);
Status GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable,
                                         const ColorMatrix* matrix, const ColorMatrix* grey, ColorMatrixFlags flags);
Status GdipSetImageAttributesWrapMode(GpImageAttributes* attributes, WrapMode wrap, ARGB colour, BOOL clamp);

// Effects.
Status GdipCreateEffect(const GUID guid, GpEffect** effect);
Status GdipDeleteEffect(GpEffect* effect);
Status GdipSetEffectParameters(GpEffect* effect, const void* params, UINT size);
Status GdipGetEffectParameters(GpEffect* effect, UINT* size, void* params);
Status GdipBitmapApplyEffect(GpBitmap* bitmap, GpEffect* effect, win::RECT* area, BOOL use_aux, void** aux, INT* aux_size);

// Fonts and text.
Status GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* collection, GpFontFamily** family);
Status GdipCloneFontFamily(GpFontFamily* family, GpFontFamily** clone);
Status GdipDeleteFontFamily(GpFontFamily* family);
Status GdipGetFamilyName(const GpFontFamily* family, WCHAR name[32], WORD language);
Status GdipGetGenericFontFamilySansSerif(GpFontFamily** family);
Status GdipCreateFont(const GpFontFamily* family, REAL size, INT style, Unit unit, GpFont** font);
Status GdipCloneFont(GpFont* font, GpFont** clone);
Status GdipDeleteFont(GpFont* font);
Status GdipGetFontSize(GpFont* font, REAL* size);
Status GdipGetFontStyle(GpFont* font, INT* style);
Status GdipGetFontUnit(GpFont* font, Unit* unit);
Status GdipGetFontHeight(const GpFont* font, const GpGraphics* graphics, REAL* height);
Status GdipGetFamily(GpFont* font, GpFontFamily** family);
Status GdipCreateStringFormat(INT flags, WORD language, GpStringFormat** format);
Status GdipStringFormatGetGenericDefault(GpStringFormat** format);
Status GdipStringFormatGetGenericTypographic(GpStringFormat** format);
Status GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** clone);
Status GdipDeleteStringFormat(GpStringFormat* format);
Status GdipSetStringFormatFlags(GpStringFormat* format, INT flags);
Status GdipGetStringFormatFlags(const GpStringFormat* format, INT* flags);
Status GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align);
Status GdipGetStringFormatAlign(const GpStringFormat* format, StringAlignment* align);
Status GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align);
Status GdipGetStringFormatLineAlign(const GpStringFormat* format, StringAlignment* align);
Status GdipSetStringFormatTrimming(GpStringFormat* format, StringTrimming trimming);
Status GdipGetStringFormatTrimming(const GpStringFormat* format, StringTrimming* trimming);
Status GdipSetStringFormatHotkeyPrefix(GpStringFormat* format, INT prefix);
Status GdipGetStringFormatHotkeyPrefix(const GpStringFormat* format, INT* prefix);
Status GdipSetStringFormatMeasurableCharacterRanges(GpStringFormat* format, INT count, const CharacterRange* ranges);
Status GdipGetStringFormatMeasurableCharacterRangeCount(const GpStringFormat* format, INT* count);
Status GdipDrawString(GpGraphics* g, const WCHAR* text, INT length, const GpFont* font, const GpRectF* rect,
                      const GpStringFormat* format, const GpBrush* brush);
Status GdipMeasureString(GpGraphics* g, const WCHAR* text, INT length, const GpFont* font, const GpRectF* rect,
                         const GpStringFormat* format, GpRectF* bounds, INT* codepoints_fitted, INT* lines_filled);
Status GdipMeasureCharacterRanges(GpGraphics* g, const WCHAR* text, INT length, const GpFont* font,
                                  const GpRectF* rect, const GpStringFormat* format, INT count, GpRegion** regions);
Status GdipDrawDriverString(GpGraphics* g, const WCHAR* text, INT length, const GpFont* font, const GpBrush* brush,
                            const GpPointF* positions, INT flags, const GpMatrix* matrix);
Status GdipMeasureDriverString(GpGraphics* g, const WCHAR* text, INT length, const GpFont* font,
                               const GpPointF* positions, INT flags, const GpMatrix* matrix, GpRectF* bounds);

}  // namespace gdip
