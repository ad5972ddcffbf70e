// The toolkit's private window messages, all in one place: those a skinned window answers, those a
// windowless control answers (each a direct call of the control's window procedure through
// send_control_message), those a pop-up menu's window answers, and those that go to foreign host
// windows. The numbers are part of the toolkit's contract with the program: a program may send
// any of them, so none is renumbered and none is dropped.
//
// Three numbers carry two names each; the second name is an alias of the same message:
// MSG_GET_CONTROL_RECT = MSG_GET_CLIENT_ORIGIN (1154), MSG_GET_HOVER_CONTROL = MSG_GET_HOT_CONTROL
// (1184) and MSG_FOCUS_CONTROL = MSG_ACTIVATE_FOCUS_CONTROL (97560).
//
// A message that answers an address answers a pointer-sized value that stays valid until the next
// request of the same kind.
#pragma once

#include "platform/win/types.h"

namespace toolkit {

// ---- WM_PAINT's lparam ----

// A WM_PAINT whose lparam is PAINT_PRESENT_ONLY presents the window's existing layers instead of
// repainting them (PAINT_REPAINT, the lparam of an ordinary WM_PAINT).
inline constexpr win::LPARAM PAINT_REPAINT = 0;
inline constexpr win::LPARAM PAINT_PRESENT_ONLY = 5;

// ---- To the foreign window that hosts or embeds a skinned window ----

inline constexpr win::UINT MSG_HOST_CHILD_FOLLOWS = 1077;
inline constexpr win::UINT MSG_HOST_CHILD_DESTROYED = 1078;
inline constexpr win::UINT MSG_HOST_CHILD_EMBEDDED = 1079;
inline constexpr win::UINT MSG_EMBEDDED_MOVED = 1080;

// ---- Answered by a skinned window ----

// The window size and move broadcasts to an adopted window's controls.
inline constexpr win::UINT MSG_SIZE_BROADCAST = 1159;
inline constexpr win::UINT MSG_MOVE_BROADCAST = 1161;
inline constexpr win::UINT MSG_MOVE_FOCUS = 1160;
inline constexpr win::UINT MSG_GET_WINDOW_BACKGROUND = 1163;
inline constexpr win::UINT MSG_GET_WINDOW_OPACITY = 1164;
inline constexpr win::UINT MSG_QUERY_FOCUS_CONTROL = 1165;
inline constexpr win::UINT MSG_WINDOW_REDRAW = 1166;
inline constexpr win::UINT MSG_GET_HOVER_CONTROL = 1184;
inline constexpr win::UINT MSG_GET_HOT_CONTROL = 1184;  // alias of MSG_GET_HOVER_CONTROL
inline constexpr win::UINT MSG_GET_FOCUS_CONTROL = 1186;
inline constexpr win::UINT MSG_SET_FOCUS_CONTROL = 1187;
inline constexpr win::UINT MSG_SET_HOVER_CONTROL = 1285;
inline constexpr win::UINT MSG_HAS_CURSOR = 97545;
inline constexpr win::UINT MSG_FOCUS_CONTROL = 97560;
inline constexpr win::UINT MSG_ACTIVATE_FOCUS_CONTROL = 97560;  // alias of MSG_FOCUS_CONTROL
inline constexpr win::UINT MSG_UPDATE_SHADOW = 97571;
inline constexpr win::UINT MSG_GET_HOVER = 97585;
inline constexpr win::UINT MSG_SAVE_LAYOUT_ORIGIN = 97590;
inline constexpr win::UINT MSG_ANCHOR_CONTROL = 97591;
inline constexpr win::UINT MSG_APPLY_LAYOUT = 97592;
inline constexpr win::UINT MSG_SET_MOUSE_REST_HANDLER = 97597;

// ---- Answered by a window and by a control alike ----

// The record's first text is read and set with MSG_GET_STORED_TEXT and MSG_SET_STORED_TEXT.
inline constexpr win::UINT MSG_GET_STORED_TEXT = 97533;
inline constexpr win::UINT MSG_SET_STORED_TEXT = 97534;
// To a window: refresh the controls' looks and re-apply its bounds; to a control: redraw.
inline constexpr win::UINT MSG_REFRESH_STATE = 97546;
inline constexpr win::UINT MSG_GET_EVENT_HANDLER = 97561;
// wparam 0 reads the routine's number (lparam 0) or the enabled flag; otherwise registers the
// routine numbered wparam, enabled when lparam is 1.
inline constexpr win::UINT MSG_CUSTOM_DRAW = 97574;
inline constexpr win::UINT MSG_GET_SELF = 97575;
inline constexpr win::UINT MSG_GET_VARIABLE_POINTER = 97576;
inline constexpr win::UINT MSG_GET_OBJECT_POINTER = 97577;
// The one-value forms of move_resize: wparam the value, lparam redraws the window.
inline constexpr win::UINT MSG_SET_LEFT = 97579;
inline constexpr win::UINT MSG_SET_TOP = 97580;
inline constexpr win::UINT MSG_SET_WIDTH = 97581;
inline constexpr win::UINT MSG_SET_HEIGHT = 97582;
inline constexpr win::UINT MSG_APPLY_WINDOW_CURSOR = 97604;

// ---- Answered by a control ----

// Colours: wparam back colour, lparam second colour.
inline constexpr win::UINT MSG_SET_COLOURS = 1150;
inline constexpr win::UINT MSG_GET_BACK_COLOUR = 1151;
inline constexpr win::UINT MSG_GET_SECOND_COLOUR = 1152;
// wparam: a child's index, added to the children the control's record holds. The toolkit itself
// does not send it: creating a child puts it into its parent's record.
inline constexpr win::UINT MSG_CHILD_CREATED = 1153;
// The control's rectangle: in window coordinates (1154), relative to its parent (1158).
inline constexpr win::UINT MSG_GET_CONTROL_RECT = 1154;
inline constexpr win::UINT MSG_GET_CLIENT_ORIGIN = 1154;  // alias of MSG_GET_CONTROL_RECT
inline constexpr win::UINT MSG_GET_LOCAL_RECT = 1158;
inline constexpr win::UINT MSG_IS_VISIBLE = 1155;
// A control's click message, sent on a click of it.
inline constexpr win::UINT MSG_CONTROL_CLICK = 1156;
// wparam: the child's index, taken out of the control's children.
inline constexpr win::UINT MSG_CHILD_DESTROYED = 1157;
inline constexpr win::UINT MSG_CONTROL_REFRESH = 1162;
// To a container parent: wparam the child's index, lparam its rectangle relative to the parent.
inline constexpr win::UINT MSG_CHILD_ADDED = 1181;
inline constexpr win::UINT MSG_CHILD_REMOVED = 1182;
inline constexpr win::UINT MSG_TEXT_CHANGED = 1183;
// Sent by a control to itself once its font changed (the class's own handling reacts to it).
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
// wparam: a standard cursor number. A pop-up menu's window answers it too.
inline constexpr win::UINT MSG_SET_CURSOR = 97524;
inline constexpr win::UINT MSG_GET_TEXT = 97525;
inline constexpr win::UINT MSG_SET_VISIBLE = 97526;
inline constexpr win::UINT MSG_GET_KEY_TEXT = 97527;
inline constexpr win::UINT MSG_SET_KEY_TEXT = 97528;
inline constexpr win::UINT MSG_SET_RECORD_VALUE = 97529;
inline constexpr win::UINT MSG_GET_RECORD_VALUE = 97530;
// To a list or table control: fit its two scroll bars to each other again.
inline constexpr win::UINT MSG_SYNC_SCROLL = 97531;
inline constexpr win::UINT MSG_GET_CURSOR = 97532;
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
// The pixel-test flag: lparam 1 asks, any other lparam sets it from wparam == 1.
inline constexpr win::UINT MSG_PIXEL_HIT_TEST = 97564;
// The edit commands a text edit answers: the selection to the clipboard, cut, the clipboard's
// text pasted, everything selected, the selection deleted.
inline constexpr win::UINT MSG_EDIT_COPY = 97565;
inline constexpr win::UINT MSG_EDIT_CUT = 97566;
inline constexpr win::UINT MSG_EDIT_PASTE = 97567;
inline constexpr win::UINT MSG_EDIT_SELECT_ALL = 97568;
inline constexpr win::UINT MSG_EDIT_DELETE = 97569;
inline constexpr win::UINT MSG_SET_FOCUS = 97570;
// The click-through flag.
inline constexpr win::UINT MSG_GET_CLICK_THROUGH = 97572;
inline constexpr win::UINT MSG_GET_METHOD_THUNK = 97573;
// Sent by a control to itself after WM_SHOWWINDOW changed what it shows.
inline constexpr win::UINT MSG_VISIBILITY_CHANGED = 97578;
// move_resize with the current bounds: wparam redraws the window, lparam moves the children.
inline constexpr win::UINT MSG_MOVE_RESIZE = 97583;
inline constexpr win::UINT MSG_NEW_CONTROL_DC = 97584;
// The control's record font changed (the window-wide font setter, a theme font taken): the
// control tells its class with MSG_FONT_APPLIED.
inline constexpr win::UINT MSG_FONT_CHANGED = 97589;
inline constexpr win::UINT MSG_REFRESH = 97593;
inline constexpr win::UINT MSG_GET_OFFSCREEN_DC = 97594;
inline constexpr win::UINT MSG_BLIT_TO = 97595;
// wparam 0 reads the state value; otherwise it becomes (lparam != 0) and the control redraws.
inline constexpr win::UINT MSG_STATE_VALUE = 97598;
inline constexpr win::UINT MSG_GET_METHOD_THUNK_ALT = 97599;
inline constexpr win::UINT MSG_IDENTITY = 97605;
// Asked of a paged parent: its current page.
inline constexpr win::UINT MSG_GET_CURRENT_PAGE = 97606;

// ---- Answered by a pop-up menu's window (besides MSG_SET_CURSOR) ----

// wparam 1: the menu closes when the mouse leaves it.
inline constexpr win::UINT MSG_SET_CLOSE_ON_LEAVE = 97588;

}  // namespace toolkit
