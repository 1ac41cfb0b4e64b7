// REF: the database file whose field descriptions the file refers to, its
// library and, optionally, a record format of it; typed or chosen with the
// browse dialog, and written into the keyword by the Apply button.
#pragma once

#include <memory>

#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kwpages/inputpage.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT REF_KeywordPage : public KeywordInputPage, public IKeyboardHandler {
 public:
  static constexpr unsigned long kBrowseCommand = 910;
  static constexpr int kBrowseMode = 3;
  REF_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~REF_KeywordPage() override;
  void preparePage();
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  IEntryField& libraryEntry() { return *library; }
  IEntryField& fileEntry() { return *fileName; }
  IEntryField& recordEntry() { return *record; }
  IPushButton& browseButton() { return *browse; }
  IPushButton& applyButton() { return *apply; }

 protected:
  void controlEdited(IWindow* control) override;
  void controlCommand(unsigned long command) override;
  bool characterKeyPress(IKeyboardEvent& event) override;

 private:
  kwValidation* validationFor(IWindow* control);
  // The qualified file name the library and file entries give.
  IString typedFileName() const;
  void updateApplyButton();
  void browseForFile();
  void applyNames();

  std::unique_ptr<IStaticText> libraryLabel;
  std::unique_ptr<IEntryField> library;
  std::unique_ptr<IStaticText> fileLabel;
  std::unique_ptr<IEntryField> fileName;
  std::unique_ptr<IStaticText> recordLabel;
  std::unique_ptr<IEntryField> record;
  std::unique_ptr<IPushButton> browse;
  std::unique_ptr<IPushButton> apply;
  kwRecordNameValidation recordValidation{nullptr};
  kwLibraryNameValidation libraryValidation{1};
  kwFileNameValidation fileValidation{0};
};
