#include "forms/formclient/views/clientpage.h"

#include <algorithm>
#include <cstring>

#include "forms/formclient/containers/anynodecontainer.h"
#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formshell/lumomenu.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/undostack.h"
#include "forms/formshell/strings.h"

// The list taking the keyboard focus (a click into it, or the keyboard)
// makes its page the focused one, as the window system's mouse activation
// of the page does, so that the frame's commands (the properties, delete,
// copy) act on the outline's item or the details list's row the user is on.
class LumoPage::FocusHandler : public IFocusHandler {
 public:
  explicit FocusHandler(LumoPage& page) : page_(page) {}

 protected:
  bool gotFocus(IControlEvent&) override {
    page_.setFocusedPage();
    return false;
  }

 private:
  LumoPage& page_;
};

LumoPage::LumoPage(unsigned long id, IWindow* parent, IWindow* owner)
    : UtilityNotebookPage(id, parent, owner), cnr(containerId, this, this) {
  addToCell(&cnr, 1, 1);
  setColumnWidth(1, 0, true);
  setRowHeight(1, 0, true);
  focusHandler = std::make_unique<FocusHandler>(*this);
  focusHandler->handleEventsFor(&cnr);
}

LumoPage::~LumoPage() {
  focusHandler->stopHandlingEventsFor(&cnr);
  if (LumoClientWindow::focusedpage == this) LumoClientWindow::focusedpage = nullptr;
}


void LumoPage::selectNode(anynode* node) {
  AnynodeContainer* item = containerItemFor(node);
  if (!item) return;
  cnr.deselectAll();
  cnr.setSelected(item);
  cnr.setCursor(item);
  cnr.scrollToObject(item);
}

bool LumoPage::commandToExecute(unsigned long command) {
  switch (command) {
    case viewcmd::properties: case viewcmd::properties2: {
      // The source edit mode has no properties to show.
      if (ClientServices::editMode && ClientServices::editMode()) return true;
      WaitPointer wait;
      anynode* node = nullptr;
      auto* cursored = dynamic_cast<AnynodeContainer*>(cnr.cursoredObject());
      if (cursored && cnr.isSelected(cursored) && cursored->anyNodePtr()) node = cursored->anyNodePtr()->pnode();
      else if (LumoClientWindow::focusedpage) node = LumoClientWindow::focusedpage->currentPNode();
      if (node) showProperties(node, 0);
      return true;
    }
    case viewcmd::remove: {
      // Every selected node goes, and one undo brings them all back.
      WaitPointer wait;
      std::vector<AnynodeContainer*> chosen;
      for (IContainerObject* object : cnr.allObjects())
        if (cnr.isSelected(object))
          if (auto* c = dynamic_cast<AnynodeContainer*>(object)) chosen.push_back(c);
      if (chosen.empty()) return true;
      CommonView::undoStack.beginChain(1);
      for (AnynodeContainer* c : chosen) c->deleteNode();
      CommonView::undoStack.endChain();
      CommonView::enableUndoButton(1);
      return true;
    }
    case viewcmd::viewFirst: {
      // The first view, with the help of the file kind's lists.
      applyViewSetting(viewSetting1);
      viewFlag = 1;
      const DDS_TYPES kind = DDSModel::ddsType();
      setHelpId(kind == DDS_PRTF ? 28228 : kind == DDS_PF ? 28229 : 28227);
      return true;
    }
    case viewcmd::viewSecond:
      applyViewSetting(viewSetting2);
      viewFlag = 0;
      setHelpId(28021);
      return true;
    default: return false;
  }
}

FieldPosition* LumoPage::newFieldPosition(ND_Record*& record) {
  record = nullptr;
  ND_Field* after = nullptr;
  auto lastFieldOf = [](ND_Record* r) {
    void* first = r ? QryFirst(r, NT_FIELD) : nullptr;
    return static_cast<ND_Field*>(first ? QryLast(first) : nullptr);
  };
  auto* cursored = dynamic_cast<AnynodeContainer*>(cnr.cursoredObject());
  anynode* node = cursored && cnr.isSelected(cursored) && cursored->anyNodePtr() ? cursored->anyNodePtr()->pnode() : nullptr;
  if (node) {
    switch (cursored->ctype()) {
      case AnynodeContainer::fieldCtnr:
        after = reinterpret_cast<ND_Field*>(node);
        record = after->fieldRecord;
        break;
      case AnynodeContainer::recordCtnr: case AnynodeContainer::recordKeywordCtnr:
      case AnynodeContainer::recordHSpecsCtnr:
        record = reinterpret_cast<ND_Record*>(node);
        after = lastFieldOf(record);
        break;
      default: break;
    }
  } else {
    // The record the page's fields, keywords or help specifications are of.
    CommonLumoPage* focused = LumoClientWindow::focusedpage;
    anynode* listed = pageType() == 2 ? currentPNode() : (pageType() == 3 || pageType() == 4) && focused
                                                              ? focused->currentPNode() : nullptr;
    while (listed && listed->nodeType != NT_RECORD) listed = listed->nodeType == NT_FIELD
                                                                 ? reinterpret_cast<anynode*>(reinterpret_cast<ND_Field*>(listed)->fieldRecord)
                                                                 : nullptr;
    if (listed) {
      record = reinterpret_cast<ND_Record*>(listed);
      after = lastFieldOf(record);
    }
  }
  if (!record && DDSModel::isPF() == 1) {
    record = FileNode().record(0ul);
    after = lastFieldOf(record);
  }
  if (!record) return nullptr;
  // The place the layout proposes behind `after` in the file's default
  // display size (a spaced printer record's field gets no line).
  return new FieldPosition(record, after);
}

namespace {

// The outline's items of a pull-down, when there is an outline other than
// the page; else the pull-down emptied.
bool outlineItems(CommonLumoPage* page, IMenu& menu, bool (CommonLumoPage::*fill)(IMenu&)) {
  CommonLumoPage* outline = ClientServices::outlinePage ? ClientServices::outlinePage() : nullptr;
  if (outline && outline != page) return (outline->*fill)(menu);
  menu.deleteAllItems();
  return true;
}

}  // namespace

bool CommonLumoPage::updateEditMenu(IMenu& menu) { return outlineItems(this, menu, &CommonLumoPage::updateEditMenu); }
bool CommonLumoPage::updateSelectedMenu(IMenu& menu) {
  return outlineItems(this, menu, &CommonLumoPage::updateSelectedMenu);
}
bool CommonLumoPage::updateInsertMenu(IMenu& menu) {
  return outlineItems(this, menu, &CommonLumoPage::updateInsertMenu);
}

bool CommonLumoPage::updateViewMenu(IMenu& menu) {
  menu.deleteAllItems();
  LumoMenu::setDefaultViewMenu(menu);
  return true;
}

bool CommonLumoPage::commandToExecute(unsigned long command) {
  CommonLumoPage* outline = ClientServices::outlinePage ? ClientServices::outlinePage() : nullptr;
  if (!outline || outline == this || !ClientServices::executeCommand) return false;
  CommonLumoPage* before = LumoClientWindow::focusedpage;
  LumoClientWindow::focusedpage = outline;
  struct Restore {
    CommonLumoPage* page;
    ~Restore() { LumoClientWindow::focusedpage = page; }
  } restore{before};
  const int answer = ClientServices::executeCommand(command);
  // Carried out once: the dispatcher is not asked again, and a command the
  // outline has no use for goes on to the frame.
  outlineAnswer = answer;
  return true;
}

int CommonLumoPage::setFocusedPage() {
  LumoClientWindow::focusedpage = this;
  return 0;
}

int CommonLumoPage::outlineAnswer = -1;

void LumoPage::applyViewSetting(ViewSetting setting) {
  if (setting == detailsSetting) cnr.showDetailsView();
  else cnr.showTreeView();
}

CommonLumoPage* LumoClientWindow::focusedpage = nullptr;

extern "C" CommonLumoPage* CommonPageMemFunc(CommonLumoPage* page) { return page; }
extern "C" LumoPage* pageMemFunc(LumoPage* page) { return page; }
extern "C" PLAT_EXPORT CommonLumoPage* focusedPage() { return LumoClientWindow::focusedpage; }

std::function<void(anynode*, int)> ClientServices::showProperties;
std::function<void(unsigned int)> ClientServices::showPage;
std::function<unsigned long(IWindow*, IWindow*, const IString&)> ClientServices::insertWorkbookPage;
std::function<void(unsigned long)> ClientServices::removeWorkbookPage;
std::function<unsigned long()> ClientServices::currentWorkbookPage;
std::function<void(unsigned long)> ClientServices::turnToWorkbookPage;
std::function<void(IWindow*)> ClientServices::showWorkbookPage;
std::function<std::vector<unsigned short>(IWindow*, anynode*)> ClientServices::chooseCommandKeys;
std::function<void(unsigned long)> ClientServices::showHelpPanel;
std::function<void(ND_Group*, const IString&)> ClientServices::retitleGroupPage;
std::function<void(LumoTreeViewPage&)> ClientServices::pasteIntoOutline;
std::function<void(LumoDetailsViewPage*)> ClientServices::pasteIntoPage;
std::function<void(LumoDetailsViewPage*, int)> ClientServices::copyFromPage;
std::function<int(short, anynode*)> ClientServices::isPasteValid;
std::function<IWindow*()> ClientServices::rightUpper;
std::function<void()> ClientServices::refuse;
std::function<int()> ClientServices::editMode;
std::function<CommonLumoPage*()> ClientServices::outlinePage;
std::function<int(unsigned long)> ClientServices::executeCommand;

void showProperties(anynode* node, int flag) {
  if (ClientServices::showProperties) ClientServices::showProperties(node, flag);
}

// The refusal sound of the views, through the client when it gives one.
void refuseCommand() {
  if (ClientServices::refuse) ClientServices::refuse();
  else makeSound(informationSound);
}

WaitPointer::WaitPointer() { CommonView::setPointerToWait(1); }
WaitPointer::~WaitPointer() { CommonView::resetPointer(); }
