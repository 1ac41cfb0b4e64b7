#include "forms/formclient/client/lowerpages.h"

#include <fstream>
#include <sstream>

ErrorListPage::ErrorListPage(unsigned long id, IWindow* parent, IWindow* owner)
    : IMultiCellCanvas(id, parent, owner), list(listId, this, this) {
  addToCell(&list, 1, 1);
  setColumnWidth(1, 0, true);
  setRowHeight(1, 0, true);
}

ErrorListPage::~ErrorListPage() {
  if (LumoClientWindow::focusedpage == this) LumoClientWindow::focusedpage = nullptr;
}

std::vector<std::string> errorRowsOf(const std::string& eventsFile) {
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
  }
  return rows;
}

void ErrorListPage::show(SourceEditViewX* page, const std::string& eventsFile) {
  source = page;
  events = eventsFile;
  lines = errorRowsOf(eventsFile);
  list.removeAll();
  for (const std::string& row : lines) list.addAsLast(IString(row.c_str()));
}
