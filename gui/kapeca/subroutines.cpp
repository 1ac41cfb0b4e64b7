// Action and user subroutines of the program source: found, inserted,
// listed and deleted through the designer's editor macros.
#include <string>

#include "gui/kapeca/srceditor.h"
#include "gui/kapeca/subroutinedialogs.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/pwindow.h"

namespace {

constexpr int kFound = 0;
constexpr int kNotFound = 1;

// A subroutine name as the operand of a macro command.
std::string nameOperand(const IString& name) { return editorOperand(std::string(name)); }

GUIDOManager* designManager() {
  ODFManager* manager = getODFMgrObject(0);
  return manager ? manager->getGUIDOMgrObject() : nullptr;
}

}  // namespace

IString SrcEditor::defaultSubroutineName(const IString& window, const IString& part, const IString& event) {
  std::string name = std::string(part) + "+" + std::string(event) + "+" + std::string(window);
  while (!name.empty() && name.back() == '+') name.pop_back();
  return IString(name.c_str());
}

IString SrcEditor::defaultSubroutineName(PWindow* part, const IString& event) {
  GUIDOManager* manager = designManager();
  if (!part || !manager) return {};
  try {
    Environment* ev = manager->environment();
    const IString partName(part->_get_s_Name(ev));
    manager->queryOrmelException();
    PWindow* top = part->getTopParent(ev);
    manager->queryOrmelException();
    IString windowName = partName;
    if (top) {
      windowName = IString(top->_get_s_Name(ev));
      manager->queryOrmelException();
    }
    return defaultSubroutineName(windowName, partName, event);
  } catch (const MgrException&) {
    return {};
  }
}

PWindow* SrcEditor::findPart(const IString& window, const IString& part) {
  GUIDOManager* manager = designManager();
  if (!manager) return nullptr;
  try {
    return manager->getPWindowFromTopParentChildName_E(window, part);
  } catch (const MgrException&) {
    return nullptr;
  }
}

IString SrcEditor::lookWithoutMoving(const std::string& command, bool list) {
  lastListRead_ = false;
  if (!isSourceFileOpen()) return {};
  doit("godoc noact find " + editorOperand(std::string(sourceFileName())));
  const IString place = query("element");
  const int rc = macro(command);
  IString result;
  if (list) {
    lastListRead_ = rc >= 0;
    result = buffer_;
    buffer_ = IString();
  } else {
    result = IString(rc == kFound ? "1" : "0");
  }
  doit("top");
  doit("find element " + std::string(place));
  doit("sshow");
  return result;
}

int SrcEditor::actionSubroutineExists(const IString& name) {
  EditorQuietScope quiet;
  return lookWithoutMoving("FAR " + nameOperand(name), false) == IString("1");
}

int SrcEditor::userSubroutineExists(const IString& name) {
  EditorQuietScope quiet;
  return lookWithoutMoving("FUR " + nameOperand(name), false) == IString("1");
}

IString SrcEditor::listActionSubroutines() {
  EditorQuietScope quiet;
  return lookWithoutMoving("LAR", true);
}

IString SrcEditor::listUserSubroutines() {
  EditorQuietScope quiet;
  return lookWithoutMoving("LUR", true);
}

int SrcEditor::actionSubroutineExists(const IString& window, const IString& part, const IString& event) {
  PWindow* found = findPart(window, part);
  if (!found) return 0;
  IString name = getLinkedSubroutine(found, event);
  if (name.empty()) name = defaultSubroutineName(window, part, event);
  return actionSubroutineExists(name);
}

void SrcEditor::locateActionSubroutine(const IString& name) {
  EditorQuietScope quiet;
  if (openSourceFile() < 0) return;
  macro("FAR " + nameOperand(name));
  doit("SSHOW");
}

void SrcEditor::locateUserSubroutine(const IString& name) {
  EditorQuietScope quiet;
  if (openSourceFile() < 0) return;
  macro("FUR " + nameOperand(name));
  doit("SSHOW");
}

void SrcEditor::deleteActionSubroutine(const IString& name) {
  EditorQuietScope quiet;
  if (openSourceFile() < 0) return;
  macro("DAR " + nameOperand(name));
  doit("SSHOW");
}

void SrcEditor::deleteUserSubroutine(const IString& name) {
  EditorQuietScope quiet;
  if (openSourceFile() < 0) return;
  macro("DUR " + nameOperand(name));
  doit("SSHOW");
}

void SrcEditor::createOrLocateUserSubroutine(const IString& name) {
  EditorQuietScope quiet;
  if (openSourceFile() < 0) return;
  if (macro("FUR " + nameOperand(name)) == kNotFound) {
    macro("IURT " + nameOperand(name));
    doit("CHECK");
  }
  doit("SSHOW");
}

void SrcEditor::createOrLocateActionSubroutine(PWindow* part, const IString& event) {
  EditorQuietScope quiet;
  if (openSourceFile() < 0) return;
  try {
    IString name = getLinkedSubroutine(part, event);
    const bool linked = !name.empty();
    if (!linked) name = defaultSubroutineName(part, event);
    if (!name.empty() && macro("FAR " + nameOperand(name)) == kNotFound && macro("IART " + nameOperand(name)) == 0) {
      doit("CHECK");
      if (!linked)
        if (GUIDOManager* manager = designManager())
          manager->addLink_E(part, std::string(event).c_str(), std::string(IString::upperCase(name)).c_str());
    }
  } catch (const MgrException&) {
  }
  doit("SSHOW");
}

void SrcEditor::createOrLocateActionSubroutine(const IString& window, const IString& part, const IString& event) {
  if (PWindow* found = findPart(window, part)) createOrLocateActionSubroutine(found, event);
}

void SrcEditor::editActionSubroutines() { macro("MON A"); }
void SrcEditor::editUserSubroutines() { macro("MON U"); }

// The dialogs work on the program source: it is opened first, and a source
// the editor cannot open leaves them as they are.
void SrcEditor::createActionSubroutineDialog() {
  EditorQuietScope quiet;
  if (openSourceFile() < 0) return;
  if (actionDialog_) {
    actionDialog_->takeFocus();
    return;
  }
  actionDialog_ = new ActionSubroutineDialog(this, quilletWindow());
}

void SrcEditor::createUserSubroutineDialog() {
  EditorQuietScope quiet;
  if (openSourceFile() < 0) return;
  if (userDialog_) {
    userDialog_->takeFocus();
    return;
  }
  userDialog_ = new UserSubroutineDialog(this, quilletWindow());
}

void SrcEditor::deleteActionSubroutineDialog() {
  delete actionDialog_;
  actionDialog_ = nullptr;
}

void SrcEditor::deleteUserSubroutineDialog() {
  delete userDialog_;
  userDialog_ = nullptr;
}
