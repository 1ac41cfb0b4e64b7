// The database reference library as a stand-in, bound by name (module
// code + "DBRF"): every database reference is made into parts, and each
// part takes the text of the field at its place in the blank-separated
// field list of the second item text.
#include "gui/partcanvas/dbreference.h"

#include <sstream>
#include <string>

#include "gui/partmodel/parts/room.h"

extern "C" PLAT_EXPORT int infoForSelectedParts(void* dbReference) { return dbReference ? 1 : 0; }

extern "C" PLAT_EXPORT void setControlAttributesC(const IString&, const IString& second,
                                                   std::vector<PWindow*>& fields, ormel::Environment* ev) {
  std::istringstream in(std::string(static_cast<const char*>(second)));
  for (PWindow* part : fields) {
    std::string field;
    if (!(in >> field)) break;
    if (auto* text = dynamic_cast<PTextWindow*>(part)) text->setText(ev, field.c_str());
  }
}
