// The builder's control settings that are no style bits: checked states,
// text limits, image flags, media panel buttons, and the options of a
// subfile column.
#include <QAbstractButton>
#include <QBrush>
#include <QIcon>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include "gui/controlkit/media/agraphicbutton.h"
#include "gui/controlkit/media/aimage.h"
#include "gui/controlkit/media/amediapanel.h"
#include "gui/controlkit/calendar/room.h"
#include "gui/controlkit/chart/room.h"
#include "gui/controlkit/subfile/subfile.h"
#include "gui/partmodel/builder/drawnwindows.h"
#include "gui/controlkit/media/designcontainer.h"
#include "gui/controlkit/media/picturefile.h"
#include "gui/partmodel/builder/kitwindows.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/room.h"

using controlkit::ClassEnum;
using ormel::Environment;

namespace {

// Tested, like kCanvasTiled, in the word _get_ul_TolqaStyles returns; which bit counts depends on
// the control type.
constexpr unsigned long kShownChecked = 0x2000;
constexpr unsigned long kCanvasTiled = 0x20;
// The picture's name stays on the live widget under this property, so a later change of tiling
// alone can draw the same picture again.
constexpr const char* kCanvasPictureProperty = "partPicture";
// This and the next value are results of setNonOmnuiAttributes, where 0 means that nothing was
// refused.
constexpr unsigned long kMagnificationRefused = 31001;
constexpr unsigned long kScrollBarsRefused = 31002;

enum ImageFlag : unsigned long {
  kImageMagnification = 0x1,
  kImageScrollBars = 0x2,
  kImageBorder = 0x4,
  kImageScaleToFit = 0x8,
};

// The first of three flag bits present gives 0, 1 or 2; none keeps `option`.
void firstOfThree(unsigned long flags, unsigned long firstBit, unsigned long& option) {
  // The lowest bit wins when several are set: with firstBit 0x10000, flags 0x60000 match at i = 1
  // (0x20000) and give 1, not 2.
  for (unsigned long i = 0; i < 3; ++i)
    if (flags & (firstBit << i)) {
      option = i;
      return;
    }
}

// The canvas's background: its picture (the name kept with the window)
// repeated (tiled) or stretched over the canvas, as it paints.
void showCanvasPictureOf(QWidget* canvas, bool tiled) {
  // Undoes the fromLocal8Bit of setFileName; a canvas that was never given a name yields an empty
  // one here.
  const QByteArray file = canvas->property(kCanvasPictureProperty).toString().toLocal8Bit();
  showCanvasPicture(canvas, IString(file.constData()), tiled);
}

}  // namespace

bool OmnuiControls::setFileName(Environment* ev, const char* name, QWidget* window, ClassEnum type, PWindow* part) {
  // Without a live window there is nothing to show, which counts as success.
  if (!window) return true;
  const QString file = QString::fromLocal8Bit(name ? name : "");
  switch (type) {
    case ClassEnum::Canvas:
      // The name must be stored before the next call, which reads it back from the property rather
      // than taking it as an argument.
      window->setProperty(kCanvasPictureProperty, file);
      showCanvasPictureOf(window, (part->_get_ul_TolqaStyles(ev) & kCanvasTiled) != 0);
      return true;
    case ClassEnum::FrameWindow:
    case ClassEnum::FrameWindowCanvas: {
      // A frame whose style excludes an icon reports success without trying to load the file.
      if (part->_get_ul_Styles(ev) & partstyle::kFrameNoIcon) return true;
      // Only an icon file makes the frame's icon (its title shows it).
      const QImage icon = controlkit::loadIconFile(controlkit::resolvePicturePath(name ? name : ""));
      // A file that gives no icon leaves the window's present icon in place.
      if (icon.isNull()) return false;
      window->setWindowIcon(QIcon(QPixmap::fromImage(icon)));
      return true;
    }
    case ClassEnum::GraphicPushButton: {
      // The picture the built button shows; an empty name or one not
      // found leaves the button without a picture.
      auto* button = qobject_cast<QAbstractButton*>(window);
      if (!button) return false;
      controlkit::AIcon icons;
      QImage picture;
      const int found = controlkit::AGraphicPushButton::pictureFor(IString(name ? name : ""), icons, picture);
      button->setIcon(found ? QIcon(QPixmap::fromImage(picture)) : QIcon());
      button->setIconSize(picture.size());
      return found != 0;
    }
    case ClassEnum::Image: {
      // The monitor, if there is one, hears that the live window is going before the image changes
      // and that it is built afterwards, so the two calls must stay paired around setFileName.
      IWindowMonitor* monitor = part->get_pIWindowMonitor(ev);
      if (monitor) monitor->liveWindowGoing(part);
      controlkit::AImage* image = heldImage(window);
      const bool shown = image && image->setFileName(IString(name ? name : "")) != 0;
      if (monitor) monitor->liveWindowBuilt(part, window);
      // Runs even when the picture was not shown. It may replace the live window, so the result is
      // taken beforehand and neither `window` nor `image` is used after it.
      part->destroyThenRecreateIWindow(ev, false);
      return shown;
    }
    default:
      return false;
  }
}

void OmnuiControls::subfileColumnOptions(unsigned long flags, unsigned long& o1, unsigned long& o2,
                                         unsigned long& o3, unsigned long& o4) {
  // o1 is inverted, bit 0x2 giving 0, while o2 follows its bit directly.
  o1 = (flags & 0x2) ? 0 : 1;
  o2 = (flags & 0x8000) ? 1 : 0;
  // The two groups of three bits adjoin: 0x10000 to 0x40000 for o3, 0x80000 to 0x200000 for o4.
  // Flags 0x120002 give o1 = 0, o2 = 0, o3 = 1 and o4 = 1. With no bit of a group set the caller's
  // value stays, so o3 and o4 need a value before the call.
  firstOfThree(flags, 0x10000, o3);
  firstOfThree(flags, 0x80000, o4);
}

void OmnuiControls::showSubfileSampleData(QWidget* window, bool on) {
  if (controlkit::ASubfile* subfile = heldSubfile(window)) subfile->showSampleData(on ? 1 : 0);
}

void OmnuiControls::showContainerSampleData(QWidget* window, bool on) {
  if (controlkit::AContainer* view = heldContainer(window)) view->showSampleData(on ? 1 : 0);
}

void OmnuiControls::showCalendarDemoData(QWidget* window, bool on) { showCalendarDemoDates(window, on); }

bool OmnuiControls::showGraphDemoData(QWidget* window) {
  controlkit::Graph* chart = heldGraph(window);
  if (!chart) return false;
  chart->generateDemoDataAndColours();
  // The chart is a drawing inside the window and no widget itself, so the new data appears only
  // once the window repaints.
  window->update();
  return true;
}

// Brings the live window in line with the part's stored settings, by control type. The result is 0
// unless an image refuses a setting; a part with no live window also gives 0.
unsigned long OmnuiControls::setNonOmnuiAttributes(Environment* ev, PWindow* part) {
  QWidget* window = part->get_pIWindow(ev);
  if (!window) return 0;
  const unsigned long flags = part->_get_ul_TolqaStyles(ev);
  switch (part->queryControlType(ev)) {
    case ClassEnum::CheckBox:
    case ClassEnum::RadioButton:
      if (auto* button = qobject_cast<QAbstractButton*>(window)) button->setChecked((flags & kShownChecked) != 0);
      break;
    case ClassEnum::EntryField:
    case ClassEnum::StaticText: {
      auto* f = dynamic_cast<PFormatTextWindow*>(part);
      auto* line = qobject_cast<QLineEdit*>(window);
      // The line edit may be the live window itself or lie inside it; if neither holds, the part
      // is passed over without an error.
      if (!line) line = window->findChild<QLineEdit*>();
      if (!f || !line) break;
      // Emptied first because QLineEdit cuts its present text to a new maximum length; the part's
      // text is set after the limit.
      line->clear();
      // A numeric field with decimals shows its sign and decimal point too.
      const bool numericWithDecimals = f->_get_us_DataType(ev) == 0 && f->_get_us_DecimalPlaces(ev) > 0;
      // A numeric field of length 7 with 2 decimals accepts 9 characters, one with no decimals 7.
      line->setMaxLength(f->_get_us_DataLength(ev) + (numericWithDecimals ? 2 : 0));
      setControlText(ev, part, getExternalText(ev, part, 0).c_str());
      break;
    }
    case ClassEnum::Image:
      if (controlkit::AImage* image = heldImage(window)) {
        const unsigned long imageFlags = dynamic_cast<KAPESImage*>(part)->_get_ul_Flags(ev);
        // A refusal returns at once, so the settings below it are not applied; the order decides
        // which ones an image still gets.
        if (!image->enableMagnificationExtension(imageFlags & kImageMagnification)) return kMagnificationRefused;
        if (!image->enableScrollBars(imageFlags & kImageScrollBars)) return kScrollBarsRefused;
        image->enableBorder(imageFlags & kImageBorder);
        image->enableScaleToFit(imageFlags & kImageScaleToFit);
      }
      break;
    case ClassEnum::MediaPanel:
      if (controlkit::AMediaPanel* panel = heldMediaPanel(window)) {
        auto* media = dynamic_cast<KAPESMediaPanel*>(part);
        panel->redefineControls(media->_get_ul_MPButtons(ev), media->_get_b_VolumeControl(ev),
                                media->_get_b_PositionIndicator(ev));
      }
      break;
    case ClassEnum::Canvas:
      // Only the tiling comes from the part here; the picture is the one setFileName last stored
      // on the window.
      showCanvasPictureOf(window, (flags & kCanvasTiled) != 0);
      break;
    case ClassEnum::ContainerControl:
      showContainerAttributes(ev, part, window);
      break;
    case ClassEnum::Subfile:
      if (controlkit::ASubfile* subfile = heldSubfile(window)) applySubfileStyles(ev, part, *subfile);
      break;
    case ClassEnum::SubfileEntryField:
      rebuildSubfileColumn(ev, part);
      break;
    case ClassEnum::Graph:
      if (controlkit::Graph* graph = heldGraph(window)) {
        auto* g = dynamic_cast<KAPESGraph*>(part);
        graph->setattributes(g->_get_ul_GraphStyles(ev));
        const char* x = g->_get_s_XAxisLabel(ev);
        const char* y = g->_get_s_YAxisLabel(ev);
        // A label the part does not have comes back as null and is shown as an empty one.
        graph->setxAxisLabel(IString(x ? x : ""));
        graph->setyAxisLabel(IString(y ? y : ""));
        window->update();
      }
      break;
    case ClassEnum::Calendar:
      if (controlkit::DateCanvas* calendar = heldDateCanvas(window)) {
        calendar->setattributes(dynamic_cast<KAPESCalendar*>(part)->_get_ul_CalendarStyles(ev));
        window->update();
      }
      break;
    case ClassEnum::StatusBar:
    case ClassEnum::TextSpinButton:
    case ClassEnum::NumericSpinButton:
      // These controls take their settings by being built again, so `window` must not be used
      // after this call.
      part->destroyThenRecreateIWindow(ev, false);
      break;
    default:
      break;
  }
  return 0;
}
