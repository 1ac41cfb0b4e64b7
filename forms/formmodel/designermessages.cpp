// Texts of the designer's messages and how the node layer shows them.
#include "forms/formmodel/designermessages.h"

#include <string>

#include "forms/formshell/formshell.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/strings.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iexception.h"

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
  if (IWindow* frame = CommonView::frame())
    return IMessageBox(frame).show(text, IMessageBox::yesNoButton | IMessageBox::queryIcon) == IMessageBox::yes
               ? IMessageBox::yes
               : IMessageBox::no;
  return IMessageBox::yes;
}
