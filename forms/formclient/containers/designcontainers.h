// The containers of the design's structure: the file at the top of the
// outline with the folder of its keywords and its groups, the records under
// the file or a group, and the fields under a record.
#pragma once

#include "forms/formclient/containers/anynodecontainer.h"

class FileContainer : public AnynodeContainer, public FileViewer {
 public:
  explicit FileContainer(ND_File* file);
  ~FileContainer() override;
  ctnr_type ctype() override { return fileCtnr; }
  // Always at the top level, followed by the groups (posted).
  void insert(IContainerControl* cnr, AnynodeContainer* parent) override;
  void expand(IContainerControl* cnr) override;
  void contract(IContainerControl* cnr) override;
  void update() override { AnynodeContainer::update(); }
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  int showKeyword() override;
  void makePopUp(IPopUpMenu* popUp) override;
  int updateSelectedMenu(IMenu& menu) override;
  int updateEditMenu(IMenu& menu) override;
  AnyNode* anyNodePtr() override { return &node; }
  operator AnynodeViewer*() override { return this; }

 private:
  void insertRecord(ND_Record* record);
  void insertGroup(ND_Group* group);
};

class FileKeywordContainer : public AnynodeContainer, public FileViewer {
 public:
  static constexpr unsigned long icon = 229;
  static constexpr unsigned int nameText = 10385;
  explicit FileKeywordContainer(ND_File* file);
  ~FileKeywordContainer() override;
  ctnr_type ctype() override { return fileKeywordCtnr; }
  IString name() override;
  void expand(IContainerControl* cnr) override;
  void contract(IContainerControl* cnr) override;
  void update() override;
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  void makePopUp(IPopUpMenu* popUp) override;
  int updateEditMenu(IMenu& menu) override;
  AnyNode* anyNodePtr() override { return &node; }
  operator AnynodeViewer*() override { return this; }
};

class GroupContainer : public AnynodeContainer, public GroupViewer {
 public:
  explicit GroupContainer(ND_Group* group);
  ~GroupContainer() override;
  ctnr_type ctype() override { return groupCtnr; }
  void expand(IContainerControl* cnr) override;
  void contract(IContainerControl* cnr) override;
  void update() override { AnynodeContainer::update(); }
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  void makePopUp(IPopUpMenu* popUp) override;
  AnyNode* anyNodePtr() override { return &node; }
  operator AnynodeViewer*() override { return this; }

 private:
  void insertRecord(ND_Record* record);
};

class RecordContainer : public AnynodeContainer, public RecordViewer {
 public:
  static constexpr unsigned long icon = 217;
  explicit RecordContainer(ND_Record* record);
  ~RecordContainer() override;
  ctnr_type ctype() override { return recordCtnr; }
  void expand(IContainerControl* cnr) override;
  void contract(IContainerControl* cnr) override;
  void update() override;
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  int showKeyword() override;
  IString colText(unsigned int column) override;
  void makePopUp(IPopUpMenu* popUp) override;
  AnyNode* anyNodePtr() override { return &node; }
  operator AnynodeViewer*() override { return this; }

 private:
  void chooseIcon();
  void fit(unsigned long column);
  IString typeText, windowText, dateText, descriptionText;
};

class FieldContainer : public AnynodeContainer, public FieldViewer {
 public:
  static constexpr unsigned long icon = 223;
  // The details columns of a field, 1 to 9.
  enum Column : unsigned int { positionCol = 1, lengthCol, typeCol, shiftCol, usageCol, referenceCol, aliasCol,
                               indicatorsCol, sampleCol };
  explicit FieldContainer(ND_Field* field);
  ~FieldContainer() override;
  ctnr_type ctype() override { return fieldCtnr; }
  // An unnamed constant shows its text in apostrophes.
  IString name() override;
  void expand(IContainerControl* cnr) override;
  void contract(IContainerControl* cnr) override;
  void update() override;
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  int showKeyword() override;
  IString colText(unsigned int column) override;
  void makePopUp(IPopUpMenu* popUp) override;
  int updateEditMenu(IMenu& menu) override;
  AnyNode* anyNodePtr() override { return &node; }
  operator AnynodeViewer*() override { return this; }

 private:
  void chooseIcon();
  void fit(Column column);
  void setText(Column column, const IString& value);
  IString texts[sampleCol + 1];
};
