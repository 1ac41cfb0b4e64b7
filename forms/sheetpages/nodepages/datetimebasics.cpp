#include "forms/sheetpages/nodepages/datetimebasics.h"

#include <string>

#include "forms/formmodel/keywordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/notebookutil.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/fieldguis.h"
#include "forms/sheetpages/props/fieldswitches.h"
#include "forms/sheetpages/props/mapvalues.h"
#include "forms/sheetpages/props/pages.h"
#include "forms/sheetpages/props/pagetexts.h"
#include "forms/sheetpages/props/textguicanvas.h"

namespace {
constexpr unsigned long kDatePage = 30, kTimePage = 31, kNameText = 10310, kSampleText = 10099,
                        kKeyText = 10961, kNullText = 10962, kMapValText = 11051,
                        kUsageText = 10312, kSampleNoteText = 10246, kUsageButtonsId = 450;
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
      sampleCanvas(kwWidget::nextWindowId(), this, this),
      sampleLabel(kwWidget::nextWindowId(), &sampleCanvas, this, IRectangle(), kwResourceText(kSampleText, "Sample:")),
      sampleField(kwWidget::nextWindowId(), &sampleCanvas, this),
      sampleNote(kwWidget::nextWindowId(), &sampleCanvas, this, IRectangle(), kwResourceText(kSampleNoteText)) {
  sampleField.setReadOnly(true);
  sampleField.setMinimumSize(ISize(180, sampleField.font().maxCharHeight() + 10));
  sampleField.setLimit(pageId == kDatePage || pageId == kTimePage ? 11 : 27);
  // Help panels of the date, time and timestamp pages: physical files, others.
  const bool physical = DDSModel::isPF() != 0;
  helpId_ = pageId == kDatePage ? (physical ? 28242 : 28214)
            : pageId == kTimePage ? (physical ? 28241 : 28217)
                                  : (physical ? 28240 : 28218);
  // Row 2: the sample; its first column takes what is left over.
  sampleCanvas.addToCell(&sampleLabel, 2, 1);
  sampleCanvas.addToCell(&sampleField, 4, 1);
  sampleCanvas.addToCell(&sampleNote, 1, 2, 4, 1);
  sampleCanvas.setColumnWidth(1, 0, true);
  sampleCanvas.setColumnWidth(3, 7);
  addToCell(&sampleCanvas, 2, 2, 3);
  // From row 4: the name, and beside it the switches of the file kind.
  const DDS_TYPES type = DDSModel::ddsType();
  const unsigned long nameRows = type == DDS_DSPF ? 4 : 2;
  if (field) {
    nameAlias = FieldNameGroup::forFile(this, field, kNameText);
    addToCell(nameAlias.get(), 2, 4, 1, nameRows);
  }
  auto box = [&](unsigned long textId, const char* fallback, unsigned long row) {
    // The kit's check box: the page's fly-over help reaches it as the
    // other widgets.
    auto made = std::make_unique<kwCheckBox>(kwResourceText(textId, fallback), 0, this, 4, static_cast<uint32_t>(row));
    made->placeInCanvas();
    return made;
  };
  if (type == DDS_PF) {
    fieldSwitch = box(kKeyText, "Key field", 4);
    key = std::make_unique<kwKeyFieldComponent>(field);
    allowNullSwitch = box(kNullText, "Null values allowed (ALWNULL)", 5);
  }
  if (type == DDS_DSPF) {
    mapValues = box(kMapValText, "Values mapped (MAPVAL)", 4);
    if (field) {
      usageLabel = std::make_unique<IStaticText>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                                 kwResourceText(kUsageText, "Usage:"));
      addToCell(usageLabel.get(), 4, 6);
      usage = std::make_unique<FieldUsageButtons>(this, *field, 1, kUsageButtonsId);
      addToCell(usage.get(), 4, 7);
    }
  }
  unsigned long row = 4 + nameRows + 1;
  if (!build && pageId == kDatePage) build = buildDateFormatSection;
  if (!build && pageId == kTimePage) build = buildTimeFormatSection;
  if (field && build) {
    // The page names the field's kind: its switches read plainly.
    formats = build(*this, *field);
    addToCell(formats.get(), 2, row, 3);
    formats->changed = [this] {
      if (refreshing || handling) return;
      // The separator may have gone with the format.
      applyDefaultLength();
      followSeparatorInDefaults();
    };
    row += 2;
  }
  if (field && (type == DDS_DSPF || type == DDS_PRTF)) {
    position = std::make_unique<FieldPositionGroup>(this, *field);
    addToCell(position.get(), 2, row, 3);
    row += 2;
  }
  if (field && type == DDS_PF) {
    defaultGroup = std::make_unique<DefaultValueGroup>(this, field, 1);
    addToCell(defaultGroup.get(), 2, row, 3);
    row += 2;
  }
  lastGroup = std::make_unique<DescriptionGroup>(this, field, 0);
  addToCell(lastGroup.get(), 2, row, 3);
  row += 2;
  for (unsigned long c : {1ul, 3ul, 5ul}) setColumnWidth(c, 7);
  setColumnWidth(6, 1, true);
  // Spacer rows: before the sample, before the name, after each block.
  for (unsigned long r : {1ul, 3ul}) setRowHeight(r, 7);
  for (unsigned long r = 4 + nameRows; r < row; r += 2) setRowHeight(r, 7);
  setRowHeight(row, 1, true);
  relay.onSelect = [this](IWindow* control) {
    if (refreshing || handling || !this->field) return 0;
    Guard guard(handling);
    if (fieldSwitch && control == fieldSwitch->box()) {
      // The field's key made, or dropped and kept for a switch back.
      key->setActive(fieldSwitch->box()->isSelected() ? 1 : 0, 0);
      showKeyPage();
      return 1;
    }
    if (allowNullSwitch && control == allowNullSwitch->box()) {
      switchKeyword(this->field, TK_PF_ALWNULL, allowNullSwitch->box()->isSelected());
      return 1;
    }
    if (mapValues && control == mapValues->box()) {
      switchKeyword(this->field, TK_MAPVAL, mapValues->box()->isSelected());
      // The page's own change: the default value and the special page
      // follow as they do for a change made elsewhere.
      if (ND_Keyword* made = this->field->findKeyword(TK_MAPVAL)) giveMapValuesItsDefault(made);
      specialPage(kMapValuesSpecialPage, mapValues->box()->isSelected());
      return 1;
    }
    return 0;
  };
}

DateTimeBasicsPage::~DateTimeBasicsPage() = default;

ICheckBox* DateTimeBasicsPage::nullValuesBox() { return allowNullSwitch ? allowNullSwitch->box() : nullptr; }
ICheckBox* DateTimeBasicsPage::mapValuesBox() { return mapValues ? mapValues->box() : nullptr; }
ICheckBox* DateTimeBasicsPage::keyBox() { return fieldSwitch ? fieldSwitch->box() : nullptr; }

void DateTimeBasicsPage::placeGuis() {
  if (nameAlias) nameAlias->placeGuis();
  lastGroup->placeGuis();
  if (defaultGroup) defaultGroup->placeGuis();
}

tokens DateTimeBasicsPage::formatKeyword() const {
  const unsigned long id = this->id();
  if (id != kDatePage && id != kTimePage) return unknownFormatToken();
  return FormatCanvas::formatToken(id == kDatePage ? FormatCanvas::date : FormatCanvas::time, DDSModel::ddsType());
}

tokens DateTimeBasicsPage::separatorKeyword() const {
  const unsigned long id = this->id();
  if (id != kDatePage && id != kTimePage) return unknownSeparatorToken();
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

void DateTimeBasicsPage::followSeparatorInDefaults() {
  if (id() != kDatePage || !formats) return;
  // A format with a separator takes no null default: DFT(*NULL) is set
  // aside while it holds, and back once the format has none.
  const bool allowed = formats->separatorAllowed() != 0;
    const auto dft = static_cast<uint16_t>(MapKwdID(AnyNode::currentFile(), TK_DFT));
  ND_Field* f = reinterpret_cast<ND_Field*>(field->pnode());
  Guard guard(updating);
  for (ND_Keyword* k = f ? f->fieldKeywords : nullptr; k; k = k->next) {
    bool isNull = false;
    for (ND_Parm* p = k->token == dft ? k->firstParm : nullptr; p && !isNull; p = p->next)
      isNull = p->parmType == PAR_SPECIAL_VALUE && p->parmValue.token == TK_PF_STAR_NULL;
    const bool dropped = (k->nodeFlags & ND_DROPPED) != 0;
    if (isNull && allowed && !dropped) AnyNode(reinterpret_cast<anynode*>(k)).logicallyDelete(field->pnode(), 1);
    if (isNull && !allowed && dropped) AnyNode(reinterpret_cast<anynode*>(k)).logicallyUndelete(field->pnode());
    if (k->nodeFlags & ND_CHAIN_END) break;
  }
}

void DateTimeBasicsPage::showSwitches() {
  Guard guard(refreshing);
  if (allowNullSwitch) allowNullSwitch->box()->select(field->findKeyword(TK_PF_ALWNULL) != nullptr);
  if (mapValues) mapValues->box()->select(field->findKeyword(TK_MAPVAL) != nullptr);
  if (fieldSwitch) fieldSwitch->box()->select(field->isKeyed() != 0);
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
      if (formats) formats->refresh();
      if (keyword->token == formatKeyword()) followSeparatorInDefaults();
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
