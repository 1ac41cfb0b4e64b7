#include "forms/formclient/client/workbook.h"

#include <algorithm>

#include "forms/formclient/client/frameclient.h"
#include "forms/formclient/source/room.h"
#include "forms/formmodel/changeids.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/strings.h"
#include "forms/formworkspace/formworkspace.h"


// Turning to a tab reaches the notebook's owner as a select notification.
class Workbook::PageHandler : public ISelectHandler {
 public:
  explicit PageHandler(Workbook& w) : book(w) {}
  bool selected(IControlEvent& event) override {
    if (event.controlId() != Workbook::windowId || book.building) return false;
    // A switch that throws on the way is abandoned: no insert position and
    // the normal pointer are left behind, and the turn counts as not handled.
    bool done = false;
    try {
      done = guardedHandler([&] { book.pageSelected(book.topPage()); });
    } catch (...) {
      // Any other failure abandons the switch the same way.
    }
    if (done) return true;
    CommonView::clearInsertRowColumn();
    CommonView::resetPointer();
    return false;
  }
  Workbook& book;
};

Workbook::Workbook(IWindow* parent, FrameClient& owner)
    : UtilityNotebook(windowId, parent, &owner, owner), FileViewer(DDSModel::filePtr()), client(owner),
      pageHandler(std::make_unique<PageHandler>(*this)) {
  setFont(CommonView::defaultFont());
  // The name scripts click its tabs by.
  setObjectName("workbook");
  pageHandler->handleEventsFor(&owner);
  UserMessageHandler::handleEventsFor(this);
}

Workbook::~Workbook() {
  UserMessageHandler::stopHandlingEventsFor(this);
  pageHandler->stopHandlingEventsFor(&client);
  building = 1;
  while (totalPages() > 0) dropTab(totalPages() - 1);
  // The tab is gone: the page the outline keeps goes with the workbook.
  if (details && LumoClientWindow::focusedpage == details) LumoClientWindow::focusedpage = nullptr;
  details = nullptr;
  if (LumoTreeViewPage* tree = client.treePage()) tree->setWorkbookPage(nullptr);
  page.reset();
  listing.reset();
}

void Workbook::insertTab(unsigned long at, const IString& text, std::unique_ptr<DesignModel> model, IWindow* window) {
  const unsigned long index = insertPage(at, PageSettings{text, IString()}, window);
  models.insert(models.begin() + long(index), std::move(model));
  handles.insert(handles.begin() + long(index), ++lastHandle);
  placed.insert(placed.begin() + long(index), false);
}

void Workbook::dropTab(unsigned long at) {
  removePage(at);
  models.erase(models.begin() + long(at));
  handles.erase(handles.begin() + long(at));
  placed.erase(placed.begin() + long(at));
}

long Workbook::tabOfHandle(unsigned long handle) const {
  for (unsigned long i = 0; i < handles.size(); ++i)
    if (handle != 0 && handles[i] == handle) return long(i);
  return -1;
}

bool Workbook::isPlacedPage(unsigned long tab) const { return tab < placed.size() && placed[tab]; }

// The source and listing tabs are the last two; without the details tab in
// front of them they are the only ones.
bool Workbook::isSourceTab(unsigned long tab) const { return tab + 2 == totalPages() && (tab > 0 || textOnly); }
bool Workbook::isListingTab(unsigned long tab) const { return tab + 1 == totalPages() && (tab > 1 || textOnly); }

unsigned long Workbook::firstGroupTab() const {
  unsigned long at = 1;
  while (isPlacedPage(at)) ++at;
  return at;
}

unsigned long Workbook::insertPageAfter(IWindow* after, IWindow* window, const IString& tab) {
  if (!window || totalPages() == 0 || textOnly) return 0;
  unsigned long at = 0;
  for (unsigned long i = 0; i < totalPages(); ++i)
    if (after && pageWindow(i) == after) at = i;
  const int wasBuilding = building;
  building = 1;
  insertTab(at + 1, tab, nullptr, window);
  placed[at + 1] = true;
  building = wasBuilding;
  return handles[at + 1];
}

void Workbook::removePageOf(unsigned long handle) {
  const long tab = tabOfHandle(handle);
  if (tab < 0) return;
  const int wasBuilding = building;
  building = 1;
  dropTab(static_cast<unsigned long>(tab));
  building = wasBuilding;
}

unsigned long Workbook::currentPageHandle() const {
  return totalPages() > 0 && topPage() < handles.size() ? handles[topPage()] : 0;
}

void Workbook::turnToPageOf(unsigned long handle) {
  const long tab = tabOfHandle(handle);
  if (tab >= 0 && static_cast<unsigned long>(tab) != topPage()) turnToPage(static_cast<unsigned long>(tab));
}

bool Workbook::turnToWindow(IWindow* window) {
  for (unsigned long i = 0; window && i < totalPages(); ++i)
    if (pageWindow(i) == window) {
      if (topPage() != i) turnToPage(i);
      return true;
    }
  return false;
}

void Workbook::buildTabs() {
  building = 1;
  // The source and listing tabs kept by removeLeadingPages stay as they are.
  const bool fresh = totalPages() == 0;
  // A details tab that cannot be made is told; the other tabs still come.
  try {
    insertTab(0, RString::orEmpty(detailsText), nullptr, nullptr);
    turnToPage(0);
  } catch (const IException& e) {
    CommonView::displayFrameMessage(
        IString(CommonView::MessageIdTextFromId(e.errorId()).str() + ": " + CommonView::exceptionLines(e)));
  }
  if (fresh) {
    insertTab(totalPages(), RString::orEmpty(sourceText), nullptr, nullptr);
    insertTab(totalPages(), RString::orEmpty(listingText), nullptr, nullptr);
  }
  textOnly = false;
  // Groups in file order, before the source tab.
  if (ND_File* file = DDSModel::filePtr())
    for (void* g = QryFirst(file, NT_GROUP); g; g = QryNxt(g)) addDesignPage(static_cast<ND_Group*>(g), totalPages() - 2);
  turnToPage(0);
  building = 0;
}

unsigned long Workbook::addDesignPage(ND_Group* group, unsigned long before) {
  GroupNode node(group);
  std::unique_ptr<DesignModel> model;
  if (DDSModel::isDSPF()) model = std::make_unique<DesignModelDSPF>(node);
  else model = std::make_unique<DesignModelPRTF>(node);
  if (!page) {
    if (DDSModel::isDSPF()) page = std::make_unique<DesignPageDSPF>(client.nextPageId(), this, this, model.get());
    else page = std::make_unique<DesignPagePRTF>(client.nextPageId(), this, this, model.get());
    // A child of the workbook until a tab takes it: hidden, or it would
    // stand over the tab row.
    page->hide();
  }
  const IString name = node.name();
  const int wasBuilding = building;
  building = 1;
  // The shared page sits on one tab at a time: the one turned to.
  insertTab(before, name, std::move(model), nullptr);
  building = wasBuilding;
  return before < totalPages() ? before : totalPages() - 1;
}

long Workbook::tabOfGroup(const ND_Group* group) const {
  for (unsigned long i = 0; i < models.size(); ++i)
    if (models[i] && static_cast<ND_Group*>(models[i]->groupNode()) == group) return long(i);
  return -1;
}

void Workbook::removeDesignPage(ND_Group* group) {
  const long tab = tabOfGroup(group);
  if (tab >= 0) {
    if (page && page->model() == models[size_t(tab)].get()) page->associateModel(nullptr);
    building = 1;
    dropTab(static_cast<unsigned long>(tab));
    building = 0;
  }
  // The design page goes with the last group tab.
  if (page && std::none_of(models.begin(), models.end(), [](const auto& m) { return m != nullptr; })) page.reset();
}

void Workbook::moveDesignPage(ND_Group* group) {
  const long tab = tabOfGroup(group);
  if (tab < 0) return;
  const unsigned long top = topPage();
  const bool wasTop = top == static_cast<unsigned long>(tab);
  building = 1;
  std::unique_ptr<DesignModel> model = std::move(models[size_t(tab)]);
  dropTab(static_cast<unsigned long>(tab));
  // After the tab of the group that now precedes it, else first.
  unsigned long at = firstGroupTab();
  if (ND_File* file = DDSModel::filePtr())
    for (void* g = QryFirst(file, NT_GROUP); g && g != group; g = QryNxt(g))
      if (const long before = tabOfGroup(static_cast<ND_Group*>(g)); before >= 0) at = static_cast<unsigned long>(before) + 1;
  const IString name = GroupNode(group).name();
  insertTab(at, name, std::move(model), nullptr);
  building = 0;
  if (wasTop) turnToPage(at);
  else turnToPage(top < totalPages() ? top : 0);
}

int Workbook::associateSourceWindow(IWindow* view) {
  if (totalPages() < 2) return 0;
  const int wasBuilding = building;
  building = 1;
  const unsigned long top = topPage();
  setPageWindow(totalPages() - 2, view);
  turnToPage(top);
  building = wasBuilding;
  return 1;
}

void Workbook::removeLeadingPages(unsigned long keep) {
  const int wasBuilding = building;
  building = 1;
  // The details page goes through the outline, which owns it; a keyword
  // list it placed takes its own tab away with it.
  if (details) {
    placeDetails(nullptr);
    detailsNode = nullptr;
    detailsKind = 0;
  }
  if (page) page->associateModel(nullptr);
  while (totalPages() > keep) dropTab(0);
  page.reset();
  textOnly = true;
  building = wasBuilding;
}

void Workbook::settingsChanged(unsigned short code) {
  if (page) page->settingsChanged(code);
  // The text pages' fly-over help follows too.
  for (unsigned long i = 0; i < totalPages(); ++i)
    if (auto* text = dynamic_cast<CommonLumoPage*>(pageWindow(i)); text && text != page.get()) text->settingsChanged(code);
}

void Workbook::showDesignPageOn(unsigned long tab) {
  if (pageWindow(tab) == page.get()) return;
  building = 1;
  for (unsigned long i = 0; i < totalPages(); ++i)
    if (i != tab && pageWindow(i) == page.get()) setPageWindow(i, nullptr);
  setPageWindow(tab, page.get());
  turnToPage(tab);
  building = 0;
}

void Workbook::pageSelected(unsigned long tab) {
  CommonView::setPointerToWait(1);
  if (auto* focused = dynamic_cast<DesignPage*>(LumoClientWindow::focusedpage)) focused->commandToExecute(8);
  if (isPlacedPage(tab)) {
    // A page of its own (the keyword list) takes the commands.
    if (auto* placedPage = dynamic_cast<CommonLumoPage*>(pageWindow(tab))) placedPage->setFocusedPage();
  } else if (DesignModel* model = modelOf(tab)) {
    if (page) {
      showDesignPageOn(tab);
      page->associateModel(model);
      page->setFocusedPage();
    }
  } else if (tab == 0 && !textOnly && !client.editModeState(0) && !details && !building) {
    // The details tab: it lists the outline item the user is on, chosen
    // while another tab was on top.
    if (LumoTreeViewPage* tree = client.treePage())
      showNode(dynamic_cast<AnynodeContainer*>(tree->container().cursoredObject()));
  } else if (isListingTab(tab)) {
    // The listing tab: its page made on the first visit, reloaded after.
    CommonView::displayFrameMessage(RString::orEmpty(11383));
    if (!listing) {
      listing = std::make_unique<ListingPage>(1, this, this);
      const int wasBuilding = building;
      building = 1;
      setPageWindow(tab, listing.get());
      turnToPage(tab);
      building = wasBuilding;
    } else {
      listing->reload();
    }
    listing->setFocusedPage();
    CommonView::displayFrameMessage(IString());
  } else if (isSourceTab(tab)) {
    // The source tab: the source page, made on first need.
    if (SourceEditView* source = client.sourceView()) source->setFocusedPage();
  }
  CommonView::clearInsertRowColumn();
  CommonView::resetPointer();
}

void Workbook::showNode(AnynodeContainer* item) {
  if (totalPages() == 0 || textOnly) return;
  using Kind = AnynodeContainer::ctnr_type;
  const unsigned char kind = item ? item->ctype() : 0;
  if (item && (kind == Kind::keywordCtnr || kind == Kind::hspecCtnr || kind == Kind::keyCtnr)) return;
  anynode* node = item && item->anyNodePtr() ? item->anyNodePtr()->pnode() : nullptr;
  // The keyword list placed after the details tab belongs to the page shown.
  const bool shown = topPage() == 0 || isPlacedPage(topPage());
  if (details && shown && item && node == detailsNode && kind == detailsKind) return;
  const int wasBuilding = building;
  building = 1;
  if (details) {
    placeDetails(nullptr);
    detailsNode = nullptr;
  }
  // Its list gone, the details tab is on top again when it was before.
  if (shown && item && topPage() == 0) {
    const bool physical = DDSModel::isPF() != 0;
    CommonDetailsViewPage* next = nullptr;
    switch (kind) {
      case Kind::fieldCtnr: next = new FieldKeywordsDetailPage(*item, this, this); break;
      case Kind::recordCtnr:
        if (physical) next = new PFFieldsDetailPage(*item, this, this);
        else next = new DSPFFieldsDetailPage(*item, this, this);
        break;
      case Kind::groupCtnr: next = new DSPFRecordsDetailPage(*item, this, this); break;
      case Kind::fileCtnr:
        if (physical) next = new PFRecordsDetailPage(*item, this, this);
        else next = new DSPFRecordsDetailPage(*item, this, this);
        break;
      case Kind::fileKeywordCtnr: next = new FileKeywordsDetailPage(*item, this, this); break;
      case Kind::recordKeywordCtnr: next = new RecordKeywordsDetailPage(*item, this, this); break;
      case Kind::recordHSpecsCtnr: next = new HSpecsDetailPage(*item, this, this); break;
      case Kind::recordKeyCtnr: next = new RecordKeysDetailPage(*item, this, this); break;
      default: break;
    }
    if (next) {
      placeDetails(next);
      detailsNode = node;
      detailsKind = kind;
      turnToPage(0);
    }
  }
  building = wasBuilding;
}

void Workbook::placeDetails(CommonDetailsViewPage* next) {
  // Shown before the outline deletes the page shown so far.
  CommonDetailsViewPage* previous = details;
  showDetailsPage(next);
  if (LumoTreeViewPage* tree = client.treePage()) tree->setWorkbookPage(next);
  else delete previous;
}

void Workbook::showDetailsPage(IWindow* window) {
  // Only a page made on this workbook.
  auto* next = dynamic_cast<CommonDetailsViewPage*>(window);
  if (next == details || (next && (next->parent() != this || textOnly))) return;
  if (details && LumoClientWindow::focusedpage == details) LumoClientWindow::focusedpage = nullptr;
  details = next;
  setPageWindow(0, next);
}

int Workbook::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  // The node concerned travels as the data; a node announcing itself as the node.
  anynode* node = data ? static_cast<anynode*>(data->data ? data->data : data->node) : nullptr;
  switch (id) {
    case 1030:
      if (node && node->nodeType == NT_GROUP) moveDesignPage(reinterpret_cast<ND_Group*>(node));
      return 1;
    case 1035:
      // Without the group tabs the group's tab comes when they come back.
      if (node && node->nodeType == NT_GROUP && !textOnly && tabOfGroup(reinterpret_cast<ND_Group*>(node)) < 0) {
        const unsigned long tab = addDesignPage(reinterpret_cast<ND_Group*>(node), totalPages() - 2);
        if (!FrameClient::quietGroupCreation) turnToPage(tab);
      }
      return 1;
    case 1036:
      // The group is gone: only its address is compared.
      if (node) removeDesignPage(reinterpret_cast<ND_Group*>(node));
      return 1;
    default:
      return 0;
  }
}

bool Workbook::userMessage(IEvent& event) {
  bool handled = false;
  guardedHandler([&] { handled = takeUserMessage(event); });
  return handled;
}

bool Workbook::takeUserMessage(IEvent& event) {
  switch (event.eventId()) {
    case kMouseActivate:
      if (auto* top = dynamic_cast<CommonLumoPage*>(pageWindow(topPage()))) top->setFocusedPage();
      return false;
    case kWorkbookFollowUp: {
      // A record's fields were put in a new order: its fields page is made
      // again in that order.
      if (!details || detailsKind != AnynodeContainer::recordCtnr) return true;
      LumoTreeViewPage* tree = client.treePage();
      AnynodeContainer* root = tree ? tree->rootContainer() : nullptr;
      AnynodeContainer* item = root ? root->findContainer(detailsNode) : nullptr;
      if (item && item->ctype() == AnynodeContainer::recordCtnr) {
        showNode(nullptr);
        showNode(item);
      }
      return true;
    }
    case kFlipToDesignPage: {
      const long tab = tabOfGroup(static_cast<const ND_Group*>(event.parameter1().asPointer()));
      if (tab >= 0 && static_cast<unsigned long>(tab) != topPage()) turnToPage(static_cast<unsigned long>(tab));
      return true;
    }
    default:
      return false;
  }
}
