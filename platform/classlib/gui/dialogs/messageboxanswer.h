// The message boxes' side of the headless helpers: what a box asks, and the
// answerer that takes the place of a person (setMessageBoxAnswer).
#pragma once

#include <functional>
#include <vector>

#include "platform/classlib/gui/dialogs/imsgbox.h"

// What a message box asks, as its answerer sees it.
struct IMessageBoxRequest {
  IString title;
  IString text;
  std::vector<IMessageBox::Response> buttons;  // in the order shown
  IMessageBox::Response defaultButton = IMessageBox::unknown;
  IMessageBox::Style icon = IMessageBox::noIcon;
  unsigned long helpId = 0;
  bool hasHelpButton = false;
};

// From now on every message box is answered by fn; an empty fn lets a person
// answer again.
void answerMessageBoxesWith(std::function<IMessageBox::Response(const IMessageBoxRequest&)> fn);
