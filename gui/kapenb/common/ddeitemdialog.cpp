#include "gui/kapenb/common/ddeitemdialog.h"

#include "gui/kapenb/pageids.h"
#include "platform/classlib/gui/icontrols.h"

#include <algorithm>
#include <utility>

namespace kapenb {

namespace {

constexpr unsigned long kBadFirstName = nbtext::kFirstNameNotValid2, kBadItem = nbtext::kItemMustOneWord,
                        kEntryInList = nbtext::kItemListHoldsEntry;

std::string withoutBlanks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

}  // namespace

DdeItemDialog::DdeItemDialog(CommonNotebook& notebook, unsigned long titleTextId, std::string item,
                             const std::string& namePair, std::string listText)
    : PageModalDialog(notebook, nbid::ddeItemDialog::kPage, titleTextId, {kDdeItemOk, kDdeItemCancel}),
      item_(std::move(item)),
      list_(std::move(listText)) {
  std::string pair = namePair;
  std::replace(pair.begin(), pair.end(), '|', ' ');
  const std::vector<std::string> names = blankWords(pair);
  if (!names.empty()) first_ = names[0];
  if (names.size() > 1) second_ = names[1];
  for (const auto& [id, limit, text] : {std::tuple{kItem, 255ul, item_}, std::tuple{kFirst, 10ul, first_},
                                        std::tuple{kSecond, 10ul, second_}}) {
    if (auto* field = dynamic_cast<IEntryField*>(control(id))) {
      field->setLimit(limit);
      field->setText(IString(text.c_str()));
      selectOnFocus_.handleEventsFor(field);
    }
  }
  useHelpButton(nbid::ddeItemDialog::kHelpButton);
  if (IWindow* field = control(kItem)) field->setFocus();
}

DdeItemDialog::~DdeItemDialog() {
  for (unsigned long id : {kItem, kFirst, kSecond})
    if (IWindow* field = control(id)) selectOnFocus_.stopHandlingEventsFor(field);
}

bool DdeItemDialog::ok() {
  const auto textOf = [this](unsigned long id) {
    IWindow* w = control(id);
    return w ? std::string(w->text()) : std::string();
  };
  const std::string first = textOf(kFirst), second = textOf(kSecond), item = textOf(kItem);
  if (partNameMessage(nullptr, strippedOfSpaces(first)) != 0) {
    refuse(kFirst, kBadFirstName);
    return false;
  }
  if (partNameMessage(nullptr, strippedOfSpaces(second)) != 0) {
    refuse(kSecond, kMessageBadName);
    return false;
  }
  if (blankWords(item).size() != 1) {
    refuse(kItem, kBadItem);
    return false;
  }
  const std::string entry = withoutBlanks(item) + " " + strippedOfSpaces(first) + "|" + strippedOfSpaces(second);
  if (list_.find(entry) != std::string::npos) {
    refuse(kItem, kEntryInList);
    return false;
  }
  item_ = item;
  first_ = first;
  second_ = second;
  end(kDdeItemOk);
  return true;
}

std::string DdeItemDialog::item() const { return withoutBlanks(item_); }

std::string DdeItemDialog::namePair() const { return strippedOfSpaces(first_ + "|" + second_); }

}  // namespace kapenb
