// The run settings notebook: the window's run defaults (interactive or
// batch, notification, compile and bind) and the batch job settings of the
// selected system, with the page that edits the batch record.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/toolbase.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "workbench/pgmgenerator/cmdtext.h"
#include "workbench/pgmgenerator/generatorids.h"

// A small dialog frame of the generator: an information area, a client
// canvas and a result (0 open, 1 OK, 2 Cancel).
// Shown again after it was hidden, it starts with an empty information area.
class PgDialog : public IFrameWindow, public ICommandHandler, public IObserver {
public:
  PgDialog(unsigned long resourceId, IWindow* owner);
  ~PgDialog() override;
  int result() const { return result_; }
  myInfoArea& infoArea() { return *infoArea_; }

protected:
  virtual void ok() = 0;
  virtual void cancel();
  bool command(ICommandEvent& event) override;
  bool systemCommand(ICommandEvent& event) override;
  void finish(int result);
  IObserver& dispatchNotificationEvent(const INotificationEvent& event) override;

  std::unique_ptr<myInfoArea> infoArea_;
  std::unique_ptr<IMultiCellCanvas> client_;
  int result_ = 0;
  bool shown_ = false;
};

namespace rsid {
constexpr unsigned long kFrame = genid::runSettings::kPage, kNotebook = 402, kRunPage = 403, kBatchPage = 404,
                        kCreationPage = 405, kRunGroup = 406, kInteractive = 407, kBatch = 408, kNotify = 409,
                        kBatchGroup = 410, kJobDescription = 411, kJobDescriptionLibrary = 413, kJobQueue = 415,
                        kJobQueueLibrary = 417, kAdditional = 419, kCreationGroup = 420, kCompileOnly = 421,
                        kCompileAndBind = 422, kThirdButton = 423, kExplanation = 425;
}  // namespace rsid

class RunSettingsNotebook : public PgDialog, public ISelectHandler {
public:
  RunSettingsNotebook(IWindow* owner, bool interactive, bool notify, bool compileAndBind, std::string& record,
                      std::string& submitCommand);
  ~RunSettingsNotebook() override;

  bool interactive() const { return interactive_->isSelected(); }
  bool notify() const { return notify_->isSelected(); }
  bool compileAndBind() const { return compileAndBind_->isSelected(); }
  INotebook& notebook() { return *notebook_; }
  IComboBox& nameBox(unsigned long id);
  IEntryField& additional() { return *additional_; }

protected:
  void ok() override;
  bool selected(IControlEvent& event) override;

private:
  IString text(unsigned long id) const;
  void showExplanation();
  void showRecord(const BatchRecord& record);
  // Checks and completes the four names; false with the field focused.
  bool validateBatchPage();

  std::string& record_;
  std::string& submit_;
  std::vector<std::unique_ptr<IWindow>> owned_;
  std::unique_ptr<INotebook> notebook_;
  std::unique_ptr<IMultiCellCanvas> runPage_, batchPage_, creationPage_, buttons_;
  IRadioButton* interactive_ = nullptr;
  IRadioButton* compileAndBind_ = nullptr;
  IRadioButton* compileOnly_ = nullptr;
  IRadioButton* batch_ = nullptr;
  ICheckBox* notify_ = nullptr;
  IStaticText* explanation_ = nullptr;
  IEntryField* additional_ = nullptr;
};
