/*
 * Checks the painter state as a value with four numbered records behind it. Most tests take a
 * fresh object or one from filled_painter, change it through its setters and compare the results,
 * so a field that leaks between states, copies or resets shows up as a mismatch. The rest follow
 * identity instead of content: variables that are rebound, and numbers that resolve to a painter
 * only while it lives.
 */
#include "toolkit/graphics/skin_state.h"

#include <gtest/gtest.h>

namespace toolkit {
namespace {

// A painter with every field set to something other than its default.
SkinState filled_painter() {
  SkinState s;
  s.set_radius_width(3, 8);
  s.set_bounds(1, 2, 30, 40);
  s.set_text("皮肤");
  s.set_colour_mode(true);
  s.set_buffer_mode(true);
  s.set_buffer_image(SKIN_STATE_HOVER, Bytes{1, 2, 3});
  s.set_buffer_margins({4, 5, 6, 7});
  s.set_state_window(42);
  for (int state = 0; state < 4; ++state) {
    SkinStateRecord& r = s.record(state);
    // The state number goes into the image's last byte, so record 2 holds {9, 8, 2} and a mix-up
    // between records is visible.
    r.image = Bytes{9, 8, static_cast<std::uint8_t>(state)};
    // Index 8 is the last of the nine rectangles a new record starts with; after clear() the list
    // is empty and this write would be out of range.
    r.source_rects[8] = RectF{1, 1, 5, 5};
    r.unsliced = true;
    r.corner_mode = 1;
    r.target_window = 100 + state;
    r.target_control = state;
  }
  // One call fills the band and target rectangles of all four records, which the clear test reads
  // back from each.
  s.set_rects({10, 11, 12, 13}, RectF{0, 0, 64, 32});
  return s;
}

TEST(SkinState, ConstructedEmptyWithNineZeroRectsPerRecord) {
  SkinState s;
  EXPECT_FALSE(s.is_ready());
  EXPECT_EQ(s.border_width(), 0);
  EXPECT_EQ(s.corner_radius(), 0);
  EXPECT_EQ(s.bounds(), (Int4Record{}));
  EXPECT_EQ(s.text(), "");
  for (int state = 0; state < 4; ++state) {
    EXPECT_EQ(s.record(state), SkinStateRecord{});
    EXPECT_EQ(s.record(state).source_rects.size(), 9u);
    EXPECT_EQ(s.image_size(state), (win::SIZE{}));
  }
}

TEST(SkinState, SetRadiusWidthSetsReadyAndOnlyWhatIsGiven) {
  SkinState s;
  // A call without arguments changes neither number, yet it still marks the painter ready.
  s.set_radius_width();
  EXPECT_TRUE(s.is_ready());
  EXPECT_EQ(s.border_width(), 0);
  EXPECT_EQ(s.corner_radius(), 0);

  s.set_radius_width(2);
  EXPECT_EQ(s.border_width(), 2);
  EXPECT_EQ(s.corner_radius(), 0);
  s.set_radius_width(std::nullopt, 9);
  EXPECT_EQ(s.border_width(), 2);
  EXPECT_EQ(s.corner_radius(), 9);
}

TEST(SkinState, StateRectsSelectTheirRecordAndOtherStatesAnswerRecordZero) {
  SkinState s;
  s.set_rects({1, 2, 3, 4}, RectF{5, 6, 7, 8});
  EXPECT_EQ(s.set_state_band_rect(2, {20, 21, 22, 23}), (Int4Record{20, 21, 22, 23}));
  EXPECT_EQ(s.state_band_rect(2), (Int4Record{20, 21, 22, 23}));
  EXPECT_EQ(s.state_band_rect(1), (Int4Record{1, 2, 3, 4}));

  // State 7 (or -1) with a new rectangle sets nothing and answers record 0's rectangle.
  for (int bad : {7, -1, 4}) {
    // 4 is the first number past the last record, so it catches a bound that is off by one.
    EXPECT_EQ(s.set_state_band_rect(bad, {99, 99, 99, 99}), (Int4Record{1, 2, 3, 4})) << bad;
    EXPECT_EQ(s.set_state_target_rect(bad, RectF{99, 99, 99, 99}), (RectF{5, 6, 7, 8})) << bad;
  }
  for (int state = 0; state < 4; ++state) {
    // Record 2 has its own rectangle by now, so this checks only that the rejected 99 reached none
    // of the four.
    EXPECT_NE(s.state_band_rect(state).a, 99);
    EXPECT_EQ(s.state_target_rect(state), (RectF{5, 6, 7, 8}));
  }
  EXPECT_EQ(s.set_state_target_rect(3, RectF{0, 0, 9, 9}), (RectF{0, 0, 9, 9}));
  EXPECT_EQ(s.state_target_rect(0), (RectF{5, 6, 7, 8}));
}

TEST(SkinState, ClearResetsSizesAndImagesButKeepsModesAndSettings) {
  SkinState s = filled_painter();
  s.clear();

  EXPECT_FALSE(s.is_ready());
  EXPECT_EQ(s.corner_radius(), 0);
  EXPECT_EQ(s.border_width(), 0);
  EXPECT_EQ(s.bounds(), (Int4Record{}));
  EXPECT_EQ(s.normal_image_size(), (win::SIZE{}));
  // Kept: the modes still choose the same paint path.
  EXPECT_TRUE(s.colour_mode());
  EXPECT_TRUE(s.buffer_mode());
  EXPECT_EQ(s.buffer_image(SKIN_STATE_HOVER), (Bytes{1, 2, 3}));
  EXPECT_EQ(s.buffer_margins(), (Int4Record{4, 5, 6, 7}));
  EXPECT_EQ(s.text(), "皮肤");
  EXPECT_EQ(s.state_window(), 42u);
  for (int state = 0; state < 4; ++state) {
    const SkinStateRecord& r = s.record(state);
    EXPECT_TRUE(r.image.empty());
    // Empty, not nine zero rectangles: a cleared record differs from a newly constructed one.
    EXPECT_TRUE(r.source_rects.empty());
    EXPECT_FALSE(r.unsliced);
    EXPECT_EQ(r.corner_mode, 1);
    EXPECT_EQ(r.band_rect, (Int4Record{10, 11, 12, 13}));
    EXPECT_EQ(r.target_rect, (RectF{0, 0, 64, 32}));
    EXPECT_EQ(r.target_window, 100 + state);
    EXPECT_EQ(r.target_control, state);
  }
}

TEST(SkinState, CopyIsDeepAndChangingItLeavesTheOriginal) {
  SkinState original = filled_painter();
  SkinState copy = original;
  EXPECT_EQ(copy.record(1), original.record(1));
  EXPECT_EQ(copy.text(), original.text());
  // The number belongs to the object and not to its contents, so a copy has its own.
  EXPECT_NE(copy.id(), original.id());

  copy.clear();
  copy.set_text("x");
  copy.set_buffer_image(SKIN_STATE_HOVER, Bytes{});
  copy.set_state_band_rect(0, {0, 0, 0, 0});

  EXPECT_TRUE(original.is_ready());
  EXPECT_EQ(original.record(2).image, (Bytes{9, 8, 2}));
  EXPECT_EQ(original.record(2).source_rects.size(), 9u);
  EXPECT_EQ(original.text(), "皮肤");
  EXPECT_EQ(original.buffer_image(SKIN_STATE_HOVER), (Bytes{1, 2, 3}));
  EXPECT_EQ(original.state_band_rect(0), (Int4Record{10, 11, 12, 13}));

  SkinState assigned;
  assigned = original;
  EXPECT_EQ(assigned.record(3), original.record(3));
}

TEST(SkinState, SelfHandleAndAssignHandleRebindOnlyTheVariable) {
  SkinState a;
  SkinState b;
  a.set_text("a");
  ObjectVariable<SkinState> var(&a);
  ObjectVariable<SkinState> other(&a);
  EXPECT_EQ(var->self_handle(), &a);
  // The variable to rebind is passed in as well as used for the call; it alone moves to b, while
  // the other still points at a.
  EXPECT_EQ(var->assign_handle(var, &b), 1);
  EXPECT_EQ(var.get(), &b);
  EXPECT_EQ(other.get(), &a);
  EXPECT_EQ(a.text(), "a");
}

TEST(SkinState, NumbersOfGonePaintersReadAsNone) {
  // Declared outside the block so that the number outlives the painter it came from.
  std::int32_t id = 0;
  {
    SkinState s;
    id = s.id();
    EXPECT_EQ(SkinState::from_id(id), &s);
  }
  EXPECT_EQ(SkinState::from_id(id), nullptr);
  EXPECT_EQ(SkinState::from_id(0), nullptr);
}

}  // namespace
}  // namespace toolkit
