// The window record pages: its border and title keyword lists and the
// window page.
#pragma once

#include "forms/sheetpages/props/pagecommon.h"
#include "forms/sheetpages/props/keywordlists.h"
#include "platform/win/exports.h"

// A keyword list page whose keywords carry a colour and display
// attributes (window borders and titles): a colour row with "none" and the
// attribute boxes.
class PLAT_TEST_EXPORT LookKeywordListPage : public KeywordListPage {
 public:
  LookKeywordListPage(unsigned long pageId, IWindow* parent, AnyNode& node, tokens token,
                      unsigned long listWindowId = listId, unsigned long indicatorsWindowId = indicatorsId);
  PageButtonGroupToolBar& attributes() { return *attributeGroup; }
  // The page's fly-over help and the colour buttons' tool tips.
  void enableFlyOverHelp(int on) override;
  // The latched colour (1 BLU ... 7 WHT), 0 for none.
  short latched() const;
  void latch(short code);

 protected:
  // The colour label, the colour row and the attribute boxes from `row` on
  // (three rows; four with a label of the attribute boxes, of that text).
  void placeLook(unsigned long row, unsigned long attributesLabel = 0);
  int lookChosen() const { return latched() || attributeGroup->anySelected(); }
  // New, Change and Delete side by side in a canvas of the page's, to be
  // placed (columns 1 to 3).
  IMultiCellCanvas& commandRow();
  // True for change 1030 naming a keyword of the page's kind.
  bool movedOwnKeyword(MNotifier::ChangeId id, MNotifier::MNotificationData* data) const;
  std::unique_ptr<PageButtonGroupToolBar> attributeGroup;
  PageColorButtons* colors = nullptr;
};

// The WDWBORDER keywords of a window record or of a display file: each
// with its colour, display attributes and, when it gives them, its eight
// border characters; listed, added, changed and removed one at a time.
class PLAT_TEST_EXPORT WindowBorderPage : public LookKeywordListPage {
 public:
  static constexpr unsigned long charactersId = 1215, borderListId = 722, borderIndicatorsId = 721;
  static constexpr const char* defaultCharacters = "...:::.:";
  WindowBorderPage(IWindow* parent, AnyNode& node);
  // Reloads on the node's keyword changes and on a border keyword moved,
  // the first border shown.
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  void updateControlStates() override;
  // The keyword at the list position into the controls.
  void showBorder(unsigned long at);
  // The controls as a border (characters 0 without characters of its own).
  _wdw_bdr_ collectBorder() const;
  ICheckBox& characters() { return ownCharacters; }
  IEntryField& character(unsigned i) { return *chars[i]; }

 private:
  IString entryText(ND_Keyword* keyword) override;
  void afterRefill() override;
  void afterRemoval() override;
  // No border shown: no characters of its own, no colour, no attributes.
  void showEmpty();
  int specified() const;
  void enableCharacters(int on);
  // "...:::.:" into the eight entries.
  void setDefaultCharacters();
  int mayWrite(unsigned long id) override;
  void writeValue(ND_Keyword* keyword, int isNew) override;
  ICheckBox ownCharacters;
  std::vector<std::unique_ptr<IEntryField>> chars;
};

// The WDWTITLE keywords of a window record: each with its text (or the
// program field that gives it), colour, display attributes, alignment and
// placement; listed, added, changed and removed one at a time.
class PLAT_TEST_EXPORT WindowTitlePage : public LookKeywordListPage {
 public:
  static constexpr unsigned long titleId = 1216, byTextId = 684, textId = 685, byFieldId = 686, fieldId = 687,
                                 titleListId = 695, titleIndicatorsId = 721, leftId = 689, centerId = 690,
                                 rightId = 691, topId = 693, bottomId = 694;
  enum Align { defaultAlign, left, center, right };
  enum Place { defaultPlace, top, bottom };
  WindowTitlePage(IWindow* parent, RecordNode& record);
  // The record's fields refilled on a change of its fields; the titles on
  // a change of its keywords (a move too, of a title), the first shown.
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  void updateControlStates() override;
  void showTitle(unsigned long at);
  ICheckBox& title() { return hasTitle; }
  IRadioButton& source(unsigned long id) { return id == byTextId ? byText : byField; }
  IEntryField& text() { return textEntry; }
  IComboBox& field() { return fieldList; }
  // The alignment (689-691) and top or bottom (693, 694) buttons.
  ILatchButton& styleButton(unsigned long id);
  void align(Align a);
  void place(Place p);
  Align alignment() const;
  Place placement() const;
  // No alignment or placement of its own, no colour, no attributes.
  void resetFormatting();
  // The title the controls show: its text or field, where it stands, its
  // colour and attributes.
  void readTitle(_wdw_ttl_& title);

 private:
  IString entryText(ND_Keyword* keyword) override;
  void afterRefill() override;
  void fillFields();
  // 0 when the title's text or field name may be written, else its message
  // (shown).
  unsigned long check(IWindow* control);
  int specified();
  void enableSource();
  int mayWrite(unsigned long id) override;
  void writeValue(ND_Keyword* keyword, int isNew) override;
  // A latched button of a row lets the row's others up.
  int styleCommand(unsigned long id);
  RecordNode& record;
  ICheckBox hasTitle;
  IRadioButton byText, byField;
  IEntryField textEntry;
  IComboBox fieldList;
  // Left, centre, right; top, bottom: none latched is the default.
  std::vector<std::unique_ptr<ILatchButton>> aligns, places;
  unsigned long lastCheck = 0;
  int showing = 0;
};

// The WINDOW keyword of a window record, one display size at a time: a
// window defined here (its start as numbers, program-to-system fields or
// *DFT, its lines and positions, *NOMSGLIN and *NORSTCSR) or one that
// refers to another window record. The size list shows the keyword of
// each display size; choosing an entry edits that size. Moves and size
// changes go to every display size when asked.
class PLAT_TEST_EXPORT WindowPage : public PropertyPage {
 public:
  static constexpr unsigned long definedId = 422, referenceId = 436, referenceNameId = 437, lineNumberId = 423,
                                 lineId = 424, lineFieldId = 427, lineFieldNameId = 428, positionNumberId = 425,
                                 positionId = 426, positionFieldId = 429, positionFieldNameId = 430, linesId = 432,
                                 positionsId = 434, defaultPositionId = 435, noMessageLineId = 438,
                                 noRestoreCursorId = 439, allSizesId = 440, sizeListId = 441;
  WindowPage(IWindow* parent, RecordNode& record);
  ~WindowPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  // The page's copy of the size in use written into the record.
  void applyWindowInfo();
  void enablePositionChoices(int on);
  ISpinButton& spin(unsigned long id);
  IRadioButton& radio(unsigned long id);
  IComboBox& names(unsigned long id);
  // The *DFT, *NOMSGLIN and *NORSTCSR boxes.
  ICheckBox& box(unsigned long id);
  ICheckBox& allSizes() { return all; }
  IListBox& sizeList() { return sizes; }
  // The display size in use (0 or 1), 99 for none.
  unsigned short displaySize() const { return size; }

 private:
  void show();
  void fillSizeList();
  void fillPositionFields();
  void enableAllSizes();
  void spinEnded(ISpinButton& spin);
  void choose(IWindow* control);
  // fromBox: the name comes from the box itself (a choice or leaving it),
  // not from a radio button that enables it.
  void writeName(IComboBox& list, bool fromBox = false);
  void writeOption(ICheckBox& box);
  void takeReferencedWindow(const std::string& name);
  RecordNode& record;
  RecordWindowInfo info;
  unsigned short size = 99;
  // Each row's radio buttons form a group of their own.
  IMultiCellCanvas lineRow, positionRow;
  IRadioButton defined, reference, lineNumber, lineField, positionNumber, positionField;
  ISpinButton line, position, lines, positions;
  IComboBox referenceName, lineFieldName, positionFieldName;
  ICheckBox defaultPosition, noMessageLine, noRestoreCursor, all;
  IListBox sizes;
  // The display size of each entry of the size list.
  std::vector<unsigned short> sizeOfEntry;
  std::unique_ptr<kwFieldNameValidation> nameCheck;
  int updating = 0;
};
