// Drag and drop of a part's window over the class library's support: a drag
// carries the text the part offers, a drop of text fires the part's "DROP"
// with the text as "DATA", then the part's own step takes the text.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gui/controlkit/fields/entryfield.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/itextdrag.h"
#include "runtime/partrun/dynamic/handlers.h"

namespace partrun {

// The first `limit` characters of the text (UTF-8); all of it for 0.
PLAT_TEST_EXPORT IString firstCharacters(const IString& text, unsigned long limit);
// Characters, not bytes, of a UTF-8 text.
PLAT_TEST_EXPORT std::size_t charactersIn(const std::string& text);
// The byte where character `index` (from 0) of a UTF-8 text starts; the
// text's size when it has no more characters.
PLAT_TEST_EXPORT std::size_t characterOffset(const std::string& text, std::size_t index);

class PLAT_TEST_EXPORT PartDragDrop {
public:
  // `field`: an entry field whose next key starts afresh after a drop.
  PartDragDrop(controlkit::EventRouter* router, IWindow& window, controlkit::AEntryField* field = nullptr);
  ~PartDragDrop();
  PartDragDrop(const PartDragDrop&) = delete;
  PartDragDrop& operator=(const PartDragDrop&) = delete;
  // Each switches on once; a second call changes nothing.
  void enableDrag(ITextDragDrop::TextSource text);
  // `afterDrop` runs with the dropped text once "DROP" has been fired.
  void enableDrop(std::function<void(const IString&)> afterDrop = {});
  std::int32_t dragEnabled() const { return drag_; }
  std::int32_t dropEnabled() const { return drop_; }

private:
  class Relay;
  IWindow& window_;
  std::unique_ptr<Relay> relay_;
  std::int32_t drag_ = 0, drop_ = 0;
};

}  // namespace partrun
