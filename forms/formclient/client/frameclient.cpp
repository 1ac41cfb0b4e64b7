/*
 * Builds the designer's client area, an outline beside a workbook that stands above a lower
 * notebook, and carries out the menu commands for it. A command enters through pageToExecuteThis:
 * the focused page may take it first, then clientCommand looks for an action of the client's own.
 * The actions read the selection as anynode pointers and change the model reached through
 * DDSModel. The constructor hooks the client into ClientServices, and the destructor unhooks it
 * before the windows go. While editMode is set, the pages that edit the design are taken out.
 */
#include "forms/formclient/client/frameclient.h"
#include "platform/classlib/idynamiclinklibrary.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "forms/formclient/checkpoints/room.h"
#include "forms/formclient/client/commandkeys.h"
#include "forms/formclient/client/lowerpages.h"
#include "forms/formclient/client/outlinehandler.h"
#include "forms/formclient/client/properties.h"
#include "forms/formclient/client/workbook.h"
#include "forms/formclient/containers/room.h"
#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formclient/source/room.h"
#include "forms/formmodel/constants.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formmodel/keynode.h"
#include "forms/formmodel/namedfield.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formmodel/referencefield.h"
#include "forms/formsource/hostaccess.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumomenu.h"
#include "forms/formshell/nodesettings.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/strings.h"
#include "forms/formshell/undostack.h"
#include "forms/formshell/sourcefile.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/gui/imenu.h"

namespace {

// Commands of the client's own table.
namespace clientcmd {
// Some values carry two names on purpose: 4277 is both firstNewField and newNamedField, 4291 both
// newSystemConstant and lastNewField. clientCommand sends the whole range 4277 to 4291 to
// newField, so a command of another kind must not get a number in it.
enum : unsigned long {
  undo = 4208, undoKey = 3006, duplicate = 4214, toggleOutline = 4232, toggleOutlineKey = 3013,
  turnToPage = 4260, scratchGroup = 4261, newPFRecord = 4262, newPFRecord2 = 4263, newDSPFRecord = 4264,
  newSFLRecord = 4266, newSFLMSGRecord = 4268, newPRTFRecordDefaults = 4269, newPRTFRecord = 4270,
  keyFieldsItem = 4272, keyFields = keyFieldsCommand, sortFields = 4276, firstNewField = 4277, newNamedField = 4277,
  newContinuedField = 4278, newDateField = 4279, newTimeField = 4280, newTimestampField = 4281,
  newSourceReference = 4284, newTextConstant = 4285, newMessageConstant = 4286,
  newDateConstant = 4287, newTimeConstant = 4288, newPageNumber = 4289, newUserConstant = 4290, newSystemConstant = 4291,
  lastNewField = 4291, newChosenReferences = 4383, newHelp = 4292, newHelp2 = 4293, newHelpKey = 3127, showInOutline = 4310,
  showInOutline2 = 4311, showInOutlineKey = 3019, generate = 4380, generatePrompt = 4381, generate2 = 4382,
  generateKey = 3012, generatorItems = 4379, startServer = 4387, specialPages = 4389, forwardFirst = 4424, forwardSecond = 4425,
  firstKeyItem = firstKeyFieldItem, lastKeyItem = lastKeyFieldItem, enterSourceView = 3015, switchSource = 4377, switchSource2 = 4378,
  switchSourceKey = 3011, fieldProperties = 4235, fieldPropertiesKey = 338, checkpoints = 4198, checkpointsKey = 3005, checkpointList = 4199
};
}  // namespace clientcmd
// Passed as the field index when a command names no field. Zero cannot serve, because it is the
// place of a record's first field.
constexpr unsigned long kNoField = 6471;

// The lower notebook's pages in their order, with their tab texts; the
// pages that change the design go while its source is edited.
struct LowerPageKind {
  LumoClientWindow::pageType type;
  unsigned long tabText;
  // Pages marked true are destroyed by enterSourceView and made again by leaveSourceView.
  bool editsDesign;
};
// A page's index here is also its rank in the notebook and its slot in lowerWindows, so the order
// of the rows decides the order of the tabs.
constexpr LowerPageKind kLowerPages[] = {{LumoClientWindow::nodeTextPage, 10065, false},
                                         {LumoClientWindow::webSettingsPage, 10370, true},
                                         {LumoClientWindow::commentsPage, 10233, true},
                                         {LumoClientWindow::errorListPage, 10066, false}};
constexpr unsigned long kFrameEditSource = LumoWindow::cmdEditSource, kFrameEndSourceEdit = LumoWindow::cmdEndSourceEdit;
// The properties notebook's page that command 4235 turns to.
constexpr unsigned kFieldKeywordsPage = 23;
// The text of a new text constant.
constexpr unsigned kNewConstantText = 10400;
// The generator needs a host member and an active server.
constexpr unsigned kGeneratorRefused = 10010, kReferencesNeedHost = 24155;

// Page type codes of the client's pages.
constexpr unsigned char kRecordsPage = 1, kFieldsPage = 2, kHelpPage = 4, kOutlinePage = 6, kDesignPage = 7, kSourcePage = 10;

// A word the special-pages library is handed; nothing else reads it.
unsigned long specialPagesWord = 0;

// The selected objects of a list page's container, in container order.
std::vector<AnynodeContainer*> selectedContainers(LumoPage& page) {
  // Collects the pointers first, so a caller can go on to change the design without walking the
  // container meanwhile. Selected objects of other classes are passed over without a sound.
  std::vector<AnynodeContainer*> out;
  for (IContainerObject* object : page.container().allObjects())
    if (page.container().isSelected(object))
      if (auto* c = dynamic_cast<AnynodeContainer*>(object)) out.push_back(c);
  return out;
}

// The node of a container page's cursored and selected object, or null.
anynode* cursoredNode(LumoPage& page) {
  // Cursor and selection are separate states: an object that has the cursor but is not selected
  // gives null, and selectedNode then falls back to the node the page lists.
  IContainerObject* cursored = page.container().cursoredObject();
  auto* c = dynamic_cast<AnynodeContainer*>(cursored);
  return c && page.container().isSelected(c) ? c->anyNodePtr()->pnode() : nullptr;
}

}  // namespace

// Shared by all clients; buildScratchGroup raises it just while it constructs its GroupNode.
int FrameClient::quietGroupCreation = 0;

// ---- lower notebook ----------------------------------------------------------------------

// Turning to a tab reaches the notebook's owner as a select notification:
// the page on top fills itself, the others only remember the selection.
class LowerNotebook::PageHandler : public ISelectHandler {
 public:
  explicit PageHandler(LowerNotebook& n) : notebook(n) {}
  bool selected(IControlEvent& event) override {
    // The handler is attached to the notebook's owner and so may see the select events of other
    // controls; these are left to other handlers.
    if (event.controlId() != LowerNotebook::windowId) return false;
    WaitPointer wait;
    notebook.enablePages();
    // The page turned to takes the focus, as a click into it would.
    notebook.activateTopPage();
    return true;
  }
  LowerNotebook& notebook;
};

// A mouse press on the notebook or one of its pages makes the page on top
// the focused page; the press goes on to the window's other handlers.
class LowerNotebook::MouseActivation : public IMouseHandler {
 public:
  explicit MouseActivation(LowerNotebook& n) : notebook(n) {}
  bool mouseClicked(IMouseClickEvent& event) override {
    if (event.mouseAction() == IMouseClickEvent::down) notebook.activateTopPage();
    return false;
  }
  LowerNotebook& notebook;
};

LowerNotebook::LowerNotebook(IWindow* parent, LumoFrameClient& client, IWindow* owner)
    : UtilityNotebook(windowId, parent, owner, client),
      handler(std::make_unique<PageHandler>(*this)),
      mouse(std::make_unique<MouseActivation>(*this)),
      owner(owner) {
  setFont(CommonView::defaultFont());
  setHelpId(helpId);
  // The select handler listens on the owner, where the notifications arrive. The mouse handler
  // listens on the notebook here and on each page as addOwnedPage brings it in.
  handler->handleEventsFor(owner);
  mouse->handleEventsFor(this);
}

// An empty notebook has no top page to ask for, hence the early return. A page of another class
// leaves the focus as it is.
void LowerNotebook::activateTopPage() {
  if (totalPages() == 0) return;
  if (auto* page = dynamic_cast<CommonLumoPage*>(pageWindow(topPage()))) page->setFocusedPage();
}

// Both handlers are detached while the windows they watch still exist. The pages then leave the
// notebook while `owned` still holds them, and are destroyed with that member afterwards.
LowerNotebook::~LowerNotebook() {
  for (const auto& page : owned) mouse->stopHandlingEventsFor(page.get());
  mouse->stopHandlingEventsFor(this);
  handler->stopHandlingEventsFor(owner);
  removeAllPages();
}

void LowerNotebook::enablePages() {
  const unsigned long top = topPage();
  for (unsigned long i = 0; i < totalPages(); ++i)
    if (auto* page = dynamic_cast<LowerPage*>(pageWindow(i))) {
      // The try stands inside the loop, so a page that fails to fill itself does not keep the ones
      // after it from being switched.
      try {
        if (i == top) page->enableView(1);
        else page->disableView();
      } catch (const IException&) {
      }
    }
}

// Puts the page behind those of equal or lower rank. With ranks 0 and 3 present, a page of rank 1
// stops at the 3 and goes to index 1, and one of rank 2 then goes to index 2, giving 0, 1, 2, 3.
void LowerNotebook::addOwnedPage(unsigned long textId, std::unique_ptr<IWindow> page, unsigned rank) {
  unsigned long at = 0;
  while (at < ranks.size() && ranks[at] <= rank) ++at;
  // The index insertPage answers is the one used for `ranks`, which must stay parallel to the
  // tabs: removeOwnedPage erases from both by the same index.
  at = insertPage(at, PageSettings{RString::orEmpty(static_cast<unsigned>(textId)), IString()}, page.get());
  ranks.insert(ranks.begin() + long(at), rank);
  mouse->handleEventsFor(page.get());
  owned.push_back(std::move(page));
}

// Just the first tab's page is told of the change; an empty notebook ignores it.
void LowerNotebook::settingsChanged(unsigned short code) {
  if (auto* first = totalPages() > 0 ? dynamic_cast<CommonLumoPage*>(pageWindow(0)) : nullptr) first->settingsChanged(code);
}

// Acts on windows the notebook owns and ignores null or unknown ones. The tab and its rank go
// first, then the mouse handler, and the erase at the end destroys the window, so the caller's
// pointer is dead afterwards.
void LowerNotebook::removeOwnedPage(IWindow* window) {
  const auto found = std::find_if(owned.begin(), owned.end(), [window](const auto& p) { return p.get() == window; });
  if (!window || found == owned.end()) return;
  for (unsigned long i = 0; i < totalPages(); ++i)
    if (pageWindow(i) == window) {
      removePage(i);
      ranks.erase(ranks.begin() + long(i));
      break;
    }
  mouse->stopHandlingEventsFor(window);
  owned.erase(found);
}

// ---- the client ----------------------------------------------------------------------------

FrameClient::FrameClient(IWindow* frame) : IMultiCellCanvas(windowId, frame, frame), clipboard(frame) {
  // The order matters: the split canvas must exist before the workbook and the lower notebook,
  // which take it as their parent.
  tree = std::make_unique<LumoTreeViewPage>(this, this);
  right = std::make_unique<ISplitCanvas>(rightId, this, this, IRectangle(), ISplitCanvas::horizontalSplit);
  book = std::make_unique<Workbook>(right.get(), *this);
  lower = std::make_unique<LowerNotebook>(right.get(), *this, this);
  // This pointer is shared by all clients, so it is emptied until the outline is ready to take the
  // focus below.
  LumoClientWindow::focusedpage = nullptr;
  // The outline beside the right pane, the workbook above the notebook.
  addToCell(tree.get(), 1, 1);
  addToCell(right.get(), 2, 1);
  // Row 1 and column 2 may expand; column 1 keeps the width setShares gives it, so the right pane
  // takes up whatever is left.
  setRowHeight(1, 0, true);
  setColumnWidth(2, 0, true);
  setShares(Settings::verticalBarPosition(), 60);

  for (const LowerPageKind& kind : kLowerPages) createPage(kind.type, LumoClientWindow::lowerNotebook, kind.tabText);

  if (ND_File* file = DDSModel::filePtr()) (new FileContainer(file))->insert(&tree->container(), nullptr);
  book->buildTabs();
  installServices();
  outlineHandler_ = std::make_unique<OutlineContainerHandler>(*this);
  LumoClientWindow::focusedpage = tree.get();
  selectFirstActiveInTree();
}

// The bar positions are stored according to the mode. In the source edit mode the outline's share
// is 0 and must not replace the user's, so just the edit bar is kept. With the outline toggled off
// outside that mode nothing is stored, because toggleOutline saved both shares before it changed
// them.
FrameClient::~FrameClient() {
  LumoClientWindow::focusedpage = nullptr;
  if (!editMode && !maximized) {
    Settings::setVerticalBarPosition(static_cast<std::uint16_t>(outlineShare));
    Settings::setHorizontalBarPosition(static_cast<std::uint16_t>(workbookShare));
  } else if (editMode) {
    Settings::setHorizontalEditBarPosition(static_cast<std::uint16_t>(workbookShare));
  }
  // These two hooks are cleared only if this client set them; one that was there before belongs to
  // someone else.
  if (ownsPropertiesService) ClientServices::showProperties = nullptr;
  if (ownsPageService) ClientServices::showPage = nullptr;
  // Most of these functions capture this client, so they are emptied before its windows are
  // destroyed; a call after that would reach freed objects.
  ClientServices::chooseCommandKeys = nullptr;
  ClientServices::editMode = nullptr;
  ClientServices::pasteIntoOutline = nullptr;
  ClientServices::pasteIntoPage = nullptr;
  ClientServices::copyFromPage = nullptr;
  ClientServices::isPasteValid = nullptr;
  ClientServices::rightUpper = nullptr;
  ClientServices::outlinePage = nullptr;
  ClientServices::executeCommand = nullptr;
  ClientServices::retitleGroupPage = nullptr;
  ClientServices::insertWorkbookPage = nullptr;
  ClientServices::removeWorkbookPage = nullptr;
  ClientServices::currentWorkbookPage = nullptr;
  ClientServices::turnToWorkbookPage = nullptr;
  ClientServices::showWorkbookPage = nullptr;
  ClientServices::showHelpPanel = nullptr;
  // Torn down from the inside out: the outline's handler before the outline, the source page
  // before the workbook that shows it, and the split canvas after its two children. The workbook
  // is told to forget the source page before that page is destroyed.
  outlineHandler_.reset();
  if (source) book->associateSourceWindow(nullptr);
  source.reset();
  book.reset();
  lower.reset();
  tree.reset();
  right.reset();
  Resetsfd();
}

void FrameClient::installServices() {
  // The properties window through the client's binding, unless the views
  // were given another road.
  if (!ClientServices::showProperties) {
    // Set just when the hook is empty; the flag remembers it for the destructor.
    ClientServices::showProperties = showPropertiesOf;
    ownsPropertiesService = true;
  }
  if (!ClientServices::showPage) {
    ClientServices::showPage = showPropertiesPage;
    ownsPageService = true;
  }
  // Reads the member at each call, so a caller sees the present mode and not the one at the time
  // of installing.
  ClientServices::editMode = [this] { return static_cast<int>(editMode); };
  // The opener names the node whose keys are offered and the dialog's owner.
  ClientServices::chooseCommandKeys = chooseCommandKeysFor;
  ClientServices::isPasteValid = [this](short type, anynode* target) { return clipboard.isPasteValid(type, target); };
  ClientServices::rightUpper = [this]() -> IWindow* { return book.get(); };
  ClientServices::outlinePage = [this]() -> CommonLumoPage* { return tree.get(); };
  // Pages of their own in the workbook (a keywords page's keyword list).
  ClientServices::insertWorkbookPage = [this](IWindow* after, IWindow* window, const IString& tab) {
    return book ? book->insertPageAfter(after, window, tab) : 0ul;
  };
  ClientServices::removeWorkbookPage = [this](unsigned long handle) {
    if (book) book->removePageOf(handle);
  };
  ClientServices::currentWorkbookPage = [this] { return book ? book->currentPageHandle() : 0ul; };
  ClientServices::turnToWorkbookPage = [this](unsigned long handle) {
    if (book) book->turnToPageOf(handle);
  };
  ClientServices::showWorkbookPage = [this](IWindow* page) {
    if (book) book->showDetailsPage(page);
  };
  // Needs nothing of the client and so captures nothing. With no help window the request is
  // dropped.
  ClientServices::showHelpPanel = [](unsigned long panel) {
    // A panel the help lacks is told in the information area.
    if (IHTMLHelpWindow* help = LumoWindow::ptrToHelp()) {
      try {
        help->show(panel);
      } catch (const IException& e) {
        CommonView::displayFrameMessage(IString(e.text()));
      }
    }
  };
  // Goes through the full dispatch, so the focused page gets its chance before the client does.
  ClientServices::executeCommand = [this](unsigned long command) { return pageToExecuteThis(command); };
  // A renamed group's design tab takes the new name.
  ClientServices::retitleGroupPage = [this](ND_Group* group, const IString& name) {
    if (!book) return;
    // A group whose design page is not among the tabs gives a negative index, and no tab is
    // renamed.
    const long tab = book->tabOfGroup(group);
    if (tab >= 0) book->setTabText(static_cast<unsigned long>(tab), name);
  };
  // With nothing selected on a details page, the node it lists is copied.
  ClientServices::copyFromPage = [this](LumoDetailsViewPage* page, int cut) {
    copySelection(*page, cut, page->currentPNode());
  };
  // Records pasted onto a record go beside it, into what shows it: the
  // outline's group or file above the item, the node a details page lists.
  auto paste = [this](LumoPage& page, anynode* listed, bool outline) {
    // The first selected object takes the paste, wherever the cursor is.
    const std::vector<AnynodeContainer*> chosen = selectedContainers(page);
    anynode* selected = chosen.empty() ? nullptr : chosen.front()->anyNodePtr()->pnode();
    anynode* owner = listed;
    // In the outline the owner is the item above the chosen one: for a record shown under a group
    // it is that group, although the record also belongs to the file.
    if (selected && outline) {
      auto* above = dynamic_cast<AnynodeContainer*>(page.container().parentOf(chosen.front()));
      owner = above && above->anyNodePtr() ? above->anyNodePtr()->pnode() : nullptr;
    }
    if (!selected) selected = listed;
    // The order of the two tests keeps the system clipboard unread when there is nothing to paste
    // onto. Both cases end without a sound.
    if (!selected || clipboard.copyFromSystemClipBoard() == 0) return;
    // Records can go just into a file or a group. If the owner found is something else, such as
    // the record above a chosen field, the chosen node's own parent is used instead.
    if (!owner || (owner->nodeType != NT_FILE && owner->nodeType != NT_GROUP)) {
      std::unique_ptr<AnyNode> node(CreateNode(selected));
      owner = node ? node->parentNode() : nullptr;
    }
    if (!clipboard.paste(selected, owner)) makeSound(informationSound);
  };
  // The outline lists no single node, so it passes null: with nothing chosen there, nothing is
  // pasted. A details page falls back to the node it lists.
  ClientServices::pasteIntoOutline = [paste](LumoTreeViewPage& page) { paste(page, nullptr, true); };
  ClientServices::pasteIntoPage = [paste](LumoDetailsViewPage* page) { paste(*page, page->currentPNode(), false); };
}

void FrameClient::copySelection(LumoPage& page, int cut, anynode* listed) {
  // `nodes` owns the wrappers and `selection` merely points at them, so `nodes` has to live until
  // clipboard.copy has returned.
  std::vector<std::unique_ptr<AnyNode>> nodes;
  std::vector<AnyNode*> selection;
  for (AnynodeContainer* c : selectedContainers(page)) {
    nodes.emplace_back(CreateNode(c->anyNodePtr()->pnode()));
    if (nodes.back()) selection.push_back(nodes.back().get());
  }
  // The listed node steps in just when no object is selected, and has to be copyable itself. The
  // outline's call gives no such node, so an empty selection there ends in the sound.
  if (selection.empty() && listed) {
    nodes.emplace_back(CreateNode(listed));
    if (nodes.back() && DDSClipBoard::isNodeCopyable(nodes.back().get(), 0)) selection.push_back(nodes.back().get());
  }
  if (selection.empty()) makeSound(informationSound);
  else clipboard.copy(selection, cut);
}

// A request of 1 sets the value and 2 clears it; another request changes nothing. The answer is
// the value after that, so such a request serves to read it.
unsigned FrameClient::flag(unsigned& value, unsigned char request) {
  if (request == 1) value = 1;
  else if (request == 2) value = 0;
  return value;
}

namespace {
// The least width of a shown outline: with an average character width of 7 it is 16 * 7 + 80 =
// 192.
constexpr long kOutlineNameChars = 16, kOutlineIndent = 80;
}  // namespace

// Lays out the panes from two percentages and remembers them for the destructor and toggleOutline.
// In a client 800 wide an outline share of 20 gives 160, which the least width may raise to 192.
void FrameClient::setShares(unsigned outline, unsigned workbook) {
  outlineShare = std::min(outline, 100u);
  // The cap at 100 also protects the subtraction at the end: with 120 the unsigned 100 - 120 would
  // wrap to a huge share for the notebook.
  workbookShare = std::min(workbook, 100u);
  // The cells take the shares of the client's present size.
  const ISize whole = size();
  // The constructor calls this when the client may not have a size yet; 800 stands in for the
  // width then.
  const long width = whole.width() > 0 ? whole.width() : 800;
  long outlineWidth = width * long(outlineShare) / 100;
  // A shown outline is wide enough for its names: a record or file name of
  // ten characters behind two levels of indent and its icon.
  if (outlineShare > 0)
    outlineWidth = std::max(outlineWidth, kOutlineNameChars * long(tree->font().avgCharWidth()) + kOutlineIndent);
  setColumnWidth(1, static_cast<unsigned long>(outlineWidth), false);
  // A share of 0 hides the outline as well as giving it no width, and the least width is not
  // applied to it.
  if (outlineShare == 0) tree->hide();
  else tree->show();
  // The split keeps the workbook's and the notebook's shares as it is resized.
  right->setSplitWindowPercentage(book.get(), workbookShare);
  right->setSplitWindowPercentage(lower.get(), 100 - workbookShare);
}

IWindow* FrameClient::createPage(LumoClientWindow::pageType type, LumoClientWindow::pageLocation location,
                                 unsigned long tabTextId) {
  using enum LumoClientWindow::pageType;
  // Only the lower notebook's pages are made here; a request for another place, or for another
  // kind of page, answers null. The window returned stays owned by the notebook.
  if (location != LumoClientWindow::lowerNotebook) return nullptr;
  // The four pages of the lower notebook.
  std::unique_ptr<IWindow> page;
  ErrorListPage* errors = nullptr;
  if (type == nodeTextPage) {
    page = std::make_unique<NodeTextPage>(nextPageId(), lower.get(), lower.get());
  } else if (type == commentsPage) {
    page = std::make_unique<CommentsPage>(nextPageId(), lower.get(), lower.get());
  } else if (type == webSettingsPage) {
    page = std::make_unique<NodeWebSettingsPage>(nextPageId(), lower.get(), lower.get());
  } else if (type == errorListPage) {
    auto made = std::make_unique<ErrorListPage>(nextPageId(), lower.get(), lower.get());
    errors = made.get();
    page = std::move(made);
  } else {
    // No other kind of page goes to the lower notebook.
    return nullptr;
  }
  // Kept as a plain pointer because `page` is empty once it has been moved into the notebook.
  IWindow* made = page.get();
  if (type == nodeTextPage) nodeText = made;
  // In its place among the others (one made again goes back there).
  unsigned rank = 0;
  while (rank < std::size(kLowerPages) && kLowerPages[rank].type != type) ++rank;
  lower->addOwnedPage(tabTextId, std::move(page), rank);
  if (rank < std::size(kLowerPages)) {
    // Filling up with null leaves the slots already in use alone. enterSourceView walks this
    // vector with the index of kLowerPages, so a page must sit at its own rank.
    lowerWindows.resize(std::size(kLowerPages), nullptr);
    lowerWindows[rank] = made;
  }
  if (errors) {
    errorList = errors;
    // The events of the design's listing, without the source page while
    // there is none.
    ND_File* file = DDSModel::filePtr();
    // No file, or a file without a listing name, gives an empty text, and the error list then
    // opens without an events file.
    const std::string listing = file && file->listingName ? file->listingName : "";
    errors->show(source.get(), listing.empty() ? std::string() : eventsFileNameFor(listing));
  }
  return made;
}

SourceEditView* FrameClient::sourceView() {
  // Made once on the first request and handed out again afterwards, so the wait at the end is paid
  // a single time.
  if (source) return source.get();
  try {
    source = std::make_unique<SourceEditView>(1, book.get(), *this, errorList);
    // If this call throws, `source` is already set; the handler's reset keeps a view the workbook
    // does not know from being handed out next time.
    book->associateSourceWindow(source.get());
  } catch (const IException& e) {
    // The caller gets no view; the box says why. The exception goes no
    // further: the callers are event handlers and the entries the error
    // list binds by name, which it must not cross, and each of them takes
    // a null view as no source page (a later request tries again).
    source.reset();
    IMessageBox(this).show(IString(CommonView::exceptionLines(e, 3)), IMessageBox::okButton | IMessageBox::errorIcon);
    return nullptr;
  }
  // The editor settles before it is first used.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  return source.get();
}

SourceEditViewX* FrameClient::SEVX() { return sourceView(); }

void FrameClient::showSourceEditView() {
  // The workbook turned to the source page, which takes the commands.
  SourceEditView* view = sourceView();
  if (!view || !book) return;
  book->turnToWindow(view);
  view->setFocusedPage();
}

void FrameClient::elvPopulate(const IString& eventsFile) {
  SourceEditViewX* view = SEVX();
  // The view may be null here; the error list still shows the events, just without a source page
  // to go with them.
  if (errorList) errorList->show(view, eventsFile.str());
}

// Answers the present number and steps on, starting over at firstPageId after lastPageId. Numbers
// can therefore come round again in a long session.
unsigned long FrameClient::nextPageId() {
  const unsigned long id = pageId;
  pageId = pageId >= lastPageId ? firstPageId : pageId + 1;
  return id;
}

// Nothing is remembered: each call looks the alias up anew, so the answer follows a server that
// comes or goes between two menus.
int FrameClient::anyServerActive() { return defaultAlias().empty() ? 0 : 1; }

// An empty answer means that no server is active, and each kind of failure leads to it: the
// library or its entry not found, an IException, or an alias that is itself empty.
std::string FrameClient::defaultAlias() {
  // A server is active while the workbench names a default alias (the
  // designer globals library, bound by name).
  try {
    DynamicLinkLibrary globals("formglobals", 0);
    void (*entry)() = nullptr;
    if (!globals.isOK() || !globals.LoadProc("GetDefaultAlias", entry, 0) || !entry) return std::string();
    char alias[256] = {};
    // LoadProc hands out a pointer of a neutral type, so it is cast back to the real signature
    // before the call. strnlen then stops at the buffer's end even if no terminator was written.
    reinterpret_cast<void (*)(char*)>(entry)(alias);
    return std::string(alias, strnlen(alias, sizeof alias));
  } catch (const IException&) {
    return std::string();
  }
}

void FrameClient::settingsChanged(unsigned short code) {
  if (book) book->settingsChanged(code);
  if (lower) lower->settingsChanged(code);
}

void FrameClient::selectFirstActiveInTree() {
  AnynodeContainer* root = tree->rootContainer();
  if (!root) return;
  ND_File* file = DDSModel::filePtr();
  if (DDSModel::isPF() && file && QryFirst(file, NT_RECORD)) {
    // The root is opened before its records are searched, and the return further down keeps the
    // root from being selected on top of the record.
    if (!tree->container().isExpanded(root)) tree->container().expand(root);
    if (AnynodeContainer* record = root->findContainer(static_cast<anynode*>(QryFirst(file, NT_RECORD)))) {
      tree->container().setCursor(record);
      tree->container().setSelected(record);
      return;
    }
  }
  // Reached for files other than PF, and for a PF file that has no record or whose first record is
  // not in the outline.
  tree->container().setCursor(root);
  tree->container().setSelected(root);
}

// The sequence is made with new on the first fitting node and passed to the caller. Null means a
// page without a usable list or no fitting selection. An object of another type sounds once and is
// skipped, while the others are still collected.
AnyNodeSequence* FrameClient::getSelected() {
  auto* page = dynamic_cast<LumoPage*>(focusedPage());
  const unsigned char kind = focusedPage() ? focusedPage()->pageType() : 0;
  if (!page || !((kind >= kRecordsPage && kind <= kHelpPage) || kind == kOutlinePage)) {
    makeSound(informationSound);
    return nullptr;
  }
  AnyNodeSequence* out = nullptr;
  for (AnynodeContainer* c : selectedContainers(*page)) {
    anynode* node = c->anyNodePtr()->pnode();
    switch (node ? node->nodeType : 0) {
      case NT_RECORD: case NT_FIELD: case NT_KEYWORD: case NT_HELP: case NT_KEY: case NT_GROUP:
        if (!out) out = new AnyNodeSequence;
        out->addAsLast(node);
        break;
      default: makeSound(informationSound);
    }
  }
  return out;
}

// The design page answers its current node. The pages with a container prefer the cursored and
// selected object and otherwise answer the node they list. Other pages, the source page among
// them, give null.
anynode* FrameClient::selectedNode() {
  CommonLumoPage* focused = focusedPage();
  if (!focused) return nullptr;
  const unsigned char kind = focused->pageType();
  if (kind == kDesignPage) return focused->currentPNode();
  if ((kind >= 1 && kind <= 6))
    if (auto* page = dynamic_cast<LumoPage*>(focused)) {
      if (anynode* node = cursoredNode(*page)) return node;
      return focused->currentPNode();
    }
  return nullptr;
}

int FrameClient::showSelectedInOutline() {
  anynode* node = selectedNode();
  if (!node) return 0;
  // A keyword has no place of its own in this search, so the node it belongs to is shown instead.
  if (node->nodeType == NT_KEYWORD) {
    std::unique_ptr<AnyNode> keyword(CreateNode(node));
    node = keyword ? keyword->parentNode() : nullptr;
  }
  if (!node || (node->nodeType != NT_FILE && node->nodeType != NT_RECORD && node->nodeType != NT_FIELD)) return 0;
  // Posted, not done at once, so the outline acts after the present command has ended. The event
  // carries the bare node pointer, so the node must still exist by then.
  tree->postEvent(UserMessageHandler::kShowInOutline, IEventData(static_cast<const void*>(node)), 0);
  return 1;
}

// Answers 0 on every path, so the result does not tell whether a copy was made.
int FrameClient::duplicateNode(anynode* node) {
  if (!node) node = selectedNode();
  if (!node) return 0;
  std::unique_ptr<AnyNode> object(CreateNode(node));
  if (!object) return 0;
  anynode* copy = object->duplicate(1, nullptr);
  // Only a record duplicated from the outline joins a group, namely the one the outline names as
  // its insertion parent. Duplicated from another page, the copy gets no group here.
  if (copy && node->nodeType == NT_RECORD && focusedPage() == tree.get())
    if (anynode* parent = tree->insertionParent(); parent && parent->nodeType == NT_GROUP)
      GroupNode(reinterpret_cast<ND_Group*>(parent)).addRecord(reinterpret_cast<ND_Record*>(copy), 1);
  // A field's copy goes where the field says its duplicates go.
  if (copy && node->nodeType == NT_FIELD && copy->nodeType == NT_FIELD) {
    // The place is asked of the field that was copied, not of the copy, which is then moved there.
    FieldNode given(reinterpret_cast<ND_Field*>(node));
    FieldNode(reinterpret_cast<ND_Field*>(copy)).setPosition(given.duplicatePosition(), 0);
  }
  return 0;
}

void FrameClient::flipToDesignPage() {
  FileNode file(DDSModel::filePtr());
  // A file that already has a group needs none made, and nothing is flipped.
  if (file.group(0)) return;
  GroupNode group(nullptr);
  // The group made for a file without one shows the file's records; a
  // subfile pair comes in with its first record.
  for (unsigned long n = 0; ND_Record* record = file.record(n); ++n)
    if (!group.findRecord(record, 0)) group.addRecord(record, 0);
  // The event carries the ND_Group and not the local GroupNode, because that wrapper is gone
  // before the event is handled.
  book->postEvent(UserMessageHandler::kFlipToDesignPage, IEventData(static_cast<const void*>(static_cast<ND_Group*>(group))), 0);
}

// Brings the items of a menu about to open, and two tool bar buttons, in line with the focused
// page and the document. 1 says the menu was dealt with, 0 that it was not, save for the selected
// menu, whose answer is the page's own.
int FrameClient::updateMenu(IMenu& menu, unsigned long submenu) {
  CommonLumoPage* page = focusedPage();
  if (!page) return 0;
  // Each item on its own: an item the menu lacks is passed over.
  auto attempt = [](auto&& step) {
    try {
      step();
    } catch (const IException&) {
    }
  };
  auto* frame = dynamic_cast<LumoWindow*>(parent());
  SourceFilex* source = frame ? frame->getSource() : nullptr;
  // The checkpoints need a named design, the compile a host member and a
  // server.
  if (submenu == fileMenu || submenu == toolsMenu) {
    // The page's items first, then the document's rules.
    attempt([&] {
      if (submenu == fileMenu) page->updateFileMenu(menu);
      else page->updateToolsMenu(menu);
    });
    // From here on `source` is set and so `frame` is too, which is why the calls on the frame need
    // no test of their own.
    if (!source) return 0;
    // A compile needs both: an active server and a design that is not local.
    const bool hostCompile = anyServerActive() == 1 && source->isLocal() == 0;
    if (source->isUntitled()) {
      if (submenu == fileMenu)
        for (unsigned long id : {clientcmd::checkpoints, clientcmd::checkpointList}) attempt([&] { menu.disableItem(id); });
      else
        attempt([&] { menu.disableItem(clientcmd::generatorItems); });
      frame->enableChkptButton(0);
      frame->enableCompileButton(0);
    } else {
      frame->enableChkptButton(1);
      if (hostCompile) frame->enableCompileButton(1);
      else if (submenu == toolsMenu) attempt([&] { menu.disableItem(clientcmd::generatorItems); });
    }
    // The File menu is finished; the Tools menu goes on, since its start-server item is still to
    // be set.
    if (submenu == fileMenu) return 1;
  }
  switch (submenu) {
    case editMenu:
      attempt([&] { LumoMenu::setDefaultEditMenu(menu); });
      attempt([&] { page->updateEditMenu(menu); });
      break;
    case viewMenu: attempt([&] { page->updateViewMenu(menu); }); break;
    case insertMenu: attempt([&] { page->updateInsertMenu(menu); }); break;
    case selectedMenu: {
      // The page's answer is the client's.
      int answer = 0;
      // If the page throws, the answer keeps its 0.
      attempt([&] { answer = page->updateSelectedMenu(menu); });
      return answer;
    }
    case toolsMenu: break;
    default: return 0;
  }
  // The document's own rules.
  if (submenu == editMenu && !editMode)
    attempt([&] {
      // Skipped in the source edit mode, where undo() goes to the source view and this stack says
      // nothing about what would be undone. With a step waiting, the item shows that step's text,
      // otherwise its plain one.
      const bool canUndo = CommonView::undoStack.empty() == 0;
      CommonView::enableUndoButton(canUndo ? 1 : 0);
      menu.enableItem(clientcmd::undo, canUndo);
      menu.setItemText(clientcmd::undo, canUndo ? CommonView::undoStack.asString() : RString::orEmpty(clientcmd::undo));
    });
  if (submenu == viewMenu) {
    attempt([&] { menu.checkItem(clientcmd::toggleOutline, maximized != 0); });
    // The list pages' two views: the one shown is not offered.
    const unsigned char kind = page->pageType();
    if (auto* list = dynamic_cast<LumoPage*>(page); list && kind >= kRecordsPage && kind <= kOutlinePage) {
      const bool first = list->showsFirstView();
      // Of the two views just the one not shown can be picked: while the first is up, its item is
      // disabled and the second's is enabled.
      attempt([&] { menu.enableItem(viewcmd::viewFirst, !first); });
      attempt([&] { menu.enableItem(viewcmd::viewSecond, first); });
    }
  }
  if (submenu == insertMenu && DDSModel::isPF()) {
    // The key-field items name fields of the file's first record, so without a record, or with one
    // that has no fields, the item is disabled.
    auto* first = static_cast<ND_Record*>(QryFirst(DDSModel::filePtr(), NT_RECORD));
    if (first) addKeyFieldsSubmenu(menu, clientcmd::keyFieldsItem, first);
    attempt([&] { menu.enableItem(clientcmd::keyFieldsItem, first && RecordNode(first).numberOfFields() > 0); });
  }
  if (submenu == toolsMenu) attempt([&] { menu.enableItem(clientcmd::startServer, anyServerActive() == 1); });
  return 1;
}

// ---- command dispatch ------------------------------------------------------------------------

CommonLumoPage* FrameClient::focusedPage() { return commonPage(::focusedPage()); }

CommonLumoPage* FrameClient::commonPage(CommonLumoPage* page) {
  if (!page) return nullptr;
  try {
    // The entry is looked up by name in the library at each call. If that fails, the user is told
    // in a box and the command goes on as though no page had the focus.
    IDynamicLinkLibrary library("formclient");
    using Entry = CommonLumoPage* (*)(CommonLumoPage*);
    return reinterpret_cast<Entry>(library.procAddress("CommonPageMemFunc"))(page);
  } catch (const IException& e) {
    IMessageBox(this).show(IString(e.text()), IMessageBox::okButton | IMessageBox::errorIcon);
    return nullptr;
  }
}

// Works on the source page alone. The view is asked which command is bound to the action; an empty
// text means none, and 0 tells the caller that nothing was run.
int FrameClient::runFocusedPageKeyAction(const char* action) {
  CommonLumoPage* page = focusedPage();
  if (!page || page->pageType() != kSourcePage) return 0;
  SourceEditViewX* source = SEVX();
  if (!source) return 0;
  IString command;
  source->query(action, command);
  if (command.length() == 0) return 0;
  source->doit(command);
  return 1;
}

void FrameClient::passToFocusedPage(unsigned long message) {
  // Unlike pageToExecuteThis, this ends with the page: a command it does not take is not offered
  // to the client, and its answer is dropped.
  if (CommonLumoPage* page = focusedPage()) page->commandToExecute(message);
}

// Answers 1 for a command that was taken. A page may refuse a command, and just then do the
// client's own actions get it.
int FrameClient::pageToExecuteThis(unsigned long command) {
  // The frame's File items into and out of the source edit view are its
  // own (the pages pass what they do not know on to the outline).
  if (command == kFrameEditSource || command == kFrameEndSourceEdit) return 0;
  CommonLumoPage* focused = focusedPage();
  if (!focused) return 0;
  // Reset so that an answer left by an earlier command is not read as this one's. A command the
  // page took answers 0 only if the outline's answer was set to 0 on the way.
  CommonLumoPage::outlineAnswer = -1;
  if (focused->commandToExecute(command)) return CommonLumoPage::outlineAnswer == 0 ? 0 : 1;
  // The items of the key-fields submenu name a field by their place.
  if (command >= clientcmd::firstKeyItem && command <= clientcmd::lastKeyItem) return clientCommand(clientcmd::keyFields, command - clientcmd::firstKeyItem);
  return clientCommand(command, kNoField);
}

// Relies on pageToExecuteThis having found a focused page, since the page is used here without a
// test. For an item of the key-fields submenu fieldIndex is the distance from the first item: the
// third item arrives as 2.
int FrameClient::clientCommand(unsigned long command, unsigned long fieldIndex) {
  const unsigned char kind = focusedPage()->pageType();
  switch (command) {
    case clientcmd::undo: case clientcmd::undoKey: return undo();
    case clientcmd::duplicate: duplicateSelected(); return 1;
    case clientcmd::toggleOutline: case clientcmd::toggleOutlineKey: toggleOutline(); return 1;
    case clientcmd::turnToPage: turnToOutlinePage(); return 0;
    case clientcmd::scratchGroup: buildScratchGroup(); return 0;
    case clientcmd::newSFLMSGRecord:
      if (kind == kDesignPage) {
        // Refused with a sound on the design page, but answered 1, so the command still counts as
        // taken.
        makeSound(informationSound);
        return 1;
      }
      return newRecord(command);
    case clientcmd::newPFRecord: case clientcmd::newPFRecord2: case clientcmd::newDSPFRecord: case clientcmd::newSFLRecord:
    case clientcmd::newPRTFRecordDefaults: case clientcmd::newPRTFRecord:
      return newRecord(command);
    case clientcmd::keyFields: keyFields(fieldIndex); return 1;
    case clientcmd::sortFields: sortFields(); return 1;
    case clientcmd::newHelp: case clientcmd::newHelp2: case clientcmd::newHelpKey: return newHelp();
    case clientcmd::showInOutline: case clientcmd::showInOutline2: case clientcmd::showInOutlineKey: {
      // In the source edit mode the outline is hidden, so the command is taken and does nothing.
      if (editMode) return 1;
      WaitPointer wait;
      return showSelectedInOutline();
    }
    case clientcmd::generate: case clientcmd::generate2: case clientcmd::generateKey: return startGenerator(false);
    case clientcmd::generatePrompt: return startGenerator(true);
    case clientcmd::startServer:
      // The program is started only while an alias is active, and a start code of 0 is turned into
      // the answer 1.
      return anyServerActive() == 1 && UtilStartProcessArgs(IString("MERROWSRV"), {"/S"}) == 0 ? 1 : 0;
    case clientcmd::specialPages: callSpecialPages(); return 0;
    case clientcmd::enterSourceView: enterSourceView(); return 1;
    case clientcmd::fieldProperties: case clientcmd::fieldPropertiesKey:
      // The field's properties, turned to its page of keywords.
      if (anynode* node = selectedNode(); node && node->nodeType == NT_FIELD) {
        // The properties come up for the field first and are turned to the keywords page second.
        // Without a selected field the command is still taken.
        showProperties(node, 0);
        if (ClientServices::showPage) ClientServices::showPage(kFieldKeywordsPage);
      }
      return 1;
    case clientcmd::switchSource: case clientcmd::switchSource2: case clientcmd::switchSourceKey: switchDesignAndSource(); return 1;
    case clientcmd::checkpoints: case clientcmd::checkpointsKey: case clientcmd::checkpointList: showCheckpointDialog(command); return 1;
    case clientcmd::forwardFirst: case clientcmd::forwardSecond: {
      WaitPointer wait;
      // Goes to the workbook's top page even when the outline or a lower page has the focus.
      if (auto* page = dynamic_cast<CommonLumoPage*>(book->pageWindow(book->topPage()))) page->commandToExecute(command);
      return 1;
    }
    case viewcmd::copy: case viewcmd::cut:
      // The outline's copy and cut: its selected nodes.
      if (kind == kOutlinePage) {
        WaitPointer wait;
        copySelection(*tree, command == viewcmd::cut ? 1 : 0);
        return 1;
      }
      return 0;
    default:
      // Covers the whole block of numbers, including those without a case in newField, which its
      // default takes.
      if (command >= clientcmd::firstNewField && command <= clientcmd::lastNewField) return newField(command);
      if (command == clientcmd::newChosenReferences) return newChosenReferences();
      return 0;
  }
}

void FrameClient::enterSourceView() {
  // The source edit mode fills the client: the source page above the
  // error list, the outline hidden.
  SourceEditView* view = sourceView();
  if (!view) {
    // Without a source view the mode is still set, but no page is taken away and the shares stay
    // as they are.
    editMode = 1;
    return;
  }
  // Remembered on the first entry only; entering again while in the mode would store the hidden
  // outline's share of 0 and lose the user's.
  if (!editMode) outlineBeforeEdit = outlineShare;
  editMode = 1;
  // The focus moves to the source page before the others are destroyed, so the shared pointer does
  // not end up naming one of them.
  LumoClientWindow::focusedpage = view;
  // The text handed back replaces the design: nothing may change the design
  // meanwhile. The details and design tabs go (the source and listing tabs
  // stay), and so do the lower pages that edit the node shown.
  book->removeLeadingPages(2);
  for (unsigned rank = 0; rank < lowerWindows.size(); ++rank)
    if (kLowerPages[rank].editsDesign && lowerWindows[rank]) {
      lower->removeOwnedPage(lowerWindows[rank]);
      // The window was destroyed by the call before; null also tells a second entry that there is
      // nothing left to remove here.
      lowerWindows[rank] = nullptr;
    }
  // The last tab but one: with two tabs left this is 2 - 2 = 0. With a single tab the result is
  // negative, which is why it is signed and tested.
  const long tab = static_cast<long>(book->totalPages()) - 2;
  if (tab >= 0 && book->topPage() != static_cast<unsigned long>(tab)) book->turnToPage(static_cast<unsigned long>(tab));
  setShares(0, maximized ? workbookShare : 60);
  for (unsigned long i = 0; i < lower->totalPages(); ++i)
    if (lower->pageWindow(i) == errorList) lower->turnToPage(i);
  // Set a second time because turning the lower notebook can run its select handler, which gives
  // the focus to the page turned to.
  LumoClientWindow::focusedpage = view;
}

void FrameClient::leaveSourceView() {
  if (!editMode) return;
  editMode = 0;
  // Pages are made again just if the workbook says they were removed; an entry that found no
  // source view removed none.
  if (book->leadingPagesRemoved()) {
    // The source page stays on top: the text just handed back is in sight
    // until the frame shows the design made of it.
    book->buildTabs();
    // createPage puts each page back by its rank: with the node text and error pages still there,
    // the two design pages go between them.
    for (const LowerPageKind& kind : kLowerPages)
      if (kind.editsDesign) createPage(kind.type, LumoClientWindow::lowerNotebook, kind.tabText);
    if (SourceEditView* view = existingSourceView()) {
      book->turnToWindow(view);
      LumoClientWindow::focusedpage = view;
    }
  }
  // With the outline toggled off it stays hidden. Otherwise it gets back the share noted on entry,
  // and the workbook is set to 60.
  setShares(maximized ? 0 : outlineBeforeEdit, maximized ? workbookShare : 60);
}

void FrameClient::switchDesignAndSource() {
  WaitPointer wait;
  // Noted before the view is made or flipped to, because that can change the top page and the end
  // of this method must know where the user started.
  const unsigned long top = book->topPage();
  SourceEditView* view = existingSourceView();
  // In the source edit mode the view is neither made nor reloaded here; it is used as it stands,
  // and without one the command ends.
  if (!editMode) {
    if (!view) view = sourceView();
    else view->reload(1);
  }
  if (!view) return;
  if (top == 0) view->flipTo();
  if (book->totalPages() > 1 && book->topPage() == 1) view->doit(IString("SSHOW"));
  // Gives the editor half a second between the commands above and verify, on each call that gets
  // this far.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  view->verify();
  if (top == 0) {
    // Started from the first tab, the user ends there again, after the source page has been
    // flipped to and verified. The listing page, if there is one, is then reloaded.
    book->turnToPage(0);
    if (ListingPage* listing = book->listingPage()) listing->reload(0);
  }
}

void FrameClient::showCheckpointDialog(unsigned long command) {
  auto* frame = dynamic_cast<LumoWindow*>(parent());
  SourceFilex* file = frame ? frame->getSource() : nullptr;
  if (!file) return;
  // A restored checkpoint replaces the design and this client with it:
  // nothing of the client is touched once the dialog has run.
  try {
    // One command opens the list to restore from; the other two, the menu item and its key, open
    // the dialog that names a new checkpoint.
    if (command == clientcmd::checkpointList) {
      CheckpointListDialog dialog(frame, *file);
      dialog.showModally();
    } else {
      CheckpointNameDialog dialog(frame, *file);
      dialog.showModally();
    }
  } catch (const IException&) {
    // An IException while listing or restoring ends here. One from naming a checkpoint goes on to
    // the caller.
    if (command != clientcmd::checkpointList) throw;
  }
}

// In the source edit mode the view undoes its own text changes and the design's stack is left
// alone. Otherwise one step is undone and the button goes off; the next opening of the Edit menu
// sets it again by what the stack holds.
int FrameClient::undo() {
  WaitPointer wait;
  if (editMode) {
    if (SourceEditView* view = existingSourceView()) return view->commandToExecute(clientcmd::undo) ? 1 : 0;
    return 0;
  }
  if (CommonView::undoStack.empty() == 0) CommonView::undoStack.undo(0);
  CommonView::enableUndoButton(0);
  return 1;
}

void FrameClient::duplicateSelected() {
  WaitPointer wait;
  const unsigned char kind = focusedPage()->pageType();
  auto* page = dynamic_cast<LumoPage*>(focusedPage());
  if (!page || !((kind >= 1 && kind <= 4) || kind == kOutlinePage)) {
    makeSound(informationSound);
    return;
  }
  // The nodes are gathered first and duplicated afterwards, because a copy can add objects to the
  // very container being walked.
  std::vector<anynode*> list;
  for (AnynodeContainer* c : selectedContainers(*page)) {
    anynode* node = c->anyNodePtr()->pnode();
    switch (node ? node->nodeType : 0) {
      case NT_FIELD: case NT_HELP: case NT_GROUP: list.push_back(node); break;
      case NT_RECORD: {
        // A control record right after its subfile record goes with it.
        anynode* same = node;
        if (DDSModel::isDSPF() && RecordNode(reinterpret_cast<ND_Record*>(node)).isSFLCTL())
          if (ND_Record* sfl = RecordNode(reinterpret_cast<ND_Record*>(node)).relatedSFL()) same = reinterpret_cast<anynode*>(sfl);
        // With subfile record S and its control record C both selected, `same` for C is S, the
        // last one listed, so C is skipped and not copied twice. C selected alone finds no S
        // before it and is listed itself.
        if (list.empty() || list.back() != same) list.push_back(node);
        break;
      }
      default: makeSound(informationSound);
    }
  }
  for (anynode* node : list) duplicateNode(node);
}

void FrameClient::toggleOutline() {
  // The shares are stored before setShares overwrites the members, since switching back reads the
  // outline's share from the settings. In the source edit mode just the workbook's share is
  // stored.
  if (!maximized) {
    if (!editMode) {
      Settings::setVerticalBarPosition(static_cast<std::uint16_t>(outlineShare));
      Settings::setHorizontalBarPosition(static_cast<std::uint16_t>(workbookShare));
    } else {
      Settings::setHorizontalEditBarPosition(static_cast<std::uint16_t>(workbookShare));
    }
    setShares(0, 60);
    maximized = 1;
  } else {
    // The outline comes back with the stored share, save in the source edit mode, where it stays
    // hidden.
    setShares(editMode ? 0 : Settings::verticalBarPosition(), 60);
    maximized = 0;
  }
  if (auto* frame = dynamic_cast<LumoWindow*>(parent())) frame->setToolBarButtonGraphic(11, maximized ? 3014 : 3013);
  refresh();
}

void FrameClient::turnToOutlinePage() {
  WaitPointer wait;
  IContainerObject* cursored = tree->container().cursoredObject();
  if (!cursored) return;
  // The page is found by its tab text alone: the first tab that reads like the cursored item is
  // taken, and without such a tab nothing happens.
  const IString text = cursored->iconText();
  for (unsigned long i = 0; i < book->totalPages(); ++i)
    if (book->tabText(i).str() == text.str()) {
      if (i != book->topPage()) book->turnToPage(i);
      return;
    }
}

// Fills one group of a fixed name with the records chosen and shows it on the design page. The
// group is found again by that name, so each use replaces its former contents.
void FrameClient::buildScratchGroup() {
  WaitPointer wait;
  IString name;
  try {
    name = RString(10037u);
  } catch (const IException&) {
    // Without a name the group could not be found again, so none is made.
    return;
  }
  std::vector<ND_Record*> records;
  // A chosen field stands for its record, and a record is taken once: two fields of the same
  // record add one entry.
  auto choose = [&records](anynode* node) {
    if (node && node->nodeType == NT_FIELD) node = reinterpret_cast<anynode*>(reinterpret_cast<ND_Field*>(node)->fieldRecord);
    if (node && node->nodeType == NT_RECORD &&
        std::find(records.begin(), records.end(), reinterpret_cast<ND_Record*>(node)) == records.end())
      records.push_back(reinterpret_cast<ND_Record*>(node));
  };
  // From the outline just the cursored item counts. Otherwise the selection is read from the
  // workbook, and only when its last tab is on top; in other cases the group ends up empty.
  if (focusedPage() == tree.get()) {
    choose(cursoredNode(*tree));
  } else if (book->topPage() + 1 == book->totalPages()) {
    if (auto* page = dynamic_cast<LumoPage*>(book->pageWindow(book->topPage())))
      for (AnynodeContainer* c : selectedContainers(*page)) choose(c->anyNodePtr()->pnode());
  }
  FileNode file(DDSModel::filePtr());
  std::string text = name.str();
  ND_Group* found = file.findGroup(text.data());
  // Raised around the constructor alone, so that groups made elsewhere are not affected.
  quietGroupCreation = 1;
  std::unique_ptr<GroupNode> group = std::make_unique<GroupNode>(found);
  quietGroupCreation = 0;
  // The former records are then taken out by removing the one at place 0 until none is left, as
  // the next moves up each time. Counting upwards would skip every second one.
  group->setName(name, 1);
  while (group->record(0ul)) group->removeRecord(group->record(0ul), 1);
  for (ND_Record* record : records) group->addRecord(record, 1);
  book->postEvent(UserMessageHandler::kFlipToDesignPage, IEventData(static_cast<const void*>(static_cast<ND_Group*>(*group))), 0);
}

int FrameClient::newRecord(unsigned long command) {
  std::unique_ptr<RecordNode> record;
  try {
    switch (command) {
      case clientcmd::newPFRecord: case clientcmd::newPFRecord2:
        record = std::make_unique<PFRecord>();
        // Tested after the new record was made: if the file now holds more than one, the undo
        // steps gathered so far are dropped.
        if (void* first = QryFirst(DDSModel::filePtr(), NT_RECORD); first && QryNxt(first))
          CommonView::undoStack.removeAll();
        break;
      case clientcmd::newDSPFRecord: record = std::make_unique<DSPFRecord>(); break;
      case clientcmd::newSFLRecord: record = std::make_unique<SFLRecord>(); break;
      case clientcmd::newSFLMSGRecord: record = std::make_unique<SFLMSGRecord>(); break;
      case clientcmd::newPRTFRecordDefaults: record = std::make_unique<PRTFRecord>(1); break;
      default: record = std::make_unique<PRTFRecord>(0); break;
    }
  } catch (...) {
    // Whatever stops the making (the class library's refusal, memory), what
    // was made goes and the user hears of it.
    record.reset();
    makeSound(informationSound);
    return 1;
  }
  // The group it goes to: the design page's, or the outline's or list's.
  ND_Group* group = nullptr;
  CommonLumoPage* focused = focusedPage();
  if (focused->pageType() == kDesignPage) {
    // A design page without a model leaves the group null, and the record then joins none.
    if (DesignModel* model = book->modelOf(book->topPage())) group = static_cast<ND_Group*>(model->groupNode());
  } else if (auto* page = dynamic_cast<LumoPage*>(focused)) {
    IContainerControl& cnr = page->container();
    auto* item = dynamic_cast<AnynodeContainer*>(cnr.cursoredObject());
    anynode* node = cursoredNode(*page);
    // Turns a node into a group only if it is one, so a record whose parent is the file stays
    // without a group.
    auto asGroup = [](anynode* n) { return n && n->nodeType == NT_GROUP ? reinterpret_cast<ND_Group*>(n) : nullptr; };
    // A node here implies that the cursored object was an AnynodeContainer, so `item` can be used
    // without a test of its own.
    if (node && item->ctype() == AnynodeContainer::groupCtnr) {
      group = asGroup(node);
    } else if (node && item->ctype() == AnynodeContainer::recordCtnr) {
      // A record shown in a group: the new one joins that group.
      auto* shown = dynamic_cast<RecordContainer*>(item);
      // A record listed directly under the file says nothing about a group, even if it also
      // belongs to one.
      if (shown && !shown->ctnrUnderFile()) {
        if (focused->pageType() == kRecordsPage) {
          group = asGroup(focused->currentPNode());
        } else if (focused->pageType() == kOutlinePage) {
          auto* owner = dynamic_cast<AnynodeContainer*>(cnr.parentOf(item));
          group = asGroup(owner && owner->anyNodePtr() ? owner->anyNodePtr()->pnode() : nullptr);
        }
      }
    } else if (!node && focused->pageType() == kRecordsPage) {
      // A group's records listed, none chosen.
      group = asGroup(focused->currentPNode());
    }
  }
  // Done after the record exists, for it joins the group in addition to the file. The properties
  // then open on the new record.
  if (group) GroupNode(group).addRecord(*record, 1);
  showProperties(reinterpret_cast<anynode*>(static_cast<ND_Record*>(*record)), 1);
  return 1;
}

// The focused page says where the field goes: it answers a position, owned here, and sets
// `record`. Without both the command is not taken. After that the answer is 1, whether or not a
// field could be made.
int FrameClient::newField(unsigned long command) {
  ND_Record* record = nullptr;
  std::unique_ptr<FieldPosition> where(focusedPage()->newFieldPosition(record));
  if (!where || !record) return 0;
  std::unique_ptr<FieldNode> made;
  try {
    if (command == clientcmd::newNamedField) {
      made = std::make_unique<NamedField>(record, *where, nullptr, nullptr, 0, FieldSettings(IString("Creation Default")));
    } else if (command == clientcmd::newTextConstant) {
      IString text = RString::orEmpty(kNewConstantText);
      // A text constant needs some text to be visible, so an empty string resource is replaced by
      // a plain word.
      if (text.str().empty()) text = IString("Text");
      made = std::make_unique<TextConstantNode>(record, *where, text.str().c_str());
    } else {
      switch (command) {
        case clientcmd::newContinuedField:
          // The position is corrected before the field is made from it. This is done for continued
          // fields alone.
          keepContinuedFieldOnScreen(*where);
          made = std::make_unique<NamedField>(record, 0u, *where);
          break;
        case clientcmd::newDateField: made = std::make_unique<DateField>(record, *where); break;
        case clientcmd::newTimeField: made = std::make_unique<TimeField>(record, *where); break;
        case clientcmd::newTimestampField: made = std::make_unique<TimestampField>(record, *where); break;
        case clientcmd::newDateConstant: made = std::make_unique<DateConstant>(record, *where); break;
        case clientcmd::newTimeConstant: made = std::make_unique<TimeConstant>(record, *where); break;
        case clientcmd::newPageNumber: made = std::make_unique<PageNumberConstant>(record, *where); break;
        case clientcmd::newUserConstant: made = std::make_unique<UserConstant>(record, *where); break;
        case clientcmd::newSystemConstant: made = std::make_unique<SystemConstant>(record, *where); break;
        case clientcmd::newSourceReference: made = std::make_unique<SourceReferenceField>(record, *where); break;
        case clientcmd::newMessageConstant: made = std::make_unique<MessageConstant>(record, *where); break;
        // Takes the numbers of the range that have no case here, and makes a reference field with
        // no database field named yet.
        default: made = std::make_unique<DBReferenceField>(record, *where, DBFieldName()); break;
      }
    }
  } catch (const IException& e) {
    // An IException has a text to show, other exceptions give just the sound. In both cases `made`
    // is empty, so neither an undo step nor a properties window follows.
    showInFrame(e);
    makeSound(informationSound);
  } catch (...) {
    // Any other failure (memory) takes the node made with it.
    made.reset();
    makeSound(informationSound);
  }
  if (made) {
    keepMadeField(*made, *where, record);
    showProperties(made->pnode(), 1);
  }
  return 1;
}

// Moves the place up and left until the whole field fits. On a screen of 24 by 80, a field of
// length 100 and width 30 takes 99 / 30 + 1 = 4 lines; put at row 23, column 60, it goes to row 24
// - 4 + 1 = 21 and column 80 - 30 + 1 = 51.
void FrameClient::keepContinuedFieldOnScreen(FieldPosition& where) {
  const CNTFLDSettings settings(IString("Creation Default"));
  // The screen: the file's default display size, or the design page's.
  _ROWCOL screen{};
  QryFilDftDSZ(DDSModel::filePtr(), &screen);
  long rows = screen.row, columns = screen.col;
  // The design page may show another display size than the file's default, so its model has the
  // last word.
  if (focusedPage()->pageType() == kDesignPage && DesignModel::currentModel) {
    rows = DesignModel::currentModel->rows();
    columns = DesignModel::currentModel->columns();
  }
  // At least 1, because the next line divides by it.
  const long width = std::max(1l, static_cast<long>(settings.width()));
  const long lines = (static_cast<long>(settings.length()) - 1) / width + 1;
  long row = where.row(0), column = where.column(0);
  const long wasRow = row, wasColumn = column;
  if (row + lines - 1 > rows) row = rows - lines + 1;
  if (column + width - 1 > columns) column = columns - width + 1;
  // A field that fits leaves the position untouched in both display sizes; one that had to move
  // gets the same place in both. A field larger than the screen would come out below 1, so the
  // place is held at 1.
  if (row == wasRow && column == wasColumn) return;
  for (unsigned short size : {0, 1})
    where.inDisplaySize(size).set(static_cast<unsigned short>(std::max(1l, row)), static_cast<unsigned short>(std::max(1l, column)));
}

int FrameClient::newChosenReferences() {
  ND_Record* record = nullptr;
  std::unique_ptr<FieldPosition> where(focusedPage()->newFieldPosition(record));
  if (!where || !record) return 0;
  // The database fields are chosen from the host's files.
  if (anyServerActive() != 1) {
    CommonView::displayFrameMessage(RString(kReferencesNeedHost).subString(3));
    makeSound(informationSound);
    return 1;
  }
  auto* frame = dynamic_cast<LumoWindow*>(parent());
  const std::string answer = frame ? frame->selectFile(databaseFieldsMode, nullptr).str() : std::string();
  // An empty answer, as when there is no frame, makes nothing and leaves the command untaken.
  if (answer.empty()) return 0;
  // The record and field lists of the chosen files come from the server.
  LUMO_UseHostLists(defaultAlias().c_str());
  // One name, or every name ended by a blank; a field after the first goes
  // behind the one made before it.
  std::vector<std::string> names;
  // "A" alone has no blank and is taken whole. "A B " gives A and B: each name ends at a blank,
  // and two blanks in a row add no empty name.
  if (answer.find(' ') == std::string::npos) names.push_back(answer);
  for (std::size_t from = 0, blank; (blank = answer.find(' ', from)) != std::string::npos; from = blank + 1)
    if (blank > from) names.push_back(answer.substr(from, blank - from));
  // Stays valid while the vector grows, because the vector moves the owning pointers and not the
  // fields.
  FieldNode* last = nullptr;
  std::vector<std::unique_ptr<FieldNode>> made;
  for (const std::string& name : names) {
    try {
      made.push_back(std::make_unique<DBReferenceField>(record, *where, DBFieldName(IString(name))));
    } catch (const IException& e) {
      showInFrame(e);
      makeSound(informationSound);
      // The first failure ends the series; the fields made before it stay, each with its own undo
      // step.
      break;
    }
    last = made.back().get();
    keepMadeField(*last, *where, record);
    where->follow(static_cast<ND_Field*>(*last));
  }
  // Of several new fields just the last one's properties are opened.
  if (last) showProperties(last->pnode(), 1);
  return 1;
}

void FrameClient::keepMadeField(FieldNode& made, const FieldPosition& where, ND_Record* record) {
  // In the record's chain behind the field the page placed it after (a
  // printed record prints its fields in that order).
  auto* field = static_cast<ND_Field*>(made);
  // Moves the field only if the one before it is in the same record and is not already its
  // neighbour; a field without a predecessor stays where its constructor put it.
  if (ND_Field* after = where.previousField(); after && after != field && after->fieldRecord == record && field->prev != after)
    AnyNode(made.pnode()).moveAfter(reinterpret_cast<anynode*>(after), 1);
  // Undoing takes the new field away again.
  CommonView::undoStack.addUndo(new CreationUndo(field, record));
  CommonView::enableUndoButton(1);
}

// Switches the key of a field: one without a key gets it, one with a key loses it. For a selected
// record the index picks the field, and kNoField then picks none. For a selected field the index
// is not used.
void FrameClient::keyFields(unsigned long fieldIndex) {
  anynode* node = selectedNode();
  ND_Record* record = nullptr;
  ND_Field* field = nullptr;
  if (node && node->nodeType == NT_RECORD) {
    record = reinterpret_cast<ND_Record*>(node);
    if (fieldIndex != kNoField) field = RecordNode(record).field(static_cast<unsigned>(fieldIndex));
  } else if (node && node->nodeType == NT_FIELD) {
    field = reinterpret_cast<ND_Field*>(node);
    record = field->fieldRecord;
    auto* list = dynamic_cast<LumoPage*>(focusedPage());
    if (list && focusedPage()->pageType() == kFieldsPage) {
      // Every field chosen in the list; the key removals are one undo step.
      bool chained = false;
      for (AnynodeContainer* c : selectedContainers(*list)) {
        anynode* chosen = c->anyNodePtr()->pnode();
        // The selection may mix types; others sound and are passed over, and the fields among them
        // are still switched.
        if (!chosen || chosen->nodeType != NT_FIELD) {
          makeSound(informationSound);
          continue;
        }
        FieldNode f(reinterpret_cast<ND_Field*>(chosen), nullptr, &CommonView::undoStack);
        if (!f.key()) {
          f.makeKeyed();
          continue;
        }
        // Begun at the first removal and not before the loop, so a selection without keyed fields
        // leaves no empty chain on the stack. endChain is called under the same flag.
        if (!chained) CommonView::undoStack.beginChain(1);
        chained = true;
        KeyNode(f.key(), nullptr, &CommonView::undoStack).logicallyDelete(record, 1);
      }
      if (chained) CommonView::undoStack.endChain();
      return;
    }
  } else if (DDSModel::isPF()) {
    // In a PF file the command also works with neither a record nor a field selected: the index
    // then refers to the file's first record.
    record = static_cast<ND_Record*>(QryFirst(DDSModel::filePtr(), NT_RECORD));
    if (record && fieldIndex != kNoField) field = RecordNode(record).field(static_cast<unsigned>(fieldIndex));
  }
  if (!field) return;
  FieldNode f(field, nullptr, &CommonView::undoStack);
  if (!f.key()) f.makeKeyed();
  else if (record) KeyNode(f.key(), nullptr, &CommonView::undoStack).logicallyDelete(record, 1);
}

void FrameClient::sortFields() {
  WaitPointer wait;
  std::vector<ND_Record*> records;
  CommonLumoPage* focused = focusedPage();
  if (focused->pageType() == kDesignPage) {
    ND_Record* record = nullptr;
    // Asked just for the record it sets; the position itself is thrown away.
    std::unique_ptr<FieldPosition> where(focused->newFieldPosition(record));
    if (record) records.push_back(record);
  } else if (auto* page = dynamic_cast<LumoPage*>(focused)) {
    for (AnynodeContainer* c : selectedContainers(*page))
      if (anynode* n = c->anyNodePtr()->pnode(); n && n->nodeType == NT_RECORD) records.push_back(reinterpret_cast<ND_Record*>(n));
  }
  // The sound marks a selection without records; the loop after it then has nothing to do.
  if (records.empty()) makeSound(informationSound);
  for (ND_Record* record : records) RecordNode(record).sortFieldChain();
}

int FrameClient::newHelp() {
  anynode* node = selectedNode();
  if (!node) return 0;
  try {
    if (node->nodeType == NT_RECORD) {
      // The constructor itself makes the help for the record, and the local object is not used
      // again. The cases for a field and a help work the same way.
      HelpNode help(reinterpret_cast<ND_Record*>(node));
    } else if (node->nodeType == NT_FIELD) {
      auto* field = reinterpret_cast<ND_Field*>(node);
      HelpNode help(field, field->fieldRecord);
    } else if (node->nodeType == NT_HELP) {
      // This one wraps the help that is there; the new help is made for its parent. A help whose
      // parent is not a record is refused with 0.
      HelpNode here(reinterpret_cast<ND_Help*>(node));
      anynode* parent = here.parentNode();
      if (!parent || parent->nodeType != NT_RECORD) return 0;
      HelpNode help(reinterpret_cast<ND_Record*>(parent));
    } else {
      return 0;
    }
  } catch (const IException& e) {
    showInFrame(e);
    makeSound(informationSound);
  }
  // Also reached after an IException, which has been shown by then, so the command counts as
  // taken.
  return 1;
}

int FrameClient::startGenerator(bool prompt) {
  auto* frame = dynamic_cast<LumoWindow*>(parent());
  SourceFilex* source = frame ? frame->getSource() : nullptr;
  // The same conditions as for the menu's generator item, tested again because a command can also
  // come from a key.
  if (anyServerActive() != 1 || !source || source->isLocal() != 0) {
    CommonView::displayFrameMessage(RString(kGeneratorRefused));
    return 0;
  }
  IMessageBox::Response response = IMessageBox::unknown;
  // The generator is handed the member's name and not the open design, so unsaved changes have to
  // be written first. A failed save or Cancel starts nothing.
  if (frame->fileSaved(0, &response) == 0 || response == IMessageBox::cancel) return 0;
  // One argument each: a member name with blanks stays one argument.
  const char* kindName = DDSModel::ddsType() == DDS_PRTF ? "PRTF" : DDSModel::ddsType() == DDS_PF ? "PF" : "DSPF";
  // For a display file without prompting the arguments are the name, "/P", "N", "/ST" and "DSPF".
  // The start's own result is not looked at; the 1 below says that the start was asked for.
  UtilStartProcessArgs(IString("MERROWGEN"), {source->name().str(), "/P", prompt ? "Y" : "N", "/ST", kindName});
  return 1;
}

// Each failure ends without a word: no library, no entry in it, or an IException.
void FrameClient::callSpecialPages() {
  try {
    DynamicLinkLibrary library("specialpages.dll", 1, nullptr, IString(), 0, "ZOLERROR.LOG");
    void (*entry)() = nullptr;
    if (!library.isOK() || !library.LoadProc("putSpecialPage", entry, 1, nullptr, IString(), 0, "ZOLERROR.LOG") || !entry)
      return;
    // The entry is cast to the signature it is called with. It is given the address of a
    // file-level variable, which stays valid if the library keeps it.
    reinterpret_cast<int (*)(unsigned long*)>(entry)(&specialPagesWord);
  } catch (const IException&) {
  }
}

// Exported with C linkage, so it can be found by its plain name. The client is made with new and
// handed to the caller; null means there was no memory for it, while other exceptions pass
// through.
extern "C" IWindow* clientMemFunc(IWindow* frame) {
  try {
    return new FrameClient(frame);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
