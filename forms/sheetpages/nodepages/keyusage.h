// The command-key usage page of files and records: the 24 command keys in
// a container, one row each with the key's CA or CF keyword, and under it
// the editor of the key of the selected row.
#pragma once

#include <memory>

#include "forms/formmodel/anynode.h"
#include "forms/sheetpages/kit/notebookutil.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/win/exports.h"

class CommandKeyEditor;
class CommandKeyUsagePage;

// One command key of the page: its icon says whether the node has it as
// CA (206), as CF (207) or not at all (208).
class CommandKeyRow : public IContainerObject {
 public:
  static constexpr unsigned long caIcon = 206, cfIcon = 207, noKeyIcon = 208;
  // Column of the keyword as the source writes it.
  static constexpr unsigned long keywordColumn = 1;
  CommandKeyRow(CommandKeyUsagePage* page, int keyIndex, int used);
  // Reads the key's keyword from the node; the current row also shows
  // whether the key is taken elsewhere in the file.
  void refresh();
  void setCurrent(int current);
  int key() const { return keyIndex; }
  int indicator() const { return responseIndicator; }
  int isUsed() const { return used; }
  int isUsedElsewhere() const { return usedElsewhere; }
  int isCurrent() const { return current; }
  IString columnText(unsigned long dataIndex) const override;

 private:
  ND_Keyword* keyKeyword() const;
  CommandKeyUsagePage* page;
  int keyIndex;
  int responseIndicator = 0;
  int used;
  int current = 0;
  int usedElsewhere = 0;
};

// The details list of the 24 key rows.
class CommandKeyContainer : public IContainerControl {
 public:
  CommandKeyContainer(IWindow* parent, IWindow* owner);
  ~CommandKeyContainer() override;

 private:
  IContainerColumn keyColumn, keywordColumn;
};

class PLAT_TEST_EXPORT CommandKeyUsagePage : public PropertyPage, public IContainerHandler {
 public:
  static constexpr unsigned long helpPanel = 28254;
  CommandKeyUsagePage(IWindow* parent, AnyNode& node);
  ~CommandKeyUsagePage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  // The key buttons of the editor name the kind they make.
  void connectFlyOverHelp() override;

  AnyNode& pageNode() { return node; }
  CommandKeyContainer& keys() { return container; }
  CommandKeyEditor& group() { return *commandKeyGroup; }
  // The row of key index 0 to 23 (null before the first refresh).
  CommandKeyRow* row(int index);
  // Makes the row of the key current, as the user's choice does.
  void selectKey(int index);
  int selectedRow() const { return currentKey; }
  // Records of the file that use key index 0 to 23 as CA or as CF (a
  // record's page), and whether a key is taken where it would clash: by
  // the file on a record's page, by any record on the file's.
  int caCount(int index) const { return caCounts[index]; }
  int cfCount(int index) const { return cfCounts[index]; }
  int isKeyUsed(int index) const { return index >= 0 ? isFunctionKeyUsed(&usedMarks, 0, static_cast<unsigned>(index)) : 0; }
  // A keyword of the node came (+1), went (-1) or changed (0).
  void keywordChanged(ND_Keyword* keyword, int delta);

 protected:
  bool selectedChanged(IContainerEvent& event) override;

 private:
  void fill();
  AnyNode& node;
  CommandKeyContainer container;
  std::unique_ptr<CommandKeyEditor> commandKeyGroup;
  std::vector<std::unique_ptr<CommandKeyRow>> rows;
  int currentKey = -1;
  int caCounts[24] = {};
  int cfCounts[24] = {};
  kwFunctionKeyRow usedMarks{};
};
