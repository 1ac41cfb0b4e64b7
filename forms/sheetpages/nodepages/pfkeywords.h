// The keywords page of a physical file: the keyed sequence of its access
// path, one of UNIQUE (with its null-value parameter), FCFO, FIFO and LIFO,
// or none.
#pragma once

#include <array>
#include <memory>

#include "forms/formmodel/filenode.h"
#include "forms/sheetpages/nodepages/qualifiedswitch.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"

class kwKeywordSelector;
class dbBrowser;
class kwComboBox;
class kwKeywordComponent;
class kwQualifiedNameComponent;
class kwTextControl;

class PfKeywordsPage : public PropertyPage, public ISelectHandler {
 public:
  static constexpr unsigned long pageId = 36;
  enum Sequence { unique, fcfo, fifo, lifo, sequenceCount };
  PfKeywordsPage(IWindow* parent, FileNode* file);
  ~PfKeywordsPage() override;
  void placeGuis() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  ICheckBox& sequenceBox() { return keyed; }
  IRadioButton& sequenceButton(Sequence s) { return *buttons[s]; }
  kwComboBox* nullValues() const { return nullList; }
  // ALTSEQ: its switch, the table and library fields and the browser.
  kwKeywordSelector* alternateSequenceSelector() const { return altSeq->selector(); }
  kwTextControl* tableField() const { return altSeq->nameField(); }
  kwTextControl* libraryField() const { return altSeq->libraryField(); }
  dbBrowser* tableBrowser() const { return altSeq->browser(); }
  kwQualifiedNameComponent* tableNameComponent() const { return altSeq->component(); }

 protected:
  bool selected(IControlEvent& event) override;

 private:
  // The group of the chosen button active, every other inactive.
  void applySequence();
  FileNode* file;
  IMultiCellCanvas sequenceCanvas;
  IGroupBox sequenceFrame;
  IMultiCellCanvas buttonCanvas;
  ICheckBox keyed;
  std::array<std::unique_ptr<IRadioButton>, sequenceCount> buttons;
  std::array<kwKeywordComponent*, sequenceCount> groups{};
  kwComboBox* nullList = nullptr;
  IGroupBox altSeqFrame;
  IMultiCellCanvas nameCanvas;
  std::unique_ptr<QualifiedNameSwitch> altSeq;
};
