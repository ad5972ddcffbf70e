// The private messages a control answers beyond those the window core already names
// (toolkit/core/private_messages.h, MSG_CONTROL_CLICK in toolkit/window/input_routing.h, the
// hit-test flags in toolkit/render/hit_testing.h). Each is a direct call of the control's window
// procedure (send_control_message). A message that answers an address answers a pointer-sized
// value that stays valid until the next request of the same kind.
#pragma once

#include "platform/win/types.h"

namespace toolkit {

// Colours: wparam back colour, lparam second colour.
inline constexpr win::UINT MSG_SET_COLOURS = 1150;
inline constexpr win::UINT MSG_GET_BACK_COLOUR = 1151;
inline constexpr win::UINT MSG_GET_SECOND_COLOUR = 1152;
inline constexpr win::UINT MSG_IS_VISIBLE = 1155;
// wparam: the child's index.
inline constexpr win::UINT MSG_CHILD_DESTROYED = 1157;
inline constexpr win::UINT MSG_CONTROL_REFRESH = 1162;
// To a container parent: wparam the child's index, lparam its rectangle relative to the parent.
inline constexpr win::UINT MSG_CHILD_ADDED = 1181;
inline constexpr win::UINT MSG_CHILD_REMOVED = 1182;
inline constexpr win::UINT MSG_TEXT_CHANGED = 1183;
// Sent by a control to itself once its font members changed.
inline constexpr win::UINT MSG_FONT_APPLIED = 1188;
inline constexpr win::UINT MSG_GET_WIDTH = 2977;
inline constexpr win::UINT MSG_GET_HEIGHT = 7792;
inline constexpr win::UINT MSG_DESTROY = 9750;
inline constexpr win::UINT MSG_GET_CHILD_LIST = 9751;
inline constexpr win::UINT MSG_SET_SIZE = 9975;
inline constexpr win::UINT MSG_SET_POSITION = 99750;
inline constexpr win::UINT MSG_HAS_HOST_WINDOW = 97520;
inline constexpr win::UINT MSG_SET_TEXT = 97521;
inline constexpr win::UINT MSG_SET_BACK_COLOUR = 97522;
inline constexpr win::UINT MSG_SET_CURSOR = 97524;
inline constexpr win::UINT MSG_GET_TEXT = 97525;
inline constexpr win::UINT MSG_SET_VISIBLE = 97526;
inline constexpr win::UINT MSG_GET_KEY_TEXT = 97527;
inline constexpr win::UINT MSG_SET_KEY_TEXT = 97528;
inline constexpr win::UINT MSG_SET_RECORD_VALUE = 97529;
inline constexpr win::UINT MSG_GET_RECORD_VALUE = 97530;
inline constexpr win::UINT MSG_GET_CURSOR = 97532;
// The record's first text is read and set with MSG_GET_STORED_TEXT (97533) and
// MSG_SET_STORED_TEXT (97534).
inline constexpr win::UINT MSG_SET_SECOND_COLOUR = 97535;
// lparam 0: sets the type text from wparam; otherwise answers its address.
inline constexpr win::UINT MSG_TYPE_TEXT = 97536;
inline constexpr win::UINT MSG_GET_RECORD_TEXT2 = 97537;
inline constexpr win::UINT MSG_SET_RECORD_TEXT2 = 97538;
inline constexpr win::UINT MSG_GET_RECORD_TEXT3 = 97539;
inline constexpr win::UINT MSG_SET_RECORD_TEXT3 = 97540;
// Bounds set through set_bounds: (top, height), (left, width), height alone, width alone.
inline constexpr win::UINT MSG_SET_TOP_HEIGHT = 97541;
inline constexpr win::UINT MSG_SET_LEFT_WIDTH = 97542;
inline constexpr win::UINT MSG_SET_BOUNDS_HEIGHT = 97543;
inline constexpr win::UINT MSG_SET_BOUNDS_WIDTH = 97544;
// The position setters: wparam the new left (top); for the left, lparam >= 1 repaints once more.
inline constexpr win::UINT MSG_MOVE_LEFT = 97547;
inline constexpr win::UINT MSG_MOVE_TOP = 97548;
inline constexpr win::UINT MSG_GET_VISIBLE = 97551;
inline constexpr win::UINT MSG_READ_BACK_COLOUR = 97552;
inline constexpr win::UINT MSG_READ_SECOND_COLOUR = 97553;
inline constexpr win::UINT MSG_GET_LEFT = 97555;
inline constexpr win::UINT MSG_GET_TOP = 97556;
inline constexpr win::UINT MSG_SET_CURSOR_FILE = 97559;
inline constexpr win::UINT MSG_APPLY_VISIBLE = 97562;
inline constexpr win::UINT MSG_SET_WHEEL_TO_PARENT = 97563;
inline constexpr win::UINT MSG_SET_FOCUS = 97570;
inline constexpr win::UINT MSG_GET_METHOD_THUNK = 97573;
// Sent by a control to itself after WM_SHOWWINDOW changed what it shows.
inline constexpr win::UINT MSG_VISIBILITY_CHANGED = 97578;
// move_resize with the current bounds: wparam redraws the window, lparam moves the children. The
// one-value forms are MSG_SET_LEFT, MSG_SET_TOP, MSG_SET_WIDTH and MSG_SET_HEIGHT (97579-97582).
inline constexpr win::UINT MSG_MOVE_RESIZE = 97583;
inline constexpr win::UINT MSG_NEW_CONTROL_DC = 97584;
inline constexpr win::UINT MSG_REFRESH = 97593;
inline constexpr win::UINT MSG_GET_OFFSCREEN_DC = 97594;
inline constexpr win::UINT MSG_BLIT_TO = 97595;
// wparam 0 reads the state value; otherwise it becomes (lparam != 0) and the control redraws.
inline constexpr win::UINT MSG_STATE_VALUE = 97598;
inline constexpr win::UINT MSG_GET_METHOD_THUNK_ALT = 97599;
inline constexpr win::UINT MSG_IDENTITY = 97605;
// Asked of a paged parent: its current page.
inline constexpr win::UINT MSG_GET_CURRENT_PAGE = 97606;

}  // namespace toolkit
