// The message subfile page and the subfile keywords page of the control
// record.
#pragma once

#include "forms/sheetpages/props/pagecommon.h"
#include "platform/win/exports.h"

// The message subfile keywords of a message subfile record and its control
// record: the first line of the messages (SFLMSGRCD, by display size), the
// fields that carry SFLMSGKEY and SFLPGMQ with the length of the queue
// name, and the control record's SFLPGMQ field. Names typed are written as
// the fields' new names once they pass their checks.
class PLAT_TEST_EXPORT MessageSubfilePage : public PropertyPage {
 public:
  static constexpr unsigned long lineId = 774, secondBoxId = 1212, secondLineId = 1213, keyFieldId = 775,
                                 queueFieldId = 776, queueLengthId = 881, controlQueueBoxId = 777,
                                 controlQueueFieldId = 879, controlQueueLengthId = 880;
  // The page's own window id, on whichever tab (3 to 9) the set shows it;
  // the notebook knows its pages by their page ids, not by this.
  static constexpr unsigned long windowId = 773;
  MessageSubfilePage(IWindow* parent, RecordNode& subfile);
  ~MessageSubfilePage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  // The SFLPGMQ keyword of the record's SFLPGMQ field: no length (0), 10 or
  // 276.
  static void setQueueLength(RecordNode& record, int length);
  // The first field of the record that carries SFLPGMQ, of the page's
  // record the first that carries SFLMSGKEY; null when there is none.
  static ND_Field* findSFLPGMQField(RecordNode& record);
  ND_Field* findSFLMSGKEYField();
  ISpinButton& spin(unsigned long id) { return id == secondLineId ? secondLine : line; }
  ICheckBox& box(unsigned long id) { return id == secondBoxId ? second : controlQueue; }
  IEntryField& entry(unsigned long id) { return id == keyFieldId ? keyField : id == queueFieldId ? queueField : controlField; }
  IComboBox& lengths(unsigned long id) { return id == queueLengthId ? queueLength : controlLength; }
  // One SFLMSGRCD copy into the line spins: the second size's copy checks
  // its box.
  void showLineNumber(ND_Keyword* lineKeyword);
  // Each line spin ranges over the rows of its display size.
  void setSpinRanges();

 private:
  // The name typed for the message-key field, or for the program-queue
  // field of the record (the subfile's or its control record's): the field
  // that carries the keyword takes it.
  void applyMessageKeyField();
  void applyProgramQueueField(RecordNode* record, IEntryField& nameControl);
  void show();
  // The typed name becomes the record's carrier of the keyword: empty, no
  // field carries it; a field's name, that field takes it over; another
  // name renames the carrier, or makes a new field carrying it.
  void writeName(RecordNode* record, tokens token, IEntryField& entry);
  void writeLength(IComboBox& list);
  RecordNode* controlRecord();
  RecordNode& subfile;
  std::unique_ptr<RecordNode> control;
  // In the order the page takes them, the tab order.
  IMultiCellCanvas lineGroup;
  ISpinButton line;
  ICheckBox second;
  ISpinButton secondLine;
  IEntryField keyField, queueField;
  IComboBox queueLength;
  ICheckBox controlQueue;
  IEntryField controlField;
  IComboBox controlLength;
  int updating = 0;
};

// The subfile keywords of a subfile control record: the command keys that
// drop, enter and fold the subfile, SFLRNA, the clear, delete and
// initialize keywords and SFLEND with their option indicators, and the
// fields that carry SFLRCDNBR and SFLROLVAL.
class PLAT_TEST_EXPORT SubfileControlPage : public PropertyPage {
 public:
  static constexpr unsigned long dropId = 758, enterId = 760, foldId = 762, rnaId = 745, clearId = 746,
                                 deleteId = 748, initializeId = 750, endId = 755, endOptionId = 756,
                                 endIndicatorsId = 757, recordNumberId = 768, recordNumberFieldId = 769,
                                 recordNumberOptionId = 770, rollValueId = 771, rollValueFieldId = 772;
  SubfileControlPage(IWindow* parent, RecordNode& control);
  ~SubfileControlPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  // The key's keyword on (created, or the deleted one brought back with its
  // indicators) or off (deleted).
  void setCommandKeyKeyword(tokens token, int attention, int key, int on);
  // Makes the keyword's key CAnn (attention) or CFnn.
  static void setCommandKeyParameter(ND_Keyword* keyword, int attention, int key);
  // The fields the record-number and roll-value lists offer.
  static int isRecordNumberCandidate(FieldNode& field);
  static int isScrollValueCandidate(FieldNode& field);
  // The first field of the control record that carries SFLRCDNBR or
  // SFLROLVAL, or null.
  ND_Field* findSFLRCDNBRField();
  ND_Field* findSFLROLVALField();
  ICheckBox& box(unsigned long id);
  // The kind list (CA/CF, SFLEND's option, SFLRCDNBR's option) or field
  // list of an id, and a command key's number.
  IComboBox& list(unsigned long id);
  ISpinButton& keyNumber(unsigned long boxId);
  // A control left: its value written; 1 for a control of the page's.
  int focusLost(IWindow* control);
  // SFLRCDNBR and SFLROLVAL moved to the field named (made when the record
  // has none of that name, or the carrying field renamed), or taken off.
  void applyRecordNumberField();
  void applyRollValueField();
  // The record-number field's SFLRCDNBR takes the option chosen.
  void applyRecordNumberParameter();

 private:
  struct KeyRow {
    tokens token;
    std::unique_ptr<ICheckBox> box;
    std::unique_ptr<IComboBox> kind;
    std::unique_ptr<ISpinButton> number;
  };
  struct FlagRow {
    tokens token;
    std::unique_ptr<ICheckBox> box;
    std::unique_ptr<IPushButton> indicators;  // null for SFLRNA
  };
  struct FieldRow {
    tokens token;
    std::unique_ptr<ICheckBox> box;
    std::unique_ptr<IComboBox> names;
    std::unique_ptr<IComboBox> option;  // SFLRCDNBR only
  };
  void show();
  // The record's fields that can carry the row's keyword, as its list.
  void fillNames(FieldRow& row);
  // The SFLROLVAL or SFLRCDNBR field name left: checked, then written (the
  // field renamed, made or given the keyword); 0 for other controls.
  int fieldNameEntered(IWindow* control);
  ND_Field* carrierOf(const FieldRow& row);
  void writeKey(KeyRow& row);
  void writeFlag(FlagRow& row);
  void writeEndOption();
  FieldRow* fieldRow(tokens token);
  // The record-number or roll-value row's keyword from its box and name.
  void applyFieldKeyword(FieldRow& row);
  void writeField(FieldRow& row);
  RecordNode& control;
  // The command keys and SFLRNA; the clearing flags and the return and roll
  // fields; SFLEND; the record number. They hold the controls below.
  IMultiCellCanvas keyGroup, flagGroup, endGroup, numberGroup;
  std::vector<KeyRow> keys;
  std::vector<FlagRow> flags;
  std::vector<FieldRow> fields;
  std::unique_ptr<IComboBox> endOption;
  int updating = 0;

 public:
  // SFLCSRRRN and SFLMODE: the hidden field of the control record that
  // returns the cursor's relative record number or the subfile's mode. A
  // name that is no field of the record makes one of the kind.
  struct ReturnField {
    tokens token;
    unsigned char type;
    char shift;
    short length;
    const char* proposed;  // the new field's name when none is typed
  };
  static const ReturnField returnFields[2];
  static int isReturnFieldCandidate(const ReturnField& kind, FieldNode& field);
  ICheckBox& returnBox(int n) { return *returns[static_cast<size_t>(n)].box; }
  IComboBox& returnName(int n) { return *returns[static_cast<size_t>(n)].names; }

 private:
  struct ReturnRow {
    const ReturnField* kind;
    std::unique_ptr<ICheckBox> box;
    std::unique_ptr<IComboBox> names;
  };
  void addReturnRows();
  void writeReturn(ReturnRow& row);
  void showReturns();
  std::vector<ReturnRow> returns;
  // The field-name lists check each typed character.
  FieldNameKeyCheck nameKeys;
};
