// The settings notebook library's stand-in: "newSettingsNotebook" records
// the part's class and name and answers a notebook token of its own.
#include <string>

#include "gui/partmodel/ormel.h"
#include "standins/designerlibs/calllog.h"
#include "platform/win/exports.h"

namespace {
int notebook = 0;  // the token handed out for every notebook
}

extern "C" PLAT_EXPORT void* newSettingsNotebook(ormel::OrmelObject* part, ormel::Environment* ev) {
  const char* name = nullptr;
  if (ormel::Method get = ormel::ormelResolveByName(part, "_get_s_Name"))
    name = ormel::ormelCall<const char*>(get, part, ev);
  const char* cls = ormel::ormelGetClassName(part);
  standin::record(std::string("newSettingsNotebook ") + (cls ? cls : "?") + " " + (name ? name : ""));
  return &notebook;
}

extern "C" PLAT_EXPORT const char* recordedCalls() { return standin::recorded(); }
