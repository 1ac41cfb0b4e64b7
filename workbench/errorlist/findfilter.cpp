// Find in the list, the severity filter, the help of a message and what a
// selected message says in the information line.
#include <QApplication>

#include "workbench/errorlist/internal.h"
#include "workbench/errorlist/listwindow.h"

using namespace errorlist;

namespace {

// The severity letter of a row: the last character of its first word.
std::string severityOf(const IString& text) {
  std::string w = text.word(1).str();
  // An empty text gives an empty string and a one-letter word is returned as it is. A longer word
  // such as "RNF7030E" gives "E".
  if (w.size() > 1) w = w.substr(w.size() - 1);
  return w;
}

void passedTheEnd() { QApplication::beep(); }

}  // namespace

// Ignores case, starts at the row after the cursored one and goes round the list, so the cursored
// row is compared last. A hit moves the cursor, so the same search repeated goes on from there.
int listContainer::findString(const IString& text) {
  const std::string wanted = upper(text.str());
  const std::vector<listObject*> items = allObjects();
  int found = 0;
  bool wrapped = false;
  listObject* start = cursoredObject();
  std::size_t at = 0;
  if (!items.empty() && start) {
    std::size_t s = 0;
    while (s < items.size() && items[s] != start) ++s;
    // With the cursor on the last of five rows, at becomes 5, so the search starts at row 0 and
    // counts as wrapped before the first comparison.
    at = s + 1;
    if (at >= items.size()) {
      at = 0;
      wrapped = true;
      passedTheEnd();
    }
  }
  listObject* hit = nullptr;
  if (!items.empty()) {
    const std::size_t first = at;
    for (;;) {
      if (upper(items[at]->text().str()).find(wanted) != std::string::npos) {
        hit = items[at];
        found = 1;
        setCursor(hit);
        break;
      }
      at = at + 1 < items.size() ? at + 1 : 0;
      if (at == 0) {
        wrapped = true;
        passedTheEnd();
      }
      if (at == first) break;
    }
  }
  unsigned long id = msg::kNotFound;
  if (found && !wrapped)
    id = msg::kFound;
  else if (found && hit == start)
    id = msg::kFoundStart;
  else if (found)
    id = msg::kFoundWrapped;
  setInfoAreaCommonText(id, text);
  return found;
}

// Only takes rows out; a wider filter brings none back. A filter with five letters lets every
// severity through, so nothing is removed.
void listContainer::setSeverityFilter(const IString& filter) {
  severityFilter_ = filter;
  setRefresh(false);
  // Both loops run over copies, because a removal may change the vectors and invalidate their
  // iterators.
  for (listFileObject* file : std::vector<listFileObject*>(files_)) {
    for (listStringObject* m : std::vector<listStringObject*>(file->messages_)) {
      const std::string w = severityOf(m->text());
      if (!w.empty() && filter.length() < 5 && !filter.includes(IString(w))) removeStringObject(m, file, 0);
    }
  }
  for (listFileObject* file : files_) {
    file->filterChanged = 1;
    if (file->messages_.empty()) addStringObjectAsLastChildOfFile(new listStringObject(), file);
  }
  setRefresh(true);
}

// RNS7030 is split into RNS and 7030; RNS becomes RNF, and the command names ZOLRNF40.IDM and
// RNF7030.
void listContainer::showMessageHelp(listStringObject* message) {
  const std::string id = message->messageId().str();
  if (id.empty()) return;
  std::string prefix = id.substr(0, 3);
  const std::string rest = id.size() > 3 ? id.substr(3) : std::string();
  if (prefix == "RNS") prefix = "RNF";
  if (prefix == "CPD") prefix = "DDS";
  for (const char* none : {"CZM", "SQL", "LBL", "CPA", "CPC", "CPF"})
    if (prefix == none) {
      displayCommonErrorMessage(msg::kNoHelpFile, 0, IString(), IString());
      return;
    }
  EditorCmd(IString("MERROW { 1 ZOL" + prefix + "40.IDM " + prefix + rest));
}

void listStringObject::selectionChanged(listContainer& container, bool selected) {
  if (selected && !messageId_.empty() && container.type() == compileErrors) {
    const std::string letter = severityOf(text());
    // "E" is at position 2 and gives kSeverityInfo + 2; a letter outside "IWES", such as "T",
    // keeps the + 4.
    unsigned long id = text::kSeverityInfo + 4;
    const std::string letters = "IWES";
    if (letter.size() == 1 && letters.find(letter) != std::string::npos)
      id = text::kSeverityInfo + letters.find(letter);
    container.setInfoAreaText(id, messageId_, IString(startLine_));
  }
  container.itemSelected(this, selected ? 1 : 0);
}
