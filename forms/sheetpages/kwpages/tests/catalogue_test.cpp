// Which page set a keyword's notebook gets, by keyword id: one id per file
// kind, several ids of one keyword sharing a set, the command keys sharing
// one, and the ids without a row (edited as plain text).
#include <gtest/gtest.h>

#include <string>

#include "forms/sheetpages/sets/catalogue.h"

namespace {

TEST(KeywordPageCatalogue, ChoosesThePageSetByKeywordIdAndFileKind) {
  struct Case {
    unsigned id;
    const char* set;
  };
  const Case cases[] = {
      // One keyword, one set over the file kinds.
      {2, "ALIAS_KeywordPages"}, {379, "ALIAS_KeywordPages"}, {458, "ALIAS_KeywordPages"},
      {507, "ALIAS_KeywordPages"}, {165, "RANGE_KeywordPages"}, {401, "RANGE_KeywordPages"},
      {487, "RANGE_KeywordPages"}, {222, "VALUES_KeywordPages"}, {411, "VALUES_KeywordPages"},
      {499, "VALUES_KeywordPages"}, {167, "REFFLD_KeywordPages"}, {403, "REFFLD_KeywordPages"},
      {551, "REFFLD_KeywordPages"}, {166, "REF_KeywordPages"}, {402, "REF_KeywordPages"},
      {550, "REF_KeywordPages"}, {78, "COMP_KeywordPages"}, {387, "COMP_KeywordPages"},
      {465, "COMP_KeywordPages"}, {70, "CHKMSGID_KeywordPages"}, {384, "CHKMSGID_KeywordPages"},
      {462, "CHKMSGID_KeywordPages"},
      // CMP is no row, COMP is.
      {75, "UnknownKeywordPages"}, {385, "UnknownKeywordPages"}, {463, "UnknownKeywordPages"},
      // A set in some file kinds only.
      {517, "DATE_KeywordPages"}, {81, "GenericKeywordPages"}, {544, "OVERLAY_KeywordPages"},
      {152, "GenericKeywordPages"}, {84, "DFT_KeywordPages"}, {391, "DFT_KeywordPages"},
      {522, "UnknownKeywordPages"}, {397, "FLTPCN_KeywordPages"}, {476, "FLTPCN_KeywordPages"},
      {529, "FLTPCN_KeywordPages"}, {104, "UnknownKeywordPages"},
      // Look-alike keywords keep separate sets.
      {156, "PAGEUP_KeywordPages"}, {173, "ROLLUP_KeywordPages"}, {155, "PAGEDOWN_KeywordPages"},
      {172, "ROLLDOWN_KeywordPages"}, {176, "SETOF_KeywordPages"}, {177, "SETOFF_KeywordPages"},
      // The command keys and their neighbours.
      {13, "GenericKeywordPages"}, {14, "CACF_KeywordPages"}, {18, "CACF_KeywordPages"},
      {37, "CACF_KeywordPages"}, {38, "CACF_KeywordPages"}, {61, "CACF_KeywordPages"},
      {62, "CHANGE_KeywordPages"},
      // Keywords edited elsewhere, and ids outside the vocabulary.
      {77, "UnknownKeywordPages"}, {88, "UnknownKeywordPages"}, {0, "UnknownKeywordPages"},
      {228, "UnknownKeywordPages"}, {300, "UnknownKeywordPages"}, {414, "UnknownKeywordPages"},
      {503, "UnknownKeywordPages"}, {563, "UnknownKeywordPages"},
      // Printer spacing and the parameterless ones.
      {552, "SKIPA_KeywordPages"}, {555, "SPACEB_KeywordPages"}, {1, "GenericKeywordPages"},
      {562, "GenericKeywordPages"}, {149, "MSGLOC_KeywordPages"}, {99, "ERRMSG_KeywordPages"},
      // Selection fields and the menu bar.
      {210, "SNGCHCFLD_KeywordPages"}, {138, "MLTCHCFLD_KeywordPages"}, {161, "PSHBTNFLD_KeywordPages"},
      {208, "SFLSNGCHC_KeywordPages"}, {193, "SFLMLTCHC_KeywordPages"}, {145, "MOUBTN_KeywordPages"},
      {141, "MNUBARDSP_KeywordPages"}, {140, "MNUBARCHC_KeywordPages"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(keywordPageSetName(c.id)), c.set) << c.id;
}

// Rows whose keyword page is built make it; the others show the keyword as
// it is written.
TEST(KeywordPageCatalogue, BuiltRowsMakeTheirOwnPage) {
  for (const unsigned id : {91u, 166u, 402u, 550u, 97u, 513u, 531u, 508u, 121u, 520u, 174u, 210u, 138u, 161u, 208u, 193u, 145u, 141u, 140u,
                            65u, 179u, 148u, 125u}) {
    const KeywordCatalogueRow* row = keywordCatalogueRow(id);
    ASSERT_NE(row, nullptr) << id;
    EXPECT_NE(row->make, nullptr) << id;
  }
}

}  // namespace
