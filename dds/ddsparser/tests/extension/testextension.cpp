// The editor extensions a verify talks to ("LIST" shows the error list,
// "MERROW" opens files and help panels), standing in for the workbench's:
// they accept every request, so that the tests see what the parser sent in
// the editor's command log.
#include "editor/editorcore.h"

extern "C" __attribute__((visibility("default"))) int QuilletEntry(const char*) { return 0; }

extern "C" __attribute__((visibility("default"))) int LScompCall(QuilletCONTEXT*, unsigned short, tele*, char*,
                                                                 void**) {
  return 0;
}
