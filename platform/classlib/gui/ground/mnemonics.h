// Texts of resources in the window system's form: "~" marks a mnemonic.
#pragma once

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

// A menu item's text of a resource in the window system's form: "~" marks
// the mnemonic ("~~" is a literal "~"), a literal "&" stays one. Push
// buttons show their texts the same way, but keep an "&" as the window
// system's mnemonic mark (callers give them texts of either form).
PLAT_EXPORT IString menuItemShownText(const IString& text, bool literalAmpersand = true);
