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
#include "platform/win/exports.h"

class kwKeywordSelector;
class dbBrowser;
class kwComboBox;
class kwKeywordComponentGroup;
class kwQualifiedNameComponent;
class kwTextControl;

class PLAT_TEST_EXPORT PfKeywordsPage : public PropertyPage, public ISelectHandler {
 public:
  static constexpr unsigned long pageId = 36;
  enum Sequence { unique, fcfo, fifo, lifo, sequenceCount };
  PfKeywordsPage(IWindow* parent, FileNode* file);
  ~PfKeywordsPage() override;
  void placeGuis() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  ICheckBox& sequenceBox() { return sequenceCheck; }
  IRadioButton& sequenceButton(Sequence s) { return *buttons[s]; }
  kwComboBox* nullValues() const { return nullList; }
  // ALTSEQ: its switch, the table and library fields and the browser.
  kwKeywordSelector* alternateSequenceSelector() const { return altseqGroup->selector(); }
  kwTextControl* tableField() const { return altseqGroup->nameField(); }
  kwTextControl* libraryField() const { return altseqGroup->libraryField(); }
  dbBrowser* tableBrowser() const { return altseqGroup->browser(); }
  kwQualifiedNameComponent* tableNameComponent() const { return altseqGroup->component(); }

 protected:
  bool selected(IControlEvent& event) override;

 private:
  // The group active, every other inactive (none: no key sequence).
  void activateChoice(kwKeywordComponentGroup* choice);
  // The group of the button chosen while the file is keyed, else null.
  kwKeywordComponentGroup* chosenSequence();
  FileNode* file;
  IMultiCellCanvas sequenceCanvas;
  IGroupBox sequenceFrame;
  IMultiCellCanvas buttonCanvas;
  ICheckBox sequenceCheck;
  std::array<std::unique_ptr<IRadioButton>, sequenceCount> buttons;
  std::array<kwKeywordComponentGroup*, sequenceCount> groups{};
  // The group of the key-sequence keyword the file carries, or null.
  kwKeywordComponentGroup* currentChoice = nullptr;
  kwComboBox* nullList = nullptr;
  IGroupBox altSeqFrame;
  IMultiCellCanvas nameCanvas;
  std::unique_ptr<QualifiedNameSwitch> altseqGroup;
};
