// The editor's entries, bound once by name in the editor's library.
#include "rpg/rpgcheck/core/editorcalls.h"
#include "rpg/rpgcheck/core/rpgstate.h"

#include "platform/win/library.h"

namespace rpgcheck {

namespace {

struct editor_entries {
  plat::Library library{"editorcore"};
  decltype(&EditQueryText) query_text = library.proc<decltype(&EditQueryText)>("EditQueryText");
  decltype(&EditIsShowLine) is_show_line = library.proc<decltype(&EditIsShowLine)>("EditIsShowLine");
  decltype(&EditQueryLineNumber) query_line_number =
      library.proc<decltype(&EditQueryLineNumber)>("EditQueryLineNumber");
  decltype(&EditInvokeCommand) invoke_command = library.proc<decltype(&EditInvokeCommand)>("EditInvokeCommand");
  decltype(&EditQueryCurrentView) query_current_view =
      library.proc<decltype(&EditQueryCurrentView)>("EditQueryCurrentView");
  decltype(&EditQueryTextSelection) query_text_selection =
      library.proc<decltype(&EditQueryTextSelection)>("EditQueryTextSelection");
  decltype(&EditDisplayMessage) display_message = library.proc<decltype(&EditDisplayMessage)>("EditDisplayMessage");
  decltype(&EditInitQueryStop) init_query_stop = library.proc<decltype(&EditInitQueryStop)>("EditInitQueryStop");
};

// Null when the editor's library or one of its entries cannot be found.
const editor_entries* entries() { return plat::boundOnce<editor_entries>(); }

}  // namespace

int edit_query_text(QuilletCONTEXT* context, tele* element, unsigned short* length, char** text) {
  const editor_entries* e = entries();
  return e ? e->query_text(context, element, length, text) : kEditNotAvailable;
}

int edit_is_show_line(tele* element) {
  const editor_entries* e = entries();
  return e ? e->is_show_line(element) : 0;
}

long edit_query_line_number(QuilletCONTEXT* context, tele* element) {
  const editor_entries* e = entries();
  return e ? e->query_line_number(context, element) : -1;
}

int edit_invoke_command(QuilletCONTEXT* context, tele* element, const char* command, const char* parameter) {
  const editor_entries* e = entries();
  return e ? e->invoke_command(context, element, command, parameter) : kEditNotAvailable;
}

void* edit_query_current_view(QuilletCONTEXT* context) {
  const editor_entries* e = entries();
  return e ? e->query_current_view(context) : nullptr;
}

int edit_query_text_selection(QuilletCONTEXT* context, tele** first, unsigned short* first_column, tele** last,
                              unsigned short* last_column) {
  const editor_entries* e = entries();
  return e ? e->query_text_selection(context, first, first_column, last, last_column) : kEditNotAvailable;
}

int edit_display_message(QuilletCONTEXT* context, const char* text) {
  const editor_entries* e = entries();
  return e ? e->display_message(context, text) : kEditNotAvailable;
}

long edit_init_query_stop(volatile long** slot) {
  const editor_entries* e = entries();
  return e ? e->init_query_stop(slot) : 0;
}

// Ends the run with kFatalStopped when the editor asks for the run to stop.
void stop_check() {
  QuilletCONTEXT* editor = state().editor;
  if (!editor) return;
  long stop = 0;
  if (!editor->stopFlag) stop = edit_init_query_stop(&editor->stopFlag);
  else stop = *editor->stopFlag;
  if (stop) leave_run(kFatalStopped);
}

}  // namespace rpgcheck
