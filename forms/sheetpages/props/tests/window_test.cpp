// The properties window in the designer, headless: a field chosen on the
// design page shows its pages; its length, position, name and colour are
// changed on them as a user changes them (value typed, control left, Enter,
// button pressed); the model and the regenerated source have the changes and
// the source verifies again; refused values leave the model as it was; the
// window follows the designer's focus and keeps its place.
// (The designs are the corpus of DDS_CORPUS; SHEETPAGES_DIR holds the
// notebook library.)
#include <gtest/gtest.h>

#include <tuple>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formmodel/referencefield.h"
#include "forms/formshell/settings.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/dspsizpage.h"
#include "forms/sheetpages/nodepages/datetimebasics.h"
#include "forms/sheetpages/nodepages/editing.h"
#include "forms/sheetpages/nodepages/commandkeys.h"
#include "forms/sheetpages/nodepages/keyusage.h"
#include "forms/sheetpages/nodepages/recordbasics.h"
#include "forms/sheetpages/nodepages/styles.h"
#include "forms/sheetpages/paramguis/dbbrowser.h"
#include "forms/sheetpages/paramguis/mapvallist.h"
#include "forms/sheetpages/paramguis/nodetext.h"
#include "forms/sheetpages/props/ccsidcanvas.h"
#include "forms/sheetpages/props/fieldswitches.h"
#include "forms/sheetpages/props/indicatorsgui.h"
#include "forms/sheetpages/props/mapvalues.h"
#include "forms/sheetpages/props/tests/designclick.h"
#include "forms/sheetpages/props/tests/propsfixture.h"
#include "forms/sheetpages/props/textguicanvas.h"
#include "platform/classlib/gui/headless/iheadless.h"
#include "platform/testsupport/testsupport.h"

namespace {


class PropertiesWindowTest : public DesignerWindowTest {
 protected:
  // SHIPSCH's order date (L B DATFMT(*ISO)) with its date page on top.
  DateTimeBasicsPage* orderDatePage() {
    open("dspf/SHIPSCH.dds");
    showWindow(reinterpret_cast<anynode*>(field("SHIPDTL", "ORDDAT")), 0);
    pump();
    return page<DateTimeBasicsPage>(pageid::dateField);
  }
  DesignArea& designOf(const char* recordName) { return designPageOf(recordName).area(); }
  // The user picks a field on the design page and asks for its properties.
  void choose(DesignArea& area, int row, int col) {
    ASSERT_EQ(area.selectAtPoint(row, col, 0), 1);
    showProperties(static_cast<anynode*>(area.selection().current()->item), 0);
    pump();
  }
  void keep(const std::string& name) {
    pump();
    picture(window(), name);
  }
  // The source's lines from the first naming `from` to the next naming `to`.
  std::string linesFrom(const char* from, const char* to) {
    const std::string text = source();
    const size_t at = text.find(from);
    return at == std::string::npos ? std::string() : text.substr(at, text.find(to, at) - at);
  }
  // The window and the client go; the source written is loaded again,
  // which verifies it.
  void reloadWritten(uint8_t kind) {
    const std::string written = source();
    closeWindow();
    client.reset();
    loadText(written, kind);
  }
  // The source with continued keyword lines joined again.
  std::string joinedSource() {
    std::string text = source();
    const std::string continued = "-\n     A                                      ";
    for (size_t at; (at = text.find(continued)) != std::string::npos;) text.erase(at, continued.size());
    return text;
  }
};

TEST_F(PropertiesWindowTest, AFieldChosenOnTheDesignPageIsEditedOnItsPagesAndTheSourceVerifies) {
  open("dspf/ORDHDR.dds");
  DesignArea& area = designOf("HEADER");
  choose(area, 12, 22);  // REQBY, 20A B, DSPATR(UL), COLOR(YLW) under 43
  ND_Field* reqby = field("HEADER", "REQBY");
  ASSERT_EQ(window().shownRecord(), reinterpret_cast<anynode*>(reqby));
  EXPECT_EQ(tabs(), (Ids{10, 11, 12, 25}));
  EXPECT_EQ(window().notebook().topPageId(), pageid::namedField);

  auto* general = page<BasicsFieldPage>(pageid::namedField);
  ASSERT_NE(general, nullptr);
  EXPECT_EQ(general->nameEntry().text().str(), "REQBY");
  EXPECT_EQ(general->lengthGroup().length().value(), 20);
  // A character field has no decimal positions to edit.
  EXPECT_FALSE(general->lengthGroup().decimals().isEnabled());
  keep("props-namedfield.png");

  // Typing alone writes nothing; leaving the control writes the length.
  ISpinButton& length = general->lengthGroup().length();
  length.spinTo(24);
  EXPECT_EQ(FieldNode(reqby).length(), 20u);
  leave(length);
  EXPECT_EQ(FieldNode(reqby).length(), 24u);
  // Enter in the column writes the position.
  ISpinButton* column = general->positionGroup().columnOf(0);
  ASSERT_NE(column, nullptr);
  column->spinTo(30);
  pressEnter(*column);
  EXPECT_EQ(FieldNode(reqby).column(0), 30u);
  // The end of a spin (the mouse lets the arrow go) writes the row.
  ISpinButton* row = general->positionGroup().rowOf(0);
  row->spinTo(13);
  EXPECT_EQ(FieldNode(reqby).row(0), 12u);
  row->sendEvent(IMessageId::button1Up, 0, 0);
  EXPECT_EQ(FieldNode(reqby).row(0), 13u);
  row->spinTo(12);
  row->sendEvent(IMessageId::button1Up, 0, 0);

  // The colours page: the colour the field has already cannot be added
  // again; the keyword can take another.
  auto* colors = page<FieldColorPage>(pageid::colors);
  ASSERT_NE(colors, nullptr);
  ASSERT_EQ(colors->list().count(), 1u);
  colors->list().select(0);
  EXPECT_EQ(colors->latched(), 6);  // YLW
  EXPECT_FALSE(colors->button(FieldColorPage::addId).isEnabled());
  EXPECT_FALSE(colors->button(FieldColorPage::changeId).isEnabled());
  colors->latch(2);  // RED, as a user's click latches it
  pump();
  EXPECT_TRUE(colors->button(FieldColorPage::addId).isEnabled());
  ASSERT_TRUE(colors->button(FieldColorPage::changeId).isEnabled());
  colors->button(FieldColorPage::changeId).click();
  pump();
  ASSERT_EQ(colors->list().count(), 1u);
  EXPECT_EQ(colors->list().itemText(0).str(), " 43 COLOR(RED)");
  keep("props-colors.png");

  const std::string written = source();
  EXPECT_NE(linesWith(written, "REQBY").find("24A  B 12 30"), std::string::npos) << written;
  EXPECT_NE(written.find(" 43                                  COLOR(RED)"), std::string::npos) << written;
  closeWindow();
  client.reset();
  loadText(written, kDisplay);  // verifies with no error
  EXPECT_EQ(FieldNode(field("HEADER", "REQBY")).length(), 24u);
}

TEST_F(PropertiesWindowTest, RefusedValuesLeaveTheModelAsItWasAndSayWhy) {
  open("dspf/ORDHDR.dds");
  DesignArea& area = designOf("HEADER");
  choose(area, 5, 22);  // CUSTNO
  ND_Field* custno = field("HEADER", "CUSTNO");
  auto* general = page<BasicsFieldPage>(pageid::namedField);
  ASSERT_NE(general, nullptr);

  struct Name {
    const char* typed;
    bool refused;
  };
  const Name names[] = {{"1CUST", true}, {"CUSTNM", true}, {"", true}, {"custid", false}};
  for (const Name& n : names) {
    SCOPED_TRACE(n.typed);
    general->nameEntry().setText(IString(n.typed));
    // Typing only checks: the message comes at once, the model waits.
    EXPECT_EQ(window().infoText().length() > 0, n.refused);
    EXPECT_EQ(FieldNode(custno).name().str(), "CUSTNO");
    leave(general->nameEntry());
    if (n.refused) {
      EXPECT_EQ(FieldNode(custno).name().str(), "CUSTNO");
      EXPECT_GT(window().infoText().length(), 0u);
    } else {
      EXPECT_EQ(FieldNode(custno).name().str(), "CUSTID");
      EXPECT_EQ(window().infoText().length(), 0u);
    }
  }

  // Row 1, column 1 is refused; leaving the control brings the stored
  // position back.
  ISpinButton* row = general->positionGroup().rowOf(0);
  ISpinButton* column = general->positionGroup().columnOf(0);
  row->spinTo(1);
  column->spinTo(1);
  EXPECT_EQ(window().infoText().str(), RString(24027).str().substr(2));
  pressEnter(*column);
  EXPECT_EQ(FieldNode(custno).row(0), 5u);
  EXPECT_EQ(FieldNode(custno).column(0), 22u);
  leave(*column);
  EXPECT_EQ(row->value(), 5);
  EXPECT_EQ(column->value(), 22);
  EXPECT_EQ(window().infoText().length(), 0u);
}

// A message's inserts go in from the first to the fourth, each wherever its
// placeholder stands; an empty one leaves the placeholder. The message
// shows in the colours of a marked control, and clearing it brings the
// area's own colours back.
TEST_F(PropertiesWindowTest, AMessageTakesItsInsertsInOrderAndTheMarkedColours) {
  open("dspf/ORDHDR.dds");
  choose(designOf("HEADER"), 5, 22);
  const std::string text = RString(24276).str().substr(2);
  ASSERT_NE(text.find("%1"), std::string::npos);
  auto with = [&](const std::string& insert) {
    std::string out = text;
    for (size_t at = out.find("%1"); at != std::string::npos; at = out.find("%1", at + insert.size()))
      out.replace(at, 2, insert);
    return out;
  };
  const struct {
    const char* s1;
    const char* s2;
    std::string shown;
  } cases[] = {{"", "", text}, {"CA/CF", "", with("CA/CF")}, {"%2", "x", with("x")}, {"%2", "", with("%2")}};
  IStaticText& info = *window().infoArea();
  const IColor background = info.backgroundColor(), foreground = info.foregroundColor();
  IWindow& marked = page<BasicsFieldPage>(pageid::namedField)->nameEntry();
  const IColor markedBackground = (kwShowMarkColours(&marked, 1), marked.backgroundColor());
  const IColor markedForeground = marked.foregroundColor();
  kwShowMarkColours(&marked, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.s1) + "|" + c.s2);
    window().showMessage(24276, IString(c.s1), IString(c.s2));
    EXPECT_EQ(window().infoText().str(), c.shown);
    EXPECT_TRUE(info.backgroundColor() == markedBackground);
    EXPECT_TRUE(info.foregroundColor() == markedForeground);
    window().clearMessage();
    EXPECT_EQ(window().infoText().length(), 0u);
    EXPECT_TRUE(info.backgroundColor() == background);
    EXPECT_TRUE(info.foregroundColor() == foreground);
  }
}

// A check's message takes all four of its inserts; id 0 clears it.
TEST_F(PropertiesWindowTest, ACheckMessageTakesFourInsertsAndZeroClearsIt) {
  open("dspf/ORDHDR.dds");
  choose(designOf("HEADER"), 5, 22);
  std::string shown = RString(24028).str().substr(2);
  for (const auto& [mark, insert] : {std::pair{"%1", "5"}, {"%2", "22"}, {"%3", "ORDNO"}, {"%4", "27 by 132"}}) {
    ASSERT_NE(shown.find(mark), std::string::npos) << mark;
    shown.replace(shown.find(mark), 2, insert);
  }
  window().showValidationMessage(24028, "5", "22", "ORDNO", "27 by 132");
  EXPECT_EQ(window().infoText().str(), shown);
  window().showValidationMessage(0);
  EXPECT_EQ(window().infoText().length(), 0u);
}

TEST_F(PropertiesWindowTest, AConstantsTextIsConvertedToItsLiteralAndAnEmptyOneRefused) {
  open("dspf/ORDHDR.dds");
  DesignArea& area = designOf("HEADER");
  choose(area, 4, 3);  // 'Order number . . .'
  ASSERT_EQ(tabs(), (Ids{18, 11, 12}));
  auto* text = page<TextConstantPage>(pageid::textConstant);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->textEntry().text().str(), "Order number . . .");

  text->textEntry().setText(IString(""));
  leave(text->textEntry());
  EXPECT_NE(source().find(" 4  2'Order number . . .'"), std::string::npos);
  EXPECT_GT(window().infoText().length(), 0u);

  text->textEntry().setText(IString("Customer's order"));
  leave(text->textEntry());
  EXPECT_EQ(window().infoText().length(), 0u);
  const std::string written = source();
  EXPECT_NE(written.find("'Customer''s order'"), std::string::npos) << written;
  closeWindow();
  client.reset();
  loadText(written, kDisplay);
}

// Every constant's first page has the same rows under its own: the place
// and the description of a text constant, the place and the PAGNBR
// indicators of a printer's page number.
TEST_F(PropertiesWindowTest, TheConstantPagesShareThePlaceAndTheDescription) {
  open("dspf/ORDHDR.dds");
  DesignArea& area = designOf("HEADER");
  choose(area, 4, 3);  // 'Order number . . .'
  auto* text = page<TextConstantPage>(pageid::textConstant);
  ASSERT_NE(text, nullptr);
  ISpinButton* row = text->positionGroup()->rowOf(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->value(), 4);
  EXPECT_EQ(text->positionGroup()->columnOf(0)->value(), 2);
  row->spinTo(3);
  leave(*row);
  EXPECT_NE(source().find(" 3  2'Order number . . .'"), std::string::npos) << source();
  pngTextGui* description = text->descriptionGroup()->gui();
  ASSERT_NE(description, nullptr);
  description->textControl()->entry()->setText("Order number label");
  description->changed(description->textControl(), 1);
  EXPECT_NE(source().find("'Order number . . .'\n     A                                      TEXT('Order number label')"),
            std::string::npos)
      << source();
  EXPECT_FALSE(text->indicatorsEntry().isVisible());  // no page number here
  keep("props-textconstant.png");
  std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kDisplay);  // verifies with no error

  loadText("     A          R PAGEHDR                   SKIPB(3)\n"
           "     A                                     2'Stock list'\n"
           "     A                                    60'Page'\n"
           "     A                                    66PAGNBR\n",
           kPrinter);
  ND_Field* pageNumber = nullptr;
  for (auto* f = static_cast<ND_Field*>(QryFirst(record("PAGEHDR"), NT_FIELD)); f; f = static_cast<ND_Field*>(QryNxt(f)))
    if (FieldNode(f).findKeyword(static_cast<tokens>(545))) pageNumber = f;  // PAGNBR
  ASSERT_NE(pageNumber, nullptr);
  showWindow(reinterpret_cast<anynode*>(pageNumber), 0);
  pump();
  auto* constant = page<ConstantFieldPage>(pageid::constant);
  ASSERT_NE(constant, nullptr);
  EXPECT_TRUE(constant->indicatorsEntry().isVisible());
  EXPECT_EQ(constant->indicatorsEntry().text().length(), 0u);  // the keyword is not conditioned
  // The button beside it edits them in the dialog; the entry shows them.
  bool seen = false;
  setModalAnswer([&](IFrameWindow& w) {
    auto* dialog = dynamic_cast<IndicatorsDialog*>(&w);
    if (!dialog) return;
    seen = true;
    dialog->page().number(0, 0).setText(IString("20"));
    dialog->page().negation(0, 0).setText(IString("N"));
    dialog->button(IndicatorsDialog::okId).click();
  });
  ASSERT_NE(constant->indicatorsGui(), nullptr);
  // The row under the place: label, button 338 and the indicators' entry.
  IWindow* button = constant->indicatorsGui()->indicatorsButton()->control();
  EXPECT_EQ(button->id(), 338u);
  const IRectangle placeRect = constant->positionGroup()->rect(), buttonRect = button->rect(),
                   entryRect = constant->indicatorsEntry().rect(), textRect = constant->descriptionGroup()->rect();
  EXPECT_GT(buttonRect.minY(), placeRect.minY());
  EXPECT_LT(buttonRect.maxX(), entryRect.maxX());
  EXPECT_GT(textRect.minY(), buttonRect.minY());
  static_cast<IPushButton*>(constant->indicatorsGui()->indicatorsButton()->control())->click();
  pump();
  setModalAnswer({});
  EXPECT_TRUE(seen);
  EXPECT_EQ(constant->indicatorsEntry().text().str(), "N20");
  EXPECT_NE(linesWith(source(), "N20").find("PAGNBR"), std::string::npos) << source();
  keep("props-pagenumber.png");
  written = source();
  closeWindow();
  loadText(written, kPrinter);
}

// A date field with MAPVAL gets the mapped-values page after its first one:
// a pair added there and typed is written into the keyword, the current
// pair removed again, and the regenerated source verifies.
TEST_F(PropertiesWindowTest, TheMappedValuesPageAddsEditsAndRemovesPairs) {
  open("dspf/SHIPSCH.dds");  // PRMDAT: MAPVAL(('0001-01-01' *BLANK))
  ND_Field* promised = field("SHIPDTL", "PRMDAT");
  ASSERT_NE(promised, nullptr);
  showWindow(reinterpret_cast<anynode*>(promised), 0);
  pump();
  const std::vector<unsigned long> shown = tabs();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], pageid::dateField);
  EXPECT_EQ(shown[1], pageid::mapValues);
  auto* mapped = page<MapValuesPage>(pageid::mapValues);
  ASSERT_NE(mapped, nullptr);
  kwMAPVAL_DisplayList* list = mapped->list();
  ASSERT_EQ(list->rowsShown(), 1);
  EXPECT_STREQ(list->cell(0, 0)->text().c_str(), "0001-01-01");
  EXPECT_STREQ(list->cell(0, 1)->text().c_str(), "*BLANK");
  EXPECT_FALSE(mapped->removeButton()->control()->isEnabled());  // the last pair stays

  auto press = [](kwPushButton* button) { static_cast<IPushButton*>(button->control())->click(); };
  auto mapval = [this] { return linesWith(joinedContinuations(source()), "MAPVAL"); };
  press(mapped->addButton());
  pump();
  ASSERT_EQ(list->rowsShown(), 2);
  ASSERT_TRUE(list->isEditing());
  // The field's format is offered in the editor's list and shown over every
  // cell; the cell's own text is offered once.
  EXPECT_STREQ(list->format().c_str(), "yyyy-mm-dd");
  EXPECT_STREQ(list->cell(99, 1)->flyOverText.c_str(), "yyyy-mm-dd");
  auto offered = [list] {
    std::string out;
    IComboBox* box = list->inPlaceEditor()->combo();
    for (unsigned long i = 0; i < box->count(); ++i) out += std::string(box->itemText(i).c_str()) + "|";
    return out;
  };
  EXPECT_EQ(offered(), "*BLANK|*CUR|yyyy-mm-dd|");
  // Values that do not fit the field's *ISO format are refused; the pair
  // keeps what it had.
  for (const char* refused : {"2026-02-30", "31.12.9999", "9999-13-01", "99-12-31"}) {
    list->inPlaceEditor()->combo()->setText(refused);
    list->commitEdit();
    pump();
    EXPECT_STREQ(list->cell(1, 0)->text().c_str(), "*CUR") << refused;
    EXPECT_EQ(mapval().find(refused), std::string::npos) << refused;
  }
  list->inPlaceEditor()->combo()->setText("9999-12-31");
  list->endEdit();
  pump();
  EXPECT_NE(mapval().find("MAPVAL(('0001-01-01' *BLANK) ('9999-12-31' *CUR))"), std::string::npos) << mapval();
  EXPECT_TRUE(mapped->removeButton()->control()->isEnabled());
  keep("props-mapvalues.png");

  list->setCurrentCell(list->cell(0, 0));
  list->startEdit();
  EXPECT_EQ(offered(), "*BLANK|*CUR|yyyy-mm-dd|0001-01-01|");
  list->endEdit();
  list->setCurrentCell(list->cell(0, 0));
  press(mapped->removeButton());
  pump();
  EXPECT_EQ(list->rowsShown(), 1);
  EXPECT_NE(mapval().find("MAPVAL(('9999-12-31' *CUR))"), std::string::npos) << mapval();
  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kDisplay);  // verifies with no error
}

// A field that takes its definition from a date field of the source and
// carries MAPVAL of its own gets the mapped-values page after its
// definition page.
TEST_F(PropertiesWindowTest, AReferenceFieldWithMapvalGetsTheMappedValuesPage) {
  loadText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A          R DATES\n"
           "     A            FROMDT          L  B  3 20DATFMT(*ISO)\n"
           "     A            TODT      R        B  4 20REFFLD(FROMDT)\n"
           "     A                                      MAPVAL(('9999-12-31' *BLANK))\n",
           kDisplay);
  ND_Field* to = field("DATES", "TODT");
  ASSERT_NE(to, nullptr);
  showWindow(reinterpret_cast<anynode*>(to), 0);
  pump();
  const std::vector<unsigned long> shown = tabs();
  const auto definition = std::find(shown.begin(), shown.end(), pageid::referenceDefinition);
  ASSERT_NE(definition, shown.end());
  ASSERT_NE(definition + 1, shown.end());
  EXPECT_EQ(*(definition + 1), pageid::mapValues);
  auto* mapped = page<MapValuesPage>(pageid::mapValues);
  ASSERT_NE(mapped, nullptr);
  ASSERT_EQ(mapped->list()->rowsShown(), 1);
  EXPECT_STREQ(mapped->list()->cell(0, 0)->text().c_str(), "9999-12-31");
  closeWindow();
}

// The MAPVAL switch of a date field's first page brings the mapped-values
// page with the pair *CUR *CUR, and takes it away with the keyword.
TEST_F(PropertiesWindowTest, TheMapvalSwitchBringsAndRemovesTheMappedValuesPage) {
  open("dspf/SHIPSCH.dds");
  ND_Field* delivery = field("SHIPDTL", "DLVDAT");  // DATFMT(*EUR), no MAPVAL
  ASSERT_NE(delivery, nullptr);
  showWindow(reinterpret_cast<anynode*>(delivery), 0);
  pump();
  auto has = [this](unsigned long id) {
    const std::vector<unsigned long> shown = tabs();
    return std::find(shown.begin(), shown.end(), id) != shown.end();
  };
  EXPECT_FALSE(has(pageid::mapValues));
  auto* basics = page<DateTimeBasicsPage>(pageid::dateField);
  ASSERT_NE(basics, nullptr);
  ASSERT_NE(basics->mapValuesBox(), nullptr);
  basics->mapValuesBox()->click();
  pump();
  ASSERT_TRUE(has(pageid::mapValues));
  auto* mapped = page<MapValuesPage>(pageid::mapValues);
  ASSERT_NE(mapped, nullptr);
  ASSERT_EQ(mapped->list()->rowsShown(), 1);
  EXPECT_STREQ(mapped->list()->cell(0, 0)->text().c_str(), "*CUR");
  EXPECT_NE(linesWith(joinedContinuations(source()), "MAPVAL").find("MAPVAL((*CUR *CUR))"), std::string::npos)
      << source();

  basics = page<DateTimeBasicsPage>(pageid::dateField);
  ASSERT_NE(basics, nullptr);
  basics->mapValuesBox()->click();
  pump();
  EXPECT_FALSE(has(pageid::mapValues));
  EXPECT_EQ(linesWith(source(), "MAPVAL").find("MAPVAL(*CUR"), std::string::npos) << source();
}

// Each tab turned to fits the window to its page: as wide as the widest
// page shown since the pages were given, as high as the page on top; the
// page on top is never cut.
TEST_F(PropertiesWindowTest, TheWindowFitsThePageOnTop) {
  open("dspf/ORDHDR.dds");
  for (anynode* node : {reinterpret_cast<anynode*>(field("HEADER", "CUSTNO")), reinterpret_cast<anynode*>(file)}) {
    showWindow(node, 0);
    pump();
    SheetNotebook& book = window().notebook();
    long widest = 0, lastNeed = 0;
    ISize last;
    for (const unsigned long id : book.tabIds()) {
      SCOPED_TRACE(id);
      book.turnToPage(id);
      pump();
      IWindow* page = book.topPageWindow();
      ASSERT_NE(page, nullptr);
      const ISize need = page->minimumSize(), fit = book.notebookSizeFor(need);
      widest = std::max(widest, fit.width());
      EXPECT_GE(page->size().width(), need.width());
      EXPECT_GE(page->size().height(), need.height());
      EXPECT_GE(book.size().width(), widest);
      EXPECT_GE(book.size().height(), fit.height());
      // A narrower page leaves the width, a lower one takes no more height.
      if (lastNeed) {
        EXPECT_GE(window().size().width(), last.width());
        if (need.height() <= lastNeed) {
          EXPECT_LE(window().size().height(), last.height());
        }
      }
      lastNeed = need.height();
      last = window().size();
    }
  }
  keep("props-file-fitted.png");
}

// A viewer whose node has no pages.
class ViewerWithoutPages : public FileViewer {
 public:
  using FileViewer::FileViewer;
  NotebookPages* getNotebookPages(IWindow*) override { return nullptr; }
};

TEST_F(PropertiesWindowTest, ThePageSetSwitchLeavesTheNotebookWithoutAViewerAndEmptiesItWithoutASet) {
  open("dspf/ORDHDR.dds");
  showWindow(reinterpret_cast<anynode*>(record("HEADER")), 0);
  pump();
  SheetNotebook& book = window().notebook();
  const Ids shown = tabs();
  ASSERT_FALSE(shown.empty());
  NotebookPages* set = book.currentPageSet();
  EXPECT_EQ(book.setPageSet(nullptr, 0), 0);
  EXPECT_EQ(tabs(), shown) << "no viewer: the notebook as it was";
  EXPECT_EQ(book.currentPageSet(), set);
  // The set's title is the variable part of the window's title.
  EXPECT_EQ(window().titleText().str(), RString(10223).str());

  ViewerWithoutPages bare(file);
  EXPECT_EQ(book.setPageSet(&bare, 0), 1);
  EXPECT_TRUE(tabs().empty());
  EXPECT_EQ(book.currentPageSet(), nullptr);
  book.insertPageAfter(3, 7, 10250);
  EXPECT_TRUE(tabs().empty()) << "no set to add a page to";

  // The frame carries the designer's font, its icon and the help title.
  EXPECT_TRUE(window().hasIcon());
  EXPECT_EQ(window().font().name(), CommonView::defaultFont().name());
  ASSERT_NE(window().helpWindow(), nullptr);
  EXPECT_EQ(window().helpWindow()->title().str(), RString(1).str());
}

TEST_F(PropertiesWindowTest, TheWindowFollowsTheFocusAndKeepsItsPlace) {
  open("dspf/ORDHDR.dds");
  showWindow(reinterpret_cast<anynode*>(field("HEADER", "CUSTNO")), 0);
  pump();
  ASSERT_NE(PropertiesWindow::propWindow(), nullptr);
  // Moving from field to field keeps the page in front.
  showPage(pageid::colors);
  RecordViewer header(record("HEADER"));
  FieldViewer whse(field("HEADER", "WHSE"));
  CommonView::selectNotify(MNotifier::GotFocus, &whse);
  pump();
  EXPECT_EQ(window().shownRecord(), reinterpret_cast<anynode*>(field("HEADER", "WHSE")));
  EXPECT_EQ(window().notebook().topPageId(), pageid::colors);
  // The same record again: the pages stay as they are.
  PropertyPage* before = window().notebook().pageOf(pageid::colors);
  FieldViewer again(field("HEADER", "WHSE"));
  CommonView::selectNotify(MNotifier::GotFocus, &again);
  EXPECT_EQ(window().notebook().pageOf(pageid::colors), before);

  CommonView::selectNotify(MNotifier::GotFocus, &header);
  pump();
  EXPECT_EQ(tabs(), (Ids{3, 37, 25}));
  keep("props-record.png");
  FileViewer wholeFile(file);
  CommonView::selectNotify(MNotifier::GotFocus, &wholeFile);
  pump();
  EXPECT_EQ(tabs(), (Ids{1, 900, 8, 37}));
  keep("props-file.png");

  // The window has its help.
  EXPECT_NE(window().helpWindow(), nullptr);
  // Losing the focus closes the window and keeps its place for the next.
  window().moveTo(IPoint(230, 140));
  pump();
  const IPoint where = window().position();
  CommonView::selectNotify(MNotifier::LostFocus, nullptr);
  pump();
  pump();
  EXPECT_EQ(PropertiesWindow::propWindow(), nullptr);
  showWindow(reinterpret_cast<anynode*>(record("HEADER")), 0);
  pump();
  ASSERT_NE(PropertiesWindow::propWindow(), nullptr);
  EXPECT_EQ(window().position().x(), where.x());
  EXPECT_EQ(window().position().y(), where.y());
  EXPECT_EQ(Settings::propertiesPositionSize().minX(), where.x());
  // Only an open window follows an update.
  closeWindow();
  showWindow(reinterpret_cast<anynode*>(file), 1);
  EXPECT_EQ(PropertiesWindow::propWindow(), nullptr);
  EXPECT_NE(currentPropertiesViewer(), nullptr);
}

}  // namespace

namespace {

TEST_F(PropertiesWindowTest, AttributeBoxesStandForTheirBits) {
  IFrameWindow holder(IString("boxes"), 0x2001);
  FourButtonGroupToolBar field(&holder);
  ButtonGroupToolBar display(&holder, 1);
  int changes = 0;
  field.changed = [&] { ++changes; };
  struct Case {
    AttributeButtonBar* group;
    unsigned short set;
    unsigned short value;
    std::vector<const char*> checked;
  };
  const Case cases[] = {
      {&field, 0x0C80, 0x0C80, {"MDT", "OID", "PR"}},  // SP stays clear
      {&field, 0x0001, 0x0000, {}},                     // UL is no field attribute
      {&display, 0x0116, 0x0116, {"BL", "HI", "PC", "RI"}},
      {&display, 0x0041, 0x0041, {"ND", "UL"}},
  };
  for (const Case& c : cases) {
    c.group->setValue(c.set);
    EXPECT_EQ(c.group->value(), c.value) << c.set;
    std::vector<const char*> checked;
    for (const auto* table : {&FourButtonGroupToolBar::fieldAttributes(), &ButtonGroupToolBar::displayAttributes()})
      for (const auto& b : *table)
        if (ILatchButton* box = c.group->box(b.bit); box && box->isLatched() && box->text().str() == b.name)
          checked.push_back(b.name);
    EXPECT_EQ(checked.size(), c.checked.size()) << c.set;
  }
  EXPECT_EQ(changes, 2);
  field.clear();
  EXPECT_FALSE(field.anySelected());

  // The display bar without the cursor button has six; every button shows
  // its picture; the display buttons name themselves in their fly-over
  // help, the field ones do not; pressing one makes the bar apply.
  ButtonGroupToolBar six(&holder, 0);
  EXPECT_EQ(six.table().size(), 6u);
  EXPECT_EQ(six.box(0x0100), nullptr);
  EXPECT_EQ(display.box(0x0100)->id(), 410u);
  for (AttributeButtonBar* bar : std::initializer_list<AttributeButtonBar*>{&display, &field})
    for (const auto& b : bar->table()) {
      EXPECT_TRUE(bar->box(b.bit)->hasPicture()) << b.name;
      EXPECT_EQ(bar->flyText(b.bit).length() != 0, bar == &display) << b.name;
    }
  EXPECT_EQ(display.flyText(0x0010).str(), "Reverse image");
  int applied = 0;
  six.changed = [&] { ++applied; };
  six.box(0x0004)->click();
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(six.value(), 0x0004);
  EXPECT_EQ(field.box(0x0400)->id(), 783u);
}

TEST_F(PropertiesWindowTest, DisplayAttributesAreListedChangedAndAddedAsKeywords) {
  open("dspf/ORDLIN.dds");
  showWindow(reinterpret_cast<anynode*>(field("LINSFL", "LQTY")), 0);  // 63 DSPATR(RI PC)
  pump();
  auto* attributes = page<DisplayAttributesPage>(pageid::displayAttributes);
  ASSERT_NE(attributes, nullptr);
  // The model keeps DSPATR(RI PC) as two records of one source line: one
  // entry.
  ASSERT_EQ(attributes->list().count(), 1u);
  EXPECT_EQ(attributes->list().itemText(0).str(), " 63 DSPATR(RI PC)");
  ASSERT_NE(attributes->fieldGroup(), nullptr);  // an input-capable field
  attributes->list().select(0);
  EXPECT_EQ(attributes->selectedAttributeBits(), 0x0110);
  EXPECT_EQ(attributes->attributeBits(), 0x0110);
  // Nothing new, nothing to change.
  EXPECT_FALSE(attributes->button(DisplayAttributesPage::addId).isEnabled());
  EXPECT_FALSE(attributes->button(DisplayAttributesPage::changeId).isEnabled());
  attributes->displayGroup().box(0x0004)->click();  // HI
  pump();
  EXPECT_TRUE(attributes->button(DisplayAttributesPage::changeId).isEnabled());
  attributes->button(DisplayAttributesPage::changeId).click();
  pump();
  EXPECT_NE(linesWith(source(), "DSPATR").find("DSPATR(HI RI PC)"), std::string::npos) << source();
  // A second keyword behind the first, then the union of both.
  attributes->list().deselectAll();
  attributes->displayGroup().setValue(0x0001);  // UL
  EXPECT_TRUE(attributes->button(DisplayAttributesPage::addId).isEnabled());
  attributes->button(DisplayAttributesPage::addId).click();
  pump();
  EXPECT_EQ(attributes->list().count(), 2u);
  EXPECT_EQ(attributes->allAttributeBits(), 0x0115);
  keep("props-attributes.png");
  // Deleted logically: Undo brings it back.
  attributes->list().select(1);
  ASSERT_EQ(attributes->list().selection(), 1u);
  ASSERT_TRUE(attributes->button(DisplayAttributesPage::deleteId).isEnabled());
  attributes->button(DisplayAttributesPage::deleteId).click();
  pump();
  EXPECT_EQ(attributes->list().count(), 1u);
  const std::string written = source();
  EXPECT_EQ(written.find("DSPATR(UL)"), std::string::npos);
  // Added behind the selected entry, else at the end; list and source
  // keep one order.
  const struct {
    long select;  // -1: none
    unsigned short bits;
  } adds[] = {{-1, 0x0001}, {0, 0x0002}};
  for (const auto& a : adds) {
    if (a.select < 0)
      attributes->list().deselectAll();
    else
      attributes->list().select(static_cast<unsigned long>(a.select));
    attributes->displayGroup().setValue(a.bits);
    ASSERT_TRUE(attributes->button(DisplayAttributesPage::addId).isEnabled());
    attributes->button(DisplayAttributesPage::addId).click();
    pump();
  }
  std::vector<std::string> listed;
  for (unsigned long i = 0; i < attributes->list().count(); ++i) listed.push_back(attributes->list().itemText(i).str());
  ASSERT_EQ(listed.size(), 3u) << testing::PrintToString(listed);
  const char* order[] = {"DSPATR(HI RI PC)", "DSPATR(BL)", "DSPATR(UL)"};
  const std::string lines = linesWith(source(), "DSPATR");
  size_t from = 0;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(listed[i].find(order[i]), std::string::npos) << listed[i];
    const size_t at = lines.find(order[i], from);
    ASSERT_NE(at, std::string::npos) << lines;
    from = at + 1;
  }
  closeWindow();
  client.reset();
  loadText(written, kDisplay);
}

}  // namespace

namespace {

TEST_F(PropertiesWindowTest, DecimalPositionsFitInTheLength) {
  open("dspf/ORDHDR.dds");
  ND_Field* discnt = field("HEADER", "DISCNT");  // 4Y 2
  showWindow(reinterpret_cast<anynode*>(discnt), 0);
  pump();
  auto* general = page<BasicsFieldPage>(pageid::namedField);
  ASSERT_NE(general, nullptr);
  FieldLengthGroup& lengths = general->lengthGroup();
  ASSERT_EQ(lengths.decimals().value(), 2);
  lengths.length().spinTo(1);
  leave(lengths.length());
  EXPECT_EQ(lengths.decimals().upper(), 1);
  EXPECT_EQ(FieldNode(discnt).decimals(), 1u);  // written as the new length allows
  EXPECT_EQ(lengths.decimals().value(), 1);
  lengths.length().spinTo(7);
  leave(lengths.length());
  EXPECT_EQ(lengths.decimals().upper(), 7);
  lengths.decimals().spinTo(3);
  leave(lengths.decimals());
  EXPECT_EQ(FieldNode(discnt).length(), 7u);
  EXPECT_EQ(FieldNode(discnt).decimals(), 3u);
}

// A date field is renamed and given an ALIAS on its own page.
TEST_F(PropertiesWindowTest, ADateFieldsPageRenamesItAndWritesItsAlias) {
  auto* basics = orderDatePage();
  ASSERT_NE(basics, nullptr);
  ND_Field* ordered = field("SHIPDTL", "ORDDAT");
  FieldNameGroup& names = basics->nameAliasGroup();
  EXPECT_EQ(names.nameField()->entry()->text().str(), "ORDDAT");
  auto type = [](kwTextControl* control, const char* text) {
    control->entry()->setText(IString(text));
    leave(*control->entry());
    pump();
  };
  type(names.nameField(), "orddte");
  EXPECT_EQ(FieldNode(ordered).name().str(), "ORDDTE");
  type(names.aliasField(), "order_date");
  const std::string written = source();
  EXPECT_NE(linesWith(written, "ORDDTE").find("L  B"), std::string::npos) << written;
  EXPECT_NE(written.find("ALIAS(ORDER_DATE)"), std::string::npos) << written;
  closeWindow();
  client.reset();
  loadText(written, kDisplay);
  ASSERT_NE(field("SHIPDTL", "ORDDTE"), nullptr);
}

// The usage bar: one latched button, the field's usage; a date field's page
// offers no message usage; only input, output, both and message have
// fly-over help.
// A usage that allows less than the field's length shortens it to what it
// allows: a hidden field of 2000 shown on a 24 x 80 screen takes 1919.
TEST_F(PropertiesWindowTest, AFieldsLengthFollowsWhatItsNewUsageAllows) {
  openText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A          R NOTES\n"
           "     A            NOTETXT     2000A  H\n",
           kDisplay);
  showWindow(reinterpret_cast<anynode*>(field("NOTES", "NOTETXT")), 0);
  pump();
  auto* page = dynamic_cast<BasicsFieldPage*>(window().notebook().pageOf(pageid::namedField));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->lengthGroup().length().upper(), 32766);
  page->usageButtons().button('O')->click();
  pump();
  EXPECT_EQ(FieldNode(field("NOTES", "NOTETXT")).fieldUsage(), 'O');
  EXPECT_EQ(FieldNode(field("NOTES", "NOTETXT")).length(), 1919u);
  EXPECT_EQ(page->lengthGroup().length().upper(), 1919);
  EXPECT_EQ(page->lengthGroup().length().value(), 1919);
  // Shown, it takes a place: the whole screen from line 1, column 2.
  ISpinButton* row = page->positionGroup().rowOf(0);
  ISpinButton* column = page->positionGroup().columnOf(0);
  ASSERT_NE(row, nullptr);
  row->spinTo(1);
  pressEnter(*row);
  column->spinTo(2);
  pressEnter(*column);
  keep("props-usage-length.png");
  EXPECT_NE(linesWith(source(), "NOTETXT").find("1919A  O  1  2"), std::string::npos) << linesWith(source(), "NOTETXT");
  reloadWritten(kDisplay);
}

// A numeric style applied on the styles page of a character field makes it
// numeric, and its notebook gains the editing page.
TEST_F(PropertiesWindowTest, AnAppliedStyleRetypesTheFieldAndItsPagesFollow) {
  open("dspf/ORDHDR.dds");
  showWindow(reinterpret_cast<anynode*>(field("HEADER", "PRIOR")), 0);  // 1S 0B
  pump();
  auto* styles = page<StylesPage>(pageid::styles);
  ASSERT_NE(styles, nullptr);
  styles->nameEntry()->setText(IString("One digit"));
  styles->button(StylesPage::saveId)->click();
  pump();
  showWindow(reinterpret_cast<anynode*>(field("HEADER", "REQBY")), 0);  // 20A B
  pump();
  const Ids before = tabs();
  EXPECT_EQ(std::count(before.begin(), before.end(), pageid::editing), 0);
  styles = page<StylesPage>(pageid::styles);
  ASSERT_NE(styles, nullptr);
  IListBox& list = *styles->styleList();
  list.select(list.count() - 1);
  ASSERT_EQ(list.itemText(list.count() - 1).str(), "One digit");
  styles->button(StylesPage::applyId)->click();
  pump();
  const Ids after = tabs();
  EXPECT_EQ(std::count(after.begin(), after.end(), pageid::editing), 1);
  keep("props-styles-applied.png");
  EXPECT_NE(linesWith(source(), "REQBY").find("REQBY          1S 0B"), std::string::npos) << linesWith(source(), "REQBY");
  reloadWritten(kDisplay);
}

TEST_F(PropertiesWindowTest, TheUsageBarLatchesTheFieldsUsage) {
  auto* basics = orderDatePage();
  ASSERT_NE(basics, nullptr);
  ND_Field* ordered = field("SHIPDTL", "ORDDAT");
  ASSERT_NE(basics->usageButtons(), nullptr);
  FieldUsageButtons& usage = *basics->usageButtons();
  EXPECT_EQ(usage.button('M'), nullptr);
  ASSERT_NE(usage.button('B'), nullptr);
  EXPECT_TRUE(usage.button('B')->isLatched());
  EXPECT_EQ(usage.button('O')->id(), 333u);
  for (char c : {'I', 'O', 'B', 'M'}) EXPECT_GT(usage.flyText(c).length(), 0u) << c;
  for (char c : {'H', 'P'}) EXPECT_EQ(usage.flyText(c).length(), 0u) << c;
  usage.button('O')->click();
  pump();
  EXPECT_EQ(FieldNode(ordered).fieldUsage(), 'O');
  EXPECT_TRUE(usage.button('O')->isLatched());
  EXPECT_FALSE(usage.button('B')->isLatched());
  // A second click keeps the usage latched.
  usage.button('O')->click();
  pump();
  EXPECT_TRUE(usage.button('O')->isLatched());
  EXPECT_EQ(FieldNode(ordered).fieldUsage(), 'O');
  keep("props-usagebar.png");
  const std::string written = source();
  EXPECT_NE(linesWith(written, "ORDDAT").find("L  O"), std::string::npos) << linesWith(written, "ORDDAT");
  closeWindow();
  // The same bar without the type check offers the message usage.
  IFrameWindow holder(IString("usage"), 0x1001);
  FieldNode node(field("SHIPDTL", "ORDDAT"));
  FieldUsageButtons unchecked(&holder, node);
  EXPECT_NE(unchecked.button('M'), nullptr);
  client.reset();
  loadText(written, kDisplay);
}

TEST_F(PropertiesWindowTest, ATypeButtonRetypesTheFieldAndTheUsagesFollow) {
  open("dspf/ORDHDR.dds");
  showWindow(reinterpret_cast<anynode*>(field("HEADER", "SHPVIA")), 0);  // 4A B
  pump();
  auto* general = page<BasicsFieldPage>(pageid::namedField);
  ASSERT_NE(general, nullptr);
  FieldTypeButtons& types = general->typeButtons();
  ASSERT_NE(types.button(3070), nullptr);
  EXPECT_TRUE(types.button(3070)->isLatched());
  EXPECT_EQ(types.button(3137), nullptr);  // hexadecimal is for database files
  EXPECT_TRUE(general->usageButtons().button('M')->isEnabled());
  types.button(3071)->click();  // zoned
  pump();
  ND_Field* shpvia = field("HEADER", "SHPVIA");
  EXPECT_EQ(FieldNode(shpvia).fieldType(), 9u);
  EXPECT_TRUE(general->lengthGroup().decimals().isEnabled());
  EXPECT_FALSE(general->usageButtons().button('M')->isEnabled());
  const std::string written = source();
  EXPECT_NE(linesWith(written, "SHPVIA").find("4Y 0B 11 22"), std::string::npos) << written;
  closeWindow();
  client.reset();
  loadText(written, kDisplay);
}

}  // namespace

namespace {

TEST_F(PropertiesWindowTest, DoubleByteLengthsStayEven) {
  loadText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A          R KANJI\n"
           "     A            KNAME         10J  B  5 10\n",
           kDisplay);
  ND_Field* kname = field("KANJI", "KNAME");
  ASSERT_NE(kname, nullptr);
  ASSERT_EQ(FieldNode(kname).fieldType(), 19u);
  showWindow(reinterpret_cast<anynode*>(kname), 0);
  pump();
  auto* general = page<BasicsFieldPage>(pageid::namedField);
  ASSERT_NE(general, nullptr);
  ISpinButton& length = general->lengthGroup().length();
  ASSERT_EQ(length.value(), 10);
  struct Step {
    long to;
    long shown;
  };
  // Up from 10 skips 11; down from 12 skips 11; from 8 down 7 gives 6.
  const Step steps[] = {{11, 12}, {11, 10}, {9, 8}, {7, 6}};
  for (const Step& s : steps) {
    length.spinTo(s.to);
    EXPECT_EQ(length.value(), s.shown) << s.to;
  }
  leave(length);
  EXPECT_EQ(FieldNode(kname).length(), 6u);
}

}  // namespace

namespace {

TEST_F(PropertiesWindowTest, IndicatorsAreAppliedFromTheGridAndResetToWhatWasApplied) {
  open("dspf/ORDLIN.dds");
  ND_Keyword* dspatr = nullptr;
  for (void* k = QryFirst(field("LINSFL", "LQTY"), NT_KEYWORD); k && !dspatr; k = QryNxt(k))
    if (static_cast<ND_Keyword*>(k)->token == TK_DSPATR) dspatr = static_cast<ND_Keyword*>(k);
  ASSERT_NE(dspatr, nullptr);
  showWindow(reinterpret_cast<anynode*>(dspatr), 0);  // 63 DSPATR(RI PC)
  pump();
  ASSERT_EQ(tabs(), (Ids{21, 23}));
  auto* grid = page<IndicatorsPage>(pageid::optionIndicators);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->number(0, 0).text().str(), "63");
  EXPECT_EQ(grid->negation(0, 0).text().str(), "");
  // Not 63 and 64: typed, then applied with the button.
  grid->negation(0, 0).setText(IString("N"));
  grid->number(0, 1).setText(IString("64"));
  grid->number(0, 2).setText(IString("7x"));  // no indicator: dropped
  reinterpret_cast<IPushButton*>(grid->windowWithId(IndicatorsPage::applyId))->click();
  pump();
  EXPECT_EQ(grid->number(0, 2).text().str(), "");
  EXPECT_NE(linesWith(source(), "DSPATR").find("N63 64"), std::string::npos) << linesWith(source(), "DSPATR");
  // Reset brings back what was applied, not what was shown first.
  grid->number(0, 1).setText(IString("99"));
  reinterpret_cast<IPushButton*>(grid->windowWithId(IndicatorsPage::resetId))->click();
  pump();
  EXPECT_EQ(grid->number(0, 1).text().str(), "64");
  keep("props-indicators.png");
  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kDisplay);
}

}  // namespace

namespace {

// The design going away takes the pages and the shown viewer with it, before
// its records are freed.
TEST_F(PropertiesWindowTest, UnloadingTheDesignEmptiesAndClosesTheWindow) {
  open("dspf/ORDHDR.dds");
  showWindow(reinterpret_cast<anynode*>(field("HEADER", "CUSTNO")), 0);
  pump();
  ASSERT_NE(PropertiesWindow::propWindow(), nullptr);
  DDSModel::loadNotify(FileLoadNotifier::FileUnLoaded, nullptr);
  EXPECT_EQ(currentPropertiesViewer(), nullptr);
  EXPECT_TRUE(window().notebook().tabIds().empty());
  pump();
  pump();
  EXPECT_EQ(PropertiesWindow::propWindow(), nullptr);
}

}  // namespace

namespace {

// A printer field is placed by line and column or by a column after the
// field before it; the line is only edited for the first.
TEST_F(PropertiesWindowTest, APrinterFieldIsPlacedByLineOrAfterThePreviousField) {
  loadCorpus("prtf/INVOICE.dds", kPrinter);
  ND_Field* invdat = field("INVADR", "INVDAT");
  ASSERT_NE(invdat, nullptr);
  showWindow(reinterpret_cast<anynode*>(invdat), 0);
  pump();
  auto* general = page<BasicsFieldPage>(pageid::namedField);
  ASSERT_NE(general, nullptr);
  FieldPositionGroup& position = general->positionGroup();
  ASSERT_NE(position.absolute(), nullptr);
  const bool wasRelative = FieldNode(invdat).position().relativeColumn() != 0;
  EXPECT_EQ(position.relative()->isSelected(), wasRelative);
  // INVADR is placed by its spacing: the field has no line to edit.
  EXPECT_FALSE(position.rowOf(0)->isVisible());
  EXPECT_FALSE(position.rowOf(0)->isEnabled());
  ASSERT_TRUE(position.relative()->isEnabled());
  (wasRelative ? position.absolute() : position.relative())->click();
  pump();
  EXPECT_EQ(FieldNode(invdat).position().relativeColumn() != 0, !wasRelative);
  EXPECT_FALSE(position.rowOf(0)->isEnabled());
  // After the previous field, it may go back to its own column.
  EXPECT_TRUE(position.absolute()->isEnabled() || wasRelative);
  const std::string written = source();
  closeWindow();
  loadText(written, kPrinter);
}

}  // namespace

namespace {

// A printed field shows its line only where it has one: a field of a record
// placed by spacing stands on the line the spacing gives and shows none, a
// field of a skipped-to record that names its own line keeps it in view;
// the field's own spacing is offered only in records placed by spacing.
TEST_F(PropertiesWindowTest, APrintedFieldShowsItsLineOnlyWhereItHasOne) {
  struct Case {
    const char* file;
    const char* record;
    const char* field;
    bool lineShown, spacingShown, spacingOn;
    const char* written;  // the field's line after column 40
  };
  const Case cases[] = {
      {"prtf/INVOICE.dds", "INVADR", "BILNAM", false, true, true, "30A       40SPACEB(2)"},  // spaced, no lines
      {"prtf/CUSTLBL.dds", "LABEL", "ADDR2", true, true, true, "30A     2 40"},  // SKIPB(1), then lines 1-3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    loadCorpus(c.file, kPrinter);
    ND_Field* printed = field(c.record, c.field);
    ASSERT_NE(printed, nullptr);
    const short line = printed->row[0];
    showWindow(reinterpret_cast<anynode*>(printed), 0);
    pump();
    auto* general = page<BasicsFieldPage>(pageid::namedField);
    ASSERT_NE(general, nullptr);
    FieldPositionGroup& position = general->positionGroup();
    EXPECT_EQ(position.rowOf(0)->isVisible(), c.lineShown);
    EXPECT_EQ(position.spacing()->isVisible(), c.spacingShown);
    EXPECT_EQ(position.spacing()->isEnabled(), c.spacingOn);
    keep(std::string("prtf-position-") + c.field + ".png");
    // A new column keeps the line as it was: none stays none.
    position.columnOf(0)->spinTo(40);
    leave(*position.columnOf(0));
    pump();
    EXPECT_EQ(FieldNode(printed).column(0), 40u);
    EXPECT_EQ(printed->row[0], line);
    const std::string fieldLine = linesWith(source(), c.field);
    EXPECT_NE(fieldLine.find(c.written), std::string::npos) << fieldLine;
    if (c.lineShown) {
      position.rowOf(0)->spinTo(4);
      leave(*position.rowOf(0));
      pump();
      EXPECT_EQ(FieldNode(printed).row(0), 4u);
    }
    reloadWritten(kPrinter);
    ND_Field* reread = field(c.record, c.field);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(FieldNode(reread).column(0), 40u);
    EXPECT_EQ(reread->row[0], c.lineShown ? 4 : line);
  }
}

// A message as the information line shows it (without its severity letter
// and the blank behind it), with its first and second inserts.
std::string formatted(unsigned long id, const std::string& insert = std::string(),
                      const std::string& second = std::string()) {
  std::string text = RString(id).str().substr(2);
  if (const size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, insert);
  if (const size_t at = text.find("%2"); at != std::string::npos && !second.empty()) text.replace(at, 2, second);
  return text;
}

// A command key's text with a double-byte run shows its characters in the
// row (its shift markers as the blanks they take on the host).
TEST_F(PropertiesWindowTest, ACommandKeyRowShowsADoubleByteTextByItsCharacters) {
  const testsupport::ScopedEnv doubleByte("OSTRIN_DBCS", "1");
  openText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A                                      CA03(03 '\xE7\xB5\x82\xE4\xBA\x86')\n"
           "     A          R ENTRY\n"
           "     A                                  1  2'Entry'\n",
           kDisplay);
  showWindow(reinterpret_cast<anynode*>(file), 0);
  pump();
  auto* keys = page<CommandKeyUsagePage>(pageid::commandKeys);
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->row(2)->columnText(CommandKeyRow::keywordColumn).str(), "CA03(03 ' \xE7\xB5\x82\xE4\xBA\x86 ')");
  // Chosen, its text shows the characters; another indicator keeps the
  // text as it was read, and a typed double-byte text is taken.
  keys->selectKey(2);
  pump();
  CommandKeyEditor& group = keys->group();
  EXPECT_EQ(group.textField().text().str(), "\xE7\xB5\x82\xE4\xBA\x86");
  group.indicatorSpin().spinTo(7);
  leave(group.indicatorSpin());
  leave(group.textField());
  pump();
  EXPECT_NE(source().find("CA03(07 '\xE7\xB5\x82\xE4\xBA\x86')"), std::string::npos) << linesWith(source(), "CA03");
  group.textField().setText(IString("\xE4\xBA\x86 A"));
  leave(group.textField());
  pump();
  EXPECT_NE(source().find("CA03(07 '\xE4\xBA\x86 A')"), std::string::npos) << linesWith(source(), "CA03");
  closeWindow();
}

// The command-key page's rows: a row's icon says CA, CF or neither; a key
// is marked used where it would clash (the file's keys on a record's page,
// any record's on the file's page), and the first key not used is offered.
TEST_F(PropertiesWindowTest, TheCommandKeyRowsMarkTheKeysUsedAndOfferTheFirstFreeOne) {
  auto keysOf = [this](anynode* shown) {
    showWindow(shown, 0);
    pump();
    auto* keys = page<CommandKeyUsagePage>(pageid::commandKeys);
    EXPECT_NE(keys, nullptr);
    return keys;
  };
  std::string allKeys = "     A                                      DSPSIZ(24 80 *DS3)\n";
  for (int n = 1; n <= 24; ++n) {
    char line[80];
    std::snprintf(line, sizeof line, "     A                                      C%c%02d(%02d)\n", n % 2 ? 'A' : 'F', n, n);
    allKeys += line;
  }
  openText(allKeys + "     A          R ENTRY\n     A                                  1  2'Entry'\n", kDisplay);
  // Every key is the file's: a record of it is offered none.
  CommandKeyUsagePage* keys = keysOf(reinterpret_cast<anynode*>(record("ENTRY")));
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->selectedRow(), -1);
  EXPECT_EQ(window().infoText().length(), 0u);
  closeWindow();
  // The file's own page: no record uses a key, the first one is offered.
  keys = keysOf(reinterpret_cast<anynode*>(file));
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->selectedRow(), 0);
  EXPECT_EQ(keys->row(0)->iconId(), CommandKeyRow::caIcon);
  EXPECT_EQ(keys->row(1)->iconId(), CommandKeyRow::cfIcon);
  EXPECT_EQ(keys->row(1)->indicator(), 2);
  closeWindow();

  loadText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A                                      CA07(07)\n"
           "     A          R ENTRY\n"
           "     A                                      CA01(01 'Help')\n"
           "     A                                      CF02(02)\n"
           "     A                                      CF03(03)\n"
           "     A                                      CA05(05)\n"
           "     A                                  1  2'Entry'\n"
           "     A          R REVIEW\n"
           "     A                                  1  2'Review'\n",
           kDisplay);
  // The file's page: keys 1, 2, 3 and 5 are the records'; key 4 is offered.
  keys = keysOf(reinterpret_cast<anynode*>(file));
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->selectedRow(), 3);
  EXPECT_EQ(keys->row(6)->iconId(), CommandKeyRow::caIcon);
  keys->selectKey(0);  // ENTRY's CA01
  EXPECT_TRUE(keys->row(0)->isUsed());
  // The list marks every used key, the current one or not.
  for (int index : {0, 1, 2, 4}) EXPECT_TRUE(keys->keys().isInUse(keys->row(index))) << "key " << index + 1;
  for (int index : {3, 6}) EXPECT_FALSE(keys->keys().isInUse(keys->row(index))) << "key " << index + 1;
  EXPECT_EQ(window().infoText().str(), formatted(24276, "CA/CF"));
  closeWindow();

  keys = keysOf(reinterpret_cast<anynode*>(record("ENTRY")));
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->selectedRow(), 0);  // the file defines key 7 only
  const std::pair<int, unsigned long> icons[] = {
      {0, CommandKeyRow::caIcon}, {1, CommandKeyRow::cfIcon}, {2, CommandKeyRow::cfIcon}, {3, CommandKeyRow::noKeyIcon}};
  for (const auto& [index, icon] : icons) EXPECT_EQ(keys->row(index)->iconId(), icon) << "key " << index + 1;
  EXPECT_EQ(keys->row(0)->indicator(), 1);
  EXPECT_EQ(keys->row(0)->columnText(CommandKeyRow::keywordColumn).str(), "CA01(01 'Help')");
  EXPECT_EQ(window().infoText().length(), 0u);
  // Key 7 is the file's.
  keys->selectKey(6);
  EXPECT_TRUE(keys->row(6)->isUsed());
  EXPECT_TRUE(keys->keys().isInUse(keys->row(6)));
  EXPECT_FALSE(keys->keys().isInUse(keys->row(0)));  // the record's own key
  EXPECT_EQ(window().infoText().str(), formatted(24276, "CA/CF"));
  keys->selectKey(3);
  EXPECT_EQ(window().infoText().length(), 0u);
  // A second full refresh keeps the rows and the choice.
  CommandKeyRow* first = keys->row(0);
  keys->refreshPage(1025, nullptr);
  EXPECT_EQ(keys->row(0), first);
  EXPECT_EQ(keys->selectedRow(), 3);
  EXPECT_EQ(keys->keys().objectCount(), 24u);
  keep("props-commandkeyrows.png");
  closeWindow();

  // REVIEW takes key 5 as CF, which ENTRY has as CA: the row tells.
  keys = keysOf(reinterpret_cast<anynode*>(record("REVIEW")));
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->caCount(4), 1);
  keys->selectKey(4);
  EXPECT_EQ(window().infoText().length(), 0u);
  keys->group().keyButton(CommandKeyEditor::functionButton).click();
  pump();
  EXPECT_EQ(keys->row(4)->iconId(), CommandKeyRow::cfIcon);
  EXPECT_TRUE(keys->row(4)->isUsedElsewhere());
  EXPECT_EQ(window().infoText().str(), formatted(24122));
  EXPECT_EQ(keys->cfCount(4), 1);
}

// A key's response indicator that another live keyword of the node takes
// is told on the page; the key's own keyword does not count.
TEST_F(PropertiesWindowTest, TheCommandKeyPageTellsAResponseIndicatorTakenByAnotherKeyword) {
  open("dspf/ORDHDR.dds");  // CA03(03 'Exit') CA12(12 'Cancel') CF04(04 'Prompt')
  showWindow(reinterpret_cast<anynode*>(file), 0);
  pump();
  auto* keys = page<CommandKeyUsagePage>(pageid::commandKeys);
  ASSERT_NE(keys, nullptr);
  keys->selectKey(2);
  EXPECT_EQ(keys->row(2)->indicator(), 3);
  EXPECT_EQ(window().infoText().length(), 0u);
  keys->selectKey(4);
  CommandKeyEditor& group = keys->group();
  group.keyButton(CommandKeyEditor::functionButton).click();
  pump();
  ASSERT_NE(group.keyKeyword(), nullptr);
  group.indicatorBox().click();
  pump();
  const struct {
    int indicator;
    const char* told;  // null: nothing told
  } cases[] = {{3, "03"}, {4, "04"}, {5, nullptr}, {12, "12"}, {15, nullptr}};
  for (const auto& c : cases) {
    group.indicatorSpin().spinTo(c.indicator);
    leave(group.indicatorSpin());
    pump();
    EXPECT_EQ(keys->row(4)->indicator(), c.indicator);
    EXPECT_EQ(window().infoText().str(), c.told ? formatted(24123, c.told) : std::string()) << c.indicator;
  }
  // CF05 takes 03; once CA03 is deleted, 03 is free.
  group.indicatorSpin().spinTo(3);
  leave(group.indicatorSpin());
  pump();
  EXPECT_EQ(window().infoText().str(), formatted(24123, "03"));
  keep("props-commandkeys-indicator.png");
  FileNode(file).deleteKeywords(TK_CA03);
  pump();
  keys->selectKey(4);
  EXPECT_EQ(window().infoText().length(), 0u);
  EXPECT_NE(linesWith(source(), "CF05").find("CF05(03)"), std::string::npos) << linesWith(source(), "CF05");
  closeWindow();
}

TEST_F(PropertiesWindowTest, ACommandKeyIsChosenAsCaOrCfWithItsIndicatorAndQuotedText) {
  open("dspf/ORDHDR.dds");  // CA03(03 'Exit') CA12(12 'Cancel') CF04(04 'Prompt')
  showWindow(reinterpret_cast<anynode*>(file), 0);
  pump();
  auto* keys = page<CommandKeyUsagePage>(pageid::commandKeys);
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->row(2)->columnText(CommandKeyRow::keywordColumn).str(), "CA03(03 'Exit')");
  EXPECT_EQ(keys->row(2)->iconId(), CommandKeyRow::caIcon);
  // F5 chosen in the list: no keyword yet.
  keys->keys().setCursor(keys->row(4));
  keys->keys().setSelected(keys->row(4));
  pump();
  EXPECT_EQ(keys->selectedRow(), 4);
  CommandKeyEditor& group = keys->group();
  EXPECT_EQ(group.key(), 4);
  EXPECT_EQ(group.keyKeyword(), nullptr);
  EXPECT_FALSE(group.indicatorSpin().isEnabled());
  group.keyButton(CommandKeyEditor::functionButton).click();
  pump();
  ASSERT_NE(group.keyKeyword(), nullptr);
  EXPECT_EQ(group.keyKeyword()->token, static_cast<unsigned>(TK_CF05));
  // A new key has no response indicator until one is given.
  EXPECT_NE(linesWith(source(), "CF05"), "");
  EXPECT_EQ(linesWith(source(), "CF05").find("CF05("), std::string::npos) << linesWith(source(), "CF05");
  EXPECT_FALSE(group.indicatorBox().isSelected());
  group.indicatorBox().click();
  pump();
  group.indicatorSpin().spinTo(15);
  leave(group.indicatorSpin());
  group.textBox().click();
  pump();
  group.textField().setText(IString("Print's"));
  leave(group.textField());
  pump();
  EXPECT_NE(linesWith(source(), "CF05").find("CF05(15 'Print''s')"), std::string::npos) << linesWith(source(), "CF05");
  // CA in place of CF: the CF keyword goes, its indicator and text stay
  // with the key, its key counts follow.
  group.keyButton(CommandKeyEditor::attentionButton).click();
  pump();
  EXPECT_EQ(group.keyKeyword()->token, static_cast<unsigned>(TK_CA05));
  EXPECT_NE(linesWith(source(), "CA05").find("CA05(15 'Print''s')"), std::string::npos) << linesWith(source(), "CA05");
  EXPECT_EQ(keys->row(4)->iconId(), CommandKeyRow::caIcon);
  EXPECT_EQ(keys->row(4)->indicator(), 15);
  EXPECT_EQ(source().find("CF05"), std::string::npos);
  keep("props-commandkeys.png");
  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kDisplay);
}

}  // namespace

namespace {

TEST_F(PropertiesWindowTest, TheWindowBoxMakesTheRecordAWindowAndBringsItsPages) {
  // The order header's 23 lines cannot stand in a window: the box stays
  // clear, the pages and the source stay as they were.
  open("dspf/ORDHDR.dds");
  const std::string unchanged = source();
  showWindow(reinterpret_cast<anynode*>(record("HEADER")), 0);
  pump();
  ASSERT_EQ(tabs(), (Ids{3, 37, 25}));
  auto* basics = page<BasicsRecordPage>(pageid::recordBasics);
  ASSERT_NE(basics, nullptr);
  ASSERT_NE(basics->windowBox(), nullptr);
  EXPECT_EQ(basics->nextChangeBox(), nullptr);  // no subfile
  EXPECT_FALSE(basics->windowBox()->isSelected());
  basics->windowBox()->click();
  pump();
  EXPECT_FALSE(basics->windowBox()->isSelected());
  EXPECT_EQ(tabs(), (Ids{3, 37, 25}));
  EXPECT_FALSE(RecordNode(record("HEADER")).isWindow());
  EXPECT_EQ(source(), unchanged);
  closeWindow();
  client.reset();

  // The footer's one line can: the window pages come and go with the box.
  open("dspf/CUSTINQ.dds");
  showWindow(reinterpret_cast<anynode*>(record("CUSTFTR")), 0);
  pump();
  ASSERT_EQ(tabs(), (Ids{3, 37, 25}));
  basics = page<BasicsRecordPage>(pageid::recordBasics);
  ASSERT_NE(basics, nullptr);
  ASSERT_NE(basics->windowBox(), nullptr);
  basics->windowBox()->click();
  pump();
  EXPECT_TRUE(basics->windowBox()->isSelected());
  EXPECT_EQ(tabs(), (Ids{3, 7, 9, 8, 37, 25}));
  EXPECT_TRUE(RecordNode(record("CUSTFTR")).isWindow());
  EXPECT_NE(linesFrom("R CUSTFTR", "COLOR").find("WINDOW(20 1 3 33)"), std::string::npos) << source();
  reloadWritten(kDisplay);  // the window and its fields verify
  open("dspf/CUSTINQ.dds");
  showWindow(reinterpret_cast<anynode*>(record("CUSTFTR")), 0);
  pump();
  basics = page<BasicsRecordPage>(pageid::recordBasics);
  basics->windowBox()->click();
  pump();
  basics->windowBox()->click();
  pump();
  EXPECT_EQ(tabs(), (Ids{3, 37, 25}));
  EXPECT_FALSE(RecordNode(record("CUSTFTR")).isWindow());
  const std::string written = source();
  EXPECT_EQ(written.find("WINDOW("), std::string::npos);
  closeWindow();
  client.reset();
  loadText(written, kDisplay);
}

TEST_F(PropertiesWindowTest, TheSubfileNextChangeBoxMakesOneKeywordAndTakesItAway) {
  open("dspf/ORDSCRL.dds");
  ND_Record* subfile = nullptr;
  for (void* r = QryFirst(file, NT_RECORD); r && !subfile; r = QryNxt(r))
    if (RecordNode(static_cast<ND_Record*>(r)).isSFL()) subfile = static_cast<ND_Record*>(r);
  ASSERT_NE(subfile, nullptr);
  showWindow(reinterpret_cast<anynode*>(subfile), 0);
  pump();
  auto* basics = page<BasicsRecordPage>(pageid::recordBasics);
  ASSERT_NE(basics, nullptr);
  ASSERT_NE(basics->nextChangeBox(), nullptr);
  RecordNode node(subfile);
  const bool had = node.findKeyword(TK_SFLNXTCHG) != nullptr;
  basics->nextChangeBox()->click();
  pump();
  EXPECT_EQ(node.findKeyword(TK_SFLNXTCHG) != nullptr, !had);
  basics->nextChangeBox()->click();
  pump();
  EXPECT_EQ(node.findKeyword(TK_SFLNXTCHG) != nullptr, had);
  int count = 0;
  for (void* k = QryFirst(subfile, NT_KEYWORD); k; k = QryNxt(k))
    if (static_cast<ND_Keyword*>(k)->token == TK_SFLNXTCHG && !(static_cast<ND_Keyword*>(k)->nodeFlags & ND_DROPPED)) ++count;
  EXPECT_EQ(count, had ? 1 : 0);
}

}  // namespace

namespace {

TEST_F(PropertiesWindowTest, APrinterRecordsSpacingIsEditedOnItsOwnPage) {
  loadCorpus("prtf/INVOICE.dds", kPrinter);  // INVHDR: SKIPB(3) SPACEA(2)
  showWindow(reinterpret_cast<anynode*>(record("INVHDR")), 0);
  pump();
  ASSERT_EQ(tabs(), (Ids{3, 39, 25}));
  auto* spacing = page<RecordSpacingPage>(pageid::recordSpacing);
  ASSERT_NE(spacing, nullptr);
  EXPECT_EQ(spacing->helpId(), 28243u);
  EXPECT_TRUE(spacing->present(TK_PRTF_SKIPB)->isSelected());
  EXPECT_EQ(spacing->lines(TK_PRTF_SKIPB)->value(), 3);
  EXPECT_FALSE(spacing->present(TK_PRTF_SPACEB)->isSelected());
  EXPECT_FALSE(spacing->lines(TK_PRTF_SPACEB)->isEnabled());
  EXPECT_EQ(spacing->lines(TK_PRTF_SKIPB)->upper(), 255);  // no page length set
  spacing->lines(TK_PRTF_SKIPB)->spinTo(5);
  pressEnter(*spacing->lines(TK_PRTF_SKIPB));
  spacing->present(TK_PRTF_SPACEA)->click();  // SPACEA goes
  pump();
  EXPECT_NE(linesWith(source(), "R INVHDR").find("SKIPB(5)"), std::string::npos) << linesWith(source(), "INVHDR");
  EXPECT_EQ(source().find("SPACEA(2)"), std::string::npos);  // only INVHDR had it
  const std::string written = source();
  closeWindow();
  loadText(written, kPrinter);

  // With a page of 66 lines the rows go no further.
  FileNode(nullptr).setPrinterPageLength(66);
  showWindow(reinterpret_cast<anynode*>(record("INVHDR")), 0);
  pump();
  spacing = page<RecordSpacingPage>(pageid::recordSpacing);
  ASSERT_NE(spacing, nullptr);
  EXPECT_EQ(spacing->lines(TK_PRTF_SKIPB)->lower(), 1);
  EXPECT_EQ(spacing->lines(TK_PRTF_SKIPB)->upper(), 66);
  EXPECT_EQ(spacing->lines(TK_PRTF_SPACEB)->lower(), 0);
  EXPECT_EQ(spacing->lines(TK_PRTF_SPACEA)->upper(), 66);
  // A count typed beyond the limits is named and marked, and the keyword
  // keeps its count; one within them is written again.
  for (const long typed : {70l, 0l}) {
    spacing->lines(TK_PRTF_SKIPB)->spinTo(typed);
    leave(*spacing->lines(TK_PRTF_SKIPB));
    pump();
    EXPECT_EQ(spacing->lines(TK_PRTF_SKIPB)->value(), typed);
    std::string named = RString(24025).str().substr(2);
    for (const auto& [mark, insert] : {std::pair{"%1", std::to_string(typed)}, std::pair{"%2", std::string("1")},
                                       std::pair{"%3", std::string("66")}})
      named.replace(named.find(mark), 2, insert);
    EXPECT_EQ(window().infoText().str(), named);
    EXPECT_NE(linesWith(source(), "R INVHDR").find("SKIPB(5)"), std::string::npos) << source();
  }
  spacing->lines(TK_PRTF_SKIPB)->spinTo(66);
  leave(*spacing->lines(TK_PRTF_SKIPB));
  EXPECT_NE(linesWith(source(), "R INVHDR").find("SKIPB(66)"), std::string::npos) << source();
  // The rows' fly-over texts: each keyword's own, the indicators button's
  // the one of every such button.
  for (const auto& [token, text] : {std::pair{TK_PRTF_SKIPB, 10935ul}, std::pair{TK_PRTF_SKIPA, 10936ul},
                                    std::pair{TK_PRTF_SPACEB, 10937ul}, std::pair{TK_PRTF_SPACEA, 10938ul}}) {
    EXPECT_EQ(toolTipOf(*spacing->present(token)).str(), RString(text).str());
    EXPECT_EQ(toolTipOf(*spacing->group().indicatorsButton(token)).str(), RString(721).str());
  }
}

// A count the source gives beyond the page is shown as it is, marked, and
// passing through its spin button does not change it.
TEST_F(PropertiesWindowTest, ASpacingCountBeyondThePageIsKeptAsItIs) {
  openText("     A          R LINE                      SKIPB(100)\n"
           "     A                                     2'Line'\n",
           kPrinter);
  FileNode(nullptr).setPrinterPageLength(66);
  showWindow(reinterpret_cast<anynode*>(record("LINE")), 0);
  pump();
  auto* spacing = page<RecordSpacingPage>(pageid::recordSpacing);
  ASSERT_NE(spacing, nullptr);
  ISpinButton& lines = *spacing->lines(TK_PRTF_SKIPB);
  EXPECT_EQ(lines.value(), 100);
  EXPECT_FALSE(lines.isInRange());
  leave(lines);
  pressEnter(lines);
  pump();
  EXPECT_NE(linesWith(source(), "R LINE").find("SKIPB(100)"), std::string::npos) << source();
}

// A printer record is relative by its own spacing and skipping keywords,
// fields or none: it gets the spacing page and the relative record's styles.
TEST_F(PropertiesWindowTest, APrinterRecordIsRelativeByItsOwnSpacing) {
  openText("     A          R HEADER                    SPACEB(1)\n"
           "     A          R DETAIL                    SPACEA(1)\n"
           "     A            ITEM          10A        2\n"
           "     A          R FIXED\n"
           "     A            TITLE         10A     5  2\n",
           kPrinter);
  struct Case {
    const char* record;
    Ids tabs;
    int styleKind;
  };
  const Case cases[] = {{"HEADER", {3, 39, 25}, StylesPage::relativeRecord},
                        {"DETAIL", {3, 39, 25}, StylesPage::relativeRecord},
                        {"FIXED", {3, 25}, StylesPage::otherRecord}};
  for (const Case& c : cases) {
    showWindow(reinterpret_cast<anynode*>(record(c.record)), 0);
    pump();
    EXPECT_EQ(tabs(), c.tabs) << c.record;
    auto* styles = page<StylesPage>(pageid::styles);
    ASSERT_NE(styles, nullptr) << c.record;
    EXPECT_EQ(styles->kind(), c.styleKind) << c.record;
    closeWindow();
  }
}

// A spacing keyword's option indicators are shown beside its lines (a
// record printed where the one before ends), and its button (which opens them) is there only while the keyword is.
TEST_F(PropertiesWindowTest, APrinterRecordsSpacingShowsItsIndicators) {
  openText("     A          R LINE\n"
           "     A  01                                  SKIPB(3)\n"
           "     A                                     2'Line'\n",
           kPrinter);
  showWindow(reinterpret_cast<anynode*>(record("LINE")), 0);
  pump();
  auto* spacing = page<RecordSpacingPage>(pageid::recordSpacing);
  ASSERT_NE(spacing, nullptr);
  SpacingSkippingGroup& group = spacing->group();
  EXPECT_TRUE(group.indicatorsButton(TK_PRTF_SKIPB)->isEnabled());
  EXPECT_EQ(group.indicators(TK_PRTF_SKIPB)->text().str(), "01");
  EXPECT_FALSE(group.indicatorsButton(TK_PRTF_SPACEA)->isEnabled());
  EXPECT_EQ(group.indicators(TK_PRTF_SPACEA)->text().str(), "");
  spacing->present(TK_PRTF_SPACEA)->click();
  pump();
  EXPECT_TRUE(group.indicatorsButton(TK_PRTF_SPACEA)->isEnabled());
  // A keyword switched on writes the lines its spin shows (one for a new
  // row, as the spin starts), of the kind the source reader gives it:
  // spacing 43, skipping 44.
  RecordNode line(record("LINE"));
  ASSERT_NE(line.findKeyword(TK_PRTF_SKIPB), nullptr);
  EXPECT_EQ(line.findKeyword(TK_PRTF_SKIPB)->firstParm->parmType, 44);
  spacing->present(TK_PRTF_SKIPB)->click();
  pump();
  spacing->present(TK_PRTF_SKIPB)->click();
  pump();
  struct Written {
    unsigned token;
    int lines;
    int kind;
  };
  for (const Written w : {Written{TK_PRTF_SPACEA, 1, 43}, Written{TK_PRTF_SKIPB, 3, 44}}) {
    SCOPED_TRACE(w.token);
    ND_Keyword* keyword = line.findKeyword(static_cast<tokens>(w.token));
    ASSERT_NE(keyword, nullptr);
    ASSERT_NE(keyword->firstParm, nullptr);
    EXPECT_EQ(keyword->firstParm->parmValue.num16, w.lines);
    EXPECT_EQ(keyword->firstParm->parmType, w.kind);
  }
}

}  // namespace

namespace {

// The subfile control page on a design with two display sizes: the values
// by size come from the keywords' conditions, a spin writes its size's copy,
// the second-size boxes split and join the copies, the record's cached sizes
// follow, and the source verifies again.
// The size page names what the subfile holds: records, or a message
// subfile's messages.
TEST_F(PropertiesWindowTest, TheSubfileSizePageNamesRecordsOrMessages) {
  openText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A          R LINES                     SFL\n"
           "     A            LINE          10A  O  5  2\n"
           "     A          R LINECTL                   SFLCTL(LINES)\n"
           "     A                                      SFLSIZ(20)\n"
           "     A                                      SFLPAG(10)\n"
           "     A                                      SFLDSP\n"
           "     A          R MSGSFL                    SFL\n"
           "     A                                      SFLMSGRCD(24)\n"
           "     A            MSGKEY                    SFLMSGKEY\n"
           "     A            PGMQ                      SFLPGMQ\n"
           "     A          R MSGCTL                    SFLCTL(MSGSFL)\n"
           "     A                                      SFLSIZ(10)\n"
           "     A                                      SFLPAG(1)\n"
           "     A                                      SFLDSP\n"
           "     A                                      SFLINZ\n"
           "     A            PGMQ                      SFLPGMQ\n");
  showWindow(reinterpret_cast<anynode*>(record("LINECTL")), 0);
  pump();
  auto* sizes = page<SubfileSizePage>(pageid::subfileControl);
  ASSERT_NE(sizes, nullptr);
  EXPECT_EQ(sizes->caption(0).text().str(), RString(10276).str());
  EXPECT_EQ(sizes->caption(1).text().str(), RString(10277).str());
  closeWindow();
  // A message subfile's notebook shows its own pages; the size page made
  // for its control record counts messages.
  IFrameWindow holder(IString("Sizes"), 0x1000);
  RecordNode messages(record("MSGCTL"));
  ASSERT_TRUE(messages.isSFLMSGCTL());
  SubfileSizePage made(&holder, messages);
  EXPECT_EQ(made.caption(0).text().str(), RString(10368).str());
  EXPECT_EQ(made.caption(1).text().str(), RString(10369).str());
}

TEST_F(PropertiesWindowTest, TheSubfileControlPageWritesTheSizesByDisplaySize) {
  open("dspf/STOCKHZ.dds");  // SFLSIZ 200, SFLPAG 60, SFLLIN 4 on *DS3 and 2 on *DS4
  showWindow(reinterpret_cast<anynode*>(record("STKSFL")), 0);
  pump();
  ASSERT_EQ(tabs(), (Ids{3, 4, 5, 37, 25}));
  auto* sizes = page<SubfileSizePage>(pageid::subfileControl);
  ASSERT_NE(sizes, nullptr);
  using P = SubfileSizePage;
  struct Shown {
    unsigned long id;
    long value;
  };
  for (const Shown& s : {Shown{P::sizeId, 200}, Shown{P::pageSizeId, 60}, Shown{P::linesId, 4}, Shown{P::linesSecondId, 2}})
    EXPECT_EQ(sizes->spin(s.id).value(), s.value) << s.id;
  EXPECT_TRUE(sizes->numberButton().isSelected());
  EXPECT_TRUE(sizes->box(P::linesBoxId).isSelected());
  EXPECT_TRUE(sizes->box(P::linesSecondBoxId).isSelected());
  EXPECT_FALSE(sizes->box(P::pageSecondBoxId).isSelected());
  EXPECT_FALSE(sizes->spin(P::pageSecondId).isEnabled());
  EXPECT_TRUE(sizes->box(P::displayControlId).isSelected());
  keep("props-subfilecontrol.png");

  ND_Record* control = record("STKCTL");
  // The primary size's page size, then a copy of its own for the second.
  sizes->spin(P::pageSizeId).spinTo(30);
  leave(sizes->spin(P::pageSizeId));
  EXPECT_EQ(control->dszInfo[0], 30u);
  sizes->spin(P::pageSecondId).spinTo(45);
  sizes->box(P::pageSecondBoxId).click();
  pump();
  EXPECT_EQ(control->dszInfo[1], 45u);
  EXPECT_TRUE(sizes->spin(P::pageSecondId).isEnabled());
  // The lines join again into one keyword for both sizes, of the first's value.
  sizes->box(P::linesSecondBoxId).click();
  pump();
  EXPECT_EQ(control->sfllin[1], 0u);
  sizes->box(P::displayControlId).click();
  pump();

  const std::string written = source();
  const std::string lines = linesWith(written, "SFL");
  EXPECT_NE(lines.find("*DS3                                SFLPAG(0030)"), std::string::npos) << written;
  EXPECT_NE(lines.find("*DS4                                SFLPAG(45)"), std::string::npos) << written;
  EXPECT_NE(lines.find("SFLLIN(0004)"), std::string::npos) << written;
  EXPECT_EQ(lines.find("SFLLIN(0002)"), std::string::npos) << written;
  EXPECT_EQ(lines.find("*DS3                                SFLLIN"), std::string::npos) << written;
  EXPECT_EQ(lines.find("SFLDSPCTL"), std::string::npos) << written;
  EXPECT_NE(lines.find("SFLSIZ(0200)"), std::string::npos) << written;

  // With no five-digit program field listed the box offers a new name,
  // which the field mode takes; an emptied box is refused and the keyword
  // keeps the name.
  EXPECT_EQ(sizes->fieldName().text().str(), "$NEW$FLD$");
  sizes->fieldButton().click();
  pump();
  EXPECT_NE(linesWith(source(), "SFLSIZ").find("SFLSIZ(&$NEW$FLD$)"), std::string::npos) << source();
  sizes->fieldName().setText(IString(""));
  leave(sizes->fieldName());
  pump();
  EXPECT_EQ(window().infoText().str(), RString(24017).str().substr(2));
  EXPECT_NE(linesWith(source(), "SFLSIZ").find("SFLSIZ(&$NEW$FLD$)"), std::string::npos) << source();
  // A name the record has no field of: the page makes the five-digit
  // program field, and takes it away again when the number comes back.
  sizes->fieldName().setText(IString("stkrows"));
  leave(sizes->fieldName());
  pump();
  ND_Field* made = field("STKCTL", "STKROWS");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(FieldNode(made).fieldUsage(), 'P');
  EXPECT_EQ(FieldNode(made).length(), 5u);
  const std::string byField = source();
  EXPECT_NE(linesWith(byField, "SFLSIZ").find("SFLSIZ(&STKROWS)"), std::string::npos) << byField;
  sizes->numberButton().click();
  pump();
  EXPECT_EQ(window().infoText().length(), 0u);
  EXPECT_EQ(field("STKCTL", "STKROWS"), nullptr);
  EXPECT_NE(linesWith(source(), "SFLSIZ").find("SFLSIZ(200)"), std::string::npos) << linesWith(source(), "SFLSIZ");

  closeWindow();
  client.reset();
  loadText(byField, kDisplay);  // the size from the field verifies too
  loadText(written, kDisplay);  // verifies with no error
  EXPECT_EQ(record("STKCTL")->dszInfo[0], 30u);
}

// The SFLSIZ lines of a source whose subfile size is kept per display
// size: two, and each holds the field, so no number is left where the
// field mode neither shows nor changes it.
static void expectSizeFieldInEveryCopy(const std::string& lines) {
  std::vector<std::string> each;
  for (size_t at = 0, end; at < lines.size(); at = end + 1) {
    end = lines.find('\n', at);
    if (end == std::string::npos) end = lines.size();
    if (end > at) each.push_back(lines.substr(at, end - at));
  }
  ASSERT_EQ(each.size(), 2u) << lines;
  for (const std::string& line : each) EXPECT_NE(line.find("SFLSIZ(&STKROWS)"), std::string::npos) << lines;
}

// A subfile size kept per display size on the page: the second size's copy
// starts at 20, the program field goes into both copies, and the source
// still verifies.
TEST_F(PropertiesWindowTest, TheSubfileSizeFieldGoesIntoEverySizesCopy) {
  open("dspf/STOCKHZ.dds");
  showWindow(reinterpret_cast<anynode*>(record("STKSFL")), 0);
  pump();
  auto* sizes = page<SubfileSizePage>(pageid::subfileControl);
  ASSERT_NE(sizes, nullptr);
  sizes->box(SubfileSizePage::sizeSecondBoxId).click();
  pump();
  EXPECT_NE(linesWith(source(), "SFLSIZ").find("*DS4                                SFLSIZ(20)"), std::string::npos)
      << linesWith(source(), "SFLSIZ");
  sizes->fieldButton().click();
  pump();
  sizes->fieldName().setText(IString("stkrows"));
  leave(sizes->fieldName());
  pump();
  const std::string lines = linesWith(source(), "SFLSIZ");
  expectSizeFieldInEveryCopy(lines);
  // The new field joins the list; a name that is no field name gives way
  // to the one the keyword holds.
  EXPECT_NE(sizes->fieldName().locateText(IString("STKROWS")), IBaseListControl::notFound);
  sizes->fieldName().setText(IString("1bad"));
  leave(sizes->fieldName());
  pump();
  EXPECT_EQ(sizes->fieldName().text().str(), "STKROWS");
  EXPECT_EQ(linesWith(source(), "SFLSIZ"), lines);
  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kDisplay);  // verifies with no error
}

// With the other display size's SFLSIZ first, the field goes into both
// copies and no SFLSIZ is added; the number mode gives each copy its own
// number back.
TEST_F(PropertiesWindowTest, TheSubfileSizeFieldAndNumberReachBothSizesCopies) {
  openText("     A                                      DSPSIZ(24 80 *DS3 27 132 *DS4)\n"
           "     A          R STKSFL                    SFL\n"
           "     A            SCODE          8A  O  5  2\n"
           "     A          R STKCTL                    SFLCTL(STKSFL)\n"
           "     A  *DS4                                SFLSIZ(0300)\n"
           "     A  *DS3                                SFLSIZ(0200)\n"
           "     A                                      SFLPAG(0015)\n"
           "     A                                      SFLDSP\n");
  showWindow(reinterpret_cast<anynode*>(record("STKSFL")), 0);
  pump();
  auto* sizes = page<SubfileSizePage>(pageid::subfileControl);
  ASSERT_NE(sizes, nullptr);
  sizes->fieldButton().click();
  pump();
  sizes->fieldName().setText(IString("stkrows"));
  leave(sizes->fieldName());
  pump();
  expectSizeFieldInEveryCopy(linesWith(source(), "SFLSIZ"));
  sizes->numberButton().click();
  pump();
  const std::string numbers = linesWith(source(), "SFLSIZ");
  EXPECT_NE(numbers.find("*DS4                                SFLSIZ(300)"), std::string::npos) << numbers;
  EXPECT_NE(numbers.find("*DS3                                SFLSIZ(200)"), std::string::npos) << numbers;
}

// With one display size the second-size controls stay off.
TEST_F(PropertiesWindowTest, OneDisplaySizeLeavesTheSecondSizeControlsOff) {
  open("dspf/ORDLIN.dds");
  showWindow(reinterpret_cast<anynode*>(record("LINSFL")), 0);
  pump();
  auto* sizes = page<SubfileSizePage>(pageid::subfileControl);
  ASSERT_NE(sizes, nullptr);
  using P = SubfileSizePage;
  for (unsigned long id : {P::sizeSecondBoxId, P::pageSecondBoxId, P::linesSecondBoxId})
    EXPECT_FALSE(sizes->box(id).isEnabled()) << id;
  EXPECT_FALSE(sizes->box(P::linesBoxId).isSelected());
  EXPECT_FALSE(sizes->spin(P::linesId).isEnabled());
  EXPECT_EQ(sizes->spin(P::sizeId).value(), 999);
}

}  // namespace

namespace {

// The subfile control page's indicators button opens the modal dialog on
// SFLDSP's indicators: Apply writes and stays, Reset brings back what was
// applied, OK writes and closes, Cancel closes and writes nothing.
TEST_F(PropertiesWindowTest, TheOptionIndicatorsDialogWritesOnApplyAndOkOnly) {
  open("dspf/STOCKHZ.dds");  // 31 SFLDSP
  showWindow(reinterpret_cast<anynode*>(record("STKSFL")), 0);
  pump();
  auto* sizes = page<SubfileSizePage>(pageid::subfileControl);
  ASSERT_NE(sizes, nullptr);
  IPushButton& indicators = sizes->button(SubfileSizePage::displayIndicatorsId);
  ASSERT_TRUE(indicators.isEnabled());
  auto sfldsp = [this] {
    const std::string lines = linesWith(source(), "SFLDSP");
    return lines.substr(0, lines.find('\n'));
  };
  struct Step {
    const char* name;
    std::function<void(IndicatorsDialog&)> user;
    const char* written;
  };
  const Step steps[] = {
      {"apply, then reset, then ok",
       [this](IndicatorsDialog& d) {
         d.page().negation(0, 0).setText(IString("N"));
         dynamic_cast<IPushButton*>(d.page().windowWithId(IndicatorsPage::applyId))->click();
         EXPECT_NE(linesWith(source(), "SFLDSP").find("N31"), std::string::npos);
         d.page().number(0, 1).setText(IString("40"));
         dynamic_cast<IPushButton*>(d.page().windowWithId(IndicatorsPage::resetId))->click();
         EXPECT_EQ(d.page().number(0, 1).text().length(), 0u);
         EXPECT_EQ(d.page().negation(0, 0).text().str(), "N");
         d.page().number(0, 1).setText(IString("41"));
         picture(d, "props-indicators-dialog.png");
         d.button(IndicatorsDialog::okId).click();
       },
       "N31 41"},
      {"cancel",
       [](IndicatorsDialog& d) {
         d.page().number(0, 2).setText(IString("50"));
         d.button(IndicatorsDialog::cancelId).click();
       },
       "N31 41"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    bool seen = false;
    setModalAnswer([&](IFrameWindow& w) {
      if (auto* dialog = dynamic_cast<IndicatorsDialog*>(&w)) {
        seen = true;
        step.user(*dialog);
      }
    });
    indicators.click();
    pump();
    setModalAnswer({});
    EXPECT_TRUE(seen);
    EXPECT_NE(sfldsp().find(step.written), std::string::npos) << sfldsp();
  }
  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kDisplay);
}

}  // namespace

namespace {

// The subfile page of INVHIST's control record: the keys, flags, SFLEND's
// option and the record-number field as the source gives them, and each
// written back as the user changes it.
TEST_F(PropertiesWindowTest, TheSubfilePageShowsAndWritesTheSubfileKeywords) {
  open("dspf/INVHIST.dds");  // SFLDROP(CF11), 20 SFLCLR, 22 SFLEND(*MORE)
  showWindow(reinterpret_cast<anynode*>(record("INVSFL")), 0);
  pump();
  auto* keys = page<SubfileControlPage>(pageid::subfile);
  ASSERT_NE(keys, nullptr);
  using P = SubfileControlPage;
  EXPECT_TRUE(keys->box(P::dropId).isSelected());
  EXPECT_EQ(keys->list(P::dropId + 1).selection(), 1u);  // CF
  EXPECT_EQ(keys->keyNumber(P::dropId).value(), 11);
  EXPECT_FALSE(keys->box(P::enterId).isSelected());
  EXPECT_FALSE(keys->keyNumber(P::enterId).isEnabled());
  EXPECT_TRUE(keys->box(P::clearId).isSelected());
  EXPECT_FALSE(keys->box(P::deleteId).isSelected());
  EXPECT_TRUE(keys->box(P::endId).isSelected());
  EXPECT_EQ(keys->list(P::endOptionId).itemText(keys->list(P::endOptionId).selection()).str(), "*MORE");
  EXPECT_FALSE(keys->box(P::recordNumberId).isSelected());
  keep("props-subfile.png");

  // SFLDROP becomes CA05; off and on again it is the same keyword.
  keys->list(P::dropId + 1).select(0);
  keys->keyNumber(P::dropId).spinTo(5);
  leave(keys->keyNumber(P::dropId));
  ND_Keyword* drop = RecordNode(record("INVCTL")).findKeyword(TK_SFLDROP);
  keys->box(P::dropId).click();
  keys->box(P::dropId).click();
  pump();
  EXPECT_EQ(RecordNode(record("INVCTL")).findKeyword(TK_SFLDROP), drop);
  // A new SFLENTER on CF03, SFLCLR off, SFLEND to *PLUS.
  keys->list(P::enterId + 1).select(1);
  keys->keyNumber(P::enterId).spinTo(3);
  keys->box(P::enterId).click();
  keys->box(P::clearId).click();
  IComboBox& end = keys->list(P::endOptionId);
  end.select(end.locateText(IString("*PLUS")));
  pump();

  const std::string written = source();
  const std::string control = written.substr(written.find("R INVCTL"), written.find("SFMODE         1A") - written.find("R INVCTL"));
  for (const char* expected : {"SFLDROP(CA05)", "SFLENTER(CF03)", "SFLEND(*PLUS)"})
    EXPECT_NE(control.find(expected), std::string::npos) << expected << "\n" << written;
  EXPECT_EQ(control.find("SFLCLR"), std::string::npos) << written;
  EXPECT_EQ(control.find("SFLDROP(CF11)"), std::string::npos) << written;

  // Only a zoned field with no decimals under 5 digits counts the records.
  struct Candidate {
    const char* text;
    int recordNumber, scrollValue;
  };
  const Candidate candidates[] = {
      {"4S 0H", 1, 0}, {"4S 0B  5  2", 1, 1}, {"5S 0B  5  2", 0, 0}, {"4S 1B  5  2", 0, 0}, {"4A  B  5  2", 0, 0}};
  for (const Candidate& c : candidates) {
    SCOPED_TRACE(c.text);
    closeWindow();
    client.reset();
    loadText(std::string("     A          R CNT\n     A                                  1  2'Count'\n"
                         "     A            CNTFLD         ") + c.text + "\n", kDisplay);
    FieldNode candidate(field("CNT", "CNTFLD"));
    EXPECT_EQ(SubfileControlPage::isRecordNumberCandidate(candidate), c.recordNumber);
    EXPECT_EQ(SubfileControlPage::isScrollValueCandidate(candidate), c.scrollValue);
  }
  loadText(written, kDisplay);  // verifies with no error
}

}  // namespace

namespace {

// The record-number field: shown with its option, the option changed and
// the keyword taken off.
TEST_F(PropertiesWindowTest, TheSubfileRecordNumberFieldKeepsItsOption) {
  open("dspf/CONTRACT.dds");  // CRRN 4S 0H SFLRCDNBR(CURSOR)
  showWindow(reinterpret_cast<anynode*>(record("CTRSFL")), 0);
  pump();
  auto* keys = page<SubfileControlPage>(pageid::subfile);
  ASSERT_NE(keys, nullptr);
  using P = SubfileControlPage;
  ASSERT_TRUE(keys->box(P::recordNumberId).isSelected());
  IComboBox& names = keys->list(P::recordNumberFieldId);
  IComboBox& option = keys->list(P::recordNumberOptionId);
  EXPECT_EQ(names.itemText(names.selection()).str(), "CRRN");
  EXPECT_EQ(option.itemText(option.selection()).str(), "CURSOR");
  option.select(option.locateText(IString("*TOP")));
  pump();
  EXPECT_NE(linesWith(source(), "CRRN").find("SFLRCDNBR(*TOP)"), std::string::npos) << source();
  keys->box(P::recordNumberId).click();
  pump();
  EXPECT_EQ(source().find("SFLRCDNBR"), std::string::npos);
  EXPECT_EQ(keys->findSFLRCDNBRField(), nullptr);
  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kDisplay);
}

}  // namespace

namespace {

// The subfile page as it opens and as the record changes under it: the
// fixed lists start on their first item, SFLEND takes a value typed or
// chosen and shows one that is no item, the field lists follow the
// record's fields, and a cleared record-number switch empties its row.
TEST_F(PropertiesWindowTest, TheSubfilePageFollowsTheRecordAndTakesTypedEndValues) {
  open("dspf/CONTRACT.dds");  // CTRCTL: 32 SFLEND(*MORE), CRRN 4S 0H SFLRCDNBR(CURSOR)
  showWindow(reinterpret_cast<anynode*>(record("CTRSFL")), 0);
  pump();
  auto* keys = page<SubfileControlPage>(pageid::subfile);
  ASSERT_NE(keys, nullptr);
  using P = SubfileControlPage;
  EXPECT_EQ(keys->helpId(), 28051u);
  for (unsigned long id : {P::dropId, P::enterId, P::foldId}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(keys->box(id).isSelected());
    EXPECT_EQ(keys->list(id + 1).selection(), 0u) << "CA first";
  }
  // The indicator buttons show their bitmap; their text stays their name.
  for (unsigned long id : {747ul, 749ul, 751ul, 757ul}) {
    auto* button = dynamic_cast<IPushButton*>(keys->windowWithId(id));
    ASSERT_NE(button, nullptr) << id;
    EXPECT_TRUE(button->hasBitmap()) << id;
    EXPECT_FALSE(button->text().str().empty()) << id;
  }
  // The return fields offer the names they would make.
  EXPECT_EQ(keys->returnName(0).text().str(), "$NEW$CRRN$");
  EXPECT_EQ(keys->returnName(1).text().str(), "$NEW$MODE$");
  const auto control = [this] {
    const std::string written = source();
    const size_t from = written.find("R CTRCTL");
    return written.substr(from, written.find(" R ", from + 8) - from);
  };
  IComboBox& end = keys->list(P::endOptionId);
  const struct {
    const char* typed;  // else the item chosen
    const char* chosen;
    const char* written;
  } ends[] = {{"*junk ", nullptr, "SFLEND(*MORE)"},  // no item: nothing changes
              {nullptr, "*SCRBAR(*SCRBAR)", "SFLEND(*SCRBAR(*SCRBAR))"},
              {"*plus", nullptr, "SFLEND(*PLUS)"},
              {"*xyz", nullptr, "SFLEND(*PLUS)"}};
  for (const auto& e : ends) {
    SCOPED_TRACE(e.written);
    if (e.typed) {
      end.setText(IString(e.typed));
      leave(end);
    } else {
      end.select(end.locateText(IString(e.chosen)));
    }
    pump();
    EXPECT_NE(control().find(e.written), std::string::npos) << control();
  }
  EXPECT_EQ(control().find("*JUNK"), std::string::npos) << control();
  // The empty item: the keyword without a value.
  end.setText(IString(" "));
  leave(end);
  pump();
  EXPECT_NE(control().find("SFLEND"), std::string::npos) << control();
  EXPECT_EQ(control().find("SFLEND("), std::string::npos) << control();
  // A value that is no item (read from a source) shows as the entry's text
  // when the page is shown anew.
  {
    KeywordNode read(RecordNode(record("CTRCTL")).findKeyword(TK_SFLEND));
    read.stripParameters();
    read.createParameter(static_cast<par_type>(PAR_VALUE_LITERAL), "*XYZ", 0);
  }
  keys->refreshPage(1025, nullptr);
  EXPECT_EQ(end.text().str(), "*XYZ");
  EXPECT_EQ(end.selection(), IBaseListControl::notFound);

  // SFLRCDNBR switched off: no name, the value back on its first item.
  IComboBox& names = keys->list(P::recordNumberFieldId);
  IComboBox& option = keys->list(P::recordNumberOptionId);
  ASSERT_EQ(option.itemText(option.selection()).str(), "CURSOR");
  keys->box(P::recordNumberId).click();
  pump();
  EXPECT_EQ(names.text().str(), "");
  EXPECT_EQ(option.selection(), 0u);
  EXPECT_EQ(control().find("SFLRCDNBR"), std::string::npos);
  // Renamed elsewhere, the field is listed by its new name only; with no
  // field carrying the keyword the entry stays empty.
  FieldNode(field("CTRCTL", "CRRN"), nullptr, &CommonView::undoStack).setName(IString("CRRX"), 1);
  pump();
  keys->refreshPage(1025, nullptr);
  std::vector<std::string> listed;
  for (unsigned long i = 0; i < names.count(); ++i) listed.push_back(names.itemText(i).str());
  EXPECT_EQ(listed, std::vector<std::string>{"CRRX"});
  EXPECT_EQ(names.text().str(), "");
  EXPECT_FALSE(names.isEnabled());
}

// Names typed for the record-number and roll-value fields: a new name
// renames the field that carries the keyword; a field of the record that
// cannot carry it is refused; with no such field one is made.
TEST_F(PropertiesWindowTest, TypedSubfileFieldNamesRenameRefuseOrMakeTheField) {
  open("dspf/CONTRACT.dds");  // CTRCTL: CRRN 4S 0H SFLRCDNBR(CURSOR), CPOS 8A I
  showWindow(reinterpret_cast<anynode*>(record("CTRSFL")), 0);
  pump();
  auto* keys = page<SubfileControlPage>(pageid::subfile);
  ASSERT_NE(keys, nullptr);
  using P = SubfileControlPage;
  IComboBox& numberNames = keys->list(P::recordNumberFieldId);
  auto typeInto = [this](IComboBox& box, const char* text) {
    box.setText(IString(text));
    leave(box);
    pump();
  };
  // The record announces the renamed field (1062), so the design redraws it.
  struct Counter : AnynodeObserver {
    std::vector<std::pair<MNotifier::ChangeId, void*>> seen;
    void update() override {}
    int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override {
      seen.emplace_back(id, data ? data->data : nullptr);
      return 0;
    }
  } counter;
  ND_Field* carrier = field("CTRCTL", "CRRN");
  {
    // The watcher observes the record only while the name is typed: the
    // design it belongs to is replaced at the end of the test.
    RecordNode watched(record("CTRCTL"), &counter);
    typeInto(numberNames, " crrnbr ");
  }
  ND_Field* renamed = field("CTRCTL", "CRRNBR");
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed, carrier);
  EXPECT_NE(std::find(counter.seen.begin(), counter.seen.end(),
                      std::pair<MNotifier::ChangeId, void*>(changeid::kTextChanged, renamed)),
            counter.seen.end());
  EXPECT_EQ(field("CTRCTL", "CRRN"), nullptr);
  EXPECT_EQ(numberNames.text().str(), "CRRNBR") << "the entry shows the new name";
  EXPECT_EQ(keys->findSFLRCDNBRField(), renamed);
  EXPECT_NE(numberNames.locateText(IString("CRRNBR")), IBaseListControl::notFound);
  EXPECT_EQ(numberNames.locateText(IString("CRRN")), IBaseListControl::notFound);
  EXPECT_NE(linesWith(source(), "CRRNBR").find("SFLRCDNBR(CURSOR)"), std::string::npos) << source();
  // CPOS is a character input field: not a record number.
  typeInto(numberNames, "CPOS");
  EXPECT_EQ(numberNames.text().str(), "CRRNBR");
  EXPECT_EQ(keys->findSFLRCDNBRField(), renamed);

  // The roll value has no field yet: one is made at row 1, column 2.
  keys->box(P::rollValueId).click();
  pump();
  typeInto(keys->list(P::rollValueFieldId), "rollby");
  ND_Field* roll = field("CTRCTL", "ROLLBY");
  ASSERT_NE(roll, nullptr);
  FieldNode rolled(roll);
  EXPECT_EQ(rolled.fieldUsage(), 'B');
  EXPECT_EQ(rolled.length(), 4u);
  EXPECT_EQ(rolled.row(0), 1u);
  EXPECT_EQ(keys->findSFLROLVALField(), roll);
  const std::string written = source();
  EXPECT_NE(linesWith(written, "ROLLBY").find("SFLROLVAL"), std::string::npos) << written;
  closeWindow();
  client.reset();
  loadText(written, kDisplay);
}

// The window page of a window record: its WINDOW keyword's numbers shown
// and changed at the end of a spin; a window at the default place offers
// no start to edit.
TEST_F(PropertiesWindowTest, TheWindowPageMovesAndSizesTheWindow) {
  struct Shown {
    const char* corpus;
    const char* record;
    bool placed;
    long line, position, lines, positions;
  };
  const Shown shown[] = {{"dspf/ADJWIN.dds", "ADJW", true, 5, 15, 11, 50}, {"dspf/CONFIRM.dds", "CNFDLT", false, 0, 0, 7, 44}};
  using P = WindowPage;
  for (const Shown& s : shown) {
    SCOPED_TRACE(s.record);
    closeWindow();
    client.reset();
    open(s.corpus);
    showWindow(reinterpret_cast<anynode*>(record(s.record)), 0);
    pump();
    auto* window = page<WindowPage>(pageid::window);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->radio(P::definedId).isSelected());
    EXPECT_EQ(window->radio(P::lineNumberId).isEnabled(), s.placed);
    EXPECT_EQ(window->spin(P::lineId).isEnabled(), s.placed);
    if (s.placed) {
      EXPECT_EQ(window->spin(P::lineId).value(), s.line);
      EXPECT_EQ(window->spin(P::positionId).value(), s.position);
    }
    EXPECT_EQ(window->spin(P::linesId).value(), s.lines);
    EXPECT_EQ(window->spin(P::positionsId).value(), s.positions);
    EXPECT_FALSE(window->allSizes().isEnabled());  // one display size
  }
  keep("props-window.png");

  closeWindow();
  client.reset();
  open("dspf/ADJWIN.dds");
  showWindow(reinterpret_cast<anynode*>(record("ADJW")), 0);
  pump();
  auto* window = page<WindowPage>(pageid::window);
  ASSERT_NE(window, nullptr);
  window->spin(P::lineId).spinTo(6);
  leave(window->spin(P::lineId));
  window->spin(P::linesId).spinTo(12);
  window->spin(P::linesId).sendEvent(IMessageId::button1Up, 0, 0);
  EXPECT_NE(linesWith(source(), "R ADJW").find("WINDOW(6 15 12 50)"), std::string::npos) << source();
  // A start line from a program field needs the field's name.
  window->radio(P::lineFieldId).click();
  pump();
  EXPECT_EQ(this->window().infoText().str(), RString(24017).str().substr(2));
  EXPECT_NE(linesWith(source(), "R ADJW").find("WINDOW(6 15 12 50)"), std::string::npos);
  // So does the position's radio; the position field's own box, left
  // empty, says nothing. The line field's box still does.
  window->radio(P::positionFieldId).click();
  pump();
  EXPECT_EQ(this->window().infoText().str(), RString(24017).str().substr(2));
  struct Box {
    unsigned long id;
    bool asks;
  };
  for (const Box& b : {Box{P::positionFieldNameId, false}, Box{P::lineFieldNameId, true}}) {
    SCOPED_TRACE(b.id);
    window->names(b.id).setText(IString(""));
    leave(window->names(b.id));
    pump();
    EXPECT_EQ(this->window().infoText().str(), b.asks ? RString(24017).str().substr(2) : "");
  }
  // No other window record to refer to: a record name is asked for.
  window->radio(P::referenceId).click();
  pump();
  EXPECT_EQ(this->window().infoText().str(), RString(24009).str().substr(2));
  EXPECT_NE(linesWith(source(), "R ADJW").find("WINDOW(6 15 12 50)"), std::string::npos);
  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kDisplay);
}

}  // namespace

namespace {

// CONFIRM's exit window: *NOMSGLIN, *DFT and the reference to another
// window record each change the WINDOW keyword, and the size list shows
// the keyword as written.
TEST_F(PropertiesWindowTest, TheWindowPageWritesOptionsDefaultPositionAndReference) {
  using P = WindowPage;
  open("dspf/CONFIRM.dds");  // CNFEXIT: WINDOW(10 20 5 40 *NOMSGLIN); CNFDLT: WINDOW(*DFT 7 44)
  showWindow(reinterpret_cast<anynode*>(record("CNFEXIT")), 0);
  pump();
  auto* window = page<WindowPage>(pageid::window);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->radio(P::definedId).isSelected());
  EXPECT_EQ(window->spin(P::lineId).value(), 10);
  EXPECT_EQ(window->spin(P::positionId).value(), 20);
  EXPECT_EQ(window->spin(P::linesId).value(), 5);
  EXPECT_EQ(window->spin(P::positionsId).value(), 40);
  EXPECT_TRUE(window->box(P::noMessageLineId).isSelected());
  EXPECT_FALSE(window->box(P::noRestoreCursorId).isSelected());
  EXPECT_FALSE(window->box(P::defaultPositionId).isSelected());
  EXPECT_FALSE(window->names(P::referenceNameId).isEnabled());
  ASSERT_EQ(window->sizeList().count(), 1u);
  EXPECT_STREQ(window->sizeList().itemText(0).c_str(), "WINDOW(10 20 5 40 *NOMSGLIN)");
  keep("props-window-options.png");

  auto windowLine = [this] { return linesWith(source(), "R CNFEXIT"); };
  window->spin(P::linesId).spinTo(6);
  leave(window->spin(P::linesId));
  EXPECT_NE(windowLine().find("WINDOW(10 20 6 40 *NOMSGLIN)"), std::string::npos) << windowLine();
  EXPECT_STREQ(window->sizeList().itemText(0).c_str(), "WINDOW(10 20 6 40 *NOMSGLIN)");
  window->box(P::noRestoreCursorId).click();
  pump();
  EXPECT_STREQ(window->sizeList().itemText(0).c_str(), "WINDOW(10 20 6 40 *NOMSGLIN *NORSTCSR)");
  window->box(P::noRestoreCursorId).click();
  window->box(P::noMessageLineId).click();
  window->box(P::defaultPositionId).click();
  pump();
  EXPECT_NE(windowLine().find("WINDOW(*DFT 6 40)"), std::string::npos) << windowLine();
  EXPECT_EQ(record("CNFEXIT")->recWindow[0].wdwFlags & (WDW_LINE_IS_NUMBER | WDW_POS_IS_NUMBER), 0);
  EXPECT_FALSE(window->spin(P::lineId).isEnabled());
  EXPECT_FALSE(window->radio(P::lineNumberId).isEnabled());
  // The start given again takes the numbers shown.
  window->box(P::defaultPositionId).click();
  pump();
  EXPECT_NE(windowLine().find("WINDOW(10 20 6 40)"), std::string::npos) << windowLine();

  // The title and border pages go with a window of the record's own.
  auto hasTab = [this](unsigned long id) {
    const std::vector<unsigned long> shownTabs = tabs();
    return std::find(shownTabs.begin(), shownTabs.end(), id) != shownTabs.end();
  };
  EXPECT_TRUE(hasTab(pageid::windowTitle) && hasTab(pageid::windowBorder));
  window->radio(P::referenceId).click();  // the first other window record
  pump();
  EXPECT_NE(windowLine().find("WINDOW(CNFDLT)"), std::string::npos) << windowLine();
  EXPECT_FALSE(hasTab(pageid::windowTitle) || hasTab(pageid::windowBorder));
  window->radio(P::definedId).click();
  pump();
  EXPECT_TRUE(hasTab(pageid::windowTitle) && hasTab(pageid::windowBorder));
  EXPECT_EQ(windowLine().find("WINDOW(CNFDLT)"), std::string::npos) << windowLine();
  window->radio(P::referenceId).click();
  pump();
  EXPECT_NE(windowLine().find("WINDOW(CNFDLT)"), std::string::npos) << windowLine();
  // The record takes the size of the window it refers to.
  EXPECT_EQ(record("CNFEXIT")->recWindow[0].wdwLines, 7);
  EXPECT_EQ(record("CNFEXIT")->recWindow[0].wdwPositions, 44);
  EXPECT_EQ(window->spin(P::linesId).value(), 7);
  EXPECT_FALSE(window->spin(P::linesId).isEnabled());
  EXPECT_FALSE(window->box(P::defaultPositionId).isEnabled());
  EXPECT_FALSE(window->box(P::noMessageLineId).isEnabled());
  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kDisplay);  // verifies with no error
}

// The window page's spin buttons: lines 1-80 in two digits, positions
// 1-132 in three, a window without a start shows line and position 1; its
// help panel; the window-position fields offered again after a field change.
TEST_F(PropertiesWindowTest, TheWindowPagesSpinsHelpAndPositionFields) {
  using P = WindowPage;
  loadText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A          R POPUP                     WINDOW(&LIN &POS 5 40)\n"
           "     A            LIN            3S 0P\n"
           "     A            POS            3S 0P\n"
           "     A                                  1  2'Choose'\n",
           kDisplay);
  showWindow(reinterpret_cast<anynode*>(record("POPUP")), 0);
  pump();
  auto* window = page<WindowPage>(pageid::window);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->helpId(), 28047u);
  struct Spin {
    unsigned long id;
    long upper, digits, value;
  };
  for (const Spin& c : {Spin{P::lineId, 80, 2, 1}, Spin{P::positionId, 132, 3, 1}, Spin{P::linesId, 80, 2, 5},
                        Spin{P::positionsId, 132, 3, 40}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(window->spin(c.id).lower(), 1);
    EXPECT_EQ(window->spin(c.id).upper(), c.upper);
    EXPECT_EQ(window->spin(c.id).limit(), static_cast<unsigned long>(c.digits));
    EXPECT_EQ(window->spin(c.id).value(), c.value);
  }
  IComboBox& lineFields = window->names(P::lineFieldNameId);
  EXPECT_NE(lineFields.locateText(IString("POS")), IBaseListControl::notFound);
  field("POPUP", "POS")->length = 5;  // no longer a window-position field
  window->refreshPage(1059, nullptr);
  EXPECT_EQ(lineFields.locateText(IString("POS")), IBaseListControl::notFound);
  EXPECT_EQ(window->names(P::positionFieldNameId).locateText(IString("POS")), IBaseListControl::notFound);
  field("POPUP", "POS")->length = 3;
  window->refreshPage(1052, nullptr);
  EXPECT_NE(lineFields.locateText(IString("POS")), IBaseListControl::notFound);
  // One display size: the both-sizes box is off and cleared.
  window->allSizes().select(true);
  window->refreshPage(1025, nullptr);
  EXPECT_FALSE(window->allSizes().isEnabled());
  EXPECT_FALSE(window->allSizes().isSelected());
}

// With two display sizes the both-sizes box shows whether one WINDOW serves
// both; clearing it gives each size its own, setting it shares one again.
TEST_F(PropertiesWindowTest, TheWindowPageSharesOneDefinitionBetweenTheSizesOrNot) {
  loadText("     A                                      DSPSIZ(24 80 *DS3 27 132 *DS4)\n"
           "     A          R POPUP                     WINDOW(5 10 6 40)\n"
           "     A                                  1  2'Choose'\n",
           kDisplay);
  showWindow(reinterpret_cast<anynode*>(record("POPUP")), 0);
  pump();
  auto* window = page<WindowPage>(pageid::window);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->allSizes().isEnabled());
  EXPECT_TRUE(window->allSizes().isSelected());
  EXPECT_EQ(window->sizeList().count(), 1u);
  window->allSizes().click();
  pump();
  EXPECT_FALSE(window->allSizes().isSelected());
  EXPECT_EQ(window->sizeList().count(), 2u);
  const std::string own = source();
  EXPECT_NE(own.find("*DS3"), std::string::npos);
  EXPECT_EQ(linesWith(own, "WINDOW(5 10 6 40)").size() > 0, true) << own;
  size_t windows = 0;
  for (size_t at = 0; (at = own.find("WINDOW(", at)) != std::string::npos; ++at) ++windows;
  EXPECT_EQ(windows, 2u) << own;
  window->allSizes().click();
  pump();
  EXPECT_TRUE(window->allSizes().isSelected());
  const std::string shared = source();
  windows = 0;
  for (size_t at = 0; (at = shared.find("WINDOW(", at)) != std::string::npos; ++at) ++windows;
  EXPECT_EQ(windows, 1u) << shared;
  closeWindow();
  client.reset();
  loadText(own, kDisplay);  // verifies
}

// A window written for the wide screen alone is no window of the first
// size: shown on the first size, the page edits nothing until the wide
// screen's entry is chosen from the size list, and then writes that one.
TEST_F(PropertiesWindowTest, AWindowOfTheSecondSizeAloneIsEditedOnlyAsThatSizes) {
  using P = WindowPage;
  loadText("     A                                      DSPSIZ(24 80 *DS3 27 132 *DS4)\n"
           "     A          R POPUP\n"
           "     A  *DS4                                WINDOW(8 20 8 40)\n"
           "     A                                  1  2'Choose'\n",
           kDisplay);
  showWindow(reinterpret_cast<anynode*>(record("POPUP")), 0);
  pump();
  auto* window = page<WindowPage>(pageid::window);
  ASSERT_NE(window, nullptr);
  const std::string before = source();
  EXPECT_EQ(window->displaySize(), 99);
  // The wide screen's window is shown, its controls off.
  EXPECT_EQ(window->spin(P::lineId).value(), 8);
  EXPECT_FALSE(window->spin(P::lineId).isEnabled());
  EXPECT_FALSE(window->spin(P::linesId).isEnabled());
  ASSERT_EQ(window->sizeList().count(), 1u);
  EXPECT_EQ(window->sizeList().selection(), IBaseListControl::notFound);
  window->spin(P::lineId).spinTo(10);
  leave(window->spin(P::lineId));
  window->applyWindowInfo();
  pump();
  EXPECT_EQ(source(), before);
  window->sizeList().select(0);
  pump();
  EXPECT_EQ(window->displaySize(), 1);
  EXPECT_TRUE(window->spin(P::lineId).isEnabled());
  window->spin(P::lineId).spinTo(10);
  leave(window->spin(P::lineId));
  pump();
  // Moved as it is, and no window made for the first size.
  EXPECT_NE(source().find("*DS4                                WINDOW(10 20 8 40)"), std::string::npos) << source();
  EXPECT_EQ(source().find("WINDOW("), source().rfind("WINDOW(")) << source();
}

// A window moved by the window page's spins stays on the screen: a box that
// would pass the last row is refused with its message; one that would start
// in the screen's first cell is asked about, and a "no" keeps it.
std::vector<unsigned long> layoutMessages;
int answerNo(unsigned long id, unsigned long, unsigned, const char* const*) {
  layoutMessages.push_back(id);
  return 7;
}

TEST_F(PropertiesWindowTest, AWindowMovedByItsSpinsStaysOnTheScreen) {
  using P = WindowPage;
  loadText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A          R POPUP                     WINDOW(3 10 5 30)\n"
           "     A                                  1  2'Choose'\n",
           kDisplay);
  showWindow(reinterpret_cast<anynode*>(record("POPUP")), 0);
  pump();
  auto* window = page<WindowPage>(pageid::window);
  ASSERT_NE(window, nullptr);
  const FldLayoutMessageBox before = SetFldLayoutMessageBox(answerNo);
  struct Row {
    unsigned long spin;
    int value;
    unsigned long message;  // 0: none
    const char* keyword;
  } rows[] = {
      {P::lineId, 18, 0, "WINDOW(18 10 5 30)"},                   // its box ends on the last row
      {P::lineId, 19, FLMSG_WDW_OUTSIDE, "WINDOW(18 10 5 30)"},   // one row further
      {P::lineId, 1, 0, "WINDOW(1 10 5 30)"},
      {P::positionId, 1, FLMSG_WDW_AT_ORIGIN, "WINDOW(1 10 5 30)"},  // declined
  };
  for (const Row& r : rows) {
    layoutMessages.clear();
    window->spin(r.spin).spinTo(r.value);
    leave(window->spin(r.spin));
    EXPECT_EQ(layoutMessages, r.message ? std::vector<unsigned long>{r.message} : std::vector<unsigned long>{})
        << r.keyword;
    EXPECT_NE(linesWith(source(), "R POPUP ").find(r.keyword), std::string::npos) << source();
  }
  SetFldLayoutMessageBox(before);
}

// A window placed by program fields keeps them when its size changes; a
// line chosen as a number replaces its field. A reference shows the record
// it names with the definition's controls off.
TEST_F(PropertiesWindowTest, TheWindowPageKeepsProgramFieldsAndShowsAReference) {
  using P = WindowPage;
  loadText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A          R POPUP                     WINDOW(&LIN &POS 5 40)\n"
           "     A            LIN            3S 0P\n"
           "     A            POS            3S 0P\n"
           "     A                                  1  2'Choose'\n"
           "     A          R POPUP2                    WINDOW(POPUP)\n"
           "     A                                  1  2'More'\n",
           kDisplay);
  showWindow(reinterpret_cast<anynode*>(record("POPUP")), 0);
  pump();
  // The window's title and border are the defining record's only.
  const std::vector<unsigned long> defining{pageid::recordBasics, pageid::window, pageid::windowTitle,
                                            pageid::windowBorder, pageid::commandKeys, pageid::styles};
  EXPECT_EQ(tabs(), defining);
  auto* window = page<WindowPage>(pageid::window);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->radio(P::lineFieldId).isSelected());
  EXPECT_EQ(window->names(P::lineFieldNameId).text().str(), "LIN");
  EXPECT_EQ(window->names(P::positionFieldNameId).text().str(), "POS");
  window->spin(P::positionsId).spinTo(44);
  leave(window->spin(P::positionsId));
  EXPECT_NE(linesWith(source(), "R POPUP ").find("WINDOW(&LIN &POS 5 44)"), std::string::npos) << source();
  const std::string written = source();
  window->radio(P::lineNumberId).click();
  pump();
  window->spin(P::lineId).spinTo(3);
  leave(window->spin(P::lineId));
  EXPECT_NE(linesWith(source(), "R POPUP ").find("WINDOW(3 &POS 5 44)"), std::string::npos) << source();

  closeWindow();
  showWindow(reinterpret_cast<anynode*>(record("POPUP2")), 0);
  pump();
  const std::vector<unsigned long> referring{pageid::recordBasics, pageid::window, pageid::commandKeys,
                                             pageid::styles};
  EXPECT_EQ(tabs(), referring);
  window = page<WindowPage>(pageid::window);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->radio(P::referenceId).isSelected());
  EXPECT_EQ(window->names(P::referenceNameId).text().str(), "POPUP");
  EXPECT_TRUE(window->names(P::referenceNameId).isEnabled());
  EXPECT_FALSE(window->box(P::defaultPositionId).isEnabled());
  EXPECT_FALSE(window->spin(P::linesId).isEnabled());
  EXPECT_STREQ(window->sizeList().itemText(0).c_str(), "WINDOW(POPUP)");
  keep("props-window-reference.png");
  closeWindow();

  // A start field the record does not offer (no longer a 3-digit P field)
  // is listed all the same and said.
  field("POPUP", "POS")->length = 5;
  showWindow(reinterpret_cast<anynode*>(record("POPUP")), 0);
  pump();
  window = page<WindowPage>(pageid::window);
  ASSERT_NE(window, nullptr);
  EXPECT_NE(window->names(P::positionFieldNameId).locateText(IString("POS")), IBaseListControl::notFound);
  window->refreshPage(1025, nullptr);  // the pages after it clear what was said while they were made
  const std::string said = this->window().infoText().str();
  EXPECT_NE(said.find("The record POPUP has no field POS that can be used here."), std::string::npos)
      << this->window().infoText().str();
  closeWindow();
  field("POPUP", "POS")->length = 3;
  loadText(written, kDisplay);  // the fields still place the window
}

}  // namespace

namespace {

// The message subfile page of ADJWIN's message subfile: the message line,
// the key and queue fields with the queue name's length, and the control
// record's queue field, each written back.
TEST_F(PropertiesWindowTest, TheMessageSubfilePageWritesLineQueueAndNames) {
  open("dspf/ADJWIN.dds");  // ADJMSG SFLMSGRCD(10), AMKEY SFLMSGKEY, AMPGMQ SFLPGMQ(276) in both records
  showWindow(reinterpret_cast<anynode*>(record("ADJMSG")), 0);
  pump();
  auto* messages = page<MessageSubfilePage>(pageid::messageSubfile);
  ASSERT_NE(messages, nullptr);
  using P = MessageSubfilePage;
  EXPECT_EQ(messages->id(), P::windowId) << "on any of its tabs the page has its own window id";
  EXPECT_EQ(messages->spin(P::lineId).value(), 10);
  EXPECT_FALSE(messages->box(P::secondBoxId).isEnabled());
  EXPECT_EQ(messages->entry(P::keyFieldId).text().str(), "AMKEY");
  EXPECT_EQ(messages->entry(P::queueFieldId).text().str(), "AMPGMQ");
  EXPECT_EQ(messages->lengths(P::queueLengthId).selection(), 2u);  // ILE
  EXPECT_TRUE(messages->box(P::controlQueueBoxId).isSelected());
  EXPECT_EQ(messages->entry(P::controlQueueFieldId).text().str(), "AMPGMQ");
  keep("props-messagesubfile.png");

  messages->spin(P::lineId).spinTo(8);
  leave(messages->spin(P::lineId));
  // The queue names are of one length in both records.
  messages->lengths(P::queueLengthId).select(1);  // OPM
  messages->lengths(P::controlQueueLengthId).select(1);
  pump();
  // A name that is no field name is refused.
  messages->entry(P::keyFieldId).setText(IString("1KEY"));
  leave(messages->entry(P::keyFieldId));
  EXPECT_GT(window().infoText().length(), 0u);
  messages->entry(P::keyFieldId).setText(IString("msgkey"));
  leave(messages->entry(P::keyFieldId));
  EXPECT_EQ(window().infoText().length(), 0u);

  const std::string written = source();
  const std::string subfile = written.substr(written.find("R ADJMSG"), written.find("R ADJMCT") - written.find("R ADJMSG"));
  for (const char* expected : {"SFLMSGRCD(08)", "MSGKEY", "SFLPGMQ(10)"})
    EXPECT_NE(subfile.find(expected), std::string::npos) << expected << "\n" << written;
  EXPECT_NE(written.substr(written.find("R ADJMCT")).find("SFLPGMQ(10)"), std::string::npos) << written;

  // The control record's queue field loses its keyword, not the field.
  messages->box(P::controlQueueBoxId).click();
  pump();
  const std::string control = source().substr(source().find("R ADJMCT"));
  EXPECT_EQ(control.find("SFLPGMQ"), std::string::npos) << control;
  EXPECT_NE(control.find("AMPGMQ"), std::string::npos) << control;
  EXPECT_FALSE(messages->entry(P::controlQueueFieldId).isEnabled());

  // The name of another field of the record moves the key there.
  messages->entry(P::keyFieldId).setText(IString("AMPGMQ"));
  leave(messages->entry(P::keyFieldId));
  pump();
  EXPECT_EQ(window().infoText().length(), 0u);
  const std::string moved = source().substr(source().find("R ADJMSG"));
  EXPECT_NE(moved.find("AMPGMQ                    SFLPGMQ(10)\n     A                                      SFLMSGKEY"),
            std::string::npos)
      << moved;
  EXPECT_EQ(moved.find("MSGKEY                    SFLMSGKEY"), std::string::npos) << moved;
  EXPECT_EQ(messages->entry(P::keyFieldId).text().str(), "AMPGMQ");
  closeWindow();
  client.reset();
  loadText(written, kDisplay);
}

}  // namespace

namespace {

// Physical-file fields: VARLEN with its allocated length in the length
// group, and REFSHIFT with the values the field's type allows.
TEST_F(PropertiesWindowTest, PhysicalFieldsEditVarlenAndTheReferenceShift) {
  open("pf/ORDHDR.dds", kPhysical);  // OHNOTE 500 VARLEN(100)
  ND_Field* note = field("ORDHREC", "OHNOTE");
  ASSERT_NE(note, nullptr);
  showWindow(reinterpret_cast<anynode*>(note), 0);
  pump();
  auto* general = page<BasicsFieldPage>(pageid::namedField);
  ASSERT_NE(general, nullptr);
  FieldLengthGroup& lengths = general->lengthGroup();
  ASSERT_NE(lengths.varlen(), nullptr);
  EXPECT_TRUE(lengths.varlen()->isSelected());
  EXPECT_EQ(lengths.allocated()->value(), 100);
  lengths.allocated()->spinTo(200);
  leave(*lengths.allocated());
  EXPECT_NE(linesWith(source(), "OHNOTE").find("VARLEN(200)"), std::string::npos) << source();
  // More than the field holds is refused.
  // The allocated length runs from 1 to the field's length; more than the
  // field holds is refused and named with the limits.
  EXPECT_EQ(lengths.allocated()->lower(), 1);
  EXPECT_EQ(lengths.allocated()->upper(), 500);
  lengths.allocated()->spinTo(600);
  leave(*lengths.allocated());
  const std::string refused = window().infoText().str();
  EXPECT_NE(refused.find("600"), std::string::npos) << refused;
  EXPECT_NE(refused.find("500"), std::string::npos) << refused;
  EXPECT_NE(linesWith(source(), "OHNOTE").find("VARLEN(200)"), std::string::npos);
  picture(window(), "props-pf-field-varlen.png");

  // The reference shift's choices by type.
  FieldTypeButtons& types = general->typeButtons();
  ASSERT_NE(types.referenceShifts(), nullptr);
  IComboBox& shifts = *types.referenceShifts();
  auto items = [&shifts] {
    std::string out;
    for (unsigned long i = 0; i < shifts.count(); ++i) out += shifts.itemText(i).str() + ".";
    return out;
  };
  // The field's lines, its keywords included.
  auto noteLines = [this] {
    const std::string text = source();
    const size_t at = text.find("OHNOTE");
    return text.substr(at, text.find("OHTOT") - at);
  };
  EXPECT_EQ(items(), "A.D.I.M.N.W.X.");
  // The keyword is switched on with its box, as N; its list then chooses.
  ASSERT_NE(types.referenceShiftSwitch(), nullptr);
  EXPECT_FALSE(types.referenceShiftSwitch()->isSelected());
  EXPECT_FALSE(shifts.isEnabled());
  types.referenceShiftSwitch()->click();
  pump();
  EXPECT_NE(noteLines().find("REFSHIFT(N)"), std::string::npos) << source();
  EXPECT_TRUE(shifts.isEnabled());
  shifts.select(shifts.locateText(IString("W")));
  pump();
  EXPECT_NE(noteLines().find("REFSHIFT(W)"), std::string::npos) << source();
  // The type given again refreshes the list: the shift written stays chosen.
  types.button(3070)->click();
  pump();
  ASSERT_NE(shifts.selection(), IBaseListControl::notFound);
  EXPECT_EQ(shifts.itemText(shifts.selection()).str(), "W");
  types.button(3091)->click();  // zoned: no VARLEN, the numeric shifts
  pump();
  EXPECT_EQ(items(), "D.I.N.S.Y.");
  EXPECT_FALSE(lengths.varlen()->isEnabled());
  types.button(3137)->click();  // hexadecimal: the list is off and offers D, I, N
  pump();
  EXPECT_FALSE(shifts.isEnabled());
  EXPECT_EQ(items(), "D.I.N.");
  types.button(3070)->click();  // character again
  pump();
  types.referenceShiftSwitch()->click();  // the switch off removes the keyword
  pump();
  EXPECT_EQ(noteLines().find("REFSHIFT"), std::string::npos) << source();
  EXPECT_FALSE(shifts.isEnabled());
  keep("props-physicalfield.png");
  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kPhysical);
}

// A new default waits for a variable-length field's allocated length and
// is not offered for a float; one the field has stays editable. Giving
// VARLEN on the page leaves its length free to be given first.
TEST_F(PropertiesWindowTest, ADefaultIsOfferedOnlyWhileTheFieldMayTakeIt) {
  const struct {
    const char* file;
    const char* record;
    const char* field;
    bool offered;
  } cases[] = {
      {"pf/ORDHDR.dds", "ORDHREC", "OHNOTE", true},   // VARLEN(100)
      {"pf/ORDHDR.dds", "ORDHREC", "OHTOT", true},    // DFT(0)
      {"pf/TRANLOG.dds", "TRANREC", "TRTEXT", false},  // VARLEN alone
      {"pf/FLDREF.dds", "FLDREFR", "RATE", false},     // 8F
      {"pf/FLDREF.dds", "FLDREFR", "FLAG", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    open(c.file, kPhysical);
    showWindow(reinterpret_cast<anynode*>(field(c.record, c.field)), 0);
    pump();
    auto* general = page<BasicsFieldPage>(pageid::namedField);
    ASSERT_NE(general, nullptr);
    ASSERT_NE(general->defaultValueGroup(), nullptr);
    EXPECT_EQ(general->defaultValueGroup()->box()->box()->isEnabled(), c.offered);
    if (std::string(c.field) == "RATE") keep("props-pf-float-default.png");
    closeWindow();
    client.reset();
  }

  open("pf/FLDREF.dds", kPhysical);
  showWindow(reinterpret_cast<anynode*>(field("FLDREFR", "FLAG")), 0);
  pump();
  auto* general = page<BasicsFieldPage>(pageid::namedField);
  ASSERT_NE(general, nullptr);
  FieldLengthGroup& lengths = general->lengthGroup();
  ICheckBox& dft = *general->defaultValueGroup()->box()->box();
  // FLAG's lines, its keywords included.
  auto flagLines = [this] {
    const std::string text = source();
    const size_t at = text.find(" FLAG ");
    return text.substr(at, text.find(" COUNTER ") - at);
  };
  EXPECT_EQ(std::string(lengths.varlen()->text()), "Variable length (VARLEN)");
  lengths.varlen()->click();
  pump();
  EXPECT_NE(flagLines().find("VARLEN"), std::string::npos) << source();
  EXPECT_FALSE(dft.isEnabled());
  ASSERT_TRUE(lengths.allocated()->isEnabled());
  lengths.allocated()->spinTo(1);
  leave(*lengths.allocated());
  pump();
  EXPECT_NE(flagLines().find("VARLEN(1)"), std::string::npos) << source();
  EXPECT_TRUE(dft.isEnabled());
  keep("props-pf-varlen-default.png");
}

// A REFSHIFT read from the source is shown switched on with the shift
// chosen, and a new choice replaces it.
TEST_F(PropertiesWindowTest, AReferenceShiftReadFromTheSourceIsShownAndReplaced) {
  open("pf/ORDHDR.dds", kPhysical);
  ICheckBox* switched = nullptr;
  auto openNote = [this, &switched]() -> IComboBox& {
    showWindow(reinterpret_cast<anynode*>(field("ORDHREC", "OHNOTE")), 0);
    pump();
    auto* general = page<BasicsFieldPage>(pageid::namedField);
    EXPECT_NE(general, nullptr);
    switched = general->typeButtons().referenceShiftSwitch();
    return *general->typeButtons().referenceShifts();
  };
  auto chosen = [](IComboBox& shifts) {
    const unsigned long at = shifts.selection();
    return at == IBaseListControl::notFound ? std::string("(none)") : shifts.itemText(at).str();
  };
  // The field's lines, its keywords included.
  auto noteLines = [](const std::string& text) {
    const size_t at = text.find("OHNOTE");
    return text.substr(at, text.find("OHTOT") - at);
  };
  IComboBox& first = openNote();
  EXPECT_EQ(chosen(first), "(none)");
  ASSERT_NE(switched, nullptr);
  EXPECT_FALSE(switched->isSelected());
  switched->click();
  pump();
  first.select(first.locateText(IString("X")));
  pump();
  EXPECT_EQ(chosen(first), "X");
  std::string written = source();
  EXPECT_NE(noteLines(written).find("REFSHIFT(X)"), std::string::npos) << written;
  closeWindow();
  client.reset();
  loadText(written, kPhysical);

  IComboBox& again = openNote();
  EXPECT_TRUE(switched->isSelected());
  EXPECT_EQ(chosen(again), "X");
  again.select(again.locateText(IString("M")));
  pump();
  written = source();
  EXPECT_NE(noteLines(written).find("REFSHIFT(M)"), std::string::npos) << written;
  EXPECT_EQ(noteLines(written).find("REFSHIFT(X)"), std::string::npos) << written;
  // Removed elsewhere, the keyword's switch goes off with its list.
  NamedField(field("ORDHREC", "OHNOTE")).deleteKeywords(TK_PF_REFSHIFT);
  pump();
  EXPECT_FALSE(switched->isSelected());
  EXPECT_FALSE(again.isEnabled());
  closeWindow();
  client.reset();
  loadText(written, kPhysical);
}

}  // namespace

namespace {

// A keyword of a list page gets its option indicators in the modal dialog:
// REQBY's COLOR(YLW) under 43 becomes conditioned on N43.
TEST_F(PropertiesWindowTest, AListedKeywordsIndicatorsAreEditedInTheDialog) {
  open("dspf/ORDHDR.dds");
  showWindow(reinterpret_cast<anynode*>(field("HEADER", "REQBY")), 0);
  pump();
  auto* colors = page<FieldColorPage>(pageid::colors);
  ASSERT_NE(colors, nullptr);
  IPushButton& indicators = colors->button(KeywordListPage::indicatorsId);
  // The page opens on its first entry.
  EXPECT_EQ(colors->list().selection(), 0u);
  ASSERT_TRUE(indicators.isEnabled());
  bool seen = false;
  setModalAnswer([&](IFrameWindow& w) {
    auto* dialog = dynamic_cast<IndicatorsDialog*>(&w);
    if (!dialog) return;
    seen = true;
    EXPECT_EQ(dialog->page().number(0, 0).text().str(), "43");
    dialog->page().negation(0, 0).setText(IString("N"));
    dialog->button(IndicatorsDialog::okId).click();
  });
  indicators.click();
  pump();
  setModalAnswer({});
  EXPECT_TRUE(seen);
  EXPECT_NE(source().find("N43                                  COLOR(YLW)"), std::string::npos) << source();
  ASSERT_EQ(colors->list().count(), 1u);
  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kDisplay);
}

}  // namespace

namespace {

// The border page of CONFIRM's windows: a border's colour and attributes,
// and another's characters, shown from the keyword and changed in place.
TEST_F(PropertiesWindowTest, TheBorderPageShowsAndChangesTheWindowsBorders) {
  open("dspf/CONFIRM.dds");  // CNFDLT (*COLOR RED) (*DSPATR RI); CNFEXIT (*CHAR '........')
  struct Step {
    const char* record;
    short color;
    unsigned short attributes;
    bool own;
    const char* characters;
  };
  const Step steps[] = {{"CNFDLT", 2, 0x0010, false, "...:::.:"}, {"CNFEXIT", 0, 0, true, "........"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.record);
    showWindow(reinterpret_cast<anynode*>(record(s.record)), 0);
    pump();
    auto* border = page<WindowBorderPage>(pageid::windowBorder);
    ASSERT_NE(border, nullptr);
    ASSERT_EQ(border->list().count(), 1u);
    EXPECT_NE(border->list().itemText(0).str().find(s.color ? "(*COLOR RED) (*DSPATR RI)" : "(*CHAR '........')"),
              std::string::npos)
        << border->list().itemText(0).str();
    // The first border shows as the page opens.
    EXPECT_EQ(border->list().selection(), 0u);
    EXPECT_EQ(border->list().id(), WindowBorderPage::borderListId);
    EXPECT_EQ(border->button(WindowBorderPage::borderIndicatorsId).id(), WindowBorderPage::borderIndicatorsId);
    EXPECT_EQ(border->helpId(), 28049ul);
    EXPECT_EQ(border->firstFocus(), &border->character(0));
    EXPECT_EQ(border->latched(), s.color);
    EXPECT_EQ(border->attributes().value(), s.attributes);
    EXPECT_EQ(border->characters().isSelected(), s.own);
    EXPECT_EQ(border->character(0).isEnabled(), s.own);
    std::string shown;
    for (unsigned i = 0; i < 8; ++i) shown += border->character(i).text().str();
    EXPECT_EQ(shown, s.characters);
    if (std::string(s.record) == "CNFDLT") {
      keep("props-border.png");
      border->latch(1);  // BLU, as a click latches it
      pump();
    } else {
      border->character(0).setText(IString("+"));
      pump();
    }
    ASSERT_TRUE(border->button(KeywordListPage::changeId).isEnabled());
    window().showMessage(24276);
    border->button(KeywordListPage::changeId).click();
    pump();
    EXPECT_EQ(window().infoText().length(), 0u) << "a command clears the message line";
    // Change and delete ask for a selected border.
    border->list().deselectAll();
    border->updateControlStates();
    EXPECT_FALSE(border->button(KeywordListPage::changeId).isEnabled());
    EXPECT_FALSE(border->button(KeywordListPage::deleteId).isEnabled());
    closeWindow();
  }
  const std::string written = source();
  EXPECT_NE(linesWith(written, "WDWBORDER").find("WDWBORDER((*COLOR BLU) (*DSPATR RI)"), std::string::npos) << written;
  EXPECT_NE(linesWith(written, "WDWBORDER").find("WDWBORDER((*CHAR '+.......'))"), std::string::npos) << written;

  // Only a border keyword moved reloads the list; removing the last border
  // leaves the controls empty.
  showWindow(reinterpret_cast<anynode*>(record("CNFDLT")), 0);
  pump();
  auto* border = page<WindowBorderPage>(pageid::windowBorder);
  ASSERT_NE(border, nullptr);
  ND_Record* cnfdlt = record("CNFDLT");
  ND_Keyword* own = nullptr;
  ND_Keyword* other = nullptr;
  for (ND_Keyword* k = cnfdlt->recKeywords; k; k = k->next) {
    if (k->token == TK_WDWBORDER && !own) own = k;
    if (k->token == TK_WDWTITLE && !other) other = k;
  }
  ASSERT_NE(own, nullptr);
  ASSERT_NE(other, nullptr);
  border->list().deselectAll();
  MNotifier::MNotificationData movedTitle(reinterpret_cast<anynode*>(cnfdlt), 1030, other);
  border->refreshPage(1030, &movedTitle);
  EXPECT_EQ(border->list().selection(), IBaseListControl::notFound);
  MNotifier::MNotificationData movedBorder(reinterpret_cast<anynode*>(cnfdlt), 1030, own);
  border->refreshPage(1030, &movedBorder);
  EXPECT_EQ(border->list().selection(), 0u);
  EXPECT_EQ(border->latched(), 1);
  border->button(KeywordListPage::deleteId).click();
  pump();
  EXPECT_EQ(border->list().count(), 0u);
  EXPECT_EQ(border->latched(), 0);
  EXPECT_EQ(border->attributes().value(), 0);
  EXPECT_FALSE(border->characters().isSelected());
  EXPECT_FALSE(border->character(0).isEnabled());
  closeWindow();
  const std::string removed = source();
  EXPECT_EQ(linesWith(removed, "WDWBORDER").find("BLU"), std::string::npos) << removed;
  client.reset();
  loadText(removed, kDisplay);
}

}  // namespace

namespace {

// The title page of CONFIRM's delete window: its two titles listed, the
// first shown as the page opens and again on a refresh; its text and
// alignment changed (an apostrophe stays one literal), an empty text
// written as a blank title.
TEST_F(PropertiesWindowTest, TheTitlePageShowsAndChangesTheWindowsTitles) {
  open("dspf/CONFIRM.dds");  // (*TEXT 'Confirm Delete') *CENTER; (*TEXT 'F12=Cancel') *BOTTOM
  showWindow(reinterpret_cast<anynode*>(record("CNFDLT")), 0);
  pump();
  auto* titles = page<WindowTitlePage>(pageid::windowTitle);
  ASSERT_NE(titles, nullptr);
  EXPECT_EQ(titles->helpId(), 28048ul);
  ASSERT_EQ(titles->list().count(), 2u);
  EXPECT_NE(titles->list().itemText(1).str().find("(*TEXT 'F12=Cancel') *BOTTOM"), std::string::npos)
      << titles->list().itemText(1).str();
  for (int refreshed = 0; refreshed < 2; ++refreshed) {
    SCOPED_TRACE(refreshed);
    if (refreshed) {
      titles->list().select(1);
      pump();
      titles->refreshPage(1025, nullptr);
    }
    EXPECT_EQ(titles->list().selection(), 0u);
    EXPECT_TRUE(titles->title().isSelected());
    EXPECT_TRUE(titles->source(WindowTitlePage::byTextId).isSelected());
    EXPECT_EQ(titles->text().text().str(), "Confirm Delete");
    EXPECT_EQ(titles->alignment(), WindowTitlePage::center);
    EXPECT_EQ(titles->placement(), WindowTitlePage::defaultPlace);
  }
  // A keyword moved rebuilds the titles only when it is a title.
  titles->list().select(1);
  pump();
  ND_Record* cnfdlt = record("CNFDLT");
  ND_Keyword* border = nullptr;
  ND_Keyword* title = nullptr;
  for (ND_Keyword* k = cnfdlt->recKeywords; k; k = k->next) {
    if (k->token == TK_WDWBORDER && !border) border = k;
    if (k->token == TK_WDWTITLE && !title) title = k;
  }
  ASSERT_NE(border, nullptr);
  ASSERT_NE(title, nullptr);
  MNotifier::MNotificationData movedBorder(reinterpret_cast<anynode*>(cnfdlt), 1030, border);
  titles->refreshPage(1030, &movedBorder);
  EXPECT_EQ(titles->list().selection(), 1u);
  MNotifier::MNotificationData movedTitle(reinterpret_cast<anynode*>(cnfdlt), 1030, title);
  titles->refreshPage(1030, &movedTitle);
  EXPECT_EQ(titles->list().selection(), 0u);
  keep("props-title.png");
  // The page's list and indicators button are its own windows; the button
  // opens the selected title's indicators.
  EXPECT_EQ(titles->list().id(), WindowTitlePage::titleListId);
  IPushButton& indicators = titles->button(WindowTitlePage::titleIndicatorsId);
  EXPECT_EQ(indicators.id(), WindowTitlePage::titleIndicatorsId);
  bool opened = false;
  setModalAnswer([&](IFrameWindow& w) {
    if (auto* dialog = dynamic_cast<IndicatorsDialog*>(&w)) {
      opened = true;
      dialog->button(IndicatorsDialog::cancelId).click();
    }
  });
  indicators.click();
  pump();
  setModalAnswer({});
  EXPECT_TRUE(opened);

  // An empty title text is told, and still written as a blank title.
  titles->text().setText(IString(""));
  leave(titles->text());
  EXPECT_EQ(window().infoText().str(), RString(24019).str().substr(2));
  ASSERT_TRUE(titles->button(KeywordListPage::changeId).isEnabled());
  titles->button(KeywordListPage::changeId).click();
  pump();
  EXPECT_NE(linesWith(source(), "WDWTITLE").find("WDWTITLE((*TEXT ' ') *CENTER)"), std::string::npos) << source();
  titles->text().setText(IString("Delete the customer's order"));
  leave(titles->text());
  titles->align(WindowTitlePage::left);
  pump();
  ASSERT_TRUE(titles->button(KeywordListPage::changeId).isEnabled());
  titles->button(KeywordListPage::changeId).click();
  pump();
  // Shown again as typed, so that changing it once more keeps one
  // apostrophe.
  titles->list().select(1);
  pump();
  titles->list().select(0);
  pump();
  EXPECT_EQ(titles->text().text().str(), "Delete the customer's order");
  titles->button(KeywordListPage::changeId).click();
  pump();
  const std::string written = source();
  // The keywords with their continuation lines joined.
  std::string joined;
  std::istringstream lines(written);
  for (std::string line; std::getline(lines, line);) {
    std::string text = line.size() > 44 ? line.substr(44) : std::string();
    const bool continues = !text.empty() && text.back() == '-';
    if (continues) text.pop_back();
    joined += text + (continues ? "" : "\n");
  }
  EXPECT_NE(joined.find("WDWTITLE((*TEXT 'Delete the customer''s order') *LEFT)"), std::string::npos) << joined;
  EXPECT_NE(joined.find("WDWTITLE((*TEXT 'F12=Cancel') *BOTTOM)"), std::string::npos) << joined;
  closeWindow();
  client.reset();
  loadText(written, kDisplay);
}

}  // namespace

namespace {

// The title box: on, a title starts from a text; off, neither source is
// chosen nor can be. A field chosen as the source with no name asks for one
// at once.
TEST_F(PropertiesWindowTest, TheTitleBoxChoosesTheSourceAndAFieldAsksForItsName) {
  open("dspf/CONFIRM.dds");
  showWindow(reinterpret_cast<anynode*>(record("CNFDLT")), 0);
  pump();
  auto* titles = page<WindowTitlePage>(pageid::windowTitle);
  ASSERT_NE(titles, nullptr);
  IRadioButton& byText = titles->source(WindowTitlePage::byTextId);
  IRadioButton& byField = titles->source(WindowTitlePage::byFieldId);
  titles->source(WindowTitlePage::byFieldId).click();
  pump();
  ASSERT_TRUE(byField.isSelected());
  EXPECT_EQ(titles->field().text().str(), "");
  EXPECT_EQ(window().infoText().str(), RString(24017).str().substr(2));
  titles->title().click();  // off
  pump();
  EXPECT_FALSE(titles->title().isSelected());
  for (IRadioButton* radio : {&byText, &byField}) {
    EXPECT_FALSE(radio->isSelected()) << radio->id();
    EXPECT_FALSE(radio->isEnabled()) << radio->id();
  }
  EXPECT_FALSE(titles->text().isEnabled());
  EXPECT_FALSE(titles->field().isEnabled());
  titles->title().click();  // on
  pump();
  EXPECT_TRUE(byText.isSelected() && byText.isEnabled());
  EXPECT_TRUE(byField.isEnabled());
  EXPECT_FALSE(byField.isSelected());
  EXPECT_TRUE(titles->text().isEnabled());
  EXPECT_FALSE(titles->field().isEnabled());
}

// A title from a program-to-system field the record does not have yet:
// the name is offered in the list and announced (24289); the title
// written makes the field, so the source verifies.
TEST_F(PropertiesWindowTest, ATitleFromANewFieldIsAnnouncedAndMakesTheField) {
  open("dspf/CONFIRM.dds");
  showWindow(reinterpret_cast<anynode*>(record("CNFDLT")), 0);
  pump();
  auto* titles = page<WindowTitlePage>(pageid::windowTitle);
  ASSERT_NE(titles, nullptr);
  titles->list().select(0);
  pump();
  titles->source(WindowTitlePage::byFieldId).click();
  pump();
  titles->field().setText(IString("dlgttl"));
  leave(titles->field());
  pump();
  EXPECT_EQ(window().infoText().str(), formatted(24289, "DLGTTL"));
  EXPECT_NE(titles->field().locateText(IString("DLGTTL")), IBaseListControl::notFound);
  ASSERT_TRUE(titles->button(KeywordListPage::changeId).isEnabled());
  titles->button(KeywordListPage::changeId).click();
  pump();
  ND_Field* made = field("CNFDLT", "DLGTTL");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(FieldNode(made).fieldUsage(), 'P');
  const std::string written = source();
  EXPECT_NE(written.find("&DLGTTL"), std::string::npos) << written;
  closeWindow();
  client.reset();
  loadText(written, kDisplay);
}

// The fields a title may come from are the record's character program
// fields, offered again when its fields change; a title from a field not
// offered is told; a window without titles offers no source to choose.
TEST_F(PropertiesWindowTest, ATitlesFieldsAreTheRecordsCharacterProgramFields) {
  openText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A          R TITLED                    WINDOW(&TTLN 2 8 40)\n"
           "     A                                      WDWTITLE((*TEXT &TTLA))\n"
           "     A                                      WDWTITLE((*TEXT 'Plain') *BOTTOM)\n"
           "     A            TTLA          20A  P\n"
           "     A            TTLN           3S 0P\n"
           "     A            SHOWN         10A  O  2  2\n"
           "     A          R BARE                      WINDOW(2 2 8 40)\n"
           "     A                                  2  2'Nothing'\n");
  showWindow(reinterpret_cast<anynode*>(record("TITLED")), 0);
  pump();
  auto* titles = page<WindowTitlePage>(pageid::windowTitle);
  ASSERT_NE(titles, nullptr);
  ASSERT_EQ(titles->field().count(), 1u);
  EXPECT_EQ(titles->field().itemText(0).str(), "TTLA");
  EXPECT_TRUE(titles->source(WindowTitlePage::byFieldId).isSelected());
  EXPECT_EQ(titles->field().text().str(), "TTLA");
  EXPECT_EQ(window().infoText().str(), "");
  // The field goes: no longer offered, and the title that names it is told.
  AnyNode(reinterpret_cast<anynode*>(field("TITLED", "TTLA"))).logicallyDelete(reinterpret_cast<anynode*>(record("TITLED")), 1);
  pump();
  EXPECT_EQ(titles->field().count(), 0u);
  titles->list().select(1);
  pump();
  titles->list().select(0);
  pump();
  EXPECT_EQ(titles->field().text().str(), "TTLA");
  EXPECT_EQ(window().infoText().str(), formatted(24403, "TTLA", "TITLED"));
  closeWindow();

  showWindow(reinterpret_cast<anynode*>(record("BARE")), 0);
  pump();
  titles = page<WindowTitlePage>(pageid::windowTitle);
  ASSERT_NE(titles, nullptr);
  EXPECT_EQ(titles->list().count(), 0u);
  EXPECT_FALSE(titles->source(WindowTitlePage::byTextId).isEnabled());
  EXPECT_FALSE(titles->source(WindowTitlePage::byFieldId).isEnabled());
  EXPECT_EQ(titles->text().text().str(), "");
}

// Display attributes given by a program-to-system field: shown in field
// mode, changed to values, and values changed to a field of the record.
TEST_F(PropertiesWindowTest, DisplayAttributesComeFromValuesOrAProgramField) {
  open("dspf/STATUSB.dds");  // L1STS DSPATR(&L1ATR), L3STS 81 DSPATR(BL)
  showWindow(reinterpret_cast<anynode*>(field("BOARD", "L1STS")), 0);
  pump();
  auto* attributes = page<DisplayAttributesPage>(pageid::displayAttributes);
  ASSERT_NE(attributes, nullptr);
  ASSERT_EQ(attributes->list().count(), 1u);
  EXPECT_EQ(attributes->list().itemText(0).str(), "DSPATR(&L1ATR)");
  attributes->list().select(0);
  pump();
  EXPECT_TRUE(attributes->byField().isSelected());
  EXPECT_EQ(attributes->attributeField().text().str(), "L1ATR");
  EXPECT_TRUE(attributes->attributeField().isEnabled());
  keep("props-attributes-field.png");
  // To values: HI instead of the field.
  attributes->byValue().click();
  pump();
  attributes->displayGroup().box(0x0004)->click();
  pump();
  ASSERT_TRUE(attributes->button(DisplayAttributesPage::changeId).isEnabled());
  attributes->button(DisplayAttributesPage::changeId).click();
  pump();
  EXPECT_NE(linesWith(source(), "L1STS").find("DSPATR(HI)"), std::string::npos) << source();

  // And back to the field (the program field must serve a keyword): the
  // first program field comes first; an empty name is refused.
  attributes->byField().click();
  pump();
  EXPECT_EQ(attributes->attributeField().text().str(), "L1ATR");
  attributes->attributeField().setText(IString(""));
  attributes->button(DisplayAttributesPage::changeId).click();
  pump();
  EXPECT_NE(linesWith(source(), "L1STS").find("DSPATR(HI)"), std::string::npos);
  attributes->attributeField().setText(IString("l1atr"));
  attributes->button(DisplayAttributesPage::changeId).click();
  pump();
  const std::string written = source();
  EXPECT_NE(linesWith(written, "L1STS").find("DSPATR(&L1ATR)"), std::string::npos) << written;
  closeWindow();
  client.reset();
  loadText(written, kDisplay);
}

}  // namespace

namespace {

// A database field's column headings: lines shown from COLHDG, a changed
// line written when left, an apostrophe doubled, an emptied line taken out
// where the others keep their places (the only line kept, emptied), an
// empty earlier line reused, the box making and removing the keyword.
TEST_F(PropertiesWindowTest, ColumnHeadingsAreEditedLineByLine) {
  open("pf/ORDHDR.dds", kPhysical);
  // The COLHDG of the field's lines in the source (empty without one).
  auto headingsOf = [this](const char* name) {
    std::istringstream in(source());
    std::string line, found;
    bool inField = false;
    while (std::getline(in, line)) {
      const std::string nameArea = line.size() > 18 ? line.substr(18, 10) : std::string();
      const std::string trimmed = nameArea.substr(0, nameArea.find(' '));
      if (!nameArea.empty() && nameArea.find_first_not_of(' ') != std::string::npos) inField = trimmed == name;
      if (line.size() > 16 && line[16] != ' ') inField = false;  // a record or key line
      const size_t at = line.find("COLHDG(");
      if (inField && at != std::string::npos) found = line.substr(at);
    }
    while (!found.empty() && found.back() == ' ') found.pop_back();
    return found;
  };
  showWindow(reinterpret_cast<anynode*>(field("ORDHREC", "OHORD")), 0);
  pump();
  auto* headings = page<DatabaseFieldPage>(pageid::databaseField);
  ASSERT_NE(headings, nullptr);
  EXPECT_TRUE(headings->headingsBox().isSelected());
  EXPECT_EQ(headings->line(0).text().str(), "Order");
  EXPECT_EQ(headings->line(1).text().str(), "Number");
  EXPECT_EQ(headings->line(2).text().str(), "");
  keep("props-columnheadings.png");

  struct Case {
    int line;
    const char* typed;
    const char* written;
    const char* shownSecond;  // the second line as the page shows it after
  } const cases[] = {
      {1, "No.", "COLHDG('Order' 'No.')", "No."},
      {2, "Main", "COLHDG('Order' 'No.' 'Main')", "No."},
      {0, "Cust's", "COLHDG('Cust''s' 'No.' 'Main')", "No."},
      // The emptied middle line goes; the third moves up.
      {1, "", "COLHDG('Cust''s' 'Main')", "Main"},
      {1, "", "COLHDG('Cust''s')", ""},
      // The only line stays, emptied; a line typed below it takes its place.
      {0, "", "COLHDG('')", ""},
      {1, "Two", "COLHDG('Two')", ""},
      {1, "Second", "COLHDG('Two' 'Second')", "Second"},
      {0, "One", "COLHDG('One' 'Second')", "Second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + " " + c.typed);
    headings->line(c.line).setText(IString(c.typed));
    leave(headings->line(c.line));
    EXPECT_EQ(headingsOf("OHORD"), c.written) << source();
    EXPECT_EQ(headings->line(1).text().str(), c.shownSecond);
  }
  // A third line behind an empty second parameter takes its place.
  headings->line(1).setText(IString(""));
  leave(headings->line(1));
  KeywordNode(FieldNode(field("ORDHREC", "OHORD")).findKeyword(TK_PF_COLHDG))
      .createParameter(static_cast<par_type>(PAR_CHAR_LITERAL), "''", 0);
  headings->line(2).setText(IString("Cust's"));
  leave(headings->line(2));
  EXPECT_EQ(headingsOf("OHORD"), "COLHDG('One' 'Cust''s')");
  EXPECT_EQ(headings->line(1).text().str(), "Cust's") << "shown where it stands";
  // The box takes the keyword away; checked again, the name is the heading.
  headings->headingsBox().click();
  pump();
  EXPECT_EQ(headingsOf("OHORD"), "");
  EXPECT_FALSE(headings->line(0).isEnabled());
  headings->headingsBox().click();
  pump();
  EXPECT_EQ(headingsOf("OHORD"), "COLHDG('OHORD')");
  EXPECT_TRUE(headings->line(0).isEnabled());

  // A field without headings gets its name as the first line.
  showWindow(reinterpret_cast<anynode*>(field("ORDHREC", "OHTIME")), 0);
  pump();
  headings = page<DatabaseFieldPage>(pageid::databaseField);
  ASSERT_NE(headings, nullptr);
  EXPECT_FALSE(headings->headingsBox().isSelected());
  headings->headingsBox().click();
  pump();
  EXPECT_EQ(headingsOf("OHTIME"), "COLHDG('OHTIME')");
  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kPhysical);  // verifies with no error
}

}  // namespace

namespace {

// Which checks exclude which: a value in one disables the others it does
// not go with; floating point fields take no ranges, double-byte fields no
// modulus or name check; CHKMSGID only applies to a check with a value.
TEST(ValidityEnabling, ChecksThatExcludeEachOtherAreDisabled) {
  using P = ValidityCheckingPage;
  using H = P::Holding;
  struct Case {
    const char* what;
    unsigned type;
    bool physical;
    H held;
    bool modulus, name, comp, range, values, message;
  } const cases[] = {
      {"nothing held", FT_PACKED, true, H{}, true, true, true, true, true, false},
      {"COMP held", FT_PACKED, true, H{false, false, true}, true, false, true, false, false, true},
      {"RANGE held", FT_ZONED, true, H{false, false, false, true}, true, false, false, true, false, true},
      {"VALUES held", FT_CHARACTER, true, H{false, false, false, false, true}, false, false, false, false, true, true},
      {"name held", FT_CHARACTER, true, H{true}, false, true, false, false, false, true},
      {"M10F held", FT_ZONED, true, H{false, true}, true, false, true, true, false, false},
      {"M10 held", FT_ZONED, true, H{false, true, false, false, false, true}, true, false, true, true, false, true},
      {"float", FT_FLOAT_SINGLE, true, H{}, true, true, false, false, false, false},
      {"float ignores a COMP", FT_FLOAT_DOUBLE, false, H{false, false, true}, true, true, false, false, false, false},
      {"physical date", FT_DATE, true, H{}, true, true, false, false, false, false},
      {"display date", FT_DATE, false, H{}, true, true, true, true, true, false},
      {"double-byte", FT_DBCS_CAPABLE, true, H{}, false, false, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const P::Enabling on = P::enabling(c.type, c.physical, c.held);
    EXPECT_EQ(on.modulus, c.modulus);
    EXPECT_EQ(on.name, c.name);
    EXPECT_EQ(on.comp, c.comp);
    EXPECT_EQ(on.range, c.range);
    EXPECT_EQ(on.values, c.values);
    EXPECT_EQ(on.message, c.message);
  }
}

// Values of the two double-byte kinds take their literal forms: a graphic
// field's values G' with the shift marks (typed plain or as the literal), a
// double-byte capable field's quoted; COMP as VALUES.
TEST_F(PropertiesWindowTest, DoubleByteValuesTakeTheirLiteralForms) {
  loadText(
      "     A          R NAMEREC\n"
      "     A            NAMEG         10G\n"
      "     A            NAMEO         10O\n",
      kPhysical);
  openFrame();
  const std::string so(1, DString::shiftOut), si(1, DString::shiftIn);
  const struct {
    const char* field;
    bool comp;
    const char* typed;
    std::string written;
  } cases[] = {
      {"NAMEG", false, "AB", "G'" + so + "AB" + si + "'"},
      {"NAMEG", false, "G'CD'", "G'" + so + "CD" + si + "'"},
      {"NAMEG", true, "EF", "G'" + so + "EF" + si + "'"},
      {"NAMEO", false, "AB", "'AB'"},
      {"NAMEO", true, "O'K", "'O''K'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    showWindow(reinterpret_cast<anynode*>(field("NAMEREC", c.field)), 0);
    pump();
    ValidityCheckingPage* checks = page<ValidityCheckingPage>(pageid::validityChecking);
    ASSERT_NE(checks, nullptr);
    tokens token = TK_PF_VALUES;
    if (c.comp) {
      // The values go first, so that COMP may be given.
      while (checks->valuesList().count()) {
        checks->valuesList().select(0);
        checks->valuesRemove().click();
        pump();
      }
      EXPECT_EQ(checks->valuesList().count(), 0u);
      EXPECT_TRUE(checks->compOperator().isEnabled());
      // The value typed, then the operator chosen.
      checks->compValue().setText(IString(c.typed));
      checks->compOperator().select(1);  // NE
      token = TK_PF_COMP;
    } else {
      checks->valuesList().deselectAll();
      checks->valueEntry().setText(IString(c.typed));
      checks->valuesAdd().click();
    }
    pump();
    ND_Keyword* k = QryKwdForEdit(field("NAMEREC", c.field), token, 1, nullptr);
    ASSERT_NE(k, nullptr) << window().infoText().str() << source();
    ND_Parm* last = k->firstParm;
    while (last && last->next) last = last->next;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(parameterText(last), c.written);
  }
}

// The validity checks of database fields edited on their page: values in
// the field's form, refused when they do not fit, CHECK's values in one
// keyword; the source verifies again.
TEST_F(PropertiesWindowTest, ValidityChecksAreEditedInTheFieldsForm) {
  open("pf/ITEMMAST.dds", kPhysical);
  auto keywordLine = [this](const char* name, const char* keyword) {
    std::istringstream in(source());
    std::string line, found;
    bool inField = false;
    while (std::getline(in, line)) {
      const std::string nameArea = line.size() > 18 ? line.substr(18, 10) : std::string();
      if (nameArea.find_first_not_of(' ') != std::string::npos) inField = nameArea.substr(0, nameArea.find(' ')) == name;
      if (line.size() > 16 && line[16] != ' ') inField = false;
      const size_t at = line.find(std::string(keyword) + "(");
      if (inField && at != std::string::npos) found = line.substr(at, line.find_last_not_of(' ') + 1 - at);
    }
    return found;
  };
  auto open38 = [this](const char* name) {
    showWindow(reinterpret_cast<anynode*>(field("ITEMREC", name)), 0);
    pump();
    return page<ValidityCheckingPage>(pageid::validityChecking);
  };
  // A packed price with COMP(GE 0): the compare shown, range, values and the
  // name check off while it holds.
  ValidityCheckingPage* checks = open38("ITMPRC");
  ASSERT_NE(checks, nullptr);
  EXPECT_TRUE(checks->compBox().isSelected());
  // The operators alone, in their order.
  ASSERT_EQ(checks->compOperator().count(), 8u);
  EXPECT_EQ(checks->compOperator().itemText(0).str(), "EQ");
  EXPECT_EQ(checks->compOperator().itemText(7).str(), "GE");
  EXPECT_EQ(checks->compOperator().selection(), 7u);  // GE
  EXPECT_EQ(checks->compValue().text().str(), "0");
  EXPECT_FALSE(checks->rangeLow().isEnabled());
  EXPECT_FALSE(checks->valuesList().isEnabled());
  EXPECT_FALSE(checks->nameList().isEnabled());
  keep("props-validity.png");
  checks->compValue().setText(IString("12.5"));
  leave(checks->compValue());
  EXPECT_EQ(keywordLine("ITMPRC", "COMP"), "COMP(GE 12.5)") << source();
  // A letter in a number is refused and nothing changes.
  checks->compValue().setText(IString("12x"));
  leave(checks->compValue());
  EXPECT_GT(window().infoText().length(), 0u);
  EXPECT_EQ(keywordLine("ITMPRC", "COMP"), "COMP(GE 12.5)");
  // Its box cleared: the compare goes, its operator and value stay shown
  // and the others come back; checked again, the same compare is back.
  checks->compBox().click();
  pump();
  EXPECT_EQ(keywordLine("ITMPRC", "COMP"), "");
  EXPECT_EQ(checks->compOperator().selection(), 7u);
  EXPECT_EQ(checks->compValue().text().str(), "12.5");
  checks->compBox().click();
  pump();
  EXPECT_EQ(keywordLine("ITMPRC", "COMP"), "COMP(GE 12.5)");
  checks->compBox().click();
  pump();
  EXPECT_EQ(keywordLine("ITMPRC", "COMP"), "");
  EXPECT_TRUE(checks->rangeLow().isEnabled());
  EXPECT_TRUE(checks->valuesList().isEnabled());
  EXPECT_TRUE(checks->nameList().isEnabled());
  checks->rangeLow().setText(IString("1"));
  leave(checks->rangeLow());
  EXPECT_EQ(keywordLine("ITMPRC", "RANGE"), "") << "one end is no range";
  checks->rangeHigh().setText(IString("999"));
  leave(checks->rangeHigh());
  EXPECT_EQ(keywordLine("ITMPRC", "RANGE"), "RANGE(1 999)") << source();
  EXPECT_FALSE(checks->compOperator().isEnabled());
  // RANGE by its box: cleared, the keyword goes and the ends stay shown;
  // checked again, the same range is back.
  EXPECT_TRUE(checks->rangeSwitch().isSelected());
  checks->rangeSwitch().click();
  pump();
  EXPECT_EQ(keywordLine("ITMPRC", "RANGE"), "");
  EXPECT_EQ(checks->rangeLow().text().str() + " " + checks->rangeHigh().text().str(), "1 999");
  EXPECT_TRUE(checks->compOperator().isEnabled());
  checks->rangeSwitch().click();
  pump();
  EXPECT_EQ(keywordLine("ITMPRC", "RANGE"), "RANGE(1 999)") << source();

  // VALUES as a list: added behind the selected value (at the end without
  // one), removed, moved up and down; character values are quoted, an
  // apostrophe doubled; too long refused with the list as it was.
  checks = open38("ITMCLS");  // 3A VALUES('RAW' 'FIN' 'SUB' 'SRV')
  ASSERT_NE(checks, nullptr);
  auto valuesText = [this] {
    for (void* k = QryFirst(field("ITEMREC", "ITMCLS"), NT_KEYWORD); k; k = QryNxt(k))
      if (static_cast<ND_Keyword*>(k)->token == TK_PF_VALUES && !(static_cast<ND_Keyword*>(k)->nodeFlags & ND_DROPPED))
        return KeywordNode(static_cast<ND_Keyword*>(k)).asText().str();
    return std::string();
  };
  auto listed = [&checks] {
    std::string out;
    for (unsigned long i = 0; i < checks->valuesList().count(); ++i)
      out += (out.empty() ? "" : " ") + checks->valuesList().itemText(i).str();
    return out;
  };
  EXPECT_EQ(listed(), "'RAW' 'FIN' 'SUB' 'SRV'");
  // VALUES by its box: cleared, the keyword goes and the list stays.
  checks->valuesSwitch().click();
  pump();
  EXPECT_EQ(valuesText(), "");
  EXPECT_EQ(listed(), "'RAW' 'FIN' 'SUB' 'SRV'");
  checks->valuesSwitch().click();
  pump();
  EXPECT_EQ(valuesText(), "VALUES('RAW' 'FIN' 'SUB' 'SRV')");
  EXPECT_TRUE(checks->valuesAdd().isEnabled());
  EXPECT_FALSE(checks->valuesRemove().isEnabled());  // nothing selected
  EXPECT_FALSE(checks->valuesChange().isEnabled());
  const struct {
    const char* what;
    long select;  // -1: none
    const char* typed;
    IPushButton& (ValidityCheckingPage::*button)();
    const char* keyword;
  } steps[] = {
      {"added at the end", -1, "O'K", &ValidityCheckingPage::valuesAdd, "VALUES('RAW' 'FIN' 'SUB' 'SRV' 'O''K')"},
      {"added behind the selected", 0, "'NEW'", &ValidityCheckingPage::valuesAdd,
       "VALUES('RAW' 'NEW' 'FIN' 'SUB' 'SRV' 'O''K')"},
      {"removed", 2, "", &ValidityCheckingPage::valuesRemove, "VALUES('RAW' 'NEW' 'SUB' 'SRV' 'O''K')"},
      {"changed", 1, "'NEU'", &ValidityCheckingPage::valuesChange, "VALUES('RAW' 'NEU' 'SUB' 'SRV' 'O''K')"},
      {"changed back", 1, "NEW", &ValidityCheckingPage::valuesChange, "VALUES('RAW' 'NEW' 'SUB' 'SRV' 'O''K')"},
      {"moved up", 4, "", &ValidityCheckingPage::valuesUp, "VALUES('RAW' 'NEW' 'SUB' 'O''K' 'SRV')"},
      {"moved down", 0, "", &ValidityCheckingPage::valuesDown, "VALUES('NEW' 'RAW' 'SUB' 'O''K' 'SRV')"},
      {"too long refused", -1, "LONGER", &ValidityCheckingPage::valuesAdd, "VALUES('NEW' 'RAW' 'SUB' 'O''K' 'SRV')"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    window().clearMessage();
    if (step.select >= 0) checks->valuesList().select(static_cast<unsigned long>(step.select));
    else checks->valuesList().deselectAll();
    pump();
    checks->valueEntry().setText(IString(step.typed));
    (checks->*step.button)().click();
    pump();
    EXPECT_EQ(valuesText(), step.keyword) << source();
  }
  EXPECT_GT(window().infoText().length(), 0u);
  EXPECT_EQ(checks->valueEntry().text().str(), "LONGER");  // kept to be mended
  // The value moved stays selected; the last one cannot go further down.
  checks->valuesList().select(3);
  pump();
  checks->valuesDown().click();
  pump();
  EXPECT_EQ(checks->valuesList().selection(), 4u);
  EXPECT_FALSE(checks->valuesDown().isEnabled());
  // Enter in the entry adds the value typed.
  checks->valuesList().deselectAll();
  checks->valueEntry().setText(IString("ZZZ"));
  pressEnter(checks->valueEntry());
  pump();
  EXPECT_EQ(valuesText(), "VALUES('NEW' 'RAW' 'SUB' 'SRV' 'O''K' 'ZZZ')");
  EXPECT_EQ(checks->valueEntry().text().str(), "");

  // CHECK's values in one keyword: AB kept, ME added.
  checks = open38("ITMNBR");  // CHECK(AB)
  ASSERT_NE(checks, nullptr);
  EXPECT_TRUE(checks->singleCheck(0).isSelected());
  checks->singleCheck(1).click();
  pump();
  EXPECT_EQ(keywordLine("ITMNBR", "CHECK"), "CHECK(AB ME)") << source();
  checks->singleCheck(0).click();
  pump();
  EXPECT_EQ(keywordLine("ITMNBR", "CHECK"), "CHECK(ME)");
  // The modulus check by its box, its list holding the codes alone: the
  // first code until another is chosen; cleared, the code chosen stays
  // shown and the name check, which it excluded, comes back.
  ASSERT_EQ(checks->modulusList().count(), 4u);
  ASSERT_EQ(checks->nameList().count(), 2u);
  EXPECT_EQ(checks->nameList().itemText(0).str(), "VN");
  EXPECT_FALSE(checks->modulusBox().isSelected());
  checks->modulusBox().click();
  pump();
  EXPECT_EQ(keywordLine("ITMNBR", "CHECK"), "CHECK(ME M10)");
  EXPECT_FALSE(checks->nameBox().isEnabled());
  checks->modulusList().select(3);
  pump();
  EXPECT_EQ(keywordLine("ITMNBR", "CHECK"), "CHECK(ME M11F)");
  checks->modulusBox().click();
  pump();
  EXPECT_EQ(keywordLine("ITMNBR", "CHECK"), "CHECK(ME)");
  EXPECT_EQ(checks->modulusList().selection(), 3u);
  EXPECT_TRUE(checks->nameBox().isEnabled());

  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kPhysical);  // verifies with no error
}

}  // namespace

namespace {

// SFLMODE and SFLCSRRRN name a hidden field of the control record: an
// existing one of the kind, or a new one made under the name typed; a field
// of another kind is refused; the box takes the keyword away.
TEST_F(PropertiesWindowTest, TheSubfileReturnFieldsNameAHiddenFieldOfTheirKind) {
  open("dspf/INVHIST.dds");  // INVCTL: SFLMODE(&SFMODE), SFMODE 1A H
  showWindow(reinterpret_cast<anynode*>(record("INVSFL")), 0);
  pump();
  auto* keys = page<SubfileControlPage>(pageid::subfile);
  ASSERT_NE(keys, nullptr);
  enum { cursor = 0, mode = 1 };
  EXPECT_TRUE(keys->returnBox(mode).isSelected());
  EXPECT_EQ(keys->returnName(mode).text().str(), "SFMODE");
  EXPECT_FALSE(keys->returnBox(cursor).isSelected());
  EXPECT_FALSE(keys->returnName(cursor).isEnabled());
  keep("props-subfile-returns.png");

  // SFLCSRRRN on: a new field under the proposed name.
  keys->returnBox(cursor).click();
  pump();
  EXPECT_NE(linesWith(source(), "SFLCSRRRN(&$NEW$CRRN$)"), "") << source();
  EXPECT_NE(linesWith(source(), "$NEW$CRRN$     5S 0H"), "") << source();
  EXPECT_EQ(keys->returnName(cursor).text().str(), "$NEW$CRRN$");
  // A typed name of another field of the kind, and of a field of another kind.
  keys->returnName(cursor).setText(IString("relrec"));
  leave(keys->returnName(cursor));
  EXPECT_NE(linesWith(source(), "SFLCSRRRN(&RELREC)"), "") << source();
  EXPECT_NE(linesWith(source(), "RELREC         5S 0H"), "") << source();
  keys->returnName(cursor).setText(IString("SFMODE"));
  leave(keys->returnName(cursor));
  EXPECT_GT(window().infoText().length(), 0u);
  EXPECT_NE(linesWith(source(), "SFLCSRRRN(&RELREC)"), "");
  keys->returnName(cursor).setText(IString("9BAD"));
  leave(keys->returnName(cursor));
  EXPECT_NE(linesWith(source(), "SFLCSRRRN(&RELREC)"), "");
  // SFLMODE off.
  keys->returnBox(mode).click();
  pump();
  EXPECT_EQ(linesWith(source(), "SFLMODE"), "");

  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kDisplay);  // verifies with no error
}

}  // namespace

namespace {

// A numeric field's editing: the code chosen in the table, an edit word
// typed in its place, its mask as long as the word, no editing taking them
// all away; the sample follows the field's usage and decimals.
TEST_F(PropertiesWindowTest, TheEditingPageWritesACodeOrAWordWithItsMask) {
  open("dspf/ACCTBAL.dds");
  auto editingOf = [this](const char* name) {
    showWindow(reinterpret_cast<anynode*>(field("ACCTDTL", name)), 0);
    pump();
    return page<FieldEditPage>(pageid::editing);
  };
  // The user picks a code's row in the table.
  auto pick = [this](FieldEditPage& editing, char code) {
    EditCodeTable& table = editing.table();
    editing.choice(FieldEditPage::editCodeId).click();
    for (IContainerObject* row : table.childrenOf(nullptr))
      if (auto* c = dynamic_cast<EditCodeObject*>(row); c && c->code().str() == std::string(1, code)) {
        table.setCursor(row);
        table.deselectAll();
        table.setSelected(row);
      }
    pump();
  };
  // The field's line and its keyword lines (blank up to the keywords).
  auto linesOf = [this](const char* name) {
    std::istringstream in(source());
    std::string line, out;
    bool inField = false;
    while (std::getline(in, line)) {
      const bool continued = line.size() > 44 && line.substr(17, 27).find_first_not_of(' ') == std::string::npos;
      if (!continued) inField = line.size() > 18 && line.substr(18, line.find(' ', 18) - 18) == name;
      if (inField) out += line + "\n";
    }
    return out;
  };
  FieldEditPage* editing = editingOf("CRDLIM");  // 9Y 0B EDTCDE(1)
  ASSERT_NE(editing, nullptr);
  EXPECT_TRUE(editing->choice(FieldEditPage::editCodeId).isSelected());
  EXPECT_EQ(editing->table().currentCode(), '1');
  EXPECT_EQ(editing->sample(), "999999999-");
  ASSERT_NE(editing->maskEntry(), nullptr);
  EXPECT_FALSE(editing->maskEntry()->isEnabled()) << "no mask yet";
  keep("props-editingcode.png");
  pick(*editing, 'J');
  EXPECT_NE(linesOf("CRDLIM").find("EDTCDE(J)"), std::string::npos) << linesOf("CRDLIM");
  // An edit word takes the code's place.
  editing->wordEntry().setText(IString("'   ,   ,   '"));
  editing->choice(FieldEditPage::editWordId).click();
  pump();
  EXPECT_NE(linesOf("CRDLIM").find("EDTWRD('   ,   ,   ')"), std::string::npos) << linesOf("CRDLIM");
  EXPECT_EQ(linesOf("CRDLIM").find("EDTCDE"), std::string::npos);
  ASSERT_TRUE(editing->maskSwitch()->isEnabled());
  // The switch builds the mask from the word.
  editing->maskEntry()->setText(IString("'x'"));
  editing->maskSwitch()->click();
  pump();
  ASSERT_TRUE(editing->maskEntry()->isEnabled());
  // A mask of another length is refused; one as long as the word written.
  editing->maskEntry()->setText(IString("'&&'"));
  leave(*editing->maskEntry());
  EXPECT_GT(window().infoText().length(), 0u);
  EXPECT_NE(linesOf("CRDLIM").find("EDTMSK('   &   &   ')"), std::string::npos) << linesOf("CRDLIM");
  editing->maskEntry()->setText(IString("'&   &      '"));
  leave(*editing->maskEntry());
  EXPECT_NE(linesOf("CRDLIM").find("EDTMSK('&   &      ')"), std::string::npos) << linesOf("CRDLIM");
  // An empty edit word is refused.
  editing->wordEntry().setText(IString(""));
  leave(editing->wordEntry());
  EXPECT_NE(linesOf("CRDLIM").find("EDTWRD"), std::string::npos);

  // A new code keeps the old one's modifier; no editing takes word and mask
  // away.
  editing = editingOf("ADJAMT");  // 7Y 2B EDTCDE(L *)
  ASSERT_NE(editing, nullptr);
  EXPECT_EQ(editing->sample(), "99999.99-");
  pick(*editing, 'K');
  EXPECT_NE(linesOf("ADJAMT").find("EDTCDE(K *)"), std::string::npos) << linesOf("ADJAMT");
  editing = editingOf("PHONE");  // EDTWRD and EDTMSK
  ASSERT_NE(editing, nullptr);
  EXPECT_EQ(editing->maskEntry()->text().str(), "'&   &   &    '");
  editing->choice(FieldEditPage::noEditingId).click();
  pump();
  EXPECT_EQ(linesOf("PHONE").find("EDTWRD"), std::string::npos) << linesOf("PHONE");
  EXPECT_EQ(linesOf("PHONE").find("EDTMSK"), std::string::npos);
  // An output field takes no mask.
  editing = editingOf("ACCTNO");  // 10Y 0O EDTWRD
  ASSERT_NE(editing, nullptr);
  EXPECT_FALSE(editing->maskSwitch()->isEnabled());
  EXPECT_FALSE(editing->maskEntry()->isEnabled());

  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kDisplay);  // verifies with no error

  // The sample by usage and decimals.
  struct Case {
    unsigned type;
    char usage;
    unsigned length, decimals;
    const char* sample;
  } const cases[] = {{FT_ZONED, 'B', 5, 0, "99999-"}, {FT_PACKED, 'I', 5, 2, "333.33-"},
                     {FT_BINARY, 'O', 3, 0, "666-"}, {FT_CHARACTER, 'B', 5, 0, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(FieldEditPage::buildSample(c.type, c.usage, c.length, c.decimals), c.sample) << c.sample;
  // A DATE or TIME constant's sample is today's date or the time, in digits.
  for (const auto& [type, length, digits] : {std::tuple{FT_DATE_CONSTANT, 6u, 6u}, std::tuple{FT_DATE_CONSTANT, 8u, 8u},
                                             std::tuple{FT_TIME_CONSTANT, 6u, 6u}}) {
    const std::string sample = FieldEditPage::buildSample(type, 'O', length, 0);
    EXPECT_EQ(sample.size(), digits) << sample;
    EXPECT_EQ(sample.find_first_not_of("0123456789"), std::string::npos) << sample;
  }
}

}  // namespace

namespace {

TEST(FormatTokens, TheFormatKeywordFollowsTheFileKind) {
  struct Case {
    DDS_TYPES kind;
    unsigned date, time;
  } const cases[] = {{DDS_DSPF, 82, 214}, {DDS_PRTF, 518, 558}, {DDS_PF, 388, 407}, {DDS_LF, 467, 494},
                     {DDS_ICF, 228, 228}};
  for (const Case& c : cases) {
    EXPECT_EQ(FormatCanvas::formatToken(FormatCanvas::date, c.kind), c.date) << c.kind;
    EXPECT_EQ(FormatCanvas::formatToken(FormatCanvas::time, c.kind), c.time) << c.kind;
  }
}

// Each field group's keyword by the design file's kind: a logical file has
// no default value (UNKNOWN), and a kind without keywords of its own takes
// UNKNOWN for every one, not the display file's ids.
TEST(FieldKeywordTokens, EachKeywordFollowsTheFileKind) {
  struct Case {
    DDS_TYPES kind;
    unsigned timeFormat, timeSeparator, dateFormat, dateSeparator, defaultValue;
  } const cases[] = {{DDS_DSPF, 214, 215, 82, 83, 84},      {DDS_PRTF, 558, 559, 518, 519, 522},
                     {DDS_PF, 407, 408, 388, 389, 391},     {DDS_LF, 494, 495, 467, 468, 228},
                     {DDS_ICF, 228, 228, 228, 228, 228}};
  for (const Case& c : cases) {
    EXPECT_EQ(fieldKeywordToken(FieldKeyword::timeFormat, c.kind), c.timeFormat) << c.kind;
    EXPECT_EQ(fieldKeywordToken(FieldKeyword::timeSeparator, c.kind), c.timeSeparator) << c.kind;
    EXPECT_EQ(fieldKeywordToken(FieldKeyword::dateFormat, c.kind), c.dateFormat) << c.kind;
    EXPECT_EQ(fieldKeywordToken(FieldKeyword::dateSeparator, c.kind), c.dateSeparator) << c.kind;
    EXPECT_EQ(fieldKeywordToken(FieldKeyword::defaultValue, c.kind), c.defaultValue) << c.kind;
  }
}

// A date or time field's format page: the separator only for the formats
// that have one, and gone when the format changes to one without.
TEST_F(PropertiesWindowTest, DateAndTimeFormatsTakeASeparatorOnlyWhereTheyHaveOne) {
  open("pf/ORDHDR.dds", kPhysical);
  auto linesOf = [this](const char* name) {
    std::istringstream in(source());
    std::string line, out;
    bool inField = false;
    while (std::getline(in, line)) {
      const bool continued = line.size() > 44 && line.substr(17, 27).find_first_not_of(' ') == std::string::npos;
      if (!continued) inField = line.size() > 18 && line.substr(18, line.find(' ', 18) - 18) == name;
      if (inField) out += line + "\n";
    }
    return out;
  };
  showWindow(reinterpret_cast<anynode*>(field("ORDHREC", "OHDATE")), 0);  // DATFMT(*ISO)
  pump();
  // The basics page is the first tab, in place of the named field's page.
  const Ids dateTabs = tabs();
  ASSERT_FALSE(dateTabs.empty());
  EXPECT_EQ(dateTabs.front(), pageid::dateField);
  EXPECT_EQ(std::count(dateTabs.begin(), dateTabs.end(), pageid::namedField), 0);
  auto* dates = page<DateTimeBasicsPage>(pageid::dateField);
  ASSERT_NE(dates, nullptr);
  EXPECT_NE(dynamic_cast<DateFieldPage*>(dates), nullptr);
  ASSERT_NE(dates->formatCanvas(), nullptr);
  FormatCanvas& date = *dates->formatCanvas();
  EXPECT_EQ(date.formatList().itemText(date.formatList().selection()).str(), "*ISO");
  EXPECT_FALSE(date.separatorList().isEnabled());
  date.formatList().select(4);  // *JUL
  pump();
  EXPECT_NE(linesOf("OHDATE").find("DATFMT(*JUL)"), std::string::npos) << linesOf("OHDATE");
  // *JUL has a separator: its switch is offered, and switched on its list.
  ASSERT_TRUE(date.separatorSwitch().isEnabled());
  EXPECT_FALSE(date.separatorList().isEnabled());
  date.separatorSwitch().click();
  pump();
  EXPECT_NE(linesOf("OHDATE").find("DATSEP(*JOB)"), std::string::npos) << linesOf("OHDATE");
  ASSERT_TRUE(date.separatorList().isEnabled());
  date.separatorList().select(5);  // '/'
  pump();
  EXPECT_NE(linesOf("OHDATE").find("DATSEP('/')"), std::string::npos) << linesOf("OHDATE");
  keep("props-dateformat.png");
  // The field's own page sets the separator beside the format.
  EXPECT_EQ(date.separatorSwitch().position().y(), date.formatSwitch().position().y());
  EXPECT_GT(date.separatorSwitch().position().x(), date.formatList().position().x());
  {
    // Stacked, the separator's switch and list stand below the format's.
    FieldNode node(field("ORDHREC", "OHDATE"));
    DateFormatGroup stacked(dates, node);
    stacked.sizeTo(ISize(600, 200));
    stacked.show();
    pump();
    EXPECT_EQ(stacked.separatorSwitch().position().x(), stacked.formatSwitch().position().x());
    EXPECT_GT(stacked.separatorSwitch().position().y(), stacked.formatSwitch().position().y());
    EXPECT_EQ(stacked.separatorList().position().x(), stacked.formatList().position().x());
  }
  date.formatList().select(5);  // *ISO: the separator goes
  pump();
  EXPECT_EQ(linesOf("OHDATE").find("DATSEP"), std::string::npos) << linesOf("OHDATE");
  EXPECT_FALSE(date.separatorList().isEnabled());

  showWindow(reinterpret_cast<anynode*>(field("ORDHREC", "OHTIME")), 0);  // TIMFMT(*HMS) TIMSEP('.')
  pump();
  auto* times = page<DateTimeBasicsPage>(pageid::timeField);
  ASSERT_NE(times, nullptr);
  EXPECT_NE(dynamic_cast<TimeFieldPage*>(times), nullptr);
  ASSERT_NE(times->formatCanvas(), nullptr);
  FormatCanvas& time = *times->formatCanvas();
  EXPECT_TRUE(time.separatorList().isEnabled());
  EXPECT_EQ(time.separatorList().itemText(time.separatorList().selection()).str(), "'.'");
  time.separatorList().select(2);  // ':'
  pump();
  EXPECT_NE(linesOf("OHTIME").find("TIMSEP(':')"), std::string::npos) << linesOf("OHTIME");
  time.formatList().select(2);  // *ISO
  pump();
  EXPECT_NE(linesOf("OHTIME").find("TIMFMT(*ISO)"), std::string::npos) << linesOf("OHTIME");
  EXPECT_EQ(linesOf("OHTIME").find("TIMSEP"), std::string::npos);
  // The switches: on the field's own page they read plainly; a keyword
  // switched off comes back with its value when switched on again, and the
  // format switched off goes with its separator.
  EXPECT_EQ(time.formatSwitch().text().str(), "Format");
  time.formatList().select(1);  // *HMS
  pump();
  EXPECT_FALSE(time.separatorSwitch().isSelected());
  EXPECT_TRUE(time.separatorSwitch().isEnabled());
  time.separatorSwitch().click();
  pump();
  EXPECT_NE(linesOf("OHTIME").find("TIMSEP(':')"), std::string::npos) << linesOf("OHTIME");
  keep("props-timeformat.png");
  time.formatSwitch().click();
  pump();
  EXPECT_EQ(linesOf("OHTIME").find("TIMFMT"), std::string::npos) << linesOf("OHTIME");
  EXPECT_EQ(linesOf("OHTIME").find("TIMSEP"), std::string::npos) << linesOf("OHTIME");
  EXPECT_FALSE(time.separatorSwitch().isEnabled());
  time.formatSwitch().click();
  pump();
  EXPECT_NE(linesOf("OHTIME").find("TIMFMT(*HMS)"), std::string::npos) << linesOf("OHTIME");
  EXPECT_EQ(linesOf("OHTIME").find("TIMSEP"), std::string::npos) << linesOf("OHTIME");
  EXPECT_TRUE(time.separatorSwitch().isEnabled());
  EXPECT_FALSE(time.separatorSwitch().isSelected());

  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kPhysical);  // verifies with no error
}

// A date field of a display file is as wide as its format: a new format
// gives it the length the source will give it.
TEST_F(PropertiesWindowTest, ADisplayDateFieldTakesTheLengthOfItsFormat) {
  auto* dates = orderDatePage();
  ASSERT_NE(dates, nullptr);
  ND_Field* ordered = field("SHIPDTL", "ORDDAT");
  EXPECT_EQ(FieldNode(ordered).length(), 10u);
  ASSERT_NE(dates->formatCanvas(), nullptr);
  IComboBox& formats = dates->formatCanvas()->formatList();
  const std::pair<const char*, unsigned> cases[] = {{"*MDY", 8}, {"*JUL", 6}, {"*USA", 10}, {"*YMD", 8}};
  for (const auto& [name, length] : cases) {
    unsigned long at = IBaseListControl::notFound;
    for (unsigned long i = 0; i < formats.count(); ++i)
      if (formats.itemText(i).str() == name) at = i;
    ASSERT_NE(at, IBaseListControl::notFound) << name;
    formats.select(at);
    pump();
    EXPECT_EQ(FieldNode(ordered).length(), length) << name;
  }
  EXPECT_EQ(DateTimeBasicsPage::shownSample(IString("  10:30 am ")).str(), "10:30 AM");
  const std::string written = source();
  EXPECT_NE(linesWith(written, "ORDDAT").find("DATFMT(*YMD)"), std::string::npos) << linesWith(written, "ORDDAT");
  closeWindow();
  client.reset();
  loadText(written, kDisplay);
  EXPECT_EQ(FieldNode(field("SHIPDTL", "ORDDAT")).length(), 8u);
}

}  // namespace

namespace {

// A reference field's definition page: dropping the referenced editing and
// checks writes DLTEDT and DLTCHK and takes them away; the format canvases
// are for date and time fields only.
TEST_F(PropertiesWindowTest, AReferenceFieldDropsTheReferencedEditingAndChecks) {
  open("dspf/CUSTREF.dds");  // REF(*LIBL/CUSTMAST)
  showWindow(reinterpret_cast<anynode*>(field("CUSTDSP", "CMBAL")), 0);  // R O 6 18 EDTCDE(J)
  pump();
  auto* definition = page<ReferenceDefinitionPage>(pageid::referenceDefinition);
  ASSERT_NE(definition, nullptr);
  ASSERT_NE(definition->dropEditing(), nullptr);
  ASSERT_NE(definition->dropChecks(), nullptr);
  EXPECT_FALSE(definition->dropEditing()->isSelected());
  EXPECT_FALSE(definition->dateFormat().isEnabled());
  EXPECT_FALSE(definition->timeFormat().isEnabled());
  EXPECT_NE(definition->typeButtons(), nullptr);
  // The length comes from the referenced field: nothing to write here.
  ASSERT_NE(definition->lengthGroup(), nullptr);
  EXPECT_FALSE(definition->lengthGroup()->isEnabled());
  keep("props-referencedefinition.png");
  // What it refers to, on the next page.
  auto* referenced = page<ReferencedFieldPage>(pageid::referencedField);
  ASSERT_NE(referenced, nullptr);
  EXPECT_EQ(referenced->referencedName().text().str(), "CMBAL");
  EXPECT_TRUE(referenced->headings().isVisible());
  EXPECT_EQ(referenced->referencedType().text().str(), "") << "not read from the host";
  keep("props-referencedfield.png");
  window().notebook().turnToPage(pageid::referenceDefinition);
  pump();
  auto cmbal = [this] {
    const std::string text = source();
    const size_t at = text.find("CMBAL");
    return text.substr(at, text.find("CMCRLM") - at);
  };
  definition->dropEditing()->click();
  pump();
  EXPECT_NE(cmbal().find("DLTEDT"), std::string::npos) << cmbal();
  definition->dropChecks()->click();
  pump();
  EXPECT_NE(cmbal().find("DLTCHK"), std::string::npos) << cmbal();
  const std::string written = source();
  definition->dropEditing()->click();
  pump();
  EXPECT_EQ(cmbal().find("DLTEDT"), std::string::npos) << cmbal();
  EXPECT_TRUE(definition->dropChecks()->isSelected());
  closeWindow();
  client.reset();
  loadText(written, kDisplay);  // verifies with no error
}

}  // namespace

namespace {

// A reference field's own page: its name and usage written, its position
// shown; the reference stays.
TEST_F(PropertiesWindowTest, AReferenceFieldsNameAndUsageAreWrittenOnItsPage) {
  open("dspf/CUSTREF.dds");
  showWindow(reinterpret_cast<anynode*>(field("CUSTDSP", "SLSREP")), 0);  // R B 8 18 REFFLD(CMSREP)
  pump();
  auto* reference = page<ReferenceBasicsPage>(pageid::reference);
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->nameEntry().text().str(), "SLSREP");
  ASSERT_NE(reference->positionGroup(), nullptr);
  // The place stands beside the name and the usage, from the name's row
  // down, and within the page.
  ASSERT_NE(reference->usageButtons(), nullptr);
  const IRectangle place = reference->positionGroup()->rect(), usage = reference->usageButtons()->rect(),
                   name = reference->nameEntry().parent()->rect();
  EXPECT_GE(place.minX(), std::max(usage.maxX(), name.maxX()));
  EXPECT_EQ(place.minY(), name.minY());
  EXPECT_LE(place.maxX(), reference->size().width());
  EXPECT_LT(usage.minY(), place.maxY());
  keep("props-reference.png");
  reference->nameEntry().setText(IString("SALESREP"));
  leave(reference->nameEntry());
  EXPECT_NE(linesWith(source(), "SALESREP").find("R        B  8 18REFFLD(CMSREP)"), std::string::npos) << source();
  // A name another field has is refused.
  reference->nameEntry().setText(IString("CMNAME"));
  leave(reference->nameEntry());
  EXPECT_EQ(linesWith(source(), "CMNAME").find("REFFLD(CMSREP)"), std::string::npos);
  ASSERT_NE(reference->usageButtons()->button('O'), nullptr);
  reference->usageButtons()->button('O')->click();
  pump();
  EXPECT_NE(linesWith(source(), "SALESREP").find("R        O  8 18"), std::string::npos) << source();
  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kDisplay);  // verifies with no error
}

}  // namespace

namespace {

// A database reference changed on page 14: typed names are written as
// REFFLD when the last of the four controls is left; a browsed choice is
// taken whole or not at all; the source verifies again.
TEST_F(PropertiesWindowTest, ADatabaseReferenceIsTypedOrBrowsedOnItsPage) {
  open("dspf/CUSTREF.dds");  // REF(*LIBL/CUSTMAST)
  IString browsed;
  dbBrowser::setHostServices({[] { return 1u; }, [&browsed](int, IWindow*) { return browsed; }});
  showWindow(reinterpret_cast<anynode*>(field("CUSTDSP", "CMCUST")), 0);  // R O 4 18
  pump();
  auto* reference = page<ReferenceBasicsPage>(pageid::reference);
  ASSERT_NE(reference, nullptr);
  ASSERT_NE(reference->libraryBox(), nullptr);
  EXPECT_EQ(reference->sourceRecordBox(), nullptr);
  EXPECT_EQ(reference->libraryBox()->text().str(), "*LIBL");
  EXPECT_EQ(reference->fileEntry()->text().str(), "CUSTMAST");
  EXPECT_EQ(reference->fieldBox()->text().str(), "CMCUST");
  EXPECT_TRUE(reference->browseButton()->isEnabled());
  keep("props-databasereference.png");
  auto cmcust = [this] { return linesWith(joinedSource(), "CMCUST"); };

  // A lower-case library with blanks is taken in capitals, first in the list.
  reference->libraryBox()->setText(IString("  mylib  "));
  leave(*reference->libraryBox());
  EXPECT_EQ(reference->libraryBox()->text().str(), "MYLIB");
  EXPECT_EQ(reference->libraryBox()->itemText(0).str(), "MYLIB");
  EXPECT_NE(cmcust().find("REFFLD(CMCUST MYLIB/CUSTMAST)"), std::string::npos) << source();
  reference->recordBox()->setText(IString("custrec"));
  leave(*reference->recordBox());
  EXPECT_NE(cmcust().find("REFFLD(CUSTREC/CMCUST MYLIB/CUSTMAST)"), std::string::npos) << source();
  EXPECT_TRUE(reference->fileEntry()->isEnabled());  // the extraction has ended
  // A file entry emptied keeps the reference's file and shows it again.
  reference->fileEntry()->setText(IString("  "));
  leave(*reference->fileEntry());
  EXPECT_EQ(reference->fileEntry()->text().str(), "CUSTMAST");
  EXPECT_NE(cmcust().find("REFFLD(CUSTREC/CMCUST MYLIB/CUSTMAST)"), std::string::npos) << source();

  // A name that is no host name is refused: the source keeps the reference.
  reference->fieldBox()->setText(IString("CM+CUST"));
  leave(*reference->fieldBox());
  EXPECT_NE(cmcust().find("REFFLD(CUSTREC/CMCUST MYLIB/CUSTMAST)"), std::string::npos) << source();
  EXPECT_NE(CommonView::frameMessage().str().find("CM+CUST"), std::string::npos) << CommonView::frameMessage().str();

  // Browse results: only a whole library/file/record/field after the alias.
  const char* refused[] = {"", "MYLIB/SLSMAST/SLSREC/SMREP", "SYS1>MYLIB/SLSMAST/SMREP"};
  for (const char* r : refused) {
    SCOPED_TRACE(r);
    browsed = IString(r);
    reference->browseButton()->click();
    pump();
    EXPECT_EQ(reference->libraryBox()->text().str(), "MYLIB");
    EXPECT_NE(cmcust().find("REFFLD(CUSTREC/CMCUST MYLIB/CUSTMAST)"), std::string::npos) << source();
  }
  browsed = IString("SYS1>SALES/SLSMAST/SLSREC/SMREP");
  reference->browseButton()->click();
  pump();
  EXPECT_EQ(reference->libraryBox()->text().str(), "SALES");
  // The extraction went without a hard error: the field takes the name of
  // the field it now refers to.
  EXPECT_NE(joinedSource().find("SMREP     R        O  4 18REFFLD(SLSREC/SMREP SALES/SLSMAST)"), std::string::npos)
      << source();
  const std::string written = source();
  dbBrowser::setHostServices({});
  closeWindow();
  client.reset();
  loadText(written, kDisplay);  // verifies with no error
  EXPECT_EQ(DBReferenceField(field("CUSTDSP", "SMREP")).DBFile().str(), "SLSMAST");
}

// A record list that cannot be read for the library and file typed on the
// page names those, not the ones the field refers to still.
TEST_F(PropertiesWindowTest, AFailedRecordListNamesTheLibraryAndFileTyped) {
  open("dspf/CUSTREF.dds");  // REF(*LIBL/CUSTMAST)
  dbBrowser::setHostServices({[] { return 1u; }, nullptr});
  showWindow(reinterpret_cast<anynode*>(field("CUSTDSP", "CMCUST")), 0);
  pump();
  auto* reference = page<ReferenceBasicsPage>(pageid::reference);
  ASSERT_NE(reference, nullptr);
  reference->libraryBox()->setText(IString("OTHLIB"));
  reference->fileEntry()->setText(IString("OTHFILE"));
  reference->recordBox()->showList();
  pump();
  const std::string told = window().infoText().str();
  EXPECT_NE(told.find("OTHLIB/OTHFILE"), std::string::npos) << told;
  EXPECT_EQ(told.find("CUSTMAST"), std::string::npos) << told;
  dbBrowser::setHostServices({});
}

// The four names of a database reference are checked as they are typed:
// a refused name is marked and told, a good one plain, and the library and
// file the file's REF keyword names stand out; a name the host's list does
// not hold is refused. Nothing is written while typing.
TEST_F(PropertiesWindowTest, ADatabaseReferencesNamesAreCheckedAsTheyAreTyped) {
  open("dspf/CUSTREF.dds");  // REF(*LIBL/CUSTMAST)
  dbBrowser::setHostServices({});
  showWindow(reinterpret_cast<anynode*>(field("CUSTDSP", "CMCUST")), 0);
  pump();
  auto* reference = page<ReferenceBasicsPage>(pageid::reference);
  ASSERT_NE(reference, nullptr);
  const std::string before = source();
  const uint32_t white = IColor(IColor::white).asRGBLong(), marked = IColor(IColor::blue).asRGBLong();
  // Shown as read: the REF keyword's library and file.
  EXPECT_NE(reference->libraryBox()->backgroundColor().asRGBLong(), white);
  EXPECT_NE(reference->libraryBox()->backgroundColor().asRGBLong(), marked);
  EXPECT_EQ(reference->fieldBox()->backgroundColor().asRGBLong(), white);
  // The host's lists of records and fields.
  reference->recordBox()->addAsLast(IString("CUSTREC"));
  reference->fieldBox()->addAsLast(IString("CMCUST"));
  reference->fieldBox()->addAsLast(IString("CMNAME"));
  enum Shade { plain, refused, fromREF };
  struct Typed {
    IWindow* control;
    const char* text;
    unsigned long message;  // 0: the message line is cleared
    Shade shade;
  } typed[] = {
      {reference->libraryBox(), "1LIB", vkmsg::kNameFirstCharacter, refused},
      {reference->libraryBox(), "  mylib ", 0, plain},
      {reference->libraryBox(), "*libl", 0, fromREF},
      {reference->fileEntry(), "", vkmsg::kNameRequired, refused},
      {reference->fileEntry(), "slsmast", 0, plain},
      {reference->fileEntry(), "custmast", 0, fromREF},
      {reference->recordBox(), "OTHER", 24402, refused},
      {reference->recordBox(), "custrec", 0, plain},
      {reference->fieldBox(), "CMNONE", 24403, refused},
      {reference->fieldBox(), "cmname", 0, plain},
  };
  for (const Typed& t : typed) {
    SCOPED_TRACE(t.text);
    if (auto* box = dynamic_cast<IComboBox*>(t.control)) box->setText(IString(t.text));
    else static_cast<IEntryField*>(t.control)->setText(IString(t.text));
    pump();
    std::string upper = t.text;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    upper.erase(0, upper.find_first_not_of(' '));
    upper.erase(upper.find_last_not_of(' ') + 1);
    std::string told = t.message ? formatted(t.message, upper) : std::string();
    if (const size_t at = told.find("%2"); at != std::string::npos) told.replace(at, 2, "CUSTREC");
    EXPECT_EQ(window().infoText().str(), told);
    const uint32_t shown = t.control->backgroundColor().asRGBLong();
    if (t.shade == fromREF) {
      EXPECT_NE(shown, white);
      EXPECT_NE(shown, marked);
    } else {
      EXPECT_EQ(shown, t.shade == refused ? marked : white);
    }
  }
  EXPECT_EQ(source(), before);
  // A refused library beside the file the REF keyword names.
  reference->libraryBox()->setText(IString("1LIB"));
  keep("props-referencenames.png");
}

// A page opened on a database reference already written offers the host's
// records and fields as their lists open; a record picked lists its fields;
// a character no name may hold is refused as it is typed.
// A host that lists one record and its two fields.
class ListingHost : public HostListSource {
 public:
  std::vector<std::string> lines;
  int open(const std::string&, unsigned long, const std::string& text) override {
    lines = text.find("RCDNAME(") == std::string::npos ? std::vector<std::string>{"CUSTREC"}
                                                         : std::vector<std::string>{"CMCUST", "CMNAME"};
    return 0;
  }
  int read(std::string& line) override {
    if (lines.empty()) return 260;
    line = lines.front();
    lines.erase(lines.begin());
    return 0;
  }
  void close() override {}
};

TEST_F(PropertiesWindowTest, ADatabaseReferencesListsFillAsTheyOpen) {
  open("dspf/CUSTREF.dds");  // REF(*LIBL/CUSTMAST)
  ListingHost host;
  setHostListSource(&host, "SYS1");
  hostFileWithLists::instance().clear();
  dbBrowser::setHostServices({[] { return 1u; }, nullptr});
  showWindow(reinterpret_cast<anynode*>(field("CUSTDSP", "CMCUST")), 0);
  pump();
  auto* reference = page<ReferenceBasicsPage>(pageid::reference);
  ASSERT_NE(reference, nullptr);
  const std::string before = source();
  EXPECT_EQ(reference->helpId(), 28063u);
  EXPECT_EQ(reference->recordBox()->count(), 0u);
  reference->recordBox()->showList();
  pump();
  ASSERT_GT(reference->recordBox()->count(), 0u);
  const unsigned long at = reference->recordBox()->locateText(IString("CUSTREC"));
  ASSERT_NE(at, IBaseListControl::notFound);
  EXPECT_EQ(reference->fieldBox()->count(), 0u);
  reference->recordBox()->select(at);
  pump();
  EXPECT_NE(reference->fieldBox()->locateText(IString("CMNAME")), IBaseListControl::notFound);
  // The field list opened on its own reads the record's fields too.
  reference->fieldBox()->removeAll();
  reference->fieldBox()->showList();
  pump();
  EXPECT_NE(reference->fieldBox()->locateText(IString("CMCUST")), IBaseListControl::notFound);
  // Typed characters: each offered to its control's check.
  struct Key {
    IWindow* control;
    const char* before;
    char typed;
    bool eaten;
  } keys[] = {
      {reference->fileEntry(), "", '1', true},  {reference->fileEntry(), "CUST", '+', true},
      {reference->fileEntry(), "CUST", 'M', false}, {reference->libraryBox(), "", '*', false},
      {reference->fieldBox(), "CM", '-', true},  {reference->fieldBox(), "CM", 'X', false},
  };
  for (const Key& k : keys) {
    SCOPED_TRACE(std::string(k.before) + k.typed);
    window().clearMessage();
    IWindow* target = k.control;
    if (auto* box = dynamic_cast<IComboBox*>(k.control)) {
      box->setText(IString(k.before));
      box->setCursorPosition(std::string(k.before).size());
    } else {
      auto* entry = static_cast<IEntryField*>(k.control);
      entry->setText(IString(k.before));
      entry->setCursorPosition(std::string(k.before).size());
    }
    IEvent key(target, IMessageId::character, static_cast<unsigned long>(static_cast<unsigned char>(k.typed)), 0);
    EXPECT_EQ(target->dispatch(key), k.eaten);
    EXPECT_EQ(window().infoText().str().empty(), !k.eaten) << window().infoText().str();
  }
  EXPECT_EQ(source(), before);
  dbBrowser::setHostServices({});
  setHostListSource(nullptr, "");
  hostFileWithLists::instance().clear();
}

// Without a host server the browse button stays off.
TEST_F(PropertiesWindowTest, WithoutAHostServerTheReferenceIsNotBrowsed) {
  open("dspf/CUSTREF.dds");
  dbBrowser::setHostServices({});
  showWindow(reinterpret_cast<anynode*>(field("CUSTDSP", "SLSREP")), 0);
  pump();
  auto* reference = page<ReferenceBasicsPage>(pageid::reference);
  ASSERT_NE(reference, nullptr);
  EXPECT_FALSE(reference->browseButton()->isEnabled());
  EXPECT_EQ(reference->fieldBox()->text().str(), "CMSREP");
  reference->fileEntry()->setText(IString("slsmast"));
  leave(*reference->fileEntry());
  EXPECT_EQ(reference->recordBox()->count(), 0u);  // no host to list the records
  EXPECT_NE(joinedSource().find("REFFLD(CMSREP *LIBL/SLSMAST)"), std::string::npos) << source();
}

// A customer header and its lines; LINCUST refers to the header's number.
const char* const kCustomerLines =
    "     A                                      DSPSIZ(24 80 *DS3)\n"
    "     A          R CUSTHDR\n"
    "     A            CUSTNO         6S 0O  2  2\n"
    "     A            CUSTNM        30A  O  2 10\n"
    "     A          R CUSTLIN\n"
    "     A            LINQTY         5S 0B  3  2\n"
    "     A            LINCUST   R        O  4  2REFFLD(CUSTHDR/CUSTNO *SRC)\n"
    "     A            LINNOTE       10A  B  5  2\n";

// The field a source reference names went from its record (renamed): the
// page says so and shows the record's first field.
TEST_F(PropertiesWindowTest, ASourceReferenceToAFieldGoneFromItsRecordIsTold) {
  openText(kCustomerLines);  // LINCUST REFFLD(CUSTHDR/CUSTNO *SRC)
  FieldNode(field("CUSTHDR", "CUSTNO")).setName(IString("CUSTID"), 1);
  showWindow(reinterpret_cast<anynode*>(field("CUSTLIN", "LINCUST")), 0);
  pump();
  auto* reference = page<ReferenceBasicsPage>(pageid::reference);
  ASSERT_NE(reference, nullptr);
  ASSERT_NE(reference->fieldList(), nullptr);
  // (The other tabs, built after this one, start with an empty message line.)
  reference->refreshPage(1025, nullptr);
  EXPECT_EQ(window().infoText().str(), RString(24016).str().substr(2));
  EXPECT_EQ(reference->fieldList()->selection(), 0u);
  // The first candidate's name is offered; nothing is written for it.
  EXPECT_EQ(reference->referencedName()->text().str(), "CUSTID");
  EXPECT_NE(linesWith(source(), "LINCUST").find("REFFLD(CUSTHDR/CUSTNO *SRC)"), std::string::npos) << source();
}

// The field referred to renamed while the page shows: a record or field of
// the file back or gone has the page look for it again and say it is gone;
// other changes do not.
TEST_F(PropertiesWindowTest, ASourceReferenceIsCheckedAgainWhenRecordsOrFieldsComeAndGo) {
  openText(kCustomerLines);  // LINCUST REFFLD(CUSTHDR/CUSTNO *SRC)
  showWindow(reinterpret_cast<anynode*>(field("CUSTLIN", "LINCUST")), 0);
  pump();
  auto* reference = page<ReferenceBasicsPage>(pageid::reference);
  ASSERT_NE(reference, nullptr);
  FieldNode(field("CUSTHDR", "CUSTNO")).setName(IString("CUSTID"), 1);
  const struct {
    MNotifier::ChangeId id;
    bool told;
  } cases[] = {{1070, false}, {1062, false}, {1039, true}, {1041, true}, {1052, true}, {1059, true}};
  for (const auto& c : cases) {
    window().clearMessage();
    reference->refreshPage(c.id, nullptr);
    EXPECT_EQ(window().infoText().str(), c.told ? RString(24016).str().substr(2) : "") << c.id;
    EXPECT_EQ(reference->referencedName()->text().str(), c.told ? "CUSTID" : "CUSTNO") << c.id;
  }
  EXPECT_NE(linesWith(source(), "LINCUST").find("REFFLD(CUSTHDR/CUSTNO *SRC)"), std::string::npos) << source();
}

// A reference within the source: the record chosen lists its fields, a
// field picked is written; a record the file lacks is refused.
TEST_F(PropertiesWindowTest, ASourceReferencePicksARecordAndOneOfItsFields) {
  openText(kCustomerLines);
  showWindow(reinterpret_cast<anynode*>(field("CUSTLIN", "LINCUST")), 0);
  pump();
  auto* reference = page<ReferenceBasicsPage>(pageid::reference);
  ASSERT_NE(reference, nullptr);
  EXPECT_NE(dynamic_cast<SourceReferencePage*>(reference), nullptr);
  ASSERT_NE(reference->sourceRecordBox(), nullptr);
  EXPECT_EQ(reference->libraryBox(), nullptr);
  EXPECT_EQ(reference->sourceRecordBox()->count(), 2u);
  EXPECT_EQ(reference->sourceRecordBox()->text().str(), "CUSTHDR");
  EXPECT_EQ(reference->referencedName()->text().str(), "CUSTNO");
  ASSERT_EQ(reference->fieldList()->count(), 2u);
  keep("props-sourcereference.png");
  EXPECT_EQ(FieldNode(field("CUSTLIN", "LINCUST")).length(), 6u);
  reference->fieldList()->select(1);  // CUSTNM
  pump();
  EXPECT_EQ(reference->referencedName()->text().str(), "CUSTNM");
  EXPECT_NE(linesWith(source(), "LINCUST").find("REFFLD(CUSTHDR/CUSTNM *SRC)"), std::string::npos) << source();
  // The field takes the attributes of the field it now refers to.
  EXPECT_EQ(FieldNode(field("CUSTLIN", "LINCUST")).length(), 30u);
  EXPECT_EQ(FieldNode(field("CUSTLIN", "LINCUST")).fieldType(), FieldNode(field("CUSTHDR", "CUSTNM")).fieldType());
  EXPECT_EQ(FieldNode(field("CUSTLIN", "LINCUST")).fieldShift(), 'A');
  // A field's name typed, in any letter case: its line is selected as it
  // is typed, the reference written once the entry is left; a name the
  // record does not list is told and written by nothing.
  EXPECT_FALSE(reference->referencedName()->isReadOnly());
  reference->referencedName()->setText(IString("custno"));
  pump();
  EXPECT_EQ(reference->fieldList()->selection(), 0u);
  EXPECT_NE(linesWith(source(), "LINCUST").find("REFFLD(CUSTHDR/CUSTNM *SRC)"), std::string::npos) << source();
  leave(*reference->referencedName());
  EXPECT_NE(linesWith(source(), "LINCUST").find("REFFLD(CUSTHDR/CUSTNO *SRC)"), std::string::npos) << source();
  EXPECT_EQ(FieldNode(field("CUSTLIN", "LINCUST")).length(), 6u);
  pump();  // the other pages take the new reference
  reference->referencedName()->setText(IString("NOSUCH"));
  pump();
  EXPECT_NE(window().infoText().str().find("NOSUCH"), std::string::npos) << window().infoText().str();
  EXPECT_EQ(reference->fieldList()->selection(), 0u);
  leave(*reference->referencedName());
  EXPECT_NE(linesWith(source(), "LINCUST").find("REFFLD(CUSTHDR/CUSTNO *SRC)"), std::string::npos) << source();
  reference->fieldList()->select(1);  // CUSTNM again
  pump();
  EXPECT_NE(linesWith(source(), "LINCUST").find("REFFLD(CUSTHDR/CUSTNM *SRC)"), std::string::npos) << source();
  // A record the file does not have: message, nothing written.
  reference->sourceRecordBox()->setText(IString("nosuch"));
  leave(*reference->sourceRecordBox());
  // The record's name is in the message, on the page's window.
  EXPECT_NE(window().infoText().str().find("no record NOSUCH"), std::string::npos) << window().infoText().str();
  keep("props-sourcereference-norecord.png");
  EXPECT_NE(linesWith(source(), "LINCUST").find("REFFLD(CUSTHDR/CUSTNM *SRC)"), std::string::npos) << source();
  // No record at all: a name is asked for.
  reference->sourceRecordBox()->setText(IString(" "));
  leave(*reference->sourceRecordBox());
  EXPECT_EQ(window().infoText().str(), RString(24009).str().substr(2));
  EXPECT_NE(linesWith(source(), "LINCUST").find("REFFLD(CUSTHDR/CUSTNM *SRC)"), std::string::npos) << source();
  // Its own record: only the fields before it. CUSTNM is not among them:
  // told, and the first one taken.
  reference->sourceRecordBox()->setText(IString("custlin"));
  leave(*reference->sourceRecordBox());
  ASSERT_EQ(reference->fieldList()->count(), 1u);
  EXPECT_EQ(reference->fieldList()->itemText(0).str(), "LINQTY     5     S");
  EXPECT_EQ(reference->fieldList()->selection(), 0u);
  EXPECT_EQ(reference->referencedName()->text().str(), "LINQTY");
  EXPECT_EQ(window().infoText().str(), RString(24016).str().substr(2));
  EXPECT_NE(linesWith(source(), "LINCUST").find("REFFLD(CUSTLIN/LINQTY *SRC)"), std::string::npos) << source();
  EXPECT_EQ(FieldNode(field("CUSTLIN", "LINCUST")).length(), 5u);
  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kDisplay);
}

// The page's own help and record entry width; an extraction's result is
// shown as the notice carries it (or the line cleared), and a field picked
// from the list clears an earlier message even when nothing changes.
TEST_F(PropertiesWindowTest, ASourceReferenceShowsExtractionResultsAndPicksClearTheMessage) {
  openText(kCustomerLines);  // LINCUST REFFLD(CUSTHDR/CUSTNO *SRC)
  showWindow(reinterpret_cast<anynode*>(field("CUSTLIN", "LINCUST")), 0);
  pump();
  auto* reference = page<ReferenceBasicsPage>(pageid::reference);
  ASSERT_NE(reference, nullptr);
  ASSERT_NE(reference->sourceRecordBox(), nullptr);
  EXPECT_EQ(reference->helpId(), 28062u);
  IComboBox& records = *reference->sourceRecordBox();
  EXPECT_GE(records.minimumSize().width(), records.font().textWidth(IString("NNNNNNNNNN")));
  const IString failed =
      SourceReferenceField(field("CUSTLIN", "LINCUST")).messageOfExtraction(ExtractReturnCode(9));
  ASSERT_TRUE(failed.length());
  MNotifier::MNotificationData hard(nullptr, 1056, reinterpret_cast<void*>(std::uintptr_t{9}));
  reference->refreshPage(1056, &hard);
  EXPECT_EQ(window().infoText().str(), failed.str());
  MNotifier::MNotificationData fine(nullptr, 1055, nullptr);
  reference->refreshPage(1055, &fine);
  EXPECT_EQ(window().infoText().str(), "");
  // The field already referred to picked again: nothing to write, the old
  // message goes all the same.
  reference->fieldList()->deselectAll();
  pump();
  window().setInfoText(IString("earlier"), 1);
  reference->fieldList()->select(0);  // CUSTNO
  pump();
  EXPECT_EQ(window().infoText().str(), "");
  EXPECT_NE(linesWith(source(), "LINCUST").find("REFFLD(CUSTHDR/CUSTNO *SRC)"), std::string::npos) << source();
}

}  // namespace

namespace {

TEST(ReferencedFieldTexts, LengthsAndEditing) {
  struct Length {
    unsigned length, decimals;
    const char* shown;
  };
  for (const Length& c : {Length{7, 2, "7.2"}, Length{7, 0, "7"}, Length{31, 0, "31"}, Length{15, 15, "15.15"}})
    EXPECT_EQ(ReferencedFieldPage::lengthText(c.length, c.decimals).str(), c.shown);
  struct Editing {
    const char* word;
    char code, modifier;
    const char* shown;
  };
  const Editing editings[] = {{"", 'Z', '*', "EDTCDE(Z *)"},
                              {"", '1', ' ', "EDTCDE(1)"},
                              {"", 'J', '$', "EDTCDE(J $)"},
                              {"' ,   ,  0.  '", 'J', ' ', "' ,   ,  0.  '"},  // the word wins
                              {"", ' ', ' ', ""},
                              {"", '\0', '\0', ""}};
  for (const Editing& c : editings) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(ReferencedFieldPage::editingText(c.word, c.code, c.modifier).str(), c.shown);
  }
}

// A field referring to one of the same source: page 16 shows what it takes
// over, read from the design; no column headings for a source reference.
TEST_F(PropertiesWindowTest, TheReferencedFieldPageShowsWhatIsTakenOver) {
  openText(
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R ORDHDR\n"
      "     A            ORDAMT         7Y 2B  2  2EDTCDE(J)\n"
      "     A                                      RANGE(0 99999)\n"
      "     A                                      TEXT('Order amount')\n"
      "     A          R ORDLIN\n"
      "     A            LINAMT    R        B  3  2REFFLD(ORDHDR/ORDAMT *SRC)\n");
  showWindow(reinterpret_cast<anynode*>(field("ORDLIN", "LINAMT")), 0);
  pump();
  window().notebook().turnToPage(pageid::referencedField);
  pump();
  auto* referenced = page<ReferencedFieldPage>(pageid::referencedField);
  ASSERT_NE(referenced, nullptr);
  EXPECT_EQ(referenced->referencedName().text().str(), "ORDAMT");
  EXPECT_EQ(referenced->referencedLength().text().str(), "7.2");
  EXPECT_EQ(referenced->referencedType().text().str(), "Zoned");  // 7Y 2: numeric only
  EXPECT_EQ(referenced->referencedText().text().str(), "Order amount");
  EXPECT_EQ(referenced->referencedEditing().text().str(), "EDTCDE(J)");
  ASSERT_EQ(referenced->validityChecks().count(), 1u);
  EXPECT_NE(referenced->validityChecks().itemText(0).str().find("RANGE"), std::string::npos);
  EXPECT_FALSE(referenced->headings().isVisible());
  EXPECT_TRUE(referenced->referencedName().isReadOnly());
  // The taken-over texts show in the fixed font, the name in the page's.
  const IString fixed = CommonView::defaultFixedFont().name();
  for (IWindow* shown : std::initializer_list<IWindow*>{&referenced->referencedText(), &referenced->referencedEditing(),
                                                        &referenced->headings(), &referenced->validityChecks()})
    EXPECT_EQ(shown->font().name(), fixed);
  EXPECT_NE(referenced->referencedName().font().name(), fixed);
  keep("props-referencedfield-source.png");
  // Only a full refresh reads the reference again.
  referenced->referencedLength().setText(IString("x"));
  referenced->refreshPage(1064, nullptr);
  EXPECT_EQ(referenced->referencedLength().text().str(), "x");
  referenced->refreshPage(1025, nullptr);
  EXPECT_EQ(referenced->referencedLength().text().str(), "7.2");
}

}  // namespace

namespace {

// A physical file's reference field gives itself a CCSID on its definition
// page; a value past 65535 is refused.
TEST_F(PropertiesWindowTest, APhysicalReferenceFieldTakesItsOwnCcsid) {
  open("pf/ORDDTL.dds", kPhysical);  // REF(FLDREF)
  showWindow(reinterpret_cast<anynode*>(field("ORDDREC", "ODITEM")), 0);  // R REFFLD(ITEMNO)
  pump();
  window().notebook().turnToPage(pageid::referenceDefinition);
  pump();
  auto* definition = page<ReferenceDefinitionPage>(pageid::referenceDefinition);
  ASSERT_NE(definition, nullptr);
  CcsidGroup* ccsid = definition->ccsidCanvas();
  ASSERT_NE(ccsid, nullptr);
  EXPECT_EQ(definition->dropEditing(), nullptr);
  EXPECT_FALSE(ccsid->box().isSelected());
  ccsid->box().click();
  pump();
  auto oditem = [this] { return linesFrom("ODITEM", "ODQTY"); };
  EXPECT_NE(oditem().find("CCSID(65535)"), std::string::npos) << source();
  ccsid->value().setText(IString("70000"));
  leave(ccsid->value());
  EXPECT_NE(oditem().find("CCSID(65535)"), std::string::npos) << source();
  ccsid->value().setText(IString("01208"));
  leave(ccsid->value());
  EXPECT_NE(oditem().find("CCSID(1208)"), std::string::npos) << source();
  keep("props-referencedefinition-pf.png");
  reloadWritten(kPhysical);
}

// A field's CCSID with its second value: the value changed on the page
// keeps the second one; the second has a switch and a spin button of its
// own, up to 3564.
TEST_F(PropertiesWindowTest, AFieldsCcsidKeepsAndEditsItsSecondValue) {
  openText(
      "     A                                      REF(FLDREF)\n"
      "     A          R ORDDREC                   TEXT('Order detail')\n"
      "     A            ODITEM    R               REFFLD(ITEMNO)\n"
      "     A                                      CCSID(13488 10)\n"
      "     A            ODQTY     R               REFFLD(QTY)\n",
      kPhysical);
  auto* definition = pageFor<ReferenceDefinitionPage>(field("ORDDREC", "ODITEM"), pageid::referenceDefinition);
  ASSERT_NE(definition, nullptr);
  CcsidGroup* ccsid = definition->ccsidCanvas();
  ASSERT_NE(ccsid, nullptr);
  ASSERT_NE(ccsid->frame(), nullptr);
  ASSERT_NE(ccsid->secondSwitch(), nullptr);
  auto* secondBox = static_cast<ICheckBox*>(ccsid->secondSwitch()->control()->control());
  ISpinButton& second = *ccsid->secondValue()->spin();
  EXPECT_TRUE(ccsid->box().isSelected());
  EXPECT_EQ(ccsid->value().text().str(), "13488");
  EXPECT_TRUE(secondBox->isSelected());
  EXPECT_EQ(second.value(), 10);
  auto oditem = [this] { return linesFrom("ODITEM", "ODQTY"); };
  ccsid->value().setText(IString("1200"));
  leave(ccsid->value());
  EXPECT_NE(oditem().find("CCSID(1200 10)"), std::string::npos) << source();
  second.spinTo(20);
  leave(second);
  EXPECT_NE(oditem().find("CCSID(1200 20)"), std::string::npos) << source();
  secondBox->click();
  pump();
  EXPECT_NE(oditem().find("CCSID(1200)"), std::string::npos) << source();
  // Switched on again, it comes back with the count it had.
  secondBox->click();
  pump();
  EXPECT_NE(oditem().find("CCSID(1200 20)"), std::string::npos) << source();
  EXPECT_EQ(second.upper(), 3564);
  keep("props-referencedefinition-ccsid.png");
  reloadWritten(kPhysical);
}

// A named field's CCSID changed on its Basics page keeps the second value.
TEST_F(PropertiesWindowTest, ANamedFieldsCcsidChangedKeepsItsSecondValue) {
  openText(
      "     A          R PFREC\n"
      "     A            PNAME         10G\n"
      "     A                                      CCSID(13488 10)\n"
      "     A            PCODE          5A\n",
      kPhysical);
  auto* basics = pageFor<BasicsFieldPage>(field("PFREC", "PNAME"), pageid::namedField);
  ASSERT_NE(basics, nullptr);
  CcsidGroup* ccsid = basics->ccsidCanvas();
  ASSERT_NE(ccsid, nullptr);
  EXPECT_EQ(ccsid->value().text().str(), "13488");
  ccsid->value().setText(IString("1200"));
  leave(ccsid->value());
  EXPECT_NE(linesFrom("PNAME", "PCODE").find("CCSID(1200 10)"), std::string::npos) << source();
  reloadWritten(kPhysical);
}

}  // namespace

namespace {

// A physical file's reference field names its alias and allows null values
// on its reference page; DFT(*NULL) goes with ALWNULL and comes back with it.
TEST_F(PropertiesWindowTest, APhysicalReferenceFieldsPageWritesItsAliasAndAllowNull) {
  openText(
      "     A                                      REF(FLDREF)\n"
      "     A          R ORDDREC                   TEXT('Order detail')\n"
      "     A            ODORD     R               REFFLD(ORDNO)\n"
      "     A            ODITEM    R               REFFLD(ITEMNO)\n"
      "     A                                      ALWNULL\n"
      "     A                                      DFT(*NULL)\n"
      "     A            ODQTY     R               REFFLD(QTY)\n",
      kPhysical);
  auto* reference = pageFor<ReferenceBasicsPage>(field("ORDDREC", "ODITEM"), pageid::reference);
  ASSERT_NE(reference, nullptr);
  ASSERT_NE(reference->nameAliasGroup(), nullptr);
  ASSERT_NE(reference->switches(), nullptr);
  IEntryField* alias = reference->nameAliasGroup()->aliasField()->entry();
  kwCheckBox* allowNull = reference->switches()->nullBox();
  EXPECT_TRUE(allowNull->isSelected());
  EXPECT_EQ(alias->text().str(), "");
  auto oditem = [this] { return linesFrom("ODITEM", "ODQTY"); };
  // The alias: typed in lower case, written upper; malformed or taken
  // names are refused with their message and change nothing.
  struct Case {
    const char* typed;
    const char* written;  // in the field's lines, or null: no ALIAS there
    unsigned long message;
  } const cases[] = {
      {"item_number", "ALIAS(ITEM_NUMBER)", 0},
      {"1TEM", "ALIAS(ITEM_NUMBER)", 24948},
      {"ODQTY", "ALIAS(ITEM_NUMBER)", 24018},
      {"", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    alias->setText(IString(c.typed));
    leave(*alias);
    pump();
    if (c.written) {
      EXPECT_NE(oditem().find(c.written), std::string::npos) << source();
    } else {
      EXPECT_EQ(oditem().find("ALIAS"), std::string::npos) << source();
    }
    EXPECT_EQ(window().infoText().length() > 0, c.message != 0) << window().infoText().str();
  }
  alias->setText(IString("ITEM_NUMBER"));
  leave(*alias);
  pump();
  // ALWNULL off takes DFT(*NULL) with it; on again brings it back.
  allowNull->box()->click();
  pump();
  EXPECT_EQ(oditem().find("ALWNULL"), std::string::npos) << source();
  EXPECT_EQ(oditem().find("DFT(*NULL)"), std::string::npos) << source();
  allowNull->box()->click();
  pump();
  EXPECT_NE(oditem().find("ALWNULL"), std::string::npos) << source();
  EXPECT_NE(oditem().find("DFT(*NULL)"), std::string::npos) << source();
  keep("props-reference-pf-alias.png");
  reloadWritten(kPhysical);
}

}  // namespace

namespace {

// The general page's kind-of-data list offers the shifts of the field's
// type (the design tool bar's) and writes the chosen one; a float shift
// re-types the field; a message field keeps its shift.
TEST_F(PropertiesWindowTest, TheKindOfDataListWritesTheFieldsKeyboardShift) {
  open("dspf/ORDHDR.dds");
  ND_Field* whse = field("HEADER", "WHSE");  // 3A B 7 22
  auto* general = pageFor<BasicsFieldPage>(whse, pageid::namedField);
  ASSERT_NE(general, nullptr);
  IComboBox* shift = general->typeButtons().dataTypes();
  ASSERT_NE(shift, nullptr);
  EXPECT_EQ(shift->id(), 447u);
  // A display file's character field: the blank shift and seven letters.
  auto items = [] { return FieldTypeButtons::dataTypeItems(FT_CHARACTER, DDS_DSPF); };
  ASSERT_EQ(shift->count(), 8u);
  EXPECT_EQ(items()[shift->selection()], 10316u);  // "A": the character type's own shift
  std::vector<unsigned long> offered = items();
  auto choose = [&](unsigned long item) {
    const auto at = std::find(offered.begin(), offered.end(), item);
    ASSERT_NE(at, offered.end()) << item;
    shift->select(static_cast<unsigned long>(at - offered.begin()));
    pump();
  };
  auto whseLine = [this] { return linesFrom("WHSE", "\n"); };
  struct Case {
    unsigned item;
    const char* columns;  // length, type and usage as written
  } const cases[] = {
      {10321, "3D  B"},  // digits only
      {10315, "3X  B"},  // alphabetic only
      {0, "3   B"},      // none: the character field's default
  };
  for (const Case& c : cases) {
    choose(c.item);
    EXPECT_NE(whseLine().find(c.columns), std::string::npos) << whseLine();
  }
  keep("props-namedfield-shift.png");
  // A numeric field: the shifts of zoned fields; choosing the float shift
  // makes it a float.
  ND_Field* prior = field("HEADER", "PRIOR");  // 1S 0 B
  general = pageFor<BasicsFieldPage>(prior, pageid::namedField);
  shift = general->typeButtons().dataTypes();
  offered = FieldTypeButtons::dataTypeItems(FieldNode(prior).fieldType(), DDS_DSPF);
  const std::vector<unsigned> toolBar = DesignToolBar::shiftsOf(FieldNode(prior).fieldType(), true);
  EXPECT_EQ(offered, std::vector<unsigned long>(toolBar.begin(), toolBar.end()));
  EXPECT_EQ(shift->count(), offered.size());
  choose(10319);  // numeric only
  EXPECT_NE(linesFrom("PRIOR", "\n").find("1Y 0B"), std::string::npos) << linesFrom("PRIOR", "\n");
  // A message field's shift is fixed (a message field has no position:
  // the field gets its own back after).
  const FieldPosition where(whse);
  FieldNode(whse).setUsage('M');
  general = pageFor<BasicsFieldPage>(whse, pageid::namedField);
  EXPECT_FALSE(general->typeButtons().dataTypes()->isEnabled());
  FieldNode(whse).setUsage('B');
  FieldNode(whse).setPosition(where, 1);
  reloadWritten(kDisplay);
}

// A printer file's character field offers only the shifts a printer file
// has; a physical file's field has none (its shift is the reference shift).
TEST_F(PropertiesWindowTest, PrinterAndPhysicalFilesOfferTheirOwnShifts) {
  open("prtf/INVOICE.dds", kPrinter);
  ND_Field* named = nullptr;
  for (void* r = QryFirst(DDSModel::filePtr(), NT_RECORD); r && !named; r = QryNxt(r))
    for (void* f = QryFirst(r, NT_FIELD); f && !named; f = QryNxt(f))
      if (FieldNode(static_cast<ND_Field*>(f)).fieldType() == FT_CHARACTER &&
          !FieldNode(static_cast<ND_Field*>(f)).isUnnamedConstantField())
        named = static_cast<ND_Field*>(f);
  ASSERT_NE(named, nullptr);
  auto* general = pageFor<BasicsFieldPage>(named, pageid::namedField);
  ASSERT_NE(general, nullptr);
  ASSERT_NE(general->typeButtons().dataTypes(), nullptr);
  EXPECT_EQ(general->typeButtons().dataTypes()->count(), 2u);
  EXPECT_EQ(FieldTypeButtons::dataTypeItems(FT_CHARACTER, DDS_PRTF), (std::vector<unsigned long>{0, 10316}));
  closeWindow();
  client.reset();
  open("pf/CUSTMAST.dds", kPhysical);
  auto* physical = pageFor<BasicsFieldPage>(QryFirst(QryFirst(DDSModel::filePtr(), NT_RECORD), NT_FIELD), pageid::namedField);
  ASSERT_NE(physical, nullptr);
  EXPECT_EQ(physical->typeButtons().dataTypes(), nullptr);
}

}  // namespace

namespace {

// A display file's notebook shows its display sizes on their own page: a
// second size added there reaches the source's DSPSIZ.
TEST_F(PropertiesWindowTest, TheFilesDisplaySizesPageAddsASecondSize) {
  open("dspf/ORDHDR.dds");  // DSPSIZ(24 80 *DS3)
  showWindow(reinterpret_cast<anynode*>(DDSModel::filePtr()), 0);
  pump();
  // A keyword page of the kit's, not a property page: the window on top.
  window().notebook().turnToPage(pageid::displaySizes);
  pump();
  auto* sizes = dynamic_cast<DSPSIZ_KeywordPage*>(window().notebook().topPageWindow());
  ASSERT_NE(sizes, nullptr);
  EXPECT_EQ(tabs(), (Ids{pageid::fileBasics, pageid::displaySizes, pageid::windowBorder, pageid::commandKeys}));
  EXPECT_EQ(sizes->primaryNameEntry().text().str(), "*DS3");
  EXPECT_FALSE(sizes->secondaryCheckBox().isSelected());
  sizes->secondaryCheckBox().click();
  pump();
  sizes->applyButton().click();
  pump();
  EXPECT_NE(linesFrom("DSPSIZ", "\n").find("DSPSIZ(24 80 *DS3 27 132 *DS4)"), std::string::npos) << source();
  keep("props-file-displaysizes.png");
  reloadWritten(kDisplay);
}

// The window follows a field selected on the design page; the page lays
// itself out again (its elements and watches made anew); the value changed
// on the window's page then reaches the model, the drawing and the source.
TEST_F(PropertiesWindowTest, AFieldAnnouncedByTheDesignPageIsEditedAfterThePageIsLaidOutAgain) {
  open("dspf/ORDHDR.dds");
  DesignPage& design = designPageOf("HEADER");
  DesignArea& area = design.area();
  showWindow(reinterpret_cast<anynode*>(record("HEADER")), 0);
  pump();
  clickDesignCell(area, 12, 22);  // REQBY, 20A B
  pump();
  ND_Field* reqby = field("HEADER", "REQBY");
  ASSERT_EQ(window().shownRecord(), reinterpret_cast<anynode*>(reqby));
  design.redraw();
  area.layout();
  pump();
  auto* general = page<BasicsFieldPage>(pageid::namedField);
  ASSERT_NE(general, nullptr);
  ISpinButton& length = general->lengthGroup().length();
  length.spinTo(24);
  leave(length);
  pump();
  EXPECT_EQ(FieldNode(reqby).length(), 24u);
  const DesignGraphic* drawn = area.graphicOf(reqby);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->length, 24);
  EXPECT_NE(linesWith(source(), "REQBY").find("24A  B 12"), std::string::npos) << source();
  reloadWritten(kDisplay);
}

}  // namespace
