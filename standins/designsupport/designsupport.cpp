/*
 * Checks the spelling of host names, splits host paths and shows the dialogs around host access,
 * chief among them a tree of servers, libraries and files. A path reads server>library/file;
 * ParsedString takes it apart, and each tree node carries the path down to itself. Opening a
 * server or library node queries its children and hangs them below it, while opening a file node
 * asks for its record formats. A typed path goes through the same opening step, level by level,
 * with each part checked before its node is made.
 */
#include "gui/kapedesign/designsupport.h"

#include "platform/classlib/gui/icontrols.h"

#include <cctype>
#include <cstring>

namespace {

// The cast to unsigned char is needed because isupper and isdigit are undefined for negative
// values, which a plain char can hold. Lower case letters are refused.
bool luChar(char c) { return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '$' || c == '#' || c == '@'; }

// One to eight characters, the first of them not a digit: "A1" passes, "1A" does not.
bool luName(const std::string& n) {
  if (n.empty() || n.size() > 8 || std::isdigit(static_cast<unsigned char>(n[0]))) return false;
  for (char c : n)
    if (!luChar(c)) return false;
  return true;
}

// A server over TCP/IP is named by its host name: labels of letters,
// digits and "-" between dots, at most 63 characters.
bool hostName(const std::string& n) {
  // Leading, trailing and doubled dots are refused because each would leave an empty label between
  // the dots.
  if (n.empty() || n.size() > 63 || n.front() == '.' || n.back() == '.' || n.find("..") != std::string::npos)
    return false;
  for (char c : n)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.')) return false;
  return n.front() != '-';
}

// Where the tree's controls stand in the client canvas.
constexpr long kMargin = 10, kTreeWidth = 260;

}  // namespace

extern "C" bool _isPLUName(const char* name) {
  if (!name) return false;
  const std::string n(name);
  const auto dot = n.find('.');
  // Splits at the first dot, and both halves must pass: "NET.SRV1" does. In "A.B.C" the second
  // half is "B.C", whose dot luName refuses, so that name is left to the host name test below, as
  // is a lower case name such as "myhost".
  if (dot == std::string::npos ? luName(n) : luName(n.substr(0, dot)) && luName(n.substr(dot + 1))) return true;
  return hostName(n);
}

extern "C" bool _isExtendedName(const char* name) {
  if (!name) return false;
  const std::string n(name);
  // The size counts both quotes, so one to eight characters may stand between them; the lower
  // bound of 3 refuses an empty pair of quotes.
  if (n.size() < 3 || n.size() > 10 || n.front() != '"' || n.back() != '"') return false;
  for (std::size_t i = 1; i + 1 < n.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(n[i]);
    // The comparison with a blank also refuses the control characters. As c is unsigned, bytes
    // above 0x7F are not taken for negative values and pass.
    if (c <= ' ' || c == '"' || c == '*' || c == '?' || c == '\'' || c == 0x7F) return false;
  }
  return true;
}

extern "C" bool _isSimpleName(const char* name, int maxLength) {
  if (!name) return false;
  const std::size_t length = std::strlen(name);
  if (length == 0 || length > static_cast<std::size_t>(maxLength)) return false;
  const unsigned char first = static_cast<unsigned char>(name[0]);
  // The underscore and the dot are allowed from the second character on: "A_1.B" passes, "_A1"
  // does not.
  if (std::isdigit(first) || first == '_' || first == '.') return false;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (!(std::isalnum(c) || c == '$' || c == '#' || c == '@' || c == '_' || c == '.')) return false;
  }
  return true;
}

// "SRV>LIB/FILE" gives the three parts. Without ">" the whole text is the server, and the library
// and file stay empty; without "/" only the file does. A second slash remains in the file part:
// "SRV>LIB/A/B" gives "A/B".
ParsedString::ParsedString(const std::string& path) {
  const auto gt = path.find('>');
  server_ = path.substr(0, gt);
  if (gt == std::string::npos) return;
  const std::string rest = path.substr(gt + 1);
  const auto slash = rest.find('/');
  library_ = rest.substr(0, slash);
  if (slash != std::string::npos) file_ = rest.substr(slash + 1);
}

XXStatusDialog::XXStatusDialog(IWindow* owner, const std::string& title, const std::string& text)
    : IFrameWindow(0, nullptr, owner, IRectangle(0, 0, 320, 90), dialogStyle, title) {
  setObjectName("statusdialog");
  text_ = std::make_unique<IStaticText>(1, this, this, IRectangle(), text);
  setClient(text_.get());
  const IRectangle desktop = IWindow::desktopRect();
  moveTo(IPoint((desktop.width() - 320) / 2, (desktop.height() - 90) / 2));
}

XXStatusDialog::~XXStatusDialog() = default;

unsigned long XXStatusDialog::run() { return showModally(); }

void XXStatusDialog::finish() {
  // Ends the modal loop that run() waits in. Outside that loop there is nothing to dismiss, so the
  // call does nothing.
  if (isModal()) dismiss(0);
}

HostImportWizard::HostImportWizard(IWindow* owner)
    : IFrameWindow(kWizardId, nullptr, owner, IRectangle(0, 0, 420, 170), dialogStyle, "Host Import Wizard") {
  setObjectName("hostimportwizard");
  canvas_ = std::make_unique<ICanvas>(kWizardId + 2, this, this);
  setClient(canvas_.get());
  text_ = std::make_unique<IStaticText>(kWizardId + 3, canvas_.get(), this, IRectangle(kMargin, 10, 410, 90),
                                        "The wizard imports the record formats of a host display file as parts "
                                        "of the parts catalog. Its further pages are not part of this library.");
  text_->setMultiLine();
  close_ = std::make_unique<IPushButton>(kCloseId, canvas_.get(), this, IRectangle(kMargin, 100, kMargin + 100, 130),
                                         "Close");
  // The handler must be in place before showModally() below, which runs the dialog from within the
  // constructor; otherwise the Close button would have no effect.
  ICommandHandler::handleEventsFor(this);
  const IRectangle desktop = IWindow::desktopRect();
  moveTo(IPoint((desktop.width() - 420) / 2, (desktop.height() - 170) / 2));
  close_->setFocus();
  showModally();
}

HostImportWizard::~HostImportWizard() { ICommandHandler::stopHandlingEventsFor(this); }

bool HostImportWizard::command(ICommandEvent& event) {
  if (event.commandId() != kCloseId && event.commandId() != 2) return false;
  dismiss(0);
  return true;
}

HostTreeNode::HostTreeNode(int level, const std::string& name, const std::string& path)
    : IContainerObject(name), level_(level), path_(path) {}

CommonHostTree::CommonHostTree(IWindow* owner, const std::string& title, const std::vector<std::string>& servers,
                               const std::string& goText)
    : IFrameWindow(0, nullptr, owner, IRectangle(0, 0, 850, 520), defaultStyle(), title) {
  canvas_ = std::make_unique<ICanvas>(24044, this, this);
  setClient(canvas_.get());
  pathLabel_ = std::make_unique<IStaticText>(24002, canvas_.get(), this, IRectangle(kMargin, 10, kMargin + 200, 30),
                                             "Host path");
  path_ = std::make_unique<IEntryField>(kPathId, canvas_.get(), this, IRectangle(kMargin, 32, kMargin + kTreeWidth, 58));
  path_->setObjectName("hostpath");
  go_ = std::make_unique<IPushButton>(kGoId, canvas_.get(), this,
                                      IRectangle(kMargin + kTreeWidth + 8, 32, kMargin + kTreeWidth + 90, 58), goText);
  tree_ = std::make_unique<IContainerControl>(kTreeId, canvas_.get(), this,
                                              IRectangle(kMargin, 90, kMargin + kTreeWidth, 420));
  tree_->setObjectName("hosttree");
  tree_->showTreeView();
  for (const std::string& server : servers) {
    // nodes_ owns the nodes and the container gets bare pointers. The vector may move its
    // unique_ptrs as it grows, but the nodes keep their addresses.
    nodes_.push_back(std::make_unique<HostTreeNode>(0, server, server));
    tree_->addObject(nodes_.back().get());
  }
  ICommandHandler::handleEventsFor(this);
  IContainerHandler::handleEventsFor(this);
}

CommonHostTree::~CommonHostTree() {
  IContainerHandler::stopHandlingEventsFor(this);
  ICommandHandler::stopHandlingEventsFor(this);
  // The container still points at nodes owned by nodes_. It is emptied here, in the destructor's
  // body, because the members are still alive at this point.
  if (tree_) tree_->removeAllObjects();
}

HostTreeNode* CommonHostTree::selectedNode() const { return dynamic_cast<HostTreeNode*>(tree_->cursoredObject()); }

// Finds or creates: an existing child with the same text is returned, so listing a node again or
// going to a path twice adds no duplicates. A null parent stands for the top of the tree.
HostTreeNode* CommonHostTree::child(HostTreeNode* parent, int level, const std::string& name) {
  for (IContainerObject* o : tree_->childrenOf(parent))
    if (o->iconText().str() == name) return static_cast<HostTreeNode*>(o);
  // The separator depends on the level: "SRV" becomes "SRV>LIB" at level 1 and "SRV>LIB/FILE" at
  // level 2, the form ParsedString reads.
  const std::string path = parent ? parent->path() + (level == 1 ? ">" : "/") + name : name;
  nodes_.push_back(std::make_unique<HostTreeNode>(level, name, path));
  tree_->addObject(nodes_.back().get(), parent);
  return nodes_.back().get();
}

void CommonHostTree::openNode(HostTreeNode* node) {
  if (!node) return;
  // A file has no children in the tree, so the listed flag is not consulted and its formats are
  // requested at each opening.
  if (node->level() == 2) {
    retrieveRecordFormats(node);
    return;
  }
  if (node->listed) return;
  // Set before the query so that an expansion event arriving meanwhile, or from expand() at the
  // end, does not start a second listing. A failed query clears it again, and the next opening
  // retries.
  node->listed = true;
  const ParsedString parts(node->path());
  unsigned long code = 0;
  hostOperationStarted();
  // A server's children are all its libraries.
  const std::string path = node->level() == 0 ? node->path() + ">*ALL" : node->path();
  const std::string children = queryChildren(node->level() + 1, parts.server(), path, code);
  hostOperationEnded();
  if (code) {
    node->listed = false;
    showHostError(code);
    return;
  }
  // "0/0 " and the names, each followed by a blank.
  std::string names = children.rfind("0/0 ", 0) == 0 ? children.substr(4) : children;
  std::size_t at = 0;
  while (at < names.size()) {
    // "0/0 LIB1 LIB2 " yields LIB1 and LIB2. When no blank follows the last name, end is npos;
    // substr then cuts at the end of the text, and the loop breaks after that name.
    const std::size_t end = names.find(' ', at);
    const std::string name = names.substr(at, end - at);
    if (!name.empty()) child(node, node->level() + 1, name);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  tree_->expand(node);
}

// Each check returns before a node is made for the refused part, but nodes already opened for
// earlier parts stay in the tree.
void CommonHostTree::goToPath(const std::string& path) {
  const ParsedString parts(path);
  std::string library = parts.library();
  if (const int rc = validateName(1, parts.server())) return showNameError(rc, 1, parts.server());
  HostTreeNode* server = child(nullptr, 0, parts.server());
  if (library.empty()) return openNode(server);
  // Special values skip the entry check and are used as the library's name as they stand.
  if (!isSpecialLibraryValue(library))
    if (const int rc = validateEntry(2, library)) return showNameError(rc, 2, library);
  // Opened before child() looks for the library, so that a listed library is found rather than
  // added. One that the listing lacks is still added.
  openNode(server);
  HostTreeNode* lib = child(server, 1, library);
  if (parts.file().empty()) return openNode(lib);
  if (const int rc = validateEntry(3, parts.file())) return showNameError(rc, 3, parts.file());
  openNode(lib);
  HostTreeNode* file = child(lib, 2, parts.file());
  tree_->setCursor(file);
  openNode(file);
}

bool CommonHostTree::command(ICommandEvent& event) {
  if (event.commandId() == kGoId) {
    goToPath(path_->text().str());
    return true;
  }
  return false;
}

bool CommonHostTree::enter(IContainerEvent& event) {
  if (event.container() != tree_.get()) return false;
  // An object that is no HostTreeNode casts to null, which openNode ignores.
  openNode(dynamic_cast<HostTreeNode*>(event.object()));
  return true;
}

bool CommonHostTree::treeExpanded(IContainerEvent& event) {
  if (event.container() != tree_.get()) return false;
  auto* node = dynamic_cast<HostTreeNode*>(event.object());
  // Files are left out, so expanding one does not request its record formats; enter does.
  // Returning false leaves the event unclaimed.
  if (node && node->level() < 2 && !node->listed) openNode(node);
  return false;
}

bool CommonHostTree::selectedChanged(IContainerEvent& event) {
  if (event.container() != tree_.get()) return false;
  updateSelectionPath();
  return false;
}
