#include "forms/sheetpages/nodepages/recordbasics.h"

#include <string>

#include "forms/formmodel/keywordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/nodepages/qualifiedswitch.h"
#include "forms/sheetpages/paramguis/dbbrowser.h"
#include "forms/sheetpages/paramguis/nodetext.h"
#include "forms/sheetpages/paramguis/subcomponents.h"
#include "forms/sheetpages/props/pages.h"
#include "forms/sheetpages/props/pagetexts.h"
#include "forms/sheetpages/props/textguicanvas.h"

namespace {

constexpr unsigned long kRecordNameLabel = 10247, kKindLabel = 10236, kDateLabel = 10239, kFieldCountLabel = 10248,
                        kWindowText = 10249, kNextChangeText = 10365;
constexpr unsigned long kHelpDisplay = 28046, kHelpPrinter = 28233, kHelpPhysical = 28234;
constexpr MNotifier::ChangeId kWindowStateA = 1044, kWindowStateB = 1045;

// The kind text of a record kind in a file of the current kind.
unsigned long kindText(unsigned kind, bool relativePrinterRecord) {
  switch (kind) {
    case REC_RECORD:
      if (DDSModel::isDSPF()) return 10025;
      if (DDSModel::ddsType() == DDS_PRTF) return relativePrinterRecord ? 10031 : 10030;
      return 10033;
    case REC_SFL: return 10026;
    case REC_SFLCTL: return 10027;
    case REC_SFLMSG: return 10028;
    case REC_USRDFN: return 10029;
    case REC_MNUBAR: return 10032;
    default: return 10033;
  }
}

// The token of FORMAT in a database file of the current kind.
tokens formatToken() { return DDSModel::ddsType() == DDS_LF ? TK_LF_FORMAT : TK_PF_FORMAT; }

}  // namespace

BasicsRecordPage::BasicsRecordPage(IWindow* parent, RecordNode* record, RecordNode* control)
    : PropertyPage(pageId, parent), record(record), control(control), name(new pngNameComponent(record)) {
  initialName = record->name();
  setRowHeight(1, 7);
  auto* nameText = new kwTextControl(this, 4, 2, 3);
  auto* gui = new pngTextGui(name, new kwStaticText(pageText(kRecordNameLabel), this, 2, 2), nameText, 10,
                             new kwWidgetEventHandler(nullptr), new kwRecordNameValidation(record),
                             new kwUpperCaseConverter);
  gui->refreshWhenDisabled = 1;
  name->setGui(gui);
  uint32_t row = 3;
  auto nextRow = [&row]() {
    row += 1;
    const uint32_t at = row;
    row += 1;
    return at;
  };
  if (!DDSModel::isPF()) {
    kindLabel = std::make_unique<IStaticText>(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kKindLabel));
    kind.reset(readOnlyEntry(26));
    dateLabel = std::make_unique<IStaticText>(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kDateLabel));
    date.reset(readOnlyEntry(10));
    if (!record->isUSRDFN()) {
      fieldCountLabel =
          std::make_unique<IStaticText>(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kFieldCountLabel));
      fieldCount.reset(readOnlyEntry(4));
    }
    if (DDSModel::isDSPF()) {
      window = std::make_unique<ICheckBox>(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kWindowText));
      ISelectHandler::handleEventsFor(window.get());
    }
    if (record->isSFL() || record->isSFLMSG() || record->isSFLCTL()) {
      nextChangeCanvas = std::make_unique<IMultiCellCanvas>(kwWidget::nextWindowId(), this, this);
      nextChange = std::make_unique<ICheckBox>(kwWidget::nextWindowId(), nextChangeCanvas.get(), this, IRectangle(),
                                               pageText(kNextChangeText));
      indicators = std::make_unique<IPushButton>(indicatorButtonId, nextChangeCanvas.get(), this, IRectangle(), "...");
      showAsIndicatorsButton(*indicators);
      nextChangeCanvas->addToCell(nextChange.get(), 1, 1);
      nextChangeCanvas->addToCell(indicators.get(), 3, 1);
      nextChangeCanvas->setColumnWidth(2, 7);
      nextChangeCanvas->setColumnWidth(4, IMultiCellCanvas::defaultCellWidth, true);
      ISelectHandler::handleEventsFor(nextChange.get());
    }
    uint32_t r = nextRow();
    addToCell(kindLabel.get(), 2, r);
    addToCell(kind.get(), 4, r, 4);
    r = nextRow();
    addToCell(dateLabel.get(), 2, r);
    addToCell(date.get(), 4, r, 3);
    if (fieldCount || window) r = nextRow();
    if (fieldCount) {
      addToCell(fieldCountLabel.get(), 2, r);
      addToCell(fieldCount.get(), 4, r);
    }
    if (window) addToCell(window.get(), 6, r, 2);
  }
  if (DDSModel::isPF()) {
    format = std::make_unique<FormatKeywordGroup>(this, record);
    // The record is not told of a change of its FORMAT's file.
    format->group().component()->written = [this] {
      if (!updating) applyFormatState(sharesFormat());
    };
    const uint32_t at = nextRow();
    setRowHeight(at - 1, 7);
    addToCell(format.get(), 2, at, 6);
  }
  description = std::make_unique<DescriptionGroup>(this, record, 0);
  addToCell(description.get(), 2, nextRow(), 6);
  if (nextChangeCanvas) {
    setRowHeight(row, 7);
    addToCell(nextChangeCanvas.get(), 2, row + 1, 6);
    row += 2;
  }
  setColumnWidth(1, 7);
  setColumnWidth(3, 7);
  setColumnWidth(5, 21);
  setColumnWidth(6, defaultCellWidth, true);
  setColumnWidth(7, defaultCellWidth, true);
  setColumnWidth(8, 7);
  setRowHeight(row, 7);
  // The rows keep their heights; what the page has beyond them stays below.
  if (format) setRowHeight(row + 1, 0, true);
  helpId_ = DDSModel::isDSPF() ? kHelpDisplay : DDSModel::ddsType() == DDS_PRTF ? kHelpPrinter : kHelpPhysical;
  firstFocus_ = nameText->control();
  ICommandHandler::handleEventsFor(this);
}

BasicsRecordPage::~BasicsRecordPage() {
  ICommandHandler::stopHandlingEventsFor(this);
  if (window) ISelectHandler::stopHandlingEventsFor(window.get());
  if (nextChange) ISelectHandler::stopHandlingEventsFor(nextChange.get());
  delete name;
}

IEntryField* BasicsRecordPage::readOnlyEntry(unsigned long limit) {
  auto* entry = new IEntryField(kwWidget::nextWindowId(), this, this);
  entry->setReadOnly(true);
  entry->setLimit(limit);
  kwUseDesignerFont(entry);
  kwShowReadOnly(entry);
  return entry;
}

pngTextGui* BasicsRecordPage::nameGui() const { return static_cast<pngTextGui*>(name->guis().front()); }

void BasicsRecordPage::placeGuis() {
  name->place();
  if (format) format->placeGuis();
  description->placeGuis();
}

void BasicsRecordPage::showKind() {
  if (kind) kind->setText(pageText(kindText(record->recordType(), record->isRelativePRTF() != 0)));
  if (date) date->setText(record->date());
  if (fieldCount) fieldCount->setText(IString(std::to_string(record->numberOfFields())));
}

void BasicsRecordPage::showNextChange() {
  if (!nextChange) return;
  const bool present = record->findKeyword(TK_SFLNXTCHG) != nullptr;
  nextChange->select(present);
  indicators->enable(present);
}

void BasicsRecordPage::showWindowState() {
  if (!window) return;
  const bool pulldown = inCharge()->isPulldown() != 0;
  window->enable(!pulldown);
  if (!pulldown && window->isSelected() != (inCharge()->isWindow() != 0)) window->select(inCharge()->isWindow() != 0);
}

// The file a FORMAT keyword names, without its library.
IString formatFileName(ND_Keyword* format) {
  std::string text = IString::strip(KeywordNode(format).parmsAsString()).str();
  if (const size_t slash = text.rfind('/'); slash != std::string::npos) text.erase(0, slash + 1);
  return IString(text);
}

bool BasicsRecordPage::sharesFormat() const {
  return DDSModel::isPForLF() && record->findKeyword(formatToken()) != nullptr;
}

void BasicsRecordPage::applyFormatState(bool hasFormat) {
  Guard changing(updating);
  const unsigned aliases = QryNbrAliases();
  nameGui()->setEnabled(!(aliases && hasFormat));
  if (ND_Keyword* format = hasFormat ? record->findKeyword(formatToken()) : nullptr)
    if (const IString file = formatFileName(format); file.length() && file != formatFile) formatFile = file;
  const IString target = hasFormat ? formatFile : initialName;
  if (target.length() && target != record->name()) record->setName(target, 1);
  auto* r = static_cast<ND_Record*>(*record);
  // The raw chains: the walks of the model skip what is dropped.
  for (ND_Field* f = r->recFields; f; f = f->next) {
    const IString name(f->fieldName);
    if (hasFormat) {
      if (f->nodeFlags & ND_DROPPED) continue;
      f->fldFlags2 |= FF2_FORMAT_HIDDEN;
      f->nodeFlags |= ND_DROPPED;
      if (ND_Key* key = record->key(name)) {
        key->nodeFlags |= ND_DROPPED;
        record->notifyWithData(changeid::kKeyDeleted, key, 1);
      }
      record->notifyWithData(changeid::kFieldDeleted, f, 1);
    } else {
      if (!(f->nodeFlags & ND_DROPPED) || !(f->fldFlags2 & FF2_FORMAT_HIDDEN)) continue;
      f->fldFlags2 &= static_cast<uint8_t>(~FF2_FORMAT_HIDDEN);
      f->nodeFlags &= static_cast<uint8_t>(~ND_DROPPED);
      for (ND_Key* key = r->recKeyFields; key; key = key->next)
        if ((key->nodeFlags & ND_DROPPED) && name == IString(key->keyName)) {
          key->nodeFlags &= static_cast<uint8_t>(~ND_DROPPED);
          record->notifyWithData(changeid::kKeyBack, key, 1);
          break;
        }
      record->notifyWithData(changeid::kFieldBack, f, 1);
    }
  }
  record->setChanged();
}

int BasicsRecordPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  // FORMAT came, went or changed on a database record.
  if ((id == changeid::kKeywordBack || id == changeid::kKeywordDeleted || id == changeid::kKeywordChanged) &&
      data && data->data && !updating) {
    auto* keyword = static_cast<ND_Keyword*>(data->data);
    if (keyword->nodeType == NT_KEYWORD && (keyword->token == TK_PF_FORMAT || keyword->token == TK_LF_FORMAT)) {
      const tokens token = static_cast<tokens>(keyword->token);
      applyFormatState(record->findKeyword(token) != nullptr);
      if (format) format->refresh();
    }
  }
  Guard guard(refreshing);
  if (id == kShowEveryValue || id == changeid::kNameChanged) {
    // Under FORMAT the name is the shared file's; without it, it is the
    // record's own and the one it gets back when a FORMAT goes again.
    (sharesFormat() ? shownName : initialName) = record->name();
    name->load(nullptr);
  }
  if (id == kShowEveryValue) {
    showKind();
    showNextChange();
    showWindowState();
    if (format) format->refresh();
  }
  if (id == kShowEveryValue || id == changeid::kDescriptionChanged) description->refresh();
  if (id == kWindowStateA || id == kWindowStateB) showWindowState();
  return true;
}

bool BasicsRecordPage::selected(IControlEvent& event) {
  if (refreshing || handling) return false;
  Guard guard(handling);
  if (window && event.controlWindow() == window.get()) {
    Guard changing(updating);
    // The notebook shows or hides the record's window pages: the properties
    // window's notebook through its own tabs, another through its page set.
    auto* book = dynamic_cast<SheetNotebook*>(parent());
    auto* pages = dynamic_cast<PropertiesNotebook*>(parent());
    NotebookPages* set = !book && pages ? pages->pageSet() : nullptr;
    if (window->isSelected()) {
      // A record whose fields cannot move into a window stays a record.
      if (!inCharge()->createWindow()) {
        window->select(false);
        return true;
      }
      if (book) book->insertSpecialPages(24);
      if (set) set->insertSpecialPages(24);
    } else {
      if (book) book->removeSpecialPages(24);
      if (set) set->removeSpecialPages(24);
      inCharge()->deleteWindow();
    }
    return true;
  }
  if (nextChange && event.controlWindow() == nextChange.get()) {
    switchKeyword(record, TK_SFLNXTCHG, nextChange->isSelected());
    indicators->enable(nextChange->isSelected());
    return true;
  }
  return false;
}

bool BasicsRecordPage::command(ICommandEvent& event) {
  if (event.commandId() != indicatorButtonId) return false;
  if (ND_Keyword* present = record->findKeyword(TK_SFLNXTCHG)) {
    KeywordNode keyword(present);
    IndicatorsDialog dialog(this, reinterpret_cast<anynode*>(present), keyword.indicators());
    dialog.showModally();
  }
  showNextChange();
  return true;
}
