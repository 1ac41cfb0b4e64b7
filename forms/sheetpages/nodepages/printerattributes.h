// The attributes page of printer-file fields and constants: HIGHLIGHT and
// UNDERLINE switched on and off, with their option indicators.
#pragma once

#include <memory>

#include "forms/formmodel/fieldnode.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT PrinterAttributesPage : public PropertyPage, public ISelectHandler, public ICommandHandler {
 public:
  static constexpr unsigned long pageId = 29;
  enum Row { highlight, underline, rowCount };
  PrinterAttributesPage(IWindow* parent, FieldNode* field);
  PrinterAttributesPage(IWindow* parent, FieldNode& field) : PrinterAttributesPage(parent, &field) {}
  ~PrinterAttributesPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  ICheckBox& box(Row r) { return *rows[r].box; }
  IPushButton& indicatorButton(Row r) { return *rows[r].button; }
  IEntryField& indicatorsEntry(Row r) { return *rows[r].entry; }

 protected:
  bool selected(IControlEvent& event) override;
  bool command(ICommandEvent& event) override;

 private:
  struct Controls {
    std::unique_ptr<ICheckBox> box;
    std::unique_ptr<IPushButton> button;
    std::unique_ptr<IEntryField> entry;
    tokens token;
  };
  void showIndicators(Controls& row, ND_Keyword* keyword);
  FieldNode* field;
  Controls rows[rowCount];
};
