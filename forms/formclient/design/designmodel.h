// The model behind a design page: a copy of one record group, its current
// record, the display size the page lays the records out in and the page's
// current position. One model is current at a time; the operations that
// the model library binds by name answer for the current one.
#pragma once

#include <memory>

#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formmodel/fieldposition.h"
#include "forms/formmodel/groupnode.h"
#include "forms/formmodel/keynode.h"
#include "forms/formmodel/recordnode.h"
#include "platform/win/exports.h"

class PLAT_EXPORT DesignModel {
 public:
  explicit DesignModel(GroupNode& group);
  virtual ~DesignModel();
  DesignModel(const DesignModel&) = delete;
  DesignModel& operator=(const DesignModel&) = delete;

  static DesignModel* currentModel;

  // These read and change the current model, never the object they are
  // called through.
  static unsigned short displaySize();
  // 1 when the size (0 primary, 1 secondary) was taken; 0 for a larger one.
  static int setDisplaySize(unsigned short size);
  static int ignoreConditioning();
  static ND_Group* group();
  static ND_RecLst* pCurrentRls();
  // Makes the group's entry of the record the current one (a null entry
  // when the group does not hold the record); sends no notification.
  static void setCurrentRecord(ND_Record* record);
  // Makes the file's indicator set n (0 none, 1 the file's own, 2 on the
  // named sets) the one the current record is drawn with, and tells the
  // design's views.
  static void updateCurrentNamedIndicator(unsigned long n);
  // From the field on along the record's chain (forwards, or backwards for
  // the last), the first field that is not dropped, is shown under its
  // record's entry in the current model's group and has a column in the
  // display size shown; null for none.
  static ND_Field* firstVisibleField(ND_Field* field);
  static ND_Field* lastVisibleField(ND_Field* field);

  // Moves a help area or a window by rows and columns and changes its
  // height and width by the amounts given, in the display size shown when
  // the setting "Move In Current Display Size Only" is on, else in every
  // display size; 0 for other objects (a field is moved by its page).
  static int moveObject(anynode* object, short rows, short columns, short height, short width);
  // Places a copy of a help area the rows and columns away (in the display
  // sizes a move covers); the copy, or null for other objects (fields are
  // copied by their page).
  static anynode* placeObject(anynode* object, short rows, short columns);

  GroupNode& groupNode() { return *groupCopy; }
  // None while the current entry is null (a record the group does not hold)
  // or has left the group since it was made current; its entry is then
  // never read (it may be freed).
  ND_Record* currentRecord() const { return currentEntry() ? currentRec : nullptr; }
  // Brings the current entry up to date with the group, as each layout
  // does first: none for an empty group; the first record's entry when the
  // current record has left the group (the record's new entry when it came
  // back).
  void checkCurrentRecord();
  int hasCurrentRecord() const { return currentRecord() ? 1 : 0; }
  // The node is made to stand for the current record (none without one).
  void currentRecordNode(RecordNode& node) const { node.setPnode(reinterpret_cast<anynode*>(currentRecord())); }
  RowCol& position() { return pos; }

  void setObjectButtonToRenameMode(int mode) { objectRename = mode; }
  void setRecordButtonToRenameMode(int mode) { recordRename = mode; }
  int objectButtonInRenameMode() const { return objectRename; }
  int recordButtonInRenameMode() const { return recordRename; }

  // The layout lines of the page's last layout, owned by the model; the
  // page's layout hands each new list over and the old one goes.
  ND_Line* lines() const { return lineList; }
  ND_Line*& lineHead() { return lineList; }
  void takeLines(ND_Line* first);
  // The first line of the page row, or null.
  ND_Line* findLine(int number) const;
  // The record whose text is on the caret's line when the current record
  // has nothing there (printed pages); else null.
  virtual ND_Record* recordAtCurrentLine() { return nullptr; }

  virtual int isPrinter() const { return 0; }
  virtual int rows() = 0;
  virtual int visibleRows() { return rows(); }
  virtual int columns() = 0;

 protected:
  // The current entry while it is the current record's entry in the group.
  ND_RecLst* currentEntry() const;
  void makeCurrent(ND_RecLst* entry);

  std::unique_ptr<GroupNode> groupCopy;
  unsigned short size = 0;
  std::unique_ptr<GroupRecordNode> current;
  // The record of the current entry, kept to tell whether the entry is still
  // the group's without reading it.
  ND_Record* currentRec = nullptr;
  RowCol pos;
  int conditioning = 0;
  int recordRename = 1;
  int objectRename = 1;
  ND_Line* lineList = nullptr;
};

// A printed record's sample instances: each field keeps one sample text
// per instance in its text chain, and the page draws the record once per
// instance with that instance's texts.
namespace sampleinstances {
constexpr int maximum = 99;
// The record's number of instances (at least 1).
PLAT_TEST_EXPORT int countOf(const ND_Record* record);
// The sample text a field shows in an instance (0 the first); null when
// its chain is shorter.
const char* textOf(const ND_Field* field, int instance);
// Gives every field of the record `count` sample texts: new ones are made
// from the field and appended, surplus ones removed from the end. 0 for a
// count outside 1 to `maximum` or a record without a file (nothing changes).
int setCount(ND_Record* record, int count);
}  // namespace sampleinstances

// Screen records on a 24 x 80 or 27 x 132 screen.
class PLAT_TEST_EXPORT DesignModelDSPF : public DesignModel {
 public:
  explicit DesignModelDSPF(GroupNode& group);
  int rows() override;
  int columns() override;
};

// Printed records on pages of the file's length and width.
class PLAT_TEST_EXPORT DesignModelPRTF : public DesignModel {
 public:
  explicit DesignModelPRTF(GroupNode& group);
  int isPrinter() const override { return 1; }
  int rows() override;
  // The lines laid out, plus one; the page length when fewer than two.
  int visibleRows() override;
  int columns() override;
  ND_Record* recordAtCurrentLine() override;
  // The page row of the record: the caret's when the record prints on its
  // line or spaces over it, else the first line it prints on; 0 when it
  // prints on none.
  int pageRowOf(ND_Record* record) const;
};
