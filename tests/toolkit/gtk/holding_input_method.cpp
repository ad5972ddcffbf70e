// A GTK 3 input method module for the tests: GTK's own simple context behind a context that can
// hold key presses back, as an input method of its own daemon does (IBus's GTK module sends each
// key to its daemon and puts it back on GDK's queue when the daemon leaves it alone). While
// holding is on, a press of a key other than a modifier made with Ctrl held is taken and kept;
// releases go through; once Ctrl's own release has gone through, the presses kept are put back on
// GDK's queue as they came, and the copy put back goes through to the simple context when it
// comes round again. Everything else goes to the simple context, and what it commits is this
// context's.
#include "tests/toolkit/gtk/holding_input_method.h"

#include <gtk/gtk.h>

#include <cstring>
#include <deque>
#include <utility>

namespace {

bool g_holding = false;
int g_handed_back = 0;

// What a context holds: the presses kept, and those put back that it has not seen again yet, by
// key code and time.
struct Held {
  std::deque<GdkEvent*> presses;
  std::deque<std::pair<guint16, guint32>> put_back;
  guint idle = 0;
};

struct HoldingContext {
  GtkIMContext parent;
  GtkIMContext* simple;
  Held* held;
};

struct HoldingContextClass {
  GtkIMContextClass parent_class;
};

#define HOLDING_CONTEXT(object) (G_TYPE_CHECK_INSTANCE_CAST((object), holding_context_get_type(), HoldingContext))

G_DEFINE_DYNAMIC_TYPE(HoldingContext, holding_context, GTK_TYPE_IM_CONTEXT)

GtkIMContext* simple_of(GtkIMContext* context) { return HOLDING_CONTEXT(context)->simple; }

void on_commit(GtkIMContext*, const char* text, gpointer self) { g_signal_emit_by_name(self, "commit", text); }
void on_preedit_start(GtkIMContext*, gpointer self) { g_signal_emit_by_name(self, "preedit-start"); }
void on_preedit_changed(GtkIMContext*, gpointer self) { g_signal_emit_by_name(self, "preedit-changed"); }
void on_preedit_end(GtkIMContext*, gpointer self) { g_signal_emit_by_name(self, "preedit-end"); }

gboolean put_back_presses(gpointer data) {
  HoldingContext* self = HOLDING_CONTEXT(data);
  Held& held = *self->held;
  held.idle = 0;
  while (!held.presses.empty()) {
    GdkEvent* press = held.presses.front();
    held.presses.pop_front();
    held.put_back.emplace_back(press->key.hardware_keycode, press->key.time);
    gdk_event_put(press);
    gdk_event_free(press);
    ++g_handed_back;
  }
  return G_SOURCE_REMOVE;
}

bool is_control(guint keyval) { return keyval == GDK_KEY_Control_L || keyval == GDK_KEY_Control_R; }

gboolean holding_filter_keypress(GtkIMContext* context, GdkEventKey* event) {
  HoldingContext* self = HOLDING_CONTEXT(context);
  Held& held = *self->held;
  if (event->type == GDK_KEY_PRESS) {
    for (auto it = held.put_back.begin(); it != held.put_back.end(); ++it) {
      if (it->first == event->hardware_keycode && it->second == event->time) {
        // A press of ours come round again: it goes through.
        held.put_back.erase(it);
        return gtk_im_context_filter_keypress(self->simple, event);
      }
    }
    if (g_holding && !event->is_modifier && (event->state & GDK_CONTROL_MASK)) {
      held.presses.push_back(gdk_event_copy(reinterpret_cast<GdkEvent*>(event)));
      return TRUE;
    }
    return gtk_im_context_filter_keypress(self->simple, event);
  }
  const gboolean taken = gtk_im_context_filter_keypress(self->simple, event);
  // Once Ctrl's release has gone its way, the presses kept go back on the queue: they reach the
  // windows after it.
  if (is_control(event->keyval) && !held.presses.empty() && held.idle == 0) {
    held.idle = g_idle_add(put_back_presses, self);
  }
  return taken;
}

void holding_set_client_window(GtkIMContext* context, GdkWindow* window) {
  gtk_im_context_set_client_window(simple_of(context), window);
}
void holding_get_preedit_string(GtkIMContext* context, gchar** text, PangoAttrList** attributes, gint* cursor) {
  gtk_im_context_get_preedit_string(simple_of(context), text, attributes, cursor);
}
void holding_focus_in(GtkIMContext* context) { gtk_im_context_focus_in(simple_of(context)); }
void holding_focus_out(GtkIMContext* context) { gtk_im_context_focus_out(simple_of(context)); }
void holding_reset(GtkIMContext* context) { gtk_im_context_reset(simple_of(context)); }
void holding_set_cursor_location(GtkIMContext* context, GdkRectangle* area) {
  gtk_im_context_set_cursor_location(simple_of(context), area);
}
void holding_set_use_preedit(GtkIMContext* context, gboolean use) {
  gtk_im_context_set_use_preedit(simple_of(context), use);
}

void holding_context_init(HoldingContext* self) {
  self->held = new Held;
  self->simple = gtk_im_context_simple_new();
  g_signal_connect(self->simple, "commit", G_CALLBACK(on_commit), self);
  g_signal_connect(self->simple, "preedit-start", G_CALLBACK(on_preedit_start), self);
  g_signal_connect(self->simple, "preedit-changed", G_CALLBACK(on_preedit_changed), self);
  g_signal_connect(self->simple, "preedit-end", G_CALLBACK(on_preedit_end), self);
}

void holding_finalize(GObject* object) {
  HoldingContext* self = HOLDING_CONTEXT(object);
  if (self->held->idle != 0) g_source_remove(self->held->idle);
  for (GdkEvent* press : self->held->presses) gdk_event_free(press);
  delete self->held;
  g_signal_handlers_disconnect_by_data(self->simple, self);
  g_object_unref(self->simple);
  G_OBJECT_CLASS(holding_context_parent_class)->finalize(object);
}

void holding_context_class_init(HoldingContextClass* klass) {
  GtkIMContextClass* context = GTK_IM_CONTEXT_CLASS(klass);
  context->filter_keypress = holding_filter_keypress;
  context->set_client_window = holding_set_client_window;
  context->get_preedit_string = holding_get_preedit_string;
  context->focus_in = holding_focus_in;
  context->focus_out = holding_focus_out;
  context->reset = holding_reset;
  context->set_cursor_location = holding_set_cursor_location;
  context->set_use_preedit = holding_set_use_preedit;
  G_OBJECT_CLASS(klass)->finalize = holding_finalize;
}

void holding_context_class_finalize(HoldingContextClass*) {}

const GtkIMContextInfo kInfo = {kHoldingInputMethodId, "Holds Ctrl's presses (tests)", "", "", ""};
const GtkIMContextInfo* const kInfos[] = {&kInfo};

}  // namespace

// The entry points GTK looks up in an input method module.
extern "C" {

G_MODULE_EXPORT void im_module_init(GTypeModule* module) { holding_context_register_type(module); }

G_MODULE_EXPORT void im_module_exit() {}

G_MODULE_EXPORT void im_module_list(const GtkIMContextInfo*** contexts, guint* n_contexts) {
  *contexts = const_cast<const GtkIMContextInfo**>(kInfos);
  *n_contexts = G_N_ELEMENTS(kInfos);
}

G_MODULE_EXPORT GtkIMContext* im_module_create(const gchar* context_id) {
  if (std::strcmp(context_id, kHoldingInputMethodId) != 0) return nullptr;
  return GTK_IM_CONTEXT(g_object_new(holding_context_get_type(), nullptr));
}

G_MODULE_EXPORT void holding_input_method_hold(int on) { g_holding = on != 0; }

G_MODULE_EXPORT int holding_input_method_handed_back() { return g_handed_back; }

}  // extern "C"
