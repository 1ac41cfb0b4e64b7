/*
 * Shows the keywords a file, record or field carries as rows, and beside them a workbook page
 * offering more keywords to add, sorted by category. A details page reads its node first, fills
 * its rows, then builds the list page, which derives its context from the same node. Choosing a
 * category sets one letter in that context and refills the list; inserting an offer creates the
 * keyword on the node or turns to a page of its notebook. Change notifications close the loop: the
 * details page gains the new row and passes the change to the list, which is filtered again. The
 * list page shares LumoClientWindow::focusedpage with the rest of the client, so it has to clear
 * it when it closes.
 */
#include "forms/formclient/details/keywordpages.h"

#include <cstring>

#include "forms/formclient/containers/designcontainers.h"
#include "forms/formclient/containers/keywordcontainers.h"
#include "forms/formmodel/changeids.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumomenu.h"

namespace {

// The node class of a record of the context, as an owner of keywords.
std::unique_ptr<AnyNodeWithKeywords> keywordOwner(anynode* record) {
  // Null comes back for no record and for kinds without a case here, such as NT_JOIN and NT_KEY,
  // so a caller has to test the result before making a keyword.
  if (!record) return nullptr;
  switch (record->nodeType) {
    case NT_FILE: return std::make_unique<FileNode>(reinterpret_cast<ND_File*>(record));
    case NT_RECORD: return std::make_unique<RecordNode>(reinterpret_cast<ND_Record*>(record));
    case NT_FIELD: return std::make_unique<FieldNode>(reinterpret_cast<ND_Field*>(record));
    case NT_HELP: return std::make_unique<HelpNode>(reinterpret_cast<ND_Help*>(record));
    default: return nullptr;
  }
}

bool isWindowKeyword(unsigned token) { return token == TK_WINDOW || token == TK_WDWBORDER || token == TK_WDWTITLE; }

// The command keys are chosen in their dialog; their page stays on the
// owner's notebook. Any other item with a page turns to it.
bool opensPage(const KeywordListItem& item) { return item.page && item.token != TK_CA01; }

}  // namespace

// The icon follows the same test as the insertion, so the page icon marks exactly the offers that
// turn to a page. A TK_CA01 item gets the plain icon even when its page is set.
KeywordListRow::KeywordListRow(const KeywordListItem& offered)
    : IContainerObject(IString(offered.text), opensPage(offered) ? pageIcon : icon), item(offered) {}

// The page's handler parts: the page taking the focus, the Insert button's
// command, a choice in the category box, a double click on an offered
// keyword.
class KeywordList::Handlers : public IFocusHandler, public ICommandHandler, public ISelectHandler,
                              public IContainerHandler {
 public:
  // Attaches to controls of the list, so the object must be made after them and destroyed before
  // them.
  explicit Handlers(KeywordList& list) : list_(list) {
    IFocusHandler::handleEventsFor(&list_);
    ICommandHandler::handleEventsFor(&list_);
    ISelectHandler::handleEventsFor(&list_.categories);
    IContainerHandler::handleEventsFor(&list_.list());
  }
  // The page and its controls must still exist here; the list's destructor resets its handlers
  // first for that reason.
  ~Handlers() override {
    IContainerHandler::stopHandlingEventsFor(&list_.list());
    ISelectHandler::stopHandlingEventsFor(&list_.categories);
    ICommandHandler::stopHandlingEventsFor(&list_);
    IFocusHandler::stopHandlingEventsFor(&list_);
  }
  // Each base brings its own dispatch, so this override tries them in turn and stops at the first
  // that reports the event as handled.
  bool dispatchHandlerEvent(IEvent& event) override {
    return IFocusHandler::dispatchHandlerEvent(event) || ICommandHandler::dispatchHandlerEvent(event) ||
           ISelectHandler::dispatchHandlerEvent(event) || IContainerHandler::dispatchHandlerEvent(event);
  }

 protected:
  // The page receives the frame's commands first from now on.
  bool gotFocus(IControlEvent&) override {
    // A raw pointer shared with the client: ~KeywordList clears it if it still names this page.
    LumoClientWindow::focusedpage = &list_;
    return false;
  }
  bool command(ICommandEvent& event) override {
    list_.commandToExecute(event.commandId());
    return true;
  }
  bool selected(IControlEvent&) override {
    const unsigned long at = list_.categories.selection();
    // A box without a selection gives notFound, which must not be used as an index for itemText.
    if (at != IBaseListControl::notFound) list_.chooseCategory(list_.categories.itemText(at));
    return false;
  }
  bool enter(IContainerEvent& event) override {
    auto* row = dynamic_cast<KeywordListRow*>(event.object());
    // The event may carry no row of this list, and then it is left unhandled. Nothing may use the
    // row after insertKeyword, since that can rebuild the list and delete it.
    if (!row || !list_.list().isSelected(row)) return false;
    list_.insertKeyword(row->item);
    return true;
  }
  // Over the cursored, selected keyword: Insert and the keyword's help.
  bool popUpMenuRequest(IContainerEvent&) override {
    if (!list_.cursoredSelectedRow()) return false;
    auto* menu = new IPopUpMenu(&list_);
    LumoMenu::addItem(*menu, static_cast<LumoMenu::menuId>(insertCommand), 0, 0);
    LumoMenu::addItem(*menu, static_cast<LumoMenu::menuId>(keywordHelpCommand), 0, 0);
    shown.reset(menu);
    // Where the click was, or the row the keyboard asked from.
    shown->show(list_.list().popUpPosition(), &list_.list());
    return true;
  }

 public:
  // The last pop-up; it goes when the next one comes or the list closes.
  std::unique_ptr<IPopUpMenu> shown;

 private:
  KeywordList& list_;
};

// The cursor and the selection are separate states in a container, so a row counts only when it
// has both. Insert, keyword help and the pop-up menu all rest on this test.
KeywordListRow* KeywordList::cursoredSelectedRow() {
  auto* row = dynamic_cast<KeywordListRow*>(list().cursoredObject());
  return row && list().isSelected(row) ? row : nullptr;
}

// The handlers exist only from the end of the constructor to the start of the destructor, hence
// the null test.
IPopUpMenu* KeywordList::popUpMenu() const { return handlers ? handlers->shown.get() : nullptr; }

// Builds the controls, then the observer node, then the handlers. The list stays empty here:
// setupKind is pure virtual and cannot be reached from this constructor, so each derived
// constructor calls it.
KeywordList::KeywordList(KeywordsDetailPage& owner, IWindow* parent, IWindow* ownerWindow)
    : UtilityNotebookPage(pageId, parent, ownerWindow),
      owner_(owner),
      listPage(listId, this, this),
      categories(categoryBoxId, this, this, IRectangle(), IComboBox::dropDown),
      caption(captionId, this, this),
      insertButton(insertButtonId, this, this) {
  for (IWindow* control : {static_cast<IWindow*>(&caption), static_cast<IWindow*>(&categories),
                           static_cast<IWindow*>(&insertButton)})
    control->setFont(CommonView::defaultFont());
  caption.setText(RString(10158));
  insertButton.setText(RString(4256));
  categories.setLimit(80);
  // The page and its category entry stand on the page colour; the keyword
  // list inside, which would take the page's colour too, keeps a window's
  // working colour.
  for (IWindow* window : {static_cast<IWindow*>(this), static_cast<IWindow*>(&categories)})
    window->setBackgroundColor(IColor::systemColor(IColor::pageBackground));
  listPage.setBackgroundColor(IColor::systemColor(IColor::windowBackground));
  // Cells are given as column, row, then the spans. The button, caption and box take columns 1, 3
  // and 5 of the first row, columns 2 and 4 are fixed gaps, and the list spans all five below;
  // column 5 and row 2 take up the spare space.
  addToCell(&insertButton, 1, 1);
  addToCell(&caption, 3, 1);
  addToCell(&categories, 5, 1);
  addToCell(&listPage, 1, 2, 5, 1);
  setColumnWidth(2, 20);
  setColumnWidth(4, 10);
  setColumnWidth(5, 0, true);
  setRowHeight(2, 0, true);
  // Passes this page as the observer of the listed node, which is how node changes reach update().
  node = std::make_unique<AnyNode>(owner_.currentPNode(), this);
  handlers = std::make_unique<Handlers>(*this);
  for (IWindow* window : {static_cast<IWindow*>(this), static_cast<IWindow*>(&list()),
                          static_cast<IWindow*>(&caption), static_cast<IWindow*>(&categories)})
    window->setHelpId(pageHelpId);
}

// The handlers go first because they detach from controls that are members of this page. The focus
// pointer is cleared only if it is this page's, so another page that has taken the focus keeps it.
KeywordList::~KeywordList() {
  handlers.reset();
  if (LumoClientWindow::focusedpage == this) LumoClientWindow::focusedpage = nullptr;
  clearList();
  node.reset();
}

FileKeywordList::FileKeywordList(KeywordsDetailPage& owner, IWindow* parent, IWindow* ownerWindow)
    : KeywordList(owner, parent, ownerWindow) {
  // Runs once the base is complete, when the virtual call reaches this class's kind.
  setupKind();
}
RecordKeywordList::RecordKeywordList(KeywordsDetailPage& owner, IWindow* parent, IWindow* ownerWindow)
    : KeywordList(owner, parent, ownerWindow) {
  setupKind();
}
FieldKeywordList::FieldKeywordList(KeywordsDetailPage& owner, IWindow* parent, IWindow* ownerWindow)
    : KeywordList(owner, parent, ownerWindow) {
  setupKind();
}

// The list owns its rows: rebuild allocates them and this deletes them, each taken out of the
// container before it is freed. Refresh is off meanwhile so that the control does not repaint for
// each row.
void KeywordList::clearList() {
  IContainerControl& cnr = list();
  cnr.setRefreshOn(false);
  for (IContainerObject* item : cnr.allObjects()) {
    cnr.removeObject(item);
    delete item;
  }
  cnr.setRefreshOn(true);
}

// Filters with the context as it stands, so setup must have filled it and chosen a category.
// Earlier row pointers are invalid afterwards.
int KeywordList::rebuild() {
  clearList();
  IContainerControl& cnr = list();
  cnr.setRefreshOn(false);
  for (const KeywordListItem& item : FilterKeywordList(context)) cnr.addObject(new KeywordListRow(item));
  cnr.setRefreshOn(true);
  return 1;
}

// Starts from an empty context, so nothing of an earlier node survives. The order matters: the
// kind and the record are settled first, because both the size data and the categories depend on
// them; choosing the category comes last and fills the list.
void KeywordList::setup(Kind kind, int) {
  context = KeywordListContext{};
  context.file = DDSModel::filePtr();
  kind_ = kind;
  anynode* listed = owner_.currentPNode();
  keywordNode_ = listed;
  // The letter of the category to open with. 'X' is the entry for all keywords, which
  // fillCategories puts first for any kind.
  char usage = 'X';
  if (kind == recordList) {
    context.record = reinterpret_cast<ND_Record*>(listed);
  } else if (kind == fieldList && listed) {
    // A field list is also set up for nodes that are not fields, so the node's type decides the
    // real kind and which context pointer is set. A type without its own case is cast to a field.
    switch (listed->nodeType) {
      case NT_HELP:
        kind_ = helpList;
        context.help = reinterpret_cast<ND_Help*>(listed);
        context.record = static_cast<ND_Record*>(context.help->helpOwner);
        break;
      case NT_JOIN:
        kind_ = joinList;
        context.join = reinterpret_cast<ND_Join*>(listed);
        break;
      case NT_KEY:
        kind_ = keyList;
        context.key = reinterpret_cast<ND_Key*>(listed);
        context.record = context.key->keyRecord;
        break;
      case NT_RECLST:
        // A group's entry of a record: the record's list, on its menu-bar
        // keywords for a menu bar and on its window keywords otherwise.
        kind_ = recordList;
        context.record = reinterpret_cast<ND_RecLst*>(listed)->rlsRecord;
        // Insertions go to the record itself and not to the entry, which keywordOwner has no case
        // for.
        keywordNode_ = reinterpret_cast<anynode*>(context.record);
        usage = context.record && context.record->recType == REC_MNUBAR ? 'U' : 'W';
        break;
      default:
        context.field = reinterpret_cast<ND_Field*>(listed);
        context.record = context.field->fieldRecord;
        break;
    }
  }
  // Must come before the flags are copied, because it sets recordFlags to 0.
  resetValidationContext();
  if (context.record) context.recordFlags = context.record->recFlagsC;
  fillCategories();
  // The category of the usage letter where the list offers it, else all.
  std::size_t at = 0;
  while (at < letters.size() && letters[at] != usage) ++at;
  if (at == letters.size()) at = 0;
  const IString entry = at < letters.size() ? categories.itemText(at) : RString(11439);
  const unsigned long shown = categories.locateText(entry);
  if (shown != IBaseListControl::notFound) categories.select(shown);
  chooseCategory(entry);
}

// Reads kind_ and context.record, so both must be set. Each of the two sizes is cleared first and
// stays empty without a file; the window part is filled only for a list that has a record and is
// not the file's.
void KeywordList::resetValidationContext() {
  context.recordFlags = 0;
  ND_File* file = context.file;
  for (int i = 0; i < 2; ++i) {
    KeywordSizeContext& size = context.sizes[i];
    size = KeywordSizeContext{};
    if (!file) continue;
    const ND_DspSizEntry& entry = file->dspSizes[i];
    // The name is a fixed array that may fill its whole width with no terminating zero, so the
    // length is bounded by the array's size.
    size.name.assign(entry.name, strnlen(entry.name, sizeof entry.name));
    size.defined = entry.defined;
    size.rows = entry.rows;
    size.columns = entry.columns;
    if (kind_ == fileList || !context.record) continue;
    const _wdw_info_& window = context.record->recWindow[i];
    if (window.refName[0]) size.windowText.assign(window.refName, strnlen(window.refName, sizeof window.refName));
    // The mask drops bits 0x10 and 0x80 and keeps the others: 0xFF becomes 0x6F.
    size.windowFlags = window.wdwFlags & 0x6F;
    size.startLine = window.startLine;
    size.startPos = window.startPos;
    size.lines = window.wdwLines;
    size.positions = window.wdwPositions;
  }
}

// The box and the letters are parallel: entry i of the box stands for letters[i]. Add to both
// together and only at the end, or a chosen text maps to the wrong letter.
void KeywordList::addCategory(char letter, unsigned int text) {
  categories.addAsLast(RString(text));
  letters.push_back(letter);
}

// Depends on the kind, on whether the file is a printer file, and on the record or field. Help,
// join and key lists fall to the default case and keep the single 'X' entry.
void KeywordList::fillCategories() {
  categories.removeAll();
  letters.clear();
  addCategory('X', 11439);
  const bool printer = DDSModel::isPRTF();
  ND_Record* record = context.record;
  const bool flagged = record && (record->recFlagsC & RFC_AFP);
  switch (kind_) {
    case fileList:
      if (printer) {
        for (auto [letter, text] : {std::pair{'G', 11398u}, {'B', 11404u}, {'T', 11405u}}) addCategory(letter, text);
      } else {
        for (auto [letter, text] : {std::pair{'G', 11398u}, {'I', 11399u}, {'P', 11400u}, {'H', 11401u},
                                    {'D', 11402u}, {'A', 11403u}, {'W', 11406u}, {'U', 11409u}})
          addCategory(letter, text);
      }
      break;
    case recordList:
      if (printer) {
        for (auto [letter, text] : {std::pair{'G', 11412u}, {'B', 11420u}, {'T', 11421u}}) addCategory(letter, text);
        if (flagged) addCategory('Y', 11422);
        break;
      }
      addCategory('G', 11412);
      addCategory('N', 11399);
      // A missing record is treated as an ordinary one and gets the default set.
      switch (record ? unsigned(record->recType) : unsigned(REC_RECORD)) {
        case REC_SFL:
          addCategory('O', 11413);
          addCategory('I', 11414);
          break;
        case REC_SFLCTL:
          for (auto [letter, text] : {std::pair{'P', 11400u}, {'H', 11401u}, {'S', 11416u}, {'D', 11417u}, {'M', 11418u}})
            addCategory(letter, text);
          // The control record of a message subfile also lists its keywords.
          if (record->prev && record->prev->recType == REC_SFLMSG) addCategory('R', 11419);
          addCategory('W', 11406);
          addCategory('U', 11409);
          break;
        case REC_SFLMSG:
          for (auto [letter, text] : {std::pair{'I', 11414u}, {'O', 11413u}, {'R', 11419u}}) addCategory(letter, text);
          break;
        case REC_USRDFN:
          for (auto [letter, text] : {std::pair{'P', 11400u}, {'H', 11401u}, {'O', 11413u}}) addCategory(letter, text);
          break;
        default:
          for (auto [letter, text] : {std::pair{'P', 11400u}, {'H', 11401u}, {'O', 11413u}, {'I', 11414u},
                                      {'V', 11415u}, {'W', 11406u}, {'U', 11409u}})
            addCategory(letter, text);
          break;
      }
      break;
    case fieldList: {
      ND_Field* field = context.field;
      if (!field) break;
      const unsigned type = kwdFieldType(field);
      const char usage = field->fieldUse;
      // Usage 'B' counts as both input and output. On a display file, a zoned 'B' field that is no
      // choice field and not in a menu bar gets X, G, C, D, O, K, V, I, E, F; with usage 'O' it
      // loses O and I.
      const bool in = usage == 'I' || usage == 'B', out = usage == 'O' || usage == 'B';
      if (printer) {
        for (auto [letter, text] : {std::pair{'G', 11425u}, {'C', 11426u}, {'B', 11433u}, {'T', 11434u}})
          addCategory(letter, text);
        // A range test, so it relies on the order of the field type values between these two.
        if (type >= FT_ZONED && type <= FT_FLOAT_DOUBLE) addCategory('E', 11431);
        if (flagged) addCategory('Y', 11422);
        break;
      }
      for (auto [letter, text] : {std::pair{'G', 11425u}, {'C', 11426u}, {'D', 11427u}}) addCategory(letter, text);
      if (QryIsChoiceFld(field)) addCategory('L', 11435);
      if (in) addCategory('O', 11413);
      if (type == FT_DATE_CONSTANT || type == FT_TIME_CONSTANT) {
        addCategory('E', 11431);
      } else if (type == FT_CHARACTER || type == FT_GRAPHIC || type == FT_ZONED) {
        addCategory('K', 11428);
        addCategory('V', 11429);
        if (in) addCategory('I', 11430);
        if (type == FT_ZONED && out) addCategory('E', 11431);
        addCategory('F', 11432);
        if (type == FT_ZONED && record && record->recType == REC_MNUBAR && QryFirstMenuFld(field)) addCategory('U', 11409);
      } else if (type == FT_FLOAT_SINGLE || type == FT_FLOAT_DOUBLE) {
        addCategory('K', 11428);
        if (in) addCategory('I', 11430);
        if (out) addCategory('E', 11431);
        addCategory('F', 11432);
      }
      break;
    }
    default:
      break;
  }
}

// Finds the entry by its text and takes the letter at the same index. An unknown text changes
// neither the category nor the rows.
void KeywordList::chooseCategory(const IString& entryText) {
  const unsigned long at = categories.locateText(entryText);
  if (at == IBaseListControl::notFound || at >= letters.size()) return;
  context.category = letters[at];
  rebuild();
}

// The item is a copy: making a keyword rebuilds the list and its rows.
void KeywordList::insertKeyword(KeywordListItem item) {
  // Keeps the node in a local before anything is made, since creating a keyword sends
  // notifications back into this list.
  anynode* listed = keywordNode_;
  std::unique_ptr<AnyNodeWithKeywords> owner = keywordOwner(listed);
  if (opensPage(item)) {
    // A keyword edited on a page of its owner's notebook: the file, a record
    // or a field only.
    if (kind_ != fieldList && kind_ != recordList && kind_ != fileList) return;
    // The window keywords need a window on the record first. Choosing TK_WDWTITLE on a record
    // without one creates the window, then the title keyword if it is still absent, and then opens
    // the page; choosing TK_WINDOW stops at createWindow.
    if (kind_ == recordList && DDSModel::isDSPF() && isWindowKeyword(item.token)) {
      RecordNode record(reinterpret_cast<ND_Record*>(listed));
      // A record whose fields cannot move into a window gets none of the
      // window keywords.
      if (!record.findKeyword(TK_WINDOW) && !record.createWindow()) return;
      if (item.token != TK_WINDOW && !record.findKeyword(static_cast<tokens>(item.token)))
        record.createKeyword(static_cast<tokens>(item.token), 0, nullptr, 1);
    }
    showProperties(listed, 0);
    if (ClientServices::showPage) ClientServices::showPage(item.page);
    return;
  }
  ND_Keyword* made = nullptr;
  if (item.token == TK_CA01) {
    // Command keys belong to the file or a record.
    if (!owner || !ClientServices::chooseCommandKeys || (kind_ != fileList && kind_ != recordList)) return;
    // The dialog over this list offers the keys its node lacks.
    for (unsigned short key : ClientServices::chooseCommandKeys(this, listed))
      if (!owner->findKeyword(static_cast<tokens>(key)))
        if (ND_Keyword* k = owner->createKeyword(static_cast<tokens>(key), 0, nullptr, 1)) made = k;
  } else {
    if (!owner || kind_ == joinList || kind_ == keyList) return;
    // An item with a value token uses the overload that takes the value along with the keyword.
    made = item.valueToken
               ? owner->createKeyword(static_cast<tokens>(item.token), static_cast<tokens>(item.valueToken), 0, nullptr)
               : owner->createKeyword(static_cast<tokens>(item.token), 0, nullptr, 1);
  }
  // The properties of the last keyword made, for the keywords whose
  // parameters are given there.
  if (made && item.showParms) showProperties(reinterpret_cast<anynode*>(made), 0);
}

// Insert and help are taken even with no row chosen; they then do nothing and still return true.
// The row may be deleted by insertKeyword, so only its copied item is passed on.
bool KeywordList::commandToExecute(unsigned long id) {
  KeywordListRow* row = cursoredSelectedRow();
  const bool chosen = row != nullptr;
  switch (id) {
    case insertButtonId: case insertCommand:
      if (chosen) insertKeyword(row->item);
      return true;
    case keywordHelpCommand:
      if (chosen && ClientServices::showHelpPanel) ClientServices::showHelpPanel(row->item.helpId);
      return true;
    default: {
      // The outline's own handling, run as if the outline had the focus; what
      // it does not take goes on to the client and the frame.
      CommonLumoPage* outline = ClientServices::outlinePage ? ClientServices::outlinePage() : nullptr;
      if (!outline) return false;
      struct Focus {
        // Remembers the focused page before it is replaced below; the destructor puts it back on
        // return and also when the outline's command throws.
        CommonLumoPage* before = LumoClientWindow::focusedpage;
        ~Focus() { LumoClientWindow::focusedpage = before; }
      } focus;
      LumoClientWindow::focusedpage = outline;
      return outline->commandToExecute(id);
    }
  }
}

// A keyword added or removed changes what can still be offered, so the list is filtered again.
// Without a node in the data the id is accepted but nothing is rebuilt.
int KeywordList::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  switch (id) {
    case 1063: case 1064: case changeid::kKeywordBack: case changeid::kKeywordDeleted:
      if (data && data->node) rebuild();
      return 1;
    default:
      return 0;
  }
}

// ---- the keywords details pages -------------------------------------------------------

KeywordsDetailPage::KeywordsDetailPage(unsigned long id, IWindow* parent, IWindow* owner)
    : CommonDetailsViewPage(id, parent, owner) {
  nameColumn->setHeadingText(RString(10100));
  addTextColumn(1, 10101);
  addTextColumn(2, 10102);
  addTrailingColumn();
  // Read before build inserts the list page, so this is the page to return to when both close.
  if (ClientServices::currentWorkbookPage) returnPage = ClientServices::currentWorkbookPage();
  pageHelpId = DDSModel::ddsType() == DDS_PF ? 28226 : 28024;
}

// Called from the derived constructors. listNode must run first: currentPNode supplies both the
// rows here and the node that the new list reads in its own constructor and setup.
template <class List>
void KeywordsDetailPage::build(AnynodeContainer& outlineObject, unsigned long title, bool skipDefault) {
  titleResourceId = title;
  listNode(outlineObject);
  anynode* listed = currentPNode();
  for (void* k = QryFirst(listed, NT_KEYWORD); k; k = QryNxt(k)) {
    auto* keyword = static_cast<ND_Keyword*>(k);
    if (!isKeywordVisible(static_cast<tokens>(keyword->token))) continue;
    if (skipDefault && KeywordNode(keyword).name() == IString("DFT")) continue;
    (new KeywordContainer(keyword, listed))->insert(&cnr, nullptr);
  }
  showKeywordListPage(new List(*this, parent(), parent()));
  finishFilling();
}

// Takes the list page out of the workbook before the list window is destroyed. If the user is on
// some other page at that moment, that one is shown again; otherwise it is the page noted at
// construction. The current page has to be read before the removal. An IException is swallowed
// because none may leave a destructor.
KeywordsDetailPage::~KeywordsDetailPage() {
  try {
    if (list && listPage && ClientServices::removeWorkbookPage) {
      if (ClientServices::currentWorkbookPage && ClientServices::currentWorkbookPage() != listPage)
        returnPage = ClientServices::currentWorkbookPage();
      ClientServices::removeWorkbookPage(listPage);
      if (ClientServices::turnToWorkbookPage) ClientServices::turnToWorkbookPage(returnPage);
    }
  } catch (const IException&) {
  }
  list.reset();
}

// Takes ownership of the list. Without a workbook service the page number is 0, and the destructor
// then skips the workbook steps.
unsigned long KeywordsDetailPage::showKeywordListPage(KeywordList* made) {
  list.reset(made);
  listPage = ClientServices::insertWorkbookPage ? ClientServices::insertWorkbookPage(this, made, RString(10157)) : 0;
  return listPage;
}

int KeywordsDetailPage::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  void* extra = data ? data->data : nullptr;
  switch (id) {
    case changeid::kMoved:
      relist(extra, NT_KEYWORD, changeid::kKeywordDeleted, changeid::kKeywordBack, data);
      return 1;
    // Does not add the row itself: the data is handed to postChild under insertKeywordRow, and the
    // case below does the work.
    case changeid::kKeywordBack:
      postChild(insertKeywordRow, data);
      return 1;
    case insertKeywordRow: {
      auto* keyword = static_cast<ND_Keyword*>(extra);
      // The keyword may be absent, hidden or already listed, for instance when its change is
      // reported twice; a second row for it must not appear.
      if (!keyword || !isKeywordVisible(static_cast<tokens>(keyword->token)) ||
          containerItemFor(reinterpret_cast<anynode*>(keyword)))
        return 0;
      const int result = insertChildRow(new KeywordContainer(keyword, currentPNode()), id, data);
      // No list exists yet while build is still filling the page. The id passed is kKeywordBack,
      // since the list does not act on insertKeywordRow.
      if (list) {
        list->update(changeid::kKeywordBack, data);
      }
      return result;
    }
    default:
      return CommonDetailsViewPage::update(id, data);
  }
}

// Starts from the default menu and then narrows it. A selected row under the cursor decides by its
// own rules; otherwise the type of the listed node does, and with no listed node the defaults
// stay.
bool KeywordsDetailPage::updateInsertMenu(IMenu& menu) {
  LumoMenu::setDefaultInsertMenu(menu, 1);
  auto* row = dynamic_cast<AnynodeContainer*>(cnr.cursoredObject());
  if (row && cnr.isSelected(row)) {
    row->updateInsertMenu(menu);
    return true;
  }
  switch (listedNode ? listedNode->nodeType() : -1) {
    case NT_FILE:
      LumoMenu::disableFields(menu);
      disableItems(menu, {4292});
      break;
    case NT_RECORD:
      disableItems(menu, {4258});
      adjustRecordInsertItems(menu, reinterpret_cast<ND_Record*>(currentPNode()));
      break;
    case NT_FIELD: disableItems(menu, {4258, 4262}); break;
    default: break;
  }
  return true;
}

// A row brings its own menu; this one is for the rest of the page. Paste items follow the listed
// node's type, or the file's when no node is listed.
bool KeywordsDetailPage::makePopUpMenu(IContainerObject* object, IPopUpMenu& menu) {
  if (rowPopUp(object, menu)) return true;
  menuStep([&] {
    LumoMenu::addItemToMenu(menu, 4311, 0, 0, 0, 0);
    LumoMenu::addSeparatorToMenu(menu, 0);
    addPasteItems(menu, listedNode ? listedNode->nodeType() : short(NT_FILE), true);
  });
  return true;
}

FileKeywordsDetailPage::FileKeywordsDetailPage(AnynodeContainer& fileObject, IWindow* parent, IWindow* owner)
    : KeywordsDetailPage(windowId, parent, owner) {
  build<FileKeywordList>(fileObject, 10380, false);
}
// Clears the rows before the base destructor runs, which then closes the keyword list page.
FileKeywordsDetailPage::~FileKeywordsDetailPage() { clearRows(); }

RecordKeywordsDetailPage::RecordKeywordsDetailPage(AnynodeContainer& recordObject, IWindow* parent, IWindow* owner)
    : KeywordsDetailPage(windowId, parent, owner) {
  build<RecordKeywordList>(recordObject, 10381, false);
}
RecordKeywordsDetailPage::~RecordKeywordsDetailPage() { clearRows(); }

FieldKeywordsDetailPage::FieldKeywordsDetailPage(AnynodeContainer& fieldObject, IWindow* parent, IWindow* owner)
    : KeywordsDetailPage(windowId, parent, owner) {
  // The last argument hides the DFT row for a field without a name; a named field shows its DFT
  // like any other keyword.
  build<FieldKeywordList>(fieldObject, 10382,
                          !FieldNode(reinterpret_cast<ND_Field*>(fieldObject.anyNodePtr()->pnode())).isNamed());
}
FieldKeywordsDetailPage::~FieldKeywordsDetailPage() { clearRows(); }
