// Texts of the designer's messages and how the node layer shows them.
#include "forms/formmodel/designermessages.h"

#include <cstdio>
#include <string>

#include "base/toolbase.h"

#include "forms/formshell/formshell.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/strings.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iexception.h"

// Looks up designer messages by number, fills in their inserts and delivers them to the message
// area, a box, a yes/no question or an event record. The functions that show or ask all start from
// designerMessageText and also write the text to the event log. A number without a library text
// yields a substitute naming it, so reporting goes on. Questions go first to a handler held in one
// variable for the whole process; its setter returns the previous one so that a caller can put it
// back.
IString designerMessageText(unsigned id, std::initializer_list<const char*> inserts) {
  std::string text;
  try {
    text = RString(id).sub3().str();
  } catch (const IException&) {
    text = "Designer message " + std::to_string(id);
  }
  // Each "%n" is replaced once from left to right; an insert is not scanned again.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '5') {
      const size_t n = static_cast<size_t>(text[i + 1] - '1');
      // A marker without an insert, or with a null one, simply disappears: "%1 in %2" with the
      // single insert "A" gives "A in ". A per cent sign not followed by 1 to 5 is copied as it
      // is.
      if (n < inserts.size() && inserts.begin()[n]) out += inserts.begin()[n];
      ++i;
      continue;
    }
    out += text[i];
  }
  // The two blanks that stood for the severity letter go.
  while (!out.empty() && out[0] == ' ') out.erase(0, 1);
  return IString(out);
}

std::string designerMessageNumber(unsigned id) {
  char number[16];
  // Keeps the last four digits, so 24021 becomes DDS4021.
  std::snprintf(number, sizeof number, "DDS%04u", id % 10000);
  return number;
}

IString designerEventRecord(unsigned id, const IString& text) {
  const IString stored = RString::orEmpty(id);
  // An empty library text has no severity letter and is treated as "I".
  const std::string letter = stored.length() ? stored.str().substr(0, 1) : "I";
  // The message library's letter gives the severity, as for every message.
  const MsgInfo severity(IString("DDS"), id, IString(), 0, 0, IString((letter + " .").c_str()));
  const std::string body = IString(text).strip().str();
  // Without a line: annotation type 0 from severity 25 on, else 2.
  char head[96];
  // The last number is the length of the stripped text, without the CR added afterwards.
  std::snprintf(head, sizeof head, "ERROR 1 1 %d 0 0 0 0 0 %s %c %ld %zu ", severity.severity() >= 25 ? 0 : 2,
                designerMessageNumber(id).c_str(), severity.severityLetter(), severity.severity(), body.size());
  return IString((head + body + "\r").c_str());
}

void showDesignerMessage(unsigned id, std::initializer_list<const char*> inserts) {
  const IString text = designerMessageText(id, inserts);
  CommonView::displayFrameMessage(CommonView::MessageIdTextFromId(id) + IString(" ") + text);
  Settings::writeEventToLog(text);
  makeSound(warningSound);
}

void showDesignerMessageBox(unsigned id, std::initializer_list<const char*> inserts) {
  const IString text = designerMessageText(id, inserts);
  Settings::writeEventToLog(text);
  makeSound(warningSound);
  IWindow* view = IWindow::windowWithHandle(CommonView::handle());
  IMessageBox(view ? view : CommonView::frame()).show(text, IMessageBox::okButton | IMessageBox::warningIcon);
}

namespace {
DesignerQuestionHandler questionHandler = nullptr;
}

DesignerQuestionHandler setDesignerQuestionHandler(DesignerQuestionHandler handler) {
  DesignerQuestionHandler before = questionHandler;
  questionHandler = handler;
  return before;
}

int askDesignerQuestion(unsigned id, std::initializer_list<const char*> inserts) {
  const IString text = designerMessageText(id, inserts);
  Settings::writeEventToLog(text);
  if (questionHandler) return questionHandler(id, text);
  // Any answer of the box other than yes counts as no, so callers need to handle only two values
  // from it.
  if (IWindow* frame = CommonView::frame())
    return IMessageBox(frame).show(text, IMessageBox::yesNoButton | IMessageBox::queryIcon) == IMessageBox::yes
               ? IMessageBox::yes
               : IMessageBox::no;
  return IMessageBox::yes;
}
