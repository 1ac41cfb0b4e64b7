// Design-time windows of the parts that the part control library shows with
// its own controls: the entry field and the static text with their host
// field attributes, the subfile's grid with a column per subfile entry
// field, the container's columns, the image and the media panel. Each is a window that holds the
// library's control and sizes it with itself.
#pragma once

#include "gui/partmodel/ormel.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class PWindow;
class QWidget;
namespace controlkit {
class AContainer;
class AImage;
class AMediaPanel;
class AOCXPart;
class ASubfile;
class ColourPushButton;
}  // namespace controlkit

QWidget* makeEntryFieldWindow(ormel::Environment* ev, PWindow* part, QWidget* parent);
QWidget* makeStaticTextWindow(ormel::Environment* ev, PWindow* part, QWidget* parent);
QWidget* makeSubfileWindow(ormel::Environment* ev, PWindow* part, QWidget* parent);
QWidget* makeImageWindow(ormel::Environment* ev, PWindow* part, QWidget* parent);
QWidget* makeMediaPanelWindow(ormel::Environment* ev, PWindow* part, QWidget* parent);
QWidget* makeContainerWindow(ormel::Environment* ev, PWindow* part, QWidget* parent);
// The push button: the library's button that shows custom colours.
QWidget* makeColourButtonWindow(ormel::Environment* ev, PWindow* part, QWidget* parent);
PLAT_TEST_EXPORT controlkit::ColourPushButton* heldColourButton(QWidget* window);
// In the designer's design mode, an OCX part's control in its container,
// which draws the control's picture; a new part asks for its control and
// keeps it in the project's storage at once. Null outside design mode or
// without a control (none chosen, or a storage that cannot be read).
QWidget* makeOcxWindow(ormel::Environment* ev, PWindow* part, QWidget* parent);

// The container's column headings and its title (`text`) above the records,
// as its attributes ask: the first flag shows the headings, the second the
// title with a line under it. The second form is for its live window.
void showContainerAttributes(ormel::Environment* ev, PWindow* part, controlkit::AContainer& view,
                             const IString& text);
void showContainerAttributes(ormel::Environment* ev, PWindow* part, QWidget* window);
// Shows the text in the entry field or static text a live window of these
// holds; false for another window.
bool showKitText(QWidget* window, const IString& text);
// The library's control a live window of these holds; null for another window.
controlkit::AImage* heldImage(QWidget* window);
controlkit::AMediaPanel* heldMediaPanel(QWidget* window);
PLAT_TEST_EXPORT controlkit::AContainer* heldContainer(QWidget* window);
// The OCX part's control its design-mode window holds (the settings page
// lists its members).
PLAT_EXPORT controlkit::AOCXPart* heldOcx(QWidget* window);
// The subfile whose grid a subfile's live window shows.
PLAT_TEST_EXPORT controlkit::ASubfile* heldSubfile(QWidget* window);
// Where a subfile entry field's column stands: the live subfile of its
// parent (null without one, or after a failure of the part model) and its
// number among the parent's children, from 1.
struct SubfileColumnPlace {
  controlkit::ASubfile* subfile = nullptr;
  unsigned long number = 0;
};
SubfileColumnPlace subfileColumnPlace(ormel::Environment* ev, PWindow* column);
// The column takes the entry field's name, heading, options and field
// attributes anew; its width stays while the data length does, else the
// subfile's new width is stored in the part.
void rebuildSubfileColumn(ormel::Environment* ev, PWindow* column);
// The subfile shows the look its part's style word gives.
void applySubfileStyles(ormel::Environment* ev, PWindow* part, controlkit::ASubfile& subfile);
