#include "forms/sheetpages/nodepages/datetimebasics.h"

#include <string>

#include "forms/formmodel/keywordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/fieldguis.h"
#include "forms/sheetpages/props/fieldswitches.h"
#include "forms/sheetpages/props/mapvalues.h"
#include "forms/sheetpages/props/pages.h"
#include "forms/sheetpages/props/pagetexts.h"
#include "forms/sheetpages/props/textguicanvas.h"

namespace {
constexpr unsigned long kDatePage = 30, kTimePage = 31, kNameText = 11500, kFormatText = 10970, kSampleText = 10244,
                        kKeyText = 10961, kNullText = 10962, kMapValText = 11051,
                        kUsageText = 10312, kSampleNoteText = 10246;
constexpr unsigned kKeySpecialPage = 1, kMapValuesSpecialPage = 4;
constexpr MNotifier::ChangeId kMoved = 1057, kMovedToo = 1058, kUsageChanged = 1064, kKindChanged = 1065;
}  // namespace

std::unique_ptr<FormatCanvas> buildDateFormatSection(DateTimeBasicsPage& page, FieldNode& field) {
  return std::make_unique<DateFormatGroup>(&page, field, FormatCanvas::plain, FormatCanvas::sideBySide);
}

std::unique_ptr<FormatCanvas> buildTimeFormatSection(DateTimeBasicsPage& page, FieldNode& field) {
  return std::make_unique<TimeFormatGroup>(&page, field, FormatCanvas::plain, FormatCanvas::sideBySide);
}

DateTimeBasicsPage::DateTimeBasicsPage(IWindow* parent, unsigned long pageId, FieldNode* field,
                                       FormatSectionBuilder build)
    : PropertyPage(pageId, parent),
      field(field),
      formatLabel(kwWidget::nextWindowId(), this, this, IRectangle(), kwResourceText(kFormatText, "Format:")),
      format(kwWidget::nextWindowId(), this, this),
      sampleCanvas(kwWidget::nextWindowId(), this, this),
      sampleLabel(kwWidget::nextWindowId(), &sampleCanvas, this, IRectangle(), kwResourceText(kSampleText, "Sample:")),
      sampleField(kwWidget::nextWindowId(), &sampleCanvas, this),
      sampleNote(kwWidget::nextWindowId(), &sampleCanvas, this, IRectangle(), kwResourceText(kSampleNoteText)) {
  for (IEntryField* e : {&format, &sampleField}) {
    e->setReadOnly(true);
    e->setMinimumSize(ISize(180, e->font().maxCharHeight() + 10));
  }
  sampleField.setLimit(pageId == kDatePage || pageId == kTimePage ? 11 : 27);
  // Help panels of the date, time and timestamp pages: physical files, others.
  const bool physical = DDSModel::isPF() != 0;
  helpId_ = pageId == kDatePage ? (physical ? 28242 : 28214)
            : pageId == kTimePage ? (physical ? 28241 : 28217)
                                  : (physical ? 28240 : 28218);
  if (field) {
    nameAlias = FieldNameGroup::forFile(this, field, kNameText);
    addToCell(nameAlias.get(), 2, 2, 4);
  }
  addToCell(&formatLabel, 2, 3);
  addToCell(&format, 4, 3, 2);
  sampleCanvas.addToCell(&sampleLabel, 1, 1);
  sampleCanvas.addToCell(&sampleField, 3, 1);
  sampleCanvas.addToCell(&sampleNote, 1, 2, 3, 1);
  sampleCanvas.setColumnWidth(2, 7);
  addToCell(&sampleCanvas, 2, 4, 4);
  unsigned long row = 6;
  if (!build && pageId == kDatePage) build = buildDateFormatSection;
  if (!build && pageId == kTimePage) build = buildTimeFormatSection;
  if (field && build) {
    // The page names the field's kind: its switches read plainly.
    formats = build(*this, *field);
    addToCell(formats.get(), 2, row, 4);
    formats->changed = [this] {
      if (refreshing || handling) return;
      // The separator may have gone with the format.
      applyDefaultLength();
      showFormat();
    };
    row += 2;
  }
  const DDS_TYPES type = DDSModel::ddsType();
  if (field && (type == DDS_DSPF || type == DDS_PRTF)) {
    position = std::make_unique<FieldPositionGroup>(this, *field);
    addToCell(position.get(), 2, row, 4);
    row += 2;
    usageLabel = std::make_unique<IStaticText>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                               kwResourceText(kUsageText, "Usage:"));
    addToCell(usageLabel.get(), 2, row);
    usage = std::make_unique<FieldUsageButtons>(this, *field, 1);
    addToCell(usage.get(), 4, row, 2);
    row += 2;
  }
  lastGroup = std::make_unique<DescriptionGroup>(this, field, 0);
  addToCell(lastGroup.get(), 2, row, 4);
  row += 2;
  if (field && (type == DDS_DSPF || type == DDS_PRTF || type == DDS_PF)) {
    defaultGroup = std::make_unique<DefaultValueGroup>(this, field, 1);
    addToCell(defaultGroup.get(), 2, row, 4);
    row += 2;
  }
  auto box = [&](unsigned long textId, const char* fallback) {
    auto made = std::make_unique<ICheckBox>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                            kwResourceText(textId, fallback));
    addToCell(made.get(), 2, row++, 4);
    return made;
  };
  if (type == DDS_PF) {
    fieldSwitch = box(kKeyText, "Key field");
    key = std::make_unique<kwKeyFieldComponent>(field);
    allowNullSwitch = box(kNullText, "Null values allowed (ALWNULL)");
  }
  if (type == DDS_DSPF) mapValues = box(kMapValText, "Values mapped (MAPVAL)");
  for (unsigned long c : {1ul, 3ul, 6ul}) setColumnWidth(c, 7);
  setColumnWidth(5, 1, true);
  setRowHeight(1, 7);
  setRowHeight(row, 1, true);
  relay.onSelect = [this](IWindow* control) {
    if (refreshing || handling || !this->field) return 0;
    Guard guard(handling);
    if (fieldSwitch && control == fieldSwitch.get()) {
      // The field's key made, or dropped and kept for a switch back.
      key->setActive(fieldSwitch->isSelected() ? 1 : 0, 0);
      showKeyPage();
      return 1;
    }
    if (allowNullSwitch && control == allowNullSwitch.get()) {
      switchKeyword(this->field, TK_PF_ALWNULL, allowNullSwitch->isSelected());
      return 1;
    }
    if (mapValues && control == mapValues.get()) {
      switchKeyword(this->field, TK_MAPVAL, mapValues->isSelected());
      // The page's own change: the default value and the special page
      // follow as they do for a change made elsewhere.
      if (ND_Keyword* made = this->field->findKeyword(TK_MAPVAL)) giveMapValuesItsDefault(made);
      specialPage(kMapValuesSpecialPage, mapValues->isSelected());
      return 1;
    }
    return 0;
  };
}

DateTimeBasicsPage::~DateTimeBasicsPage() = default;

void DateTimeBasicsPage::placeGuis() {
  if (nameAlias) nameAlias->placeGuis();
  lastGroup->placeGuis();
  if (defaultGroup) defaultGroup->placeGuis();
}

tokens DateTimeBasicsPage::formatKeyword() const {
  const unsigned long id = this->id();
  if (id != kDatePage && id != kTimePage) return static_cast<tokens>(228);
  return FormatCanvas::formatToken(id == kDatePage ? FormatCanvas::date : FormatCanvas::time, DDSModel::ddsType());
}

tokens DateTimeBasicsPage::separatorKeyword() const {
  const unsigned long id = this->id();
  if (id != kDatePage && id != kTimePage) return static_cast<tokens>(228);
  return FormatCanvas::separatorToken(id == kDatePage ? FormatCanvas::date : FormatCanvas::time);
}

unsigned DateTimeBasicsPage::dateLength(const std::string& format) {
  if (format == "*DMY" || format == "*MDY" || format == "*YMD") return 8;
  if (format == "*JUL") return 6;
  return 10;
}

void DateTimeBasicsPage::applyDefaultLength() {
  const unsigned long id = this->id();
  if (id != kDatePage && id != kTimePage) return;
  // Only fields the model gives a length of their own (those of display
  // and printer files); a database date field's length is the format's.
  const unsigned type = field->fieldType();
  if (type < FT_DATE || type > FT_TIMESTAMP) return;
  unsigned length = 8;
  if (id == kDatePage) {
    std::string name;
    if (ND_Keyword* k = field->findKeyword(formatKeyword()); k && k->firstParm && !QryParmIsText(k->firstParm))
      if (const char* n = keywordValueName(static_cast<tokens>(k->token), k->firstParm->parmValue.token)) name = n;
    length = dateLength(name);
  }
  if (field->length() != length) {
    Guard guard(updating);
    field->setLength(length);
  }
}

IString DateTimeBasicsPage::shownSample(const IString& text) {
  std::string shown = IString::strip(text).str();
  if (const size_t at = shown.find("am"); at != std::string::npos) shown.replace(at, 2, "AM");
  return IString(shown);
}

void DateTimeBasicsPage::showFormat() {
  std::string shown;
  for (tokens t : {formatKeyword(), separatorKeyword()}) {
    if (t == 228) continue;
    if (ND_Keyword* k = field->findKeyword(t)) {
      if (!shown.empty()) shown += ' ';
      shown += KeywordNode(k).asText().str();
    }
  }
  format.setText(IString(shown));
}

void DateTimeBasicsPage::showSwitches() {
  Guard guard(refreshing);
  if (allowNullSwitch) allowNullSwitch->select(field->findKeyword(TK_PF_ALWNULL) != nullptr);
  if (mapValues) mapValues->select(field->findKeyword(TK_MAPVAL) != nullptr);
  if (fieldSwitch) fieldSwitch->select(field->isKeyed() != 0);
  if (key) key->load(nullptr);
}

void DateTimeBasicsPage::specialPage(unsigned flag, bool show) { specialPages(flag, show); }

void DateTimeBasicsPage::showKeyPage() {
  if (fieldSwitch) specialPage(kKeySpecialPage, field->isKeyed() != 0);
}

void DateTimeBasicsPage::giveMapValuesItsDefault(ND_Keyword* keyword) {
  Guard guard(updating);
  giveMapValuesTheirDefault(keyword);
}

int DateTimeBasicsPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (!field) return 1;
  if (id == kShowEveryValue) {
    Guard guard(refreshing);
    nameAlias->refresh();
    if (position) position->refresh(id);
    lastGroup->refresh();
    if (usage) usage->refresh();
    showFormat();
    if (formats) formats->refresh();
    showSwitches();
    showKeyPage();
    if (defaultGroup) defaultGroup->refresh();
  } else if (id == changeid::kNameChanged) {
    nameAlias->refresh();
  } else if (id == kMoved || id == kMovedToo) {
    if (position) position->refresh(id);
  } else if (id == kUsageChanged || id == kKindChanged) {
    if (usage) usage->refresh();
    if (position) position->refresh(kShowEveryValue);
  } else if (id == changeid::kDescriptionChanged) {
    lastGroup->refresh();
  } else if (id >= changeid::kKeywordBack && id <= changeid::kKeywordChanged && data && data->data && !updating) {
    auto* keyword = static_cast<ND_Keyword*>(data->data);
    if (keyword->token == formatKeyword() || keyword->token == separatorKeyword()) {
      showFormat();
      if (formats) formats->refresh();
    }
    if (keyword->token == TK_MAPVAL && id != changeid::kKeywordChanged && mapValues) {
      if (id == changeid::kKeywordBack) giveMapValuesItsDefault(keyword);
      specialPage(kMapValuesSpecialPage, id == changeid::kKeywordBack);
      showSwitches();
    }
    if (keyword->token == TK_PF_ALWNULL && id != changeid::kKeywordChanged) showSwitches();
    // The default's kinds follow the format and null values; its value the
    // keyword.
    const tokens dft = static_cast<tokens>(MapKwdID(AnyNode::currentFile(), TK_DFT));
    if (defaultGroup &&
        (keyword->token == dft || keyword->token == TK_PF_ALWNULL || keyword->token == formatKeyword() ||
         keyword->token == separatorKeyword() || keyword->token == TK_PF_VARLEN))
      defaultGroup->refresh();
    if (keyword->token == static_cast<tokens>(MapKwdID(AnyNode::currentFile(), TK_ALIAS))) nameAlias->refresh();
  } else if (id == changeid::kKeyBack || id == changeid::kKeyDeleted) {
    showSwitches();
    showKeyPage();
  }
  sampleField.setText(shownSample(field->sampleText()));
  return 1;
}
