// The containers of the design's structure: the file at the top of the
// outline with the folder of its keywords and its groups, the records under
// the file or a group, and the fields under a record.
#pragma once

#include "forms/formclient/containers/anynodecontainer.h"
#include "forms/formclient/views/nodeobserver.h"
#include "forms/formshell/lumomenu.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT FileContainer : public AnynodeContainer, public FileViewer {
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
  int updateInsertMenu(IMenu& menu) override;
  int updateEditMenu(IMenu& menu) override;
  AnyNode* anyNodePtr() override { return &node; }
  operator AnynodeViewer*() override { return this; }

 private:
  // Hands a change of the file to the details page on top (a page size only
  // to the pages that show sizes).
  void forwardToDetailsPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data, bool sizedOnly);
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
  int updateSelectedMenu(IMenu& menu) override;
  int updateInsertMenu(IMenu& menu) override;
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
  int updateSelectedMenu(IMenu& menu) override;
  int updateInsertMenu(IMenu& menu) override;
  int updateEditMenu(IMenu& menu) override;
  AnyNode* anyNodePtr() override { return &node; }
  operator AnynodeViewer*() override { return this; }

 private:
  void insertRecord(ND_Record* record);
};

class PLAT_TEST_EXPORT RecordContainer : public AnynodeContainer, public RecordViewer {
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
  int updateSelectedMenu(IMenu& menu) override;
  int updateInsertMenu(IMenu& menu) override;
  int updateEditMenu(IMenu& menu) override;
  AnyNode* anyNodePtr() override { return &node; }
  operator AnynodeViewer*() override { return this; }
  // Whether the record is shown directly under the file, not under a group.
  bool ctnrUnderFile();

 protected:
  void chooseIcon();
  void fit(unsigned long column);
  bool pasteAccepted();
  IString typeText, windowText, dateText, descriptionText;
};

// A record of a physical or logical file as a row of the records page: its
// description and the record format it shares (FORMAT).
class PFRecordContainer : public RecordContainer {
 public:
  explicit PFRecordContainer(ND_Record* record);
  ~PFRecordContainer() override;
  IString colText(unsigned int column) override;
  void update() override;
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

 private:
  IString formatText;
};

class PLAT_TEST_EXPORT FieldContainer : public AnynodeContainer, public FieldViewer {
 public:
  static constexpr unsigned long icon = 223;
  // The details columns of a field, 1 to 9.
  enum Column : unsigned int { positionCol = 1, lengthCol, typeCol, shiftCol, usageCol, referenceCol, aliasCol,
                               indicatorsCol, sampleCol, keyCol, descriptionCol };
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
  int updateInsertMenu(IMenu& menu) override;
  int updateSelectedMenu(IMenu& menu) override;
  int updateEditMenu(IMenu& menu) override;
  AnyNode* anyNodePtr() override { return &node; }
  operator AnynodeViewer*() override { return this; }

 protected:
  void chooseIcon();
  // Asks the details page to fit the column that shows the text.
  void fit(Column column);
  void setText(Column column, const IString& value);
  // The sample text now; stored (and fitted) when it changed.
  void checkSample();
  IString texts[descriptionCol + 1];
};

// A field of a physical file as a row of its fields page: its key sequence
// and description besides the field's texts; it follows the keys of its
// record.
class PFFieldContainer : public FieldContainer {
 public:
  explicit PFFieldContainer(ND_Field* field);
  ~PFFieldContainer() override;
  IString colText(unsigned int column) override;
  void update() override;
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

 private:
  NodeObserver recordObserver;
};

// The insert items that a record's kind allows: none of the field items for
// a record that cannot have fields; fewer for the subfile kinds of a display
// file.
void adjustRecordInsertItems(IMenu& menu, ND_Record* record);

// For a physical file: adds `item` (0: 4273) directly after `after` (0:
// 4311), or last when `after` is not there, unless the menu has it.
void addPhysicalFileMenuItem(IMenu& menu, LumoMenu::menuId item, LumoMenu::menuId after);
// The key-fields submenu of a physical file (id 0: keyFieldsCommand) under
// the item: one item from firstKeyFieldItem on per field of the record (the
// file's first when none is given) in record order, checked for a key field;
// the client reads a chosen item's field from its place. Nothing in other
// file kinds or for a record without fields; a failing item leaves those
// before it.
inline constexpr unsigned long keyFieldsCommand = 4273, firstKeyFieldItem = 4471, lastKeyFieldItem = 5471;
void addKeyFieldsSubmenu(IMenu& menu, unsigned long submenuId, ND_Record* record);
// A record's design items: Design (4261) and Sort fields (4276) where its
// kind has a design page (`needFields`: only a record that can have fields).
void addRecordDesignItems(IMenu& menu, ND_Record* record, bool needFields);
// The Selected menu of a record.
void recordSelectedMenu(IMenu& menu, ND_Record* record);
