/*
 * Builds the catalog entry form, shows it modally and carries out its button commands. The
 * constructor lays out the controls, most of them through add, which also registers them for the
 * help line at the foot. Commands reach EntryFormDialog::command through a handler, and OK closes
 * the form only when the derived class's apply accepts it.
 */
#include "gui/kapedesign/base/entrydialog.h"

#include "gui/kapedesign/base/flyover.h"
#include "gui/kapedesign/base/iconview.h"
#include "gui/kapedesign/mainids.h"
#include "gui/partcanvas/designutil.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"

namespace {

// Closes the form as the Cancel button does, whatever id the dialog gave that button.
constexpr unsigned long kCancelCommand = 2;
// The margin of the border around the icon and the title of the dialog's
// messages.
constexpr long kIconFrameMargin = 4;
constexpr unsigned long kMessageTitle = kapetext::kGUIDesigner;

// Holds only a reference, so the dialog detaches it before going away.
class EntryFormCommands : public ICommandHandler {
public:
  explicit EntryFormCommands(EntryFormDialog& dialog) : dialog_(dialog) {}

protected:
  bool command(ICommandEvent& event) override { return dialog_.command(event.commandId()); }

private:
  EntryFormDialog& dialog_;
};

// An entry field that takes the focus offers its whole text for typing over.
class SelectOnFocus : public IFocusHandler {
protected:
  bool gotFocus(IControlEvent& event) override {
    // The cast gives null for a window that is not an entry field, which is then left alone.
    if (auto* field = dynamic_cast<IEntryField*>(event.window())) field->selectRange(0, field->text().length());
    return false;
  }
};

}  // namespace

IString strippedOfBlanks(const IString& text) {
  const std::string s = text.str();
  const std::size_t first = s.find_first_not_of(' ');
  // Text of blanks only ends here, as substr from npos would throw.
  if (first == std::string::npos) return "";
  // For "  ab " first is 2 and the last non-blank is 3, so 3 - 2 + 1 = 2 characters remain. Only
  // spaces are cut, not tabs.
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

EntryFormDialog::EntryFormDialog(const Ids& ids, IWindow* owner)
    : IFrameWindow(ids.title, ids.dialog, IFrameWindow::dialogStyle), ids_(ids) {
  setOwner(owner);
  // Its messages belong to the dialog.
  messageBox_ = std::make_unique<NylMessageBox>(NylMessageBox::messageText(kMessageTitle), ownWidget());
  canvas_ = std::make_unique<ICanvas>(ids.dialog + 1000, this, this);
  setClient(canvas_.get());
  // What the control under the pointer does, in the line at the foot.
  infoArea_ = std::make_unique<IStaticText>(0, this, this, IRectangle(), "");
  infoArea_->setObjectName("entryinfo");
  addExtension(infoArea_.get(), belowClient);
  // Must exist before the first add, since addFlyOver skips controls while it is null.
  flyOver_ = std::make_unique<FlyOverTexts>(*infoArea_);
  ICanvas* c = canvas_.get();
  add<IStaticText>(0, c, this, IRectangle(10, 12, 110, 32), "Text:");
  textField_ = add<IEntryField>(ids.text, c, this, IRectangle(110, 10, 380, 34));
  textField_->setLimit(200);
  add<IStaticText>(0, c, this, IRectangle(10, 46, 110, 66), "Catalog page:");
  pageField_ = add<IEntryField>(ids.page, c, this, IRectangle(110, 44, 380, 68));
  pageField_->setLimit(50);
  add<IStaticText>(0, c, this, IRectangle(10, 88, 110, 108), "Icon:");
  const IRectangle iconPlace(114, 80, 146, 112);
  // Four units wider on each side than the icon's 32 by 32 place: 110, 76 to 150, 116. Stored
  // directly, so the frame gets no text in the help line.
  controls_.push_back(std::make_unique<IGroupBox>(
      ids.iconFrame, c, this,
      IRectangle(iconPlace.minX() - kIconFrameMargin, iconPlace.minY() - kIconFrameMargin,
                 iconPlace.maxX() + kIconFrameMargin, iconPlace.maxY() + kIconFrameMargin)));
  iconView_ = add<IconView>(ids.icon, c, this);
  iconView_->moveSizeTo(iconPlace);
  add<IPushButton>(ids.browse, c, this, IRectangle(160, 84, 260, 108), "Browse...");
  auto* ok = add<IPushButton>(ids.ok, c, this, IRectangle(10, 170, 110, 196), ids.okText);
  add<IPushButton>(ids.cancel, c, this, IRectangle(120, 170, 220, 196), "Cancel");
  add<IPushButton>(ids.help, c, this, IRectangle(230, 170, 330, 196), "Help");
  setDefaultButton(ok);
  for (auto& control : controls_) control->show();
  commandHandler_ = std::make_unique<EntryFormCommands>(*this);
  commandHandler_->handleEventsFor(this);
  selectOnFocus_ = std::make_unique<SelectOnFocus>();
  selectOnFocus_->handleEventsFor(textField_);
  selectOnFocus_->handleEventsFor(pageField_);
  moveSizeToClient(IRectangle(200, 150, 590, 380));
  NylGlobal::setNiceFont(ownWidget());
  // In the middle of the desktop.
  const IRectangle desktop = IWindow::desktopRect(), r = rect();
  // Needs the final frame size, so it follows moveSizeToClient; a frame 400 wide on a desktop 1000
  // wide starts at x = 300.
  moveTo(IPoint((desktop.width() - r.width()) / 2, (desktop.height() - r.height()) / 2));
}

// The handlers are detached while the fields still exist, and the fly-over texts go before the
// line they write to. The controls go last here, with their parent canvas still alive.
EntryFormDialog::~EntryFormDialog() {
  commandHandler_->stopHandlingEventsFor(this);
  selectOnFocus_->stopHandlingEventsFor(textField_);
  selectOnFocus_->stopHandlingEventsFor(pageField_);
  flyOver_.reset();
  removeExtension(infoArea_.get());
  controls_.clear();
}

void EntryFormDialog::addFlyOver(IWindow* control) {
  // Labels made with id 0 are left out.
  if (flyOver_ && control && control->id() != 0) flyOver_->add(control);
}

void EntryFormDialog::run() {
  textField_->setFocus();
  textField_->selectRange(0, textField_->text().length());
  showModally();
}

void EntryFormDialog::showError(unsigned long messageId, const std::string& insert) {
  messageBox_->show(messageId, NylMessageBox::kErrorWithHelp, 1, insert);
}

bool EntryFormDialog::command(unsigned long id) {
  if (id == kCancelCommand || id == ids_.cancel) {
    dismiss(0);
    return true;
  }
  if (id == ids_.ok) {
    // When apply returns false the form stays open with its input, yet the command still counts as
    // handled.
    if (apply()) dismiss(0);
    return true;
  }
  if (id == ids_.browse) {
    iconView_->browse(this, NylMessageBox::messageText(ids_.browseTitle));
    return true;
  }
  if (id == ids_.help) {
    NylGlobal::showHelpPanel(ids_.dialog);
    return true;
  }
  return false;
}
