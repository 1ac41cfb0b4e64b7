// The widgets in a multi-cell canvas: the type scheme, window ids, marking,
// and what a page of them looks like.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/validation.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/formshell/formshell.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/itoolbar.h"
#include "platform/classlib/gui/iheadless.h"

namespace {

TEST(Widgets, TypeSchemeAnswersForTheClassAndItsKitBases) {
  IFrameWindow frame(IString("kit"), 0x1500);
  IMultiCellCanvas canvas(0x1501, &frame, &frame);
  kwComboBox combo(&canvas, 1, 1);
  kwCheckBox box("Box", 1, &canvas, 1, 2);
  kwPushButton button("Go", &canvas, 1, 3);
  kwColorList colours(&canvas, 1, 4);
  kw3StateCheckBox three("Three", &canvas, 1, 5);
  kwListBox list(&canvas, 1, 6);
  struct Row { kwWidget* w; const void* id; int expected; } rows[] = {
      {&colours, kwColorList::kwColorListkwColorList, 1}, {&colours, kwComboBox::kwComboBoxkwComboBox, 1},
      {&colours, kwSelectionWidget::kwSelectionWidgetkwSelectionWidget, 1}, {&colours, kwWidget::kwWidgetkwWidget, 1},
      {&colours, kwListBox::kwListBoxkwListBox, 0}, {&colours, kwButton::kwButtonkwButton, 0},
      {&three, kwSelectionWidget::kwSelectionWidgetkwSelectionWidget, 0}, {&three, kwWidget::kwWidgetkwWidget, 1},
      {&list, kwSelectionWidget::kwSelectionWidgetkwSelectionWidget, 1}, {&list, kwComboBox::kwComboBoxkwComboBox, 0},
      {&combo, kwComboBox::kwComboBoxkwComboBox, 1}, {&combo, kwSelectionWidget::kwSelectionWidgetkwSelectionWidget, 1},
      {&combo, kwWidget::kwWidgetkwWidget, 1},       {&combo, kwCheckBox::kwCheckBoxkwCheckBox, 0},
      {&combo, kwButton::kwButtonkwButton, 0},       {&box, kwCheckBox::kwCheckBoxkwCheckBox, 1},
      {&button, kwButton::kwButtonkwButton, 1},      {&button, kwSelectionWidget::kwSelectionWidgetkwSelectionWidget, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(r.w->isA(r.id), r.expected);
}

// Controls the caller made are wrapped as the kit's own; a combination box
// forgets its numbers without losing its texts.
TEST(Widgets, ControlsTheCallerMadeAreWrappedAndAListsNumbersClearApart) {
  IFrameWindow frame(IString("kit"), 0x150e);
  IMultiCellCanvas canvas(0x150f, &frame, &frame);
  kwCheckBox box(new ICheckBox(kwWidget::nextWindowId(), &canvas, &canvas, IRectangle(), "Box"), 2, 1, 1);
  kwRadioButton radio(new IRadioButton(kwWidget::nextWindowId(), &canvas, &canvas, IRectangle(), "One"), 3, 1, 2);
  kwComboBox combo(static_cast<IWindow*>(new IComboBox(kwWidget::nextWindowId(), &canvas, &canvas, IRectangle(),
                                                       IComboBox::readOnlyDropDown)),
                   1, 3);
  EXPECT_EQ(kwWidget::ofControl(box.box()), &box);
  EXPECT_EQ(box.selectionValue(), 2);
  EXPECT_EQ(kwWidget::ofControl(radio.button()), &radio);
  EXPECT_EQ(radio.selectionValue(), 3);
  combo.addItem(IString("EQ"), 0);
  combo.addItem(IString("NE"), 1);
  combo.clearValues();
  EXPECT_EQ(combo.itemCount(), 0);
  EXPECT_EQ(combo.list()->count(), 2u);
}

// Entry fields, spin buttons and list controls show the designer's font,
// whatever font the application gives its windows.
TEST(Widgets, EntriesSpinsAndListsTakeTheDesignersFont) {
  const QFont before = QApplication::font();
  QApplication::setFont(QFont("Monospace", 15));
  IFrameWindow frame(IString("kit"), 0x1510);
  IMultiCellCanvas canvas(0x1511, &frame, &frame);
  kwTextControl text(&canvas, 1, 1);
  kwSpinControl spin(&canvas, 1, 99, 1, 2);
  kwComboBox combo(&canvas, 1, 3);
  kwTextComboBox names(&canvas, 1, 4);
  const IFont designer = CommonView::defaultFont();
  for (kwWidget* w : std::initializer_list<kwWidget*>{&text, &spin, &combo, &names}) {
    EXPECT_EQ(w->control()->font().name().str(), designer.name().str());
    EXPECT_EQ(w->control()->font().pointSize(), designer.pointSize());
  }
  QApplication::setFont(before);
}

TEST(Widgets, WindowIdsCycleThroughTheirRange) {
  const unsigned long first = kwWidget::nextWindowId();
  for (unsigned long i = 1; i < kwWidget::windowIdModulus; ++i) {
    const unsigned long id = kwWidget::nextWindowId();
    ASSERT_GE(id, 940u);
    ASSERT_LE(id, 1200u);
    ASSERT_NE(id, first);
  }
  EXPECT_EQ(kwWidget::nextWindowId(), first);
}

TEST(Widgets, MarkIsAFlagOfItsOwnAndReadOnlyFieldsAreNeverMarked) {
  IFrameWindow frame(IString("kit"), 0x1502);
  IMultiCellCanvas canvas(0x1503, &frame, &frame);
  kwTextControl text(&canvas, 1, 1);
  const IColor normal = text.control()->backgroundColor();
  text.setDisabled(5);
  EXPECT_EQ(text.disabledMark(), 1);
  EXPECT_NE(text.control()->backgroundColor(), normal);
  text.refreshDisabledState(0);
  EXPECT_FALSE(text.control()->isEnabled());
  EXPECT_EQ(text.disabledMark(), 1);
  text.setDisabled(0);
  EXPECT_EQ(text.disabledMark(), 0);
  kwTextControl readOnly(&canvas, 1, 2, 1, 1, true);
  const IColor shown = readOnly.control()->backgroundColor();
  readOnly.setDisabled(1);
  EXPECT_EQ(readOnly.disabledMark(), 0);
  EXPECT_EQ(readOnly.control()->backgroundColor(), shown);
}

// The error state shows its colours only on an enabled control: a disabled
// one in error looks as always and gets them back when enabled again; the
// same state set twice leaves the colours alone.
TEST(Widgets, TheErrorStateShowsOnEnabledControlsOnly) {
  IFrameWindow frame(IString("kit"), 0x1504);
  IMultiCellCanvas canvas(0x1505, &frame, &frame);
  kwTextControl text(&canvas, 1, 1);
  const IColor own = text.control()->backgroundColor(), ownText = text.control()->foregroundColor();
  text.setDisabled(24027);
  const IColor marked = text.control()->backgroundColor();
  EXPECT_EQ(marked, IColor(IColor::blue));
  EXPECT_EQ(text.control()->foregroundColor(), IColor(IColor::white));
  text.setDisabled(0);
  const IColor normal = text.control()->backgroundColor();  // the entry field's own look
  EXPECT_EQ(normal, own);
  EXPECT_EQ(text.control()->foregroundColor(), ownText);
  text.setDisabled(24027);
  // Set again: nothing changes, even colours set meanwhile stay.
  text.control()->setBackgroundColor(IColor(IColor::red));
  text.setDisabled(24025);
  EXPECT_EQ(text.control()->backgroundColor(), IColor(IColor::red));
  text.refreshDisabledState(0);
  EXPECT_FALSE(text.isEnabled());
  EXPECT_EQ(text.control()->backgroundColor(), normal);
  text.refreshDisabledState(1);
  EXPECT_TRUE(text.isEnabled());
  EXPECT_EQ(text.control()->backgroundColor(), marked);
  // Marked while disabled: the mark waits for the enabling.
  text.setDisabled(0);
  text.refreshDisabledState(0);
  text.setDisabled(24939);
  EXPECT_EQ(text.control()->backgroundColor(), normal);
  text.refreshDisabledState(1);
  EXPECT_EQ(text.control()->backgroundColor(), marked);
}

// A spin value beyond the limits is shown as it is and marks the widget;
// one within them clears the mark. So is a keyword's value shown.
TEST(Widgets, ASpinValueOutsideItsLimitsIsShownAndMarked) {
  IFrameWindow frame(IString("kit"), 0x1506);
  IMultiCellCanvas canvas(0x1507, &frame, &frame);
  kwSpinControl spin(&canvas, 1, 99, 1, 1);
  struct Case {
    long value;
    int valid;
  } const cases[] = {{5, 1}, {120, 0}, {99, 1}, {0, 0}, {1, 1}, {4000, 0}, {7, 1}};
  for (const Case& c : cases) {
    if (c.value % 2)
      spin.setValue(c.value);
    else
      spin.setValue(static_cast<int>(c.value), nullptr);
    EXPECT_EQ(spin.spin()->value(), c.value);
    EXPECT_EQ(spin.disabledMark(), c.valid ? 0 : 1) << c.value;
    EXPECT_EQ(spin.isValueValid(), c.valid) << c.value;
    // The value checked without a validation of its own: its limits.
    EXPECT_EQ(spin.checkValue(nullptr), c.valid ? 0 : int(kwSpinControl::kMsgValueOutside)) << c.value;
  }
}

// A label keeps its text (a literal one as given) whatever parameter its GUI
// shows, and its numbers are read from that text; a spin button shown no record keeps its value.
TEST(Widgets, ALabelKeepsItsTextAndASpinWithoutARecordItsValue) {
  IFrameWindow frame(IString("kit"), 0x1508);
  IMultiCellCanvas canvas(0x1509, &frame, &frame);
  kwStaticText label("42.5 rows", &canvas, 1, 1);
  ND_Parm number{};
  number.parmValue.num16 = 7;
  label.showParameter(&number, nullptr);
  label.showParameter(nullptr, nullptr);
  EXPECT_EQ(label.valueAsText(), IString("42.5 rows"));
  EXPECT_EQ(label.valueAsInteger(), 42);
  EXPECT_DOUBLE_EQ(label.valueAsDouble(), 42.5);
  kwStaticText words("Rows:", &canvas, 1, 2);
  EXPECT_EQ(words.valueAsInteger(), 0);
  // A literal text is shown as given, its blanks kept.
  kwStaticText padded("  Rows: ", &canvas, 1, 3);
  EXPECT_EQ(padded.valueAsText(), IString("  Rows: "));

  kwSpinControl spin(&canvas, 1, 99, 2, 1);
  spin.setValue(17L);
  spin.showParameter(nullptr, nullptr);
  EXPECT_EQ(spin.spin()->value(), 17);
  spin.showParameter(&number, nullptr);
  EXPECT_EQ(spin.spin()->value(), 7);
}

TEST(Widgets, EntryFieldsTakeTheirLimitAndWidthWhenPlaced) {
  IFrameWindow frame(IString("kit"), 0x150a);
  IMultiCellCanvas canvas(0x150b, &frame, &frame);
  // The pixels: up to five characters as W with two I; beyond, five W and
  // the characters past the sixth as N.
  struct Row { int length, width, shown, w, i, n; } rows[] = {
      {20, -1, 10, 5, 0, 4}, {4, 8, 4, 4, 2, 0}, {30, 15, 15, 5, 0, 9}, {6, -1, 6, 5, 0, 0}, {5, -1, 5, 5, 2, 0}};
  for (const Row& r : rows) {
    kwTextControl field(&canvas, 1, 1);
    const auto width = [&](const char* c) { return static_cast<long>(field.control()->font().textWidth(c)); };
    field.setLength(r.length, r.width, 3);
    field.placeInCanvas();
    EXPECT_EQ(field.shownWidth(), r.shown) << r.length << " " << r.width;
    EXPECT_EQ(field.entry()->limit(), static_cast<unsigned long>(r.length));
    EXPECT_EQ(field.control()->minimumSize().width(), 3 + r.w * width("W") + r.i * width("I") + r.n * width("N"))
        << r.length << " " << r.width;
  }
}

TEST(Widgets, CharacterDefinitionPatternsAreWrittenWithEveryDigit) {
  IFrameWindow frame(IString("kit"), 0x150c);
  IMultiCellCanvas canvas(0x150d, &frame, &frame);
  kwDFNCHR_TextControl pattern(&canvas, 1, 1);
  pattern.setMaxCharacters(8);
  struct Row { const char* typed; const char* source; } rows[] = {
      {" 1F ", "1F000000"}, {"0123456789", "01234567"}, {"", "00000000"}};
  for (const Row& r : rows) {
    pattern.entry()->setText(r.typed);
    IString out;
    pattern.sourceText(out, nullptr);
    EXPECT_STREQ(out.c_str(), r.source) << r.typed;
  }
}

TEST(Widgets, ATextValueBoxTakesOnlyTheTextOfAnItem) {
  IFrameWindow frame(IString("kit"), 0x150a);
  IMultiCellCanvas canvas(0x150b, &frame, &frame);
  kwTextValueComboBox box(&canvas, 1, 1);
  box.addItem("*JOB", 1);
  box.addItem("*SYS", 2);
  ND_Parm record{};
  setParameterValueText(&record, "*SYS");
  box.showParameter(&record, nullptr);
  EXPECT_STREQ(box.valueAsText().c_str(), "*SYS");
  EXPECT_EQ(box.list()->selection(), 1u);
  struct Row {
    const char* typed;
    int code;
  } rows[] = {{"*JOB", 0}, {"*job", kwTextValueComboBox::kNotAnItem}, {"*JOBX", kwTextValueComboBox::kNotAnItem}};
  for (const Row& r : rows) {
    box.combo()->setText(r.typed);
    EXPECT_EQ(box.checkValue(nullptr), r.code) << r.typed;
    EXPECT_EQ(box.disabledMark(), r.code ? 1 : 0) << r.typed;
  }
  setParameterValueText(&record, "*OTHER");  // not an item: written into the entry
  box.showParameter(&record, nullptr);
  EXPECT_STREQ(box.valueAsText().c_str(), "*OTHER");
  box.combo()->setText("*JOB");
  box.storeParameter(&record, nullptr);
  EXPECT_STREQ(record.parmValue.text, "*JOB");
  kwReleaseValue(&record);
}

TEST(Widgets, APageOfWidgetsFitsItsCanvas) {
  IFrameWindow frame(IString("Keyword parameters"), 0x1504);
  IMultiCellCanvas canvas(0x1505, &frame, &frame);
  frame.setClient(&canvas);
  kwStaticText l1("Message text:", &canvas, 2, 2);
  kwTextControl t1(&canvas, 4, 2, 3);
  t1.setMaxCharacters(30);
  kwStaticText l2("Indicator:", &canvas, 2, 4);
  kwSpinControl spin(&canvas, 1, 99, 4, 4);
  kwCheckBox box("Reset on next input", 1, &canvas, 2, 6, 3);
  kwStaticText l3("Colour:", &canvas, 2, 8);
  kwComboBox colours(&canvas, 4, 8);
  colours.addItem("Blue", 1);
  colours.addItem("Turquoise", 2);
  colours.addItem("Yellow", 3);
  kwPushButton browse("Browse...", &canvas, 6, 8);
  kwStaticText l4("Operator:", &canvas, 2, 10);
  kwRelationalOperatorList ops(&canvas, 4, 10);
  kw3StateCheckBox protect("Protect (as the record says)", &canvas, 2, 12, 3);
  protect.setState(0);
  kwRadioButton left("Left", 1, &canvas, 2, 14);
  kwRadioButton right("Right", 2, &canvas, 4, 14);
  right.select(1, 0);
  kwWidget* all[] = {&l1, &t1, &l2, &spin, &box, &l3, &colours, &browse, &l4, &ops, &protect, &left, &right};
  for (kwWidget* w : all) w->placeInCanvas();
  canvas.setColumnWidth(1, 7);
  canvas.setColumnWidth(3, 7);
  canvas.setColumnWidth(5, 7);
  canvas.setColumnWidth(7, 14, true);
  canvas.setRowHeight(15, 14, true);
  ops.selectValue(6);
  colours.selectValue(2);
  t1.setText("'Customer not found'", nullptr);
  t1.setDisabled(1);  // refused values show marked
  frame.sizeTo(ISize(520, 330));
  frame.show();
  for (kwWidget* w : all) {
    const IRectangle r = w->control()->rect();
    EXPECT_LE(r.maxX(), canvas.size().width()) << w->valueAsText().c_str();
    EXPECT_LE(r.maxY(), canvas.size().height()) << w->valueAsText().c_str();
    EXPECT_GE(r.width(), w->control()->minimumSize().width()) << w->valueAsText().c_str();
  }
  EXPECT_TRUE(saveWindowAsPng(frame, "kitwidgets.png"));
}

}  // namespace

namespace {

// Reports a handler makes to its client GUI.
struct RecordingGui : kwSimpleParameterGui {
  RecordingGui(kwWidget* w, kwHandler* h) : kwSimpleParameterGui(nullptr, w, h, nullptr, nullptr) {}
  std::vector<std::string> reports;
  void selected(long v) override { reports.push_back("selected " + std::to_string(v)); }
  void deselected(long v) override { reports.push_back("deselected " + std::to_string(v)); }
  void changed(kwWidget*, int reason) override { reports.push_back("changed " + std::to_string(reason)); }
};

TEST(Handlers, CheckBoxesReportEachChangeOnceAndProgramChangesNotAtAll) {
  IFrameWindow frame(IString("kit"), 0x1506);
  IMultiCellCanvas canvas(0x1507, &frame, &frame);
  auto* box = new kwCheckBox("Underline", 4, &canvas, 1, 1);
  RecordingGui gui(box, new kwWidgetEventHandler(nullptr));
  gui.place();
  box->box()->click();
  box->box()->click();
  ND_Parm record{};
  record.parmValue.num16 = 4 | 1;
  box->showParameter(&record, nullptr);  // the program sets it: no report
  EXPECT_TRUE(box->isSelected());
  box->box()->click();
  box->selectBits(4, 1);  // a GUI sets it from its bits: no report either
  EXPECT_TRUE(box->isSelected());
  EXPECT_EQ(box->settingValue, 0);
  box->box()->click();
  EXPECT_EQ(gui.reports, (std::vector<std::string>{"selected 4", "deselected 4", "deselected 4", "deselected 4"}));
}

TEST(Handlers, WithoutItsOwnEditKeysTheKitDeletesAndChecks) {
  IFrameWindow frame(IString("kit"), 0x150c);
  IMultiCellCanvas canvas(0x150d, &frame, &frame);
  struct CountingCheck : kwValidation {
    int calls = 0;
    unsigned long validate(const IString& text) override {
      ++calls;
      return text.length() ? 0 : 24953;
    }
  };
  auto* check = new CountingCheck;
  auto* text = new kwTextControl(&canvas, 1, 1);
  auto* handler = new kwWidgetEventHandler(nullptr, 0, 0);
  kwSimpleParameterGui gui(nullptr, text, handler, check, nullptr);
  text->entry()->setText("ABC");
  gui.place();
  struct Row {
    unsigned long cursor;
    IKeyboardEvent::VirtualKey key;
    const char* left;
    unsigned long cursorAfter;
  } rows[] = {{1, IKeyboardEvent::deleteKey, "AC", 1}, {1, IKeyboardEvent::backSpace, "C", 0},
              {0, IKeyboardEvent::backSpace, "C", 0}, {0, IKeyboardEvent::deleteKey, "", 0}};
  for (const Row& r : rows) {
    text->entry()->setCursorPosition(r.cursor);
    EXPECT_TRUE(handler->onVirtualKey(text->control(), r.key));
    EXPECT_STREQ(text->valueAsText().c_str(), r.left);
    EXPECT_EQ(text->entry()->cursorPosition(), r.cursorAfter);
  }
  EXPECT_EQ(check->calls, 4);
  EXPECT_EQ(text->disabledMark(), 1);  // empty: refused and marked
  // With its own edit keys the keys pass on.
  kwWidgetEventHandler own(nullptr);
  own.addWidget(text, 1);
  own.setClient(&gui);
  EXPECT_FALSE(own.onVirtualKey(text->control(), IKeyboardEvent::deleteKey));
}

// A typed character is checked at the place it lands: over a selection, the
// selection's start.
TEST(Handlers, ATypedCharacterIsCheckedWhereItLands) {
  IFrameWindow frame(IString("kit"), 0x1514);
  IMultiCellCanvas canvas(0x1515, &frame, &frame);
  auto* text = new kwTextControl(&canvas, 1, 1);
  auto* handler = new kwWidgetEventHandler(nullptr);
  kwSimpleParameterGui gui(nullptr, text, handler, new kwGeneralNameValidation(10, 0, nullptr), nullptr);
  gui.place();
  text->entry()->setText("ORDNO");
  struct Row {
    unsigned long start, length;  // length 0: the cursor at start
    char typed;
    bool refused;
  } rows[] = {{5, 0, '1', false}, {0, 5, '1', true}, {0, 5, 'X', false}, {2, 3, '1', false}, {0, 0, '1', true}};
  for (const Row& r : rows) {
    if (r.length) text->entry()->selectRange(r.start, r.length);
    else text->entry()->setCursorPosition(r.start);
    EXPECT_EQ(handler->onCharacter(text->control(), r.typed), r.refused) << r.start << ' ' << r.length;
  }
}

// An entry that follows a template (a time sample): Delete and Backspace put
// the template's character in place of the one that goes, so the
// separators stay; a place beyond the template is the entry's own.
TEST(Handlers, DeletingInATemplatedEntryKeepsTheTemplate) {
  IFrameWindow frame(IString("kit"), 0x1512);
  IMultiCellCanvas canvas(0x1513, &frame, &frame);
  auto* text = new kwTextControl(&canvas, 1, 1);
  auto* handler = new kwWidgetEventHandler(nullptr);
  kwSimpleParameterGui gui(nullptr, text, handler, nullptr, nullptr);
  gui.place();
  handler->setTemplate(IString("  :  :  "));
  struct Row {
    const char* before;
    unsigned long cursor;
    IKeyboardEvent::VirtualKey key;
    bool handled;
    const char* after;
    unsigned long cursorAfter;
  } rows[] = {{"12:34:56", 3, IKeyboardEvent::deleteKey, true, "12: 4:56", 3},
              {"12:34:56", 1, IKeyboardEvent::backSpace, true, " 2:34:56", 0},
              {"12:34", 4, IKeyboardEvent::deleteKey, true, "12:3 :  ", 4},
              {"12:34:56", 8, IKeyboardEvent::deleteKey, false, "12:34:56", 8},
              {"12:34:56", 0, IKeyboardEvent::backSpace, false, "12:34:56", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.before) + " at " + std::to_string(r.cursor));
    text->entry()->setText(IString(r.before));
    text->entry()->setCursorPosition(r.cursor);
    EXPECT_EQ(handler->onVirtualKey(text->control(), r.key), r.handled);
    EXPECT_STREQ(text->entry()->text().c_str(), r.after);
    if (r.handled) {
      EXPECT_EQ(text->entry()->cursorPosition(), r.cursorAfter);
    }
  }
  // A selection is given back to the template whole.
  text->entry()->setText(IString("12:34:56"));
  text->entry()->selectRange(1, 3);
  EXPECT_TRUE(handler->onVirtualKey(text->control(), IKeyboardEvent::deleteKey));
  EXPECT_STREQ(text->entry()->text().c_str(), "1 : 4:56");
  EXPECT_EQ(text->entry()->cursorPosition(), 1u);
}

TEST(Handlers, ASpinButtonsOwnHandlerChecksEachValue) {
  IFrameWindow frame(IString("kit"), 0x150e);
  IMultiCellCanvas canvas(0x150f, &frame, &frame);
  std::vector<unsigned> shown;
  std::vector<std::string> inserts;
  pngGui::setMessageSink([&](unsigned code, const std::vector<IString>& in) {
    shown.push_back(code);
    for (const IString& s : in) inserts.emplace_back(s.c_str());
  });
  {
    kwSpinControl spin(&canvas, 1, 27, 1, 1);
    auto* check = new kwSpinCheckHandler(nullptr);
    spin.setHandler(check);
    EXPECT_EQ(check->servedWidget(), &spin);
    spin.spin()->spinTo(5);  // not started yet: nothing
    EXPECT_TRUE(shown.empty());
    spin.placeInCanvas();
    spin.spin()->spinTo(7);
    spin.spin()->spinTo(99);  // typed beyond the range: named, not changed
    EXPECT_EQ(spin.valueAsInteger(), 99);
    EXPECT_EQ(shown, (std::vector<unsigned>{0, 24025}));
    EXPECT_EQ(inserts, (std::vector<std::string>{"99", "1", "27", ""}));
    EXPECT_EQ(spin.disabledMark(), 1);  // marked in error until back in range
    spin.spin()->spinTo(100);  // more digits than the box takes
    EXPECT_EQ(spin.valueAsInteger(), 99);
    spin.spin()->spinTo(27);
    EXPECT_EQ(spin.disabledMark(), 0);
  }
  {
    // Made with its first value and its handler.
    auto* check = new kwSpinCheckHandler(nullptr);
    kwSpinControl spin(&canvas, 1, 27, 12, 1, 2, 1, 1, check);
    EXPECT_EQ(spin.valueAsInteger(), 12);
    EXPECT_EQ(spin.initialValue(), 12);
    EXPECT_EQ(check->servedWidget(), &spin);
  }
  pngGui::setMessageSink(nullptr);
}

// An item chosen from a text combination box's list becomes its text and
// is reported as chosen, where the handler serves the box's list; the end
// of a spin reports the spin button changed, as leaving it does.
TEST(Handlers, AListItemChosenIsTheEntrysTextAndASpinsEndIsAChange) {
  IFrameWindow frame(IString("kit"), 0x1516);
  IMultiCellCanvas canvas(0x1517, &frame, &frame);
  for (int serveList : {0, 1}) {
    SCOPED_TRACE(serveList);
    auto* names = new kwTextComboBox(&canvas, 1, 1);
    RecordingGui gui(names, new kwWidgetEventHandler(nullptr, 1, 1, serveList, 0));
    gui.place();
    names->combo()->addAsLast("CUSTNO");
    names->combo()->addAsLast("ORDNO");
    names->combo()->setText("XYZ");
    gui.reports.clear();
    names->combo()->select(1);
    EXPECT_STREQ(names->valueAsText().c_str(), "ORDNO");
    EXPECT_EQ(gui.reports, serveList ? std::vector<std::string>{"selected 0"} : std::vector<std::string>{});
  }
  auto* spin = new kwSpinControl(&canvas, 1, 27, 1, 2);
  auto* handler = new kwWidgetEventHandler(nullptr);
  RecordingGui gui(spin, handler);
  gui.place();
  EXPECT_FALSE(handler->onSpinEnded(spin->control()));
  EXPECT_EQ(gui.reports, std::vector<std::string>{"changed 1"});
  EXPECT_FALSE(handler->onSpinEnded(&canvas));  // no widget of the handler
  EXPECT_EQ(gui.reports.size(), 1u);
}

// A text combination box is found by its entry part as well as by the box:
// what its entry reports is the box's.
TEST(Handlers, ATextComboBoxIsFoundByItsEntryPart) {
  IFrameWindow frame(IString("kit"), 0x151a);
  IMultiCellCanvas canvas(0x151b, &frame, &frame);
  auto* names = new kwTextComboBox(&canvas, 1, 1);
  auto* handler = new kwWidgetEventHandler(nullptr);
  RecordingGui gui(names, handler);
  gui.place();
  ASSERT_NE(names->entryPart(), nullptr);
  EXPECT_FALSE(handler->onFocusLost(names->entryPart()));
  EXPECT_FALSE(handler->onFocusLost(names->control()));
  EXPECT_EQ(gui.reports, (std::vector<std::string>{"changed 1", "changed 1"}));
}

// An entry is checked as it is typed: a refused text is marked and named at
// once; the widget's own showing of a value is not checked. An entry with a
// template keeps the template's length (cut, or filled from it), unless the
// handler is plain.
TEST(Handlers, TypingIsCheckedAtOnceAndATemplatedEntryKeepsItsLength) {
  IFrameWindow frame(IString("kit"), 0x1518);
  IMultiCellCanvas canvas(0x1519, &frame, &frame);
  std::vector<unsigned> shown;
  pngGui::setMessageSink([&](unsigned code, const std::vector<IString>&) { shown.push_back(code); });
  {
    auto* name = new kwTextControl(&canvas, 1, 1);
    kwSimpleParameterGui gui(nullptr, name, new kwWidgetEventHandler(nullptr), new kwGeneralNameValidation(10, 0, nullptr),
                             nullptr);
    gui.place();
    name->entry()->setText("1ABC");
    EXPECT_EQ(name->disabledMark(), 1);
    name->entry()->setText("ABC");
    EXPECT_EQ(name->disabledMark(), 0);
    const size_t before = shown.size();
    name->setText("9XYZ", nullptr);  // shown by the widget itself: not checked
    EXPECT_EQ(shown.size(), before);
    EXPECT_EQ(name->disabledMark(), 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0], 0u);
    EXPECT_EQ(shown[1], 0u);
  }
  for (int plain : {0, 1}) {
    SCOPED_TRACE(plain);
    auto* time = new kwTextControl(&canvas, 1, 2);
    auto* handler = new kwWidgetEventHandler(nullptr);
    handler->setTemplate(IString("  :  :  "));
    handler->setPlain(plain);
    kwSimpleParameterGui gui(nullptr, time, handler, nullptr, nullptr);
    gui.place();
    struct Row { const char* typed; const char* kept; } rows[] = {
        {"12:34:567", "12:34:56"}, {"12:34:5", "12:34:5 "}, {"12:34:56", "12:34:56"}};
    for (const Row& r : rows) {
      time->entry()->setText(IString(r.typed));
      EXPECT_STREQ(time->valueAsText().c_str(), plain ? r.typed : r.kept) << r.typed;
    }
  }
  pngGui::setMessageSink(nullptr);
}

TEST(Handlers, AThreeStateBoxReportsAChange) {
  IFrameWindow frame(IString("kit"), 0x1508);
  IMultiCellCanvas canvas(0x1509, &frame, &frame);
  auto* box = new kw3StateCheckBox("Protect", &canvas, 1, 1);
  RecordingGui gui(box, new kwWidgetEventHandler(nullptr));
  gui.place();
  box->box()->click();
  EXPECT_EQ(gui.reports, std::vector<std::string>{"changed 0"});
  box->setState(0);
  EXPECT_EQ(box->state(), 0);
  EXPECT_STREQ(box->valueAsText().c_str(), "0");
}

}  // namespace

namespace {

// A widget's fly-over help reaches the handler it is connected to, and a
// change of its texts or ids is registered again.
TEST(Widgets, FlyOverHelpIsRegisteredWithTheHandlerAndAgainOnEveryChange) {
  IFrameWindow frame(IString("kit"), 0x1506);
  IMultiCellCanvas canvas(0x1507, &frame, &frame);
  kwTextControl text(&canvas, 1, 1);
  text.setFlyOverHelpTexts(IString("Value"), IString("The value the keyword takes."));
  IFlyOverHelpHandler help(100, 100);
  help.handleEventsFor(&canvas);
  EXPECT_EQ(help.flyText(*text.control()).str(), "");  // not connected yet
  text.setFlyOverHelpHandler(&help);
  EXPECT_EQ(help.flyText(*text.control()).str(), "Value");
  EXPECT_EQ(help.longText(*text.control()).str(), "The value the keyword takes.");
  text.setFlyOverHelpText(IString("Name"));
  EXPECT_EQ(help.flyText(*text.control()).str(), "Name");
  help.stopHandlingEventsFor(&canvas);
}

// A typed entry joins the list once, stripped; blanks add nothing.
TEST(Widgets, ATextComboBoxRemembersItsTypedEntryOnce) {
  IFrameWindow frame(IString("kit"), 0x1508);
  IMultiCellCanvas canvas(0x1509, &frame, &frame);
  kwTextComboBox names(&canvas, 1, 1);
  EXPECT_EQ(names.combo()->kind(), IComboBox::dropDown);
  names.addItem(IString("CUSTNO"));
  for (const char* typed : {"  ORDNO ", "ORDNO", "   ", "CUSTNO"}) {
    names.combo()->setText(IString(typed));
    names.rememberEntry();
  }
  ASSERT_EQ(names.combo()->count(), 2u);
  EXPECT_EQ(names.combo()->itemText(1).str(), "ORDNO");
  // Only the proposals added count for the width and the number of items.
  EXPECT_EQ(names.widestItem(), 6u);
  EXPECT_EQ(names.itemCount(), 1);
  kwTextComboBox open(&canvas, 1, 2, 1, 1, false);
  EXPECT_EQ(open.combo()->kind(), IComboBox::simple);
  open.addItem(IString("A"));
  open.addItem(IString("LONGER NAME"));
  EXPECT_EQ(open.widestItem(), 11u);
  EXPECT_EQ(open.itemCount(), 2);
}

// A list box is ten rows high; it takes the width of its widest item only
// once items were added.
TEST(Widgets, AListBoxIsTenRowsHighAndAsWideAsItsWidestItem) {
  IFrameWindow frame(IString("kit"), 0x1508);
  IMultiCellCanvas canvas(0x1509, &frame, &frame);
  kwListBox empty(&canvas, 1, 1);
  empty.placeInCanvas();
  const unsigned long rowHeight = empty.control()->font().maxCharHeight();
  EXPECT_GE(empty.control()->minimumSize().height(), kwListBox::kRows * rowHeight);
  kwListBox narrow(&canvas, 2, 1), wide(&canvas, 3, 1);
  narrow.addItem(IString("AB"), 1);
  wide.addItem(IString("AB"), 1);
  wide.addItem(IString("A MUCH LONGER ITEM"), 2);
  narrow.placeInCanvas();
  wide.placeInCanvas();
  EXPECT_GT(narrow.control()->minimumSize().width(), 21u);
  EXPECT_GT(wide.control()->minimumSize().width(), narrow.control()->minimumSize().width());
}

// The box's entry field is a window of its own below the box: the text
// typed there is the box's, the cursor and selection are read from it and
// an error marks it, not the box around it. It goes before the box.
TEST(Widgets, ATextComboBoxReadsAndMarksItsEntryPart) {
  IFrameWindow frame(IString("kit"), 0x150e);
  IMultiCellCanvas canvas(0x150f, &frame, &frame);
  kwTextComboBox names(&canvas, 1, 1);
  IEntryField* entry = names.entryPart();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->id(), IEntryField::comboEntryId);
  EXPECT_EQ(entry->parent(), names.combo());
  entry->setText(IString("ORDNO"));
  EXPECT_EQ(names.valueAsText().str(), "ORDNO");
  entry->setCursorPosition(3);
  EXPECT_EQ(names.cursorPosition(), 3);
  entry->selectRange(1, 2);
  EXPECT_EQ(names.cursorPosition(), 1);
  const IColor boxColour = names.control()->backgroundColor(), entryColour = entry->backgroundColor();
  kwGeneralNameValidation nameOnly(10, 0, nullptr);
  names.combo()->setText(IString("1BAD"));
  EXPECT_NE(names.checkValue(&nameOnly), 0);
  EXPECT_EQ(names.disabledMark(), 1);
  const IColor marked = entry->backgroundColor();
  EXPECT_NE(marked, entryColour);
  EXPECT_EQ(names.control()->backgroundColor(), boxColour);
  names.combo()->setText(IString("GOOD"));
  EXPECT_EQ(names.checkValue(&nameOnly), 0);
  EXPECT_EQ(names.disabledMark(), 0);
  EXPECT_NE(entry->backgroundColor(), marked);
  EXPECT_EQ(names.control()->backgroundColor(), boxColour);
  // A box that takes no typing has no entry field to wrap.
  IComboBox listOnly(0x1510, &canvas, &canvas, IRectangle(), IComboBox::readOnlyDropDown);
  EXPECT_THROW(IEntryField{listOnly}, IInvalidRequest);
}

// A label from a resource id shows the text without its blanks, or the
// id's number when the library has no such text; a text control made over
// the caller's entry field takes it as its own, read-only look included.
TEST(Widgets, LabelsFromTextIdsAndTextControlsOverTheCallersField) {
  IFrameWindow frame(IString("kit"), 0x1511);
  IMultiCellCanvas canvas(0x1512, &frame, &frame);
  kwStaticText missing(4099999ul, &canvas, 1, 1);
  EXPECT_EQ(missing.valueAsText().str(), "4099999");
  kwStaticText name(11500ul, &canvas, 1, 2);
  EXPECT_EQ(name.valueAsText(), kwResourceText(11500, "11500"));

  auto* field = new IEntryField(0x1513, &canvas, &canvas);
  kwTextControl over(field, 3, 1);
  EXPECT_EQ(over.entry(), field);
  EXPECT_EQ(kwWidget::ofControl(field), &over);
  over.setText(IString("ABC"), nullptr);
  EXPECT_EQ(field->text().str(), "ABC");
  auto* fixed = new IEntryField(0x1514, &canvas, &canvas);
  fixed->setReadOnly(true);
  const IColor plain = fixed->backgroundColor();
  kwTextControl readOnly(fixed, 3, 2);
  kwTextControl made(&canvas, 3, 3, 1, 1, true);
  EXPECT_NE(fixed->backgroundColor(), plain);
  EXPECT_EQ(fixed->backgroundColor(), made.control()->backgroundColor());
  EXPECT_EQ(readOnly.ignoresDisabledState(), 1);
}

}  // namespace

namespace {

// A message shown with the beep asked for sounds one short high tone; a
// cleared message never does, whatever is asked.
TEST(Messages, AShownMessageBeepsOnlyWhenAskedAndNeverWhenCleared) {
  std::vector<unsigned> shown;
  pngGui::setMessageSink([&](unsigned code, const std::vector<IString>&) { shown.push_back(code); });
  struct Row { unsigned code; int beep; unsigned long beeps; } rows[] = {{24025, 1, 1}, {24025, 0, 0}, {0, 1, 0}};
  for (const Row& r : rows) {
    const unsigned long before = IApplication::beepCount();
    pngGui::showValidationCode(r.code, "28", "1", "27", "", r.beep);
    EXPECT_EQ(IApplication::beepCount() - before, r.beeps) << r.code << ' ' << r.beep;
    if (r.beeps) {
      EXPECT_EQ(IApplication::lastTone().frequency, 3000u);
      EXPECT_EQ(IApplication::lastTone().duration, 100u);
    }
  }
  EXPECT_EQ(shown, (std::vector<unsigned>{24025, 24025, 0}));
  pngGui::setMessageSink(nullptr);
}

}  // namespace
