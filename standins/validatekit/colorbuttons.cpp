/*
 * Builds a row of radio buttons, seven with fixed labels and an optional one for no choice, and
 * keeps them with their codes in one list that the lookups, the latching and the tips walk. A
 * nested handler matches each select event to its button and passes the code to buttonLatched;
 * refreshButtons goes the other way, from a code to the selected button.
 */
#include "forms/sheetpages/kit/colorbuttons.h"

#include "platform/classlib/gui/ihandler.h"

// Tells the bar which of its buttons the user latched.
class VColorButtons::Handler : public ISelectHandler {
 public:
  explicit Handler(VColorButtons& bar) : bar(bar) { handleEventsFor(&bar); }
  ~Handler() override { stopHandlingEventsFor(&bar); }

 protected:
  bool selected(IControlEvent& event) override {
    for (const auto& [code, radio] : bar.buttons)
      if (radio.get() == event.controlWindow()) {
        // A button that reports losing its selection is consumed without a call.
        if (radio->isSelected()) bar.buttonLatched(code);
        return true;
      }
    return false;
  }

 private:
  VColorButtons& bar;
};

VColorButtons::VColorButtons(unsigned long id, IWindow* parent, IWindow* owner, const IString& noneText)
    : IMultiCellCanvas(id, parent, owner) {
  static const char* const names[] = {"BLU", "RED", "PNK", "GRN", "TRQ", "YLW", "WHT"};
  const bool withNone = noneText.length() != 0;
  // Code 0 exists only with a text for it; 1 is BLU and 7 is WHT. With id 20 the buttons get the
  // ids 201 to 208.
  for (short code = withNone ? 0 : 1; code <= 7; ++code) {
    // The bar's own ids: its buttons follow its window id.
    auto radio = std::make_unique<IRadioButton>(id * 10 + static_cast<unsigned long>(code) + 1, this, this,
                                                IRectangle(), code ? IString(names[code - 1]) : noneText);
    addToCell(radio.get(), static_cast<unsigned long>(code + 1), 1);
    buttons.emplace_back(code, std::move(radio));
  }
  handler = std::make_unique<Handler>(*this);
}

VColorButtons::~VColorButtons() = default;

int VColorButtons::hasLatchedButton() const {
  for (const auto& entry : buttons)
    if (entry.second->isSelected()) return 1;
  return 0;
}

// Gives 0 for the latched button of code 0 and also for none; hasLatchedButton tells them apart.
short VColorButtons::getLatchedButton() const {
  for (const auto& entry : buttons)
    if (entry.second->isSelected()) return entry.first;
  return 0;
}

void VColorButtons::unlatchAll() {
  for (auto& entry : buttons) entry.second->select(false);
}

void VColorButtons::enableTooltips(int on) {
  if (!on) {
    tooltips.reset();  // the handler takes its tips with it
    return;
  }
  if (tooltips) return;
  tooltips = std::make_unique<IFlyOverHelpHandler>(100, 50000);
  for (const auto& [code, radio] : buttons) tooltips->setHelpText(radio->handle(), radio->text(), radio->text());
  tooltips->handleEventsFor(this);
}

void VColorButtons::refreshButtons(short code) {
  unlatchAll();
  // A code without a button leaves the whole row unlatched.
  if (IRadioButton* b = button(code)) b->select(true);
}

IRadioButton* VColorButtons::button(short code) {
  for (auto& entry : buttons)
    if (entry.first == code) return entry.second.get();
  return nullptr;
}
