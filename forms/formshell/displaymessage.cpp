/*
 * Looks up a numbered message, drops its severity mark, fills in the inserts and shows it in a
 * modal box, answering the button chosen.
 */
#include "forms/formshell/displaymessage.h"

#include <string>

#include "forms/formshell/strings.h"

unsigned long DisplayMessage(IWindowHandle owner, const _msgscom_* messageFiles, unsigned long messageId,
                             unsigned long style, unsigned long helpId, std::initializer_list<IString> inserts) {
  RString text = messageFiles && messageFiles->library
                     ? RString(static_cast<unsigned>(messageId), messageFiles->library)
                     : RString(static_cast<unsigned>(messageId));
  IString shown = IString::strip(text.sub3());
  int number = 1;
  // Placeholders count from 1 in list order: the first insert replaces "%1", the second "%2".
  for (const IString& insert : inserts) shown.change(IString("%" + std::to_string(number++)), insert);
  IWindow* window = IWindow::windowWithHandle(owner);
  IMessageBox box(window ? window : CommonView::frame());
  return box.show(shown, style, helpId);
}
