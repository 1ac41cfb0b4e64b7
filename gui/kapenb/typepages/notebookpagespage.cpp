#include "gui/kapenb/typepages/notebookpagespage.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/pageids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/designglobals.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/partclasses.h"
#include "gui/partmodel/parts/room.h"

namespace kapenb {

namespace {

// The main window's event of a part whose children changed.
constexpr unsigned long kHierarchyChanged = 1224;

// The controls of a page of child parts, and the class of a new child.
struct ChildPartsLayout {
  unsigned long list, insertBefore, insertAfter, open, remove, earlier, later;
  unsigned long toFront;                // 0: none
  unsigned long plainPage, canvasPage;  // the kind of a new notebook page; 0: none
  const char* childClass;               // of a new child without a kind to choose
};

const ChildPartsLayout kNotebookPages = {nbid::notebookPages::kPagesList,
                                         nbid::notebookPages::kInsertBeforeButton,
                                         nbid::notebookPages::kInsertAfterButton,
                                         nbid::notebookPages::kOpenButton,
                                         nbid::notebookPages::kDeleteButton,
                                         nbid::notebookPages::kMoveUpButton,
                                         nbid::notebookPages::kMoveDownButton,
                                         nbid::notebookPages::kBringFrontButton,
                                         nbid::notebookPages::kPlainPage,
                                         nbid::notebookPages::kPageCanvas,
                                         nullptr};
const ChildPartsLayout kSubfileFields = {nbid::subfileFields::kFieldsList,
                                         nbid::subfileFields::kAddBeforeButton,
                                         nbid::subfileFields::kAddAfterButton,
                                         nbid::subfileFields::kSettingsButton,
                                         nbid::subfileFields::kDeleteButton,
                                         nbid::subfileFields::kMoveUpButton,
                                         nbid::subfileFields::kMoveDownButton,
                                         0,
                                         0,
                                         0,
                                         "KAPESSubfileEntryField"};

std::function<void(PWindow*, QWidget*)>& opener() {
  static std::function<void(PWindow*, QWidget*)> open;
  return open;
}

GUIDOManager* documentManager() {
  ODFManager* manager = getODFMgrObject(0);
  return manager ? manager->getGUIDOMgrObject() : nullptr;
}

std::string nameOf(PWindow* part) {
  const char* name = part ? part->_get_s_Name(ormel::ormelGetGlobalEnvironment()) : nullptr;
  return name ? name : "";
}

// The child parts of a notebook (its pages) or of a subfile (its fields),
// listed by name in child order.
class ChildPartsPage : public PageDialog, public PageListOwner {
public:
  ChildPartsPage(CommonNotebook& notebook, const PageEntry& entry, PContainerWindow* notebookPart,
                 const ChildPartsLayout& layout)
      : PageDialog(notebook, entry), notebookPart_(notebookPart), ids_(layout) {
    for (unsigned long id : buttons())
      if (IWindow* button = control(id)) commands_.handleEventsFor(button);
    if (IWindow* list = control(ids_.list)) selections_.handleEventsFor(list);
    listKeys_.attach(list());
    if (auto* canvas = dynamic_cast<IRadioButton*>(control(ids_.canvasPage))) canvas->select();
    attributeChanged("children");
    focusInitialControl();
  }

  // The page starts on its list.
  unsigned long initialFocusId() const override { return ids_.list; }
  void pageSelected() override { focusInitialControlOnFirstShow(); }

  ~ChildPartsPage() override {
    for (unsigned long id : buttons())
      if (IWindow* button = control(id)) commands_.stopHandlingEventsFor(button);
    if (IWindow* list = control(ids_.list)) selections_.stopHandlingEventsFor(list);
    listKeys_.detach();
  }

  // The list follows the part model: refilled when the children or their
  // names change, keeping the selection while the count stays.
  void attributeChanged(const std::string& name) override {
    if (!name.empty() && name != "children" && name != "name" && name != "label") return;
    IBaseListControl* l = list();
    if (!l) return;
    const unsigned long count = l->count();
    const unsigned long selected = l->selection();
    fillPageList();
    if (l->count() > 0) l->select(selected != IBaseListControl::notFound && l->count() == count ? selected : 0);
    updatePageButtons();
  }

  void command(unsigned long id) {
    if (id == 0) return;
    // Delete and the two moves of a subfile's fields give the focus back to
    // the window that had it (the button pressed).
    const bool keepsFocus = ids_.childClass && (id == ids_.remove || id == ids_.earlier || id == ids_.later);
    const IWindowHandle focused =
        keepsFocus && IWindow::focusWindow() ? IWindow::focusWindow()->handle() : IWindowHandle();
    if (id == ids_.insertBefore || id == ids_.insertAfter) {
      insertItem(id == ids_.insertBefore);
    } else if (id == ids_.remove) {
      deleteItem();
    } else if (id == ids_.open) {
      openItem();
    } else if (id == ids_.earlier) {
      if (selected() > 0 && selected() < count()) moveItem(selected(), selected() - 1);
    } else if (id == ids_.later) {
      if (selected() + 1 < count()) moveItem(selected(), selected() + 1);
    } else if (id == ids_.toFront) {
      bringToFront();
    }
    if (IWindow* had = focused.isValid() ? IWindow::windowWithHandle(focused) : nullptr) had->setFocus();
  }

  // The list's operations, from the push buttons and the list's keys.
  void insertItem(bool before) override { changeGuarded([&] { insertChild(before); }); }
  void deleteItem() override { changeGuarded([&] { deleteChild(); }); }
  void moveItem(unsigned long from, unsigned long to) override { moveChild(from, to); }
  void insertText(bool, const IString&) override {}  // no child is made from a text
  void openItem() override {
    const long i = childOfItem(selected());
    if (i < 0) return;
    openPage(notebookPart_->children()[static_cast<std::size_t>(i)]);
    // The subfile field's column comes into view.
    if (ids_.childClass) OmnuiControls::instance()->showSubfileColumn(env(), notebookPart_, static_cast<unsigned long>(i + 1));
    updatePageButtons();
  }

private:
  // A document manager's failure is shown; the list then shows what the
  // part holds.
  void changeGuarded(const std::function<void()>& change) {
    try {
      change();
    } catch (const MgrException& e) {
      notebook_.showPageMgrException(e);
      fillPageList();
      updatePageButtons();
    }
  }

  std::array<unsigned long, 7> buttons() const {
    return {ids_.insertBefore, ids_.insertAfter, ids_.open, ids_.remove, ids_.earlier, ids_.later, ids_.toFront};
  }
  IBaseListControl* list() const { return dynamic_cast<IBaseListControl*>(control(ids_.list)); }
  unsigned long count() const { return list() ? list()->count() : 0; }
  // The selected list index; count() when none.
  unsigned long selected() const {
    IBaseListControl* l = list();
    if (!l || l->selection() == IBaseListControl::notFound) return count();
    return l->selection();
  }
  std::string itemText(unsigned long index) const { return std::string(list()->itemText(index)); }
  // The child the list item names; -1 when the part has none of that name.
  long childOfItem(unsigned long index) const {
    return index < count() ? childIndexOfName(notebookPart_, itemText(index)) : -1;
  }
  bool live() const { return notebookPart_->isIWindowInstantiated(env()); }

  void fillPageList() const {
    IBaseListControl* l = list();
    if (!l) return;
    l->removeAll();
    for (PWindow* child : notebookPart_->children()) l->addAsLast(IString(nameOf(child).c_str()));
  }

  void updatePageButtons() const {
    const unsigned long n = count(), s = selected();
    const bool any = s < n;
    const auto enable = [this](unsigned long id, bool on) {
      if (IWindow* w = id ? control(id) : nullptr) w->enable(on);
    };
    enable(ids_.insertBefore, n == 0 || any);
    enable(ids_.insertAfter, n == 0 || any);
    enable(ids_.open, any);
    enable(ids_.remove, any);
    enable(ids_.toFront, any && live());
    // A subfile's Move up and Move down stay enabled (at the ends and
    // without a selection they do nothing).
    enable(ids_.earlier, ids_.childClass || (any && s > 0));
    enable(ids_.later, ids_.childClass || (any && s + 1 < n));
  }

  void insertChild(bool before) {
    unsigned long s = 0;
    long position = 0;
    if (count() > 0 && selected() >= count() && ids_.childClass) {
      // A subfile with no field selected: a new field goes first (before)
      // or second (after).
      s = before ? 0 : 1;
      position = static_cast<long>(s);
      before = true;
    } else if (count() > 0) {
      s = selected();
      // Nothing selected (after a delete): the new page goes last.
      if (s >= count()) {
        s = count() - 1;
        before = false;
      }
      position = childOfItem(s);
      if (position < 0) return;  // the list no longer matches the part
      if (!before) ++position;
    }
    // A failed page is shown; the list then shows what the part holds.
    try {
      createPage(position);
    } catch (const MgrException& e) {
      notebook_.showPageMgrException(e);
    }
    fillPageList();
    if (list() && count() > 0) list()->select(std::min(before || count() == 1 ? s : s + 1, count() - 1));
    updatePageButtons();
  }

  void createPage(long position) {
    GUIDOManager* manager = documentManager();
    if (!manager) return;
    auto* plain = dynamic_cast<IRadioButton*>(control(ids_.plainPage));
    const char* className = ids_.childClass       ? ids_.childClass
                            : plain && plain->isSelected() ? "KAPESNotebookPage"
                                                           : "KAPESNotebookPageCanvas";
    PWindow* page = manager->makePWindow_E(className);
    if (!page) return;
    const long last = count() == 0 ? -1 : childOfItem(count() - 1);
    const long index = count() > 0 && position > last ? -1 : position;
    manager->makeIWindow_E(page, notebookPart_, nullptr, live(), true, true, index, false);
    part()->makeObjectDirty(env());
    openPage(page);
    // A new subfile field's column comes into view.
    if (ids_.childClass) OmnuiControls::instance()->showSubfileColumn(env(), notebookPart_, childNumberOf(page));
  }
  unsigned long childNumberOf(PWindow* child) const {
    const std::vector<PWindow*>& children = notebookPart_->children();
    for (std::size_t i = 0; i < children.size(); ++i)
      if (children[i] == child) return static_cast<unsigned long>(i + 1);
    return 0;
  }

  // The page's own notebook stays in front of the designer's main window.
  static void openPage(PWindow* page) {
    if (opener())
      opener()(page, NylGlobal::p_MainWin);
    else
      page->showSettingsNotebook(ormel::ormelGetGlobalEnvironment(), NylGlobal::p_MainWin);
  }


  void deleteChild() {
    const long i = childOfItem(selected());
    if (i < 0) return;
    // A notebook page first leaves its design editor, which takes its glasses.
    if (auto* page = dynamic_cast<KAPESNotebookPagePart*>(notebookPart_->children()[static_cast<std::size_t>(i)]))
      if (!notebook_.guardedStep([&] {
            page->deleteMonitor(env());
            CommonNotebook::checkPartModel(env());
          }))
        return;
    notebookPart_->deleteChildPWindowWithIndex(env(), i);
    part()->makeObjectDirty(env());
    fillPageList();
    if (IWindow* l = control(ids_.list)) l->setFocus();
    updatePageButtons();
  }

  // Exchanges the pages at list indexes `from` and `to`.
  void moveChild(unsigned long from, unsigned long to) {
    if (from == to) return;
    const long lo = childOfItem(std::min(from, to)), hi = childOfItem(std::max(from, to));
    if (lo < 0 || hi < 0) return;
    try {
      if (GUIDOManager* manager = documentManager()) {
        manager->movePWindow_E(nullptr, hi, true, notebookPart_, notebookPart_, lo, live());
        if (lo + 1 != hi) manager->movePWindow_E(nullptr, lo + 1, true, notebookPart_, notebookPart_, hi, live());
      } else {
        notebookPart_->moveChildPWindow(env(), hi, lo);
        if (lo + 1 != hi) notebookPart_->moveChildPWindow(env(), lo + 1, hi);
      }
      part()->makeObjectDirty(env());
    } catch (const MgrException& e) {
      notebook_.showPageMgrException(e);
    }
    fillPageList();
    if (list()) list()->select(to);
    updatePageButtons();
    notifyHierarchyChange();
    if (IWindow* l = control(ids_.list)) l->setFocus();
  }

  // The designer's main window hears that the notebook's children moved.
  void notifyHierarchyChange() const {
    HierarchyChangeMessage notice;
    notice.partId = notebookPart_->_get_ul_ID(env());
    notice.kind = 2;
    HierarchyChangeMessage::sendHCMessage(NylGlobal::p_MainWin, kHierarchyChanged, notice);
  }

  // The page part surfaces itself: the live notebook turns to it without
  // acting on the turn, and the design window's glasses over it follow.
  void bringToFront() const {
    const long i = childOfItem(selected());
    const std::vector<PWindow*>& children = notebookPart_->children();
    if (i < 0 || static_cast<std::size_t>(i) >= children.size()) return;
    auto* page = dynamic_cast<KAPESNotebookPagePart*>(children[static_cast<std::size_t>(i)]);
    if (!page) return;
    notebook_.guardedStep([&] {
      page->surfaceNotebookPage(env());
      CommonNotebook::checkPartModel(env());
    });
  }

  PContainerWindow* notebookPart_;
  const ChildPartsLayout& ids_;
  ICommandFunctionHandler commands_{[this](unsigned long id) { command(id); }};
  PageEventHandler listKeys_{*this};
  SelectFunctionHandler selections_{[this](unsigned long id) {
    if (id != ids_.list) return false;
    updatePageButtons();
    return true;
  }};
};

}  // namespace

long childIndexOfName(PWindow* parent, const std::string& name) {
  auto* container = dynamic_cast<PContainerWindow*>(parent);
  if (!container) return -1;
  const std::vector<PWindow*>& children = container->children();
  for (std::size_t i = 0; i < children.size(); ++i)
    if (nameOf(children[i]) == name) return static_cast<long>(i);
  return -1;
}

void setPageNotebookOpener(std::function<void(PWindow*, QWidget*)> open) { opener() = std::move(open); }

std::unique_ptr<PageDialog> makeNotebookPagesPage(CommonNotebook& notebook, const PageEntry& entry) {
  if (auto* part = dynamic_cast<PContainerWindow*>(notebook.editedControl()))
    return std::make_unique<ChildPartsPage>(
        notebook, entry, part, entry.dialogId == nbid::subfileFields::kPage ? kSubfileFields : kNotebookPages);
  return nullptr;
}

}  // namespace kapenb
