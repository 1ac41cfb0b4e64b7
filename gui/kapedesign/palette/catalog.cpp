/*
 * Keeps the parts catalog: a notebook of pages filled from a record list in the profile, together
 * with the palette that holds copies of its entries. The window owns the pages in pages_, while
 * the notebook holds plain pointers to them and decides their order. Page handlers turn menu, key
 * and pointer events into calls on CatalogPage, which changes entries and has the window write the
 * list back. Catalog and palette share no entry objects; a copy is found by its label. Pages left
 * empty are removed by a posted command, after the page's own code has returned.
 */
#include "gui/kapedesign/palette/catalog.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

#include "gui/controlkit/parttypes.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/palette/catalogentrydialog.h"
#include "gui/kapedesign/palette/paletteentry.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/documentmanager.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imenu.h"

namespace kapedesign {

// The names are joined by single blanks, since rebuildDefaultLists splits the text again with
// wordsOf.
std::string registeredPartClasses() {
  std::string names;
  for (const controlkit::PartType& type : controlkit::kPartTypes)
    names += (names.empty() ? "" : " ") + std::string(type.className);
  return names;
}

std::string vendorPartInformation() { return ""; }

}  // namespace kapedesign

namespace {

// Left, top, right and bottom: 220 wide and 480 high. Used unless both a position and a size are
// stored.
const IRectangle kDefaultCatalogRect(0, 50, 220, 530);

using kapedesign::registeredPartClasses;
using kapedesign::vendorPartInformation;

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The user's records ("U", "I") of a list of records `size` words long.
std::string userRecords(const std::string& list, std::size_t size) {
  // Records are taken as whole groups, and an incomplete one at the end is dropped: with 13 words
  // and size 6, groups start at 0 and 6, and word 12 is left out. Each kept word gets a leading
  // blank, so the result can be appended directly to another list.
  const std::vector<std::string> words = wordsOf(list);
  std::string kept;
  for (std::size_t at = 0; at + size <= words.size(); at += size) {
    if (words[at] == "S") continue;
    for (std::size_t i = 0; i < size; ++i) kept += " " + words[at + i];
  }
  return kept;
}

// Translates the events of one page into calls on it. Commands and keys are answered by the page
// alone; other events go on to the container handler, except menu item changes, which only update
// the information area.
class CatalogPageEvents : public IContainerHandler {
public:
  explicit CatalogPageEvents(CatalogPage& page) : page_(page) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == IMessageId::command) return page_.command(ICommandEvent(event).commandId());
    if (event.eventId() == IMessageId::keyDown) {
      const IKeyboardEvent key(event);
      return page_.key(key.virtualKey(), key.isShiftDown());
    }
    // The pop-up menu's item under the pointer, then nothing once it ended.
    if (const std::optional<unsigned long> item = entryMenuItemOf(event)) {
      // While an item is shown, pointer moves must not replace its text with an entry's label.
      // Item 0 means the menu has ended and lets them through again.
      menuOpen_ = *item != 0;
      page_.catalog().setInfoText(entryMenuItemInfo(*item));
      return false;
    }
    // The pointer's entry is named in the catalog's information area.
    if (event.eventId() == IMessageId::mouseMove && !menuOpen_) {
      PaletteEntryBase* entry = page_.entryUnderPointer(event);
      page_.catalog().setInfoText(entry ? entry->label() : IString());
    }
    return IContainerHandler::dispatchHandlerEvent(event);
  }

protected:
  bool popUpMenuRequest(IContainerEvent& event) override {
    return page_.popUpMenuFor(dynamic_cast<PaletteEntryBase*>(event.object()));
  }
  // The selected entry's label in the catalog's information area; in
  // sticky mode it becomes the sticky part.
  bool selectedChanged(IContainerEvent& event) override {
    auto* entry = dynamic_cast<PaletteEntryBase*>(event.object());
    if (!entry) return false;
    // The event comes for deselection too, so the page is asked for the present state; a
    // deselected entry clears the text.
    const bool selected = page_.isSelected(entry);
    page_.catalog().setInfoText(selected ? entry->label() : IString());
    entry->selectionChanged(page_, selected);
    return false;
  }

private:
  CatalogPage& page_;
  bool menuOpen_ = false;
};

// Carries out the posted request to remove an empty page. It is attached to the window and not to
// a page, because the removal destroys a page and with it that page's handlers.
class CatalogEvents : public IHandler {
public:
  explicit CatalogEvents(CatalogWindow& catalog) : catalog_(catalog) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != IMessageId::command || ICommandEvent(event).commandId() != catalogres::kRemoveEmptyPage)
      return false;
    catalog_.removeFirstEmptyPage();
    return true;
  }

private:
  CatalogWindow& catalog_;
};

// A page turned to: its cursored entry becomes the sticky part where the
// sticky mode asks for it.
class CatalogPageTurns : public ISelectHandler {
public:
  explicit CatalogPageTurns(CatalogWindow& catalog) : catalog_(catalog) {}

protected:
  bool selected(IControlEvent& event) override {
    // The handler is attached to the whole frame, so selections from controls other than the
    // notebook are passed over.
    if (event.controlId() != partsui::kCatalogId) return false;
    if (CatalogPage* page = catalog_.topPage())
      if (PaletteEntryBase* entry = page->cursoredEntry()) entry->selectionChanged(*page, true);
    return false;
  }

private:
  CatalogWindow& catalog_;
};

}  // namespace

// ---- pages -----------------------------------------------------------------------------

CatalogPage::CatalogPage(unsigned long pageNumber, const IString& name, CatalogWindow& catalog)
    : PartsContainer(true, &catalog.notebook(), pageNumber, catalog.mainWindow()), name_(name), catalog_(catalog) {
  setObjectName(("catalog page " + name.str()).c_str());
  pageHandlers_.push_back(std::make_unique<CatalogPageEvents>(*this));
  for (auto& handler : pageHandlers_) handler->handleEventsFor(this);
}

// The handlers hold a reference to this page and must be detached before it goes.
CatalogPage::~CatalogPage() {
  for (auto& handler : pageHandlers_) handler->stopHandlingEventsFor(this);
}

// Takes the entry off the page without deleting it. Class parts stay, and an entry of another page
// is ignored, so the window can call this on every page.
void CatalogPage::detachEntry(PaletteEntryBase* entry) {
  if (entry && entry->kind() != PaletteEntryBase::kClassPart && containsObject(entry)) removeObject(entry);
}

// Does nothing for null, for entries that are not a PaletteEntry and for entries of other pages.
// Any answer other than Yes keeps the entry.
void CatalogPage::deleteEntry(PaletteEntryBase* entry) {
  auto* user = dynamic_cast<PaletteEntry*>(entry);
  if (!user || !containsObject(user)) return;
  // Asked over the catalog, modal to it.
  NylMessageBox box(NylMessageBox::messageText(15000), catalog_.frameWidget());
  if (box.show(catalogres::kDeleteQuestion, NylMessageBox::kQuestionWithCancel, 3, user->label().str()) !=
      NylMessageBox::kYes)
    return;
  // Copied now, because the entry is deleted before the file is removed.
  const std::string partFile = user->partFile().str();
  removeObject(user);
  if (popUpEntry_ == user) popUpEntry_ = nullptr;
  PartsPalette& palette = catalog_.palette();
  // The palette copy is looked up by label, so this has to come before the entry is deleted.
  if (PaletteEntryBase* copy = palette.container().findEntryByLabel(user->label())) palette.removeEntry(copy);
  delete user;
  // A part file that cannot be deleted stays.
  std::remove(partFile.c_str());
  refresh(nullptr);
  catalog_.writeObjectList();
}

// A 0 stands for a separator. The raw list can end or begin with one: a class part that may be
// created and is already on the palette gives kCreate, 0. Hence the final pass over the list.
std::vector<unsigned long> CatalogPage::popUpItems(PaletteEntryBase* entry) {
  if (!entry) return {};
  std::vector<unsigned long> items;
  if (entry->mayBeCreatedIn(nullptr)) items.insert(items.end(), {catalogres::kCreate, 0});
  if (!catalog_.palette().container().findEntryByLabel(entry->label())) items.push_back(catalogres::kAddToPalette);
  if (entry->kind() != PaletteEntryBase::kClassPart)
    items.insert(items.end(), {0, catalogres::kChange, catalogres::kDelete});
  return removeRedundantSeparators(items);
}

bool CatalogPage::popUpMenuFor(PaletteEntryBase* entry) {
  // Kept because the chosen command arrives later as a bare id. An entry that is deleted must not
  // remain here.
  popUpEntry_ = entry;
  return showEntryMenu(menu_, *this, popUpItems(entry), catalogres::kCreate);
}

bool CatalogPage::command(unsigned long id) {
  switch (id) {
    case catalogres::kCreate:
      if (popUpEntry_) popUpEntry_->createPart(nullptr);
      return true;
    case catalogres::kAddToPalette:
      if (popUpEntry_) catalog_.palette().addCopyOf(*popUpEntry_);
      return true;
    case catalogres::kChange:
      if (auto* user = dynamic_cast<PaletteEntry*>(popUpEntry_)) changeEntry(*user);
      return true;
    case catalogres::kDelete:
      deleteEntry(popUpEntry_);
      popUpEntry_ = nullptr;
      // Posted, not called, because the removal may destroy this very page while its method is
      // running. It is sent even if the user kept the entry; with no empty page the command just
      // returns the focus to the top page.
      catalog_.postEvent(IMessageId::command, catalogres::kRemoveEmptyPage);
      return true;
    default:
      return false;
  }
}

void CatalogPage::changeEntry(PaletteEntry& entry) {
  PartsPalette& palette = catalog_.palette();
  // Looked up before the dialog runs. If the user renames "Save" to "Store", the palette copy is
  // still labelled "Save" and could no longer be found by the new label.
  PaletteEntryBase* copy = palette.container().findEntryByLabel(entry.label());
  MainWindowEvent::send(MainWindowEvent::kModalDialogStarts);
  {
    CatalogEntryDialog dialog(entry, catalog_.mainWindow(), catalog_);
    dialog.run();
  }
  MainWindowEvent::send(MainWindowEvent::kModalDialogEnded);
  setFocus();
  catalog_.writeObjectList();
  // The palette's copy follows the entry's text and icon.
  if (auto* userCopy = dynamic_cast<PaletteEntry*>(copy)) {
    userCopy->setText(entry.label());
    userCopy->setIconFile(entry.iconFile());
    palette.writeObjectList();
  }
  // A page the entry left empty goes.
  catalog_.postEvent(IMessageId::command, catalogres::kRemoveEmptyPage);
}

// Keyboard access to what the pop-up menu offers, applied to the cursored entry: Delete without
// Shift deletes it, Shift+F10 opens its menu. False leaves the key to others.
bool CatalogPage::key(unsigned long virtualKey, bool shift) {
  if (virtualKey == IKeyboardEvent::deleteKey && !shift) {
    deleteEntry(cursoredEntry());
    popUpEntry_ = nullptr;
    catalog_.postEvent(IMessageId::command, catalogres::kRemoveEmptyPage);
    return true;
  }
  if (virtualKey == IKeyboardEvent::F10 && shift) {
    popUpMenuFor(cursoredEntry());
    return true;
  }
  return false;
}

// ---- the catalog window ---------------------------------------------------------------

CatalogWindow::CatalogWindow(IFrameWindow* mainWindow)
    : PartsFrame(partsui::kCatalogId, mainWindow, true), owner_(mainWindow) {
  ITitle(this).setObjectText("Parts catalog");
  notebook_ = std::make_unique<INotebook>(partsui::kCatalogId, this, this);
  notebook_->setObjectName("catalog");
  setClient(notebook_.get());
  setAnnouncer([this] { announceCurrentEntry(); });
  profile_ = getVProfileObject();
  long x = 0, y = 0, cx = 0, cy = 0;
  // Both values must be present; a position without a size falls back to the default rectangle.
  const bool stored = profile_->getCatalogPos(x, y) && profile_->getCatalogSize(cx, cy);
  moveSizeTo(stored ? PartsPalette::screenCheckedRect(x, y, cx, cy, kDefaultCatalogRect) : kDefaultCatalogRect);
  // Needs profile_ and the notebook. It may store a new palette list, so it runs before the
  // palette is built; reload keeps the same order.
  fill();
  palette_ = std::make_unique<PartsPalette>(mainWindow);
  PaletteEntryBase::setMainWindow(mainWindow);
  catalogHandlers_.push_back(std::make_unique<CatalogEvents>(*this));
  catalogHandlers_.push_back(std::make_unique<CatalogPageTurns>(*this));
  for (auto& handler : catalogHandlers_) handler->handleEventsFor(this);
}

// Handlers are detached first, so that no event reaches a half-destroyed window. The notebook then
// gives up its pages before pages_ frees them, as its page data points to them.
CatalogWindow::~CatalogWindow() {
  for (auto& handler : catalogHandlers_) handler->stopHandlingEventsFor(this);
  PaletteEntryBase::setMainWindow(nullptr);
  hide();
  palette_.reset();
  while (notebook_->totalPages() > 0) notebook_->removePage(0);
  pages_.clear();
}

// Lists the pages in tab order, which differs from pages_, where they stand in order of creation.
// The cast relies on addPage setting the page data of every tab.
std::vector<CatalogPage*> CatalogWindow::pages() const {
  std::vector<CatalogPage*> list;
  for (unsigned long i = 0; i < notebook_->totalPages(); ++i)
    list.push_back(static_cast<CatalogPage*>(notebook_->pageData(i)));
  return list;
}

CatalogPage* CatalogWindow::pageNamed(const IString& name) const {
  for (CatalogPage* page : pages())
    if (page->name() == name) return page;
  return nullptr;
}

CatalogPage* CatalogWindow::topPage() const {
  // The notebook is asked for its top page only if it has one.
  return notebook_->totalPages() == 0 ? nullptr : static_cast<CatalogPage*>(notebook_->pageData(notebook_->topPage()));
}

// Inserts the page before the first tab whose name sorts after it: "Frames" between "Buttons" and
// "Lists" gets index 1. The comparison is by character code, so capitals come before small
// letters. The number identifies the page window and has no bearing on its position.
CatalogPage* CatalogWindow::addPage(unsigned long number, const IString& name) {
  auto page = std::make_unique<CatalogPage>(number, name, *this);
  unsigned long index = 0;
  while (index < notebook_->totalPages() && !(name.str() < notebook_->tabText(index).str())) ++index;
  index = notebook_->insertPage(index, INotebook::PageSettings{name, IString()}, page.get());
  notebook_->setPageData(index, page.get());
  pages_.push_back(std::move(page));
  return pages_.back().get();
}

// Expects a notebook without pages. Each record has six words: the kind, the encoded page name and
// four more for the entry. Reading stops at an incomplete record.
void CatalogWindow::fill() {
  if (profile_->isOrmelRefreshRequired()) {
    rebuildDefaultLists();
    profile_->setOrmelRefreshRequired(0);
  }
  IString text;
  profile_->getCatalogObjectList(text);
  std::set<std::string> names;
  std::istringstream in(text.str());
  for (std::string kind, pageWord, w1, w2, w3, w4; in >> kind;) {
    if (!(in >> pageWord >> w1 >> w2 >> w3 >> w4)) break;
    const IString page = paletterecord::decodeText(pageWord);
    // The set makes a page at the first record naming it. Its size after the insertion numbers the
    // pages from 1.
    if (names.insert(page.str()).second) addPage(names.size(), page);
    std::unique_ptr<PaletteEntryBase> entry = entryFromWords(kind, page, w1, w2, w3, w4, true);
    // A record that yields no entry is skipped, but its page has already been made.
    if (!entry) continue;
    pageNamed(page)->addObject(entry.release());
  }
  if (notebook_->totalPages() > 0) notebook_->turnToPage(0);
}

// Builds both stored lists anew from the part classes and keeps the user's own records. Without a
// document manager the stored lists stay as they are.
void CatalogWindow::rebuildDefaultLists() {
  ODFManager* manager = getODFMgrObject(0);
  if (!manager) return;
  std::vector<std::pair<std::string, std::string>> pairs;
  auto pageOf = [manager](const std::string& className) {
    IString page;
    try {
      manager->getPageNameFromClassName_E(className.c_str(), page);
    } catch (const MgrException&) {
      manager->resetOrmelException();
    }
    return page.str();
  };
  for (const std::string& className : wordsOf(registeredPartClasses())) {
    unsigned long info = 0;
    try {
      info = manager->getCatalogInfo_E(nullptr, className.c_str());
    } catch (const MgrException&) {
      manager->resetOrmelException();
    }
    // Bit 2 puts a class into the catalog and bit 1, tested below, also onto the palette. Info 3
    // means both, 2 the catalog only; with 1 alone the class never gets into pairs and so appears
    // in neither. A failed query leaves info at 0.
    if (info & 2) pairs.emplace_back(pageOf(className), className);
  }
  const std::vector<std::string> vendor = wordsOf(vendorPartInformation());
  // Three words make one vendor part; its class name therefore contains blanks, which is how the
  // palette test below recognises it.
  for (std::size_t at = 0; at + 3 <= vendor.size(); at += 3) {
    const std::string className = "KAPES " + vendor[at] + " " + vendor[at + 1] + " " + vendor[at + 2];
    pairs.emplace_back(pageOf(className), className);
  }
  // Sorted by page only; being stable, the sort keeps classes of one page in the order they were
  // collected.
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string catalogList, paletteList;
  for (const auto& [page, className] : pairs) {
    const ClassPartEntry entry(className, false);
    const IString pageName(page);
    catalogList += entryRecord(entry, &pageName);
    unsigned long info = 0;
    try {
      info = manager->getCatalogInfo_E(nullptr, className.c_str());
    } catch (const MgrException&) {
      manager->resetOrmelException();
    }
    if (className.find(' ') != std::string::npos || (info & 1)) paletteList += entryRecord(entry, nullptr);
  }
  IString oldCatalog, oldPalette;
  // The old lists must be read before they are overwritten below. Catalog records have six words
  // and palette records five, as the latter carry no page name.
  profile_->getCatalogObjectList(oldCatalog);
  profile_->getPaletteObjectList(oldPalette);
  catalogList += userRecords(oldCatalog.str(), 6);
  paletteList += userRecords(oldPalette.str(), 5);
  profile_->setCatalogObjectList(catalogList);
  profile_->setPaletteObjectList(paletteList);
}

// Writes pages in tab order and entries in page order; fill adds the entries of a page back in
// that same order.
void CatalogWindow::writeObjectList() {
  std::string list;
  for (CatalogPage* page : pages())
    for (PaletteEntryBase* entry : page->entries()) list += entryRecord(*entry, &page->name());
  profile_->setCatalogObjectList(list);
}

// Everything is rebuilt from the profile, so changes not yet written by writeObjectList are lost.
// palette_ may be null, since it is created after the first fill.
void CatalogWindow::reload() {
  while (notebook_->totalPages() > 0) notebook_->removePage(0);
  pages_.clear();
  fill();
  if (palette_) palette_->reload();
  announceCurrentEntry();
}

// Returns 1 when a page has taken over the entry, and 0 when the target page already has its
// label; the entry then stays with the caller. An entry without a page name goes to the default
// page of its kind.
int CatalogWindow::addEntry(PaletteEntry* entry, bool toPalette, bool turnToPage) {
  IString name = entry->pageName();
  if (name.empty())
    name = NylMessageBox::messageText(entry->kind() == PaletteEntryBase::kUserDefined ? entryres::kUserPartsPage
                                                                                       : entryres::kImportedPartsPage);
  CatalogPage* page = pageNamed(name);
  const bool created = page == nullptr;
  if (created) page = addPage(notebook_->totalPages() + 1, name);
  if (turnToPage) {
    const std::vector<CatalogPage*> list = pages();
    for (unsigned long i = 0; i < list.size(); ++i)
      if (list[i] == page) notebook_->turnToPage(i);
  }
  // A page created above is still empty, so a refusal can only come from an existing page and
  // never leaves a new empty one behind.
  if (page->findEntryByLabel(entry->label())) return 0;
  page->addObject(entry);
  page->refresh(nullptr);
  writeObjectList();
  if (toPalette) palette_->addCopyOf(*entry);
  if (created) {
    // The notebook lays the new tab out when the window changes size.
    const IRectangle was = rect();
    // The size must really change to have an effect: a window at 0, 50, 220, 530 goes to 219, 529
    // and back.
    moveSizeTo(IRectangle(was.minX(), was.minY(), was.maxX() - 1, was.maxY() - 1));
    moveSizeTo(was);
  }
  return 1;
}

bool CatalogWindow::hasEntryLabelled(const IString& label) const {
  for (CatalogPage* page : pages())
    if (page->findEntryByLabel(label)) return true;
  return false;
}

void CatalogWindow::detachEntry(PaletteEntryBase* entry) {
  for (CatalogPage* page : pages()) page->detachEntry(entry);
}

// Removes at most one page per call. The break matters, since the indexes in list no longer match
// the notebook after a removal.
void CatalogWindow::removeFirstEmptyPage() {
  const std::vector<CatalogPage*> list = pages();
  for (unsigned long i = 0; i < list.size(); ++i) {
    if (!list[i]->entries().empty()) continue;
    notebook_->removePage(i);
    // Destroys the page, so it comes after the notebook has let go of it.
    pages_.erase(std::find_if(pages_.begin(), pages_.end(), [&](const auto& p) { return p.get() == list[i]; }));
    break;
  }
  if (CatalogPage* top = topPage()) top->setFocus();
}

void CatalogWindow::showCatalog() {
  // The focus is not taken while the program is starting up.
  if (!NylGlobal::_currentlyInitializing) notebook_->setFocus();
  if (CatalogPage* top = topPage())
    if (PaletteEntryBase* entry = top->cursoredEntry()) entry->selectionChanged(*top, true);
}

// Sets the sticky part from whichever container the user can see: the catalog if visible,
// otherwise a palette that is not hidden. With neither, or without a cursored entry, the sticky
// name is cleared.
void CatalogWindow::announceCurrentEntry() {
  PartsContainer* container = nullptr;
  if (isVisible())
    container = topPage();
  else if (palette_ && palette_->style() != PartsPalette::kHidden)
    container = &palette_->container();
  PaletteEntryBase* entry = container ? container->cursoredEntry() : nullptr;
  if (entry)
    entry->selectionChanged(*container, true);
  else
    NylGlobal::str_StickyPartName = "";
}

namespace {

// The palette-view commands with their stored views and palette styles.
struct PaletteView {
  unsigned long command;
  int view;
  unsigned char style;
};
// Rows must stay in order of their view number, because viewCommand uses the view as an index.
// Views 0 and 6 share style 4, so a style alone does not identify a view.
constexpr PaletteView kPaletteViews[] = {
    {kapeid::mainMenu::kPartsPaletteHidden, 0, 4},         {kapeid::mainMenu::kPartsPaletteFloating, 1, 5},
    {kapeid::mainMenu::kPartsPaletteDockedAtLeft, 2, 0},   {kapeid::mainMenu::kPartsPaletteDockedAtTop, 3, 2},
    {kapeid::mainMenu::kPartsPaletteDockedAtBottom, 4, 3}, {kapeid::mainMenu::kPartsPaletteDockedAtRight, 5, 1},
    {kapeid::mainMenu::kPartsPaletteInPartsCatalog, 6, 4}};

const PaletteView* paletteViewOf(unsigned long command) {
  const auto* found = std::find_if(std::begin(kPaletteViews), std::end(kPaletteViews),
                                   [command](const PaletteView& v) { return v.command == command; });
  return found == std::end(kPaletteViews) ? nullptr : found;
}

}  // namespace

// A view outside 0 to 6, such as a bad stored value, gives the command for docking at the left.
unsigned long CatalogWindow::viewCommand(int view) {
  return view >= 0 && view <= 6 ? kPaletteViews[view].command : kapeid::mainMenu::kPartsPaletteDockedAtLeft;
}

int CatalogWindow::viewOfCommand(unsigned long command) {
  const PaletteView* found = paletteViewOf(command);
  return found ? found->view : -1;
}

// Unknown commands change nothing. With store false the view takes effect without being written to
// the profile.
void CatalogWindow::applyPaletteView(unsigned long command, bool store) {
  const PaletteView* found = paletteViewOf(command);
  if (!found) return;
  // The catalog window is visible only in the view that shows the palette in it, so every other
  // view hides it first.
  if (command != partsui::kViewInCatalog) hide();
  NylGlobal::_PaletteView = found->view;
  if (store) profile_->setPaletteView(found->view);
  palette_->setStyle(found->style);
  if (command == partsui::kViewInCatalog) {
    show();
    setFocus();
    showCatalog();
  }
}
