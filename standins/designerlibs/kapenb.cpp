// The settings notebook library's stand-in: "newSettingsNotebook" records
// the part's class and name and answers a notebook that records its closing
// when the builder deletes it.
#include <string>

#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/ormel.h"
#include "standins/designerlibs/calllog.h"
#include "platform/win/exports.h"

namespace {

class RecordingNotebook : public SettingsNotebook {
public:
  explicit RecordingNotebook(std::string part) : part_(std::move(part)) {}
  ~RecordingNotebook() override { standin::record("closeSettingsNotebook " + part_); }

private:
  std::string part_;
};

}  // namespace

extern "C" PLAT_EXPORT void* newSettingsNotebook(ormel::OrmelObject* part, ormel::Environment* ev) {
  const char* name = nullptr;
  if (ormel::Method get = ormel::ormelResolveByName(part, "_get_s_Name"))
    name = ormel::ormelCall<const char*>(get, part, ev);
  const char* cls = ormel::ormelGetClassName(part);
  const std::string described = std::string(cls ? cls : "?") + " " + (name ? name : "");
  standin::record("newSettingsNotebook " + described);
  return new RecordingNotebook(described);
}

extern "C" PLAT_EXPORT const char* recordedCalls() { return standin::recorded(); }
