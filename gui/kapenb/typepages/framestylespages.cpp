#include "gui/kapenb/typepages/framestylespages.h"

#include <optional>
#include <string>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/common/stylespage.h"
#include "gui/kapenb/pageids.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/ormelmanager.h"

namespace kapenb {

namespace {

constexpr unsigned long kFrameIconFileText = nbtext::kIconFile;

// The frame styles page: the border choice, the title bar, the system
// menu and the buttons that need it, each available only where the others
// allow it; the rules run before every store.
class FrameStylesPageDialog : public StylesPageDialog {
public:
  enum : unsigned long {
    kNoBorder = nbid::frameStyles::kNone,
    kSizingBorder = nbid::frameStyles::kSizingBorder,
    kDialogBorder = nbid::frameStyles::kDialogBorder,
    kThinBorder = nbid::frameStyles::kThinBorder,
    kMinimize = nbid::frameStyles::kMinimizeButton,
    kSystemMenu = nbid::frameStyles::kSystemMenu,
    kTitleBar = nbid::frameStyles::kTitleBar,
    kMaximize = nbid::frameStyles::kMaximizeButton,
    kBackground = nbid::frameStyles::kDialogBackground,
    kCloseButton = nbid::frameStyles::kCloseButton,
    kOffTaskList = nbid::frameStyles::kNotTaskList,
  };

  FrameStylesPageDialog(CommonNotebook& notebook, const PageEntry& entry) : StylesPageDialog(notebook, entry) {
    using namespace partstyle;
    addStyleCheckBox(kNoBorder, 0, 0);  // none of the border bits
    addStyleCheckBox(kSizingBorder, kFrameSizingBorder, 0);
    addStyleCheckBox(kDialogBorder, kFrameDialogBorder, 0);
    addStyleCheckBox(kThinBorder, kFrameThinBorder, 0);
    addStyleCheckBox(kMinimize, kFrameMinimize, 0);
    addStyleCheckBox(kSystemMenu, kFrameSystemMenu, 0);
    addStyleCheckBox(kTitleBar, kFrameTitleBar, 0);
    addStyleCheckBox(kMaximize, kFrameMaximize, 0);
    addStyleCheckBox(kBackground, kFrameDialogBackground, 0);
    addOwnStyleCheckBox(kCloseButton, 0x1000000);
    addOwnStyleCheckBox(kOffTaskList, 0x2000000);
    applyFrameStyleRules();
    handleClicks();
  }

  // The rules, in order: the border decides the title bar, the title bar
  // the system menu, the system menu the buttons.
  void applyFrameStyleRules() {
    if (isSelected(kSizingBorder)) {
      disableSelecting(kTitleBar, true);
    } else if (isSelected(kNoBorder)) {
      disableSelecting(kTitleBar, false);
    } else {
      enableControl(kTitleBar, true);
    }
    if (!isSelected(kTitleBar))
      disableSelecting(kSystemMenu, false);
    else
      enableControl(kSystemMenu, true);
    if (isSelected(kTitleBar) && isSelected(kNoBorder)) setSelected(kThinBorder, true);
    for (unsigned long id : {kMinimize, kMaximize, kCloseButton}) {
      if (!isSelected(kSystemMenu))
        disableSelecting(id, false);
      else
        enableControl(id, true);
    }
  }

  void applyStyles() override {
    applyFrameStyleRules();
    StylesPageDialog::applyStyles();
  }

  void undo() override {
    StylesPageDialog::undo();
    applyStyles();
  }

private:
  void disableSelecting(unsigned long id, bool on) {
    enableControl(id, false);
    setSelected(id, on);
  }
};

// The frame icon page: the icon file (its frame icon style follows the
// name on apply and undo), the accelerator table of the table above and
// the designer's bit 0x08.
class IconPageDialog : public StylesPageDialog {
public:
  static constexpr unsigned long kFileField = nbid::frameIcon::kIconFileField, kBrowse = nbid::frameIcon::kBrowseButton,
                                 kOwnBit = nbid::frameIcon::kMinimizedStart;
  static constexpr unsigned long kOwnMask = 0x08;

  IconPageDialog(CommonNotebook& notebook, const PageEntry& entry)
      : StylesPageDialog(notebook, entry),
        file_(*this, notebook, {kFileField, kBrowse, kFrameIconFileText, "*.ico"}),
        ownClicks_([this](unsigned long id) { return ownClicked(id); }) {
    startOwnBit_ = (part()->_get_ul_TolqaStyles(env()) & kOwnMask) != 0;
    setSelected(kOwnBit, startOwnBit_);
    if (IWindow* box = control(kOwnBit)) ownClicks_.handleEventsFor(box);
    handleClicks();
  }
  ~IconPageDialog() override {
    if (IWindow* box = control(kOwnBit)) ownClicks_.stopHandlingEventsFor(box);
  }

  void applyStyles() override {
    StylesPageDialog::applyStyles();
    const unsigned long bits = part()->_get_ul_TolqaStyles(env());
    const bool on = isSelected(kOwnBit);
    if (((bits & kOwnMask) != 0) == on) return;
    part()->setTolqaStyles(env(), on ? bits | kOwnMask : bits & ~kOwnMask);
    part()->makeObjectDirty(env());
  }

  bool apply() override {
    file_.apply();
    updateIconStyle();
    return true;
  }

  void undo() override {
    StylesPageDialog::undo();
    setSelected(kOwnBit, startOwnBit_);
    file_.undo();
    updateIconStyle();
    applyStyles();
  }

  // The frame icon style is on while the part names a file (not only
  // blanks) and off while it names none.
  void updateIconStyle() {
    PWindow* p = part();
    const unsigned long ext = p->_get_ul_ExtStyles(env());
    const unsigned long styles = p->_get_ul_Styles(env());
    // A failure the read leaves is shown; the name as read stands. The
    // read starts with no failure pending, so that what it finds is its own.
    std::string name;
    if (env() && env()->_major != ormel::NO_EXCEPTION) ormel::ormelExceptionFree(env());
    try {
      name = file_.partFileName();
      CommonNotebook::checkPartModel(env());
    } catch (const MgrException& e) {
      notebook_.showPageMgrException(e);
    }
    const bool named = name.find_first_not_of(" \t\r\n") != std::string::npos;
    const unsigned long newExt = named ? ext | kFrameIconExtStyle : ext & ~kFrameIconExtStyle;
    if (newExt == ext) return;
    p->setStyles(env(), styles, newExt);
    p->makeObjectDirty(env());
  }

private:
  bool ownClicked(unsigned long id) {
    if (id != kOwnBit || settingControls_) return id == kOwnBit;
    styleClicked(id);
    return true;
  }

  FileField file_;
  bool startOwnBit_ = false;
  SelectFunctionHandler ownClicks_;
};

// The static text's styles: six check boxes and the two placement groups
// (across, and up and down), word wrap only with left and top placement.
class StaticTextStylesPageDialog : public StylesPageDialog {
public:
  enum : unsigned long {
    kWrap = nbid::staticTextStyles::kWordWrap,
    kTop = nbid::staticTextStyles::kTop,
    kVCenter = nbid::staticTextStyles::kCentre2,
    kBottom = nbid::staticTextStyles::kBottom,
    kLeft = nbid::staticTextStyles::kLeft,
    kCenter = nbid::staticTextStyles::kCentre,
    kRight = nbid::staticTextStyles::kRight,
  };

  StaticTextStylesPageDialog(CommonNotebook& notebook, const PageEntry& entry) : StylesPageDialog(notebook, entry) {
    using namespace partstyle;
    // The up-and-down placement is a group of its own on the page.
    for (unsigned long id : {kTop, kVCenter, kBottom})
      if (auto* radio = dynamic_cast<IRadioButton*>(control(id))) radio->setGroup(1);
    addStyleCheckBox(nbid::staticTextStyles::kFillBackground, kTextFill, 0);
    addStyleCheckBox(nbid::staticTextStyles::kHalftone, kTextHalftone, 0);
    addStyleCheckBox(kWrap, kTextWordWrap, 0);
    addStyleCheckBox(nbid::staticTextStyles::kFrame, kTextFrame, 0);
    addStyleCheckBox(nbid::staticTextStyles::kMnemonic, kTextMnemonic, 0);
    addStyleCheckBox(nbid::staticTextStyles::kEllipsisEnd, kTextEllipsis, 0);
    addStyleCheckBox(kTop, kTextTop, 0);
    addStyleCheckBox(kVCenter, kTextVCenter, 0);
    addStyleCheckBox(kBottom, kTextBottom, 0);
    addStyleCheckBox(kLeft, kTextLeft, 0);
    addStyleCheckBox(kCenter, kTextCenter, 0);
    addStyleCheckBox(kRight, kTextRight, 0);
    applyAvailability();
    handleClicks();
  }

  void undo() override {
    StylesPageDialog::undo();
    applyAvailability();
    applyStyles();
  }

protected:
  void styleClicked(unsigned long id) override {
    switch (id) {
      case kLeft:
      case kTop:
        if (isSelected(kLeft) && isSelected(kTop)) enableControl(kWrap, true);
        break;
      case kCenter:
      case kRight:
      case kVCenter:
      case kBottom:
        setSelected(kWrap, false);
        enableControl(kWrap, false);
        break;
      default: break;
    }
    StylesPageDialog::styleClicked(id);
  }

private:
  void applyAvailability() { enableControl(kWrap, isSelected(kLeft) && isSelected(kTop)); }
};

}  // namespace

std::unique_ptr<PageDialog> makeDependentStylesPage(CommonNotebook& notebook, const PageEntry& entry) {
  switch (entry.dialogId) {
    case nbid::frameStyles::kPage:
      return std::make_unique<FrameStylesPageDialog>(notebook, entry);
    case nbid::frameIcon::kPage:
      return std::make_unique<IconPageDialog>(notebook, entry);
    case nbid::staticTextStyles::kPage:
      return std::make_unique<StaticTextStylesPageDialog>(notebook, entry);
    default: return nullptr;
  }
}

}  // namespace kapenb
