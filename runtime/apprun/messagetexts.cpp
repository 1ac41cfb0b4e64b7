// Message texts of a component: by number from its message files, by a
// "*MSG" or caret reference or a message box name, and the message boxes it
// shows with the run time's button and result codes.
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/win/messagefile.h"
#include "runtime/apprun/component.h"
#include "runtime/apprun/componentpart.h"
#include "runtime/apprun/partobject.h"
#include "runtime/apprun/registry.h"
#include "runtime/apprun/selectionbox.h"
#include "runtime/apprun/vuvrt.h"

namespace apprun {

namespace {

// Text lookups come down to a message number and a blank-separated list of files: references and
// box names are turned into a number, messageText searches the files, and messageTextOf keeps its
// answer in lastText_, which the next lookup through it overwrites. The box methods build a text,
// a title and a style, and pass them to show, which runs the box and turns the pressed button into
// a result code. Where a method refuses because of the component's state or its definitions, it
// returns before the caller's result is written.
constexpr std::size_t kMaxBoxNameLength = 10;

// "*MSG" and one to four digits (the text already trimmed).
bool isMsgReference(const std::string& text) {
  // A bare "*MSG" is refused here, so at least one digit is left to test: "*msg12" passes,
  // "*MSG12345" fails with its five digits.
  if (text.size() <= 4 || upperCase(text.substr(0, 4)) != "*MSG") return false;
  const std::string digits = text.substr(4);
  return digits.size() <= 4 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Pads to four digits: 7 gives "*MSG0007". The longest 32-bit number makes 14 characters and a
// terminator, which the 16 bytes hold.
std::string msgReference(std::uint32_t number) {
  char text[16];
  std::snprintf(text, sizeof text, "*MSG%04u", number);
  return text;
}

// The kind is a small number held in a char, not a digit character. 0, 1 and unlisted values give
// the information icon; definedMessageBox treats 0 as "not given" before it comes here.
IMessageBox::Style iconOfKind(char kind) {
  switch (kind) {
    case 2: return IMessageBox::warningIcon;
    case 3: return IMessageBox::queryIcon;
    case 4: return IMessageBox::errorIcon;
    default: return IMessageBox::informationIcon;
  }
}

// A code is the sum of the resultOf codes of its buttons: 98 is yes 32 + no 64 + cancel 2, and 28
// is abort 8 + retry 4 + ignore 16. Codes not listed, 1 among them, give the OK button.
IMessageBox::Style buttonsOfCode(std::uint32_t code) {
  switch (code) {
    case 2: return IMessageBox::cancelButton;
    case 3: return IMessageBox::okCancelButton;
    case 6: return IMessageBox::retryCancelButton;
    case 28: return IMessageBox::abortRetryIgnoreButton;
    case 96: return IMessageBox::yesNoButton;
    case 98: return IMessageBox::yesNoCancelButton;
    case 128: return IMessageBox::enterButton;
    case 130: return IMessageBox::enterCancelButton;
    default: return IMessageBox::okButton;
  }
}

// Each button has a bit of its own, so that buttonsOfCode can add them up; a response outside the
// list answers 65535.
std::uint32_t resultOf(IMessageBox::Response response) {
  switch (response) {
    case IMessageBox::enter: return 128;
    case IMessageBox::ok: return 1;
    case IMessageBox::cancel: return 2;
    case IMessageBox::abort: return 8;
    case IMessageBox::retry: return 4;
    case IMessageBox::ignore: return 16;
    case IMessageBox::yes: return 32;
    case IMessageBox::no: return 64;
    default: return 65535;
  }
}

// The window with the focus gets it back at the end of a box, when it is
// still there.
class FocusBack {
public:
  FocusBack() {
    if (const IWindow* focus = IWindow::focusWindow()) handle_ = focus->handle();
  }
  ~FocusBack() {
    if (IWindow* back = IWindow::windowWithHandle(handle_)) back->setFocus();
  }
  FocusBack(const FocusBack&) = delete;
  FocusBack& operator=(const FocusBack&) = delete;

private:
  // Kept as a handle and looked up again in the destructor, because the window may be destroyed
  // while the box is open and a kept pointer would then dangle.
  IWindowHandle handle_;
};

// The box is owned by `owner`; the window that had the focus gets it back.
std::uint32_t show(IWindow* owner, const std::string& text, const std::string& title, IMessageBox::Style style,
                   unsigned long helpPanel = 0) {
  // Declared before the box, so it is destroyed after it: the focus goes back once the box is
  // gone, also when showing it throws.
  const FocusBack focus;
  IMessageBox box(owner);
  if (!title.empty()) box.setTitle(title.c_str());
  const std::uint32_t answer =
      resultOf(box.show(text.c_str(), style | IMessageBox::moveable | IMessageBox::applicationModal, helpPanel));
  return answer;
}

}  // namespace

// The component's own file comes first, so its text wins when both files hold the number. Without
// a component part the list ends in a blank, which messageText skips.
std::string Component::messageFileArgument() const {
  return name_ + ".txm " + (componentPart_ ? componentPart_->messageFile() : std::string());
}

// Each blank-separated file in turn, beside the application first, then
// the install tree's res/; a number no file holds is "Message not found".
std::string Component::messageText(const std::string& files, std::uint32_t id,
                                   const std::vector<std::string>& inserts) const {
  std::size_t at = 0;
  while ((at = files.find_first_not_of(' ', at)) != std::string::npos) {
    // For "a.txm  b.txm" the first round takes positions 0 to 5 and the next starts at 7, past
    // both blanks. After the last name find gives npos, which min cuts to the size so that the
    // loop ends.
    const std::size_t end = std::min(files.find(' ', at), files.size());
    const std::string file = files.substr(at, end - at);
    at = end;
    const auto beside = findApplicationFile(file, folders_.empty() ? applicationFolders() : folders_);
    try {
      // A file not found beside the application is still tried under its bare name. Only
      // plat::Error moves the search to the next file; other exceptions leave the method.
      return plat::getMessage(beside ? beside->string() : file, id, inserts);
    } catch (const plat::Error&) {
      // Not in this file: the next one.
    }
  }
  return "Message not found";
}

std::string Component::queryMessageText(std::uint32_t id) const { return messageText(messageFileArgument(), id, {}); }

// Rewrites the caller's string (trimmed, without leading stars, in upper case), so callers that
// still need the original pass a copy. 0 means no such box, hence a box defined with number 0
// cannot be found by name.
std::uint32_t Component::queryMessageBoxNumber(std::string& name) const {
  name = trimBlanks(name);
  // The one extra character leaves room for a leading star before a name of full length.
  if (name.size() <= 1 || name.size() > kMaxBoxNameLength + 1) return 0;
  // All leading stars go: "**save" becomes "SAVE". For a name of stars only, min turns npos into
  // the size, so substr gives an empty string instead of throwing.
  name = upperCase(name.substr(std::min(name.find_first_not_of('*'), name.size())));
  // Names count in upper case; the first definition of a name holds it.
  for (const MessageBoxDef& box : definitions_.messageBoxes)
    if (upperCase(box.messageId) == name) return box.boxId;
  return 0;
}

// A "*MSG" reference answers its number without a component and without asking whether such a box
// is defined; a box name needs the component's definitions. "*MSG0" answers 0, which differs from
// no value.
std::optional<std::uint32_t> Component::messageBoxNamedBy(const Component* component, const char* text) {
  if (!text) return std::nullopt;
  std::string copy = trimBlanks(text);
  if (copy.empty() || copy[0] != '*') return std::nullopt;
  // isMsgReference has made sure of one to four digits, so stoul can neither throw nor overflow.
  if (isMsgReference(copy)) return static_cast<std::uint32_t>(std::stoul(copy.substr(4)));
  if (copy.size() <= 1 || !component) return std::nullopt;
  if (const std::uint32_t box = component->queryMessageBoxNumber(copy)) return box;
  return std::nullopt;
}

// The answer points into lastText_ and holds only until that text changes; a caller that needs it
// longer must copy it.
const char* Component::messageTextOf(const char* reference) {
  if (!reference) return nullptr;
  // A copy, because the reference may itself point into lastText_, which is rewritten below.
  const std::string text = reference;
  std::uint32_t number = 0;
  bool numbered = false;
  if (!text.empty() && text[0] == '^') {
    // The caret stays in the wanted text, so a definition matches only when its text has the caret
    // too.
    const std::string wanted = trimBlanks(text);
    // The first reference with the text holds it.
    for (const MessageReference& ref : definitions_.messageReferences)
      if (ref.text == wanted) {
        number = ref.id;
        numbered = true;
        break;
      }
    // An unknown caret reference is shown as its own text: "^Open file" gives "Open file".
    if (!numbered) lastText_ = text.substr(1);
  } else if (text.size() >= 4 && upperCase(text.substr(0, 4)) == "*MSG") {
    // Blanks among the digits are dropped: "*MSG 00 12" asks for 12. strtoul stops at the first
    // other character and gives 0 when there are no digits.
    std::string digits;
    for (char c : text.substr(4))
      if (c != ' ') digits += c;
    number = static_cast<std::uint32_t>(std::strtoul(digits.c_str(), nullptr, 10));
    numbered = true;
  } else {
    lastText_ = text;
  }
  if (numbered) {
    lastText_ = queryMessageText(number);
    // A "*MSG0012" that no file holds answers "MSG0012". A caret reference keeps "Message not
    // found" and falls back to its own text only when the message is empty.
    if (lastText_.empty() || (lastText_ == "Message not found" && text[0] != '^')) lastText_ = text.substr(1);
  }
  return lastText_.c_str();
}

// The text of the number as the files give it, kept as the last text: a
// message the files lack answers their own "not found" text.
IString Component::messageText(std::uint32_t number) {
  lastText_ = queryMessageText(number);
  return IString(lastText_.c_str());
}

// Unlike messageBoxNamedBy this needs no star: a text "save" becomes the message of a box named
// SAVE. Text that names nothing comes back as given, blanks included; blank text comes back empty.
IString Component::resolveText(const IString& given) {
  const std::string text = trimBlanks(std::string(given));
  if (text.empty()) return IString();
  if (isMsgReference(text)) return IString(messageTextOf(upperCase(text).c_str()));
  std::string name = text;
  if (text.size() > 1)
    if (const std::uint32_t box = queryMessageBoxNumber(name)) return IString(messageTextOf(msgReference(box).c_str()));
  return given;
}

std::int32_t Component::systemMessageBox(const std::string& file, std::uint32_t id, char iconKind,
                                         std::uint32_t buttons, const std::vector<std::string>& inserts,
                                         std::uint32_t* result) {
  if (state_ == Closing) return VUVRT_RC_COMPONENT_CLOSING;
  *result = show(activeFrame(), messageText(file, id, inserts), {}, iconOfKind(iconKind) | buttonsOfCode(buttons));
  return VUVRT_RC_OK;
}

std::int32_t Component::messageBoxWithTitle(std::uint32_t boxId, char iconKind, std::uint32_t buttons,
                                            const std::string& text, const std::vector<std::string>& inserts,
                                            std::uint32_t* result, const char* title) {
  if (state_ == Closing) return VUVRT_RC_BAD_COMPONENT;
  std::string heading = title ? trimBlanks(title) : std::string();
  if (isMsgReference(heading)) {
    heading = messageTextOf(upperCase(heading).c_str());
  } else if (heading.size() > 1) {
    std::string name = heading;
    if (const std::uint32_t box = queryMessageBoxNumber(name)) heading = messageTextOf(msgReference(box).c_str());
  }
  // The title is resolved before this branch, so both kinds of box use it. With a box number the
  // text argument is ignored, and the inserts go to the message file lookup instead of the loop
  // below.
  if (boxId != 0) return definedMessageBox(boxId, iconKind, buttons, inserts, result, heading);
  std::string body = text;
  // Marks count from 1: "Copy %1 to %2" with "a" and "b" gives "Copy a to b". Stepping over the
  // inserted text keeps an insert that contains its own mark from being replaced without end.
  for (std::size_t i = 1; i <= inserts.size(); ++i) {
    const std::string mark = "%" + std::to_string(i);
    for (std::size_t at = 0; (at = body.find(mark, at)) != std::string::npos; at += inserts[i - 1].size())
      body.replace(at, mark.size(), inserts[i - 1]);
  }
  messageBoxShowing_ = true;
  *result = show(activeFrame(), body, heading, iconOfKind(iconKind) | buttonsOfCode(buttons));
  // Lowered before the waiting part is posted, so the repeated request is made with no box marked
  // as showing.
  messageBoxShowing_ = false;
  // A part whose destruction was asked for meanwhile is asked for again.
  if (PartObject* waiting = std::exchange(destroyAfterBox_, nullptr)) postPartDestroy(waiting);
  return VUVRT_RC_OK;
}

// An icon kind or button code of 0 means "take it from the definition"; other values override it.
// The box number is also the number of its message.
std::int32_t Component::definedMessageBox(std::uint32_t boxId, char iconKind, std::uint32_t buttons,
                                          const std::vector<std::string>& inserts, std::uint32_t* result,
                                          const std::string& title) {
  if (state_ == Closing) return VUVRT_RC_COMPONENT_CLOSING;
  std::string body = messageText(messageFileArgument(), boxId, inserts);
  MessageBoxDef box;
  // These values serve a number without a definition: buttons 1 leads to the OK button and
  // modality 1 passes the check below, so such a box can still be shown.
  box.buttons = 1;
  box.applicationModal = 1;
  box.modality = 1;
  // The first definition of the number holds it.
  const auto defined = std::find_if(definitions_.messageBoxes.begin(), definitions_.messageBoxes.end(),
                                    [boxId](const MessageBoxDef& d) { return d.boxId == boxId; });
  if (defined != definitions_.messageBoxes.end()) box = *defined;
  IMessageBox::Style style;
  if (iconKind == 0) {
    static const IMessageBox::Style icons[] = {IMessageBox::informationIcon, IMessageBox::warningIcon,
                                               IMessageBox::queryIcon, IMessageBox::errorIcon};
    // Stored icons count from 0, while iconOfKind counts from 1: a warning is 1 here and 2 there.
    style = box.icon < 4 ? icons[box.icon] : IMessageBox::informationIcon;
  } else {
    style = iconOfKind(iconKind);
  }
  if (buttons != 0) {
    style |= buttonsOfCode(buttons);
  } else {
    const std::uint32_t v = box.buttons;
    // Folds three numberings into one index: 0 to 3 give 0, 1, 1, 2; 4 to 8 give 1 to 5; 10 to 15
    // give 0 to 5. So 7 and 14 both mean yes and no, while 9 and 16 give 6 and are refused below.
    const std::uint32_t index = v >= 10 ? v - 10 : v >= 4 ? v - 3 : v == 0 ? 0 : v <= 2 ? 1 : 2;
    static const IMessageBox::Style sets[] = {IMessageBox::abortRetryIgnoreButton, IMessageBox::okButton,
                                              IMessageBox::okCancelButton,         IMessageBox::retryCancelButton,
                                              IMessageBox::yesNoButton,            IMessageBox::yesNoCancelButton};
    if (index >= std::size(sets)) return VUVRT_RC_BAD_DEFINITIONS;
    style |= sets[index];
  }
  // The value is only checked for its range; show makes the box application modal whichever it is.
  if (box.modality < 1 || box.modality > 3) return VUVRT_RC_BAD_DEFINITIONS;
  if (componentPart_ && componentPart_->showMessageId()) {
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "MSG%04u :\r", boxId);
    body = prefix + body;
  }
  // Any exception from the box becomes a code, and the caller's result is then left unwritten.
  try {
    *result = show(activeFrame(), body, title, style, box.helpPanel);
  } catch (...) {
    return VUVRT_RC_NO_POINTER_SHOWN;
  }
  return VUVRT_RC_OK;
}

// The boxes of parts, only while the component is open; they have no title
// and answer 0 OK, 1 Cancel, 3 anything else.
void Component::showPartMessage(const std::string& text, char buttons, char* result) {
  // Returns without writing the answer, so a caller must give it a value beforehand.
  if (state_ != Open) return;
  const IMessageBox::Style set = buttons == 0   ? IMessageBox::okButton
                                 : buttons == 1 ? IMessageBox::cancelButton
                                                : IMessageBox::okCancelButton;
  const std::string shown = messageHeader_.empty() ? text : messageHeader_ + "\n\n" + text;
  const std::uint32_t pressed = show(root_->activeFrame(), shown, {}, IMessageBox::informationIcon | set);
  *result = pressed == resultOf(IMessageBox::ok) ? 0 : pressed == resultOf(IMessageBox::cancel) ? 1 : 3;
}

void Component::showMessage(const char* text, char buttons, char* result) {
  showPartMessage(text ? text : "", buttons, result);
}

void Component::showMessageById(std::uint32_t id, char buttons, char* result, const char* messageFile,
                                const partrun::MessageInserts& inserts) {
  if (state_ != Open) return;
  std::vector<std::string> given;
  // The first null ends the inserts, even if others follow it.
  for (const char* insert : inserts) {
    if (!insert) break;
    given.emplace_back(insert);
  }
  showPartMessage(messageText(messageFile && *messageFile ? messageFile : "kapert.txm", id, given), buttons, result);
}

std::int32_t Component::systemSelectionBox(const std::string& file, std::uint32_t promptId, std::uint32_t number,
                                          const std::vector<std::uint32_t>& itemIds,
                                          const std::vector<std::string>& inserts, std::int32_t* result) {
  if (state_ == Closing) return VUVRT_RC_COMPONENT_CLOSING;
  SelectionBoxData data;
  // The items keep the order of itemIds, and a text that no file holds still takes its place as
  // "Message not found", so positions in the list match the ids.
  for (std::uint32_t id : itemIds) data.items.push_back(messageText(file, id, {}));
  data.prompt = messageText(file, promptId, inserts);
  data.firstInformation = messageText("kapert.txm", 1095, {name_});
  data.secondInformation = messageText("kapert.txm", 1096, {std::to_string(number)});
  data.title = messageText("kapert.txm", 1097, {});
  data.buttonText = messageText("kapert.txm", 1031, {});
  const FocusBack focus;
  IWindow* frame = root_->activeFrame();
  QWidget* owner = frame && frame->impl().widget ? frame->impl().widget->window() : nullptr;
  // Set on the root, not on this component. Catching std::exception below lets a failed box reach
  // the line that clears it too.
  root_->modalDialogShowing_ = true;
  try {
    *result = showSelectionBox(data, owner);
  } catch (const std::exception&) {
    // The box could not be built: the user is told in a box of the desktop,
    // the answer is the first item.
    *result = 0;
    show(nullptr, messageText("kapert.msg", 1069, {}), {}, IMessageBox::errorIcon | IMessageBox::enterButton);
  }
  root_->modalDialogShowing_ = false;
  return VUVRT_RC_OK;
}

}  // namespace apprun
