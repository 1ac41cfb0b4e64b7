#include "forms/formclient/client/lowerpages.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <type_traits>

#include "base/toolbase.h"
#include "forms/formclient/containers/room.h"
#include "forms/formclient/design/room.h"
#include "forms/formclient/views/room.h"
#include "forms/formmodel/constants.h"
#include "forms/formmodel/typedtext.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/strings.h"

namespace {

// Frame commands before which the comments are written back.
constexpr unsigned long kSaveCommand = 16, kSaveCommand2 = 4170;

bool isCommentNode(const anynode* node) {
  if (!node) return false;
  switch (node->nodeType) {
    case NT_FILE: case NT_RECORD: case NT_FIELD: case NT_GROUP: return true;
    default: return false;
  }
}

}  // namespace

anynode* selectedNodeOf(const INotificationEvent& event) {
  if (event.notificationId() != MNotifier::GotFocus) return nullptr;
  // A focus notice carries the viewer of the focused node (the properties
  // entries and the outline handler both send one).
  auto* viewer = reinterpret_cast<AnynodeViewer*>(event.eventData());
  return viewer && viewer->anyNodePtr() ? viewer->anyNodePtr()->pnode() : nullptr;
}

// ---- the watch over the shown node -----------------------------------------------------

void ShownNodeWatch::watch(anynode* node, AnynodeObserver& page) {
  clear();
  if (!node) return;
  object = std::make_unique<AnyNode>(node, &page);
  // The parent announces the deletion of a child with the child's kind.
  deleted = 0;
  switch (node->nodeType) {
    case NT_RECORD: deleted = changeid::kRecordDeleted; break;
    case NT_FIELD: deleted = changeid::kFieldDeleted; break;
    case NT_KEYWORD: deleted = changeid::kKeywordDeleted; break;
    case NT_HELP: deleted = changeid::kHelpDeleted; break;
    case NT_KEY: deleted = changeid::kKeyDeleted; break;
    case NT_GROUP: deleted = changeid::kGroupDeleted; break;
    default: return;
  }
  anynode* owner = object->parentNode();
  if (!owner) return;
  parent = std::make_unique<NodeObserver>(page, owner, 1);
  parent->addEventId(deleted);
}

void ShownNodeWatch::clear() {
  deleted = 0;
  parent.reset();
  object.reset();
}

void ShownNodeWatch::drop() {
  retiredParent = std::move(parent);
  retiredObject = std::move(object);
}

bool ShownNodeWatch::deletes(MNotifier::ChangeId change, const MNotifier::MNotificationData* data) const {
  return object && data && data->data == object->pnode() && deleted && change == deleted;
}

// ---- node text page -------------------------------------------------------------------------

NodeTextPage::NodeTextPage(unsigned long id, IWindow* parent, IWindow* owner)
    : EditablePage(id, parent, owner, true), text_(id, this, this) {
  text_.setReadOnly(true);
  // The source's text form, in the designer's fixed font.
  setFont(CommonView::defaultFixedFont());
  text_.setFont(CommonView::defaultFixedFont());
  placeTextWindow(&text_);
  setHelpId(helpPanel);
  text_.setHelpId(helpPanel);
  CommonView::observeSelectNotificationsWith(*this);
  UserMessageHandler::handleEventsFor(this);
}

NodeTextPage::~NodeTextPage() {
  UserMessageHandler::stopHandlingEventsFor(this);
  CommonView::stopObservingSelectNotificationsWith(*this);
  watch.clear();
}

IObserver& NodeTextPage::dispatchNotificationEvent(const INotificationEvent& event) {
  if (anynode* selected = selectedNodeOf(event); selected && selected != node) showNode(selected);
  return *this;
}

int NodeTextPage::reload(int) {
  refresh();
  return 1;
}

int NodeTextPage::update(MNotifier::ChangeId change, MNotifier::MNotificationData* data) {
  if (!watch.active()) return 0;
  if (watch.deletes(change, data)) {
    watch.drop();
    showNode(nullptr);
    return 1;
  }
  // A file, record or group hands the change on to update(), which
  // refreshes as well.
  switch (node->nodeType) {
    case NT_FILE: case NT_RECORD: case NT_RECLST: case NT_GROUP: return 0;
    default: break;
  }
  update();
  return 1;
}

void NodeTextPage::update() {
  // One refresh for a cascade of changes: it runs when their notices are out.
  UserMessageHandler::post(this, kNodeTextRefresh);
}

bool NodeTextPage::userMessage(IEvent& event) {
  if (event.eventId() == kMouseActivate) return false;
  removeUserMessages(this, kNodeTextRefresh, kLastUserMessage);
  refresh();
  return false;
}

void NodeTextPage::showNode(anynode* shown) {
  node = shown;
  watch.watch(shown, *this);
  if (enabled) refresh();
}

void NodeTextPage::refresh() {
  // A node deleted since it was selected is shown no more.
  if (node && (node->nodeFlags & ND_DROPPED)) node = nullptr;
  std::unique_ptr<AnyNode> object(node ? CreateNode(node) : nullptr);
  text_.setText(object ? IString(textForWindows(object->asString().str())) : IString());
}

void NodeTextPage::enableView(int on) {
  const bool was = enabled != 0;
  enabled = on == 1 ? 1 : 0;
  if (enabled && !was) refresh();
  if (!enabled) text_.setText(IString());
}

// ---- comments page --------------------------------------------------------------------------

std::vector<std::string> wrapCommentLine(const std::string& line, std::size_t width) {
  std::vector<std::string> pieces;
  if (width == 0) return pieces;
  // The second byte of a double-byte character (the run is counted from
  // the line's start).
  auto continuation = [&line](std::size_t at) {
    return at < line.size() && textclass::at(line, static_cast<int>(at) + 1) == textclass::trailByte;
  };
  std::size_t start = 0;
  while (line.size() - start > width) {
    // The first word that ends beyond the width, and the end of the one before.
    std::size_t at = start, lastFit = start, wordStart = start, wordEnd = start;
    while (at < line.size()) {
      while (at < line.size() && line[at] == ' ') ++at;
      wordStart = at;
      while (at < line.size() && line[at] != ' ') ++at;
      wordEnd = at;
      if (wordEnd - start > width) break;
      lastFit = wordEnd;
    }
    if (wordEnd - wordStart > width || lastFit == start) {
      if (wordStart > start && wordEnd - wordStart <= width) {
        start = wordStart;  // only blanks before the word
        continue;
      }
      std::size_t length = width;
      while (length > 1 && continuation(start + length)) --length;
      pieces.push_back(line.substr(start, length));
      start += length;
    } else {
      pieces.push_back(line.substr(start, lastFit - start));
      start = wordStart;
    }
  }
  pieces.push_back(line.substr(start));
  return pieces;
}

CommentsPage::CommentsPage(unsigned long id, IWindow* parent, IWindow* owner)
    : EditablePage(id, parent, owner, false), edit_(id, this, this) {
  edit_.setObjectName(editName);
  setFont(CommonView::defaultFixedFont());
  edit_.setFont(CommonView::defaultFixedFont());
  placeTextWindow(&edit_);
  edit_.disable();
  focus.handleEventsFor(&edit_);
  CommonView::observeSelectNotificationsWith(*this);
}

CommentsPage::~CommentsPage() {
  CommonView::stopObservingSelectNotificationsWith(*this);
  comments.reset();
  focus.stopHandlingEventsFor(&edit_);
}

bool CommentsPage::Focus::gotFocus(IControlEvent&) {
  if (!page.shown) page.showComments();
  return false;
}

bool CommentsPage::Focus::lostFocus(IControlEvent&) {
  page.applyComments();
  return false;
}

IObserver& CommentsPage::dispatchNotificationEvent(const INotificationEvent& event) {
  if (anynode* node = selectedNodeOf(event))
    if (!comments || comments->pnode() != node) showNode(node);
  return *this;
}

void CommentsPage::selectAll(int on) {
  const unsigned long at = edit_.cursorPosition();
  if (on) edit_.selectRange(0, IMultiLineEdit::endOfText);
  else edit_.selectRange(at, at);
}

void CommentsPage::showNode(anynode* node) {
  applyComments();
  comments.reset();
  if (isCommentNode(node)) {
    std::unique_ptr<AnyNode> object(CreateNode(node));
    if (auto* withComments = dynamic_cast<AnyNodeWithComments*>(object.get())) {
      object.release();
      comments.reset(withComments);
    }
  }
  shown = 0;
  edit_.enable(comments != nullptr);
  showComments();
}

void CommentsPage::showComments() {
  std::string text;
  if (comments)
    for (unsigned i = 0;; ++i) {
      std::string line = comments->comment(i).str();
      if (line.empty()) break;
      if (line == " ") line.clear();
      DString plain(IString(line.c_str()));
      plain.removeShiftOutInChar();
      text += (i ? "\n" : "") + textForWindows(plain.str());
    }
  edit_.setText(IString(text.c_str()));
  filled = IString(edit_.text()).str();
  shown = 1;
}

int CommentsPage::applyComments() {
  if (!comments) return 0;
  // The comments of a node deleted meanwhile have nowhere to go.
  if (comments->pnode() && (comments->pnode()->nodeFlags & ND_DROPPED)) return 0;
  const std::string text = IString(edit_.text()).str();
  if (text == filled) return 0;
  const std::size_t width = comments->commentLength();
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    // The records hold the workstation's code page, and the width counts
    // its bytes: a character it has no form for is refused, and the
    // comments stay as they were.
    std::string held;
    if (!typedTextForRecords(doubleByteRunsForRecords(line).c_str(), held)) return 0;
    if (held.size() <= width) lines.push_back(held);
    else
      for (const std::string& piece : wrapCommentLine(held, width)) lines.push_back(piece);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  filled = text;
  comments->removeAllComments();
  for (const std::string& line : lines) comments->addComment(IString(line.c_str()));
  return 1;
}

void CommentsPage::enableView(int on) {
  if (on) {
    if (!shown) showComments();
    return;
  }
  shown = applyComments() ? 0 : 1;
}

bool CommentsPage::commandToExecute(unsigned long command) {
  if (command == kSaveCommand || command == kSaveCommand2) {
    applyComments();
    return true;
  }
  return EditablePage::commandToExecute(command);
}

// ---- error list page ------------------------------------------------------------------------

SourcePageListEntries bindSourcePageList(const char* library) {
  SourcePageListEntries bound;
  try {
    // Style 0: a failure throws, and nothing is shown but the problem's text.
    static std::map<std::string, std::unique_ptr<DynamicLinkLibrary>> loaded;
    std::unique_ptr<DynamicLinkLibrary>& held = loaded[library];
    if (!held) held = std::make_unique<DynamicLinkLibrary>(library, 0);
    const auto entry = [&](const char* name, auto& fn) {
      void (*proc)() = nullptr;
      held->LoadProc(name, proc, 0);
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(proc);
    };
    entry(sourcepagelist::kCreate, bound.create);
    entry(sourcepagelist::kSetView, bound.setView);
    entry(sourcepagelist::kPopulate, bound.populate);
    entry(sourcepagelist::kCommand, bound.command);
  } catch (const ExcInfo& failure) {
    bound = SourcePageListEntries();
    bound.problem = MsgInfo(failure, MsgInfo::resourceLibrary, kUtilityMessages, kUtilityPrefix, 0, 0).text().str();
  }
  return bound;
}

namespace {

// The designer's own error list, bound once.
const SourcePageListEntries& sourcePageList() {
  static const SourcePageListEntries entries = bindSourcePageList(sourcepagelist::kLibrary);
  return entries;
}

}  // namespace

ErrorListPage::ErrorListPage(unsigned long id, IWindow* parent, IWindow* owner)
    : ErrorListPage(id, parent, owner, sourcePageList()) {}

ErrorListPage::ErrorListPage(unsigned long id, IWindow* parent, IWindow* owner, const SourcePageListEntries& bound)
    : UtilityNotebookPage(id, parent, owner), entries(bound) {
  if (entries.bound()) container.reset(entries.create(id, this, this));
  if (!container) {
    // The plain list stands in, and the information area says why.
    list = std::make_unique<IListBox>(id, this, this);
    rowsHandler.handleEventsFor(this);
    tellWhyPlain();
  }
  setHelpId(helpPanel);
  addToCell(shownList(), 1, 1);
  setColumnWidth(1, 0, true);
  setRowHeight(1, 0, true);
  focusHandler.handleEventsFor(shownList());
}

ErrorListPage::~ErrorListPage() {
  focusHandler.stopHandlingEventsFor(shownList());
  if (list) rowsHandler.stopHandlingEventsFor(this);
  if (LumoClientWindow::focusedpage == this) LumoClientWindow::focusedpage = nullptr;
}

void ErrorListPage::tellWhyPlain() const {
  if (!entries.problem.empty()) CommonView::displayFrameMessage(IString(entries.problem.c_str()));
}

IWindow* ErrorListPage::shownList() const { return container ? container.get() : static_cast<IWindow*>(list.get()); }

bool ErrorListPage::commandToExecute(unsigned long command) {
  // The default runs the command as the outline would; what the outline had
  // no use for (its answer 0) goes to the list, and what the list does not
  // take either goes on to the frame.
  const bool taken = CommonLumoPage::commandToExecute(command);
  if (taken && outlineAnswer != 0) return true;
  if (container && entries.command(container.get(), command, CommonView::handle().asUnsigned())) {
    if (taken) outlineAnswer = 1;
    return true;
  }
  return taken;
}

bool ErrorListPage::Rows::enter(IControlEvent& event) {
  if (!page.list || event.controlWindow() != page.list.get()) return false;
  const unsigned long at = page.list->selection();
  return at != IBaseListControl::notFound && page.goToMessage(at);
}

int ErrorListPage::goToMessage(unsigned long row) {
  if (!source || row >= lineNumbers.size()) return 0;
  source->flipTo();
  source->doit(IString(("FIND LINE " + std::to_string(lineNumbers[row] ? lineNumbers[row] : 1)).c_str()));
  return 1;
}

std::vector<std::string> errorRowsOf(const std::string& eventsFile, std::vector<unsigned long>* lineNumbers) {
  std::vector<std::string> rows;
  if (eventsFile.empty()) return rows;
  std::ifstream in(eventsFile, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // ERROR 1 file type line line column line column ID letter severity characters text
    std::istringstream words(line);
    std::string word, lineNumber, id;
    std::vector<std::string> fields;
    while (fields.size() < 13 && words >> word) fields.push_back(word);
    if (fields.size() < 13 || fields[0] != "ERROR") continue;
    std::string text;
    std::getline(words, text);
    if (const std::size_t start = text.find_first_not_of(' '); start != std::string::npos) text = text.substr(start);
    else text.clear();
    rows.push_back(fields[9] + " line " + fields[4] + ": " + text);
    if (lineNumbers) lineNumbers->push_back(std::strtoul(fields[4].c_str(), nullptr, 10));
  }
  return rows;
}

void ErrorListPage::show(SourceEditViewX* page, const std::string& eventsFile) {
  source = page;
  events = eventsFile;
  lineNumbers.clear();
  lines.clear();
  if (container) {
    entries.setView(container.get(), page);
    entries.populate(container.get(), eventsFile.c_str());
    return;
  }
  // Told again with each fill: the page may be made before the frame shows
  // its information area.
  tellWhyPlain();
  lines = errorRowsOf(eventsFile, &lineNumbers);
  list->removeAll();
  for (const std::string& row : lines) list->addAsLast(IString(row.c_str()));
}

// ---- web settings page ------------------------------------------------------------------

NodeWebSettingsPage::NodeWebSettingsPage(unsigned long id, IWindow* parent, IWindow* owner)
    : EditablePage(id, parent, owner, true) {
  // Without a panel the refresh button keeps its place at the top left.
  setColumnWidth(2, 0, true);
  setRowHeight(2, 0, true);
  CommonView::observeSelectNotificationsWith(*this);
}

NodeWebSettingsPage::~NodeWebSettingsPage() {
  CommonView::stopObservingSelectNotificationsWith(*this);
  showNode(nullptr);
}

int NodeWebSettingsPage::update(MNotifier::ChangeId change, MNotifier::MNotificationData* data) {
  if (!watch_.active()) return 0;
  if (watch_.deletes(change, data)) {
    if (selected_ == node_) selected_ = nullptr;
    watch_.drop();
    showNode(nullptr);
    return 1;
  }
  if (node_->nodeType == NT_RECLST || node_->nodeType == NT_GROUP) return 0;
  // The changes the settings or the name of the node can show.
  const bool shown = (change >= 1027 && change <= 1029) || (change >= 1062 && change <= 1065) ||
                     (change >= 1070 && change <= 1078) || change == changeid::kDescendChanged;
  if (!shown) return 0;
  // A field whose usage changed gets its list filled again: the settings
  // the new usage has no use for go and those it had before come back.
  const char usage = usageNow();
  auto* fieldView = dynamic_cast<FieldWebSettingsView*>(panel_.get());
  if (fieldView && usage != usage_) {
    usage_ = usage;
    fieldView->fill(1);
  } else if (panel_) {
    panel_->refresh();
  }
  return 1;
}

char NodeWebSettingsPage::usageNow() const {
  if (!node_ || node_->nodeType != NT_FIELD) return 'N';
  return FieldNode(reinterpret_cast<ND_Field*>(node_)).fieldUsage();
}

IObserver& NodeWebSettingsPage::dispatchNotificationEvent(const INotificationEvent& event) {
  if (anynode* node = selectedNodeOf(event)) {
    selected_ = node;
    if (enabled_ && node != this->node()) showNode(node);
  }
  return *this;
}

void NodeWebSettingsPage::enableView(int on) {
  enabled_ = on;
  // A node deleted since it was selected is shown no more.
  if (selected_ && (selected_->nodeFlags & ND_DROPPED)) selected_ = nullptr;
  if (on && (selected_ != node() || !panel_)) showNode(selected_);
}

void NodeWebSettingsPage::disableView() {
  enabled_ = 0;
  if (panel_) removeFromCell(panel_.get());
  panel_.reset();
}

void NodeWebSettingsPage::showNode(anynode* node) {
  if (node == node_ && panel_) return;
  if (panel_) removeFromCell(panel_.get());
  panel_.reset();
  if (node != node_ || !watch_.active()) watch_.watch(node, *this);
  const bool another = node != node_;
  node_ = node;
  if (another) usage_ = usageNow();
  // A logically deleted node has no settings to show.
  if (!node || (node->nodeFlags & ND_DROPPED)) return;
  switch (node->nodeType) {
    case NT_FILE:
      panel_ = std::make_unique<FileWebSettingsView>(this, this, reinterpret_cast<ND_File*>(node));
      break;
    case NT_RECORD: {
      auto* record = reinterpret_cast<ND_Record*>(node);
      const unsigned char kind = QryRecType(record);
      if (kind != REC_SFL && kind != REC_SFLMSG) panel_ = std::make_unique<RecordWebSettingsView>(this, this, record);
      break;
    }
    case NT_FIELD: {
      // Made again for the same field (the tab came back), the view starts
      // from the usage the page saw last, so a change made meanwhile counts.
      auto view = std::make_unique<FieldWebSettingsView>(this, this, new FieldNode(reinterpret_cast<ND_Field*>(node)));
      view->startFromUsage(usage_);
      usage_ = usageNow();
      panel_ = std::move(view);
      break;
    }
    default:
      break;
  }
  if (!panel_) return;
  placeTextWindow(panel_.get());
  panel_->fill(1);
}

int NodeWebSettingsPage::reload(int) {
  if (panel_) panel_->refresh();
  else showNode(selected_);
  return 1;
}
