#include "forms/formclient/views/clientpage.h"

#include "forms/formclient/containers/anynodecontainer.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/undostack.h"
#include "forms/formshell/strings.h"

LumoPage::LumoPage(unsigned long id, IWindow* parent, IWindow* owner)
    : UtilityNotebookPage(id, parent, owner), cnr(containerId, this, this) {
  addToCell(&cnr, 1, 1);
  setColumnWidth(1, 0, true);
  setRowHeight(1, 0, true);
}

LumoPage::~LumoPage() {
  if (LumoClientWindow::focusedpage == this) LumoClientWindow::focusedpage = nullptr;
}

void LumoPage::setFocusedPage() { LumoClientWindow::focusedpage = this; }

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
    default: return false;
  }
}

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
std::function<std::vector<unsigned short>()> ClientServices::chooseCommandKeys;
std::function<void(unsigned long)> ClientServices::showHelpPanel;
std::function<void(ND_Group*, const IString&)> ClientServices::retitleGroupPage;
std::function<void(LumoTreeViewPage&)> ClientServices::pasteIntoOutline;
std::function<void(LumoDetailsViewPage*)> ClientServices::pasteIntoPage;
std::function<void(LumoDetailsViewPage*, int)> ClientServices::copyFromPage;
std::function<int(short, anynode*)> ClientServices::isPasteValid;
std::function<IWindow*()> ClientServices::rightUpper;
std::function<void()> ClientServices::refuse;
std::function<int()> ClientServices::editMode;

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
