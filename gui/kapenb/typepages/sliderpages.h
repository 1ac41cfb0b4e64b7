// The slider's pages: its styles, its scale (number of increments, their
// spacing, maximum and minimum), and its tick texts with the dialog that
// adds or changes one; and the forms the tick texts take.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/notebook.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class KAPESSlider;

namespace kapenb {

// The tick texts as the part stores them: "index text " for each tick, the
// index counted from 0, every blank of a text written as 0x1F. The pages
// work with the display list, the same form with the tick number (index
// plus 1) in place of the index; its texts keep 0x1F so that its words
// pair up. A list box item is "number - text" with blanks in the text.
PLAT_TEST_EXPORT std::string tickTextsForDisplay(const std::string& stored);
PLAT_TEST_EXPORT std::string tickTextsForStorage(const std::string& display);
PLAT_TEST_EXPORT std::string tickTextsFromItems(const std::vector<std::string>& items);
PLAT_TEST_EXPORT std::string tickItem(const std::string& number, const std::string& text);
// The number and the text of a list box item.
PLAT_TEST_EXPORT void splitTickItem(const std::string& item, std::string& number, std::string& text);

// The dialog that adds or changes one tick text: a tick number that no
// other tick has, from 1 to the slider's number of increments (message
// 18088), and a text of one word (18210). OK ends it with 1, Cancel with 2.
class PLAT_TEST_EXPORT TickTextDialog : public PageModalDialog {
public:
  TickTextDialog(CommonNotebook& notebook, KAPESSlider* slider, unsigned long titleTextId, std::string displayList,
                 std::string text, std::string number);
  ~TickTextDialog() override;

  bool ok() override;
  // The values taken on OK.
  const std::string& text() const { return text_; }
  const std::string& number() const { return number_; }

private:
  KAPESSlider* slider_;
  std::string list_, text_, number_;
  SelectOnFocus selectOnFocus_;
};

// The slider's styles, scale and tick texts pages, or null for another id.
std::unique_ptr<PageDialog> makeSliderPage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
