// The keyword pages in the properties window, headless: a keyword of a
// display or printer file of the corpus is opened, a parameter is changed as
// a user changes it (text typed and the control left, Enter, a spin ended, a
// box clicked); the keyword in the model and the regenerated source have the
// change and the source verifies again. A refused value keeps the keyword as
// it was and says why.
// (The designs are the corpus of DDS_CORPUS; SHEETPAGES_DIR holds the
// notebook library.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "forms/formclient/websettings/websettings.h"
#include "forms/formshell/settings.h"
#include "forms/formclient/webviews/webeditors.h"
#include "forms/sheetpages/helppages/helppages.h"
#include "forms/sheetpages/helppages/hlpidpage.h"
#include "forms/sheetpages/helppages/hlprcdpage.h"
#include "forms/sheetpages/helppages/objectnamepages.h"
#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/kwpages/basicspages.h"
#include "forms/sheetpages/kwpages/choicefieldpages.h"
#include "forms/sheetpages/kwpages/colorpage.h"
#include "forms/sheetpages/kwpages/configured.h"
#include "forms/sheetpages/kwpages/displaymodepage.h"
#include "forms/sheetpages/kwpages/fldcsrprgpage.h"
#include "forms/sheetpages/kwpages/locationpage.h"
#include "forms/sheetpages/kwpages/namepages.h"
#include "forms/sheetpages/kwpages/optionchoices.h"
#include "forms/sheetpages/kwpages/optionpages.h"
#include "forms/sheetpages/kwpages/printpage.h"
#include "forms/sheetpages/kwpages/slnopage.h"
#include "forms/sheetpages/kwpages/spinkeywordpages.h"
#include "forms/sheetpages/kwpages/tests/kwpagesfixture.h"
#include "forms/sheetpages/kwpages/textpages.h"
#include "forms/sheetpages/kwpages/tokenkeywordpages.h"
#include "forms/sheetpages/kwpages/valuepages.h"
#include "forms/sheetpages/paramguis/threestate.h"
#include "forms/sheetpages/paramguis/valuelists.h"
#include "forms/sheetpages/sets/catalogue.h"
#include "platform/testsupport/testsupport.h"

namespace {

TEST_F(KeywordPagesTest, AMessageTextAndItsOptionalIndicatorAreEditedOnTheErrmsgPage) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  ND_Keyword* errmsg = firstKeyword(field("HEADER", "CUSTNO"), TK_ERRMSG);
  open(errmsg);
  EXPECT_EQ(setName(), "ERRMSG_KeywordPages");
  // Conditioned by 41: the Indicators tab follows the keyword's own.
  EXPECT_EQ(tabs(), (Ids{TK_ERRMSG + 22ul, pageid::optionIndicators}));
  auto* errmsgPage = keywordPage<ERRMSG_KeywordPage>(errmsg);
  ASSERT_NE(errmsgPage, nullptr);
  EXPECT_EQ(errmsgPage->textControl()->text().str(), "Customer not found");
  EXPECT_EQ(errmsgPage->firstFocus(), errmsgPage->textControl());
  EXPECT_TRUE(errmsgPage->parametersCheckBox()->isSelected());
  EXPECT_EQ(errmsgPage->spinControl()->value(), 41);
  keep("kw-errmsg.png");

  // A new text, written when the user leaves the field; the source doubles
  // its apostrophe.
  type(*errmsgPage->textControl(), "Customer's unknown");
  EXPECT_EQ(keywordText(errmsg), " 41 ERRMSG('Customer not found' 41)");
  leave(*errmsgPage->textControl());
  EXPECT_EQ(keywordText(errmsg), " 41 ERRMSG('Customer's unknown' 41)");

  // An emptied text is refused: Enter stores nothing, leaving restores it.
  type(*errmsgPage->textControl(), "");
  EXPECT_EQ(errmsgPage->pendingMessage(), kwpagemsg::kEmptyText);
  EXPECT_GT(window().infoText().length(), 0u);
  pressEnter(*errmsgPage->textControl());
  EXPECT_EQ(keywordText(errmsg), " 41 ERRMSG('Customer's unknown' 41)");
  leave(*errmsgPage->textControl());
  EXPECT_EQ(errmsgPage->textControl()->text().str(), "Customer's unknown");
  EXPECT_EQ(window().infoText().length(), 0u);

  // Indicator 00 is named with the limits and never written; leaving the
  // box brings back the stored one.
  errmsgPage->spinControl()->spinTo(0);
  EXPECT_NE(window().infoText().str().find("99"), std::string::npos) << window().infoText().str();
  leave(*errmsgPage->spinControl());
  EXPECT_EQ(keywordText(errmsg), " 41 ERRMSG('Customer's unknown' 41)");
  EXPECT_EQ(errmsgPage->spinControl()->value(), 41);

  // The indicator: a spin ended writes it; the box takes it away.
  errmsgPage->spinControl()->spinTo(42);
  errmsgPage->spinControl()->sendEvent(IMessageId::button1Up, 0, 0);
  EXPECT_EQ(keywordText(errmsg), " 41 ERRMSG('Customer's unknown' 42)");
  errmsgPage->parametersCheckBox()->click();
  pump();
  EXPECT_EQ(keywordText(errmsg), " 41 ERRMSG('Customer's unknown')");
  EXPECT_FALSE(errmsgPage->spinControl()->isEnabled());

  const std::string written = source();
  EXPECT_NE(written.find(" 41                                  ERRMSG('Customer''s unknown')"), std::string::npos)
      << written;
  reverify();
  EXPECT_EQ(keywordText(firstKeyword(field("HEADER", "CUSTNO"), TK_ERRMSG)), " 41 ERRMSG('Customer's unknown')");
}

TEST_F(KeywordPagesTest, ACommandKeysIndicatorAndTextAreSwitchedTogether) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  ND_Keyword* ca03 = firstKeyword(file, TK_CA03);
  auto* keyPage = openPage<CACF_KeywordPage>(ca03, "CACF_KeywordPages");
  ASSERT_NE(keyPage, nullptr);
  EXPECT_TRUE(keyPage->parametersCheckBox()->isSelected());
  EXPECT_EQ(keyPage->spinControl()->value(), 3);
  EXPECT_EQ(keyPage->textControl()->text().str(), "Exit");
  keep("kw-commandkey.png");

  // Enter writes the indicator; a spin out of its range is refused.
  keyPage->spinControl()->spinTo(7);
  pressEnter(*keyPage->spinControl());
  EXPECT_EQ(keywordText(ca03), "CA03(07 'Exit')");
  // The box off takes both parameters away in one change, on writes the
  // shown ones back.
  keyPage->parametersCheckBox()->click();
  pump();
  EXPECT_EQ(keywordText(ca03), "CA03()");
  EXPECT_FALSE(keyPage->textControl()->isEnabled());
  keyPage->parametersCheckBox()->click();
  pump();
  EXPECT_EQ(keywordText(ca03), "CA03(07 'Exit')");
  type(*keyPage->textControl(), "End of job");
  leave(*keyPage->textControl());
  EXPECT_EQ(keywordText(ca03), "CA03(07 'End of job')");
  const std::string written = source();
  EXPECT_NE(written.find("CA03(07 'End of job')"), std::string::npos) << written;
  reverify();
}

// A value with a double-byte run shows its characters; shown back
// unchanged (another parameter changed) it is written as it was read, and a
// double-byte text typed in its place is held between the shift markers.
TEST_F(KeywordPagesTest, AValueWithADoubleByteRunShowsItsCharacters) {
  const testsupport::ScopedEnv doubleByte("OSTRIN_DBCS", "1");
  loadText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A                                      CA03(03 '\xE7\xB5\x82\xE4\xBA\x86')\n"
           "     A          R PANEL\n"
           "     A                                  1  2'Menu'\n",
           kDisplay);
  ND_Keyword* ca03 = firstKeyword(file, TK_CA03);
  auto* keyPage = openPage<CACF_KeywordPage>(ca03, "CACF_KeywordPages");
  ASSERT_NE(keyPage, nullptr);
  EXPECT_EQ(keyPage->textControl()->text().str(), "\xE7\xB5\x82\xE4\xBA\x86");
  keep("kw-commandkey-dbcs.png");

  keyPage->spinControl()->spinTo(7);
  pressEnter(*keyPage->spinControl());
  EXPECT_NE(source().find("CA03(07 '\xE7\xB5\x82\xE4\xBA\x86')"), std::string::npos) << source();
  type(*keyPage->textControl(), "\xE7\xB5\x82 A");
  leave(*keyPage->textControl());
  EXPECT_EQ(keyPage->textControl()->text().str(), "\xE7\xB5\x82 A");
  EXPECT_NE(source().find("CA03(07 '\xE7\xB5\x82 A')"), std::string::npos) << source();
  reverify();
}

TEST_F(KeywordPagesTest, PrinterSpacingStaysWithinThePage) {
  kind = kPrinter;
  loadCorpus("prtf/INVOICE.dds", kPrinter);
  // A page of 66 lines: no spacing beyond it, whatever the keyword allows.
  file->prtfProps.pageLength = 66;
  ND_Keyword* spacea = firstKeyword(record("INVHDR"), TK_PRTF_SPACEA);
  auto* spacing = openPage<SpinKeywordPage>(spacea, "SPACEA_KeywordPages");
  ASSERT_NE(spacing, nullptr);
  EXPECT_EQ(spacing->spinControl()->value(), 2);
  EXPECT_EQ(spacing->spinControl()->lower(), 0);
  EXPECT_EQ(spacing->spinControl()->upper(), 66);
  keep("kw-spacea.png");

  spacing->spinControl()->spinTo(3);
  spacing->spinControl()->sendEvent(IMessageId::button1Up, 0, 0);
  EXPECT_EQ(keywordText(spacea), "SPACEA(3)");
  const std::string written = source();
  EXPECT_NE(linesWith(written, "SPACEA").find("SPACEA(3)"), std::string::npos) << written;
  reverify();

  // Skipping goes to a line (1 at least), spacing may be none; each page
  // has its own help.
  struct Case {
    const char* recordName;
    tokens token;
    const char* set;
    long lowest, shown;
    unsigned long help;
    const char* written;
  };
  const Case cases[] = {
      {"INVHDR", TK_PRTF_SKIPB, "SKIPB_KeywordPages", 1, 3, 28080, "SKIPB(5)"},
      {"INVADR", TK_PRTF_SPACEB, "SPACEB_KeywordPages", 0, 1, 28078, "SPACEB(5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    loadCorpus("prtf/INVOICE.dds", kPrinter);
    file->prtfProps.pageLength = 66;
    ND_Keyword* k = firstKeyword(record(c.recordName), c.token);
    auto* linesPage = openPage<PrinterLinesKeywordPage>(k, c.set);
    ASSERT_NE(linesPage, nullptr);
    EXPECT_EQ(linesPage->helpId(), c.help);
    EXPECT_EQ(linesPage->spinControl()->value(), c.shown);
    EXPECT_EQ(linesPage->spinControl()->lower(), c.lowest);
    EXPECT_EQ(linesPage->spinControl()->upper(), 66);
    linesPage->spinControl()->spinTo(5);
    linesPage->spinControl()->sendEvent(IMessageId::button1Up, 0, 0);
    EXPECT_EQ(keywordText(k), c.written);
    EXPECT_NE(linesWith(source(), c.recordName).find(c.written), std::string::npos) << source();
    reverify();
  }
}

// A file of both sizes: the message line bound to the second size and
// released keeps that size stored; bound again it takes the first size.
TEST_F(KeywordPagesTest, AReleasedMessageLineKeepsItsSizeUntilBoundAgain) {
  loadText("     A                                      DSPSIZ(*DS3 *DS4)\n"
           "     A                                      MSGLOC(24)\n"
           "     A          R PANEL\n"
           "     A                                  1  2'Panel'\n",
           kDisplay);
  ND_Keyword* msgloc = firstKeyword(file, TK_MSGLOC);
  open(msgloc);
  window().notebook().turnToPage(MSGLOC_LocationPage::pageId);
  pump();
  auto* location = dynamic_cast<MSGLOC_LocationPage*>(window().notebook().topPageWindow());
  ASSERT_NE(location, nullptr);
  location->sizeCheckBox().click();
  pump();
  EXPECT_TRUE(location->smallSizeButton().isSelected());
  location->largeSizeButton().click();
  pump();
  EXPECT_EQ(KeywordNode(msgloc).displaySizeCondition(), KeywordNode::kSecondSize);
  EXPECT_NE(linesWith(source(), "MSGLOC(24)").find("*DS4"), std::string::npos) << source();
  location->sizeCheckBox().click();
  pump();
  EXPECT_EQ(KeywordNode(msgloc).displaySizeCondition(), KeywordNode::kAllSizes);
  EXPECT_EQ(msgloc->condition.dsz, 1);
  EXPECT_EQ(linesWith(source(), "MSGLOC(24)").find("*DS"), std::string::npos) << source();
  EXPECT_FALSE(location->largeSizeButton().isEnabled());
  location->sizeCheckBox().click();
  pump();
  EXPECT_EQ(KeywordNode(msgloc).displaySizeCondition(), KeywordNode::kFirstSize);
  EXPECT_TRUE(location->smallSizeButton().isSelected());
  // A stored size other than the two shows the box set and neither size
  // chosen.
  msgloc->condition.dsz = 2;
  location->refreshPage(1025, nullptr);
  EXPECT_TRUE(location->sizeCheckBox().isSelected());
  EXPECT_FALSE(location->smallSizeButton().isSelected());
  EXPECT_FALSE(location->largeSizeButton().isSelected());
  msgloc->condition.dsz = 0;
  reverify();
}

TEST_F(KeywordPagesTest, TheMessageLineItsDisplaySizeTheHelpKeyAndTheHelpTitleOfAFile) {
  loadCorpus("dspf/CONTRACT.dds", kDisplay);
  ND_Keyword* msgloc = firstKeyword(file, TK_MSGLOC);
  open(msgloc);
  // The message line's location instead of the Indicators page.
  EXPECT_EQ(tabs(), (Ids{TK_MSGLOC + 22ul, MSGLOC_LocationPage::pageId}));
  auto* line = keywordPage<MSGLOC_KeywordPage>(msgloc);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->spinControl()->value(), 24);
  EXPECT_EQ(line->spinControl()->upper(), 28);
  line->spinControl()->spinTo(23);
  pressEnter(*line->spinControl());
  EXPECT_EQ(keywordText(msgloc), "MSGLOC(23)");

  window().notebook().turnToPage(MSGLOC_LocationPage::pageId);
  pump();
  auto* location = dynamic_cast<MSGLOC_LocationPage*>(window().notebook().topPageWindow());
  ASSERT_NE(location, nullptr);
  EXPECT_FALSE(location->sizeCheckBox().isSelected());
  EXPECT_FALSE(location->smallSizeButton().isEnabled());
  // The file knows 24 x 80 only: the box binds the line to it.
  location->sizeCheckBox().click();
  pump();
  EXPECT_EQ(KeywordNode(msgloc).displaySizeCondition(), KeywordNode::kFirstSize);
  EXPECT_TRUE(location->smallSizeButton().isSelected());
  EXPECT_TRUE(location->smallSizeButton().isEnabled());
  EXPECT_FALSE(location->largeSizeButton().isEnabled());
  keep("kw-msgloc-location.png");
  std::string written = source();
  EXPECT_NE(linesWith(written, "MSGLOC(23)").find("*DS3"), std::string::npos) << written;
  location->sizeCheckBox().click();
  pump();
  EXPECT_EQ(KeywordNode(msgloc).displaySizeCondition(), KeywordNode::kAllSizes);
  EXPECT_FALSE(location->smallSizeButton().isEnabled());

  // ALTHELP names one CA key by its number.
  ND_Keyword* altHelp = firstKeyword(file, TK_ALTHELP);
  open(altHelp);
  auto* keyPage = keywordPage<CommandKeyKeywordPage>(altHelp);
  ASSERT_NE(keyPage, nullptr);
  EXPECT_EQ(keyPage->spinControl()->value(), 1);
  EXPECT_TRUE(keyPage->keySelector()->control()->isSelected());
  keyPage->spinControl()->spinTo(4);
  leave(*keyPage->spinControl());
  pump();
  EXPECT_EQ(altHelp->firstParm->parmValue.token, TK_CA04);
  EXPECT_EQ(altHelp->firstParm->parmType, PAR_TOKEN);
  keep("kw-althelp.png");

  // HLPPNLGRP: the module, and the panel group with its library as one
  // qualified name.
  ND_Keyword* panels = firstKeyword(file, TK_HLPPNLGRP);
  open(panels);
  auto* panelsPage = keywordPage<HLPPNLGRP_KeywordPage>(panels);
  ASSERT_NE(panelsPage, nullptr);
  EXPECT_EQ(panelsPage->entry(0)->text().str(), "CONTRACT");
  EXPECT_EQ(panelsPage->entry(1)->text().str(), "");
  EXPECT_EQ(panelsPage->entry(2)->text().str(), "CTRHLP");
  type(*panelsPage->entry(1), "helplib");
  EXPECT_EQ(panelsPage->entry(1)->text().str(), "HELPLIB");
  leave(*panelsPage->entry(1));
  EXPECT_EQ(keywordText(panels), "HLPPNLGRP(CONTRACT HELPLIB/CTRHLP)");
  keep("kw-hlppnlgrp.png");

  // HLPTITLE of the file: a quoted title, no Indicators page.
  ND_Keyword* title = firstKeyword(file, TK_HLPTITLE);
  open(title);
  EXPECT_EQ(tabs(), (Ids{TK_HLPTITLE + 22ul}));
  auto* titlePage = keywordPage<HLPTITLE_KeywordPage>(title);
  ASSERT_NE(titlePage, nullptr);
  EXPECT_EQ(titlePage->textControl()->text().str(), "Contract maintenance");
  type(*titlePage->textControl(), " Contracts ");
  pressEnter(*titlePage->textControl());
  EXPECT_EQ(keywordText(title), "HLPTITLE('Contracts')");
  keep("kw-hlptitle.png");
  written = source();
  EXPECT_NE(written.find("HLPTITLE('Contracts')"), std::string::npos) << written;
  EXPECT_NE(written.find("ALTHELP(CA04)"), std::string::npos) << written;
  EXPECT_NE(written.find("HLPPNLGRP(CONTRACT HELPLIB/CTRHLP)"), std::string::npos) << written;
  reverify();
}

TEST_F(KeywordPagesTest, NamesAreRaisedCheckedAndWrittenAsNames) {
  loadCorpus("dspf/GLINQ.dds", kDisplay);
  // HLPSCHIDX: one qualified name, the library in the first entry.
  ND_Keyword* index = firstKeyword(file, TK_HLPSCHIDX);
  auto* indexPage = openPage<HLPSCHIDX_KeywordPage>(index, "HLPSCHIDX_KeywordPages");
  ASSERT_NE(indexPage, nullptr);
  EXPECT_EQ(indexPage->textControl()->text().str(), "");
  EXPECT_EQ(indexPage->secondTextControl()->text().str(), "GLIDX");
  type(*indexPage->textControl(), "glhelp");
  EXPECT_EQ(indexPage->textControl()->text().str(), "GLHELP");
  leave(*indexPage->textControl());
  EXPECT_EQ(keywordText(index), "HLPSCHIDX(GLHELP/GLIDX)");
  // A name that is none: shown, kept from the keyword, restored on leaving.
  type(*indexPage->secondTextControl(), "9IDX");
  EXPECT_EQ(indexPage->pendingMessage(), kwpagemsg::kInvalidText);
  EXPECT_GT(window().infoText().length(), 0u);
  pressEnter(*indexPage->secondTextControl());
  EXPECT_EQ(keywordText(index), "HLPSCHIDX(GLHELP/GLIDX)");
  leave(*indexPage->secondTextControl());
  EXPECT_EQ(indexPage->secondTextControl()->text().str(), "GLIDX");
  keep("kw-hlpschidx.png");
  std::string written = source();
  EXPECT_NE(written.find("HLPSCHIDX(GLHELP/GLIDX)"), std::string::npos) << written;
  reverify();
}

TEST_F(KeywordPagesTest, TheCursorsRowAndColumnFields) {
  loadCorpus("dspf/ORDLIN.dds", kDisplay);
  ND_Keyword* location = recordKeyword(TK_CSRLOC);
  auto* locationPage = openPage<CSRLOC_KeywordPage>(location, "CSRLOC_KeywordPages");
  ASSERT_NE(locationPage, nullptr);
  EXPECT_EQ(locationPage->helpId(), 28133ul);  // F1 opens the keyword's own panel
  EXPECT_EQ(locationPage->rowEntry()->valueAsText().str(), "SETROW");
  EXPECT_EQ(locationPage->columnEntry()->valueAsText().str(), "SETCOL");
  keep("kw-csrloc.png");
  IComboBox& column = *locationPage->columnEntry()->combo();
  // A character no name takes is refused as it is typed, and named.
  window().clearMessage();
  column.setCursorPosition(column.text().length());
  IEvent key(&column, IMessageId::character, static_cast<unsigned long>('-'), 0);
  EXPECT_TRUE(column.dispatch(key));
  EXPECT_NE(window().infoText().str(), "");
  EXPECT_EQ(column.text().str(), "SETCOL");
  // A name that is none stays out of the keyword; leaving the entry shows
  // the written one again.
  type(column, "1COL");
  leave(column);
  pump();
  EXPECT_EQ(keywordText(location), " 40 CSRLOC(SETROW SETCOL)");
  EXPECT_NE(window().infoText().str(), "");
  EXPECT_EQ(locationPage->columnEntry()->valueAsText().str(), "SETCOL");
  // A field the record lacks: typed in lower case, written in upper case and
  // made a hidden three-digit field of the record.
  type(column, "curcol");
  leave(column);
  pump();
  EXPECT_EQ(keywordText(location), " 40 CSRLOC(SETROW CURCOL)");
  ND_Record* owner = reinterpret_cast<ND_Record*>(AnyNode(reinterpret_cast<anynode*>(location)).parentNode());
  ND_Field* made = QryFldPtr(owner, "CURCOL");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(FieldNode(made).fieldUsage(), 'H');
  EXPECT_EQ(made->length, 3);
  keep("kw-csrloc-changed.png");
  reverify();
  EXPECT_EQ(keywordText(recordKeyword(TK_CSRLOC)), " 40 CSRLOC(SETROW CURCOL)");
}

TEST_F(KeywordPagesTest, AHelpSequenceAndAnAliasAreEditedOnTheirPages) {
  loadCorpus("dspf/SETUPMB.dds", kDisplay);
  ND_Keyword* sequence = firstKeyword(record("SETMAIN"), TK_HLPSEQ);
  open(sequence);
  auto* sequencePage = keywordPage<HLPSEQ_KeywordPage>(sequence);
  ASSERT_NE(sequencePage, nullptr);
  EXPECT_EQ(sequencePage->textControl()->text().str(), "SETGRP");
  EXPECT_EQ(sequencePage->spinControl()->value(), 10);
  EXPECT_FALSE(sequencePage->parametersCheckBox()->isVisible());
  sequencePage->spinControl()->spinTo(20);
  sequencePage->spinControl()->sendEvent(IMessageId::button1Up, 0, 0);
  EXPECT_EQ(keywordText(sequence), "HLPSEQ(SETGRP 20)");
  keep("kw-hlpseq.png");
  reverify();

  loadCorpus("dspf/DATAENT.dds", kDisplay);
  ND_Field* amount = nullptr;
  for (void* r = QryFirst(file, NT_RECORD); r && !amount; r = QryNxt(r)) amount = QryFldPtr(static_cast<ND_Record*>(r), "EAMT");
  ASSERT_NE(amount, nullptr);
  ND_Keyword* alias = firstKeyword(amount, TK_ALIAS);
  auto* aliasPage = openPage<ALIAS_KeywordPage>(alias, "ALIAS_KeywordPages");
  ASSERT_NE(aliasPage, nullptr);
  EXPECT_EQ(aliasPage->textControl()->text().str(), "RECEIPT_AMOUNT");
  // The name of a field beside it is taken: a warning, the alias is written.
  type(*aliasPage->textControl(), "edisc");
  EXPECT_EQ(aliasPage->pendingMessage(), kwpagemsg::kAliasTaken);
  EXPECT_TRUE(aliasPage->pendingIsWarning());
  type(*aliasPage->textControl(), "amount_paid");
  EXPECT_EQ(aliasPage->pendingMessage(), 0u);
  pressEnter(*aliasPage->textControl());
  EXPECT_EQ(keywordText(alias), "ALIAS(AMOUNT_PAID)");
  keep("kw-alias.png");
  const std::string written = source();
  EXPECT_NE(written.find("ALIAS(AMOUNT_PAID)"), std::string::npos) << written;
  reverify();
}

TEST_F(KeywordPagesTest, AHelpIdentifierSkipsTheOnesOtherFieldsUse) {
  loadCorpus("dspf/INVADJ.dds", kDisplay);
  // The constant after the quantity gets identifier 2.
  FieldNode reason(static_cast<ND_Field*>(QryNxt(field("ADJSCR", "AQTY"))));
  ASSERT_EQ(reason.fieldType(), 0);
  KeywordNode(reason.createKeyword(TK_HLPID, 0, nullptr, 0)).createParameter(parameterKind(86), short{2}, 0);
  // The identifier of the constant before the quantity.
  ND_Keyword* hlpid = nullptr;
  for (void* f = QryFirst(record("ADJSCR"), NT_FIELD); f && !hlpid; f = QryNxt(f)) hlpid = firstKeyword(f, TK_HLPID);
  auto* idPage = openPage<HLPID_KeywordPage>(hlpid, "HLPID_KeywordPages");
  ASSERT_NE(idPage, nullptr);
  EXPECT_EQ(idPage->spinControl()->value(), 1);
  ASSERT_EQ(idPage->usedIdsList().count(), 1u);
  EXPECT_EQ(idPage->usedIdsList().itemText(0).str(), "2 - Reason . . . . .");
  keep("kw-hlpid.png");

  // An arrow as the spin button tells it: the arrow, the step, the end.
  ISpinButton& spin = *idPage->spinControl();
  const auto arrow = [&](bool up) {
    const IEventData control(static_cast<unsigned long>(spin.handle().asUnsigned()));
    const auto tell = [&](unsigned short code) {
      spin.sendEvent(IMessageId::command, IEventData(static_cast<unsigned short>(spin.id()), code), control);
    };
    tell(up ? IControlEvent::spinUp : IControlEvent::spinDown);
    spin.spinTo(spin.value() + (up ? 1 : -1));
    tell(IControlEvent::spinEnd);
    pump();
  };
  // A mouse release alone is no spin.
  spin.sendEvent(IMessageId::button1Up, 0, 0);
  EXPECT_EQ(keywordText(hlpid), "HLPID(1)");
  // The up arrow from 1 steps over 2.
  arrow(true);
  EXPECT_EQ(idPage->spinControl()->value(), 3);
  EXPECT_EQ(keywordText(hlpid), "HLPID(3)");
  // A used identifier typed is refused; leaving brings 3 back.
  idPage->spinControl()->spinTo(2);
  pressEnter(*idPage->spinControl());
  EXPECT_EQ(idPage->pendingMessage(), kwpagemsg::kHelpIdUsed);
  EXPECT_EQ(keywordText(hlpid), "HLPID(3)");
  leave(*idPage->spinControl());
  EXPECT_EQ(idPage->spinControl()->value(), 3);
  EXPECT_EQ(idPage->pendingMessage(), 0u);
  // The down arrow from 3 to 2 goes on to 1.
  arrow(false);
  EXPECT_EQ(keywordText(hlpid), "HLPID(1)");
  // The direction is the arrow's, whatever is stored: a used 2 typed (not
  // stored while 1 is), then the up arrow to 3.
  spin.spinTo(2);
  EXPECT_EQ(idPage->pendingMessage(), kwpagemsg::kHelpIdUsed);
  arrow(true);
  EXPECT_EQ(keywordText(hlpid), "HLPID(3)");
  EXPECT_EQ(idPage->pendingMessage(), 0u);
  arrow(false);  // back to 1, which the help area names
  EXPECT_EQ(keywordText(hlpid), "HLPID(1)");
  EXPECT_EQ(idPage->checkHelpId(0), kwpagemsg::kOutOfRange);
  EXPECT_EQ(idPage->previousFreeId(1), 1);
  reverify();
}

TEST_F(KeywordPagesTest, AChoiceAmongAFewValuesIsWrittenWhenChosen) {
  kind = kPrinter;
  loadCorpus("prtf/TRIALBAL.dds", kPrinter);
  ND_Keyword* rotation = firstKeyword(record("TBHDR"), TK_PRTF_PAGRTT);
  auto* rotationPage = openPage<PAGRTT_KeywordPage>(rotation, "PAGRTT_KeywordPages");
  ASSERT_NE(rotationPage, nullptr);
  const auto& buttons = rotationPage->choiceWidgets();
  ASSERT_EQ(buttons.size(), 4u);
  EXPECT_TRUE(buttons[1]->isSelected());  // 90
  keep("kw-pagrtt.png");
  // 270 replaces the parameter, it adds none.
  static_cast<kwRadioButton*>(buttons[3])->button()->click();
  pump();
  EXPECT_EQ(keywordText(rotation), "PAGRTT(270)");

  ND_Keyword* cpi = firstKeyword(record("TBHDR"), TK_PRTF_CPI);
  open(cpi);
  auto* cpiPage = keywordPage<CPI_KeywordPage>(cpi);
  ASSERT_NE(cpiPage, nullptr);
  EXPECT_TRUE(cpiPage->choiceWidgets()[1]->isSelected());  // 15
  static_cast<kwRadioButton*>(cpiPage->choiceWidgets()[0])->button()->click();
  pump();
  EXPECT_EQ(keywordText(cpi), "CPI(10)");
  // The quality from a list of its tokens.
  ND_Keyword* quality = firstKeyword(record("TBHDR"), TK_PRTF_PRTQLTY);
  open(quality);
  auto* qualityPage = keywordPage<PRTQLTY_KeywordPage>(quality);
  ASSERT_NE(qualityPage, nullptr);
  auto* list = static_cast<kwComboBox*>(qualityPage->choiceWidgets()[0]);
  ASSERT_EQ(list->itemCount(), 4);
  EXPECT_EQ(list->valueAsText().str(), "*DRAFT");
  list->list()->select(2);  // *NLQ
  pump();
  EXPECT_EQ(keywordText(quality), "PRTQLTY(*NLQ)");
  keep("kw-prtqlty.png");
  const std::string written = source();
  EXPECT_NE(written.find("PRTQLTY(*NLQ)"), std::string::npos) << written;
  EXPECT_NE(written.find("PAGRTT(270)"), std::string::npos) << written;
  EXPECT_NE(written.find("CPI(10)"), std::string::npos) << written;
  reverify();
}

TEST_F(KeywordPagesTest, TokenBoxesAddAndRemoveTheirTokensAndPairsKeepOne) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  ND_Keyword* defaults = firstKeyword(record("HEADER"), TK_CHGINPDFT);
  open(defaults);
  auto* boxes = keywordPage<CHGINPDFT_KeywordPage>(defaults);
  ASSERT_NE(boxes, nullptr);
  // Nine attributes, UL (the fifth) checked.
  ASSERT_NE(boxes->box(8), nullptr);
  EXPECT_TRUE(boxes->box(4)->isSelected());
  EXPECT_FALSE(boxes->box(2)->isSelected());
  keep("kw-chginpdft.png");
  boxes->box(2)->click();  // HI
  pump();
  EXPECT_EQ(keywordText(defaults), "CHGINPDFT(UL HI)");
  boxes->box(4)->click();
  pump();
  EXPECT_EQ(keywordText(defaults), "CHGINPDFT(HI)");
  std::string written = source();
  EXPECT_NE(written.find("CHGINPDFT(HI)"), std::string::npos) << written;
  reverify();

  loadCorpus("dspf/DATAENT.dds", kDisplay);
  ND_Keyword* mdtoff = recordKeyword(TK_MDTOFF);
  open(mdtoff);
  auto* pair = keywordPage<TokenBoxesKeywordPage>(mdtoff);
  ASSERT_NE(pair, nullptr);
  EXPECT_TRUE(pair->box(0)->isSelected());
  // All fields replaces the unprotected ones: one of the pair stands.
  pair->box(1)->click();
  pump();
  EXPECT_FALSE(pair->box(0)->isSelected());
  EXPECT_EQ(keywordText(mdtoff), "MDTOFF(*ALL)");
  keep("kw-mdtoff.png");
  written = source();
  EXPECT_NE(written.find("MDTOFF(*ALL)"), std::string::npos) << written;
  reverify();
}

TEST_F(KeywordPagesTest, ARangesValuesAreWrittenByTheirPlaces) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  ND_Keyword* range = firstKeyword(field("HEADER", "PRIOR"), TK_RANGE);
  auto* rangePage = openPage<RANGE_KeywordPage>(range, "RANGE_KeywordPages");
  ASSERT_NE(rangePage, nullptr);
  EXPECT_EQ(rangePage->helpId(), RANGE_KeywordPage::helpPanel);
  EXPECT_EQ(rangePage->lowValue().valueAsText().str(), "1");
  EXPECT_EQ(rangePage->highValue().valueAsText().str(), "9");
  keep("kw-range.png");
  rangePage->highValue().entry()->setText("5");
  leave(*rangePage->highValue().entry());
  EXPECT_EQ(keywordText(range), "RANGE(1 5)");
  const std::string written = source();
  EXPECT_NE(written.find("RANGE(1 5)"), std::string::npos) << written;
  reverify();
}

// The validity values take the form of the field's type: a character
// field's RANGE and COMP values are written as literals, a numeric field's
// must be numbers of its digits, and VALUES of a numeric field are numbers.
TEST_F(KeywordPagesTest, ValidityValuesTakeTheFormOfTheFieldsType) {
  std::ifstream corpus(std::string(DDS_CORPUS) + "/dspf/ORDHDR.dds");
  const std::string original((std::istreambuf_iterator<char>(corpus)), std::istreambuf_iterator<char>());
  struct Row {
    const char *was, *now, *field;
    tokens keyword;
    int slot;  // 0 low, 1 high, 2 COMP's value
    const char *typed, *written;
    bool refused;
  } rows[] = {
      {nullptr, nullptr, "PRIOR", TK_RANGE, 1, "ABC", "RANGE(1 9)", true},
      {nullptr, nullptr, "PRIOR", TK_RANGE, 1, "12", "RANGE(1 9)", true},
      {"PRIOR          1S 0B  8 22RANGE(1 9)", "PRIOR          3A  B  8 22RANGE('A' 'M')", "PRIOR", TK_RANGE, 1, "Z",
       "RANGE('A' 'Z')", false},
      {"PRIOR          1S 0B  8 22RANGE(1 9)", "PRIOR          3A  B  8 22RANGE('A' 'M')", "PRIOR", TK_RANGE, 0,
       "ABCD", "RANGE('A' 'M')", true},
      {"PRIOR          1S 0B  8 22RANGE(1 9)", "PRIOR         10A  B  8 22COMP(LE 'AB')", "PRIOR", TK_COMP, 2, "X",
       "COMP(LE 'X')", false},
      {nullptr, nullptr, "DISCNT", TK_COMP, 2, "12.345", "COMP(LE 50.00)", true},
  };
  for (const Row& r : rows) {
    std::string text = original;
    if (r.was) text.replace(text.find(r.was), std::strlen(r.was), r.now);
    loadText(text, kDisplay);
    ND_Keyword* kw = firstKeyword(field("HEADER", r.field), r.keyword);
    ASSERT_NE(kw, nullptr) << r.typed;
    IEntryField* entry = nullptr;
    if (r.keyword == TK_RANGE) {
      auto* page = openPage<RANGE_KeywordPage>(kw, "RANGE_KeywordPages");
      ASSERT_NE(page, nullptr);
      entry = (r.slot ? page->highValue() : page->lowValue()).entry();
    } else {
      auto* page = openPage<COMP_KeywordPage>(kw, "COMP_KeywordPages");
      ASSERT_NE(page, nullptr);
      entry = &page->valueEntry();
    }
    window().clearMessage();
    type(*entry, r.typed);
    leave(*entry);
    EXPECT_EQ(keywordText(kw), r.written) << r.typed;
    EXPECT_EQ(!window().infoText().str().empty(), r.refused) << r.typed << ": " << window().infoText().str();
    EXPECT_NE(linesWith(source(), r.field).find(r.written), std::string::npos) << source();
  }

  // A numeric field's new value is a number parameter.
  std::string text = original;
  const std::string was = "ORDTYP         1A  B  6 22VALUES('N' 'R' 'S')";
  text.replace(text.find(was), was.size(), "ORDTYP         2S 0B  6 22VALUES(3 5)");
  loadText(text, kDisplay);
  ND_Keyword* values = firstKeyword(field("HEADER", "ORDTYP"), TK_VALUES);
  auto* valuesPage = openPage<VALUES_KeywordPage>(values, "VALUES_KeywordPages");
  ASSERT_NE(valuesPage, nullptr);
  type(valuesPage->valueEntry(), "7");
  valuesPage->button(VALUES_KeywordPage::addId).click();
  pump();
  EXPECT_EQ(keywordText(values), "VALUES(3 5 7)");
  for (ND_Parm* p = values->firstParm; p; p = p->next) EXPECT_EQ(p->parmType, 15) << parameterText(p);
}

TEST_F(KeywordPagesTest, AHelpRecordAndItsFile) {
  loadCorpus("dspf/INVADJ.dds", kDisplay);
  ND_Keyword* help = nullptr;
  for (void* r = QryFirst(file, NT_RECORD); r && !help; r = QryNxt(r))
    for (void* h = QryFirst(r, NT_HELP); h && !help; h = QryNxt(h)) help = firstKeyword(h, TK_HLPRCD);
  auto* helpPage = openPage<HLPRCD_KeywordPage>(help, "HLPRCD_KeywordPages");
  ASSERT_NE(helpPage, nullptr);
  EXPECT_EQ(helpPage->entry(0)->text().str(), "HLPITEM");
  // No file: its box is off and its entries wait.
  EXPECT_FALSE(helpPage->helpFileBox()->isSelected());
  EXPECT_FALSE(helpPage->entry(2)->isEnabled());
  // Passing through an entry writes nothing.
  leave(*helpPage->entry(0));
  EXPECT_EQ(keywordText(help), "HLPRCD(HLPITEM)");
  helpPage->helpFileBox()->click();
  pump();
  EXPECT_TRUE(helpPage->entry(2)->isEnabled());
  type(*helpPage->entry(2), "hlpfile");
  leave(*helpPage->entry(2));
  type(*helpPage->entry(1), "hlplib");
  leave(*helpPage->entry(1));
  EXPECT_EQ(keywordText(help), "HLPRCD(HLPITEM HLPLIB/HLPFILE)");
  const std::string written = source();
  EXPECT_NE(written.find("HLPRCD(HLPITEM HLPLIB/HLPFILE)"), std::string::npos) << written;
  // The library and the file are checked as names: the library may be
  // *LIBL or *CURLIB, either may be an "&" field; a name that is none is
  // told and not written.
  const struct {
    size_t part;
    const char *typed, *written;
    const char* told;  // what the information area says
  } names[] = {{1, "*libl", "HLPRCD(HLPITEM *LIBL/HLPFILE)", ""},
               {1, "*curlib", "HLPRCD(HLPITEM *CURLIB/HLPFILE)", ""},
               {1, "9lib", "HLPRCD(HLPITEM *CURLIB/HLPFILE)", "The name 9LIB must begin with a letter"},
               {2, "*libl", "HLPRCD(HLPITEM *CURLIB/HLPFILE)", "The name *LIBL must begin with a letter"},
               {2, "hlp file", "HLPRCD(HLPITEM *CURLIB/HLPFILE)", "The name HLP FILE may hold only letters"}};
  for (const auto& n : names) {
    SCOPED_TRACE(n.typed);
    type(*helpPage->entry(n.part), n.typed);
    pressEnter(*helpPage->entry(n.part));
    EXPECT_EQ(keywordText(help), n.written);
    EXPECT_EQ(window().infoText().str().substr(0, std::string(n.told).size()), n.told);
    if (!*n.told) {
      EXPECT_EQ(window().infoText().str(), "");
    }
    leave(*helpPage->entry(n.part));
  }
  reverify();
}

// A help file read from the source is shown, written back as it was, edited
// in its one parameter, and switched off and on again by its box; without
// one the designer's default library and file are what the box writes.
TEST_F(KeywordPagesTest, AHelpFileFromTheSourceIsShownKeptAndSwitched) {
  std::ifstream corpus(std::string(DDS_CORPUS) + "/dspf/INVADJ.dds");
  std::string text((std::istreambuf_iterator<char>(corpus)), std::istreambuf_iterator<char>());
  const std::string was = "HLPRCD(HLPITEM)";
  text.replace(text.find(was), was.size(), "HLPRCD(HLPITEM HLPLIB/HLPFILE)");
  auto firstHelpRecord = [this] {
    for (void* r = QryFirst(file, NT_RECORD); r; r = QryNxt(r))
      for (void* h = QryFirst(r, NT_HELP); h; h = QryNxt(h))
        if (ND_Keyword* k = firstKeyword(h, TK_HLPRCD)) return k;
    return static_cast<ND_Keyword*>(nullptr);
  };
  loadText(text, kDisplay);
  ND_Keyword* help = firstHelpRecord();
  auto* page = openPage<HLPRCD_KeywordPage>(help, "HLPRCD_KeywordPages");
  ASSERT_NE(page, nullptr);
  keep("kw-hlprcd.png");
  EXPECT_TRUE(page->helpFileBox()->isSelected());
  EXPECT_EQ(page->entry(1)->text().str(), "HLPLIB");
  EXPECT_EQ(page->entry(2)->text().str(), "HLPFILE");
  for (size_t i = 0; i < 3; ++i) leave(*page->entry(i));
  pressEnter(*page->entry(2));
  EXPECT_EQ(keywordText(help), "HLPRCD(HLPITEM HLPLIB/HLPFILE)");
  EXPECT_EQ(linesWith(source(), "HLPRCD"), linesWith(text, "HLPRCD"));

  // A new file replaces the one parameter.
  type(*page->entry(2), "hlpfil2");
  leave(*page->entry(2));
  EXPECT_EQ(keywordText(help), "HLPRCD(HLPITEM HLPLIB/HLPFIL2)");
  // Off, the entries show the defaults; on again, the file comes back.
  Settings::setDefaultHLPRCDLibrary("DEFLIB");
  Settings::setDefaultHLPRCDFile("DEFFILE");
  closeWindow();
  page = openPage<HLPRCD_KeywordPage>(help, "HLPRCD_KeywordPages");
  ASSERT_NE(page, nullptr);
  page->helpFileBox()->click();
  pump();
  EXPECT_EQ(keywordText(help), "HLPRCD(HLPITEM)");
  EXPECT_EQ(page->entry(1)->text().str(), "DEFLIB");
  EXPECT_EQ(page->entry(2)->text().str(), "DEFFILE");
  EXPECT_FALSE(page->entry(1)->isEnabled());
  page->helpFileBox()->click();
  pump();
  EXPECT_EQ(keywordText(help), "HLPRCD(HLPITEM HLPLIB/HLPFIL2)");

  // A keyword without a file: the box writes the defaults shown.
  const struct {
    const char *library, *file, *written;
  } rows[] = {{"DEFLIB", "DEFFILE", "HLPRCD(HLPITEM DEFLIB/DEFFILE)"},
              {"", "DEFFILE", "HLPRCD(HLPITEM DEFFILE)"},
              {"", "", "HLPRCD(HLPITEM ?)"}};
  for (const auto& r : rows) {
    closeWindow();
    Settings::setDefaultHLPRCDLibrary(r.library);
    Settings::setDefaultHLPRCDFile(r.file);
    loadCorpus("dspf/INVADJ.dds", kDisplay);
    help = firstHelpRecord();
    page = openPage<HLPRCD_KeywordPage>(help, "HLPRCD_KeywordPages");
    ASSERT_NE(page, nullptr) << r.written;
    EXPECT_EQ(page->entry(1)->text().str(), r.library);
    EXPECT_EQ(page->entry(2)->text().str(), r.file);
    page->helpFileBox()->click();
    pump();
    EXPECT_EQ(keywordText(help), r.written);
  }
  Settings::setDefaultHLPRCDLibrary("");
  Settings::setDefaultHLPRCDFile("");
}

TEST_F(KeywordPagesTest, AnErrorMessageIdItsFileAndItsOptionalIndicator) {
  loadCorpus("dspf/SHIPVIA.dds", kDisplay);
  ND_Keyword* errmsgid = fieldKeyword(TK_ERRMSGID);
  auto* idPage = openPage<ERRMSGID_KeywordPage>(errmsgid, "ERRMSGID_KeywordPages");
  ASSERT_NE(idPage, nullptr);
  EXPECT_EQ(idPage->entry(0)->text().str(), "SHP0001");
  EXPECT_EQ(idPage->entry(2)->text().str(), "SHIPMSGF");
  EXPECT_TRUE(idPage->indicatorBox()->isSelected());
  EXPECT_EQ(idPage->indicatorSpin()->value(), 40);
  keep("kw-errmsgid.png");
  type(*idPage->entry(0), "shp0002");
  pressEnter(*idPage->entry(0));
  type(*idPage->entry(1), "msglib");
  leave(*idPage->entry(1));
  EXPECT_EQ(keywordText(errmsgid), " 40 ERRMSGID(SHP0002 MSGLIB/SHIPMSGF 40)");
  // The library and the file are names (or a field's "&NAME", or *LIBL and
  // *CURLIB for the library): anything else is refused and not written, and
  // so is an emptied file.
  const struct {
    size_t part;
    const char* typed;
    const char* written;
  } names[] = {{1, "1B%D", " 40 ERRMSGID(SHP0002 MSGLIB/SHIPMSGF 40)"},
               {2, "SHIP MSGF", " 40 ERRMSGID(SHP0002 MSGLIB/SHIPMSGF 40)"},
               {1, "*curlib", " 40 ERRMSGID(SHP0002 *CURLIB/SHIPMSGF 40)"},
               {2, "&msgfile", " 40 ERRMSGID(SHP0002 *CURLIB/&MSGFILE 40)"},
               {2, "", " 40 ERRMSGID(SHP0002 *CURLIB/&MSGFILE 40)"},
               {1, "msglib", " 40 ERRMSGID(SHP0002 MSGLIB/&MSGFILE 40)"}};
  for (const auto& n : names) {
    SCOPED_TRACE(n.typed);
    type(*idPage->entry(n.part), n.typed);
    leave(*idPage->entry(n.part));
    pump();
    EXPECT_EQ(keywordText(errmsgid), n.written);
  }
  type(*idPage->entry(2), "shipmsgf");
  leave(*idPage->entry(2));
  EXPECT_EQ(keywordText(errmsgid), " 40 ERRMSGID(SHP0002 MSGLIB/SHIPMSGF 40)");
  // Without the box the indicator goes.
  idPage->indicatorBox()->click();
  pump();
  EXPECT_EQ(keywordText(errmsgid), " 40 ERRMSGID(SHP0002 MSGLIB/SHIPMSGF)");
  EXPECT_FALSE(idPage->indicatorSpin()->isEnabled());
  const std::string written = source();
  EXPECT_NE(written.find("ERRMSGID(SHP0002 MSGLIB/SHIPMSGF)"), std::string::npos) << written;
  reverify();
}

TEST_F(KeywordPagesTest, PrintTakesOneOfItsFourForms) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  ND_Keyword* print = firstKeyword(file, TK_PRINT);
  auto* printPage = openPage<PRINT_KeywordPage>(print, "PRINT_KeywordPages");
  ASSERT_NE(printPage, nullptr);
  EXPECT_TRUE(printPage->noneButton().isSelected());
  EXPECT_FALSE(printPage->fileEntry().isEnabled());
  // A printer file: the button writes the form, the entries its name.
  printPage->fileButton().click();
  pump();
  type(printPage->fileEntry(), "qsysprt");
  leave(printPage->fileEntry());
  type(printPage->libraryEntry(), "prtlib");
  leave(printPage->libraryEntry());
  EXPECT_EQ(keywordText(print), "PRINT(PRTLIB/QSYSPRT)");
  keep("kw-print.png");
  std::string written = source();
  EXPECT_NE(written.find("PRINT(PRTLIB/QSYSPRT)"), std::string::npos) << written;
  // The program's choice (the first of the choices) replaces the file.
  printPage->choiceButton().click();
  pump();
  EXPECT_TRUE(printPage->programButton().isSelected());
  EXPECT_EQ(keywordText(print), "PRINT(*PGM)");
  // An indicator instead, with a message text.
  printPage->indicatorButton().click();
  pump();
  printPage->indicatorSpin().spinTo(7);
  leave(printPage->indicatorSpin());
  printPage->textBox().click();
  pump();
  type(printPage->textEntry(), "Printed");
  leave(printPage->textEntry());
  EXPECT_EQ(keywordText(print), "PRINT(07 'Printed')");
  printPage->noneButton().click();
  pump();
  EXPECT_EQ(KeywordNode(print).parmsAsString().str(), "");
  printPage->fileButton().click();
  pump();
  EXPECT_EQ(keywordText(print), "PRINT(PRTLIB/QSYSPRT)");
  reverify();
}

// The printer file's names are checked as typed: a name that is none is
// said and never written, an empty file is the default file, a program
// field stands for either; an indicator beyond 1 to 99 is said too.
TEST_F(KeywordPagesTest, PrintsNamesAndIndicatorAreChecked) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  ND_Keyword* print = firstKeyword(file, TK_PRINT);
  auto* printPage = openPage<PRINT_KeywordPage>(print, "PRINT_KeywordPages");
  ASSERT_NE(printPage, nullptr);
  printPage->fileButton().click();
  pump();
  EXPECT_EQ(printPage->fileEntry().text().str(), "F");
  EXPECT_EQ(keywordText(print), "PRINT(F)");
  type(printPage->libraryEntry(), "prtlib");
  leave(printPage->libraryEntry());
  EXPECT_EQ(keywordText(print), "PRINT(PRTLIB/F)");
  struct Case {
    IEntryField& entry;
    const char* typed;
    const char* stored;
  };
  for (const Case& c : {Case{printPage->libraryEntry(), "9lib", "PRTLIB"}, Case{printPage->libraryEntry(), "*all", "PRTLIB"},
                        Case{printPage->fileEntry(), "prt-file", "F"}, Case{printPage->fileEntry(), "prt file", "F"}}) {
    SCOPED_TRACE(c.typed);
    type(c.entry, c.typed);
    EXPECT_NE(printPage->pendingMessage(), 0ul);
    EXPECT_GT(window().infoText().length(), 0u);
    pressEnter(c.entry);
    EXPECT_EQ(keywordText(print), "PRINT(PRTLIB/F)");
    leave(c.entry);
    EXPECT_EQ(c.entry.text().str(), c.stored);
    EXPECT_EQ(printPage->pendingMessage(), 0ul);
  }
  type(printPage->libraryEntry(), "*libl");
  leave(printPage->libraryEntry());
  type(printPage->fileEntry(), "&prtfld");
  EXPECT_EQ(printPage->pendingMessage(), 0ul);
  leave(printPage->fileEntry());
  EXPECT_EQ(keywordText(print), "PRINT(*LIBL/&PRTFLD)");
  type(printPage->fileEntry(), "qsysprt");
  leave(printPage->fileEntry());

  printPage->choiceButton().click();
  pump();
  printPage->indicatorButton().click();
  pump();
  EXPECT_EQ(keywordText(print), "PRINT(01)");
  printPage->indicatorSpin().spinTo(0);
  leave(printPage->indicatorSpin());
  EXPECT_NE(window().infoText().str().find("99"), std::string::npos) << window().infoText().str();
  EXPECT_EQ(keywordText(print), "PRINT(01)");
  EXPECT_EQ(printPage->indicatorSpin().value(), 1);
  reverify();
}

TEST_F(KeywordPagesTest, AComparisonsOperatorAndValue) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  ND_Keyword* comp = firstKeyword(field("HEADER", "DISCNT"), TK_COMP);
  auto* compPage = openPage<COMP_KeywordPage>(comp, "COMP_KeywordPages");
  ASSERT_NE(compPage, nullptr);
  EXPECT_EQ(compPage->helpId(), 28172ul);
  for (int code = 0; code < 8; ++code)
    EXPECT_EQ(compPage->operatorButton(code).isSelected(), code == 6 ? 1 : 0) << code;  // LE
  EXPECT_EQ(compPage->valueEntry().text().str(), "50.00");
  // EQ NE LT NL down the first column, GT NG LE GE beside them.
  const char* names[] = {"Equal",         "Not equal",        "Less than",     "Not less than",
                         "Greater than",  "Not greater than", "Less or equal", "Greater or equal"};
  for (int code = 0; code < 8; ++code) {
    const IRectangle at = compPage->operatorButton(code).control()->rect();
    const IRectangle first = compPage->operatorButton(code % 4).control()->rect();
    const IRectangle above = compPage->operatorButton(code - (code % 4 ? 1 : 0)).control()->rect();
    EXPECT_EQ(compPage->operatorButton(code).button()->text().str(), names[code]) << code;
    EXPECT_EQ(at.minY(), first.minY()) << code;
    if (code >= 4) {
      EXPECT_GT(at.minX(), first.maxX()) << code;
    }
    if (code % 4) {
      EXPECT_GT(at.minY(), above.minY()) << code;
    }
  }
  keep("kw-comp.png");
  compPage->operatorButton(1).button()->click();  // NE
  pump();
  EXPECT_NE(source().find("COMP(NE 50.00)"), std::string::npos) << source();
  compPage->operatorButton(7).button()->click();  // GE
  pump();
  type(compPage->valueEntry(), "25.00");
  leave(compPage->valueEntry());
  const std::string written = source();
  EXPECT_NE(written.find("COMP(GE 25.00)"), std::string::npos) << written;
  reverify();
}

// A physical file's price compared with a number: the operator and a value
// that fits the field are written in place of the ones read from the
// source; a text that is no number is not written.
TEST_F(KeywordPagesTest, APhysicalFieldsComparisonTakesOnlyANumber) {
  kind = kPhysical;
  loadCorpus("pf/ITEMMAST.dds", kPhysical);
  ND_Keyword* comp = firstKeyword(field("ITEMREC", "ITMPRC"), static_cast<tokens>(TK_PF_COMP));  // 11P 2
  auto* compPage = openPage<COMP_KeywordPage>(comp, "COMP_KeywordPages");
  ASSERT_NE(compPage, nullptr);
  EXPECT_EQ(compPage->operatorButton(7).isSelected(), 1);  // GE
  compPage->operatorButton(2).button()->click();  // LT
  pump();
  IEntryField& value = compPage->valueEntry();
  type(value, "12.50");
  leave(value);
  EXPECT_NE(linesWith(source(), "COMP(").find("COMP(LT 12.50)"), std::string::npos) << source();
  type(value, "cheap");
  leave(value);
  EXPECT_FALSE(window().infoText().str().empty());
  EXPECT_NE(linesWith(source(), "COMP(").find("COMP(LT 12.50)"), std::string::npos) << source();
  reverify();
}

TEST_F(KeywordPagesTest, TheDisplayModeOffersTheFilesSizes) {
  loadCorpus("dspf/WHSMAP.dds", kDisplay);
  ND_Keyword* mode = recordKeyword(TK_DSPMOD);
  auto* modePage = openPage<DSPMOD_KeywordPage>(mode, "DSPMOD_KeywordPages");
  ASSERT_NE(modePage, nullptr);
  EXPECT_EQ(modePage->helpId(), 28136ul);
  kwDisplaySizeList& sizes = modePage->sizeGui().sizeList();
  ASSERT_EQ(sizes.itemCount(), 2);
  EXPECT_EQ(sizes.valueAsText().str(), "*DS4");
  EXPECT_EQ(modePage->sizeGui().defaultValue().str(), "*DS3");
  keep("kw-dspmod.png");
  sizes.combo()->select(0);
  pump();
  EXPECT_EQ(keywordText(mode), " 30 DSPMOD(*DS3)");
  // (The verifier wants the other size than the primary one here.)
  sizes.combo()->select(1);
  pump();
  const std::string written = source();
  EXPECT_NE(written.find("DSPMOD(*DS4)"), std::string::npos) << written;
  reverify();
}

// Each size the list offers stands for its place in the file (0 the
// primary, 1 the secondary), whichever of the two the file defines.
TEST_F(KeywordPagesTest, TheDisplaySizesKeepTheirPlaceInTheFile) {
  struct Case {
    bool first, second;
    int items;
    long firstValue;
    const char* firstName;
  };
  const Case cases[] = {{true, false, 1, 0, "*DS3"}, {false, true, 1, 1, "*DS4"}, {true, true, 2, 0, "*DS3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstName + std::to_string(c.items));
    loadCorpus("dspf/WHSMAP.dds", kDisplay);
    file->dspSizes[0].defined = c.first;
    file->dspSizes[1].defined = c.second;
    auto* modePage = openPage<DSPMOD_KeywordPage>(recordKeyword(TK_DSPMOD), "DSPMOD_KeywordPages");
    ASSERT_NE(modePage, nullptr);
    kwDisplaySizeList& sizes = modePage->sizeGui().sizeList();
    ASSERT_EQ(sizes.itemCount(), c.items);
    sizes.combo()->select(0);
    EXPECT_EQ(sizes.selectionValue(), c.firstValue);
    EXPECT_EQ(sizes.valueAsText().str(), c.firstName);
    closeWindow();
  }
}

TEST_F(KeywordPagesTest, TheCursorGoesNextToAnInputFieldOfTheRecord) {
  loadCorpus("dspf/CONTACT.dds", kDisplay);
  ND_Keyword* next = fieldKeyword(TK_FLDCSRPRG);
  auto* nextPage = openPage<FLDCSRPRG_KeywordPage>(next, "FLDCSRPRG_KeywordPages");
  ASSERT_NE(nextPage, nullptr);
  EXPECT_EQ(nextPage->helpId(), 28176ul);
  IComboBox& names = *nextPage->fieldEntry().combo();
  EXPECT_EQ(names.text().str(), "CLAST");
  keep("kw-fldcsrprg.png");
  // The record's input fields are offered, the field itself and output
  // fields are not.
  std::vector<std::string> offered;
  for (unsigned long i = 0; i < names.count(); ++i) offered.push_back(names.itemText(i).str());
  EXPECT_NE(std::find(offered.begin(), offered.end(), "CEMAIL"), offered.end());
  EXPECT_EQ(std::find(offered.begin(), offered.end(), "CFIRST"), offered.end());
  // A character no name takes is refused as it is typed.
  names.setCursorPosition(names.text().length());
  IEvent key(&names, IMessageId::character, static_cast<unsigned long>('-'), 0);
  EXPECT_TRUE(names.dispatch(key));
  EXPECT_EQ(names.text().str(), "CLAST");
  // A name that is none of the record's input fields is refused and named.
  window().clearMessage();
  type(names, "nosuch");
  leave(names);
  pump();
  EXPECT_EQ(keywordText(next), "FLDCSRPRG(CLAST)");
  EXPECT_NE(window().infoText().str(), "");
  keep("kw-fldcsrprg-refused.png");
  type(names, "cemail");
  leave(names);
  pump();
  EXPECT_EQ(keywordText(next), "FLDCSRPRG(CEMAIL)");
  const std::string written = source();
  EXPECT_NE(linesWith(written, "FLDCSRPRG(CEMAIL)").size(), 0u) << written;
  reverify();
}

TEST_F(KeywordPagesTest, AValueListGrowsAndShrinksAsAWhole) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  ND_Keyword* values = firstKeyword(field("HEADER", "ORDTYP"), TK_VALUES);
  auto* valuesPage = openPage<VALUES_KeywordPage>(values, "VALUES_KeywordPages");
  ASSERT_NE(valuesPage, nullptr);
  ASSERT_EQ(valuesPage->valueList().count(), 3u);
  EXPECT_EQ(valuesPage->valueList().itemText(1).str(), "'R'");
  // A text typed is added as a literal; the selected value goes.
  type(valuesPage->valueEntry(), "X");
  valuesPage->button(VALUES_KeywordPage::addId).click();
  pump();
  EXPECT_EQ(keywordText(values), "VALUES('N' 'R' 'S' 'X')");
  // A value longer than the field is refused with its message, the list
  // as it was; a literal counts its doubled apostrophe once.
  for (const char* tooLong : {"XY", "'X''Y'"}) {
    type(valuesPage->valueEntry(), tooLong);
    valuesPage->button(VALUES_KeywordPage::addId).click();
    pump();
    EXPECT_EQ(keywordText(values), "VALUES('N' 'R' 'S' 'X')") << tooLong;
    EXPECT_NE(valuesPage->pendingMessage(), 0u) << tooLong;
    EXPECT_NE(window().infoText().length(), 0u) << tooLong;
  }
  type(valuesPage->valueEntry(), "''''");
  valuesPage->button(VALUES_KeywordPage::addId).click();
  pump();
  EXPECT_EQ(valuesPage->pendingMessage(), 0u);
  EXPECT_EQ(keywordText(values), "VALUES('N' 'R' 'S' 'X' '''')");
  valuesPage->valueList().select(4);
  valuesPage->button(VALUES_KeywordPage::removeId).click();
  pump();
  EXPECT_EQ(keywordText(values), "VALUES('N' 'R' 'S' 'X')");
  valuesPage->valueList().select(1);
  valuesPage->button(VALUES_KeywordPage::removeId).click();
  pump();
  EXPECT_EQ(keywordText(values), "VALUES('N' 'S' 'X')");
  keep("kw-values.png");
  const std::string written = source();
  EXPECT_NE(written.find("VALUES('N' 'S' 'X')"), std::string::npos) << written;
  reverify();
}

// A value clicked in the list is edited in the entry; Sort orders the
// values, numbers by value; the field's value texts follow the values, a
// value keeping its text.
TEST_F(KeywordPagesTest, AValueIsPickedEditedAndSortedWithItsText) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  FieldNode ordtyp(field("HEADER", "ORDTYP"));
  buildLastWSNode(&ordtyp, 14, IString("N=New|R=Repeat|S=Special"));
  auto texts = [&ordtyp] { return findWebSetting(&ordtyp, 14)->getValue().str(); };
  ND_Keyword* values = firstKeyword(field("HEADER", "ORDTYP"), TK_VALUES);
  auto* valuesPage = openPage<VALUES_KeywordPage>(values, "VALUES_KeywordPages");
  ASSERT_NE(valuesPage, nullptr);
  keep("kw-values-pick.png");

  valuesPage->valueList().select(0);
  pump();
  EXPECT_EQ(valuesPage->pickedValue(), 0);
  EXPECT_EQ(valuesPage->valueEntry().text().str(), "'N'");
  // An edit that does not fit is refused and kept for mending.
  type(valuesPage->valueEntry(), "XY");
  leave(valuesPage->valueEntry());
  valuesPage->button(VALUES_KeywordPage::sortId).click();
  pump();
  EXPECT_EQ(keywordText(values), "VALUES('N' 'R' 'S')");
  EXPECT_NE(valuesPage->pendingMessage(), 0u);
  type(valuesPage->valueEntry(), "X");
  leave(valuesPage->valueEntry());
  pump();
  EXPECT_EQ(keywordText(values), "VALUES('X' 'R' 'S')");
  EXPECT_EQ(valuesPage->pendingMessage(), 0u);
  EXPECT_EQ(texts(), "X=X|R=Repeat|S=Special");

  valuesPage->button(VALUES_KeywordPage::sortId).click();
  pump();
  EXPECT_EQ(keywordText(values), "VALUES('R' 'S' 'X')");
  EXPECT_EQ(texts(), "R=Repeat|S=Special|X=X");

  // New without a typed value adds one to be edited at once.
  valuesPage->button(VALUES_KeywordPage::addId).click();
  pump();
  EXPECT_EQ(keywordText(values), "VALUES('R' 'S' 'X' '?')");
  EXPECT_EQ(valuesPage->pickedValue(), 3);
  // A button pressed while a value is edited only ends the edit.
  type(valuesPage->valueEntry(), "B");
  valuesPage->button(VALUES_KeywordPage::sortId).click();
  pump();
  EXPECT_EQ(keywordText(values), "VALUES('R' 'S' 'X' 'B')");
  valuesPage->button(VALUES_KeywordPage::sortId).click();
  pump();
  EXPECT_EQ(keywordText(values), "VALUES('B' 'R' 'S' 'X')");
  EXPECT_EQ(texts(), "B=B|R=Repeat|S=Special|X=X");
  const std::string written = source();
  EXPECT_NE(linesWith(written, "ORDTYP").find("VALUES('B' 'R' 'S' 'X')"), std::string::npos) << written;
  reverify();
}

// A character field's value is written as a literal whatever is typed; an
// apostrophe that opens no whole literal is refused and nothing is written.
TEST_F(KeywordPagesTest, ACharacterFieldsTypedValueBecomesALiteral) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  ND_Keyword* values = firstKeyword(field("HEADER", "ORDTYP"), TK_VALUES);
  auto* valuesPage = openPage<VALUES_KeywordPage>(values, "VALUES_KeywordPages");
  ASSERT_NE(valuesPage, nullptr);
  struct Row { const char* typed; const char* keyword; bool refused; } rows[] = {
      {"7", "VALUES('7' 'R' 'S')", false},
      {"'Q", "VALUES('7' 'R' 'S')", true},
      {"'Q'", "VALUES('Q' 'R' 'S')", false},
  };
  for (const Row& r : rows) {
    valuesPage->valueList().select(0);
    pump();
    type(valuesPage->valueEntry(), r.typed);
    leave(valuesPage->valueEntry());
    pump();
    EXPECT_EQ(keywordText(values), r.keyword) << r.typed;
    EXPECT_EQ(valuesPage->pendingMessage() != 0u, r.refused) << r.typed;
  }
  reverify();
}

TEST_F(KeywordPagesTest, NumbersSortByValueAndAListHoldsAHundred) {
  std::ifstream corpus(std::string(DDS_CORPUS) + "/dspf/ORDHDR.dds");
  std::string text((std::istreambuf_iterator<char>(corpus)), std::istreambuf_iterator<char>());
  const std::string was = "ORDTYP         1A  B  6 22VALUES('N' 'R' 'S')";
  const size_t at = text.find(was);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, was.size(), "ORDTYP         2S 0B  6 22VALUES(30 5 12)");
  loadText(text, kDisplay);
  FieldNode ordtyp(field("HEADER", "ORDTYP"));
  buildLastWSNode(&ordtyp, 14, IString("5=Five|12=Twelve"));
  ND_Keyword* values = firstKeyword(field("HEADER", "ORDTYP"), TK_VALUES);
  auto* valuesPage = openPage<VALUES_KeywordPage>(values, "VALUES_KeywordPages");
  ASSERT_NE(valuesPage, nullptr);
  valuesPage->button(VALUES_KeywordPage::sortId).click();
  pump();
  EXPECT_EQ(keywordText(values), "VALUES(5 12 30)");
  // A number without a text is shown as itself.
  EXPECT_EQ(findWebSetting(&ordtyp, 14)->getValue().str(), "5=Five|12=Twelve|30=30");
  valuesPage->button(VALUES_KeywordPage::addId).click();
  pump();
  EXPECT_EQ(keywordText(values), "VALUES(5 12 30 0)");
  const std::string written = source();
  EXPECT_NE(linesWith(written, "ORDTYP").find("VALUES(5 12 30 0)"), std::string::npos) << written;

  KeywordNode list(values);
  while (valuesPage->valueList().count() < kwVALUES_ParameterGui::maxValues) {
    list.createParameter(static_cast<par_type>(15), "7", 0);
    valuesPage->refreshPage(kShowEveryValue, nullptr);
  }
  valuesPage->button(VALUES_KeywordPage::addId).click();
  pump();
  EXPECT_EQ(valuesPage->valueList().count(), kwVALUES_ParameterGui::maxValues);
  unsigned count = 0;
  for (ND_Parm* p = values->firstParm; p; p = p->next) ++count;
  EXPECT_EQ(count, kwVALUES_ParameterGui::maxValues);
}

TEST_F(KeywordPagesTest, APrinterLineIsDefinedByDirectionStartAndLength) {
  kind = kPrinter;
  loadCorpus("prtf/DLVNOTE.dds", kPrinter);
  ND_Keyword* line = firstKeyword(record("DLVHDR"), TK_PRTF_DFNLIN);
  auto* linePage = openPage<DFNLIN_KeywordPage>(line, "DFNLIN_KeywordPages");
  ASSERT_NE(linePage, nullptr);
  EXPECT_EQ(linePage->helpId(), 28212ul);
  EXPECT_TRUE(linePage->directionButton(1).isSelected());
  EXPECT_EQ(linePage->numberSpin(0).valueAsInteger(), 4);
  EXPECT_EQ(linePage->numberSpin(1).spin()->upper(), 378);
  EXPECT_EQ(linePage->numberSpin(2).valueAsInteger(), 80);
  keep("kw-dfnlin.png");
  // A shorter line, then a vertical one.
  linePage->numberSpin(2).spin()->spinTo(60);
  leave(*linePage->numberSpin(2).spin());
  EXPECT_EQ(keywordText(line), "DFNLIN(*HRZ 4 1 60)");
  // A start position past 378 is named as it is typed, 378 is not; the
  // keyword keeps its start.
  linePage->numberSpin(1).spin()->spinTo(379);
  EXPECT_NE(window().infoText().str().find("379"), std::string::npos) << window().infoText().str();
  linePage->numberSpin(1).spin()->spinTo(378);
  EXPECT_EQ(window().infoText().str(), "");
  linePage->numberSpin(1).spin()->spinTo(379);
  pump();
  EXPECT_EQ(keywordText(line), "DFNLIN(*HRZ 4 1 60)");
  linePage->directionButton(0).button()->click();
  pump();
  EXPECT_EQ(keywordText(line), "DFNLIN(*VRT 4 1 60)");
  const std::string written = source();
  EXPECT_NE(written.find("DFNLIN(*VRT 4 1 60)"), std::string::npos) << written;
  reverify();
}

TEST_F(KeywordPagesTest, ResponseIndicatorKeywordsKeepTheirRequiredParameters) {
  // Each keyword's indicator changed on its page; what the page must keep
  // (the box of optional parameters, a required text) follows its keyword.
  struct Case {
    const char* corpus;
    const char* recordName;  // null: the file
    tokens token;
    int indicator;
    const char* text;
    bool optional;  // the parameters switched by the box
    const char* written;
  };
  const Case cases[] = {
      {"dspf/CMDKEYS.dds", nullptr, TK_VLDCMDKEY, 29, "", false, "VLDCMDKEY(31)"},
      {"dspf/CMDKEYS.dds", "MAINT", TK_CHANGE, 28, "", false, "CHANGE(31)"},
      {"dspf/ORDCHG.dds", "ORDLSFL", TK_CHANGE, 60, "Line changed", false, "CHANGE(31 'Line changed')"},
      // ROLLUP is the other name of PAGEDOWN: one token, the source's name kept.
      {"dspf/PAYLST.dds", nullptr, TK_PAGEDOWN, 25, "Next page", true, "ROLLUP(31 'Next page')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    loadCorpus(c.corpus, kDisplay);
    ND_Keyword* k = firstKeyword(c.recordName ? static_cast<void*>(record(c.recordName)) : file, c.token);
    open(k);
    auto* indicatorPage = keywordPage<SpinTextKeywordPage>(k);
    ASSERT_NE(indicatorPage, nullptr);
    EXPECT_EQ(indicatorPage->spinControl()->value(), c.indicator);
    EXPECT_EQ(indicatorPage->textControl()->text().str(), c.text);
    EXPECT_EQ(indicatorPage->parametersCheckBox()->isVisible(), c.optional);
    indicatorPage->spinControl()->spinTo(31);
    pressEnter(*indicatorPage->spinControl());
    EXPECT_EQ(KeywordNode(k).parmsAsString().str(), std::string("31") + (*c.text ? " '" + std::string(c.text) + "'" : ""));
    const std::string written = source();
    EXPECT_NE(written.find(c.written), std::string::npos) << written;
    reverify();
  }
}

TEST_F(KeywordPagesTest, ANumberOrATokenIsChosenByItsButton) {
  loadCorpus("dspf/PICKTKT.dds", kDisplay);
  ND_Keyword* clear = recordKeyword(TK_CLRL);
  auto* clearPage = openPage<CLRL_KeywordPage>(clear, "CLRL_KeywordPages");
  ASSERT_NE(clearPage, nullptr);
  EXPECT_TRUE(clearPage->choice(0).isSelected());
  EXPECT_EQ(clearPage->numberSpin().valueAsInteger(), 10);
  keep("kw-clrl.png");
  // No group box: the four buttons stand one below the other in the page's
  // second column, the spin beside the first.
  EXPECT_FALSE(clearPage->firstGroupBox().isVisible());
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(clearPage->choice(i).button()->position().x(), clearPage->choice(0).button()->position().x());
    EXPECT_GT(clearPage->choice(i).button()->position().y(), clearPage->choice(i - 1).button()->position().y());
  }
  EXPECT_GT(clearPage->numberSpin().spin()->position().x(), clearPage->choice(0).button()->position().x());
  EXPECT_LT(clearPage->numberSpin().spin()->position().y(), clearPage->choice(1).button()->position().y());
  ISpinButton& lines = *clearPage->numberSpin().spin();
  lines.spinTo(12);
  leave(lines);
  pump();
  EXPECT_EQ(keywordText(clear), "CLRL(12)");
  // Beyond the limits: named and marked, never written.
  lines.spinTo(28);
  pump();
  EXPECT_EQ(clearPage->numberSpin().disabledMark(), 1);
  EXPECT_NE(window().infoText().str().find("28"), std::string::npos) << window().infoText().str();
  leave(lines);
  pump();
  EXPECT_EQ(keywordText(clear), "CLRL(12)");
  EXPECT_EQ(clearPage->numberSpin().valueAsInteger(), 12);
  // *ALL in place of the number; the number shown stays for a return.
  clearPage->choice(3).button()->click();
  pump();
  EXPECT_EQ(keywordText(clear), "CLRL(*ALL)");
  EXPECT_FALSE(clearPage->numberSpin().isEnabled());
  clearPage->choice(0).button()->click();
  pump();
  EXPECT_EQ(keywordText(clear), "CLRL(12)");
  const std::string written = source();
  EXPECT_NE(written.find("CLRL(12)"), std::string::npos) << written;
  reverify();
}

TEST_F(KeywordPagesTest, APaperDrawerIsANumberOrTheEnvelopeDrawer) {
  kind = kPrinter;
  loadCorpus("prtf/PACKSLP.dds", kPrinter);
  ND_Keyword* drawer = recordKeyword(TK_PRTF_DRAWER);
  auto* page = openPage<DRAWER_KeywordPage>(drawer, "DRAWER_KeywordPages");
  ASSERT_NE(page, nullptr);
  keep("kw-drawer.png");
  // DRAWER(1) of the packing slip's header.
  EXPECT_TRUE(page->choice(0).isSelected());
  EXPECT_EQ(page->numberSpin().valueAsInteger(), 1);
  ISpinButton& number = *page->numberSpin().spin();
  number.spinTo(3);
  pressEnter(number);
  pump();
  EXPECT_EQ(keywordText(drawer), "DRAWER(3)");
  page->choice(1).button()->click();
  pump();
  EXPECT_EQ(keywordText(drawer), "DRAWER(*E1)");
  EXPECT_FALSE(page->numberSpin().isEnabled());
  page->choice(0).button()->click();
  pump();
  EXPECT_EQ(keywordText(drawer), "DRAWER(3)");
  const std::string written = source();
  EXPECT_NE(written.find("DRAWER(3)"), std::string::npos) << written;
  reverify();
}

TEST_F(KeywordPagesTest, TheMenuCancelKeyAndItsIndicator) {
  loadCorpus("dspf/MENUBAR.dds", kDisplay);
  ND_Keyword* cancel = firstKeyword(file, TK_MNUCNL);
  auto* cancelPage = openPage<MNUCNL_KeywordPage>(cancel, "MNUCNL_KeywordPages");
  ASSERT_NE(cancelPage, nullptr);
  EXPECT_EQ(cancelPage->spinControl()->value(), 12);
  EXPECT_TRUE(cancelPage->indicatorBox().isSelected());
  EXPECT_EQ(cancelPage->indicatorSpin().value(), 12);
  keep("kw-mnucnl.png");
  cancelPage->indicatorSpin().spinTo(13);
  leave(cancelPage->indicatorSpin());
  EXPECT_EQ(KeywordNode(cancel).numericParameter(2), 13);
  cancelPage->indicatorBox().click();
  pump();
  EXPECT_EQ(KeywordNode(cancel).findParameterOfKind(parameterKind(23)), nullptr);
  const std::string written = source();
  EXPECT_NE(written.find("MNUCNL(CA12)"), std::string::npos) << written;
  reverify();
}

TEST_F(KeywordPagesTest, AChoiceNumberAndItsText) {
  loadCorpus("dspf/MENUBAR.dds", kDisplay);
  ND_Keyword* accel = fieldKeyword(TK_CHCACCEL);
  auto* accelPage = openPage<CHCACCEL_KeywordPage>(accel, "CHCACCEL_KeywordPages");
  ASSERT_NE(accelPage, nullptr);
  EXPECT_EQ(accelPage->choiceNumber()->valueAsInteger(), 1);
  EXPECT_EQ(accelPage->choiceTextEntry()->valueAsText().str(), "Ctrl+X");
  keep("kw-chcaccel.png");
  type(*accelPage->choiceTextEntry()->combo(), "Shift+Del");
  leave(*accelPage->choiceTextEntry()->combo());
  pump();
  EXPECT_EQ(keywordText(accel), "CHCACCEL(1 'Shift+Del')");
  const std::string written = source();
  EXPECT_NE(written.find("CHCACCEL(1 'Shift+Del')"), std::string::npos) << written;
  reverify();
}

// The attributes the keyword names are latched when the page opens and
// count as chosen: pressing one more adds its bit to them, releasing one
// takes only its own away, and a colour pressed leaves them as they are.
TEST_F(KeywordPagesTest, TheEntryFieldsAttributesShownStayChosen) {
  loadCorpus("dspf/CONTACT.dds", kDisplay);
  ND_Keyword* attr = firstKeyword(file, TK_ENTFLDATR);
  auto* page = openPage<ColorAttributeKeywordPage>(attr, "ENTFLDATR_KeywordPages");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->latchedColor(), 1);  // WHT
  ASSERT_NE(page->attributeButton(0x0010), nullptr);
  EXPECT_TRUE(page->attributeButton(0x0010)->isLatched());  // RI
  page->attributeButton(0x0004)->button()->click();          // HI
  pump();
  EXPECT_EQ(KeywordNode(attr).dspatrSubParm(), 0x0014);
  page->attributeButton(0x0010)->button()->click();  // RI released
  pump();
  EXPECT_EQ(KeywordNode(attr).dspatrSubParm(), 0x0004);
  page->colorButton(4).button()->click();  // YLW
  pump();
  EXPECT_EQ(KeywordNode(attr).colorSubParm(), TK_VAL_YLW);
  EXPECT_EQ(KeywordNode(attr).dspatrSubParm(), 0x0004);
  const std::string written = source();
  EXPECT_NE(written.find("ENTFLDATR((*COLOR YLW) (*DSPATR HI)"), std::string::npos) << written;
  reverify();
}

TEST_F(KeywordPagesTest, TheEnteredFieldsAttributesAndItsCursor) {
  loadCorpus("dspf/CONTACT.dds", kDisplay);
  auto openCursorPage = [&](ND_Keyword*& entered) {
    entered = firstKeyword(file, TK_ENTFLDATR);
    return openPage<ENTFLDATR_KeywordPage>(entered, "ENTFLDATR_KeywordPages");
  };
  // Clicks the box until it shows the choice (0 neither token, 1 *CURSOR,
  // 2 *NOCURSOR).
  auto clickTo = [](kw3StatesGui& cursor, int choice) {
    for (int i = 0; i < 3 && cursor.choice() != choice; ++i) {
      cursor.box()->box()->click();
      pump();
    }
    ASSERT_EQ(cursor.choice(), choice);
  };
  ND_Keyword* entered = nullptr;
  auto* page = openCursorPage(entered);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->latchedColor(), 1);  // WHT
  // Neither *CURSOR nor *NOCURSOR: a half-checked box.
  EXPECT_EQ(page->cursorChoice().choice(), 0);
  EXPECT_EQ(page->cursorChoice().box()->state(), 0);
  keep("kw-entfldatr.png");
  clickTo(page->cursorChoice(), 2);
  EXPECT_EQ(page->cursorChoice().box()->state(), 2);  // clear
  EXPECT_NE(keywordText(entered).find("*NOCURSOR"), std::string::npos) << keywordText(entered);
  keep("kw-entfldatr-nocursor.png");
  const std::string written = source();
  EXPECT_NE(written.find("ENTFLDATR((*COLOR WHT) (*DSPATR RI)-"), std::string::npos) << written;
  EXPECT_NE(written.find("*NOCURSOR)"), std::string::npos) << written;
  reverify();
  // Read back, the colour and attributes are kept beside the cursor's token.
  page = openCursorPage(entered);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->cursorChoice().choice(), 2);
  clickTo(page->cursorChoice(), 1);
  EXPECT_NE(keywordText(entered).find(" *CURSOR"), std::string::npos) << keywordText(entered);
  clickTo(page->cursorChoice(), 0);
  EXPECT_EQ(keywordText(entered).find("CURSOR"), std::string::npos) << keywordText(entered);
  EXPECT_EQ(source().find("CURSOR)"), std::string::npos) << source();
  reverify();
}

TEST_F(KeywordPagesTest, AChoicesColourAndAttributes) {
  loadCorpus("dspf/PRINTOPT.dds", kDisplay);
  ND_Keyword* available = fieldKeyword(TK_CHCAVAIL);
  auto* colorPage = openPage<ColorAttributeKeywordPage>(available, "CHCAVAIL_KeywordPages");
  ASSERT_NE(colorPage, nullptr);
  EXPECT_TRUE(colorPage->colorBox().isSelected());
  EXPECT_EQ(colorPage->latchedColor(), 0);  // GRN
  keep("kw-chcavail.png");
  colorPage->colorButton(2).button()->click();  // RED
  pump();
  EXPECT_EQ(colorPage->latchedColor(), 2);
  EXPECT_FALSE(colorPage->colorButton(0).isLatched());
  // Pressing the colour that is down keeps it down.
  colorPage->colorButton(2).button()->click();
  pump();
  EXPECT_EQ(colorPage->latchedColor(), 2);
  EXPECT_EQ(KeywordNode(available).colorSubParm(), TK_VAL_RED);
  ASSERT_NE(colorPage->attributeButton(0x0004), nullptr);
  colorPage->attributeButton(0x0004)->button()->click();  // HI
  pump();
  EXPECT_EQ(KeywordNode(available).dspatrSubParm(), 4);
  EXPECT_EQ(colorPage->attributeButton(0x0100), nullptr);  // no PC for a choice
  const std::string written = source();
  EXPECT_NE(written.find("CHCAVAIL((*COLOR RED) (*DSPATR HI))"), std::string::npos) << written;
  // Each button latches its own bit: HI released, BL and RI latched.
  for (unsigned short bit : {0x0004, 0x0002, 0x0010}) {
    colorPage->attributeButton(bit)->button()->click();
    pump();
  }
  EXPECT_EQ(KeywordNode(available).dspatrSubParm(), 0x0012);
  EXPECT_FALSE(colorPage->attributeButton(0x0004)->isLatched());
  // Without its colour the choice keeps its attributes.
  colorPage->colorBox().click();
  pump();
  EXPECT_EQ(KeywordNode(available).colorSubParm(), TK_INVALID);
  EXPECT_FALSE(colorPage->colorButton(2).control()->isEnabled());
  EXPECT_EQ(KeywordNode(available).dspatrSubParm(), 0x0012);
  reverify();

  // The separator's character stays when its colour changes; it has a box
  // and an entry of its own.
  loadCorpus("dspf/SETUPMB.dds", kDisplay);
  ND_Keyword* separator = fieldKeyword(TK_MNUBARSEP);
  open(separator);
  auto* separatorPage = keywordPage<MNUBARSEP_KeywordPage>(separator);
  ASSERT_NE(separatorPage, nullptr);
  keep("kw-mnubarsep.png");
  EXPECT_EQ(separatorPage->latchedColor(), 6);  // BLU
  EXPECT_TRUE(separatorPage->colorButton(3).button()->hasPicture());
  EXPECT_TRUE(separatorPage->characterBox().isSelected());
  EXPECT_EQ(separatorPage->characterEntry().valueAsText().str(), "-");
  auto expectWritten = [this](const char* text) {
    const std::string written = source();
    EXPECT_NE(written.find(text), std::string::npos) << written;
  };
  separatorPage->colorButton(3).button()->click();  // TRQ
  pump();
  expectWritten( "MNUBARSEP((*COLOR TRQ) (*CHAR '-'))");
  IEntryField& character = *separatorPage->characterEntry().entry();
  type(character, "=");
  leave(character);
  pump();
  expectWritten("MNUBARSEP((*COLOR TRQ) (*CHAR '='))");
  separatorPage->characterBox().click();
  pump();
  expectWritten("MNUBARSEP((*COLOR TRQ))");
  EXPECT_FALSE(character.isEnabled());
  // Back on, the separator starts again from its default.
  separatorPage->characterBox().click();
  pump();
  expectWritten("MNUBARSEP((*COLOR TRQ) (*CHAR '-'))");
  reverify();
}

TEST_F(KeywordPagesTest, AStartingLineOrTheProgramsChoice) {
  loadCorpus("dspf/TRNLOG.dds", kDisplay);
  ND_Keyword* line = firstKeyword(record("LOGLIN"), TK_SLNO);
  auto* linePage = openPage<SLNO_KeywordPage>(line, "SLNO_KeywordPages");
  ASSERT_NE(linePage, nullptr);
  EXPECT_TRUE(linePage->varButton().isSelected());
  EXPECT_FALSE(linePage->lineSpin().isEnabled());
  ND_Field* time = field("LOGLIN", "LTIME");
  ASSERT_EQ(time->row[0], 1);
  linePage->numberButton().click();
  pump();
  EXPECT_TRUE(linePage->lineSpin().isEnabled());
  // The record's fields keep their lines, counted from the line it starts on.
  linePage->lineSpin().spinTo(5);
  leave(linePage->lineSpin());
  pump();
  EXPECT_EQ(keywordText(line), "SLNO(5)");
  EXPECT_EQ(QrySLNO(record("LOGLIN")), 5);
  EXPECT_EQ(time->row[0], 1);
  EXPECT_EQ(window().infoText().str(), "");
  keep("kw-slno.png");
  // A line from which the record's last line leaves the display is refused
  // and named; the keyword keeps its line.
  linePage->lineSpin().spinTo(25);
  leave(linePage->lineSpin());
  pump();
  EXPECT_EQ(keywordText(line), "SLNO(5)");
  EXPECT_EQ(QrySLNO(record("LOGLIN")), 5);
  EXPECT_NE(window().infoText().str().find("25"), std::string::npos) << window().infoText().str();
  keep("kw-slno-refused.png");
  linePage->lineSpin().spinTo(24);
  leave(linePage->lineSpin());
  pump();
  EXPECT_EQ(keywordText(line), "SLNO(24)");
  EXPECT_EQ(window().infoText().str(), "");
  std::string written = source();
  EXPECT_NE(linesWith(written, "LOGLIN").find("SLNO(24)"), std::string::npos) << written;
  EXPECT_NE(linesWith(written, "LTIME").find("O  1  2"), std::string::npos) << written;
  reverify();
  line = firstKeyword(record("LOGLIN"), TK_SLNO);
  linePage = openPage<SLNO_KeywordPage>(line, "SLNO_KeywordPages");
  ASSERT_NE(linePage, nullptr);
  EXPECT_TRUE(linePage->numberButton().isSelected());
  EXPECT_EQ(linePage->lineSpin().value(), 24);
  time = field("LOGLIN", "LTIME");
  // Back to *VAR: the line goes, the fields keep their lines in the source.
  linePage->varButton().click();
  pump();
  EXPECT_EQ(keywordText(line), "SLNO(*VAR)");
  EXPECT_EQ(QrySLNO(record("LOGLIN")), 0);
  EXPECT_EQ(time->row[0], 1);
  written = source();
  EXPECT_NE(linesWith(written, "LTIME").find("O  1  2"), std::string::npos) << written;
  reverify();
}

TEST_F(KeywordPagesTest, AFieldsDefaultValueIsAsLongAsTheField) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  FieldNode purchaseOrder(field("HEADER", "CUSTPO"));  // 15A B
  KeywordNode(purchaseOrder.createKeyword(TK_DFT, 0, nullptr, 0)).createParameter(parameterKind(6), "'NONE'", 0);
  ND_Keyword* dft = firstKeyword(field("HEADER", "CUSTPO"), TK_DFT);
  auto* dftPage = openPage<DFT_KeywordPage>(dft, "DFT_KeywordPages");
  ASSERT_NE(dftPage, nullptr);
  EXPECT_EQ(dftPage->textControl()->text().str(), "NONE");
  EXPECT_EQ(dftPage->textLimit, 15);
  // The entry takes the longest DFT there is, so a longer value is named.
  auto* edit = dynamic_cast<IMultiLineEdit*>(dftPage->textControl());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->limit(), 3563u);
  keep("kw-dft.png");
  // Longer than the field: refused, and leaving brings the value back.
  type(*dftPage->textControl(), "A PURCHASE ORDER NUMBER");
  EXPECT_EQ(dftPage->pendingMessage(), kwpagemsg::kTooLong);
  pressEnter(*dftPage->textControl());
  EXPECT_EQ(keywordText(dft), "DFT('NONE')");
  leave(*dftPage->textControl());
  EXPECT_EQ(dftPage->textControl()->text().str(), "NONE");
  type(*dftPage->textControl(), "TBD");
  leave(*dftPage->textControl());
  EXPECT_EQ(keywordText(dft), "DFT('TBD')");
  // A real Enter in the field stores the text and breaks no line.
  type(*dftPage->textControl(), "LATER");
  QPlainTextEdit* shown = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* p = qobject_cast<QPlainTextEdit*>(w); p && p->toPlainText() == "LATER") shown = p;
  ASSERT_NE(shown, nullptr);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QCoreApplication::sendEvent(shown, &enter);
  EXPECT_EQ(shown->toPlainText().toStdString(), "LATER");
  EXPECT_EQ(keywordText(dft), "DFT('LATER')");
  // (The source writer writes a named field's DFT as a bare literal, which
  // does not verify; the model is checked here.)
}

TEST_F(KeywordPagesTest, AKeywordWithoutAPageOfItsOwnIsEditedAsText) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  ND_Keyword* color = firstKeyword(field("HEADER", "REQBY"), TK_COLOR);
  showWindow(reinterpret_cast<anynode*>(color), 0);
  pump();
  EXPECT_EQ(tabs().front(), pageid::keywordBasics);
  auto* basics = page<BasicsKeywordPage>(pageid::keywordBasics);
  ASSERT_NE(basics, nullptr);
  EXPECT_EQ(basics->nameField().text().str(), "COLOR");
  EXPECT_EQ(basics->parametersField().text().str(), "YLW");
  EXPECT_EQ(basics->helpId(), BasicsKeywordPage::helpPanel);  // its help, not panel 0
  keep("kw-basics.png");

  // A name is judged as it is typed, in any letter case: a bad one is told
  // at once and stored by nothing; a good one clears the line.
  for (const auto& [typed, told] : {std::pair{"9COLOR", true}, {"color", false}, {"CO-LOR", true}, {"COLOR", false}}) {
    SCOPED_TRACE(typed);
    type(basics->nameField(), typed);
    EXPECT_EQ(window().infoText().length() > 0, told) << window().infoText().str();
    EXPECT_EQ(keywordText(color), " 43 COLOR(YLW)");
  }

  // An empty name is refused and nothing is stored.
  type(basics->nameField(), "  ");
  leave(basics->nameField());
  EXPECT_GT(window().infoText().length(), 0u);
  EXPECT_EQ(keywordText(color), " 43 COLOR(YLW)");
  type(basics->nameField(), "COLOR");
  leave(basics->nameField());

  type(basics->parametersField(), "RED ");
  leave(basics->parametersField());
  EXPECT_EQ(keywordText(color), " 43 COLOR(RED)");
  const std::string written = source();
  EXPECT_NE(linesWith(written, "COLOR(RED)").find(" 43"), std::string::npos) << written;
  reverify();
}

TEST_F(KeywordPagesTest, AKeywordWithoutParametersShowsHowItIsWritten) {
  loadCorpus("dspf/ORDLIN.dds", kDisplay);
  ND_Keyword* overlay = firstKeyword(record("LINCTL"), TK_OVERLAY);
  showWindow(reinterpret_cast<anynode*>(overlay), 0);
  pump();
  EXPECT_EQ(setName(), "GenericKeywordPages");
  auto* generic = keywordPage<GenericKeywordPage>(overlay);
  ASSERT_NE(generic, nullptr);
  EXPECT_EQ(generic->shownText().str(), "OVERLAY");
  keep("kw-generic.png");
}

}  // namespace
