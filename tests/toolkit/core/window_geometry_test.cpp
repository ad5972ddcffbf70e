/*
 * Checks how position, size and visibility pass from a window to what is tied to it: follower
 * windows, the shadow host, anchored controls and child controls. The tests act through window
 * calls such as MoveWindow or through toolkit messages, then compare rectangles, window properties
 * and fields of the window's record. The anchor tests save the layout origin first, then anchor
 * controls, then resize. The last test covers the glow pictures of a control and the skin shadow
 * that a window's own effect switches on.
 */
#include <cmath>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/stream.h"
#include "tests/toolkit/core/skin_window_fixture.h"
#include "toolkit/core/glow_bitmap.h"
#include "toolkit/core/skin_shadow.h"
#include "toolkit/core/window_properties.h"

namespace toolkit {
namespace {

using testing::TestControl;
using testing::SkinWindowTest;

class WindowGeometryTest : public SkinWindowTest {};

TEST_F(WindowGeometryTest, FollowerKeepsItsOffsetWhenItsOwnerMoves) {
  const win::HWND owner = m_other.create({.x = 100, .y = 100, .width = 300, .height = 200, .layered = 0});
  const win::HWND follower =
      m_window.create({.owner = owner, .x = 20, .y = 30, .width = 80, .height = 60, .follow_owner = 1, .layered = 0});
  // The creation position is read as an offset from the owner.
  EXPECT_EQ(rect_of(follower), (win::RECT{120, 130, 200, 190}));
  WindowRecord* record = window_record_of(owner);
  ASSERT_EQ(record->embedded_windows.size(), 1u);
  EXPECT_EQ(record->embedded_windows[0], (EmbeddedWindow{follower, 0, 20, 30}));
  // This index counts from 1, while embedded_windows counts from 0, so 1 stands for the entry
  // checked just above.
  EXPECT_EQ(m_window.fields().owner_embed_index, 1);

  // The stored offset is added to the owner's new corner: 150 + 20 = 170 and 120 + 30 = 150, with
  // the 80 by 60 size kept. The follower's rectangle is read only after run_for, while the offset
  // and visibility checks below read their results at once.
  win::MoveWindow(owner, 150, 120, 300, 200, 1);
  run_for(5);
  EXPECT_EQ(rect_of(follower), (win::RECT{170, 150, 250, 210}));

  // Moving the follower itself changes its offset; the owner's next move keeps the new one.
  win::MoveWindow(follower, 160, 125, 80, 60, 1);
  // The new offset is the follower's corner less the owner's current one: 160 - 150 = 10 and 125 -
  // 120 = 5.
  EXPECT_EQ(record->embedded_windows[0].offset_x, 10);
  EXPECT_EQ(record->embedded_windows[0].offset_y, 5);
  win::MoveWindow(owner, 0, 0, 300, 200, 1);
  run_for(5);
  EXPECT_EQ(rect_of(follower), (win::RECT{10, 5, 90, 65}));

  // Hiding the owner hides the follower; showing it shows it again.
  m_other.set_visible(0);
  EXPECT_EQ(win::IsWindowVisible(follower), 0);
  m_other.set_visible(1);
  EXPECT_NE(win::IsWindowVisible(follower), 0);

  // A destroyed follower frees its entry for the next one.
  win::DestroyWindow(follower);
  EXPECT_TRUE(record->embedded_windows[0].is_free);
  SkinWindow next;
  const win::HWND again = next.create({.owner = owner, .x = 1, .y = 2, .follow_owner = 1, .layered = 0});
  // The size stays 1 because the freed entry was taken over instead of a second one being
  // appended.
  EXPECT_EQ(record->embedded_windows.size(), 1u);
  EXPECT_EQ(record->embedded_windows[0], (EmbeddedWindow{again, 0, 1, 2}));
  win::DestroyWindow(again);
}

TEST_F(WindowGeometryTest, ShadowHostIsGrownByTheShadowSizeAndFollowsVisibility) {
  SkinState shadow;
  // The first argument comes back as PROP_SHADOW_SIZE and the second as PROP_SHADOW_RADIUS, so the
  // 10 is what the host's rectangle grows by.
  shadow.set_radius_width(10, 6);
  const win::HWND h = m_window.create({.x = 100, .y = 100, .width = 300, .height = 200, .layered = 0,
                                       .shadow_skin = shadow});
  const win::HWND host = static_cast<win::HWND>(get_prop(h, PROP_SHADOW_WINDOW));
  ASSERT_NE(host, 0u);
  EXPECT_EQ(get_prop(host, PROP_SHADOW_OWNER), static_cast<std::int32_t>(h));
  EXPECT_EQ(get_prop(host, PROP_SHADOW_SIZE), 10);
  EXPECT_EQ(get_prop(host, PROP_SHADOW_RADIUS), 6);
  // The painter is the window's own shadow skin, compared by address, and not the local `shadow`
  // that was passed to create.
  EXPECT_EQ(shadow_painter_of(host), &m_window.shadow_skin());
  // Layered together with transparent lets mouse input fall through to the windows below, and the
  // tool window style keeps the host off the taskbar.
  const auto ex = static_cast<win::DWORD>(win::GetWindowLongA(host, win::GWL_EXSTYLE));
  EXPECT_EQ(ex & (win::WS_EX_LAYERED | win::WS_EX_TRANSPARENT | win::WS_EX_TOOLWINDOW),
            win::WS_EX_LAYERED | win::WS_EX_TRANSPARENT | win::WS_EX_TOOLWINDOW);

  // The host reaches 10 past the owner on each side: 100 - 10 = 90 for left and top, 400 + 10 =
  // 410 on the right, 300 + 10 = 310 at the bottom.
  win::MoveWindow(h, 100, 100, 300, 200, 1);
  EXPECT_EQ(rect_of(host), (win::RECT{90, 90, 410, 310}));
  m_window.set_visible(0);
  EXPECT_EQ(win::IsWindowVisible(host), 0);
  m_window.set_visible(1);
  EXPECT_NE(win::IsWindowVisible(host), 0);
  EXPECT_NE(win::GetActiveWindow(), host);  // shown without activation

  // A second popup for the same owner makes no second window.
  EXPECT_EQ(create_shadow_popup(h, m_window.shadow_skin(), 1), host);
  // A layered window never gets one.
  SkinWindow layered;
  // Leaving out `.layered` makes a layered window. The later refresh answers 1 even so, which
  // means the result does not tell whether a shadow host exists; the property does.
  const win::HWND lh = layered.create({.shadow_skin = shadow});
  EXPECT_EQ(get_prop(lh, PROP_SHADOW_WINDOW), 0);
  EXPECT_EQ(layered.refresh_shadow(nullptr, 1), 1);
  EXPECT_EQ(get_prop(lh, PROP_SHADOW_WINDOW), 0);
  win::DestroyWindow(lh);
}

class AnchorTest : public WindowGeometryTest {
 protected:
  // Needs m_hwnd set first. The flags go into the control's record before the message is sent,
  // because the message carries only the control's index.
  void anchor(TestControl& control, win::RECT bounds, AnchorRecord flags) {
    const std::int32_t index = control.attach(m_hwnd, bounds);
    window_record_of(m_hwnd)->control(index)->anchor = flags;
    win::SendMessageA(m_hwnd, MSG_ANCHOR_CONTROL, static_cast<win::WPARAM>(index), 0);
  }
  win::HWND m_hwnd = 0;
};

TEST_F(AnchorTest, AnchoredControlsFollowAResize) {
  m_hwnd = m_window.create({.x = 0, .y = 0, .width = 200, .height = 100, .layered = 0});
  win::SendMessageA(m_hwnd, MSG_SAVE_LAYOUT_ORIGIN, 0, 0);
  TestControl scaled, right_edge, stretched;
  // All four flags scale: 20 of 200 is a tenth, so the left becomes 40 of 400, and the 40 by 20
  // size becomes 80 by 40.
  anchor(scaled, {20, 10, 60, 30}, {{}, 1, 1, 1, 1});
  // Only the left is proportional: 150 / 200 * 400 = 300. The top, the width of 40 and the height
  // of 20 keep their values.
  anchor(right_edge, {150, 10, 190, 30}, {{}, 1, 0, 0, 0});
  // The distances of 10 to the right and bottom edges are kept, so the far corner lands at 400 -
  // 10 = 390 and 200 - 10 = 190.
  anchor(stretched, {10, 50, 190, 90}, {{}, 0, 0, 1, 1});
  win::MoveWindow(m_hwnd, 0, 0, 400, 200, 1);
  // Proportional: doubled.
  EXPECT_EQ(scaled.get_bounds(), (win::RECT{40, 20, 120, 60}));
  // Partly proportional: only the left scales.
  EXPECT_EQ(right_edge.get_bounds(), (win::RECT{300, 10, 340, 30}));
  // Edge mode: grows with the window.
  EXPECT_EQ(stretched.get_bounds(), (win::RECT{10, 50, 390, 190}));
}

TEST_F(AnchorTest, AnEmptyClientAreaGivesNoRatiosAndNoDivision) {
  m_hwnd = m_window.create({.x = 0, .y = 0, .width = 200, .height = 100, .layered = 0});
  win::MoveWindow(m_hwnd, 0, 0, 0, 0, 1);
  // The origin is saved while the client area is 0 by 0, so a ratio taken now would divide by
  // zero. The geometry has to stay all zero until a usable size arrives.
  win::SendMessageA(m_hwnd, MSG_SAVE_LAYOUT_ORIGIN, 0, 0);
  TestControl scaled;
  anchor(scaled, {20, 10, 60, 30}, {{}, 1, 1, 1, 1});
  const RectF g = window_record_of(m_hwnd)->control(1)->anchor.anchor_geometry;
  EXPECT_TRUE(std::isfinite(g.x) && std::isfinite(g.width));
  EXPECT_EQ(g, RectF{});
  // A layout pass over the empty client area leaves the control where it is ...
  win::SendMessageA(m_hwnd, MSG_APPLY_LAYOUT, 0, 0);
  EXPECT_EQ(scaled.get_bounds(), (win::RECT{20, 10, 60, 30}));
  // ... and the first one with a client area takes the ratios from there.
  win::MoveWindow(m_hwnd, 0, 0, 200, 100, 1);
  EXPECT_EQ(scaled.get_bounds(), (win::RECT{20, 10, 60, 30}));
  // The ratios were taken at 200 by 100, so doubling the window doubles the bounds, just as if the
  // control had been anchored at that size.
  win::MoveWindow(m_hwnd, 0, 0, 400, 200, 1);
  EXPECT_EQ(scaled.get_bounds(), (win::RECT{40, 20, 120, 60}));
}

TEST_F(WindowGeometryTest, HidingAContainerKeepsItHiddenWhenItsParentIsShown) {
  const win::HWND h = m_window.create({.layered = 0});
  // A parent container with one child; the controls apply visibility through apply_visible.
  struct Container : TestControl {
    win::LRESULT window_proc(win::HWND w, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) override {
      if (message == win::WM_SHOWWINDOW) {
        // The low and high words of lparam each carry one flag: 0x00010001 sets both, 0x00010000
        // only the last argument. The message still goes on to the base class afterwards.
        apply_visible(static_cast<std::int32_t>(wparam), (lparam & 0xFFFF) == 1 ? 1 : 0, (lparam >> 16) == 1 ? 1 : 0);
      }
      return TestControl::window_proc(w, message, wparam, lparam);
    }
  } parent, child;
  const std::int32_t p = parent.attach(h, {0, 0, 100, 100});
  const std::int32_t c = child.attach(h, {10, 10, 20, 20});
  // The link is stored in three places: the child's record, the child object and the parent's list
  // of children.
  window_record_of(h)->control(c)->parent_index = p;
  child.set_parent_index(p);
  parent.add_child(c);
  child.add_child(99);  // not a control: ignored

  EXPECT_EQ(child.apply_visible(0), 0);
  // The flag remembers that the child was hidden by its own call, which is why showing the parent
  // leaves it hidden.
  EXPECT_TRUE(window_record_of(h)->control(c)->created_hidden);
  EXPECT_EQ(parent.apply_visible(1), 1);
  EXPECT_EQ(window_record_of(h)->control(c)->visible, 0);
  EXPECT_EQ(child.apply_visible(1), 1);
  EXPECT_FALSE(window_record_of(h)->control(c)->created_hidden);
  // Hiding through the parent makes the child invisible without setting the flag, so the two kinds
  // of hiding stay distinguishable.
  EXPECT_EQ(parent.apply_visible(0), 0);
  EXPECT_EQ(window_record_of(h)->control(c)->visible, 0);
  EXPECT_FALSE(window_record_of(h)->control(c)->created_hidden);

  // Hiding the focused control takes the focus away.
  win::SendMessageA(h, MSG_SET_FOCUS_CONTROL, static_cast<win::WPARAM>(p), 0);
  parent.apply_visible(1);
  parent.apply_visible(0);
  EXPECT_EQ(m_window.focused_control(), 0);
  // A window is no control.
  EXPECT_EQ(m_window.apply_visible(1), 0);
}

TEST_F(WindowGeometryTest, GlowEffectMakesTransparentCentredPicturesAndTurnsTheWindowShadowOn) {
  const win::HWND h = m_window.create({.layered = 0});
  TestControl control;
  const std::int32_t index = control.attach(h, {10, 10, 50, 30});
  EXPECT_EQ(control.set_state_effect({.size = 6, .kind = 1, .normal_colour = static_cast<std::int32_t>(0xFF3080FF),
                                      .hover_colour = static_cast<std::int32_t>(0xFFFF8030)}),
            1);
  const StateEffectStyle& style = window_record_of(h)->control(index)->state_effect;
  EXPECT_EQ(style.glow_margins, (Int4Record{7, 7, 7, 7}));
  ASSERT_FALSE(style.normal_glow.empty());
  EXPECT_TRUE(style.pressed_glow.empty());  // no colour given
  EXPECT_EQ(has_state_effect(window_index_of(h), index), 1);

  // The record keeps the glow as an encoded picture, so it is decoded through a memory stream
  // before its size and pixels can be read.
  win::IStream* stream = win::SHCreateMemStream(style.normal_glow.data(), static_cast<win::UINT>(style.normal_glow.size()));
  gdip::GpBitmap* picture = nullptr;
  ASSERT_EQ(gdip::GdipCreateBitmapFromStream(stream, &picture), gdip::Ok);
  stream->Release();
  win::UINT w = 0, ht = 0;
  gdip::GdipGetImageWidth(picture, &w);
  gdip::GdipGetImageHeight(picture, &ht);
  EXPECT_EQ(w, 20u);
  EXPECT_EQ(ht, 20u);
  gdip::ARGB centre = 1, ring = 0;
  // The middle of the picture must be fully transparent, while a point six pixels above it must
  // carry some glow.
  gdip::GdipBitmapGetPixel(picture, 10, 10, &centre);
  gdip::GdipBitmapGetPixel(picture, 10, 4, &ring);
  EXPECT_EQ(centre >> 24, 0u);
  EXPECT_GT(ring >> 24, 0u);
  gdip::GdipDisposeImage(picture);

  // A window's effect loads its skin shadow.
  EXPECT_EQ(m_window.shadow_enabled(), 0);
  EXPECT_EQ(m_window.set_state_effect({.size = 4, .kind = 0, .normal_colour = 0x40000000}), 1);
  EXPECT_EQ(m_window.shadow_enabled(), 1);
  EXPECT_EQ(m_window.shadow_skin().border_width(), 4);
  // Only what is given changes.
  control.set_state_effect({.kind = 0, .normal_colour = 9});
  // This call gives only the hover colour, so the normal colour 9 from the call before and the
  // size 6 from the first call must survive.
  control.set_state_effect({.hover_colour = 5});
  EXPECT_EQ(window_record_of(h)->control(index)->state_effect.hover_colour, 5);
  EXPECT_EQ(window_record_of(h)->control(index)->state_effect.normal_colour, 9);
  EXPECT_EQ(window_record_of(h)->control(index)->state_effect.effect_size, 6);
}

}  // namespace
}  // namespace toolkit
