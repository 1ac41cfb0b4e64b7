#include "comm/linkdialogs/errormessage.h"

#include <algorithm>

#include "comm/linkdialogs/internal.h"
#include "comm/linkdialogs/linkids.h"

#include "platform/classlib/gui/icontrols.h"

namespace {

constexpr unsigned long kMessageDialogId = messageDialog::kFrame;
constexpr unsigned long kCanvasId = messageDialog::kCanvas;
constexpr unsigned long kTextId = messageDialog::kText;
constexpr unsigned long kCheckBoxId = messageDialog::kDoNotShowAgain;
constexpr unsigned long kMessageOkId = messageDialog::kOkButton;
constexpr unsigned long kYesId = messageDialog::kYesButton;
constexpr unsigned long kNoId = messageDialog::kNoButton;
constexpr unsigned long kMessageHelpId = messageDialog::kHelpButton;

constexpr unsigned long kCaptionCheckBox = linktext::kDoNotShowAgain;
constexpr unsigned long kCaptionOk = linktext::kOk;
constexpr unsigned long kCaptionHelp = linktext::kHelp;
constexpr unsigned long kCaptionYes = 1508;
constexpr unsigned long kCaptionNo = 1509;

constexpr const char* kSection = "DIRU\\MESSAGES";
constexpr const char* kParentSection = "DIRU";
constexpr const char* kParentKey = "MESSAGES";
constexpr const char* kMessageProfile = "Application settings";
constexpr const char* kOrganizerMessages = "ZOLPLMR";
constexpr const char* kDefaultCheckBoxText = "Do not show this message again";

// A caption of the project organizer's message library, or the fallback.
IString listCaption(unsigned long id, const IString& fallback) {
  try {
    static IResourceLibrary library(kOrganizerMessages);
    const IString text = library.loadString(id);
    return text.length() ? text : fallback;
  } catch (const IException&) {
    return fallback;
  }
}

IString caption(unsigned long id, const IString& fallback) {
  const std::string text = linkdialogs::messageText(id);
  return text.empty() ? fallback : IString(text.c_str());
}

}  // namespace

errorMessage::errorMessage(IWindow* ownerWindow, const IString& id, const IString& textOfMessage,
                           int yesNoButtons, int helpButtonWanted)
    : IFrameWindow(kMessageDialogId, nullptr, ownerWindow, IRectangle(), IFrameWindow::dialogStyle),
      owner(ownerWindow),
      messageId(id),
      messageText(textOfMessage),
      section(kSection),
      yesNo(yesNoButtons),
      withHelp(helpButtonWanted) {
  try {
    profile = std::make_unique<MerrowProfile>(kMessageProfile);
  } catch (const IException&) {
  }
  const IFont dialogFont = UtilGetGUIDialogFont(this);
  suppressed = checkShowMessage();
  if (suppressed) return;

  setText(messageId);
  buildControls(dialogFont);

  // Beside the owner, or in the middle of the desktop.
  if (owner) {
    const IPoint at = owner->position();
    moveTo(IPoint(at.x() + 10, at.y() + 10));
  } else {
    const IRectangle desktop = desktopRect();
    const ISize own = size();
    moveTo(IPoint(desktop.width() / 2 - own.width() / 2, desktop.height() / 2 - own.height() / 2));
  }
  IPushButton* focus = yesNo ? yesButton : okButton;
  setDefaultButton(focus);
  focus->setFocus();
  handleEventsFor(this);
}

// The dialog on a cell canvas: the text in row 2, the check box in row 5,
// the buttons the flags ask for side by side in row 6, a 10-pixel margin
// right of the last button and below the buttons. The text area is 100
// average characters wide and (length / 100 + 2) lines high, so the dialog
// grows and shrinks with its message.
void errorMessage::buildControls(const IFont& dialogFont) {
  auto* cells = new IMultiCellCanvas(kCanvasId, this, this);
  canvas = cells;
  owned.emplace_back(cells);
  textControl = new IStaticText(kTextId, cells, cells, IRectangle(), messageText);
  owned.emplace_back(textControl);
  textControl->setFont(font());
  textControl->setMultiLine();
  const long lines = static_cast<long>(messageText.length()) / 100 + 2;
  textControl->setMinimumSize(ISize(100 * static_cast<long>(dialogFont.avgCharWidth()),
                                    lines * static_cast<long>(dialogFont.maxCharHeight())));
  doNotShow = new ICheckBox(kCheckBoxId, cells, cells, IRectangle(), caption(kCaptionCheckBox, kDefaultCheckBoxText));
  owned.emplace_back(doNotShow);
  cells->addToCell(doNotShow, 2, 5);
  if (withHelp) {
    helpButton = new IPushButton(kMessageHelpId, cells, cells, IRectangle(), caption(kCaptionHelp, "Help"));
    owned.emplace_back(helpButton);
  }
  // Column 4 holds the first button; the text reaches over every button
  // column, and the column after the last is the right margin.
  unsigned long column = 4;
  auto place = [&](IPushButton* button) {
    owned.emplace_back(button);
    cells->addToCell(button, column++, 6);
  };
  if (yesNo) {
    place(yesButton = new IPushButton(kYesId, cells, cells, IRectangle(), listCaption(kCaptionYes, "Yes")));
    place(noButton = new IPushButton(kNoId, cells, cells, IRectangle(), listCaption(kCaptionNo, "No")));
  } else {
    place(okButton = new IPushButton(kMessageOkId, cells, cells, IRectangle(), caption(kCaptionOk, "OK")));
  }
  if (helpButton) cells->addToCell(helpButton, column++, 6);
  cells->addToCell(textControl, 2, 2, column - 2, 1);
  cells->setColumnWidth(column, 10);
  // The text is wider than the row below it: the empty column between the
  // check box and the buttons takes the difference, the buttons keep theirs.
  cells->setColumnWidth(3, 0, true);
  cells->setRowHeight(7, 10);
  cells->setFont(dialogFont);
  setClient(cells);
  moveSizeToClient(IRectangle(IPoint(0, 0), cells->minimumSize()));
}

errorMessage::~errorMessage() {
  if (!suppressed) stopHandlingEventsFor(this);
  // The controls go before the canvas that holds them.
  while (!owned.empty()) owned.pop_back();
}

unsigned long errorMessage::showModally() {
  if (suppressed) return 0;
  return IFrameWindow::showModally();
}

int errorMessage::checkShowMessage() {
  if (messageId.length() == 0 || !profile) return 0;
  try {
    if (!profile->containsKeyName(messageId, section)) return 0;
    const IString value = profile->elementWithKey(messageId, section);
    return static_cast<const std::string&>(value) == "1" ? 1 : 0;
  } catch (const IException&) {
    return 0;
  }
}

void errorMessage::setShowMessage() {
  if (!doNotShow || !doNotShow->isSelected() || !profile) return;
  try {
    profile->addOrReplaceElementWithKey(kParentKey, IString("1"), kParentSection);
    profile->addOrReplaceElementWithKey(messageId, IString("1"), section);
  } catch (const IException&) {
  }
}

bool errorMessage::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case kMessageOkId:
      setShowMessage();
      dismiss(0);
      return true;
    case kYesId:
      setShowMessage();
      yesPressed = 1;
      dismiss(0);
      return true;
    case kNoId:
      setShowMessage();
      noPressed = 1;
      dismiss(0);
      return true;
    case kMessageHelpId:
      setShowMessage();
      helpPressed = 1;
      linkdialogs::startHelp();
      return true;
    default:
      return false;
  }
}

// A question through the message dialog, for programs that bind the library
// by name: Yes and No with Help. 1 when the user answered Yes; 0 for No, or
// when the stored do-not-show choice keeps the question from being shown.
extern "C" int errorMessageAsk(const char* id, const char* text) {
  try {
    errorMessage question(nullptr, id ? id : "", text ? text : "", 1, 1);
    question.showModally();
    return question.isYesPressed();
  } catch (const std::exception&) {
    return 0;
  }
}
