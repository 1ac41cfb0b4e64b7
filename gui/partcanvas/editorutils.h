// Small services of the design editor that other modules of the designer
// use: a plain message box, a part's name and its window monitor.
#pragma once

#include <string>

#include "gui/partmodel/ormel.h"
#include "platform/win/exports.h"

class IWindowMonitor;
class PWindow;
class QWidget;

// A message box with one OK button owned by `owner`: `title` as its title
// (the designer's message title when null) and `text` as its message.
PLAT_EXPORT void dmessage(QWidget* owner, const char* title, const char* text);
// The part's Name attribute; empty without a part.
PLAT_EXPORT std::string getPWindowName(PWindow* part, ormel::Environment* ev);
// The part's window monitor; null without a part.
PLAT_EXPORT IWindowMonitor* pmonitorFromPWindow(PWindow* part, ormel::Environment* ev);
