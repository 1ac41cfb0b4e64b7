// The window record pages: the window page, its border and its title.
#include "forms/sheetpages/props/windowpages.h"

#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/sheetpages/props/pageshared.h"

// ---- window record -----------------------------------------------------------------

namespace {
// Ids that pageText turns into the texts of the window page's controls when the constructor makes
// them.
constexpr unsigned long kDefinedLabel = 10251, kReferenceLabel = 10257, kLineNumberLabel = 10252,
                        kLineFieldLabel = 10287, kPositionNumberLabel = 10253, kPositionFieldLabel = 10830,
                        kWindowLinesLabel = 10255, kWindowPositionsLabel = 10256, kAllSizesLabel = 10261,
                        kDefaultPositionLabel = 10254, kNoMessageLineLabel = 10258, kNoRestoreCursorLabel = 10259;
constexpr unsigned long kWindowHelp = 28047;
// The border and title pages' attributes label and change button; the
// border page's help panel.
constexpr unsigned long kLookAttributesLabel = 10264, kLookChangeText = 10266, kBorderHelp = 28049;
// The file's display sizes may have changed; a keyword was moved.
constexpr MNotifier::ChangeId kDisplaySizesChanged = 1032, kKeywordMoved = 1030;

// The names of a blank-separated list.
std::vector<std::string> namesOf(const IString& list) {
  // Blanks end a word, and runs of them, or blanks at either end, add no empty names: "A  B "
  // gives A and B. An empty list gives an empty vector. The last word has no blank after it, hence
  // the push after the loop.
  std::vector<std::string> out;
  std::string word;
  for (const char c : std::string(list.c_str(), list.length())) {
    if (c == ' ') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) out.push_back(word);
  return out;
}

// The name arrays of the window records have a fixed size. strnlen stops at that size, so an array
// filled to its last byte without a terminator is still read within its bounds.
std::string fixedText(const char* text, size_t limit) { return std::string(text, strnlen(text, limit)); }
}  // namespace

// The page edits a copy of the record's window information, info, for one display size, size: 0 or
// 1, or 99 while none is in use. Edits come in through relay, change info and are written to the
// record, and show() then reads everything back, so the controls follow the record. lineRow and
// positionRow are parents of other members, so the class must declare them ahead of those
// controls.
WindowPage::WindowPage(IWindow* parent, RecordNode& record)
    : PropertyPage(pageid::window, parent),
      record(record),
      lineRow(kwWidget::nextWindowId(), this, this),
      positionRow(kwWidget::nextWindowId(), this, this),
      defined(definedId, this, this, IRectangle(), pageText(kDefinedLabel)),
      reference(referenceId, this, this, IRectangle(), pageText(kReferenceLabel)),
      lineNumber(lineNumberId, &lineRow, this, IRectangle(), pageText(kLineNumberLabel)),
      lineField(lineFieldId, &lineRow, this, IRectangle(), pageText(kLineFieldLabel)),
      positionNumber(positionNumberId, &positionRow, this, IRectangle(), pageText(kPositionNumberLabel)),
      positionField(positionFieldId, &positionRow, this, IRectangle(), pageText(kPositionFieldLabel)),
      line(lineId, &lineRow, this),
      position(positionId, &positionRow, this),
      lines(linesId, this, this),
      positions(positionsId, this, this),
      referenceName(referenceNameId, this, this, IRectangle(), IComboBox::dropDown),
      lineFieldName(lineFieldNameId, &lineRow, this, IRectangle(), IComboBox::dropDown),
      positionFieldName(positionFieldNameId, &positionRow, this, IRectangle(), IComboBox::dropDown),
      defaultPosition(defaultPositionId, this, this, IRectangle(), pageText(kDefaultPositionLabel)),
      noMessageLine(noMessageLineId, this, this, IRectangle(), pageText(kNoMessageLineLabel)),
      noRestoreCursor(noRestoreCursorId, this, this, IRectangle(), pageText(kNoRestoreCursorLabel)),
      all(allSizesId, this, this, IRectangle(), pageText(kAllSizesLabel)),
      sizes(sizeListId, this, this),
      nameCheck(std::make_unique<kwFieldNameValidation>(0, nullptr)) {
  addToCell(&defined, 2, 2, 3, 1);
  addToCell(&defaultPosition, 3, 3, 2, 1);
  addToCell(&lineRow, 3, 4, 3, 1);
  addToCell(&positionRow, 3, 5, 3, 1);
  // The line and position rows share one layout: the number choice with its spin button, a gap in
  // column 3, then the field choice with its list.
  for (auto [row, number, spin, field, name] :
       {std::tuple{&lineRow, &lineNumber, &line, &lineField, &lineFieldName},
        std::tuple{&positionRow, &positionNumber, &position, &positionField, &positionFieldName}}) {
    row->addToCell(number, 1, 1);
    row->addToCell(spin, 2, 1);
    row->addToCell(field, 4, 1);
    row->addToCell(name, 5, 1);
    row->setColumnWidth(3, 12);
  }
  label(kWindowLinesLabel, 3, 6);
  addToCell(&lines, 4, 6);
  label(kWindowPositionsLabel, 3, 7);
  addToCell(&positions, 4, 7);
  addToCell(&reference, 2, 9, 2, 1);
  addToCell(&referenceName, 4, 9, 2, 1);
  addToCell(&noMessageLine, 2, 11, 2, 1);
  addToCell(&noRestoreCursor, 4, 11, 2, 1);
  addToCell(&all, 2, 12, 4, 1);
  addToCell(&sizes, 2, 14, 4, 1);
  sizes.setMinimumSize(ISize(360, 50));
  setColumnWidth(1, 10);
  setColumnWidth(2, 20);
  for (unsigned long r : {8ul, 10ul, 13ul}) setRowHeight(r, 10);
  fillBeyond(5, 14);
  // Lines 1 to 80 in two digits, positions 1 to 132 in three.
  for (auto [s, last, digits, initial] :
       {std::tuple{&line, 80, 2, 1}, std::tuple{&position, 132, 3, 1}, std::tuple{&lines, 80, 2, 10},
        std::tuple{&positions, 132, 3, 50}}) {
    s->setRange(1, last);
    sizeSpin(*s, digits);
    s->setLimit(static_cast<unsigned long>(digits));
    s->spinTo(initial);
    relay.watch(s);
  }
  helpId_ = kWindowHelp;
  for (IComboBox* c : {&referenceName, &lineFieldName, &positionFieldName}) {
    c->setLimit(10);
    relay.watch(c);
  }
  // The size in use at first: the file's primary display size.
  size = record.primaryDisplaySize() ? 1 : 0;
  // The lists are filled before the relay handlers are set, and size is settled before show() uses
  // it as an index.
  fillPositionFields();
  relay.onSelect = [this](IWindow* c) {
    // show() selects, spins and fills the same controls a user does. Without this test its own
    // changes would come back here as choices and be written to the record.
    if (updating) return 0;
    choose(c);
    return 1;
  };
  // Spin buttons are written when the user leaves them, not at each step, so running from 5 to 20
  // makes one change of 15. The name lists are written on leaving too, with fromBox set.
  relay.onLeave = [this](IWindow* c, Leave) {
    if (updating) return;
    for (ISpinButton* s : {&line, &position, &lines, &positions})
      if (c == s) spinEnded(*s);
    for (IComboBox* n : {&referenceName, &lineFieldName, &positionFieldName})
      if (c == n) writeName(*n, true);
  };
  show();
}

// Defined here because the unique_ptr to kwFieldNameValidation needs the complete type to delete
// it.
WindowPage::~WindowPage() = default;

// The record's window-position fields, offered for the start line and position.
void WindowPage::fillPositionFields() {
  // Both typed names are put aside and set again after the refill, so a name that is not among the
  // fields offered is kept in its box.
  const IString lineText = lineFieldName.text(), positionText = positionFieldName.text();
  lineFieldName.removeAll();
  positionFieldName.removeAll();
  for (const std::string& name : namesOf(record.allWindowPositionFields())) {
    lineFieldName.addAsLast(IString(name));
    positionFieldName.addAsLast(IString(name));
  }
  lineFieldName.setText(lineText);
  positionFieldName.setText(positionText);
}

// One display size: the box is off and cleared.
void WindowPage::enableAllSizes() {
  // Setting apart the definitions needs a second display size, so the box follows
  // secondaryDisplaySizeDefined.
  const bool two = record.secondaryDisplaySizeDefined() != 0;
  all.enable(two);
  if (!two) all.select(false);
}

ISpinButton& WindowPage::spin(unsigned long id) {
  // An id that matches none of the first three gives positions, so a new spin button needs its own
  // case here. The lookups below end in a fallback in the same way.
  return id == lineId ? line : id == positionId ? position : id == linesId ? lines : positions;
}

IRadioButton& WindowPage::radio(unsigned long id) {
  switch (id) {
    case definedId: return defined;
    case referenceId: return reference;
    case lineNumberId: return lineNumber;
    case lineFieldId: return lineField;
    case positionNumberId: return positionNumber;
    default: return positionField;
  }
}

IComboBox& WindowPage::names(unsigned long id) {
  return id == referenceNameId ? referenceName : id == lineFieldNameId ? lineFieldName : positionFieldName;
}

ICheckBox& WindowPage::box(unsigned long id) {
  return id == defaultPositionId ? defaultPosition : id == noMessageLineId ? noMessageLine : noRestoreCursor;
}

void WindowPage::enablePositionChoices(int on) {
  // The four choices follow `on`, but the spin buttons and field lists are switched off either
  // way. show() turns on the one in each row that matches the choice, so it must do that after
  // this call.
  for (IRadioButton* r : {&lineNumber, &lineField, &positionNumber, &positionField}) r->enable(on != 0);
  line.enable(false);
  position.enable(false);
  lineFieldName.enable(false);
  positionFieldName.enable(false);
}

// The window information of the size as its WINDOW keyword gives it: a
// record name refers to another window; *DFT, numbers and program fields
// (with "&") define one here.
static void readWindowKeyword(_wdw_info_& w) {
  ND_Keyword* keyword = w.wdwKeyword;
  if (!keyword) return;
  // These two flags are kept from what the record supplied. All others in wdwFlags are worked out
  // again from the parameters and stored in one go at an exit.
  uint8_t flags = static_cast<uint8_t>(w.wdwFlags & (WDW_NO_MSG_LINE | WDW_OWN_SIZE));
  // The place of the next positional value: 0 start line, 1 start position, 2 lines, 3 positions.
  // With parameters &LIN 5 10 40, lineField becomes LIN, startPos 5, wdwLines 10 and wdwPositions
  // 40, and the position flag is set while the line flag is not.
  int place = 0;
  for (ND_Parm* p = keyword->firstParm; p; p = p->next) {
    const std::string text = parameterText(p);
    if (place == 0 && (p->parmType == PAR_RECORD_NAME || p->parmType == PAR_REF_RECORD_NAME)) {
      // A record name in the first place ends the reading. WDW_IS_DEFINITION stays off, and that
      // is how the rest of the page recognises a reference.
      std::snprintf(w.refName, sizeof w.refName, "%s", text.c_str());
      w.wdwFlags = flags;
      return;
    }
    // parmValue is read as a token here and as num16 further down, so the numeric parameter types
    // are ruled out before the token is compared.
    if (place == 0 && !QryParmIsText(p) && p->parmValue.token == TK_STAR_DFT && p->parmType != PAR_WINDOW_LINE &&
        p->parmType != PAR_NUMBER) {
      flags |= WDW_DEFAULT_POS;
      // *DFT stands for both start values, so the next number is the height: *DFT 10 50 gives 10
      // lines and 50 positions.
      place = 2;
      continue;
    }
    // A parameter skipped here does not advance place, so an option word between the numbers
    // cannot shift them. Text parameters pass, since a program field arrives as text.
    if (!QryParmIsText(p) && p->parmType != PAR_WINDOW_LINE && p->parmType != PAR_WINDOW_POS &&
        p->parmType != PAR_WINDOW_LINES && p->parmType != PAR_WINDOW_POSITIONS && p->parmType != PAR_NUMBER)
      continue;  // *NOMSGLIN, *NORSTCSR and the like
    const bool field = !text.empty() && text[0] == '&';
    const auto number = static_cast<int16_t>(p->parmValue.num16);
    switch (place++) {
      case 0:
        // The name is stored without its "&", the same form writeName() stores, so the two can be
        // compared and shown alike.
        if (field) std::snprintf(w.lineField, sizeof w.lineField, "%s", text.c_str() + 1);
        else w.startLine = number, flags |= WDW_LINE_IS_NUMBER;
        break;
      case 1:
        if (field) std::snprintf(w.posField, sizeof w.posField, "%s", text.c_str() + 1);
        else w.startPos = number, flags |= WDW_POS_IS_NUMBER;
        break;
      case 2: w.wdwLines = number; break;
      case 3: w.wdwPositions = number; break;
      default: break;
    }
  }
  w.wdwFlags = static_cast<uint8_t>(flags | WDW_IS_DEFINITION);
}

void WindowPage::show() {
  // Stays set until the last line, so the handlers ignore what is done to the controls in between.
  // An early return added to this method would have to clear it, or the page would stop answering.
  updating = 1;
  // Everything held in info is replaced here. A change made to info but not yet written to the
  // record is lost at this point.
  info = record.windowInfo();
  // The record's lookup falls back on the other size's keyword; here a size
  // has the keyword written for it or for both sizes, or none.
  for (unsigned short s : {0, 1})
    if (ND_Keyword* k = info.window[s].wdwKeyword; k && KeywordNode(k).displaySizeCondition() == 1u - s)
      info.window[s].wdwKeyword = nullptr;
  // The test compares pointers after the loop above has dropped keywords meant for the other size,
  // so it must follow that loop. Two sizes without any keyword also count as the same.
  info.sameWindow = info.window[0].wdwKeyword == info.window[1].wdwKeyword ? 1 : 0;
  for (_wdw_info_& each : info.window) readWindowKeyword(each);
  // For example, with size 0 primary and a keyword for size 1 alone, size 0 has no keyword and
  // size becomes 99. Window 1 is then displayed with its controls off, and choosing its entry in
  // the list sets size to 1. As 99 is turned back into the primary size on each call, a keyword
  // added later for that size is picked up.
  const unsigned short primary = record.primaryDisplaySize() ? 1 : 0;
  // Both sizes share one keyword: the size list shows only the primary one.
  if (size > 1 || info.sameWindow) size = primary;
  // A size whose window is written for the other size alone has none to
  // edit: no size is in use until the other one is chosen from the list.
  if (!info.window[size].wdwKeyword) size = 99;
  const _wdw_info_& w = info.window[size < 2 ? size : 1 - primary];
  referenceName.removeAll();
  // The record itself is left out of the names offered, as its window cannot be taken from itself.
  for (const std::string& name : namesOf(record.allWindowDefinitionRecords(size)))
    if (name != record.name().str()) referenceName.addAsLast(IString(name));
  const bool here = (w.wdwFlags & WDW_IS_DEFINITION) != 0;
  // True when the start is given by numbers or fields, not by *DFT and not by another record. The
  // four start choices are open in this case alone.
  const bool placed = here && !(w.wdwFlags & WDW_DEFAULT_POS);
  defined.select(here);
  reference.select(!here);
  defined.enable(size < 2);
  reference.enable(size < 2);
  defaultPosition.enable(here);
  defaultPosition.select(here && (w.wdwFlags & WDW_DEFAULT_POS));
  enablePositionChoices(placed ? 1 : 0);
  // For each of line and position exactly one of the two choices is selected. Without a start of
  // its own the number choice is shown, though switched off.
  lineNumber.select(!placed || (w.wdwFlags & WDW_LINE_IS_NUMBER));
  lineField.select(placed && !(w.wdwFlags & WDW_LINE_IS_NUMBER));
  positionNumber.select(!placed || (w.wdwFlags & WDW_POS_IS_NUMBER));
  positionField.select(placed && !(w.wdwFlags & WDW_POS_IS_NUMBER));
  // enablePositionChoices() has just turned these four off. Here each row gets back the control
  // that fits its selected choice.
  if (placed) {
    line.enable(lineNumber.isSelected());
    lineFieldName.enable(lineField.isSelected());
    position.enable(positionNumber.isSelected());
    positionFieldName.enable(positionField.isSelected());
  }
  // Values of zero or less leave the spin button as it is, so the buttons can show numbers the
  // window does not hold. choose() and writeOption() use them when a start or size has to be
  // filled in.
  if (w.startLine > 0) line.spinTo(w.startLine);
  if (w.startPos > 0) position.spinTo(w.startPos);
  if (w.wdwLines > 0) lines.spinTo(w.wdwLines);
  if (w.wdwPositions > 0) positions.spinTo(w.wdwPositions);
  for (IWindow* c : std::initializer_list<IWindow*>{&lines, &positions, &noMessageLine, &noRestoreCursor})
    c->enable(here);
  noMessageLine.select(here && (w.wdwFlags & WDW_NO_MSG_LINE));
  noRestoreCursor.select(here && (w.wdwFlags2 & WDW_NO_RESTORE_CURSOR));
  lineFieldName.setText(IString(fixedText(w.lineField, sizeof w.lineField)));
  positionFieldName.setText(IString(fixedText(w.posField, sizeof w.posField)));
  // A start from a field the record does not offer as a window position is
  // listed all the same, and said.
  if (placed) {
    const std::vector<std::string> offered = namesOf(record.allWindowPositionFields());
    for (auto [isNumber, name, list] :
         {std::tuple{(w.wdwFlags & WDW_LINE_IS_NUMBER) != 0, fixedText(w.lineField, sizeof w.lineField), &lineFieldName},
          std::tuple{(w.wdwFlags & WDW_POS_IS_NUMBER) != 0, fixedText(w.posField, sizeof w.posField), &positionFieldName}}) {
      if (isNumber || name.empty() || std::find(offered.begin(), offered.end(), name) != offered.end()) continue;
      if (list->locateText(IString(name)) == IBaseListControl::notFound) list->addAsLast(IString(name));
      showPageMessage(kMsgAttributeFieldUnknown, IString(name), record.name());
    }
  }
  referenceName.setText(IString(fixedText(w.refName, sizeof w.refName)));
  referenceName.enable(!here);
  all.select(info.sameWindow != 0);
  // Must come after the selection above. With one display size sameWindow can still be 1, and this
  // call clears the box again.
  enableAllSizes();
  // The other size's window is shown, not edited.
  if (size > 1)
    for (IWindow* c : std::initializer_list<IWindow*>{
             &referenceName, &defaultPosition, &lineNumber, &lineField, &positionNumber,
             &positionField, &line, &position, &lineFieldName, &positionFieldName, &lines, &positions,
             &noMessageLine, &noRestoreCursor, &all})
      c->enable(false);
  // Filled while updating is still set, because selecting the entry in use would otherwise be
  // taken as a choice.
  fillSizeList();
  updating = 0;
}

// One entry per display size with a WINDOW keyword of its own, the primary
// size first, each showing the keyword as written; the size in use is
// selected.
void WindowPage::fillSizeList() {
  // sizeOfEntry runs parallel to the list and maps an entry back to its display size. The two can
  // differ: if size 1 alone has a keyword, entry 0 stands for size 1. Both must be cleared and
  // filled together.
  sizes.removeAll();
  sizeOfEntry.clear();
  const unsigned short primary = record.primaryDisplaySize() ? 1 : 0;
  for (unsigned short s : {primary, static_cast<unsigned short>(1 - primary)}) {
    // When both sizes share one keyword the primary entry stands for both, and the second is not
    // listed.
    if (s != primary && info.sameWindow) break;
    if (s != primary && info.window[s].wdwKeyword == info.window[primary].wdwKeyword) break;
    if (ND_Keyword* k = info.window[s].wdwKeyword) {
      const unsigned long item = sizes.addAsLast(KeywordNode(k).asText());
      sizeOfEntry.push_back(s);
      if (s == size) sizes.select(item);
    }
  }
}

// The common last step of choose(), writeOption() and writeName(), each of which has opened an
// UndoStep by then. It ends in show(), which reloads info and can change size, so a caller's
// reference into info holds reloaded values afterwards.
void WindowPage::applyWindowInfo() {
  if (size > 1) return;
  // The record's handling of notifications is off while the window is written, so the page is not
  // rebuilt halfway. It is on again before the keyword change is announced.
  record.stopHandlingNotifications();
  record.setWindowInfoForDSZ(size, &info.window[size]);
  record.handleNotifications();
  // The views hear of the window's new keyword.
  if (ND_Keyword* keyword = info.window[size].wdwKeyword) KeywordNode(keyword).notifyWithData(kKeywordChanged, keyword, 1);
  show();
}

void WindowPage::spinEnded(ISpinButton& s) {
  // With size at 99 there is no element of info.window to index, so each method that edits starts
  // with this test.
  if (size > 1) return;
  _wdw_info_& w = info.window[size];
  // Picks the field of the window that this spin button edits. The change is worked out against
  // the value held, not against what the button showed before.
  int16_t* held = &s == &line ? &w.startLine : &s == &position ? &w.startPos : &s == &lines ? &w.wdwLines : &w.wdwPositions;
  const auto value = static_cast<short>(s.value());
  const auto delta = static_cast<short>(value - *held);
  // Leaving a button without changing it writes nothing and opens no undo step.
  if (!delta) return;
  clearPageMessage();
  UndoStep step;
  // One definition shared by both sizes moves in both.
  const unsigned short target = info.sameWindow ? 99 : size;
  // One of the four differences is set and the others are zero. If the start line goes from 5 to
  // 8, dLine is 3 and the window moves without changing size. In target, 99 means both sizes,
  // whereas in size it means none.
  const short dLine = &s == &line ? delta : 0, dPos = &s == &position ? delta : 0;
  const short dWidth = &s == &positions ? delta : 0, dHeight = &s == &lines ? delta : 0;
  // A window that would leave the screen or cut what it holds stays.
  if (WdwMoveRefused(VfyWdwMove(static_cast<ND_Record*>(record), target, dLine, dPos, dHeight, dWidth))) {
    // Reading the record again puts the old value back into the button.
    show();
    return;
  }
  record.stopHandlingNotifications();
  // This call takes width before height, while the check above takes height before width. The two
  // argument lists must not be copied from one to the other.
  record.updateWindowDefinitionForDSZ(target, dLine, dPos, dWidth, dHeight);
  record.handleNotifications();
  *held = value;
  show();
}

void WindowPage::choose(IWindow* c) {
  // Handled ahead of the test of size below, because choosing an entry is the way out when no size
  // is in use. Choosing the entry already in use does nothing.
  if (c == &sizes) {
    const unsigned long item = sizes.selection();
    if (item == IBaseListControl::notFound || item >= sizeOfEntry.size()) return;
    const unsigned short chosen = sizeOfEntry[item];
    if (chosen != size && chosen < 2) {
      size = chosen;
      show();
    }
    return;
  }
  if (size > 1) return;
  _wdw_info_& w = info.window[size];
  UndoStep step;
  if (c == &defined && defined.isSelected()) {
    // Acts on a change from reference to definition. Pressing the button again on a window that is
    // already defined here writes nothing.
    if (!(w.wdwFlags & WDW_IS_DEFINITION)) {
      w.wdwFlags = static_cast<uint8_t>(w.wdwFlags | WDW_IS_DEFINITION | WDW_LINE_IS_NUMBER | WDW_POS_IS_NUMBER);
      w.wdwFlags = static_cast<uint8_t>(w.wdwFlags & ~WDW_DEFAULT_POS);
      // Numbers the window already has are kept. Those below 1 are taken from the spin buttons, so
      // the new definition has a start and a size.
      if (w.startLine < 1) w.startLine = static_cast<int16_t>(line.value());
      if (w.startPos < 1) w.startPos = static_cast<int16_t>(position.value());
      if (w.wdwLines < 1) w.wdwLines = static_cast<int16_t>(lines.value());
      if (w.wdwPositions < 1) w.wdwPositions = static_cast<int16_t>(positions.value());
      applyWindowInfo();
    }
    // A window of its own has a title and a border.
    specialPages(special::windowFrame, true);
  } else if (c == &reference && reference.isSelected()) {
    // The other record's window has the title and the border.
    specialPages(special::windowFrame, false);
    // A reference needs the name of another window record: the first one
    // offered when none is typed yet.
    referenceName.enable(true);
    // The list was enabled first because writeName() ignores a disabled one. If no name is typed
    // and none is offered, writeName() reports the empty name and the record keeps its definition.
    IString typed = referenceName.text();
    if (!typed.strip().length() && referenceName.count()) referenceName.setText(referenceName.itemText(0));
    writeName(referenceName);
  } else if (c == &all) {
    // The two display sizes get one definition, or each its own again.
    info.sameWindow = all.isSelected() ? 1 : 0;
    UndoStep step;
    // sameWindow carries the user's choice into this call along with the windows of both sizes.
    // show() then works it out afresh from the keywords that result.
    record.setWindowSameDSZ(&info);
    show();
  } else if (c == &defaultPosition || c == &noMessageLine || c == &noRestoreCursor) {
    writeOption(*static_cast<ICheckBox*>(c));
  } else if ((c == &lineNumber || c == &positionNumber) && static_cast<IRadioButton*>(c)->isSelected()) {
    // Going back to a number sets the flag for that row and takes the number shown in its spin
    // button. The other row is left alone, so a window can start at a numbered line and a position
    // from a field.
    const bool isLine = c == &lineNumber;
    w.wdwFlags = static_cast<uint8_t>(w.wdwFlags | (isLine ? WDW_LINE_IS_NUMBER : WDW_POS_IS_NUMBER));
    if (isLine) w.startLine = static_cast<int16_t>(line.value());
    else w.startPos = static_cast<int16_t>(position.value());
    applyWindowInfo();
  } else if (c == &lineField || c == &positionField) {
    (c == &lineField ? lineFieldName : positionFieldName).enable(true);
    (c == &lineField ? line : position).enable(false);
    // If the name is empty or not valid, this writes nothing, and the record keeps its number
    // until a proper name is given.
    writeName(c == &lineField ? lineFieldName : positionFieldName);
  } else if (c == &referenceName || c == &lineFieldName || c == &positionFieldName) {
    writeName(*static_cast<IComboBox*>(c), true);
  }
}

// A record that refers to another window takes that window's place and
// size: its fields stay where they are inside it.
void WindowPage::takeReferencedWindow(const std::string& name) {
  FileNode file(record.designFile());
  // The lookup takes a writable character pointer, so it gets a copy of the name.
  std::string wanted = name;
  ND_Record* other = file.record(wanted.data());
  auto* own = reinterpret_cast<ND_Record*>(record.pnode());
  // An unknown record, or the record itself, has no place to take over. The name is still written
  // by the caller.
  if (!other || other == own) return;
  // size is used as an index without a test here. writeName() has already turned away values above
  // 1.
  const _wdw_info_& there = other->recWindow[size];
  const _wdw_info_& here = own->recWindow[size];
  line.spinTo(there.startLine);
  position.spinTo(there.startPos);
  lines.spinTo(there.wdwLines);
  positions.spinTo(there.wdwPositions);
  ApplyWdwDelta(record.designFile(), own, size, static_cast<short>(there.startLine - here.startLine),
                static_cast<short>(there.startPos - here.startPos), static_cast<short>(there.wdwLines - here.wdwLines),
                static_cast<short>(there.wdwPositions - here.wdwPositions));
  _wdw_info_& w = info.window[size];
  // The values are read back from the spin buttons, so info holds what the buttons ended up
  // showing.
  w.startLine = static_cast<int16_t>(line.value());
  w.startPos = static_cast<int16_t>(position.value());
  w.wdwLines = static_cast<int16_t>(lines.value());
  w.wdwPositions = static_cast<int16_t>(positions.value());
}

void WindowPage::writeOption(ICheckBox& box) {
  if (size > 1) return;
  _wdw_info_& w = info.window[size];
  // These options belong to a window defined here. For a reference, the choice is dropped.
  if (!(w.wdwFlags & WDW_IS_DEFINITION)) return;
  // The bit operations yield an int, hence the cast back to the flag byte.
  auto flag = [&w](uint8_t bit, bool on) { w.wdwFlags = static_cast<uint8_t>(on ? (w.wdwFlags | bit) : (w.wdwFlags & ~bit)); };
  const bool on = box.isSelected();
  if (&box == &defaultPosition) {
    flag(WDW_DEFAULT_POS, on);
    // The default start gives neither a line nor a position number.
    if (on) flag(WDW_LINE_IS_NUMBER, false), flag(WDW_POS_IS_NUMBER, false);
    // A start given again takes the numbers shown, unless a field gives it.
    if (!on && !w.lineField[0]) flag(WDW_LINE_IS_NUMBER, true), w.startLine = static_cast<int16_t>(line.value());
    // With posField empty and 12 in the button, turning *DFT off gives start position 12. With a
    // name in posField the number flag stays off and the field gives the start.
    if (!on && !w.posField[0]) flag(WDW_POS_IS_NUMBER, true), w.startPos = static_cast<int16_t>(position.value());
  } else if (&box == &noMessageLine) {
    flag(WDW_NO_MSG_LINE, on);
  } else {
    // This option has its bit in the second flag byte, unlike the others, which are in wdwFlags.
    w.wdwFlags2 = static_cast<uint8_t>(on ? (w.wdwFlags2 | WDW_NO_RESTORE_CURSOR) : (w.wdwFlags2 & ~WDW_NO_RESTORE_CURSOR));
  }
  clearPageMessage();
  UndoStep step;
  applyWindowInfo();
}

void WindowPage::writeName(IComboBox& list, bool fromBox) {
  // A list that is switched off does not take part in the present choice, so leaving it must not
  // write its name over the one in use.
  if (size > 1 || !list.isEnabled()) return;
  IString name = list.text();
  name.strip();
  name.upperCase();
  if (!name.length()) {
    // The position field's own box leaves an empty name unanswered; an empty
    // window record name has a message of its own.
    if (fromBox && &list == &positionFieldName) return clearPageMessage();
    showPageMessage(&list == &referenceName ? pagemsg::noRecordName : pagemsg::emptyName, name);
    showMarked(&list, true);
    return;
  }
  // validate returns 0 for a good name and otherwise the message to show. The list stays marked,
  // and nothing is written, until a name passes.
  if (const unsigned long message = nameCheck->validate(name)) {
    showPageMessage(message, name);
    showMarked(&list, true);
    return;
  }
  clearPageMessage();
  showMarked(&list, false);
  _wdw_info_& w = info.window[size];
  const std::string text = name.str();
  if (&list == &referenceName) {
    // The same name on a window that is already a reference needs no writing. On a window still
    // defined here it goes on, since the switch to a reference has to be written even if the name
    // is unchanged.
    if (fixedText(w.refName, sizeof w.refName) == text && !(w.wdwFlags & WDW_IS_DEFINITION)) return;
    std::snprintf(w.refName, sizeof w.refName, "%s", text.c_str());
    w.wdwFlags = static_cast<uint8_t>(w.wdwFlags & ~WDW_IS_DEFINITION);
    takeReferencedWindow(text);
  } else if (&list == &lineFieldName) {
    std::snprintf(w.lineField, sizeof w.lineField, "%s", text.c_str());
    // Clearing the number flag is what makes the field name count: readers of the flags take the
    // start from the field when it is off.
    w.wdwFlags = static_cast<uint8_t>(w.wdwFlags & ~WDW_LINE_IS_NUMBER);
  } else {
    std::snprintf(w.posField, sizeof w.posField, "%s", text.c_str());
    w.wdwFlags = static_cast<uint8_t>(w.wdwFlags & ~WDW_POS_IS_NUMBER);
  }
  UndoStep step;
  applyWindowInfo();
}

int WindowPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  // The fields are refilled before show() runs below. show() adds to the lists a name the record
  // does not offer, and a refill after it would drop that name again.
  if (id == kFullRefresh || id == changeid::kNameChanged || id == changeid::kFieldBack ||
      id == changeid::kFieldDeleted)
    fillPositionFields();
  if (id == kFullRefresh || id == kDisplaySizesChanged) enableAllSizes();
  if (id == kFullRefresh) show();
  // The notification carries the keyword concerned. Changes to other keywords, or one without
  // data, leave the page as it is.
  if (id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged) {
    auto* keyword = data ? static_cast<ND_Keyword*>(data->data) : nullptr;
    if (keyword && keyword->token == TK_WINDOW) show();
  }
  return 1;
}

// ---- window border -----------------------------------------------------------------

LookKeywordListPage::LookKeywordListPage(unsigned long pageId, IWindow* parent, AnyNode& node, tokens token,
                                         unsigned long listWindowId, unsigned long indicatorsWindowId)
    : KeywordListPage(pageId, parent, node, token, listWindowId, indicatorsWindowId) {
  attributeGroup = std::make_unique<PageButtonGroupToolBar>(*this, 1);
}

void LookKeywordListPage::placeLook(unsigned long row, unsigned long attributesLabel) {
  label(kColorsLabel, 2, row);
  colors = new PageColorButtons(717, *this, true);
  owned.emplace_back(colors);
  addToCell(colors, 2, row + 1, 5, 1);
  if (attributesLabel) label(attributesLabel, 2, row + 2);
  // The attribute buttons move up when they have no label. Starting at row 4 they land in row 7
  // with a label and in row 6 without.
  addToCell(attributeGroup.get(), 2, row + (attributesLabel ? 3 : 2), 5, 1);
}

void LookKeywordListPage::enableFlyOverHelp(int on) {
  KeywordListPage::enableFlyOverHelp(on);
  attributeGroup->enableFlyOverHelp(on);
  // Tested because the colour buttons are made after this base class is constructed.
  if (colors) colors->enableTooltips(on);
}

// Moves the three buttons from the page onto a canvas of their own and returns it for the caller
// to place. The canvas is held in owned, while the buttons remain members of the page.
IMultiCellCanvas& LookKeywordListPage::commandRow() {
  // New, change and delete side by side, with no room between them.
  auto* buttons = new IMultiCellCanvas(kwWidget::nextWindowId(), this, this);
  owned.emplace_back(buttons);
  unsigned long column = 1;
  for (IPushButton* b : {&add, &change, &remove}) {
    b->setParent(buttons);
    buttons->addToCell(b, column++, 1);
  }
  return *buttons;
}

short LookKeywordListPage::latched() const { return colors->getLatchedButton(); }

void LookKeywordListPage::latch(short code) {
  // A code of 0 stands for no colour. Callers pass 0 in place of a negative one.
  colors->refreshButtons(code);
}

bool LookKeywordListPage::movedOwnKeyword(MNotifier::ChangeId id, MNotifier::MNotificationData* data) const {
  // The data of a move can be any kind of node, so nodeType is checked before it is read as a
  // keyword. The token is compared in the form MapKwdID gives for the file.
  const auto* moved = id == kKeywordMoved && data ? static_cast<const anynode*>(data->data) : nullptr;
  return moved && moved->nodeType == NT_KEYWORD &&
         reinterpret_cast<const ND_Keyword*>(moved)->token == MapKwdID(DDSModel::filePtr(), token);
}

// Lists the record's border keywords and shows the selected one in the controls. showBorder()
// fills the controls from a keyword and collectBorder() does the reverse for writing. The
// controls, their starting state and the relay handlers are set up first, because the refresh at
// the end already shows a border.
WindowBorderPage::WindowBorderPage(IWindow* parent, AnyNode& node)
    : LookKeywordListPage(pageid::windowBorder, parent, node, TK_WDWBORDER, borderListId, borderIndicatorsId),
      ownCharacters(charactersId, this, this, IRectangle(), pageText(kBorderCharactersLabel)) {
  // Three groups side by side over the list: the characters, the display
  // attributes and the colours; the list with its buttons below.
  addToCell(&ownCharacters, 2, 2);
  label(kLookAttributesLabel, 4, 2);
  label(kColorsLabel, 7, 2);
  // The eight characters, in the order of the border's own: top left, top,
  // top right, left, right, bottom left, bottom, bottom right; a ring
  // around an empty centre.
  auto* grid = new IMultiCellCanvas(kwWidget::nextWindowId(), this, this);
  owned.emplace_back(grid);
  static const unsigned long ids[] = {702, 703, 704, 715, 705, 708, 707, 706};
  static const unsigned long cells[][2] = {{1, 1}, {3, 1}, {5, 1}, {1, 2}, {5, 2}, {1, 3}, {3, 3}, {5, 3}};
  // Sized in advance because the loop fills slot 4 before slot 3. The slot, not the order of
  // making, ties an entry to its character of the border.
  chars.resize(8);
  // Made (and so tabbed through) clockwise from the top left, the left one
  // after the right.
  for (unsigned i : {0u, 1u, 2u, 4u, 3u, 5u, 6u, 7u}) {
    auto entry = std::make_unique<IEntryField>(ids[i], grid, this);
    entry->setLimit(1);
    entry->setMinimumSize(ISize(24, entry->font().maxCharHeight() + 6));
    grid->addToCell(entry.get(), cells[i][0], cells[i][1]);
    chars[i] = std::move(entry);
  }
  // Each entry keeps one character's room.
  for (unsigned long column : {1ul, 3ul, 5ul}) grid->setColumnWidth(column, 28);
  addToCell(grid, 2, 3, 1, 2);
  addToCell(attributeGroup.get(), 4, 3, 2, 2);
  colors = new PageColorButtons(717, *this, true);
  owned.emplace_back(colors);
  addToCell(colors, 7, 3, 3, 2);
  keywords.setMinimumSize(ISize(260, 110));
  addToCell(&keywords, 2, 6, 5, 3);
  addToCell(&indicators, 8, 6);
  addToCell(&commandRow(), 8, 8, 2, 1);
  for (unsigned long c : {1ul, 3ul, 7ul, 10ul}) setColumnWidth(c, 7);
  for (unsigned long c : {5ul, 9ul}) setColumnWidth(c, 7, true);
  for (unsigned long r : {1ul, 5ul, 7ul, 9ul}) setRowHeight(r, 7);
  change.setText(pageText(kLookChangeText));
  helpId_ = kBorderHelp;
  firstFocus_ = chars[0].get();
  relay.onSelect = [this](IWindow* control) {
    clearPageMessage();
    if (control == &keywords) {
      showBorder(keywords.selection());
      updateControlStates();
      return 1;
    }
    // Ticking the box opens the eight entries; what they contain is kept either way.
    if (control == &ownCharacters) enableCharacters(ownCharacters.isSelected());
    const bool handled = control == &ownCharacters;
    if (handled) updateControlStates();
    return handled ? 1 : 0;
  };
  relay.onEdit = [this](IWindow* control) {
    for (const auto& entry : chars)
      if (entry.get() == control) {
        clearPageMessage();
        updateControlStates();
        return 1;
      }
    return 0;
  };
  // Every command starts on a clear message line; Change needs a selected
  // border.
  relay.onCommand = [this](unsigned long id) {
    clearPageMessage();
    if (id == changeId && !selectedKeyword()) return 1;
    return command(id);
  };
  // The state for a record without a border. The refresh below replaces it if there is one to
  // show.
  enableCharacters(0);
  setDefaultCharacters();
  selectFirstOnRefresh = true;
  refreshPage(kFullRefresh, nullptr);
}

int WindowBorderPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  applyFlyOverSetting();
  // A border keyword that was moved changes the order of the list, so the list is filled again
  // from the start.
  if (movedOwnKeyword(id, data)) return KeywordListPage::refreshPage(kFullRefresh, nullptr);
  if (id != kFullRefresh && id != kKeywordCreated && id != kKeywordDeleted && id != kKeywordChanged) return 1;
  return KeywordListPage::refreshPage(id, data);
}

// With a selection that border is shown, and with no borders at all the controls are reset. If
// there are borders but none is selected, the controls keep their settings.
void WindowBorderPage::afterRefill() {
  const unsigned long at = keywords.selection();
  if (at != IBaseListControl::notFound)
    showBorder(at);
  else if (sequence.empty())
    showEmpty();
}

void WindowBorderPage::afterRemoval() {
  if (sequence.empty()) showEmpty();
}

void WindowBorderPage::showEmpty() {
  ownCharacters.select(false);
  enableCharacters(0);
  setDefaultCharacters();
  colors->unlatchAll();
  attributeGroup->clear();
}

void WindowBorderPage::setDefaultCharacters() {
  for (unsigned i = 0; i < 8; ++i) chars[i]->setText(IString(std::string(1, defaultCharacters[i])));
}

IString WindowBorderPage::entryText(ND_Keyword* keyword) {
  // The keyword as the source writes it, its values by name.
  static const char* const names[] = {"BLU", "RED", "PNK", "GRN", "TRQ", "YLW", "WHT"};
  // For a colour of 2 with no attributes or characters, text becomes (*COLOR RED). Put after the
  // opening parenthesis of the keyword and closed, the entry reads WDWBORDER((*COLOR RED)).
  _wdw_bdr_ border;
  KeywordNode(keyword).windowBorderInfo(border);
  std::string text;
  // Colours count from 1 while names counts from 0. The range test also keeps the index within the
  // seven names.
  if (border.color >= 1 && border.color <= 7) text += std::string("(*COLOR ") + names[border.color - 1] + ")";
  if (border.attributes) {
    std::string attributes;
    // By name, as the source lists them.
    std::vector<AttributeButtonBar::Box> byName = ButtonGroupToolBar::displayAttributes();
    std::sort(byName.begin(), byName.end(), [](const auto& a, const auto& b) { return std::strcmp(a.name, b.name) < 0; });
    for (const auto& box : byName)
      if (border.attributes & box.bit) attributes += std::string(attributes.empty() ? "" : " ") + box.name;
    text += (text.empty() ? "" : " ") + std::string("(*DSPATR ") + attributes + ")";
  }
  // A first character of zero means that the border has none of its own. Otherwise exactly eight
  // are taken, whether or not a terminator follows them.
  if (border.chars[0]) text += (text.empty() ? "" : " ") + std::string("(*CHAR '") + std::string(border.chars, 8) + "')";
  // The indicators and the name as the model writes them.
  const std::string written = KeywordNode(keyword).asText().c_str();
  // Text up to and including the first parenthesis is kept from the model. A keyword written
  // without parameters has none, so one is added.
  const size_t open = written.find('(');
  return IString((open == std::string::npos ? written + "(" : written.substr(0, open + 1)) + text + ")");
}


void WindowBorderPage::enableCharacters(int on) {
  for (const auto& entry : chars) entry->enable(on != 0);
}

void WindowBorderPage::showBorder(unsigned long at) {
  // sequence holds the keywords in the order of the list, so an entry's index finds its keyword.
  // An index outside it is ignored.
  if (at == IBaseListControl::notFound || at >= sequence.size()) return;
  applyFlyOverSetting();
  _wdw_bdr_ border;
  KeywordNode(sequence[at]).windowBorderInfo(border);
  const bool own = border.chars[0] != 0;
  ownCharacters.select(own);
  enableCharacters(own ? 1 : 0);
  if (own)
    for (unsigned i = 0; i < 8; ++i) chars[i]->setText(IString(std::string(1, border.chars[i])));
  else
    setDefaultCharacters();
  attributeGroup->setValue(border.attributes);
  latch(border.color > 0 ? border.color : 0);
}

_wdw_bdr_ WindowBorderPage::collectBorder() const {
  _wdw_bdr_ border;
  border.attributes = attributeGroup->value();
  border.color = latched();
  if (ownCharacters.isSelected())
    for (unsigned i = 0; i < 8; ++i) {
      const IString text = chars[i]->text();
      // An emptied entry is written as a blank. A zero in the first place would make the border
      // look as if it had no characters of its own.
      border.chars[i] = text.length() ? text.c_str()[0] : ' ';
    }
  return border;
}

int WindowBorderPage::specified() const { return ownCharacters.isSelected() || lookChosen(); }

void WindowBorderPage::updateControlStates() {
  // New needs something to write, Delete and the indicators need a selected border, and Change
  // needs both.
  const bool border = specified() != 0;
  const bool chosen = selectedKeyword() != nullptr;
  add.enable(border);
  change.enable(border && chosen);
  remove.enable(chosen);
  indicators.enable(chosen);
}

int WindowBorderPage::mayWrite(unsigned long) { return specified(); }

void WindowBorderPage::writeValue(ND_Keyword* keyword, int) { KeywordNode(keyword).setWindowBorderInfo(collectBorder()); }

// ---- window title ------------------------------------------------------------------

namespace {
// The title page's texts: the title switch, its two sources, the alignment
// and placement labels; its help panel.
constexpr unsigned long kTitleSwitchText = 10268, kTitleTextText = 10270, kTitleFieldText = 10271,
                        kTitleAlignText = 10272, kTitlePlaceText = 10306,
                        kTitleHelp = 28048;
// The record's fields were added, renamed or dropped.
constexpr MNotifier::ChangeId kTitleFieldAdded = 1027, kTitleFieldNamed = 1052, kTitleFieldDropped = 1059;
}  // namespace

// Lists the record's title keywords, with a title's text or field, alignment, placement,
// attributes and colour as controls. showTitle() fills the controls from a keyword and readTitle()
// gathers them again for writeValue(). As on the border page, the refresh at the end needs the
// controls and handlers in place.
WindowTitlePage::WindowTitlePage(IWindow* parent, RecordNode& record)
    : LookKeywordListPage(pageid::windowTitle, parent, record, TK_WDWTITLE, titleListId, titleIndicatorsId),
      record(record),
      hasTitle(titleId, this, this, IRectangle(), pageText(kTitleSwitchText)),
      byText(byTextId, this, this, IRectangle(), pageText(kTitleTextText)),
      byField(byFieldId, this, this, IRectangle(), pageText(kTitleFieldText)),
      textEntry(textId, this, this),
      fieldList(fieldId, this, this, IRectangle(), IComboBox::dropDown) {
  addToCell(&hasTitle, 2, 2, 7, 1);
  addToCell(&byText, 3, 3);
  addToCell(&textEntry, 5, 3, 4, 1);
  addToCell(&byField, 3, 5);
  addToCell(&fieldList, 5, 5);
  showAsIndicatorsButton(indicators);
  addToCell(&indicators, 7, 5);
  textEntry.setLimit(128);
  fieldList.setLimit(10);
  fillFields();
  helpId_ = kTitleHelp;
  change.setText(pageText(kLookChangeText));
  relay.watch(&textEntry);
  relay.watch(&fieldList);
  // The style canvas: over each row of buttons its label, the rows side by
  // side: alignment, top or bottom, display attributes, colour.
  auto* style = new IMultiCellCanvas(kwWidget::nextWindowId(), this, this);
  owned.emplace_back(style);
  colors = new PageColorButtons(717, *this, true);
  owned.emplace_back(colors);
  struct Row {
    unsigned long labelId, rowId;
    std::vector<std::tuple<unsigned long, unsigned long, const char*>> buttons;  // id, bitmap, value
    std::vector<std::unique_ptr<ILatchButton>>* made;
  };
  // The order of the buttons in each row is part of the logic: align() and alignment() convert
  // between an Align value and 1 plus the button's place, and the Place methods do the same. A
  // button added or moved here needs a matching change in the enumeration.
  const Row rows[] = {{kTitleAlignText, 688, {{leftId, 342, "*LEFT"}, {centerId, 341, "*CENTER"}, {rightId, 343, "*RIGHT"}},
                       &aligns},
                      {kTitlePlaceText, 692, {{topId, 344, "*TOP"}, {bottomId, 345, "*BOTTOM"}}, &places}};
  std::vector<std::pair<IStaticText*, IWindow*>> placed;
  for (const Row& r : rows) {
    auto* buttons = new IMultiCellCanvas(r.rowId, style, this);
    owned.emplace_back(buttons);
    unsigned long column = 1;
    for (const auto& [id, bitmap, value] : r.buttons) {
      auto button = std::make_unique<ILatchButton>(id, buttons, this, bitmap, IString(value));
      buttons->addToCell(button.get(), column++, 1);
      r.made->push_back(std::move(button));
    }
    // The label is held by a plain pointer until the loop below hands it to owned.
    placed.emplace_back(new IStaticText(kwWidget::nextWindowId(), style, style, IRectangle(), pageText(r.labelId)),
                        buttons);
  }
  attributeGroup->setParent(style);
  placed.emplace_back(new IStaticText(kwWidget::nextWindowId(), style, style, IRectangle(),
                                      pageText(kLookAttributesLabel)),
                      attributeGroup.get());
  // Each label over columns 1 to 3 of its part, its row in the middle one,
  // the outer two sharing what the label is wider.
  unsigned long first = 1;
  for (const auto& [text, row] : placed) {
    owned.emplace_back(text);
    style->addToCell(text, first, 1, 3, 1);
    style->addToCell(row, first + 1, 2);
    // Taken as signed, since a label can be narrower than its buttons. A label 100 wide over
    // buttons 60 wide leaves 40, so each side column gets 20. If the buttons are wider, both side
    // columns get 0.
    const long room = static_cast<long>(text->minimumSize().width()) - static_cast<long>(row->minimumSize().width());
    const unsigned long side = room > 0 ? static_cast<unsigned long>(room / 2) : 0;
    style->setColumnWidth(first, side);
    style->setColumnWidth(first + 2, side);
    style->setColumnWidth(first + 3, 7);
    // Each part takes four columns, the last being the gap. The three parts start at columns 1, 5
    // and 9, which leaves column 13 for the colours.
    first += 4;
  }
  auto* colorsText = new IStaticText(kwWidget::nextWindowId(), style, style, IRectangle(), pageText(kColorsLabel));
  owned.emplace_back(colorsText);
  colors->setParent(style);
  style->addToCell(colorsText, first, 1);
  style->addToCell(colors, first, 2);
  addToCell(style, 2, 7, 7, 1);
  // The titles, with New, Change and Delete in a row beside them.
  keywords.setMinimumSize(ISize(260, 110));
  addToCell(&keywords, 2, 9, 4, 1);
  IMultiCellCanvas& commands = commandRow();
  // The buttons keep their own size, at the top of the list's row.
  commands.setColumnWidth(4, 0, true);
  commands.setRowHeight(2, 0, true);
  addToCell(&commands, 7, 9, 2, 1);
  for (unsigned long c : {1ul, 2ul, 4ul, 9ul}) setColumnWidth(c, 7);
  setColumnWidth(8, 0, true);
  for (unsigned long r : {1ul, 4ul, 6ul, 8ul, 10ul}) setRowHeight(r, 7);
  // The alignment and placement buttons report as commands too, so they are tried first. Other ids
  // go on to the list's commands.
  relay.onCommand = [this](unsigned long id) { return styleCommand(id) || command(id); };
  relay.onSelect = [this](IWindow* control) {
    // The controls a title is shown in say nothing while it is shown.
    if (showing) return 0;
    clearPageMessage();
    if (control == &keywords) {
      showTitle(keywords.selection());
      updateControlStates();
      return 1;
    }
    if (control == &hasTitle) {
      // A title being edited starts from a text; without one neither source
      // is chosen.
      byText.select(hasTitle.isSelected());
      // With the title switched off neither source stays selected, so enableSource() closes both
      // boxes.
      if (!hasTitle.isSelected()) byField.deselect();
    }
    if (control == &hasTitle || control == &byText || control == &byField) enableSource();
    // A title from a field needs the field's name at once.
    if ((control == &byField && byField.isSelected()) || control == &fieldList) {
      IString name = fieldList.text();
      if (!name.strip().length()) showPageMessage(pagemsg::emptyName);
    }
    const bool handled = control == &hasTitle || control == &byText || control == &byField || control == &fieldList;
    if (handled) updateControlStates();
    return handled ? 1 : 0;
  };
  relay.onLeave = [this](IWindow* control, Leave) {
    if (control == &textEntry || control == &fieldList) {
      // The result is kept for specified(), which must not show messages of its own each time the
      // buttons are updated.
      lastCheck = check(control);
      updateControlStates();
    }
  };
  resetFormatting();
  byText.select();
  enableSource();
  // A refresh of the titles shows the first one.
  selectFirstOnRefresh = true;
  refreshPage(kFullRefresh, nullptr);
}

// The program-to-system fields of the record that may give a title: named,
// of data type A or none.
void WindowTitlePage::fillFields() {
  // The typed name is held across the refill, as it may name a field that is not offered.
  const IString typed = fieldList.text();
  fieldList.removeAll();
  for (void* f = QryFirst(record.pnode(), NT_FIELD); f; f = QryNxt(f)) {
    FieldNode each(static_cast<ND_Field*>(f));
    const char type = each.fieldShift();
    if (each.fieldUsage() == 'P' && each.name().length() && (type == 'A' || type == ' ' || type == '\0'))
      fieldList.addAsLast(each.name());
  }
  fieldList.setText(typed);
}

int WindowTitlePage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  // The fields come first, because showTitle() looks for the title's field in this list and
  // reports one it cannot find. A field just added would otherwise be reported.
  if (id == kFullRefresh || id == kTitleFieldAdded || id == kTitleFieldNamed || id == kTitleFieldDropped) fillFields();
  if (movedOwnKeyword(id, data)) return KeywordListPage::refreshPage(kFullRefresh, nullptr);
  // Only a change of the record's keywords rebuilds the titles.
  if (id != kFullRefresh && id != kKeywordCreated && id != kKeywordDeleted && id != kKeywordChanged) return 1;
  return KeywordListPage::refreshPage(id, data);
}

// The title selected shows; without a title there is no source to choose.
void WindowTitlePage::afterRefill() {
  const unsigned long at = keywords.selection();
  if (at != IBaseListControl::notFound) {
    showTitle(at);
    return;
  }
  // With titles in the list but none selected, the controls keep what the user has set.
  if (!sequence.empty()) return;
  textEntry.setText(IString());
  fieldList.setText(IString());
  byText.disable();
  byField.disable();
}

void WindowTitlePage::resetFormatting() {
  align(defaultAlign);
  place(defaultPlace);
  latch(0);
  attributeGroup->clear();
}

namespace {
// Latches the button at `chosen` (1 the first; 0 none) and lets the others up.
void latchOne(std::vector<std::unique_ptr<ILatchButton>>& row, size_t chosen) {
  // Setting each button, not just the chosen one, keeps at most one latched. A value of 0 matches
  // no button and lets the whole row up.
  for (size_t i = 0; i < row.size(); ++i) row[i]->setLatched(i + 1 == chosen);
}
// 1 + the place of the latched button, 0 when none is.
size_t latchedOne(const std::vector<std::unique_ptr<ILatchButton>>& row) {
  for (size_t i = 0; i < row.size(); ++i)
    if (row[i]->isLatched()) return i + 1;
  return 0;
}
}  // namespace

void WindowTitlePage::align(Align a) { latchOne(aligns, static_cast<size_t>(a)); }
void WindowTitlePage::place(Place p) { latchOne(places, static_cast<size_t>(p)); }
WindowTitlePage::Align WindowTitlePage::alignment() const { return static_cast<Align>(latchedOne(aligns)); }
WindowTitlePage::Place WindowTitlePage::placement() const { return static_cast<Place>(latchedOne(places)); }

ILatchButton& WindowTitlePage::styleButton(unsigned long id) {
  // An id found in neither row gives the first alignment button, so the rows must have been filled
  // before this is called.
  for (auto* row : {&aligns, &places})
    for (auto& button : *row)
      if (button->id() == id) return *button;
  return *aligns.front();
}

int WindowTitlePage::styleCommand(unsigned long id) {
  for (auto* row : {&aligns, &places})
    for (auto& button : *row) {
      if (button->id() != id) continue;
      clearPageMessage();
      // Makes a row of latch buttons act as one choice. Pressing *RIGHT while *LEFT is down
      // releases *LEFT. Pressing *RIGHT again releases it and leaves the row with none latched,
      // which alignment() returns as 0.
      if (button->isLatched())
        for (auto& other : *row)
          if (other != button) other->setLatched(false);
      updateControlStates();
      return 1;
    }
  return 0;
}

void WindowTitlePage::enableSource() {
  const bool on = hasTitle.isSelected();
  byText.enable(on);
  byField.enable(on);
  // Each box needs both the title switch and its own source, so no more than the chosen source can
  // be filled in.
  textEntry.enable(on && byText.isSelected());
  fieldList.enable(on && byField.isSelected());
}

void WindowTitlePage::showTitle(unsigned long at) {
  if (at == IBaseListControl::notFound || at >= sequence.size()) return;
  // Holds showing set until the method returns, on whichever path, so that onSelect ignores the
  // selections made here.
  const Guard guard(showing);
  applyFlyOverSetting();
  _wdw_ttl_ shown;
  KeywordNode(sequence[at]).windowTitleInfo(shown, reinterpret_cast<ND_Record*>(record.pnode()));
  // A keyword may carry a style alone. Without a field and with an empty text the title switch is
  // off, which also closes both sources.
  const bool any = shown.fromField || shown.text[0];
  hasTitle.select(any);
  byField.select(shown.fromField != 0);
  byText.select(!shown.fromField);
  textEntry.setText(shown.fromField ? IString() : IString(shown.text));
  fieldList.setText(shown.fromField ? IString(shown.fieldName) : IString());
  enableSource();
  // A title from a field the list does not offer is told.
  if (shown.fromField && fieldList.locateText(IString(shown.fieldName)) == IBaseListControl::notFound)
    showPageMessage(kMsgAttributeFieldUnknown, IString(shown.fieldName), record.name());
  attributeGroup->setValue(shown.attributes);
  latch(shown.color > 0 ? shown.color : 0);
  align(shown.left ? left : shown.center ? center : shown.right ? right : defaultAlign);
  place(shown.top ? top : shown.bottom ? bottom : defaultPlace);
  // The title comes from the record, so an error left from a name typed earlier must not go on
  // blocking New and Change through specified().
  lastCheck = 0;
}

unsigned long WindowTitlePage::check(IWindow* control) {
  clearPageMessage();
  // An empty text is told, but still writes a blank title.
  if (control == &textEntry) {
    // The result stays 0 because a message here is a notice, not an error: readTitle() writes a
    // blank for an empty text.
    if (!textEntry.text().length()) showPageMessage(kEmptyTitleText);
    return 0;
  }
  if (control != &fieldList) return 0;
  IString name = fieldList.text();
  name.strip();
  if (!name.length()) {
    showPageMessage(pagemsg::emptyName);
    return pagemsg::emptyName;
  }
  name.upperCase();
  unsigned message = 0;
  // The record's first field lends its name check. A record without fields has none to ask, and
  // the name goes on as typed. A refusal that gives no message number is reported as an empty
  // name, so that it still counts as an error.
  if (ND_Field* first = record.field(0)) {
    FieldNode any(first);
    if (!any.isNameValid(name, &message) && !message) message = pagemsg::emptyName;
  }
  if (message) {
    showPageMessage(message, name);
    return message;
  }
  // The box gets the upper-case form before the lookup, so the name searched for, offered and
  // later written is the same.
  fieldList.setText(name);
  // A field the record does not have yet is offered and announced; the
  // title written makes it.
  if (fieldList.locateText(name) == IBaseListControl::notFound) {
    fieldList.addAsLast(name);
    showPageMessage(kNewTitleField, name);
  }
  // Also returned after announcing a new field, since such a name is allowed and must not stop the
  // title from being written.
  return 0;
}

int WindowTitlePage::specified() {
  // A field counts once its name has passed the last check and is not empty. A text counts even
  // when empty. Without a title, a style that differs from the defaults is enough to write a
  // keyword.
  const bool titled = hasTitle.isSelected() &&
                      ((byField.isSelected() && lastCheck == 0 && fieldList.text().length()) || byText.isSelected());
  return titled || alignment() != defaultAlign || placement() != defaultPlace || lookChosen();
}

void WindowTitlePage::updateControlStates() {
  const bool title = specified() != 0;
  const bool chosen = selectedKeyword() != nullptr;
  add.enable(title);
  change.enable(title && !sequence.empty());
  remove.enable(chosen);
  indicators.enable(chosen);
}

int WindowTitlePage::mayWrite(unsigned long) {
  // The name is checked again at the time of writing, because lastCheck dates from when a box was
  // last left and the choices may have changed since.
  if (hasTitle.isSelected() && byField.isSelected() && check(&fieldList)) return 0;
  return specified();
}

void WindowTitlePage::readTitle(_wdw_ttl_& title) {
  title = _wdw_ttl_();
  if (hasTitle.isSelected()) {
    if (byField.isSelected()) {
      IString name = fieldList.text();
      name.strip();
      name.upperCase();
      title.fromField = 1;
      std::snprintf(title.fieldName, sizeof title.fieldName, "%s", name.c_str());
    } else {
      // An empty text becomes one blank, because an empty string would be read back as no title. A
      // text longer than the array is cut to fit.
      std::snprintf(title.text, sizeof title.text, "%s", textEntry.text().length() ? textEntry.text().c_str() : " ");
    }
  }
  const Align a = alignment();
  title.left = a == left;
  title.right = a == right;
  title.center = a == center;
  title.bottom = placement() == bottom;
  title.top = placement() == top;
  title.color = latched();
  title.attributes = attributes().value();
}

void WindowTitlePage::writeValue(ND_Keyword* keyword, int) {
  _wdw_ttl_ title;
  readTitle(title);
  if (hasTitle.isSelected() && title.fromField) {
    const std::string name = title.fieldName;
    // The field must exist before the keyword that names it is written below, so a missing one is
    // made here, within the same write.
    if (!QryFldPtr(record, const_cast<char*>(name.c_str()))) {
      // A character program-to-system field as wide as the window's
      // title line can show.
      const unsigned long width = record.windowWidth(record.primaryDisplaySize());
      // A window 50 wide gives a field of length 48. Widths of 2 or less, or of 133 and more, give
      // the fixed length of 30.
      const short length = static_cast<short>(width > 2 && width < 133 ? width - 2 : 30);
      FieldNode made(nullptr);
      // createFieldNode takes no name, so the new field is named afterwards, and not at all if
      // none was made.
      if (ND_Field* f = made.createFieldNode(record, FT_CHARACTER, 'P', ' ', length, 0))
        std::snprintf(f->fieldName, sizeof f->fieldName, "%s", name.c_str());
    }
  }
  KeywordNode(keyword).setWindowTitleInfo(title);
}

IString WindowTitlePage::entryText(ND_Keyword* keyword) {
  _wdw_ttl_ shown;
  KeywordNode(keyword).windowTitleInfo(shown, reinterpret_cast<ND_Record*>(record.pnode()));
  // A text title X aligned left and placed at the top reads (*TEXT 'X') *LEFT *TOP, and one from a
  // field F1 begins with (*TEXT &F1). The "&" is added here, as fieldName is kept without it.
  std::string text = shown.fromField ? std::string("(*TEXT &") + shown.fieldName + ")"
                                     : std::string("(*TEXT '") + shown.text + "')";
  if (shown.left) text += " *LEFT";
  if (shown.center) text += " *CENTER";
  if (shown.right) text += " *RIGHT";
  if (shown.top) text += " *TOP";
  if (shown.bottom) text += " *BOTTOM";
  const std::string written = KeywordNode(keyword).asText().c_str();
  // As for a border, the name and what precedes the first parenthesis come from the model, and the
  // values after it are written anew.
  const size_t open = written.find('(');
  return IString((open == std::string::npos ? written + "(" : written.substr(0, open + 1)) + text + ")");
}
