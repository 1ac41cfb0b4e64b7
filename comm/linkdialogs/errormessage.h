// errorMessage: the modal message dialog of the connection layer, with a
// "do not show this message again" choice that is remembered per message id
// in the workbench settings profile (section "DIRU\MESSAGES").
#pragma once

#include "base/toolbase.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/iresourcelibrary.h"

#include <memory>
#include <vector>
#include "platform/win/exports.h"

class ICheckBox;
class IPushButton;
class IStaticText;

// The windows of the dialog (the frame's id also finds its help panel).
namespace messageDialog {
constexpr unsigned long kFrame = 8500;
constexpr unsigned long kCanvas = 8501;
constexpr unsigned long kText = 8502;
constexpr unsigned long kDoNotShowAgain = 8503;
constexpr unsigned long kOkButton = 8504;
constexpr unsigned long kYesButton = 8505;
constexpr unsigned long kNoButton = 8506;
constexpr unsigned long kHelpButton = 8507;
}  // namespace messageDialog

class PLAT_EXPORT errorMessage : public IFrameWindow, public ICommandHandler {
public:
  // Builds the dialog unless the stored choice suppresses the message; does
  // not show it.
  errorMessage(IWindow* owner, const IString& messageId, const IString& messageText, int yesNo,
               int withHelp);
  ~errorMessage() override;

  // 0 at once for a suppressed message; else the modal result.
  unsigned long showModally();
  int isYesPressed() const { return yesPressed; }
  int isNoPressed() const { return noPressed; }
  int isHelpPressed() const { return helpPressed; }
  // 1 when the profile holds "1" for the message id in "DIRU\MESSAGES".
  int checkShowMessage();
  // With the check box selected, stores the choice; failures are ignored.
  void setShowMessage();

protected:
  bool command(ICommandEvent& event) override;

private:
  void buildControls(const IFont& dialogFont);
  std::unique_ptr<MerrowProfile> profile;
  IWindow* owner;
  IWindow* canvas = nullptr;
  IStaticText* textControl = nullptr;
  ICheckBox* doNotShow = nullptr;
  IPushButton* okButton = nullptr;
  IPushButton* yesButton = nullptr;
  IPushButton* noButton = nullptr;
  IPushButton* helpButton = nullptr;
  IString messageId;
  IString messageText;
  int suppressed = 0;
  IString section;
  int yesNo;
  int withHelp;
  int yesPressed = 0;
  int noPressed = 0;
  int helpPressed = 0;
  // The canvas and its controls, in creation order.
  std::vector<std::unique_ptr<IWindow>> owned;
};

extern "C" PLAT_EXPORT int errorMessageAsk(const char* id, const char* text);
