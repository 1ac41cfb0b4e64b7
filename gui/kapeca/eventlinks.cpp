// Event links of the design and help panels of the help source.
#include <string>

#include "gui/kapeca/srceditor.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/pwindow.h"

namespace {

GUIDOManager* linkManager() {
  ODFManager* manager = getODFMgrObject(0);
  return manager ? manager->getGUIDOMgrObject() : nullptr;
}

// The events the part links and the subroutines they link to, read once.
struct PartLinks {
  IString events;
  IString subroutines;
};

PartLinks readLinks(GUIDOManager* manager, PWindow* part) {
  Environment* ev = manager->environment();
  PartLinks links;
  links.subroutines = IString(part->_get_s_ActionSubroutineName(ev));
  manager->queryOrmelException();
  links.events = IString(part->_get_s_EventName(ev));
  manager->queryOrmelException();
  return links;
}

}  // namespace

IString SrcEditor::getLinkedSubroutine(PWindow* part, const IString& event) {
  GUIDOManager* manager = linkManager();
  if (!part || !manager) return {};
  try {
    const PartLinks links = readLinks(manager, part);
    const unsigned n = event.empty() ? 0 : links.events.wordIndexOfPhrase(event);
    return n ? links.subroutines.word(n) : IString();
  } catch (const MgrException&) {
    return {};
  }
}

void SrcEditor::createLink(const IString& window, const IString& part, const IString& event,
                           const IString& subroutine) {
  GUIDOManager* manager = linkManager();
  PWindow* found = findPart(window, part);
  if (!found || !manager) return;
  try {
    const PartLinks links = readLinks(manager, found);
    const std::string e(event);
    if (links.events.wordIndexOfPhrase(event)) manager->removeLink_E(found, e.c_str());
    manager->addLink_E(found, e.c_str(), std::string(IString::upperCase(subroutine)).c_str());
  } catch (const MgrException&) {
  }
}

void SrcEditor::deleteLink(const IString& window, const IString& part, const IString& event) {
  GUIDOManager* manager = linkManager();
  PWindow* found = findPart(window, part);
  if (!found || !manager) return;
  try {
    if (readLinks(manager, found).events.wordIndexOfPhrase(event))
      manager->removeLink_E(found, std::string(event).c_str());
  } catch (const MgrException&) {
  }
}

void SrcEditor::resynchLinks() {
  // A list the editor did not give says nothing of what the source holds:
  // no link is dropped for it. An empty list it gave drops every link.
  GUIDOManager* manager = linkManager();
  if (!manager || !keptListRead_) return;
  try {
    for (PWindow* part = manager->getNextPWindowWithActionLink_E(0); part;
         part = manager->getNextPWindowWithActionLink_E(1)) {
      const PartLinks links = readLinks(manager, part);
      // Subroutine names are compared without case, as the language does.
      const IString kept = IString::upperCase(keptList_);
      for (unsigned i = 1; i <= links.subroutines.numWords(); ++i)
        if (!kept.wordIndexOfPhrase(IString::upperCase(links.subroutines.word(i))))
          manager->removeLink_E(part, std::string(links.events.word(i)).c_str());
    }
  } catch (const MgrException&) {
  }
}

void SrcEditor::createOrLocateHelpPanel(const IString& panelId, const IString& partName) {
  EditorQuietScope quiet;
  if (openHelpFile() < 0) return;
  const std::string id = editorOperand(std::string(panelId));
  if (macro("FHR " + id) == 1) {
    macro("IHRT " + id + " " + editorOperand(std::string(partName)));
    doit("CHECK");
  }
  doit("SSHOW");
}
