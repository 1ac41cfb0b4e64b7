// The keys and the help specifications of a record: the folders that the
// record shows after its keywords, and one object per key field or help
// specification in them (and as rows of their details pages).
#pragma once

#include <memory>

#include "forms/formclient/containers/anynodecontainer.h"
#include "platform/win/exports.h"

class KeyContainer : public AnynodeContainer, public KeyViewer {
 public:
  static constexpr unsigned long icon = 309, descendingIcon = 311;
  explicit KeyContainer(ND_Key* key);
  ~KeyContainer() override;
  ctnr_type ctype() override { return keyCtnr; }
  void expand(IContainerControl*) override { removeChildren(); }
  void contract(IContainerControl*) override { removeChildren(); }
  void update() override;
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IString colText(unsigned int column) override;
  void makePopUp(IPopUpMenu* popUp) override;
  int updateInsertMenu(IMenu& menu) override;
  int updateSelectedMenu(IMenu& menu) override;
  int updateEditMenu(IMenu& menu) override;
  AnyNode* anyNodePtr() override { return &node; }
  operator AnynodeViewer*() override { return this; }

 private:
  // The sort option and the collating sequence in force (details only).
  void keyColumns();
  IString keySequenceCol, keySortOptionCol, keyAltseqCol;
  // The key also hears of its field (a rename names the key) and the file.
  std::unique_ptr<FieldNode> keyFieldNode;
  std::unique_ptr<FileNode> keyFileNode;
};

class HSpecContainer : public AnynodeContainer, public HelpViewer {
 public:
  static constexpr unsigned long icon = 219;
  explicit HSpecContainer(ND_Help* help);
  ~HSpecContainer() override;
  ctnr_type ctype() override { return hspecCtnr; }
  void expand(IContainerControl*) override {}
  void contract(IContainerControl*) override {}
  void update() override;
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IString colText(unsigned int column) override;
  void makePopUp(IPopUpMenu* popUp) override;
  int updateInsertMenu(IMenu& menu) override;
  int updateSelectedMenu(IMenu& menu) override;
  int updateEditMenu(IMenu& menu) override;
  AnyNode* anyNodePtr() override { return &node; }
  operator AnynodeViewer*() override { return this; }

 private:
  // The help area on the default display size, and on the other one in
  // parentheses when it differs there.
  IString helpAreaText();
  // Stores a column text; fits the column (details only) when it changed.
  void setColumn(IString& column, const IString& value, unsigned long position);
  IString hsAreaCol, hsIndicatorsCol, hsBodyCol, hsExcludeCol, hsTypeCol, hsExtraCol;
};

// The folder of a record's keys (physical and logical files).
class PLAT_TEST_EXPORT RecordKeyContainer : public AnynodeContainer, public RecordViewer {
 public:
  static constexpr unsigned long icon = 313;
  static constexpr unsigned int nameText = 10731;
  explicit RecordKeyContainer(ND_Record* record);
  ~RecordKeyContainer() override;
  ctnr_type ctype() override { return recordKeyCtnr; }
  IString name() override;
  void expand(IContainerControl* cnr) override;
  void contract(IContainerControl* cnr) override;
  void update() override;
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  void makePopUp(IPopUpMenu* popUp) override;
  int updateInsertMenu(IMenu& menu) override;
  int updateSelectedMenu(IMenu& menu) override;
  int updateEditMenu(IMenu& menu) override;
  AnyNode* anyNodePtr() override { return &node; }
  operator AnynodeViewer*() override { return this; }
};

// The folder of a record's help specifications (display and printer files).
class PLAT_TEST_EXPORT RecordHSpecsContainer : public AnynodeContainer, public RecordViewer {
 public:
  static constexpr unsigned long icon = 221;
  static constexpr unsigned int nameText = 10388;
  explicit RecordHSpecsContainer(ND_Record* record);
  ~RecordHSpecsContainer() override;
  ctnr_type ctype() override { return recordHSpecsCtnr; }
  IString name() override;
  void expand(IContainerControl* cnr) override;
  void contract(IContainerControl* cnr) override;
  void update() override;
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  void makePopUp(IPopUpMenu* popUp) override;
  int updateInsertMenu(IMenu& menu) override;
  int updateSelectedMenu(IMenu& menu) override;
  int updateEditMenu(IMenu& menu) override;
  AnyNode* anyNodePtr() override { return &node; }
  operator AnynodeViewer*() override { return this; }
};
