/*
 * Lets the user put together an IFont from a face list, a size field and two check boxes, and
 * redraws a sample line as they change. The constructor builds the controls from the starting font
 * and stays in the modal loop until the dialog is dismissed. typed() reads the controls into a new
 * font, and both the sample and the OK button go through it, so they agree on what the controls
 * mean. The member font_ is replaced only on OK.
 */
#include "platform/classlib/gui/dialogs/ifontdlg.h"

#include <QFontDatabase>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

#include "platform/classlib/gui/controls/icontrols.h"
#include "platform/classlib/gui/windows/ihandler.h"
#include "platform/classlib/gui/dialogs/stddialogs.h"

IFontDialog::Settings& IFontDialog::Settings::setTitle(const IString& title) {
  title_ = title;
  return *this;
}

namespace {

constexpr unsigned long kFontClientId = 100;
constexpr unsigned long kFontLabels = 110;

// Any change of a control: the sample again.
class FontChanges : public IHandler {
public:
  explicit FontChanges(std::function<void()> fn) : fn_(std::move(fn)) {}

protected:
  // Only watches: it returns false for every event, so the OK and Cancel handler on the same
  // canvas still gets its commands.
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == IMessageId::command) fn_();
    return false;
  }

private:
  std::function<void()> fn_;
};

}  // namespace

struct IFontDialog::Parts {
  std::vector<std::unique_ptr<IWindow>> owned;  // children before their canvas on delete
  IMultiCellCanvas* client = nullptr;
  IListBox* faces = nullptr;
  ISpinButton* size = nullptr;
  ICheckBox* bold = nullptr;
  ICheckBox* italic = nullptr;
  IStaticText* sample = nullptr;
  std::unique_ptr<ICommandHandler> buttons;
  std::unique_ptr<FontChanges> changes;
};

IFontDialog::IFontDialog(IWindow* owner, const Settings& settings)
    : IFrameWindow(0, nullptr, owner, IRectangle(), dialogStyle,
                   settings.title().empty() ? IString("Font") : settings.title()),
      font_(settings.font()), parts_(std::make_unique<Parts>()) {
  Parts& p = *parts_;
  p.client = new IMultiCellCanvas(kFontClientId, this, this);
  p.owned.emplace_back(p.client);
  auto add = [&](IWindow* w) {
    p.owned.emplace_back(w);
    return w;
  };
  IMultiCellCanvas& c = *p.client;
  c.setColumnWidth(1, 10);
  c.setRowHeight(1, 10);
  c.addToCell(add(new IStaticText(kFontLabels, p.client, p.client, IRectangle(), "Face name:")), 2, 2);
  p.faces = static_cast<IListBox*>(add(new IListBox(kFaceList, p.client, p.client)));
  p.faces->setMinimumSize(ISize(220, 200));
  for (const QString& family : QFontDatabase::families()) p.faces->addAsLast(IString(family.toStdString().c_str()));
  // The font's face, added when the system has no such face.
  unsigned long at = p.faces->locateText(font_.name(), false);
  // With the name added there is always a face to select, so OK without a change gives back the
  // same face name.
  if (at == IBaseListControl::notFound) at = p.faces->addAsFirst(font_.name());
  p.faces->select(at);
  // The list spans rows 3 to 9, beside the size in row 3, bold in 5, italic in 7 and the sample in
  // 9.
  c.addToCell(p.faces, 2, 3, 1, 7);
  c.setColumnWidth(3, 14);
  c.addToCell(add(new IStaticText(kFontLabels + 1, p.client, p.client, IRectangle(), "Size:")), 4, 3);
  p.size = static_cast<ISpinButton*>(add(new ISpinButton(kSize, p.client, p.client)));
  // The range goes first, so that the starting size is set within 1 to 400.
  p.size->setRange(1, 400);
  p.size->spinTo(long(font_.pointSize()));
  c.addToCell(p.size, 6, 3);
  c.setColumnWidth(5, 8);
  p.bold = static_cast<ICheckBox*>(add(new ICheckBox(kBold, p.client, p.client, IRectangle(), "Bold")));
  p.bold->select(font_.isBold());
  c.addToCell(p.bold, 4, 5, 3, 1);
  p.italic = static_cast<ICheckBox*>(add(new ICheckBox(kItalic, p.client, p.client, IRectangle(), "Italic")));
  p.italic->select(font_.isItalic());
  c.addToCell(p.italic, 4, 7, 3, 1);
  p.sample = static_cast<IStaticText*>(add(new IStaticText(kSample, p.client, p.client, IRectangle(), "AaBbYyZz 123")));
  p.sample->setMinimumSize(ISize(200, 50));
  c.addToCell(p.sample, 4, 9, 3, 1);
  stddialog::addOkCancel(*this, c, p.owned, 11, 4, 6);
  // The first sample is asked for directly, because the change handler is attached only further
  // down and has seen none of the selections above.
  showSample();

  p.buttons = std::make_unique<ICommandFunctionHandler>([this](unsigned long id) {
    if (id == kOK) {
      font_ = typed();
      ok_ = true;
      dismiss(kOK);
    }
    if (id == kCancel) dismiss(kCancel);
  });
  p.buttons->handleEventsFor(p.client);
  p.changes = std::make_unique<FontChanges>([this] { showSample(); });
  p.changes->handleEventsFor(p.client);
  moveSizeToClient(IRectangle(IPoint(200, 150), p.client->minimumSize()));
  p.faces->setFocus();
  showModally();
}

// Both handlers come off the canvas before it is deleted along with the controls.
IFontDialog::~IFontDialog() {
  parts_->buttons->stopHandlingEventsFor(parts_->client);
  parts_->changes->stopHandlingEventsFor(parts_->client);
  while (!parts_->owned.empty()) parts_->owned.pop_back();
}

// Starts from a copy of font_, so whatever the dialog has no control for is carried over from the
// starting font. With no face selected the name stays too.
IFont IFontDialog::typed() const {
  const Parts& p = *parts_;
  IFont font(font_);
  const unsigned long at = p.faces->selection();
  if (at != IBaseListControl::notFound) font.setName(p.faces->itemText(at));
  font.setPointSize(static_cast<unsigned long>(p.size->value()));
  font.setBold(p.bold->isSelected());
  font.setItalic(p.italic->isSelected());
  return font;
}

// Reads every input control, so it may run only once all of them and the sample exist.
void IFontDialog::showSample() { parts_->sample->setFont(typed()); }
