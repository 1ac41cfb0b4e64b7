/*
 * Shows one icon file in a dialog and remembers its name: a drop on the view and the file dialog
 * both end in setIconFile, which alone stores the name. Drops arrive through a handler that the
 * view owns and attaches to itself. The function at the end works without the view and finds the
 * icon id of a part's class.
 */
#include "gui/kapedesign/base/iconview.h"

#include <filesystem>

#include "gui/kapedesign/mainids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/resourceids.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/pwindow.h"
#include "platform/classlib/gui/ifiledlg.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/itextdrag.h"
#include "platform/classlib/gui/windowimpl.h"

namespace {

// A file dropped on the view (the first of several) is loaded; a dropped
// text that names no file is not taken.
class IconFileDrop : public IHandler {
public:
  explicit IconFileDrop(IconView& view) : view_(view) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != ITextDragDrop::textDropped) return false;
    const auto* text = static_cast<const IString*>(event.parameter2().asPointer());
    if (!text) return true;
    const std::string dropped = text->str();
    // Names come one per line: "a.ico\nb.ico" gives "a.ico", and text without a line feed is taken
    // whole.
    const std::string name = dropped.substr(0, dropped.find('\n'));
    std::error_code error;
    // The error_code form does not throw on a name the system cannot look up; a file without an
    // icon is reported by setIconFile itself.
    if (std::filesystem::is_regular_file(name, error)) view_.setIconFile(name);
    return true;
  }

private:
  IconView& view_;
};

}  // namespace

IconView::IconView(unsigned long id, IWindow* parent, IWindow* owner) : IIconControl(id, parent, owner) {
  setText("");
  dropHandler_ = std::make_unique<IconFileDrop>(*this);
  dropHandler_->handleEventsFor(this);
  ITextDragDrop::enableDrop(*this, ITextDragDrop::Takes::filesOnly);
}

// Detached here, while the view is still whole and before the member that owns the handler is
// destroyed.
IconView::~IconView() { dropHandler_->stopHandlingEventsFor(this); }

bool IconView::setIconFile(const IString& name) {
  if (!setIconFromFile(name)) {
    // Over the dialog that holds the view, which is modal while it is up.
    QWidget* owner = parent() ? parent()->impl().widget.data() : nullptr;
    NylMessageBox box(NylMessageBox::messageText(15000), owner ? owner : NylGlobal::p_MainWin);
    box.show(iconres::kNoIcon, NylMessageBox::kErrorWithHelp, 1, name.str());
    return false;
  }
  // Reached only after a successful load, so a failed one keeps the earlier name.
  iconFile_ = name;
  return true;
}

bool IconView::browse(IWindow* owner, const IString& title) {
  IFileDialog::Settings settings;
  settings.setOpenDialog()
      .setTitle(title)
      .setFilter(NylMessageBox::messageText(resid::kIconFiles) + "(*.ico)", "*.ico")
      .setFileName("*.ICO")
      .setDefaultExtension("ico")
      .setFileMustExist();
  IFileDialog dialog(nullptr, owner, settings);
  if (!dialog.pressedOK()) return false;
  // The result is dropped on purpose of the contract: true means confirmed, even when the file
  // held no icon and iconFile() is unchanged.
  setIconFile(dialog.fileName());
  return true;
}

unsigned long partClassIcon(OrmelManager* manager, PWindow* part, ormel::Environment* ev) {
  try {
    const char* className = part->get_s_ClassName(ev);
    if (manager && className)
      if (const unsigned long icon = manager->getIconId_E(nullptr, className)) return icon;
  } catch (const MgrException&) {
  }
  // Every failure ends here: no manager, no class name, an icon id of 0 or a MgrException.
  return kapeid::mainMenu::kPage;
}
