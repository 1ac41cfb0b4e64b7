// Where a contract's detail record returns the cursor, on the RTNCSRLOC
// page: the record form's names are shown; the window form chosen, its
// row and column names are written with hidden fields made for them, and
// the source verifies again.
#include <gtest/gtest.h>

#include <string>

#include "forms/formmodel/fieldnode.h"
#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/rtncsrlocpage.h"
#include "forms/sheetpages/kwpages/tests/kwpagesfixture.h"
#include "forms/sheetpages/paramguis/multiname.h"
#include "forms/sheetpages/paramguis/rtncsrloc.h"

namespace {

using CursorLocationPageTest = KeywordPagesTest;

TEST_F(CursorLocationPageTest, TheRecordFormShownTheWindowFormWritten) {
  loadCorpus("dspf/CONTRACT.dds", kDisplay);
  ND_Keyword* rtncsrloc = firstKeyword(record("DETAIL"), TK_RTNCSRLOC);
  auto* page = openPage<RTNCSRLOC_KeywordPage>(rtncsrloc, "RTNCSRLOC_KeywordPages");
  ASSERT_NE(page, nullptr);
  // Read without its form, the keyword stays as written while shown.
  EXPECT_EQ(keywordText(rtncsrloc), "RTNCSRLOC(&DRCD &DFLD)");
  auto edit = [&](int i) {
    return static_cast<kwMultiNameParameterGui*>(page->names()[static_cast<size_t>(i)]->guis()[0])->editWidget();
  };
  EXPECT_EQ(edit(0)->valueAsText().str(), "DRCD");
  EXPECT_EQ(edit(1)->valueAsText().str(), "DFLD");
  EXPECT_EQ(page->names()[3]->isActive(), 0);  // the window form is out of force
  keep("kw-rtncsrloc.png");
  // A name changed in that form takes its own place.
  edit(1)->combo()->setText(IString("drcd"));
  leave(*edit(1)->combo());
  pump();
  EXPECT_EQ(keywordText(rtncsrloc), "RTNCSRLOC(&DRCD &DRCD)");
  edit(1)->combo()->setText(IString("dfld"));
  leave(*edit(1)->combo());
  pump();
  EXPECT_EQ(keywordText(rtncsrloc), "RTNCSRLOC(&DRCD &DFLD)");

  page->formGui()->button(rtncsrloc::kWindowForm)->button()->click();
  pump();
  // The window form's two names stand as placeholders with hidden fields
  // of their own until names are typed.
  EXPECT_EQ(keywordText(rtncsrloc), "RTNCSRLOC(*WINDOW &$NEW$ROW$ &$NEW$COL$)");
  ND_Field* placeholder = field("DETAIL", "$NEW$ROW$");
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(FieldNode(placeholder).fieldUsage(), 'H');
  EXPECT_EQ(FieldNode(placeholder).length(), 3u);
  EXPECT_EQ(page->names()[3]->isActive(), 1);
  // The window's own row and column are optional, the column only with
  // the row: its box stays disabled while the row's is clear.
  kwComponentSelector* windowRow = nullptr;
  for (pngGui* g : page->registeredSelectors())
    if (auto* s = static_cast<kwComponentSelector*>(g); !s->subSelectors().empty()) windowRow = s;
  ASSERT_NE(windowRow, nullptr);
  kwComponentSelector* windowColumn = windowRow->subSelectors().front();
  EXPECT_EQ(windowRow->control()->isEnabled(), 1);
  EXPECT_EQ(windowRow->control()->isSelected(), 0);
  EXPECT_EQ(windowColumn->control()->isEnabled(), 0);
  for (const auto& [i, name] : {std::pair{3, "currow"}, std::pair{4, "curcol"}}) {
    edit(i)->combo()->setText(IString(name));
    leave(*edit(i)->combo());
    pump();
  }
  EXPECT_EQ(keywordText(rtncsrloc), "RTNCSRLOC(*WINDOW &CURROW &CURCOL)");
  ND_Field* row = field("DETAIL", "CURROW");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(FieldNode(row).fieldUsage(), 'H');
  EXPECT_EQ(field("DETAIL", "$NEW$ROW$"), nullptr);  // the placeholder took the name
  EXPECT_EQ(field("DETAIL", "$NEW$COL$"), nullptr);
  // A name of a field that does not fit (the contract number, 8A input)
  // is written, and that field stays as it is: no second field of its name.
  edit(3)->combo()->setText(IString("dnbr"));
  leave(*edit(3)->combo());
  pump();
  EXPECT_EQ(keywordText(rtncsrloc), "RTNCSRLOC(*WINDOW &DNBR &CURCOL)");
  ND_Field* number = field("DETAIL", "DNBR");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(FieldNode(number).fieldUsage(), 'B');
  EXPECT_EQ(FieldNode(number).length(), 8u);
  int named = 0;
  for (void* f = QryFirst(record("DETAIL"), NT_FIELD); f; f = QryNxt(f))
    if (IString::strip(IString(static_cast<ND_Field*>(f)->fieldName)) == IString("DNBR")) ++named;
  EXPECT_EQ(named, 1);
  edit(3)->combo()->setText(IString("currow"));
  leave(*edit(3)->combo());
  pump();
  const std::string written = source();
  EXPECT_NE(linesWith(written, "RTNCSRLOC").find("RTNCSRLOC(*WINDOW &CURROW &CURCOL)"), std::string::npos) << written;
  reverify();
  EXPECT_NE(field("DETAIL", "CURCOL"), nullptr);
}

}  // namespace
