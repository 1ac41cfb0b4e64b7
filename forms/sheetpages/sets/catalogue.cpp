/*
 * Maps a keyword id to the notebook that edits that keyword. catalogueKeywordPages looks up the
 * keyword's token in a static table and returns a page set holding a reference to the matching
 * row, or a plain-text set when there is no row. That set's addPages then registers tabs by page
 * id, and page turns such an id back into a new page object; for the keyword tab this goes through
 * keywordPage to the maker function stored in the row. Rows are handed out by address and held by
 * reference, so the table must stay static and unmoved.
 */
#include "forms/sheetpages/sets/catalogue.h"

#include <new>

#include "forms/sheetpages/helppages/helppages.h"
#include "forms/sheetpages/helppages/hlpidpage.h"
#include "forms/sheetpages/helppages/hlprcdpage.h"
#include "forms/sheetpages/helppages/hlpshelfpage.h"
#include "forms/sheetpages/helppages/objectnamepages.h"
#include "forms/sheetpages/kwpages/barcodepage.h"
#include "forms/sheetpages/kwpages/basicspages.h"
#include "forms/sheetpages/kwpages/choicefieldpages.h"
#include "forms/sheetpages/kwpages/colorpage.h"
#include "forms/sheetpages/kwpages/configured.h"
#include "forms/sheetpages/kwpages/dfnchrpage.h"
#include "forms/sheetpages/kwpages/displaymodepage.h"
#include "forms/sheetpages/kwpages/dspsizpage.h"
#include "forms/sheetpages/kwpages/erasepage.h"
#include "forms/sheetpages/kwpages/fldcsrprgpage.h"
#include "forms/sheetpages/kwpages/grouppages.h"
#include "forms/sheetpages/kwpages/locationpage.h"
#include "forms/sheetpages/kwpages/messagepages.h"
#include "forms/sheetpages/kwpages/namepages.h"
#include "forms/sheetpages/kwpages/optionchoices.h"
#include "forms/sheetpages/kwpages/optionpages.h"
#include "forms/sheetpages/kwpages/printpage.h"
#include "forms/sheetpages/kwpages/refpage.h"
#include "forms/sheetpages/kwpages/rtncsrlocpage.h"
#include "forms/sheetpages/kwpages/slnopage.h"
#include "forms/sheetpages/kwpages/spinkeywordpages.h"
#include "forms/sheetpages/kwpages/textpages.h"
#include "forms/sheetpages/kwpages/tokenkeywordpages.h"
#include "forms/sheetpages/kwpages/valuepages.h"
#include "forms/sheetpages/paramguis/fontpages.h"
#include "forms/sheetpages/props/pages.h"

namespace {

// Keyword ids, the same numbers the table lists for these two keywords. They are singled out
// because their tabs depart from the usual keyword page plus Indicators page.
constexpr unsigned kMsgloc = 149, kHlptitle = 122;
// Both ends are inclusive, so 14 to 61 covers 48 ids. No row of the table lists an id in this
// span, which is why the range test can come after the table search without changing a result.
constexpr unsigned kFirstCommandKey = 14, kLastCommandKey = 61;

// For pages whose constructor does all the setup. Each instance has the signature of
// KeywordPageMaker, so it can stand in a table row; Page must derive from PropertiesPage and take
// the parent window and the keyword node.
template <class Page>
PropertiesPage* makePage(IWindow* parent, KeywordNode* keyword) {
  return new Page(parent, keyword);
}

// A generic page: its controls made once its keyword's settings are in.
template <class Page>
PropertiesPage* makePreparedPage(IWindow* parent, KeywordNode* keyword) {
  // Held as the concrete Page type, so preparePage is looked up on that class, and called after
  // the whole constructor chain has finished.
  auto* page = new Page(parent, keyword);
  page->preparePage();
  return page;
}

// A page built from kit parts only: its GUIs placed and shown once made;
// the room beyond its last column and row stays empty, so the controls keep
// their sizes and places in a notebook of any size.
template <class Page, unsigned long lastColumn, unsigned long lastRow>
PropertiesPage* makeKitPage(IWindow* parent, KeywordNode* keyword) {
  // The two template numbers must match the layout the page builds. If a page gains a column or
  // row, its numbers in the table have to grow too, or the stretching cell set up below would land
  // on one that holds controls.
  auto* page = new Page(parent, keyword);
  // With CHCACCEL's 8 and 5, column 9 and row 6 become the stretching ones: one unit in size at
  // first, taking up whatever room is left over.
  page->setColumnWidth(lastColumn + 1, 1, true);
  page->setRowHeight(lastRow + 1, 1, true);
  page->placeGuis();
  // Comes last because it fills in controls that placeGuis has to have put in their cells first.
  page->refreshPage(kShowEveryValue, nullptr);
  return page;
}

// Pairs the part that callers see with the ids that lead to it. Lookups return the address of row,
// while the ids stay private to the search.
struct CatalogueEntry {
  KeywordCatalogueRow row;
  // An initializer_list does not own its numbers. Their backing array lives as long as the static
  // table initialised with it, but a copy of an entry would not extend that life.
  std::initializer_list<unsigned short> ids;
};

using namespace kwpages;

// Every keyword with a page set of its own, by its ids in the four file
// kinds. A null maker: the keyword is shown as it is written until its page
// is built.
const KeywordCatalogueRow kCommandKeys{"CACF_KeywordPages", makePreparedPage<CACF_KeywordPage>};
// One row may serve several ids: 165, 401 and 487 all open the page from makeRangePage. Command
// keys are absent because they are matched by range. The fallback in entries.cpp works from its
// own lists, kOwn and kPlain, and nothing ties those to this table, so a new id has to be entered
// in both places to be treated alike.
const CatalogueEntry kCatalogue[] = {
    {{"ALIAS_KeywordPages", makePreparedPage<ALIAS_KeywordPage>}, {2, 379, 458, 507}},
    {{"ALTHELP_KeywordPages", makePage<ALTHELP_KeywordPage>}, {3}},
    {{"ALTNAME_KeywordPages", makePreparedPage<ALTNAME_KeywordPage>}, {4}},
    {{"ALTPAGEDWN_KeywordPages", makePage<ALTPAGEDWN_KeywordPage>}, {5}},
    {{"ALTPAGEUP_KeywordPages", makePage<ALTPAGEUP_KeywordPage>}, {6}},
    {{"AUTO_KeywordPages", makePage<AUTO_KeywordPage>}, {10}},
    {{"BARCODE_KeywordPages", makePage<BARCODE_KeywordPage>}, {508}},
    {{"BLANKS_KeywordPages", makePreparedPage<BLANKS_KeywordPage>}, {11}},
    {{"CDEFNT_KeywordPages", makePreparedPage<CDEFNT_KeywordPage>}, {511}},
    {{"CHANGE_KeywordPages", makePreparedPage<CHANGE_KeywordPage>}, {62}},
    {{"CHCACCEL_KeywordPages", makeKitPage<CHCACCEL_KeywordPage, 8, 5>}, {63}},
    {{"CHCAVAIL_KeywordPages", makeKitPage<CHCAVAIL_KeywordPage, 6, 12>}, {64}},
    {{"CHCCTL_KeywordPages", makeKitPage<CHCCTL_KeywordPage, 5, 7>}, {65}},
    {{"CHCSLT_KeywordPages", makeKitPage<CHCSLT_KeywordPage, 6, 12>}, {66}},
    {{"CHCUNAVAIL_KeywordPages", makeKitPage<CHCUNAVAIL_KeywordPage, 6, 12>}, {67}},
    {{"CHGINPDFT_KeywordPages", makePage<CHGINPDFT_KeywordPage>}, {69}},
    {{"CHKMSGID_KeywordPages", makePage<CHKMSGID_KeywordPage>}, {70, 384, 462}},
    {{"CHOICE_KeywordPages", makeKitPage<CHOICE_KeywordPage, 8, 7>}, {71}},
    {{"CHRSIZ_KeywordPages", makeKitPage<CHRSIZ_KeywordPage, 5, 4>}, {513}},
    {{"CLEAR_KeywordPages", makePreparedPage<CLEAR_KeywordPage>}, {73}},
    {{"CLRL_KeywordPages", makePage<CLRL_KeywordPage>}, {74}},
    {{"COMP_KeywordPages", makeComparisonPage}, {78, 387, 465}},
    {{"CPI_KeywordPages", makePage<CPI_KeywordPage>}, {515}},
    {{"CSRLOC_KeywordPages", makeCursorLocationPage}, {80}},
    {{"DATE_KeywordPages", makePage<DATE_KeywordPage>}, {517}},
    {{"DFNCHR_KeywordPages", makePage<DFNCHR_KeywordPage>}, {520}},
    {{"DFNLIN_KeywordPages", makeLineDefinitionPage}, {521}},
    {{"DFTVAL_KeywordPages", makePreparedPage<DFTVAL_KeywordPage>}, {85}},
    {{"DFT_KeywordPages", makePreparedPage<DFT_KeywordPage>}, {84, 391}},
    {{"DRAWER_KeywordPages", makePage<DRAWER_KeywordPage>}, {524}},
    {{"DSPMOD_KeywordPages", makePage<DSPMOD_KeywordPage>}, {89}},
    {{"DSPSIZ_KeywordPages", makePage<DSPSIZ_KeywordPage>}, {91}},
    {{"DUP_KeywordPages", makePreparedPage<DUP_KeywordPage>}, {92}},
    {{"ENTFLDATR_KeywordPages", makeKitPage<ENTFLDATR_KeywordPage, 6, 12>}, {96}},
    {{"ERASEINP_KeywordPages", makePage<ERASEINP_KeywordPage>}, {98}},
    {{"ERASE_KeywordPages", makePage<ERASE_KeywordPage>}, {97}},
    {{"ERRMSGID_KeywordPages", makePage<ERRMSGID_KeywordPage>}, {100}},
    {{"ERRMSG_KeywordPages", makePreparedPage<ERRMSG_KeywordPage>}, {99}},
    {{"FLDCSRPRG_KeywordPages", makePage<FLDCSRPRG_KeywordPage>}, {102}},
    {{"FLTPCN_KeywordPages", makePage<FLTPCN_KeywordPage>}, {397, 476, 529}},
    {{"FNTCHRSET_KeywordPages", makePage<FNTCHRSET_KeywordPage>}, {530}},
    {{"FONT_KeywordPages", makeKitPage<FONT_KeywordPage, 6, 6>}, {531}},
    {{"HELP_KeywordPages", makePreparedPage<HELP_KeywordPage>}, {107}},
    {{"HLPDOC_KeywordPages", makePage<HLPDOC_KeywordPage>}, {112}},
    {{"HLPID_KeywordPages", makePreparedPage<HLPID_KeywordPage>}, {115}},
    {{"HLPPNLGRP_KeywordPages", makePage<HLPPNLGRP_KeywordPage>}, {116}},
    {{"HLPRCD_KeywordPages", makePage<HLPRCD_KeywordPage>}, {117}},
    {{"HLPRTN_KeywordPages", makePreparedPage<HLPRTN_KeywordPage>}, {118}},
    {{"HLPSCHIDX_KeywordPages", makePreparedPage<HLPSCHIDX_KeywordPage>}, {119}},
    {{"HLPSEQ_KeywordPages", makeHelpSequencePage}, {120}},
    {{"HLPSHELF_KeywordPages", makePage<HLPSHELF_KeywordPage>}, {121}},
    {{"HLPTITLE_KeywordPages", makePreparedPage<HLPTITLE_KeywordPage>}, {122}},
    {{"HOME_KeywordPages", makePreparedPage<HOME_KeywordPage>}, {123}},
    {{"IGCCNV_KeywordPages", makeDoubleByteConversionPage}, {125}},
    {{"INDTXT_KeywordPages", makePreparedPage<INDTXT_KeywordPage>}, {127, 539}},
    {{"LPI_KeywordPages", makePage<LPI_KeywordPage>}, {541}},
    {{"MDTOFF_KeywordPages", makePage<MDTOFF_KeywordPage>}, {137}},
    {{"MLTCHCFLD_KeywordPages", makeKitPage<MLTCHCFLD_KeywordPage, 6, 11>}, {138}},
    {{"MNUBARCHC_KeywordPages", makeKitPage<MNUBARCHC_KeywordPage, 6, 6>}, {140}},
    {{"MNUBARDSP_KeywordPages", makeKitPage<MNUBARDSP_KeywordPage, 5, 7>}, {141}},
    {{"MNUBARSEP_KeywordPages", makeKitPage<MNUBARSEP_KeywordPage, 6, 12>}, {142}},
    {{"MNUBARSW_KeywordPages", makePage<MNUBARSW_KeywordPage>}, {143}},
    {{"MNUBAR_KeywordPages", makePage<MNUBAR_KeywordPage>}, {139}},
    {{"MNUCNL_KeywordPages", makeMenuCancelPage}, {144}},
    {{"MOUBTN_KeywordPages", makeKitPage<MOUBTN_KeywordPage, 5, 8>}, {145}},
    {{"MSGID_KeywordPages", makeKitPage<MSGID_KeywordPage, 3, 6>}, {148}},
    {{"MSGLOC_KeywordPages", makePreparedPage<MSGLOC_KeywordPage>}, {149}},
    {{"OVERLAY_KeywordPages", makePage<OVERLAY_KeywordPage>}, {544}},
    {{"PAGEDOWN_KeywordPages", makePreparedPage<PAGEDOWN_KeywordPage>}, {155}},
    {{"PAGEUP_KeywordPages", makePreparedPage<PAGEUP_KeywordPage>}, {156}},
    {{"PAGRTT_KeywordPages", makePage<PAGRTT_KeywordPage>}, {546}},
    {{"PAGSEG_KeywordPages", makePage<PAGSEG_KeywordPage>}, {547}},
    {{"PASSRCD_KeywordPages", makePassRecordPage}, {157}},
    {{"POSITION_KeywordPages", makePositionPage}, {548}},
    {{"PRINT_KeywordPages", makePrintPage}, {158}},
    {{"PRTQLTY_KeywordPages", makePage<PRTQLTY_KeywordPage>}, {549}},
    {{"PSHBTNCHC_KeywordPages", makeKitPage<PSHBTNCHC_KeywordPage, 7, 7>}, {160}},
    {{"PSHBTNFLD_KeywordPages", makeKitPage<PSHBTNFLD_KeywordPage, 6, 9>}, {161}},
    {{"PULLDOWN_KeywordPages", makePage<PULLDOWN_KeywordPage>}, {162}},
    {{"RANGE_KeywordPages", makeRangePage}, {165, 401, 487}},
    {{"REFFLD_KeywordPages", makePage<REFFLD_KeywordPage>}, {167, 403, 551}},
    {{"REF_KeywordPages", makePage<REF_KeywordPage>}, {166, 402, 550}},
    {{"ROLLDOWN_KeywordPages", makePage<ROLLDOWN_KeywordPage>}, {172}},
    {{"ROLLUP_KeywordPages", makePage<ROLLUP_KeywordPage>}, {173}},
    {{"RTNCSRLOC_KeywordPages", makePage<RTNCSRLOC_KeywordPage>}, {174}},
    {{"SETOFF_KeywordPages", makePage<SETOFF_KeywordPage>}, {177}},
    {{"SETOF_KeywordPages", makePage<SETOF_KeywordPage>}, {176}},
    {{"SFLCHCCTL_KeywordPages", makeKitPage<SFLCHCCTL_KeywordPage, 3, 4>}, {179}},
    {{"SFLMLTCHC_KeywordPages", makeKitPage<SFLMLTCHC_KeywordPage, 5, 7>}, {193}},
    {{"SFLMSGID_KeywordPages", makePage<SFLMSGID_KeywordPage>}, {196}},
    {{"SFLMSG_KeywordPages", makePage<SFLMSG_KeywordPage>}, {195}},
    {{"SFLSNGCHC_KeywordPages", makeKitPage<SFLSNGCHC_KeywordPage, 5, 7>}, {208}},
    {{"SKIPA_KeywordPages", makePage<SKIPA_KeywordPage>}, {552}},
    {{"SKIPB_KeywordPages", makePage<SKIPB_KeywordPage>}, {553}},
    {{"SLNO_KeywordPages", makePage<SLNO_KeywordPage>}, {209}},
    {{"SNGCHCFLD_KeywordPages", makeKitPage<SNGCHCFLD_KeywordPage, 6, 15>}, {210}},
    {{"SPACEA_KeywordPages", makePage<SPACEA_KeywordPage>}, {554}},
    {{"SPACEB_KeywordPages", makePage<SPACEB_KeywordPage>}, {555}},
    {{"TXTRTT_KeywordPages", makePage<TXTRTT_KeywordPage>}, {561}},
    {{"UNLOCK_KeywordPages", makePage<UNLOCK_KeywordPage>}, {216}},
    {{"VALUES_KeywordPages", makeValuesPage}, {222, 411, 499}},
    {{"VLDCMDKEY_KeywordPages", makePage<VLDCMDKEY_KeywordPage>}, {223}},
    {{"GenericKeywordPages", makePage<GenericKeywordPage>},
     {1,   7,   8,   9,   12,  13,  509, 68,  383, 461, 72,  512, 79,  81,  86,  87,  523, 90,  101, 103,
      528, 105, 106, 109, 110, 111, 113, 114, 126, 538, 128, 129, 130, 131, 132, 133, 134, 146, 150, 151,
      152, 153, 154, 159, 163, 164, 168, 169, 170, 171, 175, 178, 180, 181, 184, 186, 187, 191, 197, 199,
      203, 204, 205, 206, 211, 213, 557, 217, 218, 219, 220, 221, 227, 378, 457, 381, 390, 469, 392, 470,
      395, 474, 396, 475, 399, 484, 400, 485, 405, 491, 410, 498, 413, 501, 459, 471, 478, 516, 527, 533,
      545, 560, 562}},
};

}  // namespace

// Searches the table first, then the command key range. For example, 384 finds the CHKMSGID row,
// 20 is in no row but lies within 14 to 61 and gives the shared command key row, and 230 gives
// null. The result points at static data: callers may keep it and must not delete it.
const KeywordCatalogueRow* keywordCatalogueRow(unsigned keywordId) {
  // Just the low 16 bits count, so 65685 (65536 + 149) is looked up as 149 and 65536 becomes 0.
  // keywordPageId narrows the id in the same way, which keeps the row and the page id in step.
  const auto id = static_cast<uint16_t>(keywordId);
  if (id == 0) return nullptr;
  // Entries are bound by reference because the address of entry.row is returned; a loop copy would
  // leave the caller with a dangling pointer. The first match wins, so an id entered in two rows
  // would get the earlier one.
  for (const CatalogueEntry& entry : kCatalogue)
    for (const unsigned short listed : entry.ids)
      if (listed == id) return &entry.row;
  if (id >= kFirstCommandKey && id <= kLastCommandKey) return &kCommandKeys;
  return nullptr;
}

// Goes through the same lookup as the notebook dispatch, so the name agrees with the row in use:
// 14 gives "CACF_KeywordPages", and 0 gives the unknown name.
const char* keywordPageSetName(unsigned keywordId) {
  const KeywordCatalogueRow* row = keywordCatalogueRow(keywordId);
  return row ? row->set : "UnknownKeywordPages";
}

// ---- the tabs ----------------------------------------------------------------

bool KeywordNotebookTemplate::hasIndicatorsPage() {
  // An HLPTITLE directly under the file node gets no Indicators tab, even if it has indicators.
  // Under any other parent, or with none, it follows the general test below.
  if (static_cast<uint16_t>(node.keywordId()) == kHlptitle) {
    anynode* parent = node.parentNode();
    if (parent && parent->nodeType == NT_FILE) return false;
  }
  // This test also guards page, which passes the indicators on to IndicatorsPage without checking
  // them for null.
  return node.indicators() != nullptr;
}

// Registers ids and tab texts; the page objects are made in page. Any id added here needs a branch
// there, or page returns null for it.
void KeywordNotebookTemplate::addPages() {
  addPage(keywordPageId(), kwtab::kKeywordTab);
  // MSGLOC (page id 149 + 22 = 171) gets the location page as its second tab and returns early, so
  // it has no Indicators tab whatever its indicators are.
  if (static_cast<uint16_t>(node.keywordId()) == kMsgloc) {
    addPage(kwtab::kLocationPage, kwtab::kLocationTab);
    return;
  }
  // ALARM's page id is the Indicators page's (23): it keeps one tab.
  if (hasIndicatorsPage()) addPage(pageid::optionIndicators, kwtab::kIndicatorsTab);
}

// Makes a new page on each call and caches nothing; an id it does not know gives null.
PropertiesPage* KeywordNotebookTemplate::page(unsigned long pageId) {
  // This test must stay first. Keyword id 1 has page id 1 + 22 = 23, the same as the Indicators
  // page, and the order decides that 23 then means the keyword page. The highest id in the table,
  // 562, gives 584, well clear of the location page's 935.
  if (pageId == keywordPageId()) return keywordPage();
  if (pageId == pageid::optionIndicators) return new IndicatorsPage(owner(), node.pnode(), node.indicators());
  // The keyword is not checked here; addPages is what limits this page to MSGLOC.
  if (pageId == kwtab::kLocationPage) return new MSGLOC_LocationPage(owner(), &node);
  return nullptr;
}

// The page receives the address of this set's own node member, not a copy, so a page that keeps
// the pointer depends on the set outliving it. The fallback builds the same page class as the
// table's generic row.
PropertiesPage* CatalogueKeywordPages::keywordPage() {
  if (row.make) return row.make(owner(), &node);
  return new GenericKeywordPage(owner(), &node);
}

BasicsKeywordPages::~BasicsKeywordPages() = default;

// The caller receives a newly allocated set. Because an id without a row still gets the basics
// set, null means a null keyword or a failed allocation, and KeywordViewergetNotebookPages then
// falls back to its own choice of sets. The nothrow form covers allocation alone: an exception
// from a constructor leaves this function, and that caller runs it inside guarded.
NotebookPages* catalogueKeywordPages(ND_Keyword* keyword, PropertiesNotebook* notebook) {
  if (!keyword) return nullptr;
  // The set stores this row as a reference, which holds because the lookup returns static rows,
  // never a temporary.
  if (const KeywordCatalogueRow* row = keywordCatalogueRow(keyword->token))
    return new (std::nothrow) CatalogueKeywordPages(keyword, notebook, *row);
  return new (std::nothrow) BasicsKeywordPages(keyword, notebook);
}
