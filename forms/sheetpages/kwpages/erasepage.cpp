/*
 * Builds a page with two lists and the buttons between them, for choosing which of the file's
 * records the keyword names. The constructor does all the work: it hands the lists and buttons to
 * one parameter gui, then fills the left list with the records the keyword does not name yet. The
 * right list gets its content from the keyword through the component, once the final refresh runs.
 */
#include "forms/sheetpages/kwpages/erasepage.h"

#include <set>
#include <string>

#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/lists.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/keywordguis.h"

namespace {

constexpr unsigned long kFileRecordsText = 10373, kEraseListText = 10374;
constexpr par_type kRecordNameKind = PAR_REF_RECORD_NAME;

// Null or all-blank text gives an empty string; only outer blanks go, so " AB " becomes "AB".
std::string trimmed(const char* text) {
  std::string s = text ? text : "";
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

ERASE_KeywordPage::ERASE_KeywordPage(IWindow* parent, KeywordNode* keyword) : KeywordWidgetPage(parent, keyword) {
  setHelpId(helpPanel);
  for (const auto& [textId, column] : {std::pair{kFileRecordsText, 2ul}, std::pair{kEraseListText, 6ul}}) {
    labels.push_back(std::make_unique<IStaticText>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                                   kwResourceText(textId)));
    addToCell(labels.back().get(), column, 2);
  }
  auto* component = new kwERASE_Component(keyword, kRecordNameKind);
  available = new kwERASE_AvailableListBox(this, 2, 3, 1, 5);
  chosen = new kwERASE_ListBox(this, 6, 3, 1, 5);
  add = new kwPushButton(IString(" >> "), this, 4, 4);
  remove = new kwPushButton(IString(" << "), this, 4, 6);
  auto* gui = new kwERASE_ParameterGui(component, kMostRecords, available, chosen, add, remove);
  component->setGui(gui);
  addWidget(component);

  // The file's records the keyword does not name, sorted; the erase list
  // shows the named ones from the keyword.
  std::set<std::string> seen;
  // Without a keyword the set stays empty and every named record is a candidate.
  for (ND_Parm* p = keyword ? keyword->findParameter(static_cast<unsigned short>(1)) : nullptr; p; p = p->next) {
    const std::string name = trimmed(p->parmValue.text);
    if (!name.empty()) seen.insert(name);
  }
  std::set<std::string> others;
  if (ND_File* file = DDSModel::filePtr())
    for (void* r = QryFirst(file, NT_RECORD); r; r = QryNxt(r)) {
      // Trimmed like the keyword's names, since the exact comparison would otherwise miss names
      // that differ only in padding.
      const std::string name = trimmed(static_cast<ND_Record*>(r)->recName);
      if (!name.empty() && !seen.count(name)) others.insert(name);
    }
  std::vector<IString> candidates;
  for (const std::string& name : others) candidates.emplace_back(name.c_str());
  // The set has already dropped duplicates and put the names in ascending order.
  available->addTexts(candidates);

  for (unsigned long column : {1ul, 3ul, 5ul, 7ul}) setColumnWidth(column, 7);
  setRowHeight(1, 7);
  setRowHeight(3, 1, true);
  setRowHeight(5, 7);
  setRowHeight(7, 1, true);
  setRowHeight(8, 7);
  placeGuis();
  refreshPage(kShowEveryValue, nullptr);
}

ERASE_KeywordPage::~ERASE_KeywordPage() = default;
