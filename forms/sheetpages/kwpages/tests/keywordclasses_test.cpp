// Each keyword's notebook shows the keyword page of its own class, opened
// on a keyword of a display or printer file of the corpus; the pages whose
// keyword-specific checks and settings live in their class edit the keyword
// through the properties window, and the source verifies again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "forms/formshell/settings.h"
#include "forms/sheetpages/helppages/objectnamepages.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/barcodepage.h"
#include "forms/sheetpages/kwpages/grouppages.h"
#include "forms/sheetpages/kwpages/optionchoices.h"
#include "forms/sheetpages/kwpages/tests/kwpagesfixture.h"
#include "forms/sheetpages/kwpages/textpages.h"

namespace {

class KeywordClassesTest : public KeywordPagesTest {
 protected:
  // The keyword of the token on the holder, made when the design has none.
  ND_Keyword* keywordOn(void* holder, tokens token) {
    if (ND_Keyword* k = firstKeyword(holder, token)) return k;
    AnyNodeWithKeywords(static_cast<anynode*>(holder)).createKeyword(token, 0, nullptr, 0);
    return firstKeyword(holder, token);
  }
  void* holder(const char* recordName, const char* fieldName) {
    if (!recordName) return file;
    return fieldName ? static_cast<void*>(field(recordName, fieldName)) : static_cast<void*>(record(recordName));
  }
  // The prompt window's value with a range check, and the page of the
  // CHKMSGID keyword that names the check's message.
  CHKMSGID_KeywordPage* openMessageCheckPage(ND_Keyword*& check) {
    loadCorpus("dspf/PRMPTW.dds", kDisplay);
    KeywordNode range(FieldNode(field("PRMWIN", "PVALUE")).createKeyword(TK_RANGE, 0, nullptr, 0));
    range.createParameter(parameterKind(6), "'A'", 0);
    range.createParameter(parameterKind(6), "'M'", 0);
    check = keywordOn(field("PRMWIN", "PVALUE"), TK_CHKMSGID);
    return openPage<CHKMSGID_KeywordPage>(check, "CHKMSGID_KeywordPages");
  }
};

template <class Page>
bool isA(PropertiesPage* page) {
  return dynamic_cast<Page*>(page) != nullptr;
}

TEST_F(KeywordClassesTest, EachKeywordsNotebookShowsThePageOfItsOwnClass) {
  struct Case {
    const char* corpus;
    uint8_t kind;
    const char* recordName;  // null: the file
    const char* fieldName;   // null: the record
    tokens token;
    const char* set;
    bool (*is)(PropertiesPage*);
  };
  const Case cases[] = {
      // The response indicators of the file, by how their parameters go.
      {"dspf/CUSTINQ.dds", kDisplay, nullptr, nullptr, TK_PAGEUP, "PAGEUP_KeywordPages", isA<PAGEUP_KeywordPage>},
      {"dspf/CUSTINQ.dds", kDisplay, nullptr, nullptr, TK_PAGEDOWN, "PAGEDOWN_KeywordPages",
       isA<PAGEDOWN_KeywordPage>},
      {"dspf/CUSTINQ.dds", kDisplay, nullptr, nullptr, TK_CA03, "CACF_KeywordPages", isA<CACF_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, nullptr, nullptr, TK_CF04, "CACF_KeywordPages", isA<CACF_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, nullptr, nullptr, TK_HLPRTN, "HLPRTN_KeywordPages", isA<HLPRTN_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, nullptr, nullptr, TK_HELP, "HELP_KeywordPages", isA<HELP_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, nullptr, nullptr, TK_CLEAR, "CLEAR_KeywordPages", isA<CLEAR_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, nullptr, nullptr, TK_HOME, "HOME_KeywordPages", isA<HOME_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, "HEADER", nullptr, TK_INDTXT, "INDTXT_KeywordPages", isA<INDTXT_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, "HEADER", "CUSTPO", TK_DUP, "DUP_KeywordPages", isA<DUP_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, "HEADER", nullptr, TK_CHANGE, "CHANGE_KeywordPages", isA<CHANGE_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, "HEADER", "CUSTPO", TK_BLANKS, "BLANKS_KeywordPages", isA<BLANKS_KeywordPage>},
      // Texts, numbers and boxes of the file, records and fields.
      {"dspf/CONTRACT.dds", kDisplay, nullptr, nullptr, TK_MSGLOC, "MSGLOC_KeywordPages", isA<MSGLOC_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, nullptr, nullptr, TK_HLPTITLE, "HLPTITLE_KeywordPages",
       isA<HLPTITLE_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, "HEADER", "CUSTNO", TK_ERRMSG, "ERRMSG_KeywordPages", isA<ERRMSG_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, "HEADER", "CUSTPO", TK_DFT, "DFT_KeywordPages", isA<DFT_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, "HEADER", "CUSTPO", TK_DFTVAL, "DFTVAL_KeywordPages", isA<DFTVAL_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, "HEADER", nullptr, TK_CHGINPDFT, "CHGINPDFT_KeywordPages",
       isA<CHGINPDFT_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, nullptr, nullptr, TK_HLPSCHIDX, "HLPSCHIDX_KeywordPages",
       isA<HLPSCHIDX_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, "HEADER", "CUSTPO", TK_ALIAS, "ALIAS_KeywordPages", isA<ALIAS_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, "HEADER", nullptr, TK_ALTNAME, "ALTNAME_KeywordPages", isA<ALTNAME_KeywordPage>},
      // Messages and help.
      {"dspf/ORDHDR.dds", kDisplay, "HEADER", "CUSTNO", TK_CHKMSGID, "CHKMSGID_KeywordPages",
       isA<CHKMSGID_KeywordPage>},
      {"pf/CUSTMAST.dds", kPhysical, "CUSTREC", "CUSNO", TK_PF_CHKMSGID, "CHKMSGID_KeywordPages",
       isA<CHKMSGID_KeywordPage>},
      {"pf/CUSTMAST.dds", kPhysical, "CUSTREC", "CUSNAM", TK_PF_ALIAS, "ALIAS_KeywordPages", isA<ALIAS_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, "HEADER", "CUSTNO", TK_ERRMSGID, "ERRMSGID_KeywordPages",
       isA<ERRMSGID_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, "HEADER", nullptr, TK_SFLMSGID, "SFLMSGID_KeywordPages",
       isA<SFLMSGID_KeywordPage>},
      {"dspf/CONTRACT.dds", kDisplay, nullptr, nullptr, TK_HLPPNLGRP, "HLPPNLGRP_KeywordPages",
       isA<HLPPNLGRP_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, nullptr, nullptr, TK_HLPDOC, "HLPDOC_KeywordPages", isA<HLPDOC_KeywordPage>},
      // The pages with nothing to edit.
      {"dspf/ORDHDR.dds", kDisplay, "HEADER", "SHPNAM", TK_REFFLD, "REFFLD_KeywordPages", isA<REFFLD_KeywordPage>},
      {"dspf/ORDHDR.dds", kDisplay, "HEADER", "CUSTPO", TK_AUTO, "AUTO_KeywordPages", isA<AUTO_KeywordPage>},
      {"prtf/PACKSLP.dds", kPrinter, "PSLINE", nullptr, TK_PRTF_OVERLAY, "OVERLAY_KeywordPages",
       isA<OVERLAY_KeywordPage>},
      {"prtf/PACKSLP.dds", kPrinter, "PSLINE", nullptr, TK_PRTF_PAGSEG, "PAGSEG_KeywordPages",
       isA<PAGSEG_KeywordPage>},
      {"prtf/PACKSLP.dds", kPrinter, "PSLINE", "PSDESC", TK_PRTF_FNTCHRSET, "FNTCHRSET_KeywordPages",
       isA<FNTCHRSET_KeywordPage>},
      {"prtf/PACKSLP.dds", kPrinter, "PSLINE", "PSDESC", TK_PRTF_REFFLD, "REFFLD_KeywordPages",
       isA<REFFLD_KeywordPage>},
      // The printer's choices.
      {"prtf/PACKSLP.dds", kPrinter, "PSLINE", nullptr, TK_PRTF_CPI, "CPI_KeywordPages", isA<CPI_KeywordPage>},
      {"prtf/PACKSLP.dds", kPrinter, "PSLINE", nullptr, TK_PRTF_LPI, "LPI_KeywordPages", isA<LPI_KeywordPage>},
      {"prtf/PACKSLP.dds", kPrinter, "PSLINE", "PSDESC", TK_PRTF_TXTRTT, "TXTRTT_KeywordPages",
       isA<TXTRTT_KeywordPage>},
      {"prtf/TRIALBAL.dds", kPrinter, "TBHDR", nullptr, TK_PRTF_PAGRTT, "PAGRTT_KeywordPages",
       isA<PAGRTT_KeywordPage>},
      {"prtf/TRIALBAL.dds", kPrinter, "TBHDR", nullptr, TK_PRTF_PRTQLTY, "PRTQLTY_KeywordPages",
       isA<PRTQLTY_KeywordPage>},
      {"prtf/PACKSLP.dds", kPrinter, "PSLINE", "PSDESC", TK_PRTF_DATE, "DATE_KeywordPages", isA<DATE_KeywordPage>},
      {"prtf/PACKSLP.dds", kPrinter, "PSLINE", "PSQTY", TK_PRTF_FLTPCN, "FLTPCN_KeywordPages",
       isA<FLTPCN_KeywordPage>},
      {"prtf/PACKSLP.dds", kPrinter, nullptr, nullptr, TK_PRTF_CDEFNT, "CDEFNT_KeywordPages",
       isA<CDEFNT_KeywordPage>},
      // Three group boxes.
      {"prtf/PACKSLP.dds", kPrinter, "PSLINE", "PSITEM", TK_PRTF_BARCODE, "BARCODE_KeywordPages",
       isA<GroupGroupGroupKeywordPage>},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    loadCorpus(c.corpus, c.kind);
    void* owner = holder(c.recordName, c.fieldName);
    ASSERT_NE(owner, nullptr);
    ND_Keyword* keyword = keywordOn(owner, c.token);
    ASSERT_NE(keyword, nullptr);
    open(keyword);
    EXPECT_EQ(setName(), c.set);
    EXPECT_TRUE(c.is(keywordPage<PropertiesPage>(keyword)));
    closeWindow();
  }
}

TEST_F(KeywordClassesTest, APageUpIndicatorAndItsTextAreWrittenFromTheirControls) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  ND_Keyword* pageUp = firstKeyword(file, TK_PAGEUP);
  auto* page = openPage<PAGEUP_KeywordPage>(pageUp, "PAGEUP_KeywordPages");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->helpId(), 28147u);
  EXPECT_EQ(page->spinControl()->value(), 26);
  // Both are optional together: the box says the keyword has them.
  EXPECT_TRUE(page->parametersCheckBox()->isSelected());
  keep("kw-pageup.png");
  page->spinControl()->spinTo(27);
  page->spinControl()->sendEvent(IMessageId::button1Up, 0, 0);
  EXPECT_EQ(keywordText(pageUp), "PAGEUP(27)");
  type(*page->textControl(), "Previous");
  leave(*page->textControl());
  EXPECT_EQ(keywordText(pageUp), "PAGEUP(27 'Previous')");
  // The text is optional: emptied, it is taken away, and nothing is refused.
  type(*page->textControl(), "");
  EXPECT_EQ(page->pendingMessage(), 0u);
  pressEnter(*page->textControl());
  EXPECT_EQ(keywordText(pageUp), "PAGEUP(27)");
  type(*page->textControl(), "Previous");
  leave(*page->textControl());
  const std::string written = source();
  EXPECT_NE(written.find("PAGEUP(27 'Previous')"), std::string::npos) << written;
  reverify();
}

TEST_F(KeywordClassesTest, AnAlternativeRecordNameIsCheckedByItsOwnRules) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  ND_Keyword* altname = keywordOn(record("CUSTFTR"), TK_ALTNAME);
  KeywordNode(altname).createParameter(parameterKind(4), "'FOOTER'", 0);
  auto* page = openPage<ALTNAME_KeywordPage>(altname, "ALTNAME_KeywordPages");
  ASSERT_NE(page, nullptr);
  EXPECT_NE(dynamic_cast<AltnameEntryField*>(page->textControl()), nullptr);
  EXPECT_EQ(page->textControl()->text().str(), "FOOTER");
  // A name that is no name: an error, nothing written.
  type(*page->textControl(), "9FOOT");
  EXPECT_EQ(page->pendingMessage(), kwpagemsg::kAltnameMalformed);
  EXPECT_FALSE(page->pendingIsWarning());
  pressEnter(*page->textControl());
  EXPECT_EQ(keywordText(altname), "ALTNAME('FOOTER')");
  // Another record's name: a warning, written.
  type(*page->textControl(), "CUSTCTL");
  EXPECT_EQ(page->pendingMessage(), kwpagemsg::kAltnameTaken);
  EXPECT_TRUE(page->pendingIsWarning());
  type(*page->textControl(), "CUSTEND");
  EXPECT_EQ(page->pendingMessage(), 0u);
  keep("kw-altname.png");
  leave(*page->textControl());
  EXPECT_EQ(keywordText(altname), "ALTNAME('CUSTEND')");
}

TEST_F(KeywordClassesTest, AnAliasEntryTakesOnlyTheCharactersOfAName) {
  loadCorpus("dspf/DATAENT.dds", kDisplay);
  ND_Keyword* alias = recordKeyword(TK_ALIAS);
  if (!alias) alias = fieldKeyword(TK_ALIAS);
  auto* page = openPage<ALIAS_KeywordPage>(alias, "ALIAS_KeywordPages");
  ASSERT_NE(page, nullptr);
  auto* entry = dynamic_cast<AliasEntryField*>(page->textControl());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->limit(), 30u);
  // Typed as the keyboard types, at the end: the field may refuse a key.
  const auto typeKey = [entry](char c) {
    const std::string before = entry->text().str();
    entry->setCursorPosition(before.size());
    IEvent key(entry, IMessageId::character, static_cast<unsigned long>(static_cast<unsigned char>(c)), 0);
    if (!entry->dispatch(key)) entry->setText(IString(before + c));
  };
  entry->setText("");
  for (const char c : std::string("AMT-")) typeKey(c);
  // The hyphen is refused and said so.
  EXPECT_EQ(entry->text().str(), "AMT");
  EXPECT_NE(window().infoText().str(), "");
  typeKey('1');
  EXPECT_EQ(entry->text().str(), "AMT1");
}

TEST_F(KeywordClassesTest, TheRotationLinesAndDateChoicesWriteTheirValues) {
  kind = kPrinter;
  loadCorpus("prtf/PACKSLP.dds", kPrinter);
  // A new TXTRTT shows 0; choosing 90 makes its first parameter.
  ND_Keyword* rotation = keywordOn(field("PSLINE", "PSDESC"), TK_PRTF_TXTRTT);
  auto* rotationPage = openPage<TXTRTT_KeywordPage>(rotation, "TXTRTT_KeywordPages");
  ASSERT_NE(rotationPage, nullptr);
  EXPECT_EQ(rotationPage->helpId(), 28210u);
  ASSERT_EQ(rotationPage->choiceWidgets().size(), 4u);
  EXPECT_TRUE(rotationPage->choiceWidgets()[0]->isSelected());
  keep("kw-txtrtt.png");
  static_cast<kwRadioButton*>(rotationPage->choiceWidgets()[1])->button()->click();
  pump();
  EXPECT_EQ(keywordText(rotation), "TXTRTT(90)");

  // LPI from its list: 9 is offered, 10 is not.
  ND_Keyword* lines = keywordOn(record("PSLINE"), TK_PRTF_LPI);
  auto* linesPage = openPage<LPI_KeywordPage>(lines, "LPI_KeywordPages");
  ASSERT_NE(linesPage, nullptr);
  auto* list = static_cast<kwComboBox*>(linesPage->choiceWidgets()[0]);
  ASSERT_EQ(list->itemCount(), 5);
  keep("kw-lpi.png");
  list->list()->select(3);  // 9
  pump();
  EXPECT_EQ(keywordText(lines), "LPI(9)");

  const std::string written = source();
  EXPECT_NE(written.find("TXTRTT(90)"), std::string::npos) << written;
  EXPECT_NE(written.find("LPI(9)"), std::string::npos) << written;
  reverify();

  // The printer date: the system's instead of the job's (in the model: a
  // named field takes no DATE in the source).
  ND_Keyword* date = keywordOn(field("PSLINE", "PSDESC"), TK_PRTF_DATE);
  auto* datePage = openPage<DATE_KeywordPage>(date, "DATE_KeywordPages");
  ASSERT_NE(datePage, nullptr);
  EXPECT_TRUE(datePage->choiceWidgets()[0]->isSelected());
  static_cast<kwRadioButton*>(datePage->choiceWidgets()[1])->button()->click();
  pump();
  EXPECT_EQ(keywordText(date), "DATE(*SYS)");
  keep("kw-date.png");
}

TEST_F(KeywordClassesTest, AMessageChecksIdentifierIsWrittenWithItsQualifiedFileAndData) {
  // The prompt's value gets a range check whose message this names; the
  // window's title field fills the message's data.
  ND_Keyword* check = nullptr;
  auto* page = openMessageCheckPage(check);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->helpId(), 28169u);
  // No indicator on this page: three entries only.
  EXPECT_EQ(page->entry(3), nullptr);
  type(*page->entry(0), "prm0101");
  leave(*page->entry(0));
  type(*page->entry(1), "prmlib");
  leave(*page->entry(1));
  type(*page->entry(2), "prmmsgf");
  leave(*page->entry(2));
  EXPECT_EQ(keywordText(check), "CHKMSGID(PRM0101 PRMLIB/PRMMSGF)");
  // The message's data from a field of the record, while the box says so.
  EXPECT_FALSE(page->dataFieldEntry()->isEnabled());
  // Checked without a name: nothing yet, and no field made (the check of a
  // database field names one of its file's fields).
  page->dataFieldBox()->click();
  pump();
  EXPECT_TRUE(page->dataFieldBox()->isSelected());
  EXPECT_TRUE(page->dataFieldEntry()->isEnabled());
  EXPECT_EQ(keywordText(check), "CHKMSGID(PRM0101 PRMLIB/PRMMSGF)");
  EXPECT_EQ(RecordNode(record("PRMWIN")).field(IString("$NEW$FLD$")), nullptr);
  type(*page->dataFieldEntry(), "9ttl");
  EXPECT_EQ(page->pendingMessage(), vkmsg::kNameFirstCharacter);
  leave(*page->dataFieldEntry());
  EXPECT_EQ(keywordText(check), "CHKMSGID(PRM0101 PRMLIB/PRMMSGF)");
  type(*page->dataFieldEntry(), "wtitle");
  EXPECT_EQ(page->pendingMessage(), 0u);
  leave(*page->dataFieldEntry());
  EXPECT_EQ(keywordText(check), "CHKMSGID(PRM0101 PRMLIB/PRMMSGF &WTITLE)");
  keep("kw-chkmsgid.png");
  const std::string written = source();
  EXPECT_NE(written.find("&WTITLE)"), std::string::npos) << written;
  reverify();
}

// A message file named after the data field still goes second: each part
// keeps its place whatever order it is typed in.
TEST_F(KeywordClassesTest, AMessageFileTypedAfterTheDataFieldGoesBeforeIt) {
  ND_Keyword* check = nullptr;
  auto* page = openMessageCheckPage(check);
  ASSERT_NE(page, nullptr);
  type(*page->entry(0), "prm0101");
  leave(*page->entry(0));
  page->dataFieldBox()->click();
  pump();
  type(*page->dataFieldEntry(), "wtitle");
  leave(*page->dataFieldEntry());
  EXPECT_EQ(keywordText(check), "CHKMSGID(PRM0101 &WTITLE)");
  type(*page->entry(2), "prmmsgf");
  leave(*page->entry(2));
  EXPECT_EQ(keywordText(check), "CHKMSGID(PRM0101 PRMMSGF &WTITLE)");
  type(*page->entry(1), "prmlib");
  leave(*page->entry(1));
  EXPECT_EQ(keywordText(check), "CHKMSGID(PRM0101 PRMLIB/PRMMSGF &WTITLE)");
  const std::string written = source();
  EXPECT_NE(written.find("CHKMSGID(PRM0101 PRMLIB/PRMMSGF &WT-"), std::string::npos) << written;
  reverify();
}

// The identifier is checked as a message identifier: a new keyword starts
// with "M", a text that is none is refused and the stored one comes back,
// and an identifier typed goes first, before the file.
TEST_F(KeywordClassesTest, AMessageIdentifierIsCheckedAsOneAndANewOneIsM) {
  ND_Keyword* check = nullptr;
  auto* page = openMessageCheckPage(check);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(keywordText(check), "CHKMSGID(M)");
  EXPECT_EQ(page->entry(0)->text().str(), "M");
  EXPECT_EQ(page->entry(0)->limit(), 7u);
  type(*page->entry(2), "prmmsgf");
  leave(*page->entry(2));
  for (const char* wrong : {"prm01x1", "pr0101", "1rm0101"}) {
    type(*page->entry(0), wrong);
    leave(*page->entry(0));
    EXPECT_EQ(keywordText(check), "CHKMSGID(M PRMMSGF)") << wrong;
    EXPECT_EQ(page->entry(0)->text().str(), "M") << wrong;
  }
  type(*page->entry(0), "prm0a01");
  leave(*page->entry(0));
  EXPECT_EQ(keywordText(check), "CHKMSGID(PRM0A01 PRMMSGF)");
  const std::string written = source();
  EXPECT_NE(written.find("CHKMSGID(PRM0A01 PRMMSGF)"), std::string::npos) << written;
  reverify();
}

TEST_F(KeywordClassesTest, AnErrorMessagesDataFieldStaysBehindItsIndicator) {
  loadCorpus("dspf/SHIPVIA.dds", kDisplay);
  ND_Keyword* errmsgid = fieldKeyword(TK_ERRMSGID);
  auto* page = openPage<ERRMSGID_KeywordPage>(errmsgid, "ERRMSGID_KeywordPages");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->helpId(), 28195u);
  // Checked and cleared: the placeholder field comes and goes with it.
  page->dataFieldBox()->click();
  pump();
  EXPECT_EQ(keywordText(errmsgid), " 40 ERRMSGID(SHP0001 SHIPMSGF 40 &$NEW$FLD$)");
  EXPECT_NE(RecordNode(record("SHIPREC")).field(IString("$NEW$FLD$")), nullptr);
  page->dataFieldBox()->click();
  pump();
  EXPECT_EQ(keywordText(errmsgid), " 40 ERRMSGID(SHP0001 SHIPMSGF 40)");
  EXPECT_EQ(RecordNode(record("SHIPREC")).field(IString("$NEW$FLD$")), nullptr);
  EXPECT_FALSE(page->dataFieldEntry()->isEnabled());
  // Without its indicator, the data field named: a field the record lacks
  // becomes its program field.
  page->indicatorBox()->click();
  pump();
  page->dataFieldBox()->click();
  pump();
  type(*page->dataFieldEntry(), "shipmsg");
  leave(*page->dataFieldEntry());
  EXPECT_EQ(keywordText(errmsgid), " 40 ERRMSGID(SHP0001 SHIPMSGF &SHIPMSG)");
  EXPECT_NE(RecordNode(record("SHIPREC")).field(IString("SHIPMSG")), nullptr);
  EXPECT_EQ(RecordNode(record("SHIPREC")).field(IString("$NEW$FLD$")), nullptr);
  // The indicator back: it goes before the data field.
  page->indicatorBox()->click();
  pump();
  EXPECT_EQ(keywordText(errmsgid), " 40 ERRMSGID(SHP0001 SHIPMSGF 40 &SHIPMSG)");
  keep("kw-errmsgid-data.png");
  const std::string written = source();
  // (The long keyword goes on in the next line.)
  EXPECT_NE(written.find("ERRMSGID(SHP0001 SHIPMSGF 40 &SHIPM"), std::string::npos) << written;
  EXPECT_NE(written.find("SHIPMSG       10A  P"), std::string::npos) << written;
  reverify();
}

TEST_F(KeywordClassesTest, AHelpDocumentsEntriesWriteTheirPartsAndAnEmptiedOneTheDefault) {
  loadCorpus("dspf/CONTRACT.dds", kDisplay);
  ND_Keyword* document = keywordOn(file, TK_HLPDOC);
  auto* page = openPage<HLPDOC_KeywordPage>(document, "HLPDOC_KeywordPages");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->helpId(), 28247u);
  EXPECT_EQ(page->entry(0)->limit(), 12u);
  EXPECT_EQ(page->entry(2)->limit(), 65u);
  type(*page->entry(0), "intro");
  leave(*page->entry(0));
  type(*page->entry(1), "guide");
  leave(*page->entry(1));
  EXPECT_EQ(keywordText(document), "HLPDOC(INTRO GUIDE)");
  // An entry emptied writes the designer's default for it.
  type(*page->entry(1), "");
  leave(*page->entry(1));
  EXPECT_EQ(keywordText(document), "HLPDOC(INTRO " + std::string(Settings::defaultHLPDOCDocument()) + ")");
  keep("kw-hlpdoc.png");
}

}  // namespace
