// The prompt notebook and its pages, and the option texts they read and write.
#include <algorithm>

#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/itoolbar.h"
#include "platform/classlib/iexception.h"
#include "comm/hostquery/promptkit.h"

namespace {

constexpr unsigned long kOk = 1, kCancel = 2, kHelp = 3;
constexpr unsigned long kExtraButton = 105;

bool plainChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("$#@_.*/+-,").find(c) != std::string_view::npos;
}

// One word of a value from position i (at a non-blank): its text, and
// whether it is a closed quoted string or a run of plain characters.
struct Word {
  std::string text;
  bool safe;
};

Word nextWord(const std::string& s, size_t& i) {
  const size_t start = i;
  if (s[i] == '\'') {
    ++i;
    while (i < s.size()) {
      if (s[i] == '\'' && i + 1 < s.size() && s[i + 1] == '\'') {
        i += 2;
      } else if (s[i] == '\'') {
        ++i;
        break;
      } else {
        ++i;
      }
    }
    const bool closed = i - start >= 2 && s[i - 1] == '\'' && (i == s.size() || s[i] == ' ');
    if (closed) return {s.substr(start, i - start), true};
    if (i > start + 1 && s[i - 1] == '\'' ) {
      // text behind the closing apostrophe: the word runs on to a blank
      while (i < s.size() && s[i] != ' ') ++i;
      return {s.substr(start, i - start), false};
    }
    return {s.substr(start), false};  // never closed: the rest is one word
  }
  bool plain = true;
  while (i < s.size() && s[i] != ' ') plain = plainChar(s[i++]) && plain;
  return {s.substr(start, i - start), plain};
}

IString upper(IString s) { return s.upperCase(); }

}  // namespace

std::vector<std::pair<IString, IString>> splitOptionText(const IString& text) {
  std::vector<std::pair<IString, IString>> parms;
  const std::string& s = text.str();
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    const size_t start = i;
    while (i < s.size() && s[i] != '(' && s[i] != ' ') ++i;
    const std::string keyword = s.substr(start, i - start);
    std::string value;
    if (i < s.size() && s[i] == '(') {
      int depth = 1;
      bool quoted = false;
      size_t j = i + 1;
      for (; j < s.size(); ++j) {
        const char c = s[j];
        if (c == '\'') quoted = !quoted;
        if (!quoted && c == '(') ++depth;
        if (!quoted && c == ')' && --depth == 0) break;
      }
      value = s.substr(i + 1, j - i - 1);
      i = j < s.size() ? j + 1 : j;
    }
    if (!keyword.empty()) parms.emplace_back(IString(keyword), IString(value));
  }
  return parms;
}

IString safeCommandValue(const IString& value) {
  const std::string& s = value.str();
  std::string out;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == ' ') {
      ++i;
      continue;
    }
    Word w = nextWord(s, i);
    if (!out.empty()) out += ' ';
    if (w.safe) {
      out += w.text;
    } else {
      out += '\'';
      for (char c : w.text) out += c == '\'' ? std::string("''") : std::string(1, c);
      out += '\'';
    }
  }
  return IString(out);
}

bool isQuotedText(const IString& text) {
  const std::string& s = text.str();
  if (s.size() < 2 || s.front() != '\'' || s.back() != '\'') return false;
  size_t i = 0;
  const Word w = nextWord(s, i);
  return w.safe && i == s.size();
}

std::vector<IString> quotedWords(const IString& value) {
  const std::string& s = value.str();
  std::vector<IString> words;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == ' ') {
      ++i;
      continue;
    }
    words.emplace_back(nextWord(s, i).text);
  }
  return words;
}

// ---------------------------------------------------------------------------

MrwPageNotebook::MrwPageNotebook(unsigned long pageId, IWindow* parent, MrwNotebook* notebook,
                                 unsigned long tabTextId)
    : IMultiCellCanvas(pageId, parent), notebook_(notebook) {
  IString tab;
  try {
    if (notebook->mriDll()) tab = notebook->mriDll()->loadString(tabTextId);
  } catch (const IException&) {
  }
  setColumnWidth(1, 10);
  setColumnWidth(2, 0, true);
  setColumnWidth(3, 10);
  notebook->addPage(this, tab);
}

MrwPageNotebook::~MrwPageNotebook() {
  while (!owned_.empty()) owned_.pop_back();
}

int MrwPageNotebook::controlCount() const {
  int n = 0;
  while (n < kMaxControls && controls_[n]) ++n;
  return n;
}

void MrwPageNotebook::place(UIparm* control) {
  if (placed_ >= kMaxControls) return;
  owned_.emplace_back(control);
  ++placed_;
}

// Control i stands in row 2i+3; the row above it may take a group's title.
// They are placed once they are complete, so each cell takes its full size.
void MrwPageNotebook::initPageNotebook() {
  for (int i = 0; i < placed_ && i < int(owned_.size()); ++i)
    if (auto* c = dynamic_cast<UIparm*>(owned_[size_t(i)].get()))
      addToCell(c, 2, unsigned(2 * i + 3));
  setRowHeight(unsigned(2 * placed_ + 3), 0, true);
}

void MrwPageNotebook::groupLayout(const char* title, int first, int last) {
  const IString text(title ? title : "");
  groups_.push_back({text, {first, last}});
  IWindow* window = nullptr;
  if (title) {
    auto* box = new IGroupBox(0, this, this, IRectangle(), text);
    owned_.emplace_back(box);
    frameGroup(box, first, last);
    window = box;
  } else {
    // An invisible group: a narrow gap above its first control.
    auto* gap = new IStaticText(0, this, this, IRectangle(), text);
    owned_.emplace_back(gap);
    addToCell(gap, 2, unsigned(2 * first + 2));
    setRowHeight(unsigned(2 * first + 2), 6);
    window = gap;
  }
  if (groupWindows_.size() < size_t(kMaxGroups)) groupWindows_.push_back(window);
}

void MrwPageNotebook::groupNoBox(int first, int last) { groupLayout(nullptr, first, last); }

IWindow* MrwPageNotebook::groupWindow(int slot) const {
  return slot >= 0 && size_t(slot) < groupWindows_.size() ? groupWindows_[size_t(slot)] : nullptr;
}

int MrwPageNotebook::verify() {
  for (int i = 0; i < controlCount(); ++i)
    if (controls_[i]->isEnabled() && !controls_[i]->verifyValue()) return 0;
  return 1;
}

const IString& MrwPageNotebook::groupTitle(int control) const {
  static const IString none;
  for (const auto& g : groups_)
    if (control >= g.second.first && control <= g.second.second) return g.first;
  return none;
}

// ---------------------------------------------------------------------------

struct MrwNotebook::Buttons : ICommandHandler {
  explicit Buttons(MrwNotebook& n) : notebook(n) {}
  bool command(ICommandEvent& event) override {
    if (event.commandId() == kOk) {
      if (notebook.okPressed()) notebook.dismiss(kOk);
      return true;
    }
    if (event.commandId() == kCancel) {
      notebook.dismiss(kCancel);
      return true;
    }
    return event.commandId() == kHelp;
  }
  MrwNotebook& notebook;
};

MrwNotebook::MrwNotebook(unsigned long id, IWindow* owner, const char* title, const char* command,
                         IResourceLibrary* resources, const ISize size, unsigned long, const char*,
                         int flyOverHelp)
    : IFrameWindow(id, nullptr, owner, IRectangle(), dialogStyle, IString(title ? title : "")),
      resources_(resources),
      command_(command ? command : "") {
  auto* client = new IMultiCellCanvas(0, this);
  owned_.emplace_back(client);
  setClient(client);
  pages_ = new INotebook(id, client, client);
  owned_.emplace_back(pages_);
  pages_->setMinimumSize(size);
  client->addToCell(pages_, 2, 2, 1, 1);
  auto* row = new IMultiCellCanvas(0, client, client);
  owned_.emplace_back(row);
  buttonRow_ = row;
  const std::pair<unsigned long, const char*> buttons[] = {{kOk, "OK"}, {kCancel, "Cancel"},
                                                           {kHelp, "Help"}};
  unsigned column = 1;
  for (auto [buttonId, text] : buttons) {
    auto* b = new IPushButton(buttonId, row, row, IRectangle(), text);
    owned_.emplace_back(b);
    b->setMinimumSize(ISize(90, b->minimumSize().height()));
    if (buttonId == kHelp) b->setHelpButton(true);
    if (buttonId == kOk) setDefaultButton(b);
    row->addToCell(b, column, 1);
    row->setColumnWidth(column + 1, 8);
    column += 2;
  }
  row->setColumnWidth(column, 0, true);
  client->addToCell(row, 2, 4);
  client->setColumnWidth(1, 10);
  client->setColumnWidth(2, 0, true);
  client->setColumnWidth(3, 10);
  client->setRowHeight(1, 10);
  client->setRowHeight(2, 0, true);
  client->setRowHeight(3, 8);
  client->setRowHeight(5, 10);
  if (flyOverHelp) {
    // Below the buttons, the fly-over text of the control under the pointer.
    flyOverLine_ = new IStaticText(0, client, client, IRectangle(), IString(" "));
    owned_.emplace_back(flyOverLine_);
    client->addToCell(flyOverLine_, 2, 6);
    client->setRowHeight(7, 10);
    flyOver_ = std::make_unique<IFlyOverHelpHandler>(0, 0);
    flyOver_->setLongTextControl(flyOverLine_);
    flyOver_->handleEventsFor(this);
  }
  buttons_ = std::make_unique<Buttons>(*this);
  buttons_->handleEventsFor(row);
}

MrwNotebook::~MrwNotebook() {
  flyOver_.reset();
  buttons_->stopHandlingEventsFor(buttonRow_);
  for (MrwPageNotebook* page : pageList_) delete page;
  pageList_.clear();
  while (!owned_.empty()) owned_.pop_back();
}

void MrwNotebook::addPage(MrwPageNotebook* page, const IString& tabText) {
  pageList_.push_back(page);
  pages_->addLastPage({tabText, IString()}, page);
}

void MrwNotebook::initMrwNotebook(IString, int) {
  if (pages_->totalPages()) pages_->turnToPage(0);
  // The notebook is as large as its fullest page: every control at its own
  // height, a row for each group title or gap, the tabs and margins.
  ISize need = pages_->minimumSize();
  for (MrwPageNotebook* page : pageList_) {
    long width = 0, height = 60;
    for (int i = 0; i < page->controlCount(); ++i) {
      const ISize s = page->controls_[i]->minimumSize();
      width = std::max(width, long(s.width()) + 40);
      height += long(s.height()) + (page->groupTitle(i).empty() ? 10 : 24);
    }
    need = ISize(std::max(need.width(), width), std::max(need.height(), height));
  }
  pages_->setMinimumSize(need);
  // Each control shows its fly-over text over all of its windows.
  for (UIparm* c : controls()) c->addFlyOverWindow(c);
  moveSizeToClient(IRectangle(IPoint(100, 100), client()->minimumSize()));
}

std::vector<UIparm*> MrwNotebook::controls() const {
  std::vector<UIparm*> all;
  for (MrwPageNotebook* page : pageList_)
    for (int i = 0; i < page->controlCount(); ++i) all.push_back(page->controls_[i]);
  return all;
}

UIparm* MrwNotebook::controlFor(const char* keyword) const {
  for (UIparm* c : controls())
    if (upper(c->keyword()) == upper(IString(keyword))) return c;
  return nullptr;
}

void MrwNotebook::fill(const IString& first, const IString& second) {
  for (UIparm* c : controls()) c->setDefault();
  unclaimed_ = IString();
  for (const IString* text : {&first, &second}) {
    for (const auto& [keyword, value] : splitOptionText(*text)) {
      if (UIparm* c = controlFor(keyword.c_str())) {
        c->setOptions(value);
      } else {
        // A parameter no page edits is kept as it came.
        if (!unclaimed_.empty()) unclaimed_ += " ";
        unclaimed_ += keyword + (value.empty() ? IString() : "(" + value + ")");
      }
    }
  }
  for (UIparm* c : controls()) c->updateDependents();
}

void MrwNotebook::compose(IString& first, IString& second) const {
  IString out;
  for (UIparm* c : controls()) {
    if (!c->isEnabled()) continue;
    IString value = c->parmValue();
    if (value.strip().empty()) continue;
    if (!out.empty()) out += " ";
    out += c->keyword() + "(" + value + ")";
  }
  first = out;
  second = unclaimed_;
}

bool MrwNotebook::okPressed() {
  if (hasCommandLine()) return verify() != 0;
  for (UIparm* c : controls())
    if (c->isEnabled() && !c->verifyValue()) {
      c->setUipFocus();
      return false;
    }
  return true;
}

void MrwNotebook::useCommandLine() {
  if (commandLine_) return;
  auto* client = static_cast<IMultiCellCanvas*>(this->client());
  auto* line = new IMultiLineEdit(0, client, client);
  owned_.emplace_back(line);
  line->setReadOnly();
  line->setWordWrap();
  line->setMinimumSize(ISize(100, 3 * long(line->font().maxCharHeight()) + 10));
  commandLine_ = line;
  extraButton_ = new IPushButton(kExtraButton, client, client, IRectangle(), "Prompt on host");
  owned_.emplace_back(extraButton_);
  extraButton_->hide();
  // Pages over the width of the button row and the extra button; the command
  // line below them; the buttons last.
  client->removeFromCell(pages_);
  client->removeFromCell(buttonRow_);
  client->addToCell(pages_, 2, 2, 2, 1);
  client->addToCell(line, 2, 4, 2, 1);
  client->addToCell(buttonRow_, 2, 5);
  client->setRowHeight(3, 8);
  client->setRowHeight(5, 0);
  client->setRowHeight(6, 10);
  if (flyOverLine_) {
    client->removeFromCell(flyOverLine_);
    client->addToCell(flyOverLine_, 2, 7, 2, 1);
    client->setRowHeight(6, 4);
    client->setRowHeight(8, 10);
  }
  client->setColumnWidth(3, 0);
  client->setColumnWidth(4, 10);
}

IWindow* MrwNotebook::commandLineWindow() const { return commandLine_; }

void MrwNotebook::setDefault() {
  for (UIparm* c : controls()) c->setDefault();
}

void MrwNotebook::setParameters(const IString& parms) {
  for (MrwPageNotebook* page : pageList_) page->setPageParameters(parms, page->id());
}

int MrwNotebook::verify() {
  for (MrwPageNotebook* page : pageList_)
    if (!page->verify()) return 0;
  return 1;
}

IString MrwNotebook::commandString() {
  IString out = command_;
  for (UIparm* c : controls()) {
    if (!c->isEnabled() || c->isDefault()) continue;
    const IString value = c->parmValue();
    if (IString(value).strip().empty()) continue;
    out += " " + c->keyword() + "(" + safeCommandValue(value) + ")";
  }
  return out;
}

void MrwNotebook::setCommand() {
  if (commandLine_) commandLine_->setText(commandString());
}

void MrwNotebook::showNotebook(IString& first, IString& second, IRectangle& rect, int mode) {
  mode_ = mode;
  if (hasCommandLine()) {
    // The controls hold their values already; the command comes back whole,
    // empty when the user cancels.
    if (rect.width() > 0 && rect.height() > 0) moveTo(rect.position());
    setCommand();
    pressedOk_ = showModally() == kOk;
    second = pressedOk_ ? commandString() : IString();
    return;
  }
  fill(first, second);
  if (rect.width() > 0 && rect.height() > 0) moveTo(rect.position());
  pressedOk_ = showModally() == kOk;
  if (pressedOk_) compose(first, second);
}
