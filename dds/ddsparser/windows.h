// The parser's dialogs: the common frame (texts, help, placement), the ruler
// selection and the verify options of general and printer files.
#pragma once

#include <memory>

#include "base/toolbase.h"
#include "dds/ddsparser/parserstate.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

namespace ddsparser {

// The help window of a parser window: the panels of the user help of the
// parser's dialogs, by the window ids of the parser's help table. Throws
// when the help table cannot be read.
std::unique_ptr<IMerrowHelpWindow> makeDialogHelp(IFrameWindow* frame, DynamicLinkLibrary* resources);

// The frame every parser window is built on: a dialog of the parser's
// resource library whose commands go to `command`.
class ParserDialog : public IFrameWindow {
public:
  ParserDialog(unsigned long windowId, IWindow* owner, DynamicLinkLibrary* resources);
  ~ParserDialog() override;
  // Moves a frame that does not lie wholly on the desktop to its centre.
  virtual void placeFrame();
  virtual void focusInitial() { setFocus(); }
  virtual bool command(unsigned long id) = 0;
  virtual bool isValid() { return true; }
  unsigned long showDialog();

  template <class T>
  T* control(unsigned long id) const {
    return dynamic_cast<T*>(windowWithId(id));
  }

  IHTMLHelpWindow* helpWindow() const { return helpWindow_.get(); }

protected:
  DynamicLinkLibrary* resources_;

private:
  std::unique_ptr<IMerrowHelpWindow> helpWindow_;
  struct Commands : ICommandHandler {
    explicit Commands(ParserDialog& d) : dialog(d) {}
    bool command(ICommandEvent& event) override;
    bool systemCommand(ICommandEvent& event) override;
    ParserDialog& dialog;
  } commands_;
};

class PLAT_TEST_EXPORT RulerDialog : public ParserDialog {
public:
  RulerDialog(IWindow* owner, DynamicLinkLibrary* resources);
  void selectRuler(int shownKind);
  void chosenRuler();
  int chosen() const { return chosen_; }
  bool command(unsigned long id) override;

private:
  std::int16_t chosen_ = -1;
};

class PLAT_TEST_EXPORT VerifyOptionsDialog : public ParserDialog {
public:
  VerifyOptionsDialog(IWindow* owner, DynamicLinkLibrary* resources, QuilletCONTEXT* context, bool printerFile);
  ~VerifyOptionsDialog() override;
  void fillFromSettings(const VerifySettings& settings, bool keepCopy);
  void copyOut(VerifySettings& settings) const { settings = copy_; }
  int validateOptions();
  void readBack();
  void applyEnabling();
  bool command(unsigned long id) override;
  void focusInitial() override;
  bool printerFile() const { return printerFile_; }

private:
  struct Selections : ISelectHandler {
    explicit Selections(VerifyOptionsDialog& d) : dialog(d) {}
    bool selected(IControlEvent& event) override;
    VerifyOptionsDialog& dialog;
  } selections_;
  QuilletCONTEXT* context_;
  bool printerFile_;
  VerifySettings copy_{};
};

}  // namespace ddsparser
