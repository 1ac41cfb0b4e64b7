// The keyword page sets: the tabs of a keyword's notebook (its keyword page,
// and the Indicators or the message-location page), and the catalogue that
// gives every keyword id the page set and keyword page that edit it.
#pragma once

#include "forms/sheetpages/sets/pagesets.h"
#include "platform/win/exports.h"

// Tab texts and page ids of a keyword notebook.
namespace kwtab {
constexpr unsigned long kKeywordTab = 10296, kIndicatorsTab = 10298, kLocationTab = 10155;
constexpr unsigned long kLocationPage = 935;
constexpr unsigned long kTitle = 10227;
}  // namespace kwtab

using KeywordPageMaker = PropertiesPage* (*)(IWindow* parent, KeywordNode* keyword);

// One row of the catalogue: the page set's name and the maker of its keyword
// page (null: a row whose page is not built yet, shown read-only).
struct KeywordCatalogueRow {
  const char* set;
  KeywordPageMaker make;
};

// The row of a keyword id; the command keys share one row; null for an id
// without a row (edited as plain text on the basics page).
PLAT_TEST_EXPORT const KeywordCatalogueRow* keywordCatalogueRow(unsigned keywordId);
// The name of the page set a keyword id gets ("UnknownKeywordPages" for an
// id without a row).
PLAT_TEST_EXPORT const char* keywordPageSetName(unsigned keywordId);

// The base of every keyword page set of the catalogue: the tabs of a
// keyword notebook, the keyword page (keyword id + 22), then the
// message-location page for MSGLOC, else the Indicators page when the
// keyword can be conditioned. The keyword page is the set's own.
class KeywordNotebookTemplate : public SheetPages {
 public:
  KeywordNotebookTemplate(ND_Keyword* keyword, PropertiesNotebook* notebook)
      : SheetPages(notebook, kwtab::kTitle), node(keyword, this) {}
  KeywordNode& keywordNode() { return node; }
  void addPages() override;
  PropertiesPage* page(unsigned long pageId) override;
  virtual PropertiesPage* keywordPage() { return nullptr; }
  unsigned long keywordPageId() { return static_cast<uint16_t>(node.keywordId()) + 22ul; }
  bool hasIndicatorsPage();

 protected:
  KeywordNode node;
};

// A page set of the catalogue: its row makes the keyword page.
class PLAT_TEST_EXPORT CatalogueKeywordPages : public KeywordNotebookTemplate {
 public:
  CatalogueKeywordPages(ND_Keyword* keyword, PropertiesNotebook* notebook, const KeywordCatalogueRow& row)
      : KeywordNotebookTemplate(keyword, notebook), row(row) {}
  PropertiesPage* keywordPage() override;
  const char* setName() const { return row.set; }

 private:
  const KeywordCatalogueRow& row;
};

// Keywords without a row: the name and the whole parameter text as typed.
class PLAT_TEST_EXPORT BasicsKeywordPages : public UnknownKeywordPages {
 public:
  using UnknownKeywordPages::UnknownKeywordPages;
  ~BasicsKeywordPages() override;
};

// The keyword dispatch: a new page set for the keyword, null when none can
// be made.
NotebookPages* catalogueKeywordPages(ND_Keyword* keyword, PropertiesNotebook* notebook);
