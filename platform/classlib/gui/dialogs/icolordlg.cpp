/*
 * Builds and runs a modal colour picker in which three spin buttons hold the current colour, a
 * canvas previews it and a list offers custom colours. The constructor does all the work: it lays
 * out the windows, attaches the handlers and does not return until the dialog has ended, so the
 * results are ready once construction is over. Choosing a list entry loads the spin buttons, edits
 * repaint the sample, and the add button writes the typed colour back to the list. Every button
 * that ends the dialog goes through finish().
 */
#include "platform/classlib/gui/dialogs/icolordlg.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/gui/controls/icontrols.h"
#include "platform/classlib/gui/windows/ihandler.h"
#include "platform/classlib/gui/dialogs/stddialogs.h"

IColorDialog::Settings& IColorDialog::Settings::setColor(const IColor& color) {
  color_ = color;
  return *this;
}

IColorDialog::Settings& IColorDialog::Settings::setTitle(const IString& title) {
  title_ = title;
  return *this;
}

IColorDialog::Settings& IColorDialog::Settings::setCustomColors(const CustomColors& colors) {
  custom_ = colors;
  return *this;
}

IColorDialog::Settings& IColorDialog::Settings::setPlacement(Placement placement) {
  placement_ = std::move(placement);
  return *this;
}

// Red sits in the high byte, blue in the low one: 0xFF8000 gives "255, 128, 0".
IString IColorDialog::customColorText(unsigned long rgb) {
  return IString((std::to_string((rgb >> 16) & 0xFF) + ", " + std::to_string((rgb >> 8) & 0xFF) + ", " +
                  std::to_string(rgb & 0xFF))
                     .c_str());
}

namespace {

constexpr unsigned long kColourClientId = 100;
constexpr unsigned long kColourLabels = 110;  // 110-113: the labels

// Edits of the spin buttons and choices in the custom list.
class ColourEdits : public IEditHandler {
public:
  explicit ColourEdits(std::function<void()> fn) : fn_(std::move(fn)) {}

protected:
  // Returning false leaves the event unhandled after the callback, so the spin button's own
  // processing still goes on.
  bool edit(IControlEvent&) override {
    fn_();
    return false;
  }

private:
  std::function<void()> fn_;
};

class CustomColourChoice : public ISelectHandler {
public:
  explicit CustomColourChoice(std::function<void()> fn) : fn_(std::move(fn)) {}

protected:
  bool selected(IControlEvent& event) override {
    // The handler is attached to the canvas, so selections from other controls are passed on by
    // their id.
    if (event.controlId() != IColorDialog::kCustomList) return false;
    fn_();
    return true;
  }

private:
  std::function<void()> fn_;
};

}  // namespace

// The raw pointers only borrow windows that owned deletes; they are valid as long as owned is
// filled.
struct IColorDialog::Parts {
  std::vector<std::unique_ptr<IWindow>> owned;  // children before their canvas on delete
  IMultiCellCanvas* client = nullptr;
  std::array<ISpinButton*, 3> parts{};
  ICanvas* sample = nullptr;
  IListBox* custom = nullptr;
  std::unique_ptr<ICommandHandler> buttons;
  std::unique_ptr<ColourEdits> changes;
  std::unique_ptr<CustomColourChoice> choice;
};

IColorDialog::IColorDialog(IWindow* owner, const Settings& settings)
    : IFrameWindow(0, nullptr, owner, IRectangle(), dialogStyle,
                   settings.title().empty() ? defaultTitle() : settings.title()),
      color_(settings.color()), custom_(settings.customColors()), parts_(std::make_unique<Parts>()) {
  Parts& p = *parts_;
  p.client = new IMultiCellCanvas(kColourClientId, this, this);
  p.owned.emplace_back(p.client);
  // Ownership is taken at once, and the canvas went in first, so it is the last to be popped in
  // the destructor.
  auto add = [&](IWindow* w) {
    p.owned.emplace_back(w);
    return w;
  };
  IMultiCellCanvas& c = *p.client;
  c.setColumnWidth(1, 10);
  c.setRowHeight(1, 10);
  auto* customLabel = add(new IStaticText(kColourLabels, p.client, p.client, IRectangle(), "Custom colours:"));
  c.addToCell(customLabel, 2, 2, 3, 1);
  p.custom = static_cast<IListBox*>(add(new IListBox(kCustomList, p.client, p.client)));
  p.custom->setMinimumSize(ISize(200, 200));
  // Entries are added in the order of custom_, so a list index is also an index into custom_; both
  // handlers below rely on this.
  for (unsigned long colour : custom_) p.custom->addAsLast(customColorText(colour));
  c.addToCell(p.custom, 2, 3, 1, 7);
  c.setColumnWidth(3, 14);
  const char* names[] = {"Red:", "Green:", "Blue:"};
  const unsigned long ids[] = {kRed, kGreen, kBlue};
  const unsigned char start[] = {color_.redMix(), color_.greenMix(), color_.blueMix()};
  // Labels and spin buttons land in rows 3, 5 and 7, with gap rows 4, 6 and 8 between them.
  for (unsigned long i = 0; i < 3; ++i) {
    auto* label = add(new IStaticText(kColourLabels + 1 + i, p.client, p.client, IRectangle(), names[i]));
    auto* spin = static_cast<ISpinButton*>(add(new ISpinButton(ids[i], p.client, p.client)));
    // Keeps each value within one byte, which the cast in typed() depends on.
    spin->setRange(0, 255);
    spin->spinTo(start[i]);
    p.parts[i] = spin;
    c.addToCell(label, 4, 3 + 2 * i);
    c.addToCell(spin, 6, 3 + 2 * i);
    c.setRowHeight(4 + 2 * i, 6);
  }
  c.setColumnWidth(5, 8);
  p.sample = static_cast<ICanvas*>(add(new ICanvas(kSample, p.client, p.client)));
  p.sample->setMinimumSize(ISize(120, 50));
  c.addToCell(p.sample, 4, 9, 3, 1);
  auto* keep = add(new IPushButton(kAddCustom, p.client, p.client, IRectangle(), "Add to custom colours"));
  c.setRowHeight(10, 10);
  c.addToCell(keep, 2, 11);
  stddialog::addOkCancel(*this, c, p.owned, 13, 4, 6);
  // The first preview is painted by hand, as the edit handler is not attached yet.
  showSample();

  p.buttons = std::make_unique<ICommandFunctionHandler>([this](unsigned long id) {
    Parts& parts = *parts_;
    if (id == kOK) finish(true);
    if (id == kCancel) finish(false);
    if (id == kAddCustom) {
      // Into the selected entry, else the first one.
      unsigned long at = parts.custom->selection();
      if (at == IBaseListControl::notFound) at = 0;
      // Writes to custom_ at once, and finish() does not undo it, so an added colour stays even
      // after Cancel.
      custom_[at] = typed().asRGBLong();
      parts.custom->setItemText(at, customColorText(custom_[at]));
    }
  });
  p.buttons->handleEventsFor(p.client);
  p.changes = std::make_unique<ColourEdits>([this] { showSample(); });
  for (ISpinButton* spin : p.parts) p.changes->handleEventsFor(spin);
  p.choice = std::make_unique<CustomColourChoice>([this] {
    Parts& parts = *parts_;
    const unsigned long at = parts.custom->selection();
    if (at >= custom_.size()) return;
    // Shifts are 16, 8 and 0 for red, green and blue: 0x336699 sets 51, 102 and 153.
    for (std::size_t i = 0; i < parts.parts.size(); ++i)
      parts.parts[i]->spinTo(long((custom_[at] >> (16 - 8 * i)) & 0xFF));
  });
  p.choice->handleEventsFor(p.client);

  moveSizeToClient(IRectangle(IPoint(200, 150), p.client->minimumSize()));
  // The placement function is given the window's final size, so the sizing above must come first.
  if (settings.placement()) moveSizeTo(IRectangle(settings.placement()(size()), size()));
  p.parts[0]->setFocus();
  const unsigned long result = showModally();
  // Catches endings that did not pass through a button, so that closedRect_ is recorded for them
  // too.
  if (result != kOK) finish(false);
}

IColorDialog::~IColorDialog() {
  // Handlers are detached while their windows still exist; only then are the windows deleted, last
  // added first.
  parts_->buttons->stopHandlingEventsFor(parts_->client);
  for (ISpinButton* spin : parts_->parts) parts_->changes->stopHandlingEventsFor(spin);
  parts_->choice->stopHandlingEventsFor(parts_->client);
  while (!parts_->owned.empty()) parts_->owned.pop_back();
}

IColor IColorDialog::typed() const {
  const auto part = [this](std::size_t i) { return static_cast<unsigned char>(parts_->parts[i]->value()); };
  return IColor(part(0), part(1), part(2));
}

void IColorDialog::showSample() { parts_->sample->setBackgroundColor(typed()); }

// The colour and ok_ change only on OK, so a cancelled dialog keeps the colour it was started
// with. The rectangle is read before dismissal, while the window is still up.
void IColorDialog::finish(bool ok) {
  closedRect_ = rect();
  if (ok) {
    ok_ = true;
    color_ = typed();
  }
  if (isModal()) dismiss(ok ? kOK : kCancel);
}
