// The dialog in which the named type lists of a level are edited.
#include <algorithm>
#include <cctype>

#include "platform/classlib/iexception.h"
#include "workbench/actioneditor/actionswin.h"

namespace {

constexpr unsigned long kTypeDialog = 3400, kNameLabel = 3401, kName = 3402, kTypesLabel = 3403, kTypes = 3404,
                        kListsLabel = 3322, kLists = 3320;
constexpr unsigned long kAdd = 3315, kChange = 3316, kDelete = 3317, kTextTypeListsTitle = 1270;

bool isAll(const IString& name) { return name.subString(1, 5) == "<ALL>"; }

std::string upperText(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

TypeListDialog::TypeListDialog(IWindow* owner, ActionsPage* page, LinkedListOfPtrsToStringKeys* lists, int level,
                               const IString& start)
    : EditorDialog(kTypeDialog, owner, page, kTextTypeListsTitle),
      levelLists_(lists),
      level_(level) {
  auto label = [&](unsigned long id, unsigned long textId, unsigned long column, unsigned long row) {
    auto l = std::make_unique<IStaticText>(id, &clientGrid(), this);
    l->setText(editorText(textId));
    clientGrid().addToCell(l.get(), column, row);
    labels_.push_back(std::move(l));
  };
  label(kListsLabel, 1285, 2, 2);
  lists_ = std::make_unique<IListBox>(kLists, &clientGrid(), this);
  clientGrid().addToCell(lists_.get(), 2, 3, 1, 5);
  label(kNameLabel, 3401, 4, 2);
  name_ = std::make_unique<IEntryField>(kName, &clientGrid(), this);
  name_->setLimit(25);
  clientGrid().addToCell(name_.get(), 4, 3);
  label(kTypesLabel, 1295, 4, 5);
  types_ = std::make_unique<IMultiLineEdit>(kTypes, &clientGrid(), this);
  clientGrid().addToCell(types_.get(), 4, 6, 1, 2);
  struct Button {
    unsigned long id, textId, column, row;
  };
  for (const Button& b : {Button{kAdd, 1294, 6, 3}, Button{kChange, 1296, 6, 6}, Button{kDelete, 3317, 6, 7}}) {
    IPushButton& button = addButton(b.id, clientGrid(), b.textId);
    button.disable();
    clientGrid().addToCell(&button, b.column, b.row);
  }
  clientGrid().addToCell(&buildButtonRow(aeid::kTextOk, false), 2, 9, 5, 1);
  clientGrid().setColumnWidth(2, 160, true);
  clientGrid().setColumnWidth(4, 260, true);
  clientGrid().setRowHeight(7, 120, true);
  clientGrid().setRowHeight(10, 10);

  if (levelLists_)
    for (auto* list = static_cast<TypesListItem*>(levelLists_->first()); list;
         list = static_cast<TypesListItem*>(levelLists_->next())) {
      entries_.emplace_back(list->getName(), list->getTypes());
      lists_->addAsLast(list->getName());
    }
  // What may be typed is limited; a longer list read from the file is shown whole.
  unsigned long typesLimit = 2000;
  for (const auto& entry : entries_) typesLimit = std::max<unsigned long>(typesLimit, entry.second.length());
  types_->setLimit(typesLimit);
  filling_ = false;
  handleDialogEvents();
  if (!start.empty())
    if (const unsigned long at = lists_->locateText(start); at != IBaseListControl::notFound) lists_->select(at);
  moveSizeToClient(IRectangle(0, 0, 560, 320));
}

TypeListDialog::~TypeListDialog() { stopDialogEvents(); }

bool TypeListDialog::controlSelected(IControlEvent& event) {
  if (event.controlId() != kLists) return false;
  listSelected();
  return true;
}

void TypeListDialog::listSelected() {
  const unsigned long at = lists_->selection();
  if (at == IBaseListControl::notFound || at >= entries_.size()) return;
  const IString& name = entries_[at].first;
  guard_ = true;
  IString bare = name.subString(2);
  if (const unsigned close = bare.indexOf('>'); close != 0) bare = bare.subString(1, close - 1);
  name_->setText(bare);
  types_->setText(entries_[at].second);
  guard_ = false;
  types_->enable(!isAll(name));
  button(kDelete).enable(!isAll(name));
  button(kAdd).disable();
  button(kChange).disable();
}

bool TypeListDialog::textChanged(IControlEvent& event) {
  if (filling_ || guard_) return false;
  if (event.controlId() == kName) {
    const IString name = IString::strip(name_->text());
    if (name.empty()) {
      for (unsigned long id : {kAdd, kChange, kDelete}) button(id).disable();
    } else {
      const bool all = isAll("<" + name + ">");
      button(kAdd).enable(!all);
      types_->enable(!all);
    }
    return true;
  }
  if (event.controlId() == kTypes) {
    if (!button(kAdd).isEnabled()) button(kChange).enable();
    return true;
  }
  return false;
}

std::string TypeListDialog::normalisedTypes(int level, const std::string& types, std::string& badWord) {
  std::string result;
  std::size_t at = 0;
  while (at < types.size()) {
    const std::size_t start = types.find_first_not_of(" \t\r\n", at);
    if (start == std::string::npos) break;
    std::size_t end = types.find_first_of(" \t\r\n", start);
    if (end == std::string::npos) end = types.size();
    std::string word = types.substr(start, end - start);
    at = end;
    if (level != 2) word = upperText(word);
    bool good = true;
    const std::size_t colons = word.find("::");
    switch (level) {
      case 2:
        // File extensions, file patterns such as "*.RPG", and other lists.
        good = word[0] == '.' || word[0] == '<' || word.rfind("*.", 0) == 0;
        break;
      case 4:
      case 7:
        good = (level != 4 || word[0] == '*') && (colons != std::string::npos ? colons < 10 : word.size() <= 10);
        break;
      default: good = word.size() <= 10; break;
    }
    if (!good) {
      badWord = word;
      return std::string();
    }
    result += (result.empty() ? "" : " ") + word;
  }
  return result;
}

bool TypeListDialog::validate(bool forChange, IString& fullName, IString& types) {
  IString name = IString::strip(name_->text());
  if (name.empty()) {
    showEditorError(this, aeid::kMsgRequired);
    name_->setFocus();
    return false;
  }
  if (name.numWords() > 1) {
    showEditorError(this, aeid::kMsgOneWord, name);
    name_->setFocus();
    return false;
  }
  fullName = "<" + IString::upperCase(name) + ">";
  const unsigned long cursored = lists_->selection();
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].first == fullName && !(forChange && i == cursored)) {
      showEditorError(this, aeid::kMsgDuplicate, fullName);
      name_->setFocus();
      return false;
    }
  const IString typed = IString::strip(types_->text());
  if (typed.empty()) {
    showEditorError(this, aeid::kMsgRequired);
    types_->setFocus();
    return false;
  }
  std::string bad;
  const std::string normal = normalisedTypes(level_, typed.str(), bad);
  if (normal.empty()) {
    showEditorError(this, aeid::kMsgBadType, IString(bad.c_str()));
    types_->setFocus();
    return false;
  }
  types = IString(normal.c_str());
  return true;
}

// After add or change: the field shows the types as kept.
void TypeListDialog::stored(const IString& types) {
  guard_ = true;
  types_->setText(types);
  guard_ = false;
  changed_ = true;
  button(kAdd).disable();
  button(kChange).disable();
  button(kDelete).enable();
}

bool TypeListDialog::addEntry() {
  IString name, types;
  if (!validate(false, name, types)) return true;
  const unsigned long cursored = lists_->selection();
  const unsigned long at = cursored == IBaseListControl::notFound ? entries_.size() : cursored + 1;
  entries_.insert(entries_.begin() + long(at), {name, types});
  lists_->add(at, name);
  lists_->select(at);
  stored(types);
  return true;
}

bool TypeListDialog::changeEntry() {
  const unsigned long cursored = lists_->selection();
  if (cursored == IBaseListControl::notFound) return true;
  IString name, types;
  if (!validate(true, name, types)) return true;
  entries_[cursored].second = types;
  stored(types);
  return true;
}

bool TypeListDialog::deleteEntry() {
  const unsigned long cursored = lists_->selection();
  if (cursored == IBaseListControl::notFound) return true;
  entries_.erase(entries_.begin() + long(cursored));
  lists_->remove(cursored);
  changed_ = true;
  if (lists_->selection() == IBaseListControl::notFound) {
    button(kDelete).disable();
    guard_ = true;
    name_->setText(IString());
    types_->setText(IString());
    guard_ = false;
  }
  return true;
}

bool TypeListDialog::ok() {
  if (changed_ && levelLists_) {
    levelLists_->dltAll();
    for (const auto& [name, types] : entries_) levelLists_->add(new TypesListItem(name, types, 0));
    levelLists_->setChanged(1);
  }
  return EditorDialog::ok();
}
