// The message subfile page: SFLMSGRCD (the first line, per display size),
// the fields that carry SFLMSGKEY and SFLPGMQ, and the length of the
// program message queue name in the record and in its control record.
#pragma once

#include <memory>

#include "forms/formmodel/recordnode.h"
#include "forms/sheetpages/nodepages/nodepage.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"

class MessageSubfilePage : public NodePage, public ISelectHandler, public IEditHandler {
 public:
  static constexpr unsigned long pageId = 773;
  // The queue-length items: none, 10 and 276 bytes.
  static constexpr int kLengths[3] = {0, 10, 276};
  MessageSubfilePage(IWindow* parent, RecordNode* record);
  ~MessageSubfilePage() override;
  bool refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  ISpinButton& primaryLine() { return primary; }
  ICheckBox& secondarySwitch() { return secondarySize; }
  ISpinButton& secondaryLine() { return secondary; }
  IEntryField& keyField() { return key; }
  IEntryField& queueField() { return queue; }
  IComboBox& queueLength() { return length; }
  ICheckBox& controlSwitch() { return control; }
  IEntryField& controlQueueField() { return controlQueue; }
  IComboBox& controlQueueLength() { return controlLength; }

 protected:
  bool selected(IControlEvent& event) override;
  bool edit(IControlEvent& event) override;

 private:
  void showLines();
  // The queue field and length of a record into the display and the box.
  static bool showQueue(RecordNode& record, IEntryField& field, IComboBox& box);
  // Sets the SFLPGMQ length of the record's queue field: 0, 10 or 276.
  void setQueueLength(RecordNode& record, int bytes);
  RecordNode* record;
  IMultiCellCanvas lineGroup;
  IStaticText lineLabel;
  ISpinButton primary;
  ICheckBox secondarySize;
  ISpinButton secondary;
  IStaticText queueHeading, keyLabel;
  IEntryField key;
  IStaticText queueLabel;
  IEntryField queue;
  IComboBox length;
  ICheckBox control;
  IStaticText controlQueueLabel;
  IEntryField controlQueue;
  IComboBox controlLength;
};
