// A keyword of a design of the corpus opened in the properties window as
// the designer opens it, its keyword page on top; the source written back
// and loaded again. (The designs are the corpus of DDS_CORPUS; SHEETPAGES_DIR
// holds the notebook library.)
#pragma once

#include <string>

#include "forms/sheetpages/props/tests/propsfixture.h"
#include "forms/sheetpages/sets/catalogue.h"

class KeywordPagesTest : public PropsTest {
 protected:
  // Opens the window on a keyword; the window itself opens a keyword that
  // its owner's page edits at that page, so the keyword's own notebook is
  // put in as the window does for a keyword of its own.
  void open(ND_Keyword* keyword) {
    ASSERT_NE(keyword, nullptr);
    showWindow(reinterpret_cast<anynode*>(keyword), 0);
    pump();
    KeywordViewer viewer(keyword);
    ASSERT_EQ(window().notebook().setPageSet(&viewer, 0), 1);
    pump();
  }
  // Keyword pages are pages of the notebook, not property pages: the page
  // on top once its tab is turned to.
  template <class Page>
  Page* keywordPage(ND_Keyword* keyword) {
    window().notebook().turnToPage(static_cast<uint16_t>(keyword->token) + 22ul);
    pump();
    return dynamic_cast<Page*>(window().notebook().topPageWindow());
  }
  // The keyword's notebook opened, its set checked, its keyword page on top.
  template <class Page>
  Page* openPage(ND_Keyword* keyword, const char* set) {
    open(keyword);
    EXPECT_EQ(setName(), set);
    return keyword ? keywordPage<Page>(keyword) : nullptr;
  }
  std::string setName() {
    auto* set = dynamic_cast<CatalogueKeywordPages*>(window().notebook().currentPageSet());
    return set ? set->setName() : "";
  }
  ND_Keyword* firstKeyword(void* owner, tokens token) {
    for (void* k = QryFirst(owner, NT_KEYWORD); k; k = QryNxt(k))
      if (static_cast<ND_Keyword*>(k)->token == token) return static_cast<ND_Keyword*>(k);
    return nullptr;
  }
  // The first keyword of the token on a record, or on a field, of the file.
  ND_Keyword* recordKeyword(tokens token) {
    for (void* r = QryFirst(file, NT_RECORD); r; r = QryNxt(r))
      if (ND_Keyword* k = firstKeyword(r, token)) return k;
    return nullptr;
  }
  ND_Keyword* fieldKeyword(tokens token) {
    for (void* r = QryFirst(file, NT_RECORD); r; r = QryNxt(r))
      for (void* f = QryFirst(r, NT_FIELD); f; f = QryNxt(f))
        if (ND_Keyword* k = firstKeyword(f, token)) return k;
    return nullptr;
  }
  std::string keywordText(ND_Keyword* keyword) { return KeywordNode(keyword).asText().str(); }
  static void type(IWindow& control, const char* text) { control.setText(IString(text)); }
  void keep(const std::string& name) {
    pump();
    picture(window(), name);
  }
  // The source verifies with no error and loads again.
  void reverify() {
    const std::string written = source();
    SCOPED_TRACE(written);
    closeWindow();
    loadText(written, kind);
  }
  uint8_t kind = kDisplay;
};
