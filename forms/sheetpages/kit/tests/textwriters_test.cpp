// The text writers of keyword pages over realistic display files: a typed
// text replaces its parameter (quoted, ends stripped when asked), an
// emptied optional text goes, a text of another kind is written again in
// the slot's place, and a qualified name joins library and object.
#include <gtest/gtest.h>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/sheetpages/kit/hosting.h"
#include "platform/classlib/gui/iframe.h"

namespace {


// A page of two texts: the first quoted with its ends stripped and
// required; the second as typed and optional. A first text beginning with
// "&" names a program field.
struct TwoTextPage : TextTextKeywordPage {
  TwoTextPage(IWindow* parent, KeywordNode* keyword, par_type first, int quote, par_type second)
      : TextTextKeywordPage(parent, keyword), first(first) {
    slots[0] = {new IEntryField(900, this, this), first, 1, quote, quote};
    slots[1] = {new IEntryField(901, this, this), second, 0, 0, 0};
  }
  par_type classify(const IString& text, int position) override {
    if (position == 2) return slots[1].kind;
    return text.length() && text.c_str()[0] == '&' ? static_cast<par_type>(PAR_PROGRAM_FIELD) : first;
  }
  par_type first;
};

class TextWritersTest : public DesignTest {
 protected:
  std::string errmsgLine() { return linesWith(source(), "ERRMSG"); }
  IFrameWindow frame{IString("kit"), 0x15d0};
};

TEST_F(TextWritersTest, TwoTextsAreWrittenByKindAndPlace) {
  loadCorpus("dspf/EMPINQ.dds", kDisplay);
  ChangeLog log;
  KeywordNode help(keyword(record("EMPSCR")->recHelps, TK_HLPPNLGRP), &log);  // HLPPNLGRP(EMPNO EMPHLP)
  TwoTextPage page(&frame, &help, static_cast<par_type>(29), 0, PAR_QUALIFIED_NAME);
  IEntryField* module = page.slots[0].control;
  IEntryField* panels = page.slots[1].control;
  struct Row {
    IEntryField* control;
    const char* typed;
    const char* written;
  } rows[] = {
      {panels, "EMPHLP3", "HLPPNLGRP(EMPNO EMPHLP3)"},
      {panels, "", "HLPPNLGRP(EMPNO)"},            // optional: emptied, it goes
      {panels, "EMPHLP4", "HLPPNLGRP(EMPNO EMPHLP4)"},  // appended again
      {module, "&HLPMOD", "HLPPNLGRP(&HLPMOD EMPHLP4)"},  // another kind, still first
      {module, "EMPNUM", "HLPPNLGRP(EMPNUM EMPHLP4)"},
  };
  for (const Row& r : rows) {
    r.control->setText(r.typed);
    page.textChanged(r.control);
    EXPECT_NE(source().find(r.written), std::string::npos) << r.typed << "\n" << linesWith(source(), "HLPPNLGRP");
  }
  EXPECT_EQ(log.ids(), std::vector<unsigned>(std::size(rows), 1072));  // every write is announced
}

TEST_F(TextWritersTest, AQuotedTextKeepsItsInnerBlanksAndARequiredOneStays) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  KeywordNode errmsg(keyword(field("HEADER", "CUSTNO"), TK_ERRMSG));
  TwoTextPage page(&frame, &errmsg, PAR_CHAR_LITERAL, 1, PAR_RESPONSE_IND);
  IEntryField* text = page.slots[0].control;
  struct Row {
    const char* typed;
    const char* written;
  } rows[] = {{"  Not  on file  ", "ERRMSG('Not  on file' 41)"},
              {"It's gone", "ERRMSG('It''s gone' 41)"},
              {"", "ERRMSG('' 41)"}};  // required: an empty quoted text
  for (const Row& r : rows) {
    text->setText(r.typed);
    page.textChanged(text);
    EXPECT_NE(linesWith(source(), "ERRMSG").find(r.written), std::string::npos) << linesWith(source(), "ERRMSG");
  }
}

TEST_F(TextWritersTest, AQualifiedNameJoinsLibraryAndObject) {
  loadCorpus("dspf/EMPINQ.dds", kDisplay);
  KeywordNode help(keyword(record("EMPSCR")->recHelps, TK_HLPPNLGRP));
  struct Page : KeywordPage {
    using KeywordPage::KeywordPage;
  } page(&frame, &help);
  IEntryField library(910, &page, &page), object(911, &page, &page);
  object.setText("EMPHLP2");
  page.storeQualifiedNameParameter(&library, &object, PAR_QUALIFIED_NAME);
  EXPECT_NE(linesWith(source(), "HLPPNLGRP(EMPNO EMPHLP2)"), "") << source();
  library.setText("HLPLIB");
  page.storeQualifiedNameParameter(&library, &object, PAR_QUALIFIED_NAME);
  EXPECT_NE(linesWith(source(), "HLPPNLGRP(EMPNO HLPLIB/EMPHLP2)"), "") << source();
  EXPECT_STREQ(KeywordPage::quotedText("  a  b ", 1, 0).c_str(), "'  a  b '");
  EXPECT_STREQ(KeywordPage::quotedText("  a  b ", 1, 1).c_str(), "'a  b'");
  EXPECT_STREQ(KeywordPage::quotedText("  a ", 0, 1).c_str(), "  a ");
}

}  // namespace
