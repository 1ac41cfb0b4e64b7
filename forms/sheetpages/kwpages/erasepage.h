// ERASE: the records of the file that a record's output erases, moved
// between the file's other records and the erase list (up to 20).
#pragma once

#include <memory>
#include <vector>

#include "forms/sheetpages/kit/hosting.h"
#include "platform/win/exports.h"

class kwERASE_AvailableListBox;
class kwERASE_ListBox;
class kwPushButton;

class PLAT_TEST_EXPORT ERASE_KeywordPage : public KeywordWidgetPage {
 public:
  static constexpr unsigned long helpPanel = 28174;
  static constexpr int kMostRecords = 20;
  ERASE_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~ERASE_KeywordPage() override;
  kwERASE_AvailableListBox* availableList() const { return available; }
  kwERASE_ListBox* eraseList() const { return chosen; }
  kwPushButton* addButton() const { return add; }
  kwPushButton* removeButton() const { return remove; }

 private:
  kwERASE_AvailableListBox* available = nullptr;
  kwERASE_ListBox* chosen = nullptr;
  kwPushButton* add = nullptr;
  kwPushButton* remove = nullptr;
  std::vector<std::unique_ptr<IStaticText>> labels;
};
