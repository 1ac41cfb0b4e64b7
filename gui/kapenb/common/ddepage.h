// The DDE client page: the application and topic names and the list of
// items the client asks for, and the item list's text form.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/kapenb/notebook.h"
#include "platform/win/exports.h"

namespace kapenb {

// An item list is blank-separated words, two per item: the item's name and
// its value. A word holding blanks or quotes is written in double quotes
// (a quote inside doubled), so it keeps its place; an empty word is "".
// An odd last word is no item.
using DdeItem = std::pair<std::string, std::string>;
PLAT_TEST_EXPORT std::vector<std::string> ddeListWords(const std::string& list);
PLAT_TEST_EXPORT std::vector<DdeItem> ddeItems(const std::string& list);
PLAT_TEST_EXPORT std::string ddeListWord(const std::string& word);
// "name value " for each item.
PLAT_TEST_EXPORT std::string ddeItemList(const std::vector<DdeItem>& items);

std::unique_ptr<PageDialog> makeDdeClientPage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
