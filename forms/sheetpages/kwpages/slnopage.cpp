#include "forms/sheetpages/kwpages/slnopage.h"

#include <cstring>
#include <string>

#include "forms/formmodel/anynode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/configured.h"
#include "forms/sheetpages/paramguis/pagespin.h"

namespace {
constexpr unsigned long kVarText = 10490, kNumberText = 10491;
constexpr par_type kLineKind = PAR_NUMBER;
constexpr int kHighestLine = 27;
// A window's last line is the message line unless the window has none.
constexpr uint8_t kWindowFlag = WDW_OWN_SIZE, kNoMessageLine = WDW_NO_MSG_LINE;

bool shown(const ND_Field* f) { return f->fieldUse != 'H' && f->fieldUse != 'M' && f->fieldUse != 'P'; }

// The last line of the display: the primary size decides for both sizes.
int displayLines(ND_Record* record) {
  return AnyNode(reinterpret_cast<anynode*>(record)).primaryDisplaySize() ? 27 : 24;
}
}  // namespace

SLNO_KeywordPage::SLNO_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : KeywordInputPage(parent, keyword),
      variable(std::make_unique<IRadioButton>(kwWidget::nextWindowId(), this, this)),
      number(std::make_unique<IRadioButton>(kwWidget::nextWindowId(), this, this)),
      spin(std::make_unique<RangeSpinButton>(kwWidget::nextWindowId(), this, 2, 1, kHighestLine, 1)),
      varToken(kwpages::valueToken(TK_SLNO, "*VAR")) {
  // A window record starts its lines within the window.
  if (ND_Record* r = record()) {
    RecordNode node(r, nullptr, nullptr, 0);
    if (node.isWindowed()) {
      const _wdw_info_& w = node.windowInfo().window[node.primaryDisplaySize() ? 1 : 0];
      int upper = (w.wdwFlags & kNoMessageLine) ? w.wdwLines : w.wdwLines - 1;
      if (upper < 1) upper = 1;
      spin->setRange(1, upper);
    }
  }
  watch(spin.get());
  setHelpId(helpPanel);
  preparePage();
  refreshPage(kShowEveryValue, nullptr);
}

SLNO_KeywordPage::~SLNO_KeywordPage() = default;

ISpinButton& SLNO_KeywordPage::lineSpin() const { return *spin; }

ND_Record* SLNO_KeywordPage::record() const {
  anynode* owner = keyword ? keyword->parentNode() : nullptr;
  return owner && owner->nodeType == NT_RECORD ? reinterpret_cast<ND_Record*>(owner) : nullptr;
}

void SLNO_KeywordPage::preparePage() {
  variable->setText(kwResourceText(kVarText, "*VAR"));
  number->setText(kwResourceText(kNumberText, "Starting line"));
  setSizes({{1, 7}, {3, 7}, {5, 7}}, {{1, 7}, {4, 7}});
  addToCell(variable.get(), 2, 2);
  addToCell(number.get(), 2, 3);
  addToCell(spin.get(), 4, 3);
  fillBeyond(5, 4);
}

int SLNO_KeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (refreshing || isOwnChange() || !keyword) return 1;
  refreshing = 1;
  if (ND_Parm* line = keyword->findParameterOfKind(kLineKind)) {
    number->select(true);
    variable->select(false);
    spin->enable(true);
    spin->spinTo(line->parmValue.num16);
  } else {
    // A keyword with neither is completed with *VAR.
    if (varToken && !keyword->findParameter(varToken)) {
      keyword->createParameter(varToken, 0, 0);
      notifyKeywordChange();
    }
    variable->select(true);
    number->select(false);
    spin->enable(false);
  }
  refreshing = 0;
  return 1;
}

void SLNO_KeywordPage::controlSelected(IWindow* control) {
  if (control != variable.get() && control != number.get()) return;
  auto* button = static_cast<IRadioButton*>(control);
  if (!button->isSelected()) return;
  apply(button);
  spin->enable(button == number.get());
}

void SLNO_KeywordPage::controlLeft(IWindow* control, Leave) {
  if (control == spin.get() && number->isSelected()) apply(number.get());
}

void SLNO_KeywordPage::apply(IRadioButton* button) {
  if (!keyword) return;
  PropertiesWindow* window = PropertiesWindow::propWindow();
  if (button == variable.get()) {
    keyword->deleteParameterOfKind(kLineKind, 0);
    if (varToken && !keyword->findParameter(varToken)) keyword->createParameter(varToken, 0, 0);
    spin->enable(false);
    startRecordAt(0);
    notifyKeywordChange();
    if (window) window->showValidationMessage(0);
    return;
  }
  const int line = static_cast<int>(spin->value());
  ND_Record* r = record();
  const int current = r ? QrySLNO(r) : 0;
  if (line == current && keyword->findParameterOfKind(kLineKind)) return;
  int limit = 1;
  unsigned long result = checkFields(line, limit);
  if (!result) result = checkHelpAreas(line, limit);
  if (!result) {
    if (varToken && keyword->findParameter(varToken)) keyword->deleteParameter(varToken, 0);
    if (ND_Parm* p = keyword->findParameterOfKind(kLineKind))
      p->parmValue.num16 = static_cast<int16_t>(line);
    else
      keyword->createParameter(kLineKind, static_cast<short>(line), 0);
    spin->enable(true);
    startRecordAt(line);
    notifyKeywordChange();
  }
  // A refused line stays in the spin button, named, until the next try.
  pendingMessageId = result;
  if (!window) return;
  if (result)
    window->showMessage(result, IString(std::to_string(line).c_str()), IString("1"),
                        IString(std::to_string(limit).c_str()));
  else
    window->clearMessage();
}

// The lines of the record's fields and help areas are kept as the source
// writes them, counted from the record's first line: the record's start
// line changes, they stay, and they move on the display with it.
void SLNO_KeywordPage::startRecordAt(int line) {
  if (ND_Record* r = record()) r->slno = static_cast<uint16_t>(line);
}

unsigned long SLNO_KeywordPage::checkFields(int line, int& limit) {
  ND_Record* r = record();
  if (!r) return 0;
  const int start = line - 1;
  const ND_File* file = static_cast<ND_File*>(DDSModel::filePtr());
  for (const ND_Field* f = r->recFields; f; f = f->next) {
    // Fields without a place (hidden, message, program) do not move.
    if (!shown(f)) continue;
    for (int i = 0; i < 2; ++i) {
      if (file && !file->dspSizes[i].defined) continue;
      const _wdw_info_& w = r->recWindow[i];
      if (w.wdwFlags & kWindowFlag)
        limit = w.startLine + w.wdwLines - 1 + ((w.wdwFlags & kNoMessageLine) ? 1 : 0);
      else
        limit = displayLines(r);
      const int moved = start + f->row[i];
      if (moved < 1 || moved > limit) return kwpagemsg::kStartLineOffDisplay;
    }
  }
  return 0;
}

unsigned long SLNO_KeywordPage::checkHelpAreas(int line, int& limit) {
  ND_Record* r = record();
  if (!r) return 0;
  const int start = line - 1;
  const ND_File* file = static_cast<ND_File*>(DDSModel::filePtr());
  const bool windowed = (r->recWindow[0].wdwFlags & kWindowFlag) || (r->recWindow[1].wdwFlags & kWindowFlag);
  // Where the record's window flags and the model's window test disagree,
  // the help areas are written again before the walk and after it.
  const bool rewrite = windowed != (QryIsWdwRec(r) != 0);
  if (rewrite) rewriteHelpAreas(r);
  unsigned long result = 0;
  for (ND_Help* h = r->recHelps; h && !result; h = h->next) {
    HelpArea area;
    QryHlpAraKwds(h, &area);
    for (int i = 0; i < 2 && !result; ++i) {
      if (file && !file->dspSizes[i].defined) continue;
      // Only a rectangle is bound to lines; its top and bottom line move.
      if (area.areaKind[i] != HLPARA_RECT) continue;
      limit = windowed ? r->recWindow[i].wdwLines : displayLines(r);
      for (const int row : {static_cast<int>(area.areaRect[i].top), static_cast<int>(area.areaRect[i].bottom)}) {
        const int moved = start + row;
        if (moved < 1 || moved > limit) result = kwpagemsg::kStartLineOffDisplay;
      }
    }
  }
  if (rewrite) rewriteHelpAreas(r);
  return result;
}

void SLNO_KeywordPage::rewriteHelpAreas(ND_Record* r) {
  int sizes[2] = {0, 0};
  QryFilDSZs(static_cast<ND_File*>(DDSModel::filePtr()), sizes);
  for (ND_Help* h = r->recHelps; h; h = h->next) {
    HelpArea area;
    QryHlpAraKwds(h, &area);
    // A second size without its own marker keeps an area of its own when
    // the first size's differs from it.
    if (sizes[1] && !area.areaHasNumber[1] &&
        (area.areaHasNumber[0] || std::memcmp(&area.areaRect[0], &area.areaRect[1], sizeof area.areaRect[0]) != 0))
      area.areaFlags = static_cast<uint8_t>(area.areaFlags & ~HelpArea::kOneArea);
    HelpNode(h).SetHelpAreaKwds(&area, 0);
  }
}
