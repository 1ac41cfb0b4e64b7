// The builder's control settings that are no style bits: checked states,
// text limits, image flags, media panel buttons, and the options of a
// subfile column.
#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

#include "gui/controlkit/aimage.h"
#include "gui/controlkit/amediapanel.h"
#include "gui/partmodel/builder/kitwindows.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/room.h"

using controlkit::ClassEnum;
using ormel::Environment;

namespace {

constexpr unsigned long kShownChecked = 0x2000;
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
  for (unsigned long i = 0; i < 3; ++i)
    if (flags & (firstBit << i)) {
      option = i;
      return;
    }
}

}  // namespace

void OmnuiControls::subfileColumnOptions(unsigned long flags, unsigned long& o1, unsigned long& o2,
                                         unsigned long& o3, unsigned long& o4) {
  o1 = (flags & 0x2) ? 0 : 1;
  o2 = (flags & 0x8000) ? 1 : 0;
  firstOfThree(flags, 0x10000, o3);
  firstOfThree(flags, 0x80000, o4);
}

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
      if (!line) line = window->findChild<QLineEdit*>();
      if (!f || !line) break;
      line->clear();
      // A numeric field with decimals shows its sign and decimal point too.
      const bool numericWithDecimals = f->_get_us_DataType(ev) == 0 && f->_get_us_DecimalPlaces(ev) > 0;
      line->setMaxLength(f->_get_us_DataLength(ev) + (numericWithDecimals ? 2 : 0));
      setControlText(ev, part, getExternalText(ev, part, 0).c_str());
      break;
    }
    case ClassEnum::Image:
      if (controlkit::AImage* image = heldImage(window)) {
        const unsigned long imageFlags = dynamic_cast<KAPESImage*>(part)->_get_ul_Flags(ev);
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
    case ClassEnum::StatusBar:
    case ClassEnum::TextSpinButton:
    case ClassEnum::NumericSpinButton:
      part->destroyThenRecreateIWindow(ev, false);
      break;
    default:
      break;
  }
  return 0;
}
