// Small services of the design editor: the information text naming the
// cursored part, the wait pointer that nests, the pop-up font's name, the
// window's first menu part and the cursored part of the active editor.
#pragma once

#include <string>

#include "platform/win/exports.h"

class IDesedit;
class IGlass;
class PWindow;
class QFont;
class VInfoArea;

// The information text for the editor's cursored glass (the design glass
// without one): the label text 4070 and the part's name; empty without
// either glass.
PLAT_EXPORT std::string partNameInfoText(const IDesedit* editor);
// Shows that text in the information area given (the designer's main
// window's); nothing without an area or a text.
PLAT_EXPORT void showPartNameInInfoArea(const IDesedit* editor, VInfoArea* area);

// The wait pointer on; `wasOn` tells whether it showed already, so that the
// matching setArrowPointer(wasOn) of a nested use leaves it on.
PLAT_EXPORT void setWaitPointer(int& wasOn);
PLAT_EXPORT void setArrowPointer(int wasOn);

// A font as its point size, a period and its face name ("9.Helvetica").
PLAT_EXPORT std::string getPopupFontName(const QFont& font);
// The font such a name describes (the default font's size or face where the
// name gives none).
QFont fontFromPopupFontName(const std::string& name);

// The glass of the first direct child of the top-level part that is a
// menu part (menu bar, pop-up menu, submenu or menu item); null when none.
PLAT_EXPORT IGlass* pfindAMenu(const IDesedit& editor);

// The active editor's cursored part, else its window's part; null without
// an active editor.
PLAT_EXPORT PWindow* PCursoredPart();
