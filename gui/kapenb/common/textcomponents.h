// The text fields of the general page bound to the part: its text, its
// tooltip, or the text of a part whose text is a value of a data type,
// shown in display form and stored through the part's external text.
#pragma once

#include <memory>
#include <string>

#include "gui/kapenb/notebook.h"
#include "gui/kapenb/pageids.h"
#include "platform/win/exports.h"

class PFormatTextWindow;

namespace kapenb {

inline constexpr unsigned long kMessageCaretText = nbtext::kTextBeginningMustOne;
inline constexpr unsigned long kMessageFormattedTextElsewhere = nbtext::kTextPartHasMore;

// One control of a page bound to an attribute of the part.
class PLAT_TEST_EXPORT PageComponent {
public:
  virtual ~PageComponent();
  // False keeps the user on the page (the component showed why).
  virtual bool apply() = 0;
  virtual void undo() = 0;
  // The page showed the part's values again: the control shows what the
  // part holds now.
  virtual void reload() {}
  // What the control shows, for a component whose text others read.
  virtual IString componentText() const { return IString(); }
  // The part's attribute of that name changed elsewhere (empty: any).
  virtual void attributeChanged(const std::string& /*name*/) {}
};

// The part's text (or its tooltip text, 15 characters) in an entry field.
PLAT_TEST_EXPORT std::unique_ptr<PageComponent> makeTextComponent(CommonNotebook& notebook, IWindow* field,
                                                                  bool tooltip);
// The text of a part with a data type, in display form; a static text
// (`caretRule`) refuses a text of more than one character beginning with "^".
PLAT_TEST_EXPORT std::unique_ptr<PageComponent> makeFormattedTextComponent(CommonNotebook& notebook, IWindow* field,
                                                                           PFormatTextWindow* part, bool caretRule);

// The external text of a subfile entry field as three lines (the first
// field given, 17446 and 17448), joined with a line feed behind each line.
PLAT_TEST_EXPORT std::unique_ptr<PageComponent> makeExternalTextLinesComponent(CommonNotebook& notebook,
                                                                               PageDialog& page,
                                                                               unsigned long firstField);
// The check boxes of the designer's run-time bits: visible (0x2) and
// enabled (0x1; null: none), each click written at once. `lockVisible`:
// the visible box shows checked and takes no clicks, its bit left alone.
PLAT_TEST_EXPORT std::unique_ptr<PageComponent> makeDesignerStyleBoxes(CommonNotebook& notebook, IWindow* visible,
                                                                       IWindow* enabled, bool lockVisible);
PLAT_TEST_EXPORT std::string joinedTextLines(const std::string& a, const std::string& b, const std::string& c);

}  // namespace kapenb
