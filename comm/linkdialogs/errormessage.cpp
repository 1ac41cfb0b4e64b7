#include "comm/linkdialogs/errormessage.h"

#include <algorithm>

#include "comm/linkdialogs/internal.h"
#include "comm/linkdialogs/linkids.h"

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iresourceid.h"

namespace {

constexpr unsigned long kMessageDialogId = linkid::messageBox::kPage;
constexpr unsigned long kTextId = linkid::messageBox::kText;
constexpr unsigned long kCheckBoxId = linkid::messageBox::kDoNotShowAgain;
constexpr unsigned long kMessageOkId = linkid::messageBox::kOkButton;
constexpr unsigned long kYesId = linkid::messageBox::kYesButton;
constexpr unsigned long kNoId = linkid::messageBox::kNoButton;
constexpr unsigned long kMessageHelpId = linkid::messageBox::kHelpButton;

constexpr unsigned long kCaptionCheckBox = linktext::kDoNotShowAgain;
constexpr unsigned long kCaptionOk = linktext::kOk;
constexpr unsigned long kCaptionHelp = linktext::kHelp;
constexpr unsigned long kCaptionYes = 1508;
constexpr unsigned long kCaptionNo = 1509;

constexpr const char* kSection = "DIRU\\MESSAGES";
constexpr const char* kParentSection = "DIRU";
constexpr const char* kParentKey = "MESSAGES";
constexpr const char* kMessageProfile = "Application settings";
constexpr const char* kListMessages = "listmessages";

// A caption of the project organizer's message library, or the template's own.
IString listCaption(unsigned long id, const IString& fallback) {
  try {
    static IResourceLibrary library(kListMessages);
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
    : IFrameWindow(IResourceId(kMessageDialogId, linkdialogs::dialogLibrary()), ownerWindow),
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
  suppressed = checkShowMessage();
  if (suppressed) return;

  setText(messageId);
  textControl = dynamic_cast<IStaticText*>(windowWithId(kTextId));
  doNotShow = dynamic_cast<ICheckBox*>(windowWithId(kCheckBoxId));
  okButton = dynamic_cast<IPushButton*>(windowWithId(kMessageOkId));
  yesButton = dynamic_cast<IPushButton*>(windowWithId(kYesId));
  noButton = dynamic_cast<IPushButton*>(windowWithId(kNoId));
  helpButton = dynamic_cast<IPushButton*>(windowWithId(kMessageHelpId));
  if (textControl) {
    textControl->setMultiLine();
    textControl->setText(messageText);
    fitTextArea();
  }
  if (doNotShow) doNotShow->setText(caption(kCaptionCheckBox, doNotShow->text()));
  if (okButton) okButton->setText(caption(kCaptionOk, okButton->text())).show(!yesNo);
  if (yesButton) yesButton->setText(listCaption(kCaptionYes, yesButton->text())).show(yesNo != 0);
  if (noButton) noButton->setText(listCaption(kCaptionNo, noButton->text())).show(yesNo != 0);
  if (helpButton) helpButton->setText(caption(kCaptionHelp, helpButton->text())).show(withHelp != 0);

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
  if (focus) {
    setDefaultButton(focus);
    focus->setFocus();
  }
  handleEventsFor(this);
}

// The text area is 100 average characters of the dialog font wide and
// (length / 100 + 2) lines high, so a long message (several servers listed)
// is never clipped; the controls below it move down and the frame grows by
// as much as the area did.
void errorMessage::fitTextArea() {
  const IFont font;
  const IRectangle area = textControl->rect();
  const long wantWidth = 100 * static_cast<long>(font.avgCharWidth());
  const long wantHeight = (static_cast<long>(messageText.length()) / 100 + 2) * static_cast<long>(font.maxCharHeight());
  const long wider = std::max(0L, wantWidth - static_cast<long>(area.width()));
  const long taller = std::max(0L, wantHeight - static_cast<long>(area.height()));
  if (wider == 0 && taller == 0) return;
  const ISize grown(area.width() + wider, area.height() + taller);
  textControl->setMinimumSize(grown);
  textControl->sizeTo(grown);
  for (unsigned long id : {kCheckBoxId, kMessageOkId, kYesId, kNoId, kMessageHelpId}) {
    if (IWindow* w = windowWithId(id)) {
      const IPoint at = w->position();
      w->moveTo(IPoint(at.x(), at.y() + taller));
    }
  }
  const ISize frame = size();
  sizeTo(ISize(frame.width() + wider, frame.height() + taller));
}

errorMessage::~errorMessage() {
  if (!suppressed) stopHandlingEventsFor(this);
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
