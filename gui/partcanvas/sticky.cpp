// Sticky creation: the designer keeps a part class, a user-defined part (a
// part file) or a database reference loaded on the pointer; each
// first-button click makes its parts where the drop rules let them go,
// until the designer unloads it. Over each glass the pointer shows whether
// they may be made there.
#include <QCursor>
#include <QWidget>

#include <utility>

#include "gui/partcanvas/dbref/dbrefcreate.h"
#include "gui/partcanvas/dbref/dbreflayout.h"
#include "gui/partcanvas/dbreference.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/glass/dropsupport.h"
#include "gui/partcanvas/glass/glasspane.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/resources.h"
#include "gui/partmodel/ormelmanager.h"
#include "platform/classlib/gui/idragitem.h"
#include "platform/win/library.h"

namespace {

// The command that asks the designer to unload the pointer.
constexpr unsigned long kUnloadPointer = 15344;

}  // namespace

int IDesedit::popupShowing = 0;

namespace {

bool shiftAndCtrl(unsigned modifiers) { return (modifiers & (kModShift | kModCtrl)) == (kModShift | kModCtrl); }

}  // namespace

int IDesedit::stickyReady() const {
  if (popupShowing || frameDisabled_ || NylGlobal::str_StickyPartName.empty()) return 0;
  return NylGlobal::readyForSticky() || shiftAndCtrl(heldModifiers_) ? 1 : 0;
}

bool IDesedit::databaseReferenceLoaded() const {
  return NylGlobal::b_IsDBRefStickyOn || (!NylGlobal::b_IsPaletteStickyOn && shiftAndCtrl(heldModifiers_));
}

namespace {

// The loaded palette classes, or the loaded database reference, as the item
// a drop of them would carry: the drop rules decide where they may go.
IDMItem stickyItem(bool databaseReference) {
  if (databaseReference) return IDMItem(NylGlobal::str_StickyPartName, {kDatabaseReferenceRendering});
  return IDMItem(NylGlobal::str_StickyPartName, {rendering::kCreatePart});
}

// A user-defined part goes into the part under the pointer, or its parent
// when that part holds none; never a window of its own (it is no child).
IGlass* userPartTarget(IDesedit& editor, IGlass* under) {
  if (NylGlobal::b_IsStickyTopLevel || !under) return nullptr;
  if (under->mayHaveChildren()) return under;
  IGlass* parent = under->parent();
  return parent && parent->mayHaveChildren() ? parent : nullptr;
}

}  // namespace

int IDesedit::stickyCreationAllowed(QPoint point) {
  creation_.allowed = 0;
  creation_.className.clear();
  // A Java bean needs a Java machine.
  const bool beanWithoutMachine = NylGlobal::str_StickyPartName == "KAPESJavaBean" && !NylGlobal::b_JVMInPath;
  if (stickyReady()) creation_.glass = glassAt(point);
  if (stickyReady() && NylGlobal::b_IsStickyUserDefined && !databaseReferenceLoaded()) {
    creation_.allowed = userPartTarget(*this, glassAt(point)) ? 1 : 0;
  } else if (stickyReady() && !beanWithoutMachine) {
    const bool databaseReference = databaseReferenceLoaded();
    const IDMItem item = stickyItem(databaseReference);
    GlassDropSupport* rules = glassAt(point)->dropSupport();
    const DropDecision d = rules->enterCheck(item, point, false);
    rules->leave();
    creation_.allowed = d.accepted() ? 1 : 0;
    if (databaseReference) {
      creation_.partList = d.classNames;
      creation_.translatedClassNames = d.translatedClassNames;
    } else {
      creation_.className = NylGlobal::str_StickyPartName;
      creation_.partList = creation_.className;
    }
  }
  if (pane_) {
    if (!stickyReady())
      pane_->unsetCursor();
    else
      pane_->setCursor(!creation_.allowed            ? QCursor(Qt::ForbiddenCursor)
                       : NylGlobal::_stickyIcon ? *NylGlobal::_stickyIcon
                                                : QCursor(Qt::CrossCursor));
  }
  return creation_.allowed;
}

void IDesedit::unloadPointer() {
  sendToMainWindow(kUnloadPointer);
  NylGlobal::setstickyIcon(nullptr);
  NylGlobal::b_IsPaletteStickyOn = 0;
  NylGlobal::b_IsDBRefStickyOn = 0;
  NylGlobal::str_StickyPartName.clear();
}

void IDesedit::createSticky(QPoint point) {
  // Busy while the click makes its parts: commands asked meanwhile wait.
  struct Busy {
    Action& action;
    Action was;
    ~Busy() { action = was; }
  } busy{action_, std::exchange(action_, Action::kCreate)};
  const std::string classes = NylGlobal::str_StickyPartName;
  if (!stickyCreationAllowed(point)) {
    // Where nothing may be made the click selects.
    selectGlass(glassAt(point), 1);
    return;
  }
  const bool databaseReference = databaseReferenceLoaded();
  if (NylGlobal::b_IsPointAndClickOn && NylGlobal::b_IsAutoOff) {
    // One creation, then the designer unloads the pointer.
    unloadPointer();
  }
  if (databaseReference) {
    // The database reference's parts, when its library says they are to be made.
    const DWaitPointerManager wait;
    const IDMItem item = stickyItem(true);
    GlassDropSupport* rules = glassAt(point)->dropSupport();
    const DropDecision d = rules->enterCheck(item, point, false);
    rules->leave();
    creation_.click = point;
    bool made = false;
    try {
      plat::Library library(moduleLibraryName("DBRF"));
      auto info = library.handle() ? library.proc<InfoForSelectedParts>(kInfoForSelectedParts) : nullptr;
      if (info && info(NylGlobal::_pDBRef)) {
        made = true;
        createFromDatabaseReference(*this, d, point, nullptr);
      }
    } catch (const std::exception&) {
      // No library: nothing is made.
    } catch (const MgrException& e) {
      // A part-model error of the layout: the parts stand as made.
      showMessage(resid::kPartModelFailedWhilePartsWere, std::to_string(e.errorNumber()));
    }
    setptargetGlass(nullptr);
    // Nothing to make: the click selects the glass it was aimed at.
    if (!made) selectGlass(d.targetGlass ? d.targetGlass : glassAt(point), 1);
  } else if (NylGlobal::b_IsStickyUserDefined) {
    // The part file's parts, pasted at the click.
    IGlass* target = userPartTarget(*this, glassAt(point));
    setptargetGlass(target);
    const QPoint inTarget = point - target->clientRectInDesign().topLeft();
    // The part file's parts refused there: said alone, the file is the user's own choice.
    if (!pastePartsAt(classes, inTarget, 0)) showMessage(resid::kPartFilePartsRefused, {});
    setptargetGlass(nullptr);
  } else {
    createWithPointer(point, classes);
  }
  stickyCreationAllowed(point);
}
