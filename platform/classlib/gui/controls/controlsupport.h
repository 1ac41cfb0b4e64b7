// What the library's frames and dialogs use of the controls' inside: the
// pictures of resources, and the help buttons' way to the help window.
#pragma once

#include <QRect>
#include <QString>

class IWindow;

// The picture of a bitmap resource; null when the library has none (or
// there is no library).
class QPixmap;
class IResourceId;
QPixmap bitmapPicture(const IResourceId& bitmapId);
// The picture of a resource icon: the style's own for the system's
// predefined icons (32512 to 32516); for the program's resource library,
// which is not here, a small square whose colour follows the id (an even
// id, the error variant of the odd id below it, framed in red); null for
// id 0.
class QIcon;
QIcon resourceIconFor(unsigned long id);
// The picture of an icon of that library, or of the id alone when the
// library has none.
class IResourceLibrary;
QIcon resourceIconFor(unsigned long id, const IResourceLibrary* library);

// A help push button shows the active help of its window's help window; the
// help windows, which stand above the controls, name the function that does
// it (none: the button does nothing more than any push button).
using ActiveHelpShower = void (*)(IWindow& button);
void setActiveHelpShower(ActiveHelpShower show);

// An item view's cell drawn as the style draws it, but without its text,
// for a delegate that draws the text itself: the text the option held, the
// rectangle it goes in and the style's margin inside that rectangle.
class QPainter;
class QStyleOptionViewItem;
struct CellText {
  QString text;
  QRect rect;
  int margin = 0;
};
CellText drawCellWithoutText(QPainter* painter, QStyleOptionViewItem& option);

// The property of a combination box that keeps its typed-text limit (0 or
// unset: none).
inline constexpr const char* kTypedTextLimit = "typedTextLimit";
