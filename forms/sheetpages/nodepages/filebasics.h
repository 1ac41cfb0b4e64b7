// The first page of a file: its name, kind and number of records, and the
// file's TEXT keyword.
#pragma once

#include <memory>

#include "forms/formmodel/filenode.h"
#include "forms/sheetpages/props/sheet.h"
#include "forms/sheetpages/props/ccsidcanvas.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/win/exports.h"

class DescriptionGroup;
class SpacingSkippingGroup;
class QualifiedNameSwitch;
class RefKeywordGroup;

class PLAT_TEST_EXPORT BasicsFilePage : public PropertyPage {
 public:
  static constexpr unsigned long pageId = 1;
  BasicsFilePage(IWindow* parent, FileNode* file);
  BasicsFilePage(IWindow* parent, FileNode& file) : BasicsFilePage(parent, &file) {}
  ~BasicsFilePage() override;
  void placeGuis() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  IEntryField& nameField() { return name; }
  IEntryField& kindField() { return kind; }
  IEntryField* recordsField() const { return records.get(); }
  DescriptionGroup* textGroup() const { return text.get(); }
  // Printer files: the file's SKIPA and SKIPB.
  SpacingSkippingGroup* skipGroup() const { return skip.get(); }
  // Physical files: the file whose fields REFFLD refers to (REF).
  QualifiedNameSwitch* referenceGroup() const;
  RefKeywordGroup* referenceCanvas() const { return reference.get(); }
  // Physical files: the file's CCSID, switched on and off, its value
  // 1 to 65535 written when the entry is left.
  ICheckBox* ccsidSwitch() const { return ccsidCanvas ? &ccsidCanvas->box() : nullptr; }
  IEntryField* ccsidValue() const { return ccsidCanvas ? &ccsidCanvas->value() : nullptr; }

 private:
  IStaticText nameLabel;
  IEntryField name;
  IStaticText kindLabel;
  IEntryField kind;
  std::unique_ptr<DescriptionGroup> text;
  std::unique_ptr<IStaticText> recordsLabel;
  std::unique_ptr<IEntryField> records;
  std::unique_ptr<SpacingSkippingGroup> skip;
  std::unique_ptr<RefKeywordGroup> reference;
  std::unique_ptr<CcsidGroup> ccsidCanvas;
  FileNode* file;
};
