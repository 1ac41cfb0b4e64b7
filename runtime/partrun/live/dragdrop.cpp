#include "runtime/partrun/live/dragdrop.h"

#include <string>

namespace partrun {

// The class library's drop event made the drop event of the part control
// library, which the part's drop handler fires as "DROP".
class PartDragDrop::Relay : public IHandler {
public:
  Relay(controlkit::EventRouter* router, controlkit::AEntryField* field) : drop_(router, field) {}
  std::function<void(const IString&)> afterDrop;
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != ITextDragDrop::textDropped) return false;
    const auto* text = static_cast<const IString*>(event.parameter2().asPointer());
    if (!text) return false;
    // The program hears "DROP" before the control takes the text.
    const IString kept = *text;
    controlkit::ZAZTargetDropEvent dropped(event, event, kept);
    drop_.drop(dropped);
    if (afterDrop) afterDrop(kept);
    return true;
  }

private:
  VDropHandler drop_;
};

std::size_t charactersIn(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::size_t characterOffset(const std::string& text, std::size_t index) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A byte that starts a character.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == index) return i;
  }
  return text.size();
}

IString firstCharacters(const IString& text, unsigned long limit) {
  if (limit == 0) return text;
  return IString(text.str().substr(0, characterOffset(text.str(), limit)));
}

PartDragDrop::PartDragDrop(controlkit::EventRouter* router, IWindow& window, controlkit::AEntryField* field)
    : window_(window), relay_(std::make_unique<Relay>(router, field)) {}

PartDragDrop::~PartDragDrop() {
  if (drop_) relay_->stopHandlingEventsFor(&window_);
}

void PartDragDrop::enableDrag(ITextDragDrop::TextSource text) {
  if (drag_) return;
  ITextDragDrop::enableDrag(window_, std::move(text));
  drag_ = 1;
}

void PartDragDrop::enableDrop(std::function<void(const IString&)> afterDrop) {
  if (drop_) return;
  relay_->afterDrop = std::move(afterDrop);
  relay_->handleEventsFor(&window_);
  // A part takes text only: a drag of files or anything else is refused.
  ITextDragDrop::enableDrop(window_, ITextDragDrop::Takes::textOnly);
  drop_ = 1;
}

}  // namespace partrun
