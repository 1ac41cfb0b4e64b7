// A numbered message of the designer's message files in a modal box.
#pragma once

#include <initializer_list>

#include "forms/formshell/formshell.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/win/exports.h"

// Shows message `messageId` of the designer's message files (the library the
// record names; the designer's resources when it names none) as a modal box
// over the window of `owner` (the designer frame when no window has that
// handle): the text without its severity mark, "%1" to "%4" replaced by the
// inserts given, `style` the box's buttons, default button and icon
// (IMessageBox styles), `helpId` its help panel (0: none). Answers the button
// chosen, numbered as IMessageBox::Response (6 yes, 7 no).
PLAT_EXPORT unsigned long DisplayMessage(IWindowHandle owner, const _msgscom_* messageFiles, unsigned long messageId,
                                         unsigned long style, unsigned long helpId, std::initializer_list<IString> inserts = {});
