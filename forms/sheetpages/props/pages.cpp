#include "forms/sheetpages/props/pages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>

#include "forms/formclient/design/designtools.h"
#include "forms/formclient/fieldlayout/kwdtbl.h"
#include "forms/formextract/fielddetails.h"
#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/referencefield.h"
#include "forms/formmodel/sizedkeywords.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumotoolbar.h"
#include "forms/formshell/strings.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/dbbrowser.h"
#include "forms/sheetpages/kit/fieldguis.h"
#include "forms/sheetpages/kit/groups.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/nodetext.h"
#include "forms/sheetpages/kit/valuelists.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/namepages.h"
#include "forms/sheetpages/nodepages/ccsidcanvas.h"
#include "forms/sheetpages/nodepages/textguicanvas.h"
#include "forms/sheetpages/nodepages/fieldnamecomponent.h"
#include "forms/sheetpages/nodepages/fieldswitches.h"
#include "forms/sheetpages/nodepages/keywordswitch.h"
#include "forms/sheetpages/nodepages/mapvalues.h"
#include "forms/sheetpages/props/pagesets.h"
#include "platform/classlib/gui/ihelpwin.h"

namespace {
// Fly-over texts of the subfile pages: a size's own value for the second
// display size, the command key of SFLDROP, SFLENTER and SFLFOLD, folding.
constexpr unsigned long kSecondSizeFlyOver = 882, kCommandKeyFlyOver = 759, kFoldFlyOver = 758;

constexpr MNotifier::ChangeId kFullRefresh = 1025, kKeywordCreated = 1070, kKeywordDeleted = 1071,
                              kKeywordChanged = 1072;
// The properties window's message: fit the window to its top page again.
constexpr unsigned long kFitPageMessage = 1083;
// The MAPVAL switch of the reference definition page and the frame of its
// switches that drop the referenced editing and checks.
constexpr unsigned long kMapValuesText = 11053, kDropFrameText = 10842, kDropEditingText = 10362,
                        kDropChecksText = 10363;
// The data-type choice list of the type group and its label.
constexpr unsigned long kDataTypeLabel = 10311;
// A window title names a program-to-system field the record does not have.
constexpr unsigned long kNewTitleField = 24289;
// A field's type and usage changed.
constexpr MNotifier::ChangeId kTypeChanged = 1063, kUsageChanged = 1064, kLengthChanged = 1061,
                              kDecimalsChanged = 1054, kShiftChanged = 1060;
// Tab and label texts of the pages.
constexpr unsigned long kPositionFrame = 10306, kDisplaySizeLabel = 10307, kRowLabel = 10308,
                        kColumnLabel = 10309, kLengthFrame = 10302, kLengthLabel = 10303,
                        kDecimalsLabel = 10304, kContinuedLabel = 10305, kWidthLabel = 10313,
                        kNameLabel = 11500, kTextLabel = 11502, kColorsLabel = 10364,
                        kAddLabel = 10265, kDeleteLabel = 10267, kChangeLabel = 11503,
                        kIndicatorsLabel = 10298, kPageLengthLabel = 11504, kPageWidthLabel = 11505,
                        kPlainLabel = 11506, kHexLabel = 11507, kGraphicLabel = 11508, kUsageFirst = 10394,
                        kRefShiftLabel = 10612, kAllocatedLabel = 11605, kNoColorLabel = 11606,
                        kBorderCharactersLabel = 11607, kAttributeValuesLabel = 11614, kAttributeFieldLabel = 11615,
                        kMsgAttributeFieldUnknown = 24403, kMsgAttributeFieldAdded = 24289, kTitleLabel = 11608, kTitleTextLabel = 11609,
                        kTitleFieldLabel = 11610, kAlignLabel = 11611, kPlaceLabel = 11612, kDefaultLabel = 11613;
constexpr par_type kAllocatedKind = 81;

// A resource text, without the marks of its mnemonic ("~").
IString pageText(unsigned long id) {
  std::string out;
  try {
    const RString text(static_cast<unsigned>(id));
    for (const char c : std::string(text.c_str(), text.length()))
      if (c != '~') out += c;
  } catch (const IException&) {
  }
  return IString(out);
}

IString number(long value) { return IString(std::to_string(value)); }

}  // namespace

void showMarked(IWindow* control, bool marked) {
  if (!control) return;
  control->setBackgroundColor(marked ? IColor(IColor::red) : IColor(IColor::white));
  control->setForegroundColor(marked ? IColor(IColor::white) : IColor(IColor::black));
}

void showWithMinimumSize(IWindow& window, bool shown) {
  window.show(shown);
  window.setMinimumSize(shown ? window.minimumSize() : ISize(1, 1));
}

namespace {

void showOrMark(ISpinButton* spin, long value) {
  if (!spin) return;
  spin->spinTo(value);
  showMarked(spin, value < spin->lower() || value > spin->upper());
}

IStaticText* addLabel(IMultiCellCanvas& canvas, std::vector<std::unique_ptr<IWindow>>& keep, const IString& words,
                      unsigned long column, unsigned long row) {
  auto* label = new IStaticText(kwWidget::nextWindowId(), &canvas, &canvas, IRectangle(), words);
  keep.emplace_back(label);
  canvas.addToCell(label, column, row);
  return label;
}

void sizeSpin(ISpinButton& spin, int digits) {
  spin.setMinimumSize(ISize(static_cast<unsigned long>(digits) * 10 + 40, spin.font().maxCharHeight() + 10));
}

// The keywords of a node as the source writes them, one a line.
IString keywordLines(AnyNode& node) {
  if (node.pnode() && node.pnode()->nodeType == NT_KEYWORD)
    return KeywordNode(reinterpret_cast<ND_Keyword*>(node.pnode())).asText();
  std::string out;
  for (void* k = QryFirst(node.pnode(), NT_KEYWORD); k; k = QryNxt(k)) {
    if (static_cast<ND_Keyword*>(k)->nodeFlags & ND_DROPPED) continue;
    KeywordNode keyword(static_cast<ND_Keyword*>(k));
    out += std::string(keyword.asText().c_str()) + "\n";
  }
  return IString(out);
}

// The node changes made while it lives form one undo step.
struct UndoStep {
  UndoStep() { CommonView::undoStack.beginChain(1); }
  ~UndoStep() { CommonView::undoStack.endChain(); }
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;
};

// After an entry of a keyword list went: the entry before it is selected
// (the first when the first went).
void selectAfterRemoval(IBaseListControl& list, unsigned long removedAt) {
  if (list.count() > 0) list.select(removedAt > 0 ? removedAt - 1 : 0);
}

// A name typed for a node, upper-cased: written only when it is a valid
// name that no other node of its kind has; else the node keeps its name and
// the message says why.
// The message that refuses a name typed for a node, 0 when it may be
// written (the node's own name included).
unsigned long nameRefusal(AnyNode& node, IString& typed) {
  typed.strip();
  typed.upperCase();
  if (typed == node.name()) return 0;
  if (!typed.length()) return pagemsg::emptyName;
  unsigned message = 0;
  if (!node.isNameValid(typed, &message) || !node.isNameUnique(typed, &message)) return message;
  return 0;
}

// 1 when the name was written or is the node's own; 0 when refused.
int writeCheckedName(AnyNode& node, const IString& text) {
  IString typed(text);
  if (const unsigned long message = nameRefusal(node, typed)) {
    showPageMessage(message, typed);
    return 0;
  }
  clearPageMessage();
  if (typed != node.name()) {
    const std::string before = IString::strip(node.name()).str();
    node.setName(typed, 1);
    if (node.nodeType() == NT_FIELD)
      FieldNameComponent::followFieldRename(reinterpret_cast<ND_Field*>(node.pnode()), before,
                                            IString::strip(node.name()).str());
  }
  return 1;
}

// While the user types: the message of a refused text, or none, and the
// entry's look; nothing is written.
void checkWhileTyping(IEntryField& entry, unsigned long message, const IString& typed) {
  if (message) {
    showPageMessage(message, typed);
  } else {
    clearPageMessage();
  }
  showMarked(&entry, message != 0);
}

// A node's name entry on a page: ten characters, checked while typed and
// written when left.
void serveNameEntry(ControlRelay& relay, IEntryField& entry, AnyNode& node) {
  entry.setLimit(10);
  entry.setMinimumSize(ISize(120, entry.font().maxCharHeight() + 10));
  relay.watch(&entry);
  relay.onLeave = [&entry, &node](IWindow* control, Leave) {
    if (control == &entry) showMarked(&entry, !writeCheckedName(node, entry.text()));
  };
  relay.onEdit = [&entry, &node](IWindow* control) {
    if (control != &entry) return 0;
    IString typed = entry.text();
    checkWhileTyping(entry, nameRefusal(node, typed), typed);
    return 0;
  };
}

// A keyword's parameters as the source writes them ("" without any).
std::string parametersOf(ND_Keyword* keyword) {
  if (!keyword) return std::string();
  const std::string text = KeywordNode(keyword).asText().str();
  const size_t open = text.find('('), close = text.rfind(')');
  return open == std::string::npos || close == std::string::npos || close <= open ? std::string()
                                                                                : text.substr(open + 1, close - open - 1);
}

// The keyword's parameter replaced by a value the source takes as written.
void writeParameterText(ND_Keyword* keyword, const char* text) {
  KeywordNode node(keyword);
  node.stripParameters();
  if (text && *text) node.createParameter(static_cast<par_type>(PAR_VALUE_LITERAL), text, 0);
  node.notifyWithData(kKeywordChanged, keyword, 1);
}
}  // namespace

// ---- converters ---------------------------------------------------------------

void kwApostropheConverter::toSource(IString& value) {
  kwValueConverter::toSource(value);
  std::string out;
  for (const char c : std::string(value.c_str(), value.length())) {
    out += c;
    if (c == '\'') out += c;
  }
  value = IString(out);
}

void kwApostropheConverter::toDisplay(IString& value) {
  std::string in(value.c_str(), value.length()), out;
  for (size_t i = 0; i < in.size(); ++i) {
    out += in[i];
    if (in[i] == '\'' && i + 1 < in.size() && in[i + 1] == '\'') ++i;
  }
  value = IString(out);
  kwValueConverter::toDisplay(value);
}

// ---- summary page -------------------------------------------------------------

SummaryPage::SummaryPage(unsigned long pageId, IWindow* parent, AnyNode& node, unsigned long titleId)
    : PropertyPage(pageId, parent), node(node), lines(kwWidget::nextWindowId(), this, this) {
  lines.setReadOnly(true);
  lines.setMinimumSize(ISize(360, 120));
  if (titleId) label(titleId, 2, 2);
  // Rows 3 to 5 are the pages' own above the keywords.
  addToCell(&lines, 2, 6, 7, 1);
  fillBeyond(8, 6);
  lines.setText(keywordLines(node));
}

int SummaryPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  lines.setText(keywordLines(node));
  return 1;
}

// ---- position group -----------------------------------------------------------

FieldPositionGroup::FieldPositionGroup(IWindow* parent, FieldNode& field)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent), field(field) {
  display = DDSModel::isDSPF() != 0;
  primarySize = static_cast<unsigned short>(field.primaryDisplaySize() ? 1 : 0);
  addLabel(*this, labels, pageText(kPositionFrame), 1, 1);
  lineLabel = addLabel(*this, labels, pageText(kRowLabel), 4, 2);
  addLabel(*this, labels, pageText(kColumnLabel), 6, 2);
  auto spin = [this](long low, long high) {
    auto s = std::make_unique<ISpinButton>(kwWidget::nextWindowId(), this, this);
    s->setRange(low, high);
    sizeSpin(*s, 3);
    relay.watch(s.get());
    return s;
  };
  const long firstColumn = field.isContinuedField() ? 2 : 1;
  if (display) {
    addLabel(*this, labels, pageText(kDisplaySizeLabel), 2, 2);
    const bool wide = primarySize == 1;
    primarySizeLabel = addLabel(*this, labels, IString(wide ? "27X132" : "24X80"), 2, 3);
    primaryRow = spin(1, wide ? 27 : 24);
    primaryColumn = spin(firstColumn, wide ? 132 : 80);
    addToCell(primaryRow.get(), 4, 3);
    addToCell(primaryColumn.get(), 6, 3);
    if (field.secondaryDisplaySizeDefined()) {
      secondarySizeLabel = addLabel(*this, labels, IString(wide ? "24X80" : "27X132"), 2, 4);
      secondaryRow = spin(1, wide ? 24 : 27);
      secondaryColumn = spin(firstColumn, wide ? 80 : 132);
      addToCell(secondaryRow.get(), 4, 4);
      addToCell(secondaryColumn.get(), 6, 4);
    }
  } else {
    // A file that names no page size prints on the printer's 66 by 132,
    // as the design page draws it.
    FileNode file(nullptr);
    const long lines = file.printerPageLength() ? static_cast<long>(file.printerPageLength()) : 66;
    const long positions = file.printerPageWidth() ? static_cast<long>(file.printerPageWidth()) : 132;
    primaryRow = spin(1, lines);
    primaryColumn = spin(1, positions);
    addToCell(primaryRow.get(), 4, 3);
    addToCell(primaryColumn.get(), 6, 3);
    absoluteButton = std::make_unique<IRadioButton>(870, this, this, IRectangle(), pageText(10357));
    relativeButton = std::make_unique<IRadioButton>(871, this, this, IRectangle(), pageText(10358));
    addToCell(absoluteButton.get(), 2, 4, 5, 1);
    addToCell(relativeButton.get(), 2, 5, 5, 1);
    spacingGroup = std::make_unique<SpacingSkippingGroup>(this, field);
    addToCell(spacingGroup.get(), 2, 6, 5, 1);
  }
  setColumnWidth(3, 8);
  setColumnWidth(5, 8);
  relay.serveOwner(this);
  relay.onLeave = [this](IWindow* control, Leave why) { left(control, why); };
  relay.onEdit = [this](IWindow* control) {
    edited(control);
    return 1;
  };
  relay.onSelect = [this](IWindow* control) {
    if (refreshing || (control != absoluteButton.get() && control != relativeButton.get())) return 0;
    placementChosen(control);
    return 1;
  };
  refresh(kFullRefresh);
}

void FieldPositionGroup::placementChosen(IWindow* button) {
  const bool byLine = button == absoluteButton.get();
  primaryRow->enable(byLine && !lineless(0));
  FieldPosition where = field.position();
  if (where.relativeColumn() == (byLine ? 0 : 1)) return;
  where.setRelativeColumn(byLine ? 0 : 1);
  clearPageMessage();
  UndoStep step;
  field.setPosition(where, 1);
}

FieldPositionGroup::~FieldPositionGroup() = default;

unsigned FieldPositionGroup::slnoShift() {
  ND_Record* record = field.parentRecord();
  const unsigned slno = record ? QrySLNO(record) : 0;
  return slno >= 1 ? slno - 1 : 0;
}

unsigned short FieldPositionGroup::sizeOf(IWindow* control) const {
  return control == secondaryRow.get() || control == secondaryColumn.get() ? 1 : 0;
}

void FieldPositionGroup::mark(IWindow* control, unsigned long message) { showMarked(control, message != 0); }

void FieldPositionGroup::showStored() {
  refreshing = 1;
  const unsigned shift = slnoShift();
  for (unsigned short size = 0; size < 2; ++size) {
    ISpinButton* row = size ? secondaryRow.get() : primaryRow.get();
    ISpinButton* column = size ? secondaryColumn.get() : primaryColumn.get();
    if (!row || !column) continue;
    const long r = static_cast<long>(field.row(size)) - static_cast<long>(shift);
    const long c = static_cast<long>(field.column(size));
    showOrMark(row, r);
    showOrMark(column, c);
    // A printed field without a line of its own goes on the line its
    // record's spacing or the field before gives: no error to mark.
    if (lineless(size)) showMarked(row, false);
    if (display && originCheck(r, c)) mark(column, pagemsg::atOrigin);
  }
  refreshing = 0;
}

void FieldPositionGroup::refresh(MNotifier::ChangeId id) {
  if (display) {
    const char usage = field.fieldUsage();
    if (usage == 'H' || usage == 'P' || usage == 'M') {
      for (ISpinButton* s : {primaryRow.get(), primaryColumn.get(), secondaryRow.get(), secondaryColumn.get()})
        if (s) s->disable();
      return;
    }
  }
  if (spacingGroup && (id == kFullRefresh || id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged))
    spacingGroup->show();
  if (id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged) return;
  if (display) {
    // The field must fit: a continued field takes more lines, a window's
    // fields stay inside it.
    const unsigned shift = slnoShift();
    const long width = field.isContinuedField() ? static_cast<long>(NamedField(static_cast<ND_Field*>(field)).CNTFLD())
                                                : static_cast<long>(field.length());
    const long firstColumn = field.isContinuedField() ? 2 : 1;
    for (unsigned short size = 0; size < 2; ++size) {
      ISpinButton* row = size ? secondaryRow.get() : primaryRow.get();
      ISpinButton* column = size ? secondaryColumn.get() : primaryColumn.get();
      if (!row || !column) continue;
      const bool wide = (size == 0) == (primarySize == 1);
      long height = (wide ? 27 : 24) - static_cast<long>(shift);
      long across = wide ? 132 : 80;
      if (field.isContinuedField() && width > 0) {
        height -= (static_cast<long>(field.length()) + width - 1) / width - 1;
        across -= width - 1;
      }
      row->setRange(1, std::max<long>(1, height));
      column->setRange(firstColumn, std::max(firstColumn, across));
      row->enable();
      column->enable();
    }
  }
  showStored();
  if (absoluteButton) {
    refreshing = 1;
    FieldPosition where = field.position();
    // A column counts from the end of the field before it in the record.
    ND_Field* before = nullptr;
    for (void* f = QryFirst(field.parentRecord(), NT_FIELD); f && f != field.pnode(); f = QryNxt(f))
      before = static_cast<ND_Field*>(f);
    where.setPreviousField(before);
    relativeButton->enable(where.isRelativeColumnPossible(field.parentRecord()) != 0 || where.relativeColumn());
    absoluteButton->select(!where.relativeColumn());
    relativeButton->select(where.relativeColumn() != 0);
    primaryRow->enable(!where.relativeColumn() && !lineless(0));
    // Line and column placement is offered where a line can be given, and
    // to a field placed after the one before it, which may go back to a
    // column of its own.
    absoluteButton->enable(!lineless(0) || where.relativeColumn());
    refreshing = 0;
    refreshControls(id == kFullRefresh);
  }
}

bool FieldPositionGroup::lineless(unsigned short size) {
  if (display) return false;
  ND_Record* record = field.parentRecord();
  // Such a field's line is kept as 0 or as a negative spacing mark.
  const auto* f = reinterpret_cast<const ND_Field*>(field.pnode());
  return f && f->row[size ? 1 : 0] <= 0 && record && RecordNode(record).isRelativePRTF();
}

void FieldPositionGroup::refreshControls(int force) {
  if (!spacingGroup) return;
  ND_Record* record = field.parentRecord();
  const int relative = record && RecordNode(record).isRelativePRTF() ? 1 : 0;
  const int noLine = lineless(0) ? 1 : 0;
  if (!force && relative == !absoluteRecord && noLine == shownLineless) return;
  const bool first = shownLineless < 0;
  absoluteRecord = !relative;
  shownLineless = noLine;
  // The field's own spacing shows in a record placed after the one before
  // it; elsewhere it goes out of sight unless the field still carries some,
  // which then stay in view, off.
  const bool carriesSpacing = field.findKeyword(TK_PRTF_SKIPB) || field.findKeyword(TK_PRTF_SPACEB) ||
                              field.findKeyword(TK_PRTF_SPACEA) || field.findKeyword(TK_PRTF_SKIPA);
  showWithMinimumSize(*spacingGroup, relative || carriesSpacing);
  spacingGroup->enable(relative != 0);
  // A line is hidden only where the field has none: a field of such a
  // record may stand at a line of its own (labels skipped to, then placed by
  // lines), and that line stays to be seen and changed.
  showWithMinimumSize(*primaryRow, !noLine);
  showWithMinimumSize(*lineLabel, !noLine);
  if (noLine) primaryRow->disable();
  // The page is fitted again to what it now shows.
  if (!first)
    if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->sendEvent(kFitPageMessage);
}

unsigned long FieldPositionGroup::check(ISpinButton* control, ISpinButton* partner, bool) {
  if (!control) return 0;
  const long value = control->value();
  if (value < control->lower() || value > control->upper()) return pagemsg::notInRange;
  if (!display || !partner) return 0;
  const unsigned short size = sizeOf(control);
  ISpinButton* row = size ? secondaryRow.get() : primaryRow.get();
  ISpinButton* column = size ? secondaryColumn.get() : primaryColumn.get();
  return originCheck(row->value(), column->value());
}

void FieldPositionGroup::edited(IWindow* control) {
  if (refreshing) return;
  auto* spin = dynamic_cast<ISpinButton*>(control);
  if (!spin || sizeOf(spin) > 1) return;
  const unsigned short size = sizeOf(spin);
  ISpinButton* partner = spin == rowAt(size) ? columnAt(size) : rowAt(size);
  const unsigned long message = check(spin, partner, spin == rowAt(size));
  if (!message)
    clearPageMessage();
  else if (message == pagemsg::notInRange)
    showPageMessage(message, number(spin->value()), number(spin->lower()), number(spin->upper()));
  else
    showPageMessage(message);
  mark(columnAt(size), message == pagemsg::atOrigin ? message : 0);
  if (message == pagemsg::notInRange) mark(spin, message);
}

void FieldPositionGroup::left(IWindow* control, Leave why) {
  auto* spin = dynamic_cast<ISpinButton*>(control);
  if (!spin || refreshing) return;
  const unsigned short size = sizeOf(spin);
  ISpinButton* partner = spin == rowAt(size) ? columnAt(size) : rowAt(size);
  const unsigned long message = check(spin, partner, spin == rowAt(size));
  if (!message) {
    applyDisplaySize(size);
    clearPageMessage();
    mark(columnAt(size), 0);
    return;
  }
  if (why == Leave::focusLoss) {
    // The typed values go; the stored position comes back.
    showStored();
    clearPageMessage();
    return;
  }
  if (why == Leave::spinEnd) showPageMessage(message);
  mark(columnAt(size), message);
}

void FieldPositionGroup::applyDisplaySize(unsigned short size) {
  ISpinButton* row = size ? secondaryRow.get() : primaryRow.get();
  ISpinButton* column = size ? secondaryColumn.get() : primaryColumn.get();
  if (!row || !column) return;
  const unsigned shift = slnoShift();
  // A printed field without a line keeps none: its spin shows no line of
  // the field's, only the lowest the spin takes.
  const bool keepLine = lineless(size);
  const unsigned newRow = static_cast<unsigned>(row->value()) + shift;
  const unsigned newColumn = static_cast<unsigned>(column->value());
  if ((keepLine || newRow == field.row(size)) && newColumn == field.column(size)) return;
  UndoStep step;
  if (!keepLine && newRow != field.row(size)) field.setRow(newRow, size, 1);
  if (newColumn != field.column(size)) field.setColumn(newColumn, size, 1);
}

void FieldPositionGroup::applyPosition() {
  applyDisplaySize(0);
  if (field.secondaryDisplaySizeDefined()) applyDisplaySize(1);
}

// ---- length group -------------------------------------------------------------

FieldLengthGroup::FieldLengthGroup(IWindow* parent, NamedField& field)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent),
      field(field),
      lengthSpin(492, this, this),
      decimalsSpin(493, this, this) {
  addLabel(*this, labels, pageText(kLengthFrame), 1, 1);
  addLabel(*this, labels, pageText(kLengthLabel), 2, 2);
  lengthSpin.setRange(1, 3564);
  sizeSpin(lengthSpin, 5);
  addToCell(&lengthSpin, 4, 2);
  decimalsLabel = addLabel(*this, labels, pageText(kDecimalsLabel), 2, 3);
  decimalsSpin.setRange(0, 31);
  sizeSpin(decimalsSpin, 3);
  addToCell(&decimalsSpin, 4, 3);
  relay.watch(&lengthSpin);
  relay.watch(&decimalsSpin);
  if (DDSModel::isDSPF()) {
    continuedCheck = std::make_unique<ICheckBox>(495, this, this, IRectangle(), pageText(kContinuedLabel));
    addToCell(continuedCheck.get(), 2, 4, 3, 1);
    addLabel(*this, labels, pageText(kWidthLabel), 2, 5);
    widthSpin = std::make_unique<ISpinButton>(494, this, this);
    widthSpin->setRange(1, 132);
    sizeSpin(*widthSpin, 3);
    addToCell(widthSpin.get(), 4, 5);
    relay.watch(widthSpin.get());
  }
  if (DDSModel::isPF()) {
    // VARLEN, with the length allocated for the field's values.
    varlenCheck = std::make_unique<ICheckBox>(kwWidget::nextWindowId(), this, this, IRectangle(), IString("VARLEN"));
    addToCell(varlenCheck.get(), 2, 4, 3, 1);
    addLabel(*this, labels, pageText(kAllocatedLabel), 2, 5);
    auto* spin = new kwSpinControl(this, 1, 32740, 4, 5);
    sizeSpin(*spin->spin(), 5);
    // A length beyond the field's may be typed, so that it is named.
    spin->spin()->setTypedRange(0, 32740);
    addToCell(spin->spin(), 4, 5);
    varlenLength = std::make_unique<kwNumberComponent>(nullptr, kAllocatedKind);
    varlenGui = new kwVARLEN_LengthGui(varlenLength.get(), spin, nullptr);
    varlenLength->setGui(varlenGui);
    relay.watch(spin->spin());
  }
  setColumnWidth(3, 8);
  relay.serveOwner(this);
  relay.onLeave = [this](IWindow* control, Leave) { apply(control); };
  relay.onEdit = [this](IWindow* control) {
    if (updating) return 0;
    if (control == &lengthSpin) keepEvenLength(lengthSpin, lastLength);
    if (widthSpin && control == widthSpin.get()) keepEvenLength(*widthSpin, lastWidth);
    return 0;
  };
  relay.onSelect = [this](IWindow* control) {
    if (!updating && varlenCheck && control == varlenCheck.get()) {
      writeVarlen(1);
      return 1;
    }
    if (updating || !continuedCheck || control != continuedCheck.get()) return 0;
    clearPageMessage();
    const bool on = continuedCheck->isSelected();
    widthSpin->enable(on);
    // The width written first lies within the field's limits.
    if (on) setWidthRange();
    this->field.setCNTFLD(on ? static_cast<unsigned>(widthSpin->value()) : 0, 1);
    return 1;
  };
  refresh();
}

FieldLengthGroup::~FieldLengthGroup() = default;

void FieldLengthGroup::refresh() {
  updating = 1;
  enableDecimals();
  updateLengthLimits();
  showOrMark(&lengthSpin, static_cast<long>(field.length()));
  showOrMark(&decimalsSpin, static_cast<long>(field.decimals()));
  lastLength = lengthSpin.value();
  if (continuedCheck) {
    const unsigned width = field.CNTFLD();
    continuedCheck->select(width > 0);
    widthSpin->enable(width > 0);
    if (width > 0) {
      setWidthRange();
      showOrMark(widthSpin.get(), static_cast<long>(width));
    }
    lastWidth = widthSpin->value();
  }
  updating = 0;
}

void FieldLengthGroup::setWidthRange() {
  if (!widthSpin) return;
  const long wideScreen = field.primaryDisplaySize() ? 132 : 80;
  const long lowest = field.fieldType() == FT_DBCS_CAPABLE ? 4 : 1;
  widthSpin->setRange(lowest, std::max(lowest, std::min<long>(static_cast<long>(field.length()) - 1, wideScreen)));
}

void FieldLengthGroup::keepEvenLength(ISpinButton& spin, long& last) {
  const long value = spin.value();
  const char shift = field.fieldShift();
  const bool evenOnly = field.fieldType() == 19 &&
                        (shift == 'J' || shift == 'E' || (&spin != &lengthSpin && shift == 'G'));
  if (evenOnly && value % 2 != 0 && last != 0 && value != last) {
    const long further = value + (value > last ? 1 : -1);
    if (further >= spin.lower() && further <= spin.upper()) {
      last = further;
      spin.spinTo(further);
      return;
    }
  }
  last = value;
}

void FieldLengthGroup::applyWidth() {
  if (widthSpin && widthSpin->isEnabled()) setWidthRange();
}

void FieldLengthGroup::updateLengthLimits() {
  const long low = std::max<long>(1, static_cast<long>(field.minLength()));
  const long high = std::max(low, static_cast<long>(field.maxLength()));
  const long shown = lengthSpin.value();
  lengthSpin.setRange(low, high);
  if (!updating && (shown < low || shown > high)) {
    updating = 1;
    lengthSpin.spinTo(std::clamp(shown, low, high));
    lastLength = lengthSpin.value();
    field.setLength(static_cast<unsigned>(lastLength));
    updating = 0;
  }
  updateDecimalsLimits();
  applyWidth();
}

void FieldLengthGroup::updateDecimalsLimits() {
  if (!decimalsSpin.isEnabled()) return;
  // Decimal positions fit in the length, at most 31.
  const long low = static_cast<long>(field.minDecimals());
  const long high = std::max(low, std::min<long>(31, static_cast<long>(field.maxDecimals())));
  const long shown = decimalsSpin.value();
  decimalsSpin.setRange(low, high);
  // A value the new limits leave out is written as they allow it, unless
  // the group is showing the field's own values: those are shown marked.
  if (updating || (shown >= low && shown <= high)) return;
  decimalsSpin.spinTo(std::clamp(shown, low, high));
  field.setDecimals(static_cast<unsigned>(decimalsSpin.value()), 1);
}

void FieldLengthGroup::enableDecimals() {
  const unsigned type = field.fieldType();
  const bool decimalsApply = type != 8 && type != 14 && type != 19;
  decimalsLabel->enable(decimalsApply);
  decimalsSpin.enable(decimalsApply);
  if (continuedCheck) continuedCheck->enable(field.isValidContinuedField() != 0);
  enableVarlen();
}

void FieldLengthGroup::enableVarlen() {
  if (!varlenCheck) return;
  const unsigned type = kwdFieldType(static_cast<ND_Field*>(field));
  // Zoned, float and packed values have no varying length.
  const bool applies = type < 9 || type > 12;
  const int was = updating;
  updating = 1;
  ND_Keyword* varlen = field.findKeyword(TK_PF_VARLEN);
  varlenCheck->enable(applies);
  varlenCheck->select(varlen != nullptr);
  if (!varlen) {
    varlenLength->setKeyword(nullptr);
    varlenKeyword.reset();
  } else if (!varlenKeyword || static_cast<ND_Keyword*>(*varlenKeyword) != varlen) {
    varlenKeyword = std::make_unique<KeywordNode>(varlen);
    varlenLength->setKeyword(varlenKeyword.get());
  }
  ND_Parm* allocated = varlen ? KeywordNode(varlen).findParameterOfKind(kAllocatedKind) : nullptr;
  if (!allocated && varlen) allocated = varlen->firstParm;
  // Without an allocated length the field's own length is offered.
  ND_Parm shown{};
  shown.parmType = kAllocatedKind;
  shown.parmValue.num16 = static_cast<short>(allocated ? allocated->parmValue.num16 : field.length());
  varlenGui->showValue(&shown);
  varlenGui->spinControl()->spin()->enable(applies && varlen != nullptr);
  updating = was;
}

ISpinButton* FieldLengthGroup::allocated() { return varlenGui ? varlenGui->spinControl()->spin() : nullptr; }

void FieldLengthGroup::writeVarlen(int presence) {
  UndoStep step;
  if (presence && !varlenCheck->isSelected()) {
    field.deleteKeywords(TK_PF_VARLEN);
  } else if (presence) {
    field.undeleteKeywords(TK_PF_VARLEN);
    if (!field.findKeyword(TK_PF_VARLEN)) field.createKeyword(TK_PF_VARLEN, 0, nullptr, 1);
  } else if (ND_Keyword* varlen = field.findKeyword(TK_PF_VARLEN)) {
    // The GUI's range check names the value and the field's limits.
    if (const int code = varlenGui->validateWidget(nullptr)) {
      varlenGui->showValidation(static_cast<unsigned long>(code));
      return;
    }
    const auto value = static_cast<short>(varlenGui->spinControl()->spin()->value());
    KeywordNode keyword(varlen);
    ND_Parm* allocated = varlen->firstParm;
    if (allocated && allocated->parmValue.num16 == value) return;
    keyword.stripParameters();
    keyword.createParameter(kAllocatedKind, value, 0);
    field.notifyWithData(kKeywordChanged, varlen, 1);
  }
  enableVarlen();
}

void FieldLengthGroup::apply(IWindow* control) {
  if (updating) return;
  clearPageMessage();
  if (control == &lengthSpin) {
    const long value = lengthSpin.value();
    if (value < lengthSpin.lower() || value > lengthSpin.upper()) {
      showPageMessage(pagemsg::notInRange, number(value), number(lengthSpin.lower()), number(lengthSpin.upper()));
      return;
    }
    if (static_cast<unsigned>(value) != field.length()) field.setLength(static_cast<unsigned>(value));
    updateDecimalsLimits();
    applyWidth();
  } else if (control == &decimalsSpin) {
    if (decimalsSpin.isEnabled() && static_cast<unsigned>(decimalsSpin.value()) != field.decimals())
      field.setDecimals(static_cast<unsigned>(decimalsSpin.value()), 1);
  } else if (varlenGui && control == varlenGui->spinControl()->spin()) {
    writeVarlen(0);
  } else if (widthSpin && control == widthSpin.get()) {
    if (continuedCheck->isSelected() && static_cast<unsigned>(widthSpin->value()) != field.CNTFLD())
      field.setCNTFLD(static_cast<unsigned>(widthSpin->value()), 1);
  }
}

// ---- usage buttons ------------------------------------------------------------

FieldUsageButtons::FieldUsageButtons(IWindow* parent, FieldNode& field, int typeCheck)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent), field(field) {
  const char usages[] = {'I', 'O', 'B', 'H', 'P', 'M'};
  // Texts 10394 ... : input, output, both, hidden, message, program.
  const unsigned long texts[] = {kUsageFirst, kUsageFirst + 1, kUsageFirst + 2, kUsageFirst + 3,
                                 kUsageFirst + 5, kUsageFirst + 4};
  // Fly-over texts (plus 50000 and 54000) of input, output, both and message.
  const unsigned long flyTexts[] = {3055, 3056, 3057, 0, 0, 3058};
  const FldTypes type = static_cast<FldTypes>(field.fieldType());
  const bool dated = type == FT_DATE || type == FT_TIME || type == FT_TIMESTAMP;
  flyOver.setFlyTextStringTableOffset(LumoToolBar::flyTextOffset);
  flyOver.setLongStringTableOffset(LumoToolBar::longTextOffset);
  unsigned long column = 1;
  for (int i = 0; i < 6; ++i) {
    auto button = std::make_unique<ILatchButton>(firstButtonId + static_cast<unsigned long>(i), this, this, 0,
                                                 pageText(texts[i]));
    if ((DDSModel::isDSPF() || usages[i] == 'O' || usages[i] == 'H') && !(typeCheck && dated && usages[i] == 'M')) {
      addToCell(button.get(), column++, 1);
      offered += usages[i];
    } else {
      button->hide();
    }
    if (flyTexts[i]) setFlyText(&flyOver, button->handle(), flyTexts[i], 0);
    buttons.emplace_back(usages[i], std::move(button));
  }
  flyOver.handleEventsFor(this);
  relay.serveOwner(this);
  relay.onCommand = [this](unsigned long id) {
    if (updating || id < firstButtonId || id > messageButtonId) return 0;
    const char usage = buttons[id - firstButtonId].first;
    if (usage != this->field.fieldUsage()) {
      clearPageMessage();
      this->field.setUsage(usage);
    }
    // The usage latched is always the field's, also after a second click.
    refresh();
    return 1;
  };
  refresh();
}

FieldUsageButtons::~FieldUsageButtons() { flyOver.stopHandlingEventsFor(this); }

void FieldUsageButtons::refresh() {
  updating = 1;
  const char usage = field.fieldUsage();
  for (auto& entry : buttons) entry.second->setLatched(entry.first == usage);
  enableMessageUsage();
  updating = 0;
}

void FieldUsageButtons::enableMessageUsage() {
  // Message fields are character fields.
  if (ILatchButton* message = button('M')) message->enable(field.fieldType() == 8);
}

ILatchButton* FieldUsageButtons::button(char usage) {
  for (auto& entry : buttons)
    if (entry.first == usage && offered.find(usage) != std::string::npos) return entry.second.get();
  return nullptr;
}

IString FieldUsageButtons::flyText(char usage) {
  for (auto& entry : buttons)
    if (entry.first == usage) return flyOver.flyText(*entry.second);
  return IString();
}

// ---- keyboard-shift combination box ---------------------------------------------

NodeComboBox::NodeComboBox(IWindow* parent, AnyNode* node)
    : IComboBox(windowId, parent, parent, IRectangle(), IComboBox::readOnlyDropDown), node_(node) {
  setFont(CommonView::defaultFont());
  setLimit(20);
  setBackgroundColor(IColor(IColor::white));
}

void NodeComboBox::refill(unsigned fieldType) {
  ids = FieldTypeButtons::dataTypeItems(fieldType, DDSModel::ddsType());
  const int was = quiet;
  quiet = 1;
  removeAll();
  for (unsigned long id : ids) addAsLast(id ? pageText(id) : IString(" "));
  quiet = was;
}

void NodeComboBox::followUsage(char usage, unsigned fieldType) {
  const bool fixed = usage == 'M' && fieldType != FT_FLOAT_SINGLE && fieldType != FT_FLOAT_DOUBLE;
  enable(!ids.empty() && !fixed);
}

// ---- type buttons -------------------------------------------------------------

const std::vector<FieldTypeButtons::Button>& FieldTypeButtons::buttonsFor(bool physical) {
  static const std::vector<Button> database = {
      {3070, 8, 0},      {3137, 14, 10413}, {3091, 9, 3091},   {3090, 12, 10411}, {3089, 10, 10324},
      {3088, 11, 10325}, {3138, 13, 10412}, {3135, 19, 10849}, {3087, 19, 10850}, {3086, 19, 10876},
      {3136, 19, 10877}, {3115, 15, 10414}, {3116, 16, 10415}, {3114, 17, 10416}};
  static const std::vector<Button> other = {{3070, 8, 0}, {3071, 9, 0}, {3073, 10, 10324}, {3074, 19, 10876}};
  return physical ? database : other;
}

// Writes the shift chosen in REFSHIFT's list: the blank entry removes the
// keyword.
class FieldTypeButtons::ReferenceShiftWriter : public pngComponent {
 public:
  explicit ReferenceShiftWriter(FieldTypeButtons& group) : pngComponent(nullptr), group(group) {}
  int store(pngGui*) override {
    group.writeReferenceShift();
    return 0;
  }
  void load(pngGui*) override { group.refreshChoices(); }
  MNotifier::ChangeId changeId() override { return kShowEveryValue; }
  void setActive(int, int) override {}

 private:
  FieldTypeButtons& group;
};

FieldTypeButtons::FieldTypeButtons(IWindow* parent, NamedField& field, int extraTypes)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent), field(field), physical(DDSModel::isPF() != 0) {
  unsigned long row = 1;
  std::vector<Button> offered = buttonsFor(physical);
  if (extraTypes && !physical)
    for (const Button& b : buttonsFor(true))
      if (b.type >= FT_DATE && b.type <= FT_TIMESTAMP) offered.push_back(b);
  for (const Button& b : offered) {
    // Double-byte buttons of physical files name their shift.
    IString text = field.fieldTypeName(static_cast<FldTypes>(b.type));
    if (physical && b.type == 19) text = pageText(b.shiftTextId);
    auto radio = std::make_unique<IRadioButton>(b.id, this, this, IRectangle(), text);
    // Seven a column for a database file; four above the kind-of-data list
    // otherwise.
    const unsigned long perColumn = physical ? 7 : 4;
    addToCell(radio.get(), 1 + (row - 1) / perColumn, 1 + (row - 1) % perColumn);
    buttons.emplace_back(b, std::move(radio));
    ++row;
  }
  if (physical) {
    // REFSHIFT: the keyboard shift the field has where it is referred to.
    addLabel(*this, labels, pageText(kRefShiftLabel), 1, 8);
    refShiftWriter = std::make_unique<ReferenceShiftWriter>(*this);
    refShift = new kwREFSHIFT_ParameterGui(refShiftWriter.get(), static_cast<ND_Field*>(field), new kwComboBox(this, 2, 8));
    refShiftWriter->add(refShift);
    refShift->place();
  }
  if (!physical && (DDSModel::isDSPF() || DDSModel::isPRTF())) {
    addLabel(*this, labels, pageText(kDataTypeLabel), 1, 5);
    dataTypeChoices = std::make_unique<NodeComboBox>(this, &field);
    addToCell(dataTypeChoices.get(), 1, 6, 2, 1);
  }
  typeHandler = std::make_unique<ShiftChoiceLink>(*this, dataTypeChoices.get(), field);
  relay.serveOwner(this);
  relay.onSelect = [this](IWindow* control) {
    if (updating) return 0;
    return typeHandler->typeChosen(control);
  };
  selectFromField();
  refreshChoices();
  refreshDataTypes();
}

IRadioButton* FieldTypeButtons::buttonOfCommand(unsigned long id, const Button** chosen) {
  for (auto& [b, radio] : buttons)
    if (b.id == id) {
      if (chosen) *chosen = &b;
      return radio.get();
    }
  return nullptr;
}

ShiftChoiceLink::ShiftChoiceLink(FieldTypeButtons& group, NodeComboBox* shifts, NamedField& field)
    : group(group), shifts(shifts), field(field) {
  if (shifts) handleEventsFor(shifts);
}

ShiftChoiceLink::~ShiftChoiceLink() {
  if (shifts) stopHandlingEventsFor(shifts);
}

int ShiftChoiceLink::typeChosen(IWindow* control) {
  const FieldTypeButtons::Button* b = nullptr;
  IRadioButton* radio = control ? group.buttonOfCommand(control->id(), &b) : nullptr;
  if (!radio || radio != control || !radio->isSelected()) return 0;
  clearPageMessage();
  // The shift first: the type follows from it for double-byte fields.
  field.setShift(b->shiftTextId, 0);
  field.setFieldType(static_cast<FldTypes>(b->type), 1);
  group.refreshChoices();
  group.refreshDataTypes();
  if (group.changed) group.changed();
  return 1;
}

void ShiftChoiceLink::selectFromField() {
  const unsigned type = kwdFieldType(static_cast<ND_Field*>(field));
  group.selectType(type, field.fieldShift());
  if (!shifts) return;
  shifts->refill(type);
  // The entry of the field's shift: its letter leads the entry's text; a
  // floating-point field's precision by its type.
  const char shift = field.fieldShift();
  const std::vector<unsigned long>& ids = shifts->entryIds();
  unsigned long chosen = IBaseListControl::notFound;
  for (unsigned long i = 0; i < ids.size(); ++i) {
    const unsigned long id = ids[i];
    const bool match = id == 10324   ? type == FT_FLOAT_SINGLE
                       : id == 10325 ? type == FT_FLOAT_DOUBLE
                       : id == 0     ? shift == ' ' || shift == 0
                                     : pageText(id).c_str()[0] == shift;
    if (match) chosen = i;
  }
  if (chosen != IBaseListControl::notFound) selectQuietly(shifts->itemText(chosen));
  shifts->followUsage(field.fieldUsage(), type);
}

void ShiftChoiceLink::selectQuietly(const IString& text) {
  if (!shifts || !text.length()) return;
  const unsigned long at = shifts->locateText(text, true);
  if (at == IBaseListControl::notFound) return;
  // The page's own selection is not the user's choice: the handler sits
  // out while it selects, keeping its place among the list's handlers.
  const bool was = isEnabled();
  enable(false);
  shifts->select(at);
  enable(was);
}

bool ShiftChoiceLink::selected(IControlEvent& event) {
  if (!shifts || event.window() != shifts || shifts->isSelectingQuietly() || group.isUpdating()) return false;
  shiftChosen();
  return true;
}

void ShiftChoiceLink::shiftChosen() {
  const unsigned long at = shifts->selection();
  const std::vector<unsigned long>& ids = shifts->entryIds();
  if (at == IBaseListControl::notFound || at >= ids.size()) return;
  clearPageMessage();
  {
    UndoStep step;
    field.setShift(static_cast<unsigned>(ids[at]), 1);
  }
  selectFromField();
  if (group.changed) group.changed();
}

std::vector<unsigned long> FieldTypeButtons::dataTypeItems(unsigned type, DDS_TYPES fileKind) {
  // The design tool bar's shift list of the type, in the same order; a
  // float's precision in every file kind.
  const bool floating = type == FT_FLOAT_SINGLE || type == FT_FLOAT_DOUBLE;
  if (fileKind != DDS_DSPF && fileKind != DDS_PRTF && !floating) return {};
  const std::vector<unsigned> items = DesignToolBar::shiftsOf(type, fileKind == DDS_DSPF);
  return {items.begin(), items.end()};
}

void FieldTypeButtons::refreshDataTypes() {
  if (!dataTypeChoices) return;
  const int was = updating;
  updating = 1;
  typeHandler->selectFromField();
  updating = was;
}

IComboBox* FieldTypeButtons::referenceShifts() {
  return refShift ? static_cast<IComboBox*>(refShift->shiftList()->control()) : nullptr;
}

void FieldTypeButtons::refreshChoices() {
  if (!refShift) return;
  const int was = updating;
  updating = 1;
  ND_Keyword* keyword = field.findKeyword(TK_PF_REFSHIFT);
  refShift->refresh(keyword ? keyword->firstParm : nullptr, 0);
  updating = was;
}

void FieldTypeButtons::writeReferenceShift() {
  IComboBox* shiftChoices = referenceShifts();
  const unsigned long at = shiftChoices->selection();
  const IString chosen = at == IBaseListControl::notFound ? IString() : shiftChoices->itemText(at);
  clearPageMessage();
  UndoStep step;
  if (!chosen.length()) {
    field.deleteKeywords(TK_PF_REFSHIFT);
    return;
  }
  ND_Keyword* keyword = field.findKeyword(TK_PF_REFSHIFT);
  if (!keyword) {
    field.undeleteKeywords(TK_PF_REFSHIFT);
    keyword = field.findKeyword(TK_PF_REFSHIFT);
  }
  if (!keyword) keyword = field.createKeyword(TK_PF_REFSHIFT, 0, nullptr, 1);
  if (keyword && parametersOf(keyword) != chosen.str()) writeParameterText(keyword, chosen.str().c_str());
}

FieldTypeButtons::~FieldTypeButtons() = default;

unsigned long FieldTypeButtons::buttonOf(unsigned type, char shift) const {
  if (type == 11 && !physical) type = 10;
  if (type == 19 && physical) {
    const unsigned long id = shift == 'E' ? 3087 : shift == 'G' ? 3136 : shift == 'O' ? 3086 : 3135;
    return id;
  }
  for (const auto& entry : buttons)
    if (entry.first.type == type) return entry.first.id;
  return 0;
}

void FieldTypeButtons::selectFromField() { selectType(kwdFieldType(static_cast<ND_Field*>(field)), field.fieldShift()); }

void FieldTypeButtons::selectType(unsigned type, char shift) {
  const int was = updating;
  updating = 1;
  const unsigned long id = buttonOf(type, shift);
  for (auto& entry : buttons) entry.second->select(entry.first.id == id);
  updating = was;
}

void FieldTypeButtons::setFlyTexts(IFlyOverHelpHandler* handler) {
  if (!handler) return;
  // A button's fly-over text by its id: its own, or the text of its kind.
  static const std::pair<unsigned long, unsigned long> texts[] = {
      {3070, 3070},  {3071, 3071},  {3091, 3071},  {3073, 3073},  {3089, 11046}, {3088, 11047},
      {3090, 10411}, {3138, 10412}, {3137, 10413}, {3115, 10414}, {3116, 10415}, {3114, 10416},
      {3074, 3074},  {3135, 10849}, {3087, 10850}, {3086, 10876}, {3136, 10877}};
  for (auto& [b, radio] : buttons)
    for (const auto& [id, text] : texts)
      if (id == b.id) setFlyText(handler, radio->handle(), text, 0);
}

IRadioButton* FieldTypeButtons::button(unsigned long id) {
  for (auto& entry : buttons)
    if (entry.first.id == id) return entry.second.get();
  return nullptr;
}

// ---- named field page ---------------------------------------------------------

BasicsFieldPage::BasicsFieldPage(IWindow* parent, NamedField& field)
    : PropertyPage(pageid::namedField, parent),
      field(field),
      name(kwWidget::nextWindowId(), this, this) {
  if (DDSModel::isPF()) {
    buildPhysicalRows();
    refreshPage(kFullRefresh, nullptr);
    return;
  }
  label(kNameLabel, 2, 2);
  serveNameEntry(relay, name, field);
  useFixedFont(name);
  addToCell(&name, 4, 2, 3, 1);
  usages = std::make_unique<FieldUsageButtons>(this, field);
  addToCell(usages.get(), 2, 4);
  // A printed field has no usage to choose.
  if (DDSModel::isPRTF()) {
    usages->hide();
    usages->disable();
  }
  types = std::make_unique<FieldTypeButtons>(this, field);
  addToCell(types.get(), 4, 4);
  lengths = std::make_unique<FieldLengthGroup>(this, field);
  addToCell(lengths.get(), 6, 4);
  const unsigned long row = 6;
  positions = std::make_unique<FieldPositionGroup>(this, field);
  addToCell(positions.get(), 2, row, 5, 1);
  types->changed = [this] {
    lengths->refresh();
    usages->refresh();
  };
  description = std::make_unique<DescriptionGroup>(this, &field, 0);
  addToCell(description.get(), 2, row + 2, 5, 1);
  setColumnWidth(3, 10);
  setColumnWidth(5, 10);
  setRowHeight(3, 10);
  setRowHeight(row - 1, 10);
  setRowHeight(row + 1, 10);
  fillBeyond(7, row + 2);
  refreshPage(kFullRefresh, nullptr);
}

void BasicsFieldPage::buildPhysicalRows() {
  name.hide();
  nameAlias = FieldNameGroup::forFile(this, &field, kNameLabel);
  addToCell(nameAlias.get(), 2, 2, 1, 2);
  fieldSwitches = std::make_unique<FieldSwitches>(this, &field, 4, 2, 3);
  fieldSwitches->keyComponent()->changed = [this] { refreshKeyPage(); };
  lengths = std::make_unique<FieldLengthGroup>(this, field);
  addToCell(lengths.get(), 2, 5);
  types = std::make_unique<FieldTypeButtons>(this, field);
  addToCell(types.get(), 4, 5);
  types->changed = [this] {
    lengths->refresh();
    if (defaults) defaults->refresh();
  };
  ccsid = std::make_unique<CcsidGroup>(this, field);
  addToCell(ccsid.get(), 2, 7, 3, 1);
  defaults = std::make_unique<DefaultValueGroup>(this, &field, 0);
  addToCell(defaults.get(), 2, 9, 3, 1);
  description = std::make_unique<DescriptionGroup>(this, &field, 0);
  addToCell(description.get(), 2, 11, 3, 1);
  for (unsigned long c : {1ul, 3ul, 5ul}) setColumnWidth(c, 7);
  for (unsigned long r : {1ul, 4ul, 8ul, 12ul}) setRowHeight(r, 7);
  fillBeyond(6, 12);
}

BasicsFieldPage::~BasicsFieldPage() = default;

void BasicsFieldPage::connectFlyOverHelp() {
  PropertyPage::connectFlyOverHelp();
  if (types) types->setFlyTexts(&flyOverHelp().handler());
}

void BasicsFieldPage::placeGuis() {
  if (nameAlias) nameAlias->placeGuis();
  if (ccsid) ccsid->placeGuis();
  if (fieldSwitches) fieldSwitches->place();
  if (defaults) defaults->placeGuis();
  if (description) description->placeGuis();
}

void BasicsFieldPage::refreshPhysicalRows(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  const auto* node = data && (id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged)
                         ? static_cast<anynode*>(data->data)
                         : nullptr;
  const unsigned keyword =
      node && node->nodeType == NT_KEYWORD ? static_cast<unsigned>(reinterpret_cast<const ND_Keyword*>(node)->token) : 0;
  if (id == kFullRefresh || id == changeid::kNameChanged || keyword == TK_PF_ALIAS) nameAlias->refresh();
  if (id == kFullRefresh || id == changeid::kKeyBack || id == changeid::kKeyDeleted) fieldSwitches->refreshKey();
  if (id == kFullRefresh || keyword == TK_PF_ALWNULL) fieldSwitches->refreshNull();
  if (id == kFullRefresh || keyword == TK_PF_CCSID) ccsid->refreshForField();
  // The default's limits follow the field's length and decimal positions.
  if (id == kFullRefresh || id == kLengthChanged || id == kDecimalsChanged || keyword == TK_PF_ALWNULL ||
      keyword == TK_PF_DFT || keyword == TK_PF_VARLEN)
    defaults->refresh();
  FieldSwitches::keepNullDefault(field);
}

void BasicsFieldPage::refreshEditingPage() { specialPages(special::editing, field.supportsEditing() != 0); }

void BasicsFieldPage::refreshKeyPage() { specialPages(special::keyField, field.isKeyed() != 0); }

int BasicsFieldPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (id == kTypeChanged || id == kUsageChanged) refreshEditingPage();
  // A database field's validity checks page follows its type.
  if (nameAlias && id == kTypeChanged)
    specialPages(special::validity,
                    !isPhysicalFieldTypeWithoutChecks(kwdFieldType(static_cast<ND_Field*>(field))));
  if (!nameAlias) name.setText(field.name());
  types->selectFromField();
  if (usages) usages->refresh();
  // A new type, shift or usage may leave the length outside what it allows.
  const unsigned type = field.fieldType();
  if (id == kTypeChanged || id == kUsageChanged || (id == kShiftChanged && (type == FT_FLOAT_SINGLE || type == FT_FLOAT_DOUBLE)))
    lengths->updateLengthLimits();
  lengths->refresh();
  if (positions) positions->refresh(id);
  if (nameAlias) refreshPhysicalRows(id, data);
  if (description && (id == kFullRefresh || id == changeid::kDescriptionChanged)) description->refresh();
  return 1;
}

// ---- colours ------------------------------------------------------------------

KeywordListPage::KeywordListPage(unsigned long pageId, IWindow* parent, AnyNode& node, tokens token)
    : PropertyPage(pageId, parent),
      node(node),
      token(token),
      keywords(listId, this, this),
      add(addId, this, this, IRectangle(), pageText(kAddLabel)),
      change(changeId, this, this, IRectangle(), pageText(kChangeLabel)),
      remove(deleteId, this, this, IRectangle(), pageText(kDeleteLabel)),
      indicators(indicatorsId, this, this, IRectangle(), pageText(kIndicatorsLabel)) {
  relay.onCommand = [this](unsigned long id) { return command(id); };
}

void KeywordListPage::placeList(unsigned long row) {
  keywords.setMinimumSize(ISize(260, 110));
  addToCell(&keywords, 2, row, 1, 4);
  addToCell(&add, 4, row);
  addToCell(&change, 4, row + 1);
  addToCell(&remove, 4, row + 2);
  addToCell(&indicators, 4, row + 3);
  setColumnWidth(3, 10);
  setRowHeight(row - 1, 10);
  fillBeyond(4, row + 3);
}

IPushButton& KeywordListPage::button(unsigned long id) {
  switch (id) {
    case addId: return add;
    case changeId: return change;
    case deleteId: return remove;
    default: return indicators;
  }
}

IString KeywordListPage::entryText(ND_Keyword* keyword) { return KeywordNode(keyword).asText(); }

std::vector<ND_Keyword*> KeywordListPage::partsOf(ND_Keyword* head) {
  std::vector<ND_Keyword*> parts{head};
  for (auto* k = static_cast<ND_Keyword*>(head ? QryNxt(head) : nullptr); k && continues(head, k);
       k = static_cast<ND_Keyword*>(QryNxt(k)))
    if (!(k->nodeFlags & ND_DROPPED)) parts.push_back(k);
  return parts;
}

void KeywordListPage::fill() {
  filling = 1;
  const unsigned long at = keywords.selection();
  sequence.clear();
  keywords.removeAll();
  const unsigned mapped = MapKwdID(DDSModel::filePtr(), token);
  ND_Keyword* previous = nullptr;
  for (void* k = QryFirst(node.pnode(), NT_KEYWORD); k; k = QryNxt(k)) {
    auto* keyword = static_cast<ND_Keyword*>(k);
    ND_Keyword* before = previous;
    previous = keyword;
    if (keyword->token != mapped || (keyword->nodeFlags & ND_DROPPED)) continue;
    // A keyword whose values continue the one before is part of it.
    if (before && continues(before, keyword)) continue;
    sequence.push_back(keyword);
    keywords.addAsLast(entryText(keyword));
  }
  if (at != IBaseListControl::notFound && at < sequence.size()) keywords.select(at);
  filling = 0;
  updateControlStates();
}

ND_Keyword* KeywordListPage::selectedKeyword() {
  const unsigned long at = keywords.selection();
  return at != IBaseListControl::notFound && at < sequence.size() ? sequence[at] : nullptr;
}

ND_Keyword* KeywordListPage::insertKeyword(unsigned long position) {
  auto* owner = dynamic_cast<AnyNodeWithKeywords*>(&node);
  if (!owner) return nullptr;
  // A keyword's continuations stay with it: the new one goes behind the last.
  ND_Keyword* anchor = position > 0 && position <= sequence.size() ? partsOf(sequence[position - 1]).back() : nullptr;
  ND_Keyword* keyword = owner->createKeyword(static_cast<tokens>(MapKwdID(DDSModel::filePtr(), token)), anchor ? 2 : 0,
                                             anchor ? &anchor : nullptr, 0);
  if (!keyword) return nullptr;
  if (anchor)
    sequence.insert(sequence.begin() + static_cast<long>(position), keyword);
  else
    sequence.push_back(keyword);
  return keyword;
}

int KeywordListPage::command(unsigned long id) {
  const unsigned long at = keywords.selection();
  ND_Keyword* chosen = selectedKeyword();
  auto* owner = dynamic_cast<AnyNodeWithKeywords*>(&node);
  if (!owner) return 0;
  if (id == addId || id == changeId) {
    if ((id == changeId && !chosen) || !mayWrite(id)) return 1;
    {
      UndoStep step;
      ND_Keyword* keyword = chosen;
      if (id == addId) {
        // Behind the selected entry, else at the end.
        keyword = addKeyword(chosen ? at + 1 : 0);
      } else {
        // The keyword takes the whole value; its continuations go.
        const auto parts = partsOf(chosen);
        for (size_t i = 1; i < parts.size(); ++i) owner->deleteKeyword(parts[i], nullptr);
      }
      if (keyword) {
        writeValue(keyword, id == addId);
        node.notifyWithData(id == addId ? kKeywordCreated : kKeywordChanged, keyword, 1);
      }
    }
    fill();
    return 1;
  }
  if (id == deleteId && chosen) {
    // Deleted logically, so that Undo brings the keyword back.
    for (ND_Keyword* part : partsOf(chosen)) AnyNode(reinterpret_cast<anynode*>(part)).logicallyDelete(node.pnode(), 1);
    fill();
    if (selectFollowing && keywords.count() > 0)
      keywords.select(std::min<unsigned long>(at, keywords.count() - 1));
    else
      selectAfterRemoval(keywords, at);
    updateControlStates();
    return 1;
  }
  if (id == indicatorsId && chosen) {
    // The option indicators of the selected keyword, in the modal dialog.
    openIndicatorsDialog(chosen);
    fill();
    return 1;
  }
  return 0;
}

int KeywordListPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  fill();
  return 1;
}

// ---- colour buttons ---------------------------------------------------------------

PageColorButtons::PageColorButtons(unsigned long id, KeywordListPage& page, bool withNone)
    : VColorButtons(id, &page, &page, withNone ? pageText(kNoColorLabel) : IString()), page(page) {}

void PageColorButtons::buttonLatched(short) {
  if (!page.isFilling()) page.updateControlStates();
}

FieldColorPage::FieldColorPage(IWindow* parent, AnyNode& node) : KeywordListPage(pageid::colors, parent, node, TK_COLOR) {
  selectFollowing = true;
  label(kColorsLabel, 2, 2);
  colors = new PageColorButtons(789, *this, false);
  owned.emplace_back(colors);
  addToCell(colors, 2, 3, 5, 1);
  placeList(5);
  relay.onSelect = [this](IWindow* control) {
    if (control == &keywords) {
      if (ND_Keyword* keyword = selectedKeyword()) latch(KeywordNode(keyword).colorParm());
      updateControlStates();
      return 1;
    }
    return 0;
  };
  fill();
}

void FieldColorPage::enableFlyOverHelp(int on) {
  KeywordListPage::enableFlyOverHelp(on);
  if (colors) colors->enableTooltips(on);
}

short FieldColorPage::latched() const { return colors->getLatchedButton(); }

void FieldColorPage::latch(short code) {
  colors->refreshButtons(code);
}

ND_Keyword* FieldColorPage::existing(short code) {
  for (ND_Keyword* keyword : sequence)
    if (KeywordNode(keyword).colorParm() == code) return keyword;
  return nullptr;
}

void FieldColorPage::updateControlStates() {
  clearPageMessage();
  const short code = latched();
  const bool fresh = code && !existing(code);
  const bool chosen = selectedKeyword() != nullptr;
  add.enable(fresh);
  change.enable(fresh && chosen);
  remove.enable(chosen);
  indicators.enable(chosen);
}

int FieldColorPage::mayWrite(unsigned long) {
  const short code = latched();
  if (!code) return 0;
  if (existing(code)) {
    showPageMessage(pagemsg::colorExists);
    return 0;
  }
  return 1;
}

void FieldColorPage::writeValue(ND_Keyword* keyword, int) { KeywordNode(keyword).setColorParm(latched()); }

// ---- display attributes -----------------------------------------------------

const std::vector<AttributeButtonBar::Box>& ButtonGroupToolBar::displayAttributes() {
  static const std::vector<Box> boxes = {{404, "BL", 0x0002, 3043}, {405, "CS", 0x0020, 3044},
                                         {406, "HI", 0x0004, 3045}, {407, "ND", 0x0040, 3046},
                                         {408, "RI", 0x0010, 3048}, {409, "UL", 0x0001, 3049},
                                         {410, "PC", 0x0100, 3047}};
  return boxes;
}

const std::vector<AttributeButtonBar::Box>& FourButtonGroupToolBar::fieldAttributes() {
  static const std::vector<Box> boxes = {{783, "MDT", 0x0400, 3052}, {784, "OID", 0x0800, 3053},
                                         {785, "PR", 0x0080, 3051}, {786, "SP", 0x0200, 3054}};
  return boxes;
}

namespace {
std::vector<AttributeButtonBar::Box> displayAttributeButtons(int withCursor) {
  std::vector<AttributeButtonBar::Box> boxes = ButtonGroupToolBar::displayAttributes();
  if (!withCursor) boxes.pop_back();
  return boxes;
}
}  // namespace

ButtonGroupToolBar::ButtonGroupToolBar(IWindow* parent, int withCursor)
    : AttributeButtonBar(parent, displayAttributeButtons(withCursor), true) {}

FourButtonGroupToolBar::FourButtonGroupToolBar(IWindow* parent) : AttributeButtonBar(parent, fieldAttributes(), false) {}

AttributeButtonBar::AttributeButtonBar(IWindow* parent, const std::vector<Box>& table, bool flyTexts)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent), table_(table) {
  flyOver.setFlyTextStringTableOffset(LumoToolBar::flyTextOffset);
  flyOver.setLongStringTableOffset(LumoToolBar::longTextOffset);
  unsigned long column = 1;
  for (const Box& b : table) {
    auto box = std::make_unique<ILatchButton>(b.id, this, this, b.bitmap, IString(b.name));
    addToCell(box.get(), column++, 1);
    if (flyTexts) setFlyText(&flyOver, box->handle(), b.bitmap, 0);
    boxes.emplace_back(b.bit, std::move(box));
  }
  // The buttons stand side by side; the room left goes behind them.
  setColumnWidth(column, 0, true);
  flyOver.handleEventsFor(this);
  relay.serveOwner(this);
  relay.onCommand = [this](unsigned long id) {
    for (const Box& b : table_)
      if (b.id == id) {
        if (!updating) applyChanges();
        return 1;
      }
    return 0;
  };
}

AttributeButtonBar::~AttributeButtonBar() { flyOver.stopHandlingEventsFor(this); }

void AttributeButtonBar::applyChanges() {
  if (changed) changed();
}

PageButtonGroupToolBar::PageButtonGroupToolBar(KeywordListPage& page, int withCursor)
    : ButtonGroupToolBar(&page, withCursor), page(page) {}

void PageButtonGroupToolBar::applyChanges() {
  ButtonGroupToolBar::applyChanges();
  if (!page.isFilling()) page.updateControlStates();
}

PageFieldAttributeGroup::PageFieldAttributeGroup(KeywordListPage& page) : FourButtonGroupToolBar(&page), page(page) {}

void PageFieldAttributeGroup::applyChanges() {
  FourButtonGroupToolBar::applyChanges();
  if (!page.isFilling()) page.updateControlStates();
}

unsigned short AttributeButtonBar::value() const {
  unsigned short bits = 0;
  for (const auto& entry : boxes)
    if (entry.second->isLatched()) bits = static_cast<unsigned short>(bits | entry.first);
  return bits;
}

void AttributeButtonBar::setValue(unsigned short bits) {
  // One change for the whole value, not one for each button.
  updating = 1;
  for (auto& entry : boxes) entry.second->setLatched((bits & entry.first) != 0);
  updating = 0;
  applyChanges();
}

ILatchButton* AttributeButtonBar::box(unsigned short bit) {
  for (auto& entry : boxes)
    if (entry.first == bit) return entry.second.get();
  return nullptr;
}

IString AttributeButtonBar::flyText(unsigned short bit) {
  ILatchButton* button = box(bit);
  return button ? flyOver.flyText(*button) : IString();
}

DisplayAttributesPage::DisplayAttributesPage(IWindow* parent, AnyNode& node, unsigned long pageId)
    : KeywordListPage(pageId, parent, node, TK_DSPATR),
      valueButton(byValueId, this, this, IRectangle(), pageText(kAttributeValuesLabel)),
      fieldButton(byFieldId, this, this, IRectangle(), pageText(kAttributeFieldLabel)),
      fieldNames(attributeFieldId, this, this, IRectangle(), IComboBox::dropDown) {
  selectFollowing = true;
  label(10336, 2, 2);
  display = std::make_unique<PageButtonGroupToolBar>(*this, 1);
  addToCell(display.get(), 2, 3, 3, 1);
  addToCell(&valueButton, 2, 5);
  addToCell(&fieldButton, 2, 6);
  addToCell(&fieldNames, 4, 6);
  fieldNames.setLimit(10);
  // The record's program-to-system fields can carry the attributes: one
  // character of usage P.
  if (const anynode* own = node.pnode(); own && own->nodeType == NT_FIELD)
    if (ND_Record* record = reinterpret_cast<const ND_Field*>(own)->fieldRecord)
      for (void* f = QryFirst(record, NT_FIELD); f; f = QryNxt(f)) {
        FieldNode each(static_cast<ND_Field*>(f));
        const char type = static_cast<ND_Field*>(f)->fieldShiftChar;
        const bool character = type == 'A' || type == ' ' || type == '\xFF' || type == 0;
        if (each.fieldUsage() == 'P' && character && each.length() == 1 && each.name().length())
          fieldNames.addAsLast(each.name());
      }
  relay.watch(&fieldNames);
  // The attributes only an input-capable named field has.
  const anynode* record = node.pnode();
  if (record && record->nodeType == NT_FIELD) {
    FieldNode f(reinterpret_cast<ND_Field*>(node.pnode()));
    const char usage = f.fieldUsage();
    if (!f.isUnnamedConstantField() && (usage == 'I' || usage == 'B')) {
      field = std::make_unique<PageFieldAttributeGroup>(*this);
      addToCell(field.get(), 2, 4, 3, 1);
    }
  }
  placeList(8);
  relay.onSelect = [this](IWindow* control) {
    if (filling) return 0;
    unlistedName = IString();
    if (control == &keywords) {
      clearPageMessage();
      selected();
      return 1;
    }
    if (control == &valueButton && valueButton.isSelected()) {
      enableAttributeControls(1);
      display->setValue(selectedAttributeBits());
      if (field) field->setValue(selectedAttributeBits());
      updateControlStates();
      return 1;
    }
    if ((control == &fieldButton && fieldButton.isSelected()) || control == &fieldNames) {
      enableAttributeControls(0);
      if (!fieldNames.text().length() && fieldNames.count()) fieldNames.select(0);
      clearPageMessage();
      if (!chosenField().length()) showPageMessage(pagemsg::emptyName);
      updateControlStates();
      return 1;
    }
    return 0;
  };
  relay.onEdit = [this](IWindow* control) {
    if (control == &fieldNames) {
      unlistedName = IString();
      updateControlStates();
    }
    return 0;
  };
  enableAttributeControls(1);
  fill();
}

void DisplayAttributesPage::enableAttributeControls(int values) {
  valueButton.select(values != 0);
  fieldButton.select(values == 0);
  fieldNames.enable(values == 0);
  display->enable(values != 0);
  if (field) field->enable(values != 0);
}

IString DisplayAttributesPage::chosenField() const {
  IString name = fieldNames.text();
  name.strip();
  name.upperCase();
  return name;
}

// The model keeps each value of "DSPATR(RI PC)" as a keyword record of its
// own, from the same source line (or marked as continuing the one before).
bool DisplayAttributesPage::continues(const ND_Keyword* head, const ND_Keyword* k) {
  if (k->token != head->token) return false;
  if (k->attachedToPrev) return true;
  return head->linenum[0] && std::strncmp(head->linenum, k->linenum, sizeof head->linenum) == 0;
}

unsigned short DisplayAttributesPage::bitsOf(ND_Keyword* head) {
  unsigned short bits = 0;
  for (ND_Keyword* part : partsOf(head)) bits = static_cast<unsigned short>(bits | KeywordNode(part).dspatrParm());
  return bits;
}

IString DisplayAttributesPage::entryText(ND_Keyword* head) {
  // The head's text up to its parenthesis (indicators, name), then every
  // attribute of the entry in the order the source writes them.
  const std::string text = KeywordNode(head).asText().c_str();
  const size_t open = text.find('(');
  std::string out = open == std::string::npos ? text + "(" : text.substr(0, open + 1);
  // Attributes from a program-to-system field show its name.
  if (head->firstParm && head->firstParm->parmType == PAR_PROGRAM_FIELD) return IString(out + parameterText(head->firstParm) + ")");
  const unsigned short bits = bitsOf(head);
  static const std::pair<unsigned short, const char*> writeOrder[] = {
      {0x0002, "BL"}, {0x0020, "CS"}, {0x0004, "HI"}, {0x0040, "ND"},  {0x0010, "RI"}, {0x0001, "UL"},
      {0x0100, "PC"}, {0x0400, "MDT"}, {0x0800, "OID"}, {0x0080, "PR"}, {0x0200, "SP"}};
  const char* sep = "";
  for (const auto& [bit, name] : writeOrder)
    if (bits & bit) {
      out += sep;
      out += name;
      sep = " ";
    }
  return IString(out + ")");
}

void DisplayAttributesPage::selected() {
  ND_Keyword* keyword = selectedKeyword();
  if (!keyword) return;
  if (ND_Parm* first = keyword->firstParm; first && first->parmType == PAR_PROGRAM_FIELD) {
    // The attributes come from a program-to-system field.
    std::string name = parameterText(first);
    if (!name.empty() && name[0] == '&') name.erase(0, 1);
    const unsigned long at = fieldNames.locateText(IString(name));
    if (at != IBaseListControl::notFound) {
      fieldNames.select(at);
    } else {
      fieldNames.setText(IString(name));
      const anynode* own = node.pnode();
      ND_Record* record = own && own->nodeType == NT_FIELD ? reinterpret_cast<const ND_Field*>(own)->fieldRecord : nullptr;
      showPageMessage(kMsgAttributeFieldUnknown, IString(name), record ? RecordNode(record).name() : IString());
    }
    enableAttributeControls(0);
    updateControlStates();
    return;
  }
  enableAttributeControls(1);
  const unsigned short bits = bitsOf(keyword);
  display->setValue(bits);
  if (field) field->setValue(bits);
  updateControlStates();
}

unsigned short DisplayAttributesPage::allAttributeBits() {
  unsigned short bits = 0;
  for (ND_Keyword* keyword : sequence) bits = static_cast<unsigned short>(bits | bitsOf(keyword));
  return bits;
}

unsigned short DisplayAttributesPage::selectedAttributeBits() {
  ND_Keyword* keyword = selectedKeyword();
  return keyword ? bitsOf(keyword) : 0;
}

unsigned short DisplayAttributesPage::attributeBits() {
  return static_cast<unsigned short>(display->value() | (field ? field->value() : 0));
}

void DisplayAttributesPage::updateControlStates() {
  const bool chosen = selectedKeyword() != nullptr;
  remove.enable(chosen);
  indicators.enable(chosen);
  if (fieldButton.isSelected()) {
    // A name the box does not offer must be one a new field of the record
    // may take.
    const IString name = chosenField();
    unsigned message = name.length() ? 0 : static_cast<unsigned>(pagemsg::emptyName);
    if (!message && fieldNames.locateText(name) == IBaseListControl::notFound && node.isNameValid(name, &message))
      node.isNameUnique(name, &message);
    if (message)
      showPageMessage(message, name);
    else if (unlistedName.length())
      // The name just written is not one of the record's program fields.
      showPageMessage(kMsgAttributeFieldAdded, unlistedName);
    else
      clearPageMessage();
    // A field that sets the attributes already is not added again.
    const bool usable = message == 0, used = usable && attributeFieldUsed(name);
    add.enable(usable && !used);
    change.enable(chosen && usable && !used);
    return;
  }
  const unsigned short bits = attributeBits();
  const bool newBits = (bits & ~allAttributeBits()) != 0;
  const bool changes = chosen && bits != 0 && bits != selectedAttributeBits();
  if (newBits || changes) clearPageMessage();
  add.enable(newBits);
  change.enable(changes);
}

bool DisplayAttributesPage::attributeFieldUsed(const IString& name) {
  const std::string wanted = "&" + name.str();
  for (ND_Keyword* k : sequence)
    for (ND_Parm* p = k ? k->firstParm : nullptr; p; p = p->next)
      if (p->parmType == PAR_PROGRAM_FIELD && IString::strip(IString(parameterText(p))).str() == wanted) return true;
  return false;
}

int DisplayAttributesPage::mayWrite(unsigned long) {
  if (!fieldButton.isSelected()) return attributeBits() != 0;
  const IString name = chosenField();
  unsigned message = name.length() ? 0 : static_cast<unsigned>(pagemsg::emptyName);
  if (!message) {
    kwFieldNameValidation check(0, nullptr);
    message = static_cast<unsigned>(check.validate(name));
  }
  if (message) showPageMessage(message, name);
  return message ? 0 : 1;
}

void DisplayAttributesPage::writeValue(ND_Keyword* keyword, int) {
  KeywordNode node(keyword);
  if (!fieldButton.isSelected()) {
    node.setDspatrParm(attributeBits());
    return;
  }
  const IString name = chosenField();
  if (fieldNames.locateText(name) == IBaseListControl::notFound) {
    // Offered from now on; the message follows when the buttons are set.
    fieldNames.addAsLast(name);
    unlistedName = name;
  }
  node.stripParameters();
  node.createParameter(static_cast<par_type>(PAR_PROGRAM_FIELD), ("&" + name.str()).c_str(), 0);
}

// ---- constants ----------------------------------------------------------------

unsigned long TextConstantPage::toLiteral(const IString& shown, Literal kind, IString& literal) {
  IString body(shown);
  if (kind != plain) body.strip();
  if (!body.length()) return pagemsg::emptyText;
  if (kind == hexadecimal) {
    const std::string digits(body.c_str(), body.length());
    if (digits.size() % 2) return pagemsg::oddHexDigits;
    for (const char c : digits)
      if (!std::isxdigit(static_cast<unsigned char>(c))) return pagemsg::notHexDigit;
    kwHexLiteralConverter hex;
    hex.toSource(body);
  } else if (kind == graphic) {
    kwGraphicLiteralConverter graphicLiteral;
    graphicLiteral.append(new kwApostropheConverter);
    graphicLiteral.toSource(body);
  } else {
    kwQuoteConverter quote(1);
    quote.append(new kwApostropheConverter);
    quote.toSource(body);
  }
  literal = body;
  return 0;
}

IString TextConstantPage::toShown(const IString& literal, Literal& kind) {
  IString shown(literal);
  const char* t = literal.c_str();
  const unsigned n = literal.length();
  if (n >= 3 && (t[0] == 'X' || t[0] == 'x') && t[1] == '\'') {
    kind = hexadecimal;
    kwHexLiteralConverter hex;
    hex.toDisplay(shown);
  } else if (n >= 3 && (t[0] == 'G' || t[0] == 'g') && t[1] == '\'') {
    kind = graphic;
    kwGraphicLiteralConverter graphicLiteral;
    graphicLiteral.append(new kwApostropheConverter);
    graphicLiteral.toDisplay(shown);
  } else {
    kind = plain;
    if (n >= 2 && t[0] == '\'' && t[n - 1] == '\'') {
      // Only the enclosing apostrophes go; blanks inside the literal stay.
      shown = IString(std::string(t + 1, n - 2));
      kwApostropheConverter apostrophes;
      apostrophes.toDisplay(shown);
    }
  }
  return shown;
}

TextConstantPage::TextConstantPage(IWindow* parent, TextConstantNode& constant)
    : ConstantFieldPage(parent, &constant, pageid::textConstant, 5),
      constant(constant),
      text(kwWidget::nextWindowId(), this, this) {
  label(kTextLabel, 2, 2);
  text.setMinimumSize(ISize(300, text.font().maxCharHeight() + 10));
  addToCell(&text, 4, 2, 4, 1);
  const unsigned long labels[] = {kPlainLabel, kHexLabel, kGraphicLabel};
  for (int i = 0; i < 3; ++i) {
    kinds[i] = std::make_unique<IRadioButton>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                              pageText(labels[i]));
    addToCell(kinds[i].get(), 4 + static_cast<unsigned long>(i), 3);
  }
  setRowHeight(4, 7);
  text.setLimit(maxTextLength(DDSModel::isPRTF() != 0, constant.primaryDisplaySize()));
  relay.watch(&text);
  relay.onLeave = [this](IWindow* control, Leave) {
    if (control == &text) writeText();
  };
  relay.onEdit = [this](IWindow* control) {
    if (control != &text) return 0;
    Literal kind = plain;
    for (int i = 0; i < 3; ++i)
      if (kinds[i]->isSelected()) kind = static_cast<Literal>(i);
    IString literal;
    checkWhileTyping(text, toLiteral(text.text(), kind, literal), text.text());
    return 0;
  };
  relay.onSelect = [this](IWindow* control) {
    for (auto& k : kinds)
      if (k.get() == control && k->isSelected()) {
        writeText();
        return 1;
      }
    return 0;
  };
  showText();
}

unsigned long TextConstantPage::maxTextLength(bool printer, unsigned short primaryDisplaySize) {
  if (printer) return 32752;
  // The whole screen of the primary display size: 27 by 132 or 24 by 80.
  return primaryDisplaySize == 1 ? 3564 : 1920;
}

void TextConstantPage::writeText() {
  Literal kind = plain;
  for (int i = 0; i < 3; ++i)
    if (kinds[i]->isSelected()) kind = static_cast<Literal>(i);
  IString literal;
  const unsigned long message = toLiteral(text.text(), kind, literal);
  if (message) {
    // Refused: the constant keeps its text.
    showPageMessage(message, text.text());
    makeSound(Sounds(0));
    return;
  }
  clearPageMessage();
  if (literal == written) return;
  // The DFT keyword holds the literal as the source writes it; the constant
  // shows the text.
  ND_Keyword* dft = constant.findKeyword(TK_DFT);
  if (!dft || !dft->firstParm) return;
  written = literal;
  KeywordNode(dft).replaceParameter(literal.c_str(), dft->firstParm->parmType, 1);
  constant.setDFTKeyword(kind == plain ? text.text().c_str() : literal.c_str(), 1);
}

int TextConstantPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  showText();
  return ConstantFieldPage::refreshPage(id, data);
}

void TextConstantPage::showText() {
  Literal kind = plain;
  ND_Keyword* dft = constant.findKeyword(TK_DFT);
  written = dft && dft->firstParm ? KeywordNode(dft).parameterAsString(dft->firstParm, nullptr) : constant.asText();
  text.setText(toShown(written, kind));
  for (int i = 0; i < 3; ++i) kinds[i]->select(i == kind);
  // Hexadecimal constants belong to printer files; one read from another
  // file can still be changed to another kind.
  kinds[hexadecimal]->enable(DDSModel::isPRTF() || kind == hexadecimal);
}

// ---- date constants ----------------------------------------------------------------

namespace {
constexpr unsigned long kDateSourceText = 11714, kDateYearText = 11715, kSampleLabel = 10099;
constexpr const char* kDateSources[] = {"*JOB", "*SYS"};
constexpr const char* kDateYears[] = {"*Y", "*YY"};
// The token of a value name of the keyword's vocabulary; 0 when none.
unsigned valueTokenOf(tokens keyword, const char* name) {
  for (unsigned t = 1; t < 1000; ++t)
    if (const char* n = keywordValueName(keyword, t); n && std::strcmp(n, name) == 0) return t;
  return 0;
}
}  // namespace

DateConstantPage::DateConstantPage(IWindow* parent, FieldNode& constant)
    : ConstantFieldPage(parent, &constant, pageid::constant, 6),
      constant(constant),
      sampleCanvas(kwWidget::nextWindowId(), this, this),
      sampleLabel(kwWidget::nextWindowId(), &sampleCanvas, this, IRectangle(), pageText(kSampleLabel)),
      sampleField(kwWidget::nextWindowId(), &sampleCanvas, this),
      dateSourceSelector(kwWidget::nextWindowId(), &sampleCanvas, this, IRectangle(), IComboBox::readOnlyDropDown),
      yearFormatSelector(kwWidget::nextWindowId(), &sampleCanvas, this, IRectangle(), IComboBox::readOnlyDropDown) {
  sampleField.setReadOnly(true);
  sampleField.setLimit(12);
  sampleField.setMinimumSize(ISize(120, sampleField.font().maxCharHeight() + 10));
  sampleCanvas.addToCell(&sampleLabel, 1, 1);
  sampleCanvas.addToCell(&sampleField, 3, 1);
  const std::pair<IComboBox*, unsigned long> rows[] = {{&dateSourceSelector, kDateSourceText},
                                                       {&yearFormatSelector, kDateYearText}};
  unsigned long row = 3;
  for (const auto& [box, textId] : rows) {
    labels.push_back(
        std::make_unique<IStaticText>(kwWidget::nextWindowId(), &sampleCanvas, this, IRectangle(), pageText(textId)));
    sampleCanvas.addToCell(labels.back().get(), 1, row);
    sampleCanvas.addToCell(box, 3, row);
    relay.watch(box);
    row += 2;
  }
  for (unsigned long spacer : {2ul, 4ul}) sampleCanvas.setRowHeight(spacer, 7);
  sampleCanvas.setColumnWidth(2, 7);
  addToCell(&sampleCanvas, 2, 2, 3, 3);
  for (const char* v : kDateSources) dateSourceSelector.addAsLast(IString(v));
  for (const char* v : kDateYears) yearFormatSelector.addAsLast(IString(v));
  setRowHeight(5, 7);
  relay.onSelect = [this](IWindow* control) {
    if (updating || (control != &dateSourceSelector && control != &yearFormatSelector)) return 0;
    write();
    return 1;
  };
  show();
}

ND_Keyword* DateConstantPage::dateKeyword() {
  return constant.findKeyword(static_cast<tokens>(MapKwdID(DDSModel::filePtr(), TK_DATE)));
}

void DateConstantPage::show() {
  updating = 1;
  unsigned long from = 0, digits = 0;
  if (ND_Keyword* k = dateKeyword())
    for (ND_Parm* p = k->firstParm; p; p = p->next) {
      const char* name = QryParmIsText(p) ? nullptr : keywordValueName(static_cast<tokens>(k->token), p->parmValue.token);
      const std::string v = name ? name : "";
      if (v == kDateSources[1]) from = 1;
      if (v == kDateYears[1]) digits = 1;
    }
  dateSourceSelector.select(from);
  yearFormatSelector.select(digits);
  sampleField.setText(IString::strip(constant.sampleText()));
  updating = 0;
}

// DATE without parameters is *JOB with *Y: only the other values are written.
void DateConstantPage::write() {
  ND_Keyword* k = dateKeyword();
  if (!k) return;
  const tokens keyword = static_cast<tokens>(k->token);
  std::vector<unsigned> wanted;
  if (dateSourceSelector.selection() == 1) wanted.push_back(valueTokenOf(keyword, kDateSources[1]));
  if (yearFormatSelector.selection() == 1) wanted.push_back(valueTokenOf(keyword, kDateYears[1]));
  std::vector<unsigned> held;
  for (ND_Parm* p = k->firstParm; p; p = p->next) held.push_back(p->parmValue.token);
  if (held == wanted || std::find(wanted.begin(), wanted.end(), 0u) != wanted.end()) return;
  updating = 1;
  {
    UndoStep step;
    KeywordNode node(k);
    node.stripParameters();
    for (const unsigned t : wanted) node.createParameter(static_cast<tokens>(t), 0, 0);
    // The date's digits: 8 with a four-digit yearFormatSelector (*YY), else 6.
    static_cast<ND_Field*>(constant)->length = yearFormatSelector.selection() == 1 ? 8 : 6;
    constant.notifyWithData(changeid::kKeywordChanged, k, 1);
  }
  updating = 0;
}

int DateConstantPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (!updating && (id == kFullRefresh || id == kKeywordChanged)) show();
  return ConstantFieldPage::refreshPage(id, data);
}

// ---- message constants ----------------------------------------------------------

namespace {
constexpr unsigned long kMsgconIdText = 10682, kMsgconLengthText = 10302, kMsgconLibraryText = 10833,
                        kMsgconFileText = 11334, kMsgconText = 10398, kMsgconHelp = 28066;
constexpr long kMsgconDefaultLength = 30, kMsgconLongest = 132;
constexpr unsigned long kMsgconBrowseText = 10356;
constexpr int kMsgconBrowseMode = 5;  // message files
IString upperStripped(const IString& text) {
  IString out = IString::strip(text);
  out.upperCase();
  return out;
}
// A message's names checked in order (identifier, library, file, a field
// of message data): the first that does not fit is shown with its message
// on the information line; the library and the field only when given.
// 0 when all fit.
unsigned long refuseMessageNames(const IString& id, const IString& library, const IString& file, const IString& data,
                                 int specialLibraries) {
  kwMessageIdValidation idCheck(0, 0);
  kwLibraryNameValidation libraryCheck(specialLibraries);
  kwFileNameValidation fileCheck(0);
  const struct {
    kwValidation* check;
    const IString& text;
    bool optional;
  } checks[] = {{&idCheck, id, false}, {&libraryCheck, library, true}, {&fileCheck, file, false}, {&fileCheck, data, true}};
  for (const auto& c : checks) {
    if (c.optional && !c.text.length()) continue;
    if (const unsigned long message = c.check->validate(c.text)) {
      if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->showMessage(message, c.text);
      return message;
    }
  }
  return 0;
}
}  // namespace

MessageConstantPage::MessageConstantPage(IWindow* parent, MessageConstant& constant)
    : ConstantFieldPage(parent, &constant, pageid::messageConstant, 6),
      constant(constant),
      messageIdCanvas(kwWidget::nextWindowId(), this, this),
      fileCanvas(kwWidget::nextWindowId(), this, this),
      messageIdField(kwWidget::nextWindowId(), &messageIdCanvas, this),
      length(kwWidget::nextWindowId(), &messageIdCanvas, 3, 1, kMsgconLongest, kMsgconDefaultLength),
      library(kwWidget::nextWindowId(), &fileCanvas, this, IRectangle(), IComboBox::dropDown),
      file(kwWidget::nextWindowId(), &fileCanvas, this),
      text(kwWidget::nextWindowId(), &fileCanvas, this),
      browse(browseId, &fileCanvas, this, IRectangle(), pageText(kMsgconBrowseText)) {
  auto label = [this](IMultiCellCanvas& canvas, unsigned long id, unsigned long column, unsigned long row) {
    labels.push_back(std::make_unique<IStaticText>(kwWidget::nextWindowId(), &canvas, this, IRectangle(), pageText(id)));
    canvas.addToCell(labels.back().get(), column, row);
    return labels.back().get();
  };
  messageIdLabel = label(messageIdCanvas, kMsgconIdText, 1, 1);
  messageIdCanvas.addToCell(&messageIdField, 3, 1);
  label(messageIdCanvas, kMsgconLengthText, 5, 1);
  messageIdCanvas.addToCell(&length, 7, 1);
  for (const unsigned long c : {2ul, 4ul, 6ul}) messageIdCanvas.setColumnWidth(c, 7);
  label(fileCanvas, kMsgconLibraryText, 1, 1);
  library.setLimit(10);
  for (const char* special : {"*LIBL", "*CURLIB"}) library.addAsLast(IString(special));
  fileCanvas.addToCell(&library, 3, 1);
  label(fileCanvas, kMsgconFileText, 5, 1);
  file.setLimit(10);
  fileCanvas.addToCell(&file, 7, 1);
  fileCanvas.addToCell(&browse, 9, 1);
  fileCanvas.setColumnWidth(8, 7);
  label(fileCanvas, kMsgconText, 1, 3);
  text.setReadOnly(true);
  text.setMinimumSize(ISize(300, text.font().maxCharHeight() + 10));
  fileCanvas.addToCell(&text, 3, 3, 5, 1);
  for (const unsigned long c : {2ul, 4ul, 6ul}) fileCanvas.setColumnWidth(c, 7);
  fileCanvas.setRowHeight(2, 7);
  addToCell(&messageIdCanvas, 2, 2, 5, 1);
  addToCell(&fileCanvas, 2, 4, 5, 1);
  setRowHeight(3, 7);
  setRowHeight(5, 7);
  helpId_ = kMsgconHelp;
  for (IWindow* w : std::initializer_list<IWindow*>{&messageIdField, &length, &library, &file}) relay.watch(w);
  relay.onLeave = [this](IWindow* control, Leave) {
    if (updating) return;
    if (control != &messageIdField && control != &length && control != &library && control != &file) return;
    if (differsFromSettings()) storeSettings();
  };
  relay.onCommand = [this](unsigned long command) {
    if (command != browseId) return 0;
    browseForFile();
    return 1;
  };
  show();
}

void MessageConstantPage::listLibrary(const IString& name) {
  if (name.length() && library.locateText(name) == IBaseListControl::notFound) library.addAsLast(name);
}

void MessageConstantPage::browseForFile() {
  PropertiesWindow* w = PropertiesWindow::propWindow();
  if (w) w->clearMessage();
  const auto& services = dbBrowser::services();
  if (!services.selectFile) return;
  if (w) w->disable();
  const std::string chosen = services.selectFile(kMsgconBrowseMode, w).str();
  if (w) w->enable();
  // "<alias>LIBRARY/FILE": the part behind the alias names the file.
  const size_t alias = chosen.find('>');
  if (alias == std::string::npos) return;
  const std::string name = chosen.substr(alias + 1);
  const size_t slash = name.find('/');
  if (slash == std::string::npos) return;
  const IString lib = upperStripped(IString(name.substr(0, slash).c_str())),
                msgf = upperStripped(IString(name.substr(slash + 1).c_str()));
  library.setText(lib);
  listLibrary(lib);
  file.setText(msgf);
  storeSettings();
}

int MessageConstantPage::differsFromSettings() {
  return IString::strip(messageIdField.text()) != IString::strip(settings.messageId()) ||
                 length.value() != settings.length() ||
                 TarsinFileName(upperStripped(file.text()).c_str(), upperStripped(library.text()).c_str()) !=
                     IString::strip(settings.messageFile())
             ? 1
             : 0;
}

int MessageConstantPage::storeSettings() {
  PropertiesWindow* w = PropertiesWindow::propWindow();
  if (w) w->clearMessage();
  const IString id = upperStripped(messageIdField.text()), lib = upperStripped(library.text()),
                name = upperStripped(file.text());
  if (refuseMessageNames(id, lib, name, IString(), 1)) return 0;
  if (length.value() < 1 || length.value() > kMsgconLongest) {
    if (w) w->showMessage(kwmsg::kNumberOutOfRange, IString(std::to_string(length.value())), "1", "132");
    return 0;
  }
  library.setText(lib);
  listLibrary(lib);
  settings.set(static_cast<short>(length.value()), id.c_str(), TarsinFileName(name.c_str(), lib.c_str()));
  updating = 1;
  {
    UndoStep step;
    constant.setMSGCONKeyword(settings, 1);
  }
  // The text comes from the host; a failure says why on the information line.
  constant.spawnExtractMessageString();
  const IString failure = constant.extractErrorString();
  updating = 0;
  show();
  if (w && failure.length()) w->setInfoText(failure, 0);
  return 1;
}

void MessageConstantPage::showText() {
  const IString message = constant.messageString();
  text.setText(message.length() ? IString("'") + message + "'" : IString());
}

void MessageConstantPage::show() {
  updating = 1;
  settings = constant.MSGCONKeyword();
  messageIdField.setText(IString::strip(settings.messageId()));
  length.spinTo(settings.length() > 0 ? settings.length() : kMsgconDefaultLength);
  const TarsinFileName name(IString::strip(settings.messageFile()).c_str());
  library.setText(name.library());
  listLibrary(IString::strip(name.library()));
  file.setText(name.fileName());
  showText();
  // The host's files can be chosen while a host server is configured.
  browse.enable(dbBrowser::services().selectFile && QryNbrAliases() != 0);
  updating = 0;
}

int MessageConstantPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (!updating) {
    if (id == kFullRefresh || id == kKeywordChanged) show();
    if (id == changeid::kTextChanged) showText();
  }
  return ConstantFieldPage::refreshPage(id, data);
}

// ---- option indicators --------------------------------------------------------

IndicatorsGrid::IndicatorsGrid(IWindow* parent) : IMultiCellCanvas(windowId, parent, parent) {
  for (unsigned line = 0; line < size; ++line)
    for (unsigned cell = 0; cell < size; ++cell) {
      Cell& c = cells[line][cell];
      c.negate = std::make_unique<IndicatorNotEntryField>(kwWidget::nextWindowId(), this);
      c.number = std::make_unique<IndicatorNumberEntryField>(kwWidget::nextWindowId(), this);
      c.negate->setMinimumSize(ISize(18, c.negate->font().maxCharHeight() + 6));
      c.number->setMinimumSize(ISize(26, c.number->font().maxCharHeight() + 6));
      addToCell(c.negate.get(), 1 + cell * 2, 1 + line);
      addToCell(c.number.get(), 2 + cell * 2, 1 + line);
    }
  // Room the grid is given beyond its cells stays right of them.
  setColumnWidth(2 * size + 1, 1, true);
}

void IndicatorsGrid::show(ConditionIndicatorNode* indicators) {
  if (indicators) indicators->expand();
  for (unsigned line = 0; line < size; ++line)
    for (unsigned cell = 0; cell < size; ++cell) {
      Cell& c = cells[line][cell];
      IndicatorNode::ConditionIndicator shown;
      if (indicators) shown = indicators->conditionIndicator(line, cell);
      c.shownNegate = shown.isBlank() || shown.negate == ' ' ? IString() : IString("N");
      c.shownNumber = shown.isBlank() ? IString() : IString(std::string(shown.number, 2));
      c.negate->setText(c.shownNegate);
      c.number->setText(c.shownNumber);
    }
}

void IndicatorsGrid::store(ConditionIndicatorNode& indicators) {
  for (unsigned line = 0; line < size; ++line)
    for (unsigned cell = 0; cell < size; ++cell) {
      Cell& c = cells[line][cell];
      IString negate = c.negate->text(), digits = c.number->text();
      negate.strip();
      digits.strip();
      std::string number(digits.c_str(), digits.length());
      if (number.size() == 1) number = "0" + number;
      // "N" in the first control negates; a blank or unreadable number is
      // no indicator.
      IndicatorNode::ConditionIndicator entry(number.empty() ? nullptr : number.c_str(),
                                             negate.length() && (negate.c_str()[0] == 'N' || negate.c_str()[0] == 'n') ? 'N' : ' ');
      indicators.setConditionIndicator(line, cell, entry);
    }
}

void IndicatorsGrid::reset() {
  for (unsigned line = 0; line < size; ++line)
    for (unsigned cell = 0; cell < size; ++cell) {
      cells[line][cell].negate->setText(cells[line][cell].shownNegate);
      cells[line][cell].number->setText(cells[line][cell].shownNumber);
    }
}

IndicatorsPage::IndicatorsPage(IWindow* parent, anynode* node, IndicatorNode* given)
    : PropertyPage(pageid::optionIndicators, parent),
      node(node),
      indicators(given && given->indType() == 1 ? static_cast<ConditionIndicatorNode*>(given) : nullptr),
      cells(this),
      buttonCanvas(683, this, this),
      applyButton(applyId, &buttonCanvas, this, IRectangle(), pageText(10300)),
      resetButton(resetId, &buttonCanvas, this, IRectangle(), pageText(10301)) {
  label(kIndicatorsLabel, 2, 2);
  addToCell(&cells, 2, 3);
  buttonCanvas.addToCell(&applyButton, 1, 1);
  buttonCanvas.addToCell(&resetButton, 3, 1);
  buttonCanvas.setColumnWidth(2, 4);
  buttonCanvas.setColumnWidth(4, 1, true);
  addToCell(&buttonCanvas, 2, 5);
  setRowHeight(4, 10);
  fillBeyond(2, 5);
  applyButton.enable(indicators != nullptr);
  resetButton.enable(indicators != nullptr);
  helpId_ = IndicatorsDialog::helpId;
  relay.onCommand = [this](unsigned long id) {
    if (id == applyId) return apply();
    if (id == resetId) {
      reset();
      return 1;
    }
    return 0;
  };
  show();
}

IndicatorsPage::~IndicatorsPage() = default;

void IndicatorsPage::show() { cells.show(indicators); }

int IndicatorsPage::apply() {
  if (!indicators) return 1;
  clearPageMessage();
  cells.store(*indicators);
  {
    UndoStep step;
    indicators->setIndicatorsToParent(node);
  }
  show();
  return 1;
}

void IndicatorsPage::reset() { cells.reset(); }

int IndicatorsPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData*) {
  if (id == kFullRefresh) show();
  return 1;
}

// ---- command keys -------------------------------------------------------------

namespace {

constexpr unsigned kFirstCA = TK_CA01, kFirstCF = TK_CA01 + 24;

// The first live keyword of a token on a node.
ND_Keyword* liveKeyword(AnyNode& node, unsigned token) {
  for (void* k = QryFirst(node.pnode(), NT_KEYWORD); k; k = QryNxt(k)) {
    auto* keyword = static_cast<ND_Keyword*>(k);
    if (keyword->token == token && !(keyword->nodeFlags & ND_DROPPED)) return keyword;
  }
  return nullptr;
}

// A text parameter as the source writes it: between apostrophes (the
// model gives the text inside them, apostrophes still doubled).
IString quotedText(KeywordNode& keyword, ND_Parm* text) {
  return IString("'") + keyword.parameterAsString(text, nullptr) + "'";
}

}  // namespace

CommandKeyGroup::CommandKeyGroup(IWindow* parent, AnyNode& node)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent),
      node(node),
      owner(dynamic_cast<AnyNodeWithKeywords*>(&node)),
      caButton(kwWidget::nextWindowId(), this, this, IRectangle(), IString("CA")),
      cfButton(kwWidget::nextWindowId(), this, this, IRectangle(), IString("CF")),
      indicatorSpin(kwWidget::nextWindowId(), this, this),
      textCheck(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kTextLabel)),
      textEntry(kwWidget::nextWindowId(), this, this) {
  addToCell(&caButton, 1, 1);
  addToCell(&cfButton, 2, 1);
  addLabel(*this, labels, pageText(11509), 1, 2);
  indicatorSpin.setRange(1, 99);
  sizeSpin(indicatorSpin, 2);
  addToCell(&indicatorSpin, 2, 2);
  addToCell(&textCheck, 1, 3, 2, 1);
  textEntry.setLimit(50);
  textEntry.setMinimumSize(ISize(220, textEntry.font().maxCharHeight() + 10));
  addToCell(&textEntry, 1, 4, 3, 1);
  // The text as the source holds it: quoted, apostrophes doubled.
  textConverter = std::make_unique<kwQuoteConverter>(1);
  textConverter->append(new kwApostropheConverter);
  relay.watch(&indicatorSpin);
  relay.watch(&textEntry);
  relay.serveOwner(this);
  relay.onLeave = [this](IWindow* control, Leave) {
    if (updating) return;
    if (control == &indicatorSpin) writeIndicator();
    if (control == &textEntry) writeText();
  };
  relay.onSelect = [this](IWindow* control) {
    if (updating) return 0;
    const auto ca = static_cast<tokens>(kFirstCA + keyIndex), cf = static_cast<tokens>(kFirstCF + keyIndex);
    if (control == &caButton && caButton.isSelected()) chooseKeyword(ca, cf);
    else if (control == &cfButton && cfButton.isSelected()) chooseKeyword(cf, ca);
    else if (control == &textCheck) {
      textEntry.setReadOnly(!textCheck.isSelected());
      if (!textCheck.isSelected())
        if (ND_Keyword* keyword = keyKeyword()) KeywordNode(keyword).deleteParameterOfKind(PAR_CHAR_LITERAL, 1);
    } else {
      return 0;
    }
    return 1;
  };
  showKey(0);
}

CommandKeyGroup::~CommandKeyGroup() = default;

ND_Keyword* CommandKeyGroup::keyKeyword() {
  if (ND_Keyword* ca = liveKeyword(node, kFirstCA + static_cast<unsigned>(keyIndex))) return ca;
  return liveKeyword(node, kFirstCF + static_cast<unsigned>(keyIndex));
}

ND_Keyword* CommandKeyGroup::chooseKeyword(tokens keep, tokens drop) {
  if (ND_Keyword* kept = liveKeyword(node, keep)) return kept;
  if (!owner) return nullptr;
  ND_Keyword* made = nullptr;
  {
    UndoStep step;
    made = owner->createKeyword(keep, 0, nullptr, 1);
    if (ND_Keyword* dropped = liveKeyword(node, drop)) {
      // The key keeps its response indicator and text.
      KeywordNode before(dropped);
      ND_Parm* indicatorParm = before.findParameterOfKind(PAR_RESPONSE_IND);
      ND_Parm* textParm = before.findParameterOfKind(PAR_CHAR_LITERAL);
      if (made && indicatorParm)
        KeywordNode(made).replaceParameter(static_cast<short>(indicatorParm->parmValue.num16), PAR_RESPONSE_IND, 0);
      if (made && textParm)
        KeywordNode(made).replaceParameter(quotedText(before, textParm).c_str(), PAR_CHAR_LITERAL, 1);
      owner->deleteKeywords(drop);
    }
  }
  indicatorSpin.enable();
  textCheck.enable();
  textEntry.setReadOnly(!textCheck.isSelected());
  return made;
}

void CommandKeyGroup::writeIndicator() {
  ND_Keyword* keyword = keyKeyword();
  if (!keyword) return;
  const long value = indicatorSpin.value();
  KeywordNode kw(keyword);
  ND_Parm* shown = kw.findParameterOfKind(PAR_RESPONSE_IND);
  if (shown && shown->parmValue.num16 == value) return;
  kw.replaceParameter(static_cast<short>(value), PAR_RESPONSE_IND, 1);
}

void CommandKeyGroup::writeText() {
  ND_Keyword* keyword = keyKeyword();
  if (!keyword || !textCheck.isSelected()) return;
  IString typed = textEntry.text();
  textConverter->toSource(typed);
  KeywordNode kw(keyword);
  ND_Parm* shown = kw.findParameterOfKind(PAR_CHAR_LITERAL);
  if (shown && quotedText(kw, shown) == typed) return;
  kw.replaceParameter(typed.c_str(), PAR_CHAR_LITERAL, 1);
}

void CommandKeyGroup::showKey(int index) {
  updating = 1;
  // Shown again for the same key (a change came back from the model): a
  // text the user allowed but has not typed yet stays allowed.
  const bool textWanted = index == keyIndex && textCheck.isSelected();
  keyIndex = index;
  ND_Keyword* keyword = keyKeyword();
  const bool isCA = keyword && keyword->token == kFirstCA + static_cast<unsigned>(index);
  caButton.select(keyword && isCA);
  cfButton.select(keyword && !isCA);
  indicatorSpin.enable(keyword != nullptr);
  textCheck.enable(keyword != nullptr);
  ND_Parm* indicatorParm = keyword ? KeywordNode(keyword).findParameterOfKind(PAR_RESPONSE_IND) : nullptr;
  ND_Parm* textParm = keyword ? KeywordNode(keyword).findParameterOfKind(PAR_CHAR_LITERAL) : nullptr;
  indicatorSpin.spinTo(indicatorParm ? indicatorParm->parmValue.num16 : index + 1);
  const bool allowed = textParm != nullptr || (keyword && textWanted);
  textCheck.select(allowed);
  IString shown = textParm ? KeywordNode(keyword).parameterAsString(textParm, nullptr) : IString();
  textConverter->toDisplay(shown);
  if (textParm || !textWanted) textEntry.setText(shown);
  textEntry.setReadOnly(!allowed);
  updating = 0;
}

// ---- record spacing -----------------------------------------------------------

SpacingSkippingGroup::SpacingSkippingGroup(IWindow* parent, AnyNodeWithKeywords& node, unsigned pairs)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent), node(node) {
  // SKIPB, SPACEB, SPACEA, SKIPA with their labels.
  const std::pair<unsigned, unsigned long> keywords[] = {
      {TK_PRTF_SKIPB, 11069}, {TK_PRTF_SPACEB, 11071}, {TK_PRTF_SPACEA, 11072}, {TK_PRTF_SKIPA, 11070}};
  unsigned long line = 1;
  for (const auto& [token, textId] : keywords) {
    // Skipping goes to a line, spacing moves 0 lines or more: within the
    // printer's page when its length is set, else up to 255.
    const bool skip = token == TK_PRTF_SKIPB || token == TK_PRTF_SKIPA;
    if (!(pairs & (skip ? skips : spaces))) continue;
    Row row{token, std::make_unique<ICheckBox>(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(textId)),
            std::make_unique<ISpinButton>(kwWidget::nextWindowId(), this, this)};
    const unsigned long pageLength = FileNode(nullptr).printerPageLength();
    row.spin->setRange(skip ? 1 : 0, pageLength > 0 && pageLength < 255 ? static_cast<long>(pageLength) : 255);
    sizeSpin(*row.spin, 3);
    addToCell(row.box.get(), 1, line);
    addToCell(row.spin.get(), 3, line);
    relay.watch(row.spin.get());
    rows.push_back(std::move(row));
    ++line;
  }
  setColumnWidth(2, 10);
  relay.serveOwner(this);
  relay.onSelect = [this](IWindow* control) {
    Row* row = rowOf(control);
    if (!row || updating) return 0;
    row->spin->enable(row->box->isSelected());
    UndoStep step;
    if (row->box->isSelected()) {
      if (!this->node.findKeyword(static_cast<tokens>(row->token)))
        this->node.createKeyword(static_cast<tokens>(row->token), 0, nullptr, 1);
      write(*row);
    } else {
      this->node.deleteKeywords(static_cast<tokens>(row->token));
    }
    return 1;
  };
  relay.onLeave = [this](IWindow* control, Leave) {
    if (Row* row = rowOf(control); row && !updating) write(*row);
  };
  show();
}

SpacingSkippingGroup::~SpacingSkippingGroup() = default;

SpacingSkippingGroup::Row* SpacingSkippingGroup::rowOf(IWindow* control) {
  for (Row& row : rows)
    if (row.box.get() == control || row.spin.get() == control) return &row;
  return nullptr;
}

ICheckBox& SpacingSkippingGroup::present(unsigned token) {
  for (Row& row : rows)
    if (row.token == token) return *row.box;
  return *rows.front().box;
}

ISpinButton& SpacingSkippingGroup::lines(unsigned token) {
  for (Row& row : rows)
    if (row.token == token) return *row.spin;
  return *rows.front().spin;
}

void SpacingSkippingGroup::write(Row& row) {
  ND_Keyword* keyword = node.findKeyword(static_cast<tokens>(row.token));
  if (!keyword) return;
  const short value = static_cast<short>(row.spin->value());
  KeywordNode kw(keyword);
  if (keyword->firstParm && keyword->firstParm->parmValue.num16 == value) return;
  kw.replaceParameter(value, keyword->firstParm ? keyword->firstParm->parmType : static_cast<par_type>(PAR_NUMBER), 1);
}

void SpacingSkippingGroup::show() {
  updating = 1;
  for (Row& row : rows) {
    ND_Keyword* keyword = node.findKeyword(static_cast<tokens>(row.token));
    row.box->select(keyword != nullptr);
    row.spin->enable(keyword != nullptr);
    if (keyword && keyword->firstParm) row.spin->spinTo(keyword->firstParm->parmValue.num16);
  }
  updating = 0;
}

void SpacingSkippingGroup::refresh(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (id == kFullRefresh) show();
  if (id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged) {
    // Only the four keywords of the group; their records stay while the
    // group shows them (deleted ones are only marked).
    auto* keyword = data ? static_cast<ND_Keyword*>(data->data) : nullptr;
    if (keyword && keyword->token >= TK_PRTF_SKIPA && keyword->token <= TK_PRTF_SPACEB) show();
  }
}

RecordSpacingPage::RecordSpacingPage(IWindow* parent, RecordNode& record)
    : PropertyPage(pageid::recordSpacing, parent), spacing(std::make_unique<SpacingSkippingGroup>(this, record)) {
  addToCell(spacing.get(), 2, 2);
  fillBeyond(2, 2);
}

int RecordSpacingPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  spacing->refresh(id, data);
  return 1;
}

// ---- records and files --------------------------------------------------------

// ---- subfile control record ----------------------------------------------------

namespace {
// Label texts of the subfile control page.
constexpr unsigned long kControlNameLabel = 10366, kSubfileSizeLabel = 11580, kByNumberLabel = 11581, kSecondSizeLabel = 11582,
                        kByFieldLabel = 11583, kPageSizeLabel = 11584, kLinesLabel = 11585,
                        kDisplayControlLabel = 11586, kOkLabel = 11587, kDisplayIndicatorsLabel = 11588,
                        kControlIndicatorsLabel = 11589, kCancelLabel = 28240, kHelpLabel = 28249,
                        kIndicatorsHelpPanel = 876, kIndicatorsTitle = 1339;
constexpr par_type kSizeKind = 59, kPageKind = 58, kLinesKind = PAR_NUMBER;
}  // namespace

SubfileSizePage::SubfileSizePage(IWindow* parent, RecordNode& control)
    : PropertyPage(pageid::subfileControl, parent),
      control(control),
      byNumber(numberId, this, this, IRectangle(), pageText(kByNumberLabel)),
      byField(fieldId, this, this, IRectangle(), pageText(kByFieldLabel)),
      fieldList(fieldNameId, this, this, IRectangle(), IComboBox::dropDown),
      displayControl(displayControlId, this, this, IRectangle(), pageText(kDisplayControlLabel)),
      displayIndicators(displayIndicatorsId, this, this, IRectangle(), pageText(kDisplayIndicatorsLabel)),
      controlIndicators(controlIndicatorsId, this, this, IRectangle(), pageText(kControlIndicatorsLabel)),
      nameCheck(std::make_unique<kwFieldNameValidation>(0, nullptr)) {
  struct Ids {
    tokens token;
    par_type kind;
    unsigned long present, first, second, secondValue;
  };
  const Ids ids[] = {{TK_SFLSIZ, kSizeKind, 0, sizeId, sizeSecondBoxId, sizeSecondId},
                     {TK_SFLPAG, kPageKind, 0, pageSizeId, pageSecondBoxId, pageSecondId},
                     {TK_SFLLIN, kLinesKind, linesBoxId, linesId, linesSecondBoxId, linesSecondId}};
  label(kSubfileSizeLabel, 2, 2);
  addToCell(&byNumber, 2, 3);
  addToCell(&byField, 2, 4);
  addToCell(&fieldList, 4, 4, 4, 1);
  fieldList.setLimit(10);
  label(kPageSizeLabel, 2, 5);
  unsigned long line = 3;
  for (const Ids& i : ids) {
    Row row{i.token, i.kind, nullptr, std::make_unique<ISpinButton>(i.first, this, this),
            std::make_unique<ICheckBox>(i.second, this, this, IRectangle(), pageText(kSecondSizeLabel)),
            std::make_unique<ISpinButton>(i.secondValue, this, this)};
    if (i.present) {
      row.present = std::make_unique<ICheckBox>(i.present, this, this, IRectangle(), pageText(kLinesLabel));
      addToCell(row.present.get(), 2, line);
    }
    // SFLSIZ reaches 9999 records; how many records a page and how many
    // columns the lines take are checked against the screen when written.
    const long upper = i.token == TK_SFLLIN ? 999 : 9999;
    for (ISpinButton* s : {row.first.get(), row.secondValue.get()}) {
      s->setRange(1, upper);
      sizeSpin(*s, 4);
      relay.watch(s);
    }
    setFlyOverText(*row.second, kSecondSizeFlyOver);
    addToCell(row.first.get(), 4, line);
    addToCell(row.second.get(), 6, line);
    addToCell(row.secondValue.get(), 7, line);
    rows.push_back(std::move(row));
    line = line == 3 ? 5 : line + 1;
  }
  addToCell(&displayControl, 2, 8, 5, 1);
  addToCell(&displayIndicators, 2, 10);
  addToCell(&controlIndicators, 4, 10, 3, 1);
  // The control record's own name and description below the sizes.
  recordName = std::make_unique<pngNameComponent>(&control);
  auto* nameText = new kwTextControl(this, 4, 12, 3);
  nameText->setLength(10, 10);
  recordName->setGui(new pngTextGui(recordName.get(), new kwStaticText(pageText(kControlNameLabel), this, 2, 12),
                                    nameText, 10, new kwWidgetEventHandler(nullptr),
                                    new kwRecordNameValidation(&control), new kwUpperCaseConverter));
  description = std::make_unique<DescriptionGroup>(this, &control, 0);
  addToCell(description.get(), 2, 13, 6, 1);
  setColumnWidth(3, 10);
  setColumnWidth(5, 10);
  setRowHeight(9, 10);
  setRowHeight(11, 10);
  fillBeyond(7, 13);
  for (void* f = QryFirst(control.pnode(), NT_FIELD); f; f = QryNxt(f)) {
    FieldNode field(static_cast<ND_Field*>(f));
    // SFLSIZ's program-to-system field holds a five-digit zoned number.
    if (field.fieldUsage() == 'P' && field.name().length() && kwdFieldType(static_cast<ND_Field*>(f)) == FT_ZONED &&
        field.length() == 5 && field.decimals() == 0)
      fieldList.addAsLast(field.name());
  }
  relay.watch(&fieldList);

  relay.onSelect = [this](IWindow* c) {
    if (updating) return 0;
    UndoStep step;
    if (c == &byNumber || c == &byField) {
      setSizeMode();
      applySubfileSize(byNumber.isSelected() ? 1 : 0);
      updateSpinRanges();
      return 1;
    }
    if (c == &fieldList) {
      applySubfileSize(0);
      return 1;
    }
    if (c == &displayControl) {
      writeDisplayControl();
      return 1;
    }
    Row* row = rowOf(c);
    if (!row) return 0;
    if (c == row->present.get()) writePresence(*row);
    else if (c == row->second.get())
      setKeywordForSecondSize(row->token, row->kind, static_cast<short>(row->secondValue->value()), row->second->isSelected() ? 1 : 0);
    enableRows();
    updateSpinRanges();
    return 1;
  };
  relay.onEdit = [this](IWindow* c) {
    if (c == &fieldList && !updating) checkFieldName();
    return 0;
  };
  // The option indicators of SFLDSP and SFLDSPCTL, when the record has them.
  relay.onCommand = [this](unsigned long id) {
    if (id != displayIndicatorsId && id != controlIndicatorsId) return 0;
    openIndicatorsDialog(this->control.findKeyword(id == displayIndicatorsId ? TK_SFLDSP : TK_SFLDSPCTL));
    return 1;
  };
  relay.onLeave = [this](IWindow* c, Leave) {
    if (!updating) spinChanged(c);
  };
  show();
}

void SubfileSizePage::spinChanged(IWindow* c) {
  if (c == &fieldList) {
    applySubfileSize(0);
    return;
  }
  Row* row = rowOf(c);
  if (!row || (c != row->first.get() && c != row->secondValue.get())) return;
  // A value beyond what the screen and the subfile hold is not written.
  auto* spin = static_cast<ISpinButton*>(c);
  const long most = mostAllowed(row->token, c == row->secondValue.get());
  const bool refused = spin->value() > most;
  showMarked(spin, refused);
  if (refused) {
    showPageMessage(pagemsg::notInRange, number(spin->value()), number(1), number(most));
    return;
  }
  UndoStep step;
  if (row->token == TK_SFLSIZ && c == row->first.get())
    applySubfileSize(1);
  else
    setValueForSize(row->token, row->kind, static_cast<short>(spin->value()), c == row->secondValue.get() ? 1 : 0);
  // The subfile's size and its lines bound its page.
  if (row->token != TK_SFLPAG) updateSpinRanges();
}

void SubfileSizePage::updateSpinRanges() {
  for (Row& row : rows) {
    if (row.token == TK_SFLSIZ) continue;
    for (int second : {0, 1}) {
      // The arrows stop at what the screen and the subfile hold; a larger
      // value may still be typed, so that it is named when it is left.
      ISpinButton& spin = second ? *row.secondValue : *row.first;
      spin.setTypedRange(1, row.token == TK_SFLLIN ? 999 : 9999);
      spin.setRange(1, mostAllowed(row.token, second));
    }
  }
}

SubfileSizePage::~SubfileSizePage() = default;

void SubfileSizePage::placeGuis() {
  recordName->place();
  description->placeGuis();
}

pngTextGui* SubfileSizePage::recordNameGui() const {
  return static_cast<pngTextGui*>(recordName->guis().front());
}

SubfileSizePage::Row* SubfileSizePage::rowOf(IWindow* c) {
  for (Row& row : rows)
    if (row.present.get() == c || row.first.get() == c || row.second.get() == c || row.secondValue.get() == c) return &row;
  return nullptr;
}

ISpinButton& SubfileSizePage::spin(unsigned long id) {
  for (Row& row : rows)
    if (row.secondValue->id() == id) return *row.secondValue;
  for (Row& row : rows)
    if (row.first->id() == id) return *row.first;
  return *rows.front().first;
}

ICheckBox& SubfileSizePage::box(unsigned long id) {
  if (id == displayControlId) return displayControl;
  for (Row& row : rows) {
    if (row.present && row.present->id() == id) return *row.present;
    if (row.second->id() == id) return *row.second;
  }
  return *rows.front().second;
}

unsigned short SubfileSizePage::primary() const { return control.primaryDisplaySize() ? 1 : 0; }

long SubfileSizePage::mostAllowed(tokens token, int second) {
  // By the order of the display sizes: the first size's, the second's.
  const bool wide = primary() == 1;
  const long width = (wide != (second != 0)) ? 132 : 80, screenRows = (wide != (second != 0)) ? 27 : 24;
  if (token == TK_SFLSIZ) return 9999;
  if (token == TK_SFLLIN) return width - 3;
  Row& size = rows[0];
  Row& lines = rows[2];
  long most = screenRows;
  if (lines.present && lines.present->isSelected()) {
    const long folded = second && lines.second->isSelected() ? lines.secondValue->value() : lines.first->value();
    most = (width / (folded + 1)) * screenRows;
  }
  if (byNumber.isSelected()) {
    if (!second)
      most = std::min<long>(most, size.first->value());
    else if (size.second->isSelected())
      most = std::min<long>(most, size.secondValue->value());
  }
  return most;
}

void SubfileSizePage::cache(tokens token, unsigned size, short value) {
  sizedkw::cacheValue(reinterpret_cast<ND_Record*>(control.pnode()), token, size, value);
}

namespace {

using sizedkw::primarySize;
using sizedkw::makeSizeSpecific;
using sizedkw::writeValueForSize;

// Shows one copy of a keyword by display size: the second size's copy
// checks its box and fills its spin button, the other fills the first.
// 1 when the copy is the second size's.
int showSizedCopy(RecordNode& record, ND_Keyword* k, ISpinButton& first, ICheckBox& second, ISpinButton& secondValue) {
  const unsigned condition = KeywordNode(k).displaySizeCondition();
  ND_Parm* parm = k->firstParm;
  const bool number = parm && parm->parmType != PAR_PROGRAM_FIELD;
  if (condition != KeywordNode::kAllSizes && condition != primarySize(record)) {
    second.select(true);
    if (number) secondValue.spinTo(parm->parmValue.num16);
    return 1;
  }
  if (number) first.spinTo(parm->parmValue.num16);
  return 0;
}

}  // namespace

void SubfileSizePage::setValueForSize(tokens token, par_type kind, short value, int second) {
  if (writeValueForSize(control, token, kind, value, second)) cache(token, second ? 1 - primary() : primary(), value);
}

void SubfileSizePage::setKeywordForSecondSize(tokens token, par_type kind, short value, int on) {
  makeSizeSpecific(control, token, kind, value, on);
  cache(token, 1 - primary(), on ? value : 0);
}

void SubfileSizePage::writePresence(Row& row) {
  if (row.present->isSelected()) {
    control.undeleteKeywords(row.token);
    if (!control.findKeyword(row.token)) {
      if (ND_Keyword* made = control.createKeyword(row.token, 0, nullptr, 1))
        KeywordNode(made).replaceParameter(static_cast<short>(row.first->value()), row.kind, 1);
    }
    cache(row.token, primary(), static_cast<short>(row.first->value()));
  } else {
    control.deleteKeywords(row.token);
    cache(row.token, 0, 0);
    cache(row.token, 1, 0);
  }
}

void SubfileSizePage::writeDisplayControl() {
  if (displayControl.isSelected()) {
    control.undeleteKeywords(TK_SFLDSPCTL);
    if (!control.findKeyword(TK_SFLDSPCTL)) control.createKeyword(TK_SFLDSPCTL, 0, nullptr, 1);
  } else {
    control.deleteKeywords(TK_SFLDSPCTL);
  }
  controlIndicators.enable(displayControl.isSelected());
}

unsigned long SubfileSizePage::checkFieldName() {
  unsigned long message = 0;
  if (fieldList.isEnabled()) {
    IString typed = fieldList.text();
    typed.strip();
    message = typed.length() ? nameCheck->validate(typed) : static_cast<unsigned long>(pagemsg::emptyName);
    if (message) showPageMessage(message, typed);
  }
  if (!message) clearPageMessage();
  showMarked(&fieldList, message != 0);
  return message;
}

void SubfileSizePage::applySubfileSize(int numberMode) {
  if (numberMode) {
    dropMadeSizeField();
    setValueForSize(TK_SFLSIZ, kSizeKind, static_cast<short>(rows[0].first->value()), 0);
    return;
  }
  if (!byField.isSelected() || checkFieldName()) return;
  IString name = fieldList.text();
  name.strip();
  name.upperCase();
  ND_Keyword* size = control.findKeyword(TK_SFLSIZ);
  if (!size) size = control.createKeyword(TK_SFLSIZ, 0, nullptr, 1);
  if (!size) return;
  KeywordNode keyword(size);
  const std::string wanted = "&" + std::string(name.c_str());
  if (ND_Parm* parm = size->firstParm; parm && parm->parmType == PAR_PROGRAM_FIELD && parameterText(parm) == wanted)
    return;
  UndoStep step;
  // A size field the record does not have is made: a five-digit zoned
  // program-to-system field (one made before for another name goes).
  if (!QryFldPtr(control, const_cast<char*>(name.c_str()))) {
    dropMadeSizeField();
    FieldNode maker(nullptr);
    if (ND_Field* f = maker.createFieldNode(control, FT_ZONED, 'P', 'S', 5, 0)) {
      std::snprintf(f->fieldName, sizeof f->fieldName, "%s", name.c_str());
      madeSizeField = f;
      control.notifyWithData(changeid::kFieldBack, f, 1);
    }
  }
  keyword.stripParameters();
  keyword.createParameter(static_cast<par_type>(PAR_PROGRAM_FIELD), wanted.c_str(), 0);
  keyword.notifyWithData(kKeywordChanged, size, 1);
}

void SubfileSizePage::dropMadeSizeField() {
  ND_Field* made = madeSizeField;
  madeSizeField = nullptr;
  // Only while it is still the record's; dropped, not freed, so an undo
  // step that names it stays sound (the drop announces 1059).
  if (!made || made->fieldRecord != static_cast<ND_Record*>(control) || (made->nodeFlags & ND_DROPPED)) return;
  AnyNode(reinterpret_cast<anynode*>(made)).logicallyDelete(control.pnode(), 1);
}

void SubfileSizePage::setSizeMode() {
  const bool number = byNumber.isSelected();
  fieldList.enable(!number);
  enableRows();
  checkFieldName();
}

void SubfileSizePage::enableRows() {
  for (Row& row : rows) {
    if (row.present) continue;
    const bool on = row.token != TK_SFLSIZ || !byField.isSelected();
    row.first->enable(on);
    row.second->enable(on && control.secondaryDisplaySizeDefined());
    row.secondValue->enable(row.second->isEnabled() && row.second->isSelected());
  }
  enableLineControls();
}

void SubfileSizePage::enableLineControls() {
  Row& lines = rows[2];
  const bool on = lines.present->isSelected();
  lines.first->enable(on);
  lines.second->enable(on && control.secondaryDisplaySizeDefined());
  lines.secondValue->enable(lines.second->isEnabled() && lines.second->isSelected());
}

void SubfileSizePage::showSubfileSize(ND_Keyword* size) {
  Row& row = rows[0];
  if (showSizedCopy(control, size, *row.first, *row.second, *row.secondValue)) return;
  if (ND_Parm* parm = size->firstParm; parm && parm->parmType == PAR_PROGRAM_FIELD) {
    // A program-to-system field: its name without the "&".
    std::string name = parameterText(parm);
    if (!name.empty() && name[0] == '&') name.erase(0, 1);
    fieldList.setText(IString(name));
  }
}

void SubfileSizePage::showPageSize(ND_Keyword* page) {
  showSizedCopy(control, page, *rows[1].first, *rows[1].second, *rows[1].secondValue);
}

void SubfileSizePage::showLines(ND_Keyword* lines) {
  showSizedCopy(control, lines, *rows[2].first, *rows[2].second, *rows[2].secondValue);
}

void SubfileSizePage::show() {
  updating = 1;
  for (Row& row : rows) {
    // The values shown are the keywords': none is refused.
    showMarked(row.first.get(), false);
    showMarked(row.secondValue.get(), false);
    KeywordSequence copies;
    control.keywordsOfType(row.token, copies);
    if (row.present) row.present->select(copies.numberOfElements() > 0);
    row.second->select(false);
    for (unsigned long i = 1; i <= copies.numberOfElements(); ++i) {
      ND_Keyword* k = copies.elementAt(i);
      if (row.token == TK_SFLSIZ) showSubfileSize(k);
      else if (row.token == TK_SFLPAG) showPageSize(k);
      else showLines(k);
    }
  }
  ND_Keyword* size = control.findKeyword(TK_SFLSIZ);
  const bool byName = size && size->firstParm && size->firstParm->parmType == PAR_PROGRAM_FIELD;
  byNumber.select(!byName);
  byField.select(byName);
  fieldList.enable(byName);
  displayControl.select(control.findKeyword(TK_SFLDSPCTL) != nullptr);
  displayIndicators.enable(control.findKeyword(TK_SFLDSP) != nullptr);
  controlIndicators.enable(displayControl.isSelected());
  enableRows();
  updateSpinRanges();
  updating = 0;
}

int SubfileSizePage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (id == kFullRefresh || id == changeid::kNameChanged) recordName->load(nullptr);
  if (id == kFullRefresh || id == changeid::kDescriptionChanged) description->refresh();
  if (id == kFullRefresh) show();
  if (id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged) {
    auto* keyword = data ? static_cast<ND_Keyword*>(data->data) : nullptr;
    if (!keyword) return 1;
    const tokens token = static_cast<tokens>(keyword->token);
    if (token == TK_SFLSIZ || token == TK_SFLPAG || token == TK_SFLLIN || token == TK_SFLDSPCTL) show();
  }
  return 1;
}

// ---- option indicators dialog ----------------------------------------------------

IndicatorsDialog::IndicatorsDialog(IWindow* owner, anynode* node, IndicatorNode* indicators)
    : BasicDialog(dialogId, owner, kIndicatorsTitle, helpId) {
  canvas = std::make_unique<IMultiCellCanvas>(clientId + 1, this, this);
  setClient(canvas.get());
  grid = std::make_unique<IndicatorsPage>(canvas.get(), node, indicators);
  canvas->addToCell(grid.get(), 1, 1, 4, 1);
  ok = std::make_unique<IPushButton>(okId, canvas.get(), this, IRectangle(), pageText(kOkLabel));
  cancel = std::make_unique<IPushButton>(cancelId, canvas.get(), this, IRectangle(), pageText(kCancelLabel));
  help = std::make_unique<IPushButton>(helpId, canvas.get(), this, IRectangle(), pageText(kHelpLabel));
  help->setHelpButton();
  canvas->addToCell(ok.get(), 1, 2);
  canvas->addToCell(cancel.get(), 2, 2);
  canvas->addToCell(help.get(), 3, 2);
  canvas->setColumnWidth(4, 0, true);
  ok->enable(indicators != nullptr);
}

IndicatorsDialog::~IndicatorsDialog() {
  // The designer's frame takes input again.
  if (IWindow* frame = CommonView::frame()) frame->enable();
  grid.reset();
}

IPushButton& IndicatorsDialog::button(unsigned long id) {
  return id == okId ? *ok : id == cancelId ? *cancel : *help;
}

bool IndicatorsDialog::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case okId:
      guarded([&] { return grid->apply(); });
      dismiss(accepted);
      return true;
    case IndicatorsPage::applyId: guarded([&] { return grid->apply(); }); return true;
    case IndicatorsPage::resetId: grid->reset(); return true;
    case cancelId: case 2:
      dismiss(cancelled);
      clearPageMessage();
      return true;
    case helpId:
      // The dialog's panel, when the help library has it.
      guarded([&] {
        if (IMerrowHelpWindow* window = helpWindow()) window->show(kIndicatorsHelpPanel);
        return 1;
      });
      return true;
    default: return false;
  }
}

void openIndicatorsDialog(ND_Keyword* keyword) {
  if (!keyword) return;
  // The node object owns the indicators it hands out: it lives as long as
  // the dialog.
  KeywordNode node(keyword);
  IndicatorsDialog dialog(PropertiesWindow::propWindow(), reinterpret_cast<anynode*>(keyword), node.indicators());
  dialog.showModally();
}

// ---- subfile keywords of the control record ---------------------------------------

namespace {
constexpr unsigned long kIndicatorsButtonLabel = 11590;
const char* const kEndOptions[] = {"", "*PLUS", "*MORE", "*SCRBAR", "*SCRBAR(*SCRBAR)", "*SCRBAR(*PLUS)", "*SCRBAR(*MORE)"};
const char* const kRecordNumberOptions[] = {"", "CURSOR", "*TOP"};

// The number of a command-key token (1-24) and whether it is a CA key;
// 0 for another token.
int keyOf(unsigned token, int& attention) {
  attention = token >= TK_CA01 && token < TK_CA01 + 24;
  if (attention) return static_cast<int>(token - TK_CA01) + 1;
  if (token >= TK_CF01 && token < TK_CF01 + 24) return static_cast<int>(token - TK_CF01) + 1;
  return 0;
}

}  // namespace

SubfileControlPage::SubfileControlPage(IWindow* parent, RecordNode& control)
    : PropertyPage(pageid::subfile, parent), control(control), endOption(endOptionId, this, this, IRectangle(), IComboBox::readOnlyDropDown) {
  struct Named {
    tokens token;
    unsigned long id;
    const char* name;
  };
  const Named keyIds[] = {{TK_SFLDROP, dropId, "SFLDROP"}, {TK_SFLENTER, enterId, "SFLENTER"}, {TK_SFLFOLD, foldId, "SFLFOLD"}};
  unsigned long line = 2;
  for (const auto& [token, id, name] : keyIds) {
    KeyRow row{token, std::make_unique<ICheckBox>(id, this, this, IRectangle(), IString(name)),
               std::make_unique<IComboBox>(id + 1, this, this, IRectangle(), IComboBox::readOnlyDropDown),
               std::make_unique<RangeSpinButton>(928 + (id - dropId) / 2, this, 2, 1, 24, 1)};
    row.kind->addAsLast(IString("CA"));
    row.kind->addAsLast(IString("CF"));
    setFlyOverText(*row.kind, kCommandKeyFlyOver);
    setFlyOverText(*row.number, kCommandKeyFlyOver);
    if (token == TK_SFLFOLD) setFlyOverText(*row.box, kFoldFlyOver);
    sizeSpin(*row.number, 2);
    relay.watch(row.number.get());
    addToCell(row.box.get(), 2, line);
    addToCell(row.kind.get(), 4, line);
    addToCell(row.number.get(), 6, line);
    keys.push_back(std::move(row));
    ++line;
  }
  const Named flagIds[] = {{TK_SFLRNA, rnaId, "SFLRNA"}, {TK_SFLCLR, clearId, "SFLCLR"}, {TK_SFLDLT, deleteId, "SFLDLT"},
                           {TK_SFLINZ, initializeId, "SFLINZ"}, {TK_SFLEND, endId, "SFLEND"}};
  ++line;
  for (const auto& [token, id, name] : flagIds) {
    FlagRow row{token, std::make_unique<ICheckBox>(id, this, this, IRectangle(), IString(name)), nullptr};
    addToCell(row.box.get(), 2, line);
    if (token != TK_SFLRNA) {
      row.indicators = std::make_unique<IPushButton>(token == TK_SFLEND ? endIndicatorsId : id + 1, this, this,
                                                     IRectangle(), pageText(kIndicatorsButtonLabel));
      addToCell(row.indicators.get(), 6, line);
      setFlyOverText(*row.indicators, indicatorsFlyOverText);
    }
    flags.push_back(std::move(row));
    ++line;
  }
  for (const char* option : kEndOptions) endOption.addAsLast(IString(option));
  addToCell(&endOption, 4, line - 1);
  const Named fieldIds[] = {{TK_SFLRCDNBR, recordNumberId, "SFLRCDNBR"}, {TK_SFLROLVAL, rollValueId, "SFLROLVAL"}};
  ++line;
  for (const auto& [token, id, name] : fieldIds) {
    // The field's name is chosen from the candidates or typed.
    FieldRow row{token, std::make_unique<ICheckBox>(id, this, this, IRectangle(), IString(name)),
                 std::make_unique<IComboBox>(id + 1, this, this, IRectangle(), IComboBox::dropDown), nullptr};
    row.names->setLimit(10);
    relay.watch(row.names.get());
    for (void* f = QryFirst(control.pnode(), NT_FIELD); f; f = QryNxt(f)) {
      FieldNode field(static_cast<ND_Field*>(f));
      if (token == TK_SFLRCDNBR ? isRecordNumberCandidate(field) : isScrollValueCandidate(field)) row.names->addAsLast(field.name());
    }
    addToCell(row.box.get(), 2, line);
    addToCell(row.names.get(), 4, line);
    if (token == TK_SFLRCDNBR) {
      row.option = std::make_unique<IComboBox>(recordNumberOptionId, this, this, IRectangle(), IComboBox::readOnlyDropDown);
      for (const char* option : kRecordNumberOptions) row.option->addAsLast(IString(option));
      addToCell(row.option.get(), 6, line);
    }
    fields.push_back(std::move(row));
    ++line;
  }
  addReturnRows(line);
  setColumnWidth(3, 10);
  setColumnWidth(5, 10);
  fillBeyond(6, line - 1);

  relay.onSelect = [this](IWindow* c) {
    if (updating) return 0;
    for (ReturnRow& row : returns)
      if (c == row.box.get() || c == row.names.get()) {
        writeReturn(row);
        return 1;
      }
    UndoStep step;
    for (KeyRow& row : keys)
      if (c == row.box.get() || c == row.kind.get()) {
        writeKey(row);
        return 1;
      }
    for (FlagRow& row : flags)
      if (c == row.box.get()) {
        writeFlag(row);
        return 1;
      }
    if (c == &endOption) {
      writeEndOption();
      return 1;
    }
    for (FieldRow& row : fields)
      if (c == row.box.get() || c == row.names.get() || c == row.option.get()) {
        applyFieldKeyword(row);
        return 1;
      }
    return 0;
  };
  relay.onLeave = [this](IWindow* c, Leave) { focusLost(c); };
  relay.onCommand = [this](unsigned long id) {
    for (FlagRow& row : flags)
      if (row.indicators && row.indicators->id() == id) {
        openIndicatorsDialog(this->control.findKeyword(row.token));
        return 1;
      }
    return 0;
  };
  show();
}

SubfileControlPage::~SubfileControlPage() = default;

int SubfileControlPage::fieldNameEntered(IWindow* c) {
  for (FieldRow& row : fields)
    if (c == row.names.get()) {
      UndoStep step;
      applyFieldKeyword(row);
      return 1;
    }
  return 0;
}

int SubfileControlPage::isRecordNumberCandidate(FieldNode& field) {
  const char usage = field.fieldUsage();
  return field.fieldType() == 9 && (usage == 'O' || usage == 'B' || usage == 'H') && field.fieldShift() == 'S' &&
         field.decimals() == 0 && field.length() < 5;
}

int SubfileControlPage::isScrollValueCandidate(FieldNode& field) {
  const char usage = field.fieldUsage();
  return field.fieldType() == 9 && (usage == 'I' || usage == 'B') && field.fieldShift() == 'S' && field.decimals() == 0 &&
         field.length() < 5;
}

namespace {
// The first field of the record that carries the keyword, or null.
ND_Field* firstFieldWith(RecordNode& record, tokens token) {
  if (record.numberOfFields() == 0) return nullptr;
  for (void* f = QryFirst(record.pnode(), NT_FIELD); f; f = QryNxt(f))
    if (FieldNode(static_cast<ND_Field*>(f)).findKeyword(token)) return static_cast<ND_Field*>(f);
  return nullptr;
}
}  // namespace

ND_Field* SubfileControlPage::findSFLRCDNBRField() { return firstFieldWith(control, TK_SFLRCDNBR); }

ND_Field* SubfileControlPage::findSFLROLVALField() { return firstFieldWith(control, TK_SFLROLVAL); }

ND_Field* SubfileControlPage::carrierOf(const FieldRow& row) { return firstFieldWith(control, row.token); }

ICheckBox& SubfileControlPage::box(unsigned long id) {
  for (KeyRow& row : keys)
    if (row.box->id() == id) return *row.box;
  for (FlagRow& row : flags)
    if (row.box->id() == id) return *row.box;
  for (FieldRow& row : fields)
    if (row.box->id() == id) return *row.box;
  return *keys.front().box;
}

IComboBox& SubfileControlPage::list(unsigned long id) {
  if (id == endOptionId) return endOption;
  for (KeyRow& row : keys)
    if (row.kind->id() == id) return *row.kind;
  for (FieldRow& row : fields) {
    if (row.names->id() == id) return *row.names;
    if (row.option && row.option->id() == id) return *row.option;
  }
  return endOption;
}

ISpinButton& SubfileControlPage::keyNumber(unsigned long boxId) {
  for (KeyRow& row : keys)
    if (row.box->id() == boxId) return *row.number;
  return *keys.front().number;
}

void SubfileControlPage::setCommandKeyParameter(ND_Keyword* keyword, int attention, int key) {
  if (!keyword || key < 1 || key > 24) return;
  const auto token = static_cast<tokens>((attention ? TK_CA01 : TK_CF01) + key - 1);
  KeywordNode node(keyword);
  ND_Parm* parm = node.findParameter(static_cast<unsigned short>(1));
  if (parm && parm->parmValue.token == token) return;
  node.replaceParameterKeyToken(parm, token, 1);
}

void SubfileControlPage::setCommandKeyKeyword(tokens token, int attention, int key, int on) {
  if (!on) {
    control.deleteKeywords(token);
    return;
  }
  control.undeleteKeywords(token);
  if (control.findKeyword(token)) return;
  if (ND_Keyword* made = control.createKeyword(token, 0, nullptr, 1)) setCommandKeyParameter(made, attention, key);
}

void SubfileControlPage::writeKey(KeyRow& row) {
  const int attention = row.kind->selection() == 0;
  const int key = static_cast<int>(row.number->value());
  if (ND_Keyword* keyword = control.findKeyword(row.token); keyword && row.box->isSelected())
    setCommandKeyParameter(keyword, attention, key);
  else
    setCommandKeyKeyword(row.token, attention, key, row.box->isSelected() ? 1 : 0);
  row.kind->enable(row.box->isSelected());
  row.number->enable(row.box->isSelected());
}

void SubfileControlPage::writeFlag(FlagRow& row) {
  if (row.box->isSelected()) {
    control.undeleteKeywords(row.token);
    if (!control.findKeyword(row.token)) control.createKeyword(row.token, 0, nullptr, 1);
    if (row.token == TK_SFLEND) writeEndOption();
  } else {
    control.deleteKeywords(row.token);
  }
  if (row.indicators) row.indicators->enable(row.box->isSelected());
  if (row.token == TK_SFLEND) endOption.enable(row.box->isSelected());
}

void SubfileControlPage::writeEndOption() {
  ND_Keyword* end = control.findKeyword(TK_SFLEND);
  const unsigned long chosen = endOption.selection();
  const char* option = chosen < std::size(kEndOptions) ? kEndOptions[chosen] : "";
  if (!end || parametersOf(end) == option) return;
  writeParameterText(end, option);
}

int SubfileControlPage::focusLost(IWindow* c) {
  if (updating) return 0;
  for (ReturnRow& row : returns)
    if (c == row.names.get()) {
      if (row.box->isSelected()) writeReturn(row);
      return 1;
    }
  for (KeyRow& row : keys)
    if (c == row.number.get()) {
      UndoStep step;
      if (ND_Keyword* keyword = control.findKeyword(row.token))
        setCommandKeyParameter(keyword, row.kind->selection() == 0, static_cast<int>(row.number->value()));
      return 1;
    }
  return fieldNameEntered(c);
}

SubfileControlPage::FieldRow* SubfileControlPage::fieldRow(tokens token) {
  for (FieldRow& row : fields)
    if (row.token == token) return &row;
  return nullptr;
}

void SubfileControlPage::applyRecordNumberField() {
  if (FieldRow* row = fieldRow(TK_SFLRCDNBR)) writeField(*row);
}

void SubfileControlPage::applyRollValueField() {
  if (FieldRow* row = fieldRow(TK_SFLROLVAL)) writeField(*row);
}

void SubfileControlPage::applyFieldKeyword(FieldRow& row) {
  if (row.token == TK_SFLRCDNBR)
    applyRecordNumberField();
  else
    applyRollValueField();
}

void SubfileControlPage::applyRecordNumberParameter() {
  FieldRow* row = fieldRow(TK_SFLRCDNBR);
  ND_Field* f = findSFLRCDNBRField();
  ND_Keyword* keyword = f ? FieldNode(f).findKeyword(TK_SFLRCDNBR) : nullptr;
  if (!row || !row->option || !keyword) return;
  const unsigned long at = row->option->selection();
  const char* option = at < std::size(kRecordNumberOptions) ? kRecordNumberOptions[at] : "";
  if (parametersOf(keyword) != option) writeParameterText(keyword, option);
}

void SubfileControlPage::writeField(FieldRow& row) {
  ND_Field* had = carrierOf(row);
  // The name as typed: blanks dropped, upper case.
  std::string typed = row.names->text().str();
  typed.erase(0, std::min(typed.find_first_not_of(' '), typed.size()));
  typed.erase(typed.find_last_not_of(' ') + 1);
  for (char& ch : typed) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  const IString name(typed);
  const IString current = had ? FieldNode(had).name() : IString();
  auto putBack = [&] {
    Guard guard(updating);
    row.names->setText(current);
  };
  row.names->enable(row.box->isSelected());
  if (!row.box->isSelected() || !name.length()) {
    if (had) FieldNode(had).deleteKeywords(row.token);
    if (row.option) row.option->enable(false);
    return;
  }
  {
    Guard guard(updating);
    row.names->setText(name);
  }
  ND_Field* chosen = nullptr;
  for (void* f = QryFirst(control.pnode(), NT_FIELD); f; f = QryNxt(f))
    if (FieldNode(static_cast<ND_Field*>(f)).name() == name) chosen = static_cast<ND_Field*>(f);
  auto inList = [&row](const IString& text) { return row.names->locateText(text) != IBaseListControl::notFound; };
  if (chosen) {
    // A field of the record takes the keyword over when it is one that
    // can carry it.
    FieldNode field(chosen);
    if (!(row.token == TK_SFLRCDNBR ? isRecordNumberCandidate(field) : isScrollValueCandidate(field))) {
      putBack();
      return;
    }
  } else {
    unsigned message = 0;
    FieldNode any(had ? had : static_cast<ND_Field*>(QryFirst(control.pnode(), NT_FIELD)));
    if (any.pnode() && (!any.isNameValid(name, &message) || !any.isNameUnique(name, &message))) {
      if (message) showPageMessage(message, name);
      putBack();
      return;
    }
    clearPageMessage();
    if (had) {
      // The field that carries the keyword takes the new name.
      if (const unsigned long at = row.names->locateText(current); at != IBaseListControl::notFound)
        row.names->remove(at);
      FieldNode(had).setName(name, 1);
      if (!inList(name)) row.names->addAsLast(name);
      if (row.option) row.option->enable(true);
      return;
    }
    // No field yet: a four-digit zoned one is made, hidden for the record
    // number, input and output at row 1, column 2 for the roll value.
    FieldNode maker(nullptr);
    if (row.token == TK_SFLRCDNBR) {
      chosen = maker.createFieldNode(control, FT_ZONED, 'H', 'S', 4, 0);
    } else {
      FieldPosition where;
      where.inDisplaySize(0).set(1, 2);
      where.inDisplaySize(1).set(1, 2);
      chosen = maker.createFieldNode(control, FT_ZONED, where, 'B', 'S', 4, 0);
    }
    if (!chosen) return;
    std::snprintf(chosen->fieldName, sizeof chosen->fieldName, "%s", name.c_str());
    if (row.token == TK_SFLROLVAL) CrtFldText(DDSModel::filePtr(), chosen);
    control.notifyWithData(changeid::kFieldBack, chosen, 1);
    if (!inList(name)) row.names->addAsLast(name);
  }
  if (had && had != chosen) FieldNode(had).deleteKeywords(row.token);
  FieldNode field(chosen);
  ND_Keyword* keyword = field.findKeyword(row.token);
  if (!keyword) {
    field.undeleteKeywords(row.token);
    keyword = field.findKeyword(row.token);
  }
  if (!keyword) keyword = field.createKeyword(row.token, 0, nullptr, 1);
  if (keyword && row.option) applyRecordNumberParameter();
  if (row.option) row.option->enable(true);
}

void SubfileControlPage::show() {
  updating = 1;
  for (KeyRow& row : keys) {
    ND_Keyword* keyword = control.findKeyword(row.token);
    int attention = 0;
    const int key = keyword && keyword->firstParm ? keyOf(keyword->firstParm->parmValue.token, attention) : 0;
    row.box->select(keyword != nullptr);
    if (key) {
      row.kind->select(attention ? 0 : 1);
      row.number->spinTo(key);
    } else if (row.kind->selection() == IBaseListControl::notFound) {
      row.kind->select(1);
    }
    row.kind->enable(keyword != nullptr);
    row.number->enable(keyword != nullptr);
  }
  for (FlagRow& row : flags) {
    ND_Keyword* keyword = control.findKeyword(row.token);
    row.box->select(keyword != nullptr);
    if (row.indicators) row.indicators->enable(keyword != nullptr);
    if (row.token == TK_SFLEND) {
      const std::string option = parametersOf(keyword);
      for (unsigned long i = 0; i < std::size(kEndOptions); ++i)
        if (option == kEndOptions[i]) endOption.select(i);
      endOption.enable(keyword != nullptr);
    }
  }
  for (FieldRow& row : fields) {
    ND_Field* carrier = carrierOf(row);
    row.box->select(carrier != nullptr);
    row.names->enable(carrier != nullptr);
    if (carrier) {
      const unsigned long at = row.names->locateText(FieldNode(carrier).name());
      if (at == IBaseListControl::notFound) row.names->select(row.names->addAsLast(FieldNode(carrier).name()));
      else row.names->select(at);
    }
    if (row.option) {
      const std::string option = carrier ? parametersOf(FieldNode(carrier).findKeyword(row.token)) : std::string();
      for (unsigned long i = 0; i < std::size(kRecordNumberOptions); ++i)
        if (option == kRecordNumberOptions[i]) row.option->select(i);
      row.option->enable(carrier != nullptr);
    }
  }
  updating = 0;
}

int SubfileControlPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData*) {
  if (id == kFullRefresh || id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged) {
    show();
    if (!updating) showReturns();
  }
  return 1;
}

// ---- window record -----------------------------------------------------------------

namespace {
constexpr unsigned long kDefinedLabel = 11591, kReferenceLabel = 11592, kStartLineLabel = 11593,
                        kStartPositionLabel = 11594, kNumberLabel = 11595, kFieldLabel = 11596,
                        kWindowLinesLabel = 11597, kWindowPositionsLabel = 11598, kAllSizesLabel = 11599,
                        kDefaultPositionLabel = 10254, kNoMessageLineLabel = 10258, kNoRestoreCursorLabel = 10259;

// The names of a blank-separated list.
std::vector<std::string> namesOf(const IString& list) {
  std::vector<std::string> out;
  std::string word;
  for (const char c : std::string(list.c_str(), list.length())) {
    if (c == ' ') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) out.push_back(word);
  return out;
}

std::string fixedText(const char* text, size_t limit) { return std::string(text, strnlen(text, limit)); }
}  // namespace

WindowPage::WindowPage(IWindow* parent, RecordNode& record)
    : PropertyPage(pageid::window, parent),
      record(record),
      lineRow(kwWidget::nextWindowId(), this, this),
      positionRow(kwWidget::nextWindowId(), this, this),
      defined(definedId, this, this, IRectangle(), pageText(kDefinedLabel)),
      reference(referenceId, this, this, IRectangle(), pageText(kReferenceLabel)),
      lineNumber(lineNumberId, &lineRow, this, IRectangle(), pageText(kNumberLabel)),
      lineField(lineFieldId, &lineRow, this, IRectangle(), pageText(kFieldLabel)),
      positionNumber(positionNumberId, &positionRow, this, IRectangle(), pageText(kNumberLabel)),
      positionField(positionFieldId, &positionRow, this, IRectangle(), pageText(kFieldLabel)),
      line(lineId, &lineRow, this),
      position(positionId, &positionRow, this),
      lines(linesId, this, this),
      positions(positionsId, this, this),
      referenceName(referenceNameId, this, this, IRectangle(), IComboBox::dropDown),
      lineFieldName(lineFieldNameId, &lineRow, this, IRectangle(), IComboBox::dropDown),
      positionFieldName(positionFieldNameId, &positionRow, this, IRectangle(), IComboBox::dropDown),
      defaultPosition(defaultPositionId, this, this, IRectangle(), pageText(kDefaultPositionLabel)),
      noMessageLine(noMessageLineId, this, this, IRectangle(), pageText(kNoMessageLineLabel)),
      noRestoreCursor(noRestoreCursorId, this, this, IRectangle(), pageText(kNoRestoreCursorLabel)),
      all(allSizesId, this, this, IRectangle(), pageText(kAllSizesLabel)),
      sizes(sizeListId, this, this),
      nameCheck(std::make_unique<kwFieldNameValidation>(0, nullptr)) {
  addToCell(&defined, 2, 2, 3, 1);
  addToCell(&defaultPosition, 3, 3, 2, 1);
  label(kStartLineLabel, 3, 4);
  addToCell(&lineRow, 4, 4, 2, 1);
  label(kStartPositionLabel, 3, 5);
  addToCell(&positionRow, 4, 5, 2, 1);
  for (auto [row, number, spin, field, name] :
       {std::tuple{&lineRow, &lineNumber, &line, &lineField, &lineFieldName},
        std::tuple{&positionRow, &positionNumber, &position, &positionField, &positionFieldName}}) {
    row->addToCell(number, 1, 1);
    row->addToCell(spin, 2, 1);
    row->addToCell(field, 4, 1);
    row->addToCell(name, 5, 1);
    row->setColumnWidth(3, 12);
  }
  label(kWindowLinesLabel, 3, 6);
  addToCell(&lines, 4, 6);
  label(kWindowPositionsLabel, 3, 7);
  addToCell(&positions, 4, 7);
  addToCell(&reference, 2, 9, 2, 1);
  addToCell(&referenceName, 4, 9, 2, 1);
  addToCell(&noMessageLine, 2, 11, 2, 1);
  addToCell(&noRestoreCursor, 4, 11, 2, 1);
  addToCell(&all, 2, 12, 4, 1);
  addToCell(&sizes, 2, 14, 4, 1);
  sizes.setMinimumSize(ISize(360, 50));
  setColumnWidth(1, 10);
  setColumnWidth(2, 20);
  for (unsigned long r : {8ul, 10ul, 13ul}) setRowHeight(r, 10);
  fillBeyond(5, 14);
  for (ISpinButton* s : {&line, &position, &lines, &positions}) {
    s->setRange(1, 132);
    sizeSpin(*s, 3);
    relay.watch(s);
  }
  for (IComboBox* c : {&referenceName, &lineFieldName, &positionFieldName}) {
    c->setLimit(10);
    relay.watch(c);
  }
  // The size in use at first: the file's primary display size.
  size = record.primaryDisplaySize() ? 1 : 0;
  for (const std::string& name : namesOf(record.allWindowPositionFields())) {
    lineFieldName.addAsLast(IString(name));
    positionFieldName.addAsLast(IString(name));
  }
  relay.onSelect = [this](IWindow* c) {
    if (updating) return 0;
    choose(c);
    return 1;
  };
  relay.onLeave = [this](IWindow* c, Leave) {
    if (updating) return;
    for (ISpinButton* s : {&line, &position, &lines, &positions})
      if (c == s) spinEnded(*s);
    for (IComboBox* n : {&referenceName, &lineFieldName, &positionFieldName})
      if (c == n) writeName(*n);
  };
  show();
}

WindowPage::~WindowPage() = default;

ISpinButton& WindowPage::spin(unsigned long id) {
  return id == lineId ? line : id == positionId ? position : id == linesId ? lines : positions;
}

IRadioButton& WindowPage::radio(unsigned long id) {
  switch (id) {
    case definedId: return defined;
    case referenceId: return reference;
    case lineNumberId: return lineNumber;
    case lineFieldId: return lineField;
    case positionNumberId: return positionNumber;
    default: return positionField;
  }
}

IComboBox& WindowPage::names(unsigned long id) {
  return id == referenceNameId ? referenceName : id == lineFieldNameId ? lineFieldName : positionFieldName;
}

ICheckBox& WindowPage::box(unsigned long id) {
  return id == defaultPositionId ? defaultPosition : id == noMessageLineId ? noMessageLine : noRestoreCursor;
}

void WindowPage::enablePositionChoices(int on) {
  for (IRadioButton* r : {&lineNumber, &lineField, &positionNumber, &positionField}) r->enable(on != 0);
  line.enable(false);
  position.enable(false);
  lineFieldName.enable(false);
  positionFieldName.enable(false);
}

// The window information of the size as its WINDOW keyword gives it: a
// record name refers to another window; *DFT, numbers and program fields
// (with "&") define one here.
static void readWindowKeyword(_wdw_info_& w) {
  ND_Keyword* keyword = w.wdwKeyword;
  if (!keyword) return;
  uint8_t flags = static_cast<uint8_t>(w.wdwFlags & (WDW_NO_MSG_LINE | WDW_OWN_SIZE));
  int place = 0;
  for (ND_Parm* p = keyword->firstParm; p; p = p->next) {
    const std::string text = parameterText(p);
    if (place == 0 && (p->parmType == PAR_RECORD_NAME || p->parmType == PAR_REF_RECORD_NAME)) {
      std::snprintf(w.refName, sizeof w.refName, "%s", text.c_str());
      w.wdwFlags = flags;
      return;
    }
    if (place == 0 && !QryParmIsText(p) && p->parmValue.token == TK_STAR_DFT && p->parmType != PAR_WINDOW_LINE &&
        p->parmType != PAR_NUMBER) {
      flags |= WDW_DEFAULT_POS;
      place = 2;
      continue;
    }
    if (!QryParmIsText(p) && p->parmType != PAR_WINDOW_LINE && p->parmType != PAR_WINDOW_POS &&
        p->parmType != PAR_WINDOW_LINES && p->parmType != PAR_WINDOW_POSITIONS && p->parmType != PAR_NUMBER)
      continue;  // *NOMSGLIN, *NORSTCSR and the like
    const bool field = !text.empty() && text[0] == '&';
    const auto number = static_cast<int16_t>(p->parmValue.num16);
    switch (place++) {
      case 0:
        if (field) std::snprintf(w.lineField, sizeof w.lineField, "%s", text.c_str() + 1);
        else w.startLine = number, flags |= WDW_LINE_IS_NUMBER;
        break;
      case 1:
        if (field) std::snprintf(w.posField, sizeof w.posField, "%s", text.c_str() + 1);
        else w.startPos = number, flags |= WDW_POS_IS_NUMBER;
        break;
      case 2: w.wdwLines = number; break;
      case 3: w.wdwPositions = number; break;
      default: break;
    }
  }
  w.wdwFlags = static_cast<uint8_t>(flags | WDW_IS_DEFINITION);
}

void WindowPage::show() {
  updating = 1;
  info = record.windowInfo();
  for (_wdw_info_& each : info.window) {
    if (!each.wdwKeyword) each.wdwKeyword = record.findKeyword(TK_WINDOW);
    readWindowKeyword(each);
  }
  if (size > 1) size = 0;
  // Both sizes share one keyword: the size list shows only the primary one.
  if (info.sameWindow) size = record.primaryDisplaySize() ? 1 : 0;
  const _wdw_info_& w = info.window[size];
  referenceName.removeAll();
  for (const std::string& name : namesOf(record.allWindowDefinitionRecords(size)))
    if (name != record.name().str()) referenceName.addAsLast(IString(name));
  const bool here = (w.wdwFlags & WDW_IS_DEFINITION) != 0;
  const bool placed = here && !(w.wdwFlags & WDW_DEFAULT_POS);
  defined.select(here);
  reference.select(!here);
  defaultPosition.enable(here);
  defaultPosition.select(here && (w.wdwFlags & WDW_DEFAULT_POS));
  enablePositionChoices(placed ? 1 : 0);
  lineNumber.select(!placed || (w.wdwFlags & WDW_LINE_IS_NUMBER));
  lineField.select(placed && !(w.wdwFlags & WDW_LINE_IS_NUMBER));
  positionNumber.select(!placed || (w.wdwFlags & WDW_POS_IS_NUMBER));
  positionField.select(placed && !(w.wdwFlags & WDW_POS_IS_NUMBER));
  if (placed) {
    line.enable(lineNumber.isSelected());
    lineFieldName.enable(lineField.isSelected());
    position.enable(positionNumber.isSelected());
    positionFieldName.enable(positionField.isSelected());
  }
  if (w.startLine > 0) line.spinTo(w.startLine);
  if (w.startPos > 0) position.spinTo(w.startPos);
  if (w.wdwLines > 0) lines.spinTo(w.wdwLines);
  if (w.wdwPositions > 0) positions.spinTo(w.wdwPositions);
  for (IWindow* c : std::initializer_list<IWindow*>{&lines, &positions, &noMessageLine, &noRestoreCursor})
    c->enable(here);
  noMessageLine.select(here && (w.wdwFlags & WDW_NO_MSG_LINE));
  noRestoreCursor.select(here && (w.wdwFlags2 & WDW_NO_RESTORE_CURSOR));
  lineFieldName.setText(IString(fixedText(w.lineField, sizeof w.lineField)));
  positionFieldName.setText(IString(fixedText(w.posField, sizeof w.posField)));
  // A start from a field the record does not offer as a window position is
  // listed all the same, and said.
  if (placed) {
    const std::vector<std::string> offered = namesOf(record.allWindowPositionFields());
    for (auto [isNumber, name, list] :
         {std::tuple{(w.wdwFlags & WDW_LINE_IS_NUMBER) != 0, fixedText(w.lineField, sizeof w.lineField), &lineFieldName},
          std::tuple{(w.wdwFlags & WDW_POS_IS_NUMBER) != 0, fixedText(w.posField, sizeof w.posField), &positionFieldName}}) {
      if (isNumber || name.empty() || std::find(offered.begin(), offered.end(), name) != offered.end()) continue;
      if (list->locateText(IString(name)) == IBaseListControl::notFound) list->addAsLast(IString(name));
      showPageMessage(kMsgAttributeFieldUnknown, IString(name), record.name());
    }
  }
  referenceName.setText(IString(fixedText(w.refName, sizeof w.refName)));
  referenceName.enable(!here);
  all.enable(record.secondaryDisplaySizeDefined() != 0);
  fillSizeList();
  updating = 0;
}

// One entry per display size with a WINDOW keyword of its own, the primary
// size first, each showing the keyword as written; the size in use is
// selected.
void WindowPage::fillSizeList() {
  sizes.removeAll();
  sizeOfEntry.clear();
  const unsigned short primary = record.primaryDisplaySize() ? 1 : 0;
  for (unsigned short s : {primary, static_cast<unsigned short>(1 - primary)}) {
    if (s != primary && info.sameWindow) break;
    if (s != primary && info.window[s].wdwKeyword == info.window[primary].wdwKeyword) break;
    if (ND_Keyword* k = info.window[s].wdwKeyword) {
      const unsigned long item = sizes.addAsLast(KeywordNode(k).asText());
      sizeOfEntry.push_back(s);
      if (s == size) sizes.select(item);
    }
  }
}

void WindowPage::applyWindowInfo() {
  if (size > 1) return;
  record.stopHandlingNotifications();
  record.setWindowInfoForDSZ(size, &info.window[size]);
  record.handleNotifications();
  // The views hear of the window's new keyword.
  if (ND_Keyword* keyword = info.window[size].wdwKeyword) KeywordNode(keyword).notifyWithData(kKeywordChanged, keyword, 1);
  show();
}

void WindowPage::spinEnded(ISpinButton& s) {
  if (size > 1) return;
  _wdw_info_& w = info.window[size];
  int16_t* held = &s == &line ? &w.startLine : &s == &position ? &w.startPos : &s == &lines ? &w.wdwLines : &w.wdwPositions;
  const auto value = static_cast<short>(s.value());
  const auto delta = static_cast<short>(value - *held);
  if (!delta) return;
  clearPageMessage();
  UndoStep step;
  const unsigned short target = all.isEnabled() && all.isSelected() ? 99 : size;
  record.updateWindowDefinitionForDSZ(target, &s == &line ? delta : 0, &s == &position ? delta : 0,
                                      &s == &positions ? delta : 0, &s == &lines ? delta : 0);
  *held = value;
  show();
}

void WindowPage::choose(IWindow* c) {
  if (size > 1) return;
  _wdw_info_& w = info.window[size];
  UndoStep step;
  if (c == &defined && defined.isSelected() && !(w.wdwFlags & WDW_IS_DEFINITION)) {
    w.wdwFlags = static_cast<uint8_t>(w.wdwFlags | WDW_IS_DEFINITION | WDW_LINE_IS_NUMBER | WDW_POS_IS_NUMBER);
    w.wdwFlags = static_cast<uint8_t>(w.wdwFlags & ~WDW_DEFAULT_POS);
    if (w.startLine < 1) w.startLine = static_cast<int16_t>(line.value());
    if (w.startPos < 1) w.startPos = static_cast<int16_t>(position.value());
    if (w.wdwLines < 1) w.wdwLines = static_cast<int16_t>(lines.value());
    if (w.wdwPositions < 1) w.wdwPositions = static_cast<int16_t>(positions.value());
    applyWindowInfo();
  } else if (c == &reference && reference.isSelected()) {
    // A reference needs the name of another window record: the first one
    // offered when none is typed yet.
    referenceName.enable(true);
    IString typed = referenceName.text();
    if (!typed.strip().length() && referenceName.count()) referenceName.setText(referenceName.itemText(0));
    writeName(referenceName);
  } else if (c == &defaultPosition || c == &noMessageLine || c == &noRestoreCursor) {
    writeOption(*static_cast<ICheckBox*>(c));
  } else if (c == &sizes) {
    const unsigned long item = sizes.selection();
    if (item == IBaseListControl::notFound || item >= sizeOfEntry.size()) return;
    const unsigned short chosen = sizeOfEntry[item];
    if (chosen != size && chosen < 2) {
      size = chosen;
      show();
    }
  } else if ((c == &lineNumber || c == &positionNumber) && static_cast<IRadioButton*>(c)->isSelected()) {
    const bool isLine = c == &lineNumber;
    w.wdwFlags = static_cast<uint8_t>(w.wdwFlags | (isLine ? WDW_LINE_IS_NUMBER : WDW_POS_IS_NUMBER));
    if (isLine) w.startLine = static_cast<int16_t>(line.value());
    else w.startPos = static_cast<int16_t>(position.value());
    applyWindowInfo();
  } else if (c == &lineField || c == &positionField) {
    (c == &lineField ? lineFieldName : positionFieldName).enable(true);
    (c == &lineField ? line : position).enable(false);
    writeName(c == &lineField ? lineFieldName : positionFieldName);
  } else if (c == &referenceName || c == &lineFieldName || c == &positionFieldName) {
    writeName(*static_cast<IComboBox*>(c));
  }
}

// A record that refers to another window takes that window's place and
// size: its fields stay where they are inside it.
void WindowPage::takeReferencedWindow(const std::string& name) {
  FileNode file(record.designFile());
  std::string wanted = name;
  ND_Record* other = file.record(wanted.data());
  auto* own = reinterpret_cast<ND_Record*>(record.pnode());
  if (!other || other == own) return;
  const _wdw_info_& there = other->recWindow[size];
  const _wdw_info_& here = own->recWindow[size];
  line.spinTo(there.startLine);
  position.spinTo(there.startPos);
  lines.spinTo(there.wdwLines);
  positions.spinTo(there.wdwPositions);
  ApplyWdwDelta(record.designFile(), own, size, static_cast<short>(there.startLine - here.startLine),
                static_cast<short>(there.startPos - here.startPos), static_cast<short>(there.wdwLines - here.wdwLines),
                static_cast<short>(there.wdwPositions - here.wdwPositions));
  _wdw_info_& w = info.window[size];
  w.startLine = static_cast<int16_t>(line.value());
  w.startPos = static_cast<int16_t>(position.value());
  w.wdwLines = static_cast<int16_t>(lines.value());
  w.wdwPositions = static_cast<int16_t>(positions.value());
}

void WindowPage::writeOption(ICheckBox& box) {
  _wdw_info_& w = info.window[size];
  if (!(w.wdwFlags & WDW_IS_DEFINITION)) return;
  auto flag = [&w](uint8_t bit, bool on) { w.wdwFlags = static_cast<uint8_t>(on ? (w.wdwFlags | bit) : (w.wdwFlags & ~bit)); };
  const bool on = box.isSelected();
  if (&box == &defaultPosition) {
    flag(WDW_DEFAULT_POS, on);
    // A start given again takes the numbers shown, unless a field gives it.
    if (!on && !w.lineField[0]) flag(WDW_LINE_IS_NUMBER, true), w.startLine = static_cast<int16_t>(line.value());
    if (!on && !w.posField[0]) flag(WDW_POS_IS_NUMBER, true), w.startPos = static_cast<int16_t>(position.value());
  } else if (&box == &noMessageLine) {
    flag(WDW_NO_MSG_LINE, on);
  } else {
    w.wdwFlags2 = static_cast<uint8_t>(on ? (w.wdwFlags2 | WDW_NO_RESTORE_CURSOR) : (w.wdwFlags2 & ~WDW_NO_RESTORE_CURSOR));
  }
  clearPageMessage();
  UndoStep step;
  applyWindowInfo();
}

void WindowPage::writeName(IComboBox& list) {
  if (size > 1 || !list.isEnabled()) return;
  IString name = list.text();
  name.strip();
  name.upperCase();
  if (!name.length()) {
    showPageMessage(pagemsg::emptyName, name);
    showMarked(&list, true);
    return;
  }
  if (const unsigned long message = nameCheck->validate(name)) {
    showPageMessage(message, name);
    showMarked(&list, true);
    return;
  }
  clearPageMessage();
  showMarked(&list, false);
  _wdw_info_& w = info.window[size];
  const std::string text = name.str();
  if (&list == &referenceName) {
    if (fixedText(w.refName, sizeof w.refName) == text && !(w.wdwFlags & WDW_IS_DEFINITION)) return;
    std::snprintf(w.refName, sizeof w.refName, "%s", text.c_str());
    w.wdwFlags = static_cast<uint8_t>(w.wdwFlags & ~WDW_IS_DEFINITION);
    takeReferencedWindow(text);
  } else if (&list == &lineFieldName) {
    std::snprintf(w.lineField, sizeof w.lineField, "%s", text.c_str());
    w.wdwFlags = static_cast<uint8_t>(w.wdwFlags & ~WDW_LINE_IS_NUMBER);
  } else {
    std::snprintf(w.posField, sizeof w.posField, "%s", text.c_str());
    w.wdwFlags = static_cast<uint8_t>(w.wdwFlags & ~WDW_POS_IS_NUMBER);
  }
  UndoStep step;
  applyWindowInfo();
}

int WindowPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (id == kFullRefresh) show();
  if (id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged) {
    auto* keyword = data ? static_cast<ND_Keyword*>(data->data) : nullptr;
    if (keyword && keyword->token == TK_WINDOW) show();
  }
  return 1;
}

// ---- message subfile -------------------------------------------------------------

namespace {
constexpr unsigned long kMessageLineLabel = 11600, kMessageKeyLabel = 11601, kQueueLabel = 11602,
                        kControlQueueLabel = 11603, kQueueLengthLabel = 11604;
constexpr par_type kMessageLineKind = 57;
const char* const kQueueLengthTexts[] = {"", "OPM (10 bytes)", "ILE (276 bytes)"};
constexpr int kQueueLengths[] = {0, 10, 276};
}  // namespace

MessageSubfilePage::MessageSubfilePage(unsigned long pageId, IWindow* parent, RecordNode& subfile)
    : PropertyPage(pageId, parent),
      subfile(subfile),
      line(lineId, this, this),
      secondLine(secondLineId, this, this),
      second(secondBoxId, this, this, IRectangle(), pageText(kSecondSizeLabel)),
      controlQueue(controlQueueBoxId, this, this, IRectangle(), pageText(kControlQueueLabel)),
      keyField(keyFieldId, this, this),
      queueField(queueFieldId, this, this),
      controlField(controlQueueFieldId, this, this),
      queueLength(queueLengthId, this, this, IRectangle(), IComboBox::readOnlyDropDown),
      controlLength(controlQueueLengthId, this, this, IRectangle(), IComboBox::readOnlyDropDown) {
  if (ND_Record* related = subfile.relatedSFLCTL()) control = std::make_unique<RecordNode>(related);
  label(kMessageLineLabel, 2, 2);
  addToCell(&line, 4, 2);
  addToCell(&second, 6, 2);
  addToCell(&secondLine, 7, 2);
  label(kMessageKeyLabel, 2, 3);
  addToCell(&keyField, 4, 3);
  label(kQueueLabel, 2, 4);
  addToCell(&queueField, 4, 4);
  label(kQueueLengthLabel, 6, 4);
  addToCell(&queueLength, 7, 4);
  addToCell(&controlQueue, 2, 5);
  addToCell(&controlField, 4, 5);
  addToCell(&controlLength, 7, 5);
  setColumnWidth(3, 10);
  setColumnWidth(5, 12);
  fillBeyond(7, 5);
  for (ISpinButton* s : {&line, &secondLine}) {
    s->setRange(1, 27);
    sizeSpin(*s, 2);
    relay.watch(s);
  }
  for (IEntryField* e : {&keyField, &queueField, &controlField}) {
    e->setLimit(10);
    relay.watch(e);
  }
  for (IComboBox* c : {&queueLength, &controlLength})
    for (const char* text : kQueueLengthTexts) c->addAsLast(IString(text));
  relay.onSelect = [this](IWindow* c) {
    if (updating) return 0;
    UndoStep step;
    if (c == &second) {
      secondLine.enable(second.isSelected());
      makeSizeSpecific(this->subfile, TK_SFLMSGRCD, kMessageLineKind, static_cast<short>(secondLine.value()),
                         second.isSelected() ? 1 : 0);
      return 1;
    }
    if (c == &controlQueue) {
      if (!controlQueue.isSelected()) {
        if (RecordNode* ctl = controlRecord())
          if (ND_Field* f = findSFLPGMQField(*ctl)) {
            FieldNode field(f);
            field.deleteKeyword(field.findKeyword(TK_SFLPGMQ), nullptr);
          }
        controlField.setText(IString());
        controlLength.select(0);
      }
      controlField.enable(controlQueue.isSelected());
      controlLength.enable(controlQueue.isSelected());
      return 1;
    }
    if (c == &queueLength || c == &controlLength) {
      writeLength(*static_cast<IComboBox*>(c));
      return 1;
    }
    return 0;
  };
  relay.onLeave = [this](IWindow* c, Leave) {
    if (updating) return;
    if (c == &line || c == &secondLine) {
      UndoStep step;
      writeValueForSize(this->subfile, TK_SFLMSGRCD, kMessageLineKind, static_cast<short>(static_cast<ISpinButton*>(c)->value()),
                        c == &secondLine ? 1 : 0);
      return;
    }
    if (c == &keyField) applyMessageKeyField();
    if (c == &queueField) applyProgramQueueField(&this->subfile, queueField);
    if (c == &controlField) applyProgramQueueField(controlRecord(), controlField);
  };
  show();
}

MessageSubfilePage::~MessageSubfilePage() = default;

RecordNode* MessageSubfilePage::controlRecord() { return control.get(); }

void MessageSubfilePage::setSpinRanges() {
  // The first line lies within the display size it is for.
  const bool wide = subfile.primaryDisplaySize() != 0;
  line.setRange(1, wide ? 27 : 24);
  secondLine.setRange(1, wide ? 24 : 27);
}

void MessageSubfilePage::showLineNumber(ND_Keyword* lineKeyword) {
  showSizedCopy(subfile, lineKeyword, line, second, secondLine);
}

ND_Field* MessageSubfilePage::findSFLPGMQField(RecordNode& record) { return firstFieldWith(record, TK_SFLPGMQ); }

ND_Field* MessageSubfilePage::findSFLMSGKEYField() { return firstFieldWith(subfile, TK_SFLMSGKEY); }

void MessageSubfilePage::setQueueLength(RecordNode& record, int length) {
  ND_Field* f = findSFLPGMQField(record);
  if (!f) return;
  FieldNode field(f);
  ND_Keyword* queue = field.findKeyword(TK_SFLPGMQ);
  if (!queue) return;
  KeywordNode keyword(queue);
  keyword.stripParameters();
  if (length == 10 || length == 276) keyword.createParameter(static_cast<par_type>(18), static_cast<short>(length), 0);
  field.notifyParent(kKeywordChanged);
  field.notifyWithData(kKeywordChanged, queue, 1);
}

void MessageSubfilePage::writeLength(IComboBox& list) {
  IEntryField& beside = &list == &queueLength ? queueField : controlField;
  RecordNode* record = &list == &queueLength ? &subfile : controlRecord();
  if (!record || !beside.text().length()) return;
  const unsigned long at = list.selection();
  UndoStep step;
  setQueueLength(*record, at < std::size(kQueueLengths) ? kQueueLengths[at] : 0);
}

void MessageSubfilePage::applyMessageKeyField() { writeName(&subfile, TK_SFLMSGKEY, keyField); }

void MessageSubfilePage::applyProgramQueueField(RecordNode* record, IEntryField& nameControl) {
  writeName(record, TK_SFLPGMQ, nameControl);
}

void MessageSubfilePage::writeName(RecordNode* record, tokens token, IEntryField& e) {
  if (!record) return;
  ND_Field* f = token == TK_SFLMSGKEY ? findSFLMSGKEYField() : findSFLPGMQField(*record);
  if (!f) return;
  FieldNode field(f);
  UndoStep step;
  if (!writeCheckedName(field, e.text())) showMarked(&e, true);
  else showMarked(&e, false);
}

void MessageSubfilePage::show() {
  updating = 1;
  setSpinRanges();
  second.select(false);
  KeywordSequence copies;
  subfile.keywordsOfType(TK_SFLMSGRCD, copies);
  for (unsigned long i = 1; i <= copies.numberOfElements(); ++i) showLineNumber(copies.elementAt(i));
  second.enable(subfile.secondaryDisplaySizeDefined() != 0);
  secondLine.enable(second.isEnabled() && second.isSelected());
  auto showQueue = [](ND_Field* f, IEntryField& name, IComboBox* length) {
    name.setText(f ? FieldNode(f).name() : IString());
    if (!length) return;
    length->select(0);
    if (ND_Keyword* queue = f ? FieldNode(f).findKeyword(TK_SFLPGMQ) : nullptr)
      if (queue->firstParm)
        for (unsigned long i = 1; i < std::size(kQueueLengths); ++i)
          if (queue->firstParm->parmValue.num16 == kQueueLengths[i]) length->select(i);
  };
  showQueue(findSFLMSGKEYField(), keyField, nullptr);
  showQueue(findSFLPGMQField(subfile), queueField, &queueLength);
  showQueue(controlRecord() ? findSFLPGMQField(*controlRecord()) : nullptr, controlField, &controlLength);
  controlQueue.select(controlField.text().length() > 0);
  controlQueue.enable(controlRecord() != nullptr);
  controlField.enable(controlQueue.isSelected());
  controlLength.enable(controlQueue.isSelected());
  updating = 0;
}

int MessageSubfilePage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData*) {
  if (id == kFullRefresh || id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged) show();
  return 1;
}

// ---- window border -----------------------------------------------------------------

LookKeywordListPage::LookKeywordListPage(unsigned long pageId, IWindow* parent, AnyNode& node, tokens token)
    : KeywordListPage(pageId, parent, node, token) {
  attributeGroup = std::make_unique<PageButtonGroupToolBar>(*this, 1);
}

void LookKeywordListPage::placeLook(unsigned long row) {
  label(kColorsLabel, 2, row);
  colors = new PageColorButtons(717, *this, true);
  owned.emplace_back(colors);
  addToCell(colors, 2, row + 1, 5, 1);
  addToCell(attributeGroup.get(), 2, row + 2, 5, 1);
}

void LookKeywordListPage::enableFlyOverHelp(int on) {
  KeywordListPage::enableFlyOverHelp(on);
  if (colors) colors->enableTooltips(on);
}

short LookKeywordListPage::latched() const { return colors->getLatchedButton(); }

void LookKeywordListPage::latch(short code) {
  colors->refreshButtons(code);
}

WindowBorderPage::WindowBorderPage(IWindow* parent, AnyNode& node)
    : LookKeywordListPage(pageid::windowBorder, parent, node, TK_WDWBORDER),
      ownCharacters(charactersId, this, this, IRectangle(), pageText(kBorderCharactersLabel)) {
  placeLook(2);
  addToCell(&ownCharacters, 2, 5);
  // Top left, top, top right, left, right, bottom left, bottom, bottom right.
  auto* grid = new IMultiCellCanvas(kwWidget::nextWindowId(), this, this);
  owned.emplace_back(grid);
  static const unsigned long ids[] = {702, 703, 704, 715, 705, 708, 707, 706};
  static const unsigned long cells[][2] = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};
  for (unsigned i = 0; i < 8; ++i) {
    auto entry = std::make_unique<IEntryField>(ids[i], grid, this);
    entry->setLimit(1);
    entry->setMinimumSize(ISize(24, entry->font().maxCharHeight() + 6));
    grid->addToCell(entry.get(), cells[i][0], cells[i][1]);
    chars.push_back(std::move(entry));
  }
  // The entries keep their size; the rest of the row stays empty.
  for (unsigned long column = 1; column <= 3; ++column) grid->setColumnWidth(column, 28);
  grid->setColumnWidth(4, 0, true);
  addToCell(grid, 2, 6);
  placeList(8);
  relay.onSelect = [this](IWindow* control) {
    clearPageMessage();
    if (control == &keywords) {
      showBorder(keywords.selection());
      updateControlStates();
      return 1;
    }
    if (control == &ownCharacters) enableCharacters(ownCharacters.isSelected());
    const bool handled = control == &ownCharacters;
    if (handled) updateControlStates();
    return handled ? 1 : 0;
  };
  relay.onEdit = [this](IWindow* control) {
    for (const auto& entry : chars)
      if (entry.get() == control) {
        clearPageMessage();
        updateControlStates();
        return 1;
      }
    return 0;
  };
  enableCharacters(0);
  setDefaultCharacters();
  fill();
}

void WindowBorderPage::setDefaultCharacters() {
  for (unsigned i = 0; i < 8; ++i) chars[i]->setText(IString(std::string(1, defaultCharacters[i])));
}

IString WindowBorderPage::entryText(ND_Keyword* keyword) {
  // The keyword as the source writes it, its values by name.
  static const char* const names[] = {"BLU", "RED", "PNK", "GRN", "TRQ", "YLW", "WHT"};
  _wdw_bdr_ border;
  KeywordNode(keyword).windowBorderInfo(border);
  std::string text;
  if (border.color >= 1 && border.color <= 7) text += std::string("(*COLOR ") + names[border.color - 1] + ")";
  if (border.attributes) {
    std::string attributes;
    // By name, as the source lists them.
    std::vector<AttributeButtonBar::Box> byName = ButtonGroupToolBar::displayAttributes();
    std::sort(byName.begin(), byName.end(), [](const auto& a, const auto& b) { return std::strcmp(a.name, b.name) < 0; });
    for (const auto& box : byName)
      if (border.attributes & box.bit) attributes += std::string(attributes.empty() ? "" : " ") + box.name;
    text += (text.empty() ? "" : " ") + std::string("(*DSPATR ") + attributes + ")";
  }
  if (border.chars[0]) text += (text.empty() ? "" : " ") + std::string("(*CHAR '") + std::string(border.chars, 8) + "')";
  // The indicators and the name as the model writes them.
  const std::string written = KeywordNode(keyword).asText().c_str();
  const size_t open = written.find('(');
  return IString((open == std::string::npos ? written + "(" : written.substr(0, open + 1)) + text + ")");
}


void WindowBorderPage::enableCharacters(int on) {
  for (const auto& entry : chars) entry->enable(on != 0);
}

void WindowBorderPage::showBorder(unsigned long at) {
  if (at == IBaseListControl::notFound || at >= sequence.size()) return;
  applyFlyOverSetting();
  _wdw_bdr_ border;
  KeywordNode(sequence[at]).windowBorderInfo(border);
  const bool own = border.chars[0] != 0;
  ownCharacters.select(own);
  enableCharacters(own ? 1 : 0);
  if (own)
    for (unsigned i = 0; i < 8; ++i) chars[i]->setText(IString(std::string(1, border.chars[i])));
  else
    setDefaultCharacters();
  attributeGroup->setValue(border.attributes);
  latch(border.color > 0 ? border.color : 0);
}

_wdw_bdr_ WindowBorderPage::collectBorder() const {
  _wdw_bdr_ border;
  border.attributes = attributeGroup->value();
  border.color = latched();
  if (ownCharacters.isSelected())
    for (unsigned i = 0; i < 8; ++i) {
      const IString text = chars[i]->text();
      border.chars[i] = text.length() ? text.c_str()[0] : ' ';
    }
  return border;
}

int WindowBorderPage::specified() const { return ownCharacters.isSelected() || lookChosen(); }

void WindowBorderPage::updateControlStates() {
  const bool border = specified() != 0;
  const bool chosen = selectedKeyword() != nullptr;
  add.enable(border);
  change.enable(border && !sequence.empty() && chosen);
  remove.enable(chosen);
  indicators.enable(chosen);
}

int WindowBorderPage::mayWrite(unsigned long) { return specified(); }

void WindowBorderPage::writeValue(ND_Keyword* keyword, int) { KeywordNode(keyword).setWindowBorderInfo(collectBorder()); }

// ---- window title ------------------------------------------------------------------

namespace {
constexpr unsigned long kNoTitleText = 24019;
}  // namespace

WindowTitlePage::WindowTitlePage(IWindow* parent, RecordNode& record)
    : LookKeywordListPage(pageid::windowTitle, parent, record, TK_WDWTITLE),
      record(record),
      hasTitle(titleId, this, this, IRectangle(), pageText(kTitleLabel)),
      sourceRow(kwWidget::nextWindowId(), this, this),
      byText(byTextId, &sourceRow, this, IRectangle(), pageText(kTitleTextLabel)),
      byField(byFieldId, &sourceRow, this, IRectangle(), pageText(kTitleFieldLabel)),
      textEntry(textId, &sourceRow, this),
      fieldList(fieldId, &sourceRow, this, IRectangle(), IComboBox::dropDown) {
  addToCell(&hasTitle, 2, 2);
  sourceRow.addToCell(&byText, 1, 1);
  sourceRow.addToCell(&textEntry, 2, 1);
  sourceRow.addToCell(&byField, 1, 2);
  sourceRow.addToCell(&fieldList, 2, 2);
  sourceRow.setColumnWidth(2, 0, true);
  addToCell(&sourceRow, 2, 3, 5, 1);
  textEntry.setLimit(128);
  fieldList.setLimit(10);
  for (void* f = QryFirst(record.pnode(), NT_FIELD); f; f = QryNxt(f)) {
    FieldNode each(static_cast<ND_Field*>(f));
    if (each.fieldUsage() == 'P' && each.name().length()) fieldList.addAsLast(each.name());
  }
  relay.watch(&textEntry);
  relay.watch(&fieldList);
  placeLook(4);
  // Alignment and placement, each one of a group of its own.
  struct Row {
    unsigned long labelId;
    std::vector<std::pair<unsigned long, const char*>> buttons;
    std::vector<std::unique_ptr<IRadioButton>>* made;
    unsigned long line;
  };
  const Row rows[] = {{kAlignLabel, {{0, nullptr}, {689, "*LEFT"}, {690, "*CENTER"}, {691, "*RIGHT"}}, &aligns, 7},
                      {kPlaceLabel, {{0, nullptr}, {693, "*TOP"}, {694, "*BOTTOM"}}, &places, 8}};
  for (const Row& r : rows) {
    label(r.labelId, 2, r.line);
    auto* group = new IMultiCellCanvas(kwWidget::nextWindowId(), this, this);
    owned.emplace_back(group);
    unsigned long column = 1;
    for (const auto& [id, name] : r.buttons) {
      auto button = std::make_unique<IRadioButton>(id ? id : kwWidget::nextWindowId(), group, this, IRectangle(),
                                                   name ? IString(name) : pageText(kDefaultLabel));
      group->addToCell(button.get(), column++, 1);
      r.made->push_back(std::move(button));
    }
    addToCell(group, 3, r.line, 4, 1);
  }
  placeList(10);
  relay.onSelect = [this](IWindow* control) {
    clearPageMessage();
    if (control == &keywords) {
      showTitle(keywords.selection());
      updateControlStates();
      return 1;
    }
    if (control == &hasTitle || control == &byText || control == &byField) enableSource();
    bool handled = control == &hasTitle || control == &byText || control == &byField;
    for (const auto* group : {&aligns, &places})
      for (const auto& button : *group) handled = handled || button.get() == control;
    if (handled) updateControlStates();
    return handled ? 1 : 0;
  };
  relay.onLeave = [this](IWindow* control, Leave) {
    if (control == &textEntry || control == &fieldList) {
      lastCheck = check(control);
      updateControlStates();
    }
  };
  resetFormatting();
  byText.select();
  enableSource();
  fill();
}

void WindowTitlePage::resetFormatting() {
  align(defaultAlign);
  place(defaultPlace);
  latch(0);
  attributeGroup->clear();
}

void WindowTitlePage::align(Align a) { aligns[static_cast<size_t>(a)]->select(); }
void WindowTitlePage::place(Place p) { places[static_cast<size_t>(p)]->select(); }

WindowTitlePage::Align WindowTitlePage::alignment() const {
  for (size_t i = 0; i < aligns.size(); ++i)
    if (aligns[i]->isSelected()) return static_cast<Align>(i);
  return defaultAlign;
}

WindowTitlePage::Place WindowTitlePage::placement() const {
  for (size_t i = 0; i < places.size(); ++i)
    if (places[i]->isSelected()) return static_cast<Place>(i);
  return defaultPlace;
}

void WindowTitlePage::enableSource() {
  const bool on = hasTitle.isSelected();
  byText.enable(on);
  byField.enable(on);
  textEntry.enable(on && byText.isSelected());
  fieldList.enable(on && byField.isSelected());
}

void WindowTitlePage::showTitle(unsigned long at) {
  if (at == IBaseListControl::notFound || at >= sequence.size()) return;
  applyFlyOverSetting();
  _wdw_ttl_ shown;
  KeywordNode(sequence[at]).windowTitleInfo(shown, reinterpret_cast<ND_Record*>(record.pnode()));
  const bool any = shown.fromField || shown.text[0];
  hasTitle.select(any);
  byField.select(shown.fromField != 0);
  byText.select(!shown.fromField);
  textEntry.setText(shown.fromField ? IString() : IString(shown.text));
  fieldList.setText(shown.fromField ? IString(shown.fieldName) : IString());
  enableSource();
  attributeGroup->setValue(shown.attributes);
  latch(shown.color > 0 ? shown.color : 0);
  align(shown.left ? left : shown.center ? center : shown.right ? right : defaultAlign);
  place(shown.top ? top : shown.bottom ? bottom : defaultPlace);
  lastCheck = 0;
}

unsigned long WindowTitlePage::check(IWindow* control) {
  clearPageMessage();
  if (control == &textEntry) {
    if (!textEntry.text().length()) {
      showPageMessage(kNoTitleText);
      return kNoTitleText;
    }
    return 0;
  }
  if (control != &fieldList) return 0;
  IString name = fieldList.text();
  name.strip();
  if (!name.length()) {
    showPageMessage(pagemsg::emptyName);
    return pagemsg::emptyName;
  }
  name.upperCase();
  unsigned message = 0;
  if (ND_Field* first = record.field(0)) {
    FieldNode any(first);
    if (!any.isNameValid(name, &message) && !message) message = pagemsg::emptyName;
  }
  if (message) {
    showPageMessage(message, name);
    return message;
  }
  fieldList.setText(name);
  // A field the record does not have yet is offered and announced; the
  // title written makes it.
  if (fieldList.locateText(name) == IBaseListControl::notFound) {
    fieldList.addAsLast(name);
    showPageMessage(kNewTitleField, name);
  }
  return 0;
}

int WindowTitlePage::specified() {
  const bool titled = hasTitle.isSelected() &&
                      ((byField.isSelected() && lastCheck == 0 && fieldList.text().length()) ||
                       (byText.isSelected() && textEntry.text().length()));
  return titled || alignment() != defaultAlign || placement() != defaultPlace || lookChosen();
}

void WindowTitlePage::updateControlStates() {
  const bool title = specified() != 0;
  const bool chosen = selectedKeyword() != nullptr;
  add.enable(title);
  change.enable(title && !sequence.empty() && chosen);
  remove.enable(chosen);
  indicators.enable(chosen);
}

int WindowTitlePage::mayWrite(unsigned long) {
  if (hasTitle.isSelected() && check(byText.isSelected() ? static_cast<IWindow*>(&textEntry) : &fieldList)) return 0;
  return specified();
}

void WindowTitlePage::readTitle(_wdw_ttl_& title) {
  title = _wdw_ttl_();
  if (hasTitle.isSelected()) {
    if (byField.isSelected()) {
      IString name = fieldList.text();
      name.strip();
      name.upperCase();
      title.fromField = 1;
      std::snprintf(title.fieldName, sizeof title.fieldName, "%s", name.c_str());
    } else {
      std::snprintf(title.text, sizeof title.text, "%s", textEntry.text().c_str());
    }
  }
  const Align a = alignment();
  title.left = a == left;
  title.right = a == right;
  title.center = a == center;
  title.bottom = placement() == bottom;
  title.top = placement() == top;
  title.color = latched();
  title.attributes = attributes().value();
}

void WindowTitlePage::writeValue(ND_Keyword* keyword, int) {
  _wdw_ttl_ title;
  readTitle(title);
  if (hasTitle.isSelected() && title.fromField) {
    const std::string name = title.fieldName;
    if (!QryFldPtr(record, const_cast<char*>(name.c_str()))) {
      // A character program-to-system field as wide as the window's
      // title line can show.
      const unsigned long width = record.windowWidth(record.primaryDisplaySize());
      const short length = static_cast<short>(width > 2 && width < 133 ? width - 2 : 30);
      FieldNode made(nullptr);
      if (ND_Field* f = made.createFieldNode(record, FT_CHARACTER, 'P', ' ', length, 0))
        std::snprintf(f->fieldName, sizeof f->fieldName, "%s", name.c_str());
    }
  }
  KeywordNode(keyword).setWindowTitleInfo(title);
}

IString WindowTitlePage::entryText(ND_Keyword* keyword) {
  _wdw_ttl_ shown;
  KeywordNode(keyword).windowTitleInfo(shown, reinterpret_cast<ND_Record*>(record.pnode()));
  std::string text = shown.fromField ? std::string("(*TEXT &") + shown.fieldName + ")"
                                     : std::string("(*TEXT '") + shown.text + "')";
  if (shown.left) text += " *LEFT";
  if (shown.center) text += " *CENTER";
  if (shown.right) text += " *RIGHT";
  if (shown.top) text += " *TOP";
  if (shown.bottom) text += " *BOTTOM";
  const std::string written = KeywordNode(keyword).asText().c_str();
  const size_t open = written.find('(');
  return IString((open == std::string::npos ? written + "(" : written.substr(0, open + 1)) + text + ")");
}

// ---- column headings -----------------------------------------------------------

DatabaseFieldPage::DatabaseFieldPage(IWindow* parent, FieldNode& field)
    : PropertyPage(pageid::databaseField, parent),
      field(field),
      headings(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(boxTextId)) {
  addToCell(&headings, 2, 2, 3, 1);
  relay.watch(&headings);
  for (int n = 0; n < 3; ++n) {
    label(firstLineTextId + static_cast<unsigned long>(n), 2, static_cast<unsigned long>(n) + 3);
    auto entry = std::make_unique<IEntryField>(kwWidget::nextWindowId(), this, this);
    entry->setLimit(lineLimit);
    entry->setMinimumSize(ISize(static_cast<long>(lineLimit) * 9 + 16, entry->minimumSize().height()));
    addToCell(entry.get(), 4, static_cast<unsigned long>(n) + 3);
    relay.watch(entry.get());
    lines.push_back(std::move(entry));
  }
  setColumnWidth(3, 10);
  fillBeyond(4, 5);
  relay.onSelect = [this](IWindow* control) {
    if (control != &headings || updating) return 0;
    const bool on = headings.isSelected();
    for (auto& entry : lines) entry->enable(on);
    if (on) {
      // A new heading starts with the field's name when nothing is typed.
      if (typedLines().empty()) lines[0]->setText(this->field.name());
      write();
    } else if (keyword()) {
      updating = 1;
      {
        UndoStep step;
        this->field.deleteKeywords(TK_PF_COLHDG);
      }
      updating = 0;
    }
    return 1;
  };
  relay.onLeave = [this](IWindow* control, Leave) {
    if (updating || control == &headings || !headings.isSelected()) return;
    write();
  };
  show();
}

ND_Keyword* DatabaseFieldPage::keyword() { return field.findKeyword(TK_PF_COLHDG); }

std::vector<std::string> DatabaseFieldPage::typedLines() {
  std::vector<std::string> out;
  for (auto& entry : lines) out.push_back(entry->text().str());
  while (!out.empty() && out.back().find_first_not_of(' ') == std::string::npos) out.pop_back();
  return out;
}

int DatabaseFieldPage::write() {
  if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->clearMessage();
  const std::vector<std::string> wanted = typedLines();
  if (wanted.empty()) {
    if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->showMessage(kMsgHeadingRequired);
    return 0;
  }
  // The source form of each line: quoted, apostrophes doubled.
  std::vector<std::string> quoted;
  for (const std::string& text : wanted) {
    std::string q = "'";
    for (const char c : text) q += c == '\'' ? std::string("''") : std::string(1, c);
    quoted.push_back(q + "'");
  }
  if (ND_Keyword* now = keyword()) {
    std::vector<std::string> held;
    for (ND_Parm* p = now->firstParm; p; p = p->next) held.push_back(parameterText(p));
    if (held == quoted) return 1;
  }
  updating = 1;
  {
    UndoStep step;
    if (keyword()) field.deleteKeywords(TK_PF_COLHDG);
    if (ND_Keyword* made = field.createKeyword(TK_PF_COLHDG, 0, nullptr, 1)) {
      KeywordNode node(made);
      for (const std::string& text : quoted) node.createParameter(static_cast<par_type>(PAR_CHAR_LITERAL), text.c_str(), 0);
      // One notice once the keyword is whole.
      field.notifyWithData(changeid::kKeywordChanged, made, 1);
    }
  }
  updating = 0;
  show();
  return 1;
}

void DatabaseFieldPage::show() {
  updating = 1;
  ND_Keyword* now = keyword();
  headings.select(now != nullptr);
  ND_Parm* p = now ? now->firstParm : nullptr;
  for (auto& entry : lines) {
    // The literal's text: without its quotes, doubled apostrophes single.
    std::string held = p ? parameterText(p) : std::string();
    if (held.size() >= 2 && held.front() == '\'' && held.back() == '\'') held = held.substr(1, held.size() - 2);
    std::string text;
    for (size_t i = 0; i < held.size(); ++i) {
      text += held[i];
      if (held[i] == '\'' && i + 1 < held.size() && held[i + 1] == '\'') ++i;
    }
    entry->setText(IString(text));
    entry->enable(now != nullptr);
    if (p) p = p->next;
  }
  updating = 0;
}

int DatabaseFieldPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (updating) return 1;
  if (id == kFullRefresh) show();
  if (id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged) {
    auto* changed = data ? static_cast<ND_Keyword*>(data->data) : nullptr;
    if (!changed || changed->token == TK_PF_COLHDG) show();
  }
  return 1;
}

// ---- validity checks -----------------------------------------------------------

namespace {

constexpr par_type kValueCharacter = 6, kValueNumber = 15, kValueOperator = 13;
// CHKMSGID's identifier, its qualified file and the field of message data.
constexpr par_type kMessageIdKind = 19, kMessageFileKind = 31, kMessageDataKind = 68;
constexpr unsigned long kMessageLibraryText = 11711, kMessageFileText = 11712, kMessageDataText = 11713;
const char* const kModulusValues[] = {"M10", "M10F", "M11", "M11F"};
const char* const kNameValues[] = {"VN", "VNE"};
const char* const kSingleValues[] = {"AB", "ME", "MF"};

// The live keywords of the field with the token, in order.
std::vector<ND_Keyword*> liveKeywordsOf(FieldNode& field, tokens token) {
  std::vector<ND_Keyword*> out;
  const auto mapped = static_cast<uint16_t>(MapKwdID(DDSModel::filePtr(), token));
  for (ND_Keyword* k = static_cast<ND_Field*>(field)->fieldKeywords; k; k = k->next)
    if (k->token == mapped && !(k->nodeFlags & ND_DROPPED)) out.push_back(k);
  return out;
}

// The name of a keyword's value token ("" for a text or number).
std::string tokenNameOf(const ND_Keyword* keyword, const ND_Parm* p) {
  if (!p || QryParmIsText(p) || (p->parmType != PAR_SPECIAL_VALUE && p->parmType != PAR_TOKEN)) return std::string();
  const char* name = keywordValueName(static_cast<tokens>(keyword->token), p->parmValue.token);
  return name ? name : "";
}

// The values typed in an entry: quoted literals (doubled apostrophes kept)
// or words between blanks.
std::vector<std::string> splitValues(const std::string& text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = i;
    if (text[i] == '\'') {
      end = i + 1;
      while (end < text.size()) {
        if (text[end] == '\'' && end + 1 < text.size() && text[end + 1] == '\'') end += 2;
        else if (text[end] == '\'') break;
        else ++end;
      }
      end = std::min(end + 1, text.size());
    } else {
      while (end < text.size() && text[end] != ' ') ++end;
    }
    out.push_back(text.substr(i, end - i));
    i = end;
  }
  return out;
}

int indexOf(const std::string& name, const char* const* names, int count) {
  for (int i = 0; i < count; ++i)
    if (name == names[i]) return i;
  return -1;
}

}  // namespace

ValidityCheckingPage::Enabling ValidityCheckingPage::enabling(unsigned fieldType, bool physical, const Holding& held) {
  Enabling on;
  const bool ranges = fieldType != FT_FLOAT_SINGLE && fieldType != FT_FLOAT_DOUBLE &&
                      !(physical && fieldType >= FT_HEXADECIMAL && fieldType <= FT_TIMESTAMP);
  const bool doubleByte = fieldType == FT_GRAPHIC || fieldType == FT_DBCS_CAPABLE;
  on.comp = on.range = on.values = ranges;
  on.modulus = on.name = !doubleByte;
  // Values in checks a range does not allow do not count.
  const bool comp = ranges && held.comp, range = ranges && held.range, values = ranges && held.values;
  if (!doubleByte) {
    on.modulus = !held.name && !values;
    on.name = !comp && !range && !held.modulus && !values;
  }
  if (ranges) {
    on.comp = !held.name && !values && !range;
    on.range = !held.name && !values && !comp;
    on.values = !held.name && !comp && !range && !held.modulus;
  }
  on.message = comp || range || values || held.name || held.modulusMessage;
  return on;
}

ValidityCheckingPage::ValidityCheckingPage(IWindow* parent, FieldNode& field)
    : PropertyPage(pageid::validityChecking, parent),
      field(field),
      modulus(kwWidget::nextWindowId(), this, this, IRectangle(), IComboBox::readOnlyDropDown),
      nameCheck(kwWidget::nextWindowId(), this, this, IRectangle(), IComboBox::readOnlyDropDown),
      compOp(kwWidget::nextWindowId(), this, this, IRectangle(), IComboBox::readOnlyDropDown),
      compEntry(kwWidget::nextWindowId(), this, this),
      valuesEntry(kwWidget::nextWindowId(), this, this),
      messageEntry(kwWidget::nextWindowId(), this, this),
      messageLibraryEntry(kwWidget::nextWindowId(), this, this),
      messageFileEntry(kwWidget::nextWindowId(), this, this),
      messageData(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kMessageDataText)),
      messageDataList(kwWidget::nextWindowId(), this, this, IRectangle(), IComboBox::dropDown) {
  for (int n = 0; n < 3; ++n) {
    auto box = std::make_unique<ICheckBox>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                           pageText(firstTextId + static_cast<unsigned long>(n)));
    addToCell(box.get(), 2 + static_cast<unsigned long>(n) * 2, 2);
    relay.watch(box.get());
    singles.push_back(std::move(box));
  }
  const auto none = pageText(firstTextId + 10);
  modulus.addAsLast(none);
  for (const char* v : kModulusValues) modulus.addAsLast(IString(v));
  nameCheck.addAsLast(none);
  for (const char* v : kNameValues) nameCheck.addAsLast(IString(v));
  compOp.addAsLast(none);
  for (unsigned code = 0; const char* v = relationalOperatorName(code); ++code) compOp.addAsLast(IString(v));
  label(firstTextId + 3, 2, 4);
  addToCell(&modulus, 4, 4);
  label(firstTextId + 4, 2, 5);
  addToCell(&nameCheck, 4, 5);
  label(firstTextId + 5, 2, 7);
  addToCell(&compOp, 4, 7);
  addToCell(&compEntry, 8, 7);
  label(firstTextId + 6, 2, 8);
  // The two ends over one pair component: each GUI checks its value
  // against the field's kind, length and decimals and gives its source form.
  range = std::make_unique<kwPairComponent>(nullptr, kwPosition{1});
  lowText = new kwTextControl(this, 4, 8);
  highText = new kwTextControl(this, 8, 8);
  lowGui = new kwRANGE_ParameterGui(range.get(), lowText, nullptr, new kwQuoteConverter(1));
  highGui = new kwRANGE_ParameterGui(range.get(), highText, nullptr, new kwQuoteConverter(1));
  range->addGuiAt(0, lowGui);
  range->addGuiAt(1, highGui);
  for (kwTextControl* t : {lowText, highText}) t->setLength(255, 10);
  range->place();
  label(firstTextId + 7, 6, 8);
  label(firstTextId + 8, 2, 9);
  addToCell(&valuesEntry, 4, 9, 5, 1);
  label(firstTextId + 9, 2, 11);
  addToCell(&messageEntry, 4, 11);
  label(kMessageLibraryText, 2, 12);
  addToCell(&messageLibraryEntry, 4, 12);
  label(kMessageFileText, 6, 12);
  addToCell(&messageFileEntry, 8, 12);
  addToCell(&messageData, 2, 13, 2, 1);
  addToCell(&messageDataList, 4, 13);
  messageEntry.setLimit(7);
  messageLibraryEntry.setLimit(10);
  messageFileEntry.setLimit(10);
  // The message data is a field of the record.
  RecordNode record(reinterpret_cast<ND_Record*>(field.parentNode()), nullptr, nullptr, 0);
  for (unsigned i = 0; i < record.numberOfFields(); ++i)
    if (record.namedField(i) != static_cast<ND_Field*>(field))
      messageDataList.addAsLast(IString::strip(record.namedFieldName(i)));
  for (IEntryField* e : {&compEntry, &rangeLow(), &rangeHigh(), &valuesEntry})
    e->setMinimumSize(ISize(170, e->minimumSize().height()));
  valuesEntry.setMinimumSize(ISize(400, valuesEntry.minimumSize().height()));
  for (IWindow* w : std::initializer_list<IWindow*>{&modulus, &nameCheck, &compOp, &compEntry, &rangeLow(), &rangeHigh(),
                                                    &valuesEntry, &messageEntry, &messageLibraryEntry,
                                                    &messageFileEntry, &messageData, &messageDataList})
    relay.watch(w);
  setColumnWidth(3, 10);
  setColumnWidth(5, 10);
  setColumnWidth(7, 10);
  fillBeyond(8, 13);
  relay.onSelect = [this](IWindow* control) {
    if (updating) return 0;
    if (control == &messageData || control == &messageDataList) {
      // A message not complete yet keeps what is typed.
      if (!writeMessage()) {
        applyEnabling();
        return 1;
      }
    } else if (control == &compOp) {
      if (compOp.selection() == 0 || compEntry.text().length() > 0)
        writeValues(TK_PF_COMP, compOp.selection() == 0 ? std::vector<std::string>() : splitValues(compEntry.text().str()), 1);
    } else {
      writeCheck();
    }
    show();
    return 1;
  };
  relay.onLeave = [this](IWindow* control, Leave) {
    if (updating) return;
    if (control == &compEntry && compOp.selection() > 0) {
      writeValues(TK_PF_COMP, splitValues(compEntry.text().str()), 1);
    } else if (control == &rangeLow() || control == &rangeHigh()) {
      // One end given so far, or a new range refused: what is typed stays.
      if (!writeRange(control == &rangeLow() ? lowGui : highGui)) return;
    } else if (control == &valuesEntry) {
      writeValues(TK_PF_VALUES, splitValues(valuesEntry.text().str()), 0);
    } else if (control == &messageEntry || control == &messageLibraryEntry || control == &messageFileEntry ||
               control == &messageDataList) {
      if (!writeMessage()) return;
    } else {
      return;
    }
    show();
  };
  show();
}

ValidityCheckingPage::~ValidityCheckingPage() = default;

IEntryField& ValidityCheckingPage::rangeLow() { return *lowText->entry(); }
IEntryField& ValidityCheckingPage::rangeHigh() { return *highText->entry(); }

void ValidityCheckingPage::bindRange() {
  const std::vector<ND_Keyword*> now = liveKeywordsOf(field, TK_PF_RANGE);
  // The page may be shown for another field of the set: the checks follow
  // the field shown now.
  ND_Field* shown = field;
  for (kwRANGE_ParameterGui* g : {lowGui, highGui}) {
    g->setField(shown);
    g->setHexadecimalValidation(new kwHexStringValidation(shown->length > 0 ? static_cast<unsigned>(shown->length) : 0, 2));
  }
  range->setKeyword(nullptr);
  rangeKeyword.reset();
  if (!now.empty()) {
    rangeKeyword = std::make_unique<KeywordNode>(now[0]);
    range->setKeyword(rangeKeyword.get());
    range->load(nullptr);
  } else {
    // No range: both ends empty.
    rangeLow().setText(IString());
    rangeHigh().setText(IString());
  }
}

int ValidityCheckingPage::writeRange(kwRANGE_ParameterGui* left) {
  PropertiesWindow* w = PropertiesWindow::propWindow();
  if (w) w->clearMessage();
  // The keyword bound may have gone or been replaced meanwhile (by another
  // page or the source) without this page being shown again.
  const std::vector<ND_Keyword*> now = liveKeywordsOf(field, TK_PF_RANGE);
  ND_Keyword* live = now.empty() ? nullptr : now[0];
  if (!rangeKeyword || static_cast<ND_Keyword*>(*rangeKeyword) != live) {
    range->setKeyword(nullptr);
    rangeKeyword.reset(live ? new KeywordNode(live) : nullptr);
    range->setKeyword(rangeKeyword.get());
  }
  const bool lowGiven = IString::strip(rangeLow().text()).length() > 0;
  const bool highGiven = IString::strip(rangeHigh().text()).length() > 0;
  updating = 1;
  if (rangeKeyword) {
    if (!lowGiven && !highGiven) {
      UndoStep step;
      field.deleteKeywords(TK_PF_RANGE);
    } else if (!lowGiven || !highGiven) {
      // An end cleared: the range goes once the other is cleared too.
      updating = 0;
      return 0;
    } else {
      // The end left is checked and written by its GUI; a refused value
      // leaves the keyword as it was and comes back as stored, the message
      // naming the value refused.
      const IString typed = left == lowGui ? rangeLow().text() : rangeHigh().text();
      const int code = left->validate(nullptr, 0);
      if (code && !left->isWarning(static_cast<unsigned long>(code))) {
        range->load(left);
        if (w) w->showMessage(static_cast<unsigned long>(code), typed);
        updating = 0;
        return 0;
      }
      UndoStep step;
      range->commitGui(1, left);
    }
  } else if (lowGiven && highGiven) {
    // A new range: both ends must pass their checks before it is made.
    // (validate shows the refusal's message.)
    for (kwRANGE_ParameterGui* g : {lowGui, highGui})
      if (const int code = g->validate(nullptr, 0); code && !g->isWarning(static_cast<unsigned long>(code))) {
        updating = 0;
        return 0;
      }
    UndoStep step;
    if (ND_Keyword* made = field.createKeyword(TK_PF_RANGE, 0, nullptr, 1)) {
      KeywordNode node(made);
      for (kwRANGE_ParameterGui* g : {lowGui, highGui}) {
        ND_Parm* v = g->value();
        node.createParameter(v->parmType, QryParmIsText(v) ? v->parmValue.text : "", 0);
      }
      field.notifyWithData(changeid::kKeywordChanged, made, 1);
    }
  } else {
    updating = 0;
    return lowGiven || highGiven ? 0 : 1;
  }
  updating = 0;
  return 1;
}

unsigned long ValidityCheckingPage::sourceValue(const std::string& typed, std::string& out, par_type& kind) {
  ND_Field* f = field;
  const unsigned type = kwdFieldType(f);
  const unsigned length = f->length > 0 ? static_cast<unsigned>(f->length) : 0;
  const unsigned decimals = f->decimals > 0 ? static_cast<unsigned>(f->decimals) : 0;
  if (fieldkind::decimal(type)) {
    kwTextNumberValidation check(length, decimals);
    kind = kValueNumber;
    out = typed;
    return check.validate(IString(typed));
  }
  // A text: quoted as typed, or quoted here with its apostrophes doubled.
  std::string inner = typed;
  if (typed.size() >= 2 && typed.front() == '\'' && typed.back() == '\'') {
    inner.clear();
    for (size_t i = 1; i + 1 < typed.size(); ++i) {
      inner += typed[i];
      if (typed[i] == '\'' && i + 2 < typed.size() && typed[i + 1] == '\'') ++i;
    }
  }
  kwTextLengthValidation check(length);
  if (const unsigned long message = check.validate(IString(inner))) return message;
  out = "'";
  for (const char c : inner) out += c == '\'' ? std::string("''") : std::string(1, c);
  out += "'";
  kind = kValueCharacter;
  return 0;
}

int ValidityCheckingPage::writeValues(tokens token, const std::vector<std::string>& typed, int withOperator) {
  PropertiesWindow* w = PropertiesWindow::propWindow();
  if (w) w->clearMessage();
  std::vector<std::pair<std::string, par_type>> values;
  for (const std::string& t : typed) {
    std::string out;
    par_type kind = kValueCharacter;
    if (const unsigned long message = sourceValue(t, out, kind)) {
      if (w) w->showMessage(message);
      return 0;
    }
    values.emplace_back(out, kind);
  }
  // Nothing changes when the keyword holds these values already.
  const std::vector<ND_Keyword*> now = liveKeywordsOf(field, token);
  if (now.size() == 1) {
    std::vector<std::string> held;
    for (ND_Parm* p = now[0]->firstParm; p; p = p->next)
      if (p->parmType != kValueOperator) held.push_back(parameterText(p));
    std::vector<std::string> wanted;
    for (const auto& v : values) wanted.push_back(v.first);
    const bool sameOperator = !withOperator || (now[0]->firstParm && now[0]->firstParm->parmType == kValueOperator &&
                                                now[0]->firstParm->parmValue.code == compOp.selection() - 1);
    if (held == wanted && sameOperator && !values.empty()) return 1;
  }
  if (now.empty() && values.empty()) return 1;
  updating = 1;
  {
    UndoStep step;
    if (!now.empty()) field.deleteKeywords(token);
    if (!values.empty())
      if (ND_Keyword* made = field.createKeyword(token, 0, nullptr, 1)) {
        KeywordNode node(made);
        if (withOperator) {
          parminfo op{};
          op.value.code = static_cast<uint8_t>(compOp.selection() - 1);
          node.createParameter(kValueOperator, op, 0);
        }
        for (const auto& [text, kind] : values) node.createParameter(kind, text.c_str(), 0);
        field.notifyWithData(changeid::kKeywordChanged, made, 1);
      }
  }
  updating = 0;
  return 1;
}

int ValidityCheckingPage::writeMessage() {
  PropertiesWindow* w = PropertiesWindow::propWindow();
  if (w) w->clearMessage();
  auto typed = [](const IWindow& control) {
    IString text = IString::strip(control.text());
    text.upperCase();
    return text;
  };
  const IString id = typed(messageEntry), library = typed(messageLibraryEntry), file = typed(messageFileEntry);
  const IString data = messageData.isSelected() ? typed(messageDataList) : IString();
  const std::vector<ND_Keyword*> now = liveKeywordsOf(field, TK_PF_CHKMSGID);
  if (!id.length()) {
    if (now.empty()) return 1;
    updating = 1;
    {
      UndoStep step;
      field.deleteKeywords(TK_PF_CHKMSGID);
    }
    updating = 0;
    return 1;
  }
  // The file, or the field of message data asked for, still to be named.
  if (!file.length() || (messageData.isSelected() && !data.length())) return 0;
  if (refuseMessageNames(id, library, file, data, 0)) return 0;
  const IString qualified = TarsinFileName(file.c_str(), library.c_str());
  std::vector<std::pair<par_type, std::string>> wanted = {{kMessageIdKind, id.str()},
                                                           {kMessageFileKind, qualified.str()}};
  if (data.length()) wanted.emplace_back(kMessageDataKind, data.str());
  if (now.size() == 1) {
    std::vector<std::pair<par_type, std::string>> held;
    for (ND_Parm* p = now[0]->firstParm; p; p = p->next) held.emplace_back(p->parmType, parameterText(p));
    if (held == wanted) return 1;
  }
  updating = 1;
  {
    UndoStep step;
    if (!now.empty()) field.deleteKeywords(TK_PF_CHKMSGID);
    if (ND_Keyword* made = field.createKeyword(TK_PF_CHKMSGID, 0, nullptr, 1)) {
      KeywordNode node(made);
      for (const auto& [kind, text] : wanted) node.createParameter(kind, text.c_str(), 0);
      field.notifyWithData(changeid::kKeywordChanged, made, 1);
    }
  }
  updating = 0;
  return 1;
}

void ValidityCheckingPage::writeCheck() {
  std::vector<std::string> wanted;
  for (int n = 0; n < 3; ++n)
    if (singles[static_cast<size_t>(n)]->isSelected()) wanted.push_back(kSingleValues[n]);
  if (modulus.selection() > 0 && modulus.isEnabled()) wanted.push_back(kModulusValues[modulus.selection() - 1]);
  if (nameCheck.selection() > 0 && nameCheck.isEnabled()) wanted.push_back(kNameValues[nameCheck.selection() - 1]);
  std::vector<std::string> held;
  const std::vector<ND_Keyword*> now = liveKeywordsOf(field, TK_PF_CHECK);
  for (ND_Keyword* k : now)
    for (ND_Parm* p = k->firstParm; p; p = p->next) held.push_back(tokenNameOf(k, p));
  if (held == wanted) return;
  updating = 1;
  {
    // One CHECK with every value chosen.
    UndoStep step;
    if (!now.empty()) field.deleteKeywords(TK_PF_CHECK);
    if (!wanted.empty())
      if (ND_Keyword* made = field.createKeyword(TK_PF_CHECK, 0, nullptr, 1)) {
        KeywordNode node(made);
        for (const std::string& v : wanted) {
          tokens value = static_cast<tokens>(0);
          for (unsigned t = TK_VAL_AB; t <= TK_VAL_VNE; ++t)
            if (const char* n = keywordValueName(static_cast<tokens>(made->token), t); n && v == n)
              value = static_cast<tokens>(t);
          if (value) node.createParameter(value, 0, 0);
        }
        field.notifyWithData(changeid::kKeywordChanged, made, 1);
      }
  }
  updating = 0;
}

void ValidityCheckingPage::show() {
  updating = 1;
  for (auto& box : singles) box->select(false);
  int mod = 0, nam = 0;
  for (ND_Keyword* k : liveKeywordsOf(field, TK_PF_CHECK))
    for (ND_Parm* p = k->firstParm; p; p = p->next) {
      const std::string v = tokenNameOf(k, p);
      if (const int i = indexOf(v, kSingleValues, 3); i >= 0) singles[static_cast<size_t>(i)]->select(true);
      if (const int i = indexOf(v, kModulusValues, 4); i >= 0) mod = i + 1;
      if (const int i = indexOf(v, kNameValues, 2); i >= 0) nam = i + 1;
    }
  modulus.select(static_cast<unsigned long>(mod));
  nameCheck.select(static_cast<unsigned long>(nam));
  auto valuesOf = [this](tokens token, int skipOperator) {
    std::string out;
    const std::vector<ND_Keyword*> now = liveKeywordsOf(field, token);
    if (now.empty()) return out;
    for (ND_Parm* p = now[0]->firstParm; p; p = p->next) {
      if (skipOperator && p->parmType == kValueOperator) continue;
      out += (out.empty() ? "" : " ") + parameterText(p);
    }
    return out;
  };
  const std::vector<ND_Keyword*> comp = liveKeywordsOf(field, TK_PF_COMP);
  const ND_Parm* op = comp.empty() ? nullptr : comp[0]->firstParm;
  compOp.select(op && op->parmType == kValueOperator ? op->parmValue.code + 1ul : 0ul);
  compEntry.setText(IString(valuesOf(TK_PF_COMP, 1)));
  bindRange();
  valuesEntry.setText(IString(valuesOf(TK_PF_VALUES, 0)));
  IString id, library, file, data;
  const std::vector<ND_Keyword*> message = liveKeywordsOf(field, TK_PF_CHKMSGID);
  for (ND_Parm* p = message.empty() ? nullptr : message[0]->firstParm; p; p = p->next) {
    const IString text = IString::strip(IString(parameterText(p)));
    if (p->parmType == kMessageIdKind) id = text;
    if (p->parmType == kMessageFileKind) {
      const TarsinFileName name(text.c_str());
      library = name.library();
      file = name.fileName();
    }
    if (p->parmType == kMessageDataKind) data = text;
  }
  messageEntry.setText(id);
  messageLibraryEntry.setText(library);
  messageFileEntry.setText(file);
  // Without a message the box stays as the user left it.
  if (!message.empty()) messageData.select(data.length() != 0);
  messageDataList.setText(data);
  updating = 0;
  applyEnabling();
}

void ValidityCheckingPage::applyEnabling() {
  Holding held;
  held.name = nameCheck.selection() > 0;
  held.modulus = modulus.selection() > 0;
  held.modulusMessage = modulus.selection() == 1 || modulus.selection() == 3;  // M10, M11
  held.comp = !liveKeywordsOf(field, TK_PF_COMP).empty();
  held.range = !liveKeywordsOf(field, TK_PF_RANGE).empty();
  held.values = !liveKeywordsOf(field, TK_PF_VALUES).empty();
  const Enabling on = enabling(kwdFieldType(static_cast<ND_Field*>(field)), DDSModel::isPF() != 0, held);
  modulus.enable(on.modulus);
  nameCheck.enable(on.name);
  compOp.enable(on.comp);
  compEntry.enable(on.comp);
  lowGui->setEnabled(on.range);
  highGui->setEnabled(on.range);
  valuesEntry.enable(on.values);
  // A message written stays editable, so that it can be taken away.
  const bool message = on.message || !liveKeywordsOf(field, TK_PF_CHKMSGID).empty();
  for (IWindow* w : std::initializer_list<IWindow*>{&messageEntry, &messageLibraryEntry, &messageFileEntry, &messageData})
    w->enable(message);
  messageDataList.enable(message && messageData.isSelected());
}

int ValidityCheckingPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (updating) return 1;
  if (id == kFullRefresh || id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged) show();
  return 1;
}

// ---- the subfile's return fields -------------------------------------------------

namespace {
// A named field of the record that is not of the kind the keyword returns.
constexpr unsigned long kMsgReturnFieldKind = 24410;
// Fly-over texts of the SFLCSRRRN and SFLMODE switches.
constexpr unsigned long kCursorRecordFlyOver = 50764, kModeFlyOver = 50766;
}  // namespace

const SubfileControlPage::ReturnField SubfileControlPage::returnFields[2] = {
    {TK_SFLCSRRRN, FT_ZONED, 'S', 5, "CSRRRN"},
    {TK_SFLMODE, FT_CHARACTER, 'A', 1, "SFMODE"},
};

int SubfileControlPage::isReturnFieldCandidate(const ReturnField& kind, FieldNode& field) {
  return field.fieldType() == kind.type && field.fieldUsage() == 'H' && field.length() == unsigned(kind.length) &&
                 field.decimals() == 0
             ? 1
             : 0;
}

void SubfileControlPage::addReturnRows(unsigned long& line) {
  for (const ReturnField& kind : returnFields) {
    ReturnRow row{&kind,
                  std::make_unique<ICheckBox>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                              IString(keywordName(kind.token))),
                  std::make_unique<IComboBox>(kwWidget::nextWindowId(), this, this, IRectangle(), IComboBox::dropDown)};
    row.names->setLimit(10);
    setFlyOverText(*row.box, kind.token == TK_SFLCSRRRN ? kCursorRecordFlyOver : kModeFlyOver);
    addToCell(row.box.get(), 2, line);
    addToCell(row.names.get(), 4, line);
    relay.watch(row.box.get());
    relay.watch(row.names.get());
    returns.push_back(std::move(row));
    ++line;
  }
  showReturns();
}

void SubfileControlPage::writeReturn(ReturnRow& row) {
  PropertiesWindow* w = PropertiesWindow::propWindow();
  if (w) w->clearMessage();
  const ReturnField& kind = *row.kind;
  ND_Keyword* now = control.findKeyword(kind.token);
  row.names->enable(row.box->isSelected());
  if (!row.box->isSelected()) {
    if (now) {
      UndoStep step;
      control.deleteKeywords(kind.token);
    }
    return;
  }
  std::string name = row.names->text().str();
  while (!name.empty() && name.back() == ' ') name.pop_back();
  auto* record = reinterpret_cast<ND_Record*>(control.pnode());
  if (name.empty()) name = NamedField::uniqueName(record, kind.proposed, nullptr);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  kwFieldNameValidation check(0, nullptr);
  if (const unsigned long message = check.validate(IString(name))) {
    if (w) w->showMessage(message);
    return;
  }
  // An existing field of the record must be of the keyword's kind.
  ND_Field* existing = QryFldPtr(record, name.c_str());
  if (existing) {
    FieldNode field(existing);
    if (!isReturnFieldCandidate(kind, field)) {
      if (w) w->showMessage(kMsgReturnFieldKind, IString(name), IString(keywordName(kind.token)));
      return;
    }
  }
  const std::string parameter = "&" + name;
  if (now && now->firstParm && parameterText(now->firstParm) == parameter) return;
  {
    UndoStep step;
    if (!existing) {
      FieldNode maker(nullptr);
      ND_Field* made = maker.createFieldNode(record, static_cast<FldTypes>(kind.type), 'H', kind.shift, kind.length, 0);
      if (!made) return;
      std::snprintf(made->fieldName, sizeof made->fieldName, "%s", name.c_str());
    }
    if (now) {
      KeywordNode keyword(now);
      if (now->firstParm) keyword.replaceParameter(now->firstParm, parameter.c_str(), 1);
      else keyword.createParameter(static_cast<par_type>(PAR_PROGRAM_FIELD), parameter.c_str(), 0);
    } else if (ND_Keyword* made = control.createKeyword(kind.token, 0, nullptr, 1)) {
      KeywordNode(made).createParameter(static_cast<par_type>(PAR_PROGRAM_FIELD), parameter.c_str(), 0);
      control.notifyWithData(changeid::kKeywordChanged, made, 1);
    }
  }
  showReturns();
}

void SubfileControlPage::showReturns() {
  const int was = updating;
  updating = 1;
  auto* record = reinterpret_cast<ND_Record*>(control.pnode());
  for (ReturnRow& row : returns) {
    row.names->removeAll();
    for (void* f = QryFirst(record, NT_FIELD); f; f = QryNxt(f)) {
      FieldNode field(static_cast<ND_Field*>(f));
      if (!(static_cast<ND_Field*>(f)->nodeFlags & ND_DROPPED) && isReturnFieldCandidate(*row.kind, field))
        row.names->addAsLast(field.name());
    }
    ND_Keyword* now = control.findKeyword(row.kind->token);
    row.box->select(now != nullptr);
    std::string shown = now && now->firstParm ? parameterText(now->firstParm) : std::string();
    if (!shown.empty() && shown.front() == '&') shown.erase(0, 1);
    row.names->setText(IString(shown));
    row.names->enable(now != nullptr);
  }
  updating = was;
}

// ---- reference definition ------------------------------------------------------

ReferenceDefinitionPage::ReferenceDefinitionPage(IWindow* parent, FieldNode& field)
    : PropertyPage(pageid::referenceDefinition, parent),
      field(field),
      dates(this, field),
      times(this, field) {
  if (auto* named = dynamic_cast<NamedField*>(&field)) {
    types = std::make_unique<FieldTypeButtons>(this, *named, 1);
    addToCell(types.get(), 2, 2);
    lengths = std::make_unique<FieldLengthGroup>(this, *named);
    addToCell(lengths.get(), 4, 2);
    types->changed = [this] {
      lengths->refresh();
      show();
      refreshSpecialPages();
    };
  }
  // The length, the date format and the time format share one place; the
  // field's type shows one of them.
  addToCell(&dates, 4, 2);
  addToCell(&times, 4, 2);
  // The values of a date or time shown on the screen mapped to the
  // program's.
  if (DDSModel::isDSPF()) {
    mapValues = new kwCheckBox(pageText(kMapValuesText), TK_MAPVAL, this, 4, 3);
    mapValuesSwitch = std::make_unique<kwKeywordSelector>(mapValues);
    mapValuesSwitch->addComponent(new kwKeywordComponent(&field, TK_MAPVAL));
  }
  unsigned long row = 6;
  // Dropping the referenced editing: screens and printed pages; the
  // referenced checks: screens.
  if (DDSModel::isDSPForPRTF()) {
    dropCanvas = std::make_unique<IMultiCellCanvas>(kwWidget::nextWindowId(), this, this);
    IMultiCellCanvas* in = dropCanvas.get();
    const unsigned long switches = DDSModel::isDSPF() ? 2 : 1;
    dropFrame = std::make_unique<IGroupBox>(kwWidget::nextWindowId(), in, this, IRectangle(), pageText(kDropFrameText));
    in->addToCell(dropFrame.get(), 1, 1, 3, switches + 2);
    in->setRowHeight(1, 18);
    in->setColumnWidth(1, 10);
    in->setColumnWidth(3, 10);
    in->setRowHeight(switches + 2, 7);
    dltedt = std::make_unique<ICheckBox>(kwWidget::nextWindowId(), in, this, IRectangle(), pageText(kDropEditingText));
    in->addToCell(dltedt.get(), 2, 2);
    relay.watch(dltedt.get());
    if (DDSModel::isDSPF()) {
      dltchk = std::make_unique<ICheckBox>(kwWidget::nextWindowId(), in, this, IRectangle(), pageText(kDropChecksText));
      in->addToCell(dltchk.get(), 2, 3);
      relay.watch(dltchk.get());
    }
    addToCell(in, 2, row++, 3, 1);
  }
  if (DDSModel::isPF()) {
    ccsid = std::make_unique<CcsidGroup>(this, field);
    addToCell(ccsid.get(), 2, row++, 3, 1);
    defaults = std::make_unique<DefaultValueGroup>(this, &field, 1);
    addToCell(defaults.get(), 2, row++, 3, 1);
  }
  setColumnWidth(3, 10);
  setRowHeight(3, 10);
  setRowHeight(5, 10);
  fillBeyond(4, row - 1);
  relay.onSelect = [this](IWindow* control) {
    if (updating) return 0;
    if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->clearMessage();
    if (dltedt && control == dltedt.get()) {
      writeDrop(*dltedt, TK_DLTEDT);
    } else if (dltchk && control == dltchk.get()) {
      writeDrop(*dltchk, TK_DLTCHK);
    } else {
      return 0;
    }
    refreshSpecialPages();
    return 1;
  };
  // A format or separator written: the special pages follow.
  for (FormatCanvas* group : {static_cast<FormatCanvas*>(&dates), static_cast<FormatCanvas*>(&times)})
    group->changed = [this] {
      if (updating) return;
      if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->clearMessage();
      refreshSpecialPages();
    };
  show();
}

ReferenceDefinitionPage::~ReferenceDefinitionPage() = default;

void ReferenceDefinitionPage::connectFlyOverHelp() {
  PropertyPage::connectFlyOverHelp();
  if (types) types->setFlyTexts(&flyOverHelp().handler());
}

void ReferenceDefinitionPage::placeGuis() {
  if (ccsid) ccsid->placeGuis();
  if (defaults) defaults->placeGuis();
  if (mapValuesSwitch) mapValuesSwitch->place();
}

void ReferenceDefinitionPage::showTypeGroup() {
  ND_Field* f = field;
  const unsigned type = kwdFieldType(f);
  IWindow* wanted = type == FT_DATE ? static_cast<IWindow*>(&dates)
                    : type == FT_TIME ? static_cast<IWindow*>(&times)
                    : type == FT_TIMESTAMP ? nullptr
                                           : static_cast<IWindow*>(lengths.get());
  for (IWindow* group : std::initializer_list<IWindow*>{lengths.get(), &dates, &times}) {
    if (!group || group == wanted) continue;
    group->hide();
    group->setMinimumSize(ISize(0, 0));
  }
  if (wanted) wanted->show();
  if (mapValues) mapValues->control()->show(type == FT_DATE || type == FT_TIME || type == FT_TIMESTAMP);
  if (wanted == typeGroup) return;
  const bool first = typeGroup == nullptr && wanted != nullptr;
  typeGroup = wanted;
  // Another group: the window fits itself to the page again.
  if (!first)
    if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->sendEvent(kFitPageMessage);
}

void ReferenceDefinitionPage::writeDrop(ICheckBox& box, tokens token) {
  auto* reference = dynamic_cast<ReferenceField*>(&field);
  if (!reference) return;
  updating = 1;
  {
    UndoStep step;
    if (token == TK_DLTEDT) reference->setDLTEDT(box.isSelected());
    else reference->setDLTCHK(box.isSelected());
  }
  updating = 0;
}

void ReferenceDefinitionPage::show() {
  updating = 1;
  ND_Field* f = field;
  const unsigned type = kwdFieldType(f);
  // A format belongs to date and time fields.
  dates.refresh();
  times.refresh();
  dates.enable(type == FT_DATE);
  times.enable(type == FT_TIME);
  if (dltedt) dltedt->select(field.findKeyword(static_cast<tokens>(MapKwdID(DDSModel::filePtr(), TK_DLTEDT))) != nullptr);
  if (dltchk) dltchk->select(field.findKeyword(static_cast<tokens>(MapKwdID(DDSModel::filePtr(), TK_DLTCHK))) != nullptr);
  if (ccsid) ccsid->refreshForField();
  if (defaults) defaults->refresh();
  if (types) types->selectFromField();
  if (lengths) {
    lengths->refresh();
    // No length of its own: the referenced one applies. That is no error,
    // and passing through the group must not write one.
    const bool own = field.length() != 0;
    if (!own) showMarked(&lengths->length(), false);
    lengths->enable(own);
  }
  showTypeGroup();
  updating = 0;
}

void ReferenceDefinitionPage::refreshSpecialPages() {
  refreshEditingPage();
  if (!DDSModel::isPF()) refreshMapValuesPage();
  else refreshValidityPage();
}

void ReferenceDefinitionPage::refreshEditingPage() { specialPages(special::editing, field.supportsEditing() != 0); }

void ReferenceDefinitionPage::refreshMapValuesPage() {
  specialPages(special::mapValues,
               field.findKeyword(static_cast<tokens>(MapKwdID(DDSModel::filePtr(), TK_MAPVAL))) != nullptr);
}

void ReferenceDefinitionPage::refreshValidityPage() {
  ND_Field* f = field;
  const unsigned type = kwdFieldType(f);
  specialPages(special::validity, type != FT_HEXADECIMAL && type != FT_FLOAT_SINGLE && type != FT_FLOAT_DOUBLE &&
                                      type != FT_DATE && type != FT_TIME && type != FT_TIMESTAMP);
}

int ReferenceDefinitionPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (updating) return 1;
  const auto* node = data && (id == kKeywordCreated || id == kKeywordDeleted) ? static_cast<anynode*>(data->data) : nullptr;
  if (mapValuesSwitch && node && node->nodeType == NT_KEYWORD &&
      reinterpret_cast<const ND_Keyword*>(node)->token == TK_MAPVAL) {
    // A new MAPVAL maps the current value to itself; its page comes and goes
    // with it.
    if (id == kKeywordCreated) giveMapValuesTheirDefault(const_cast<ND_Keyword*>(reinterpret_cast<const ND_Keyword*>(node)));
    refreshSpecialPages();
  }
  if (id == kFullRefresh || id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged) show();
  if (mapValuesSwitch && (id == kFullRefresh || id == kKeywordCreated || id == kKeywordDeleted))
    mapValuesSwitch->refresh(nullptr, 0);
  return 1;
}

// ---- the referenced field ------------------------------------------------------

namespace {
constexpr unsigned long kReferencedFieldLabel = 10310, kReferencedTextLabel = 10843, kReferencedLengthLabel = 10302,
                        kReferencedTypeLabel = 11753, kHeadingsLabel = 10831, kDescriptionLabel = 10846,
                        kEditingLabel = 10839, kValidityLabel = 10840;

void readOnly(IEntryField& entry, unsigned long limit, long width) {
  entry.setLimit(limit);
  entry.setReadOnly(true);
  entry.setMinimumSize(ISize(width, entry.font().maxCharHeight() + 10));
}
}  // namespace

ReferencedFieldPage::ReferencedFieldPage(IWindow* parent, FieldNode& field)
    : PropertyPage(pageid::referencedField, parent),
      field(field),
      name(443, this, this),
      text(797, this, this),
      length(798, this, this),
      type(799, this, this),
      headingList(800, this, this),
      description(kwWidget::nextWindowId(), this, this),
      editGroup(0, this, this),
      editing(801, &editGroup, this),
      checks(802, this, this) {
  const long average = name.font().avgCharWidth();
  label(kReferencedFieldLabel, 2, 2);
  readOnly(name, 10, 12 * average);
  addToCell(&name, 4, 2, 2, 1);
  label(kReferencedTextLabel, 2, 3);
  readOnly(text, 50, 30 * average);
  addToCell(&text, 4, 3, 2, 1);
  label(kReferencedLengthLabel, 2, 4);
  readOnly(length, 5, 8 * average);
  addToCell(&length, 4, 4);
  label(kReferencedTypeLabel, 2, 5);
  readOnly(type, 20, 20 * average);
  addToCell(&type, 4, 5, 2, 1);
  headingLabel = label(kHeadingsLabel, 7, 2);
  headingList.setMinimumSize(ISize(20 * average, 3 * (headingList.font().maxCharHeight() + 4)));
  addToCell(&headingList, 7, 3, 1, 3);
  label(kDescriptionLabel, 2, 7);
  readOnly(description, 50, 40 * average);
  addToCell(&description, 4, 7, 4, 1);
  auto* editLabel = new IStaticText(0, &editGroup, this, IRectangle(), pageText(kEditingLabel));
  owned.emplace_back(editLabel);
  editGroup.addToCell(editLabel, 1, 1);
  editGroup.setColumnWidth(2, 7);
  readOnly(editing, 258, 20 * average);
  editGroup.addToCell(&editing, 3, 1);
  addToCell(&editGroup, 2, 9, 6, 1);
  auto* checksLabel = label(kValidityLabel, 2, 11);
  removeFromCell(checksLabel);
  addToCell(checksLabel, 2, 11, 6, 1);
  checks.setMinimumSize(ISize(20 * average, 4 * (checks.font().maxCharHeight() + 4)));
  addToCell(&checks, 2, 12, 6, 1);
  setColumnWidth(1, 7);
  setColumnWidth(3, 7);
  setColumnWidth(5, 0, true);
  setColumnWidth(6, 7);
  setColumnWidth(8, 7);
  setRowHeight(1, 7);
  setRowHeight(6, 7);
  setRowHeight(8, 7);
  setRowHeight(10, 7);
  setRowHeight(13, 7);
  // Column headings come with a database field only.
  if (!field.isDBReferenceField()) {
    headingLabel->hide();
    headingList.hide();
    headingList.disable();
  }
  firstFocus_ = &name;
  helpId_ = 28065;
  show();
}

IString ReferencedFieldPage::lengthText(unsigned length, unsigned decimals) {
  return IString(decimals > 0 ? std::to_string(length) + "." + std::to_string(decimals) : std::to_string(length));
}

IString ReferencedFieldPage::editingText(const std::string& editWord, char code, char modifier) {
  if (!editWord.empty()) return IString(editWord);
  if (code == ' ' || code == '\0') return IString();
  std::string text = "EDTCDE(";
  text += code;
  if (modifier != ' ' && modifier != '\0') (text += ' ') += modifier;
  return IString(text + ")");
}

void ReferencedFieldPage::show() {
  description.setText(field.description());
  auto* reference = dynamic_cast<ReferenceField*>(&field);
  if (!reference) return;
  DBFLDDET details;
  if (reference->originalFieldInfo(details) != 0) return;
  // The checks are read whatever is shown: reading them ends the request.
  const std::string keywords = reference->validityCheckKeywords(details);
  name.setText(reference->referencedField());
  // No length: the definition was never read (no host reached it).
  length.setText(details.length ? lengthText(details.length, details.decimals) : IString());
  type.setText(details.length ? reference->originalFieldTypeName(static_cast<short>(details.typeCode)) : IString());
  // The design keeps the text as its literal; the host gives it bare.
  std::string described = details.text;
  if (described.size() >= 2 && described.front() == '\'' && described.back() == '\'') {
    described = described.substr(1, described.size() - 2);
    for (size_t at = 0; (at = described.find("''", at)) != std::string::npos; ++at) described.erase(at, 1);
  }
  text.setText(IString(described));
  const IString edit = editingText(details.editWord, details.editCode, details.modifier);
  if (edit.length()) editing.setText(edit);
  checks.removeAll();
  for (size_t at = 0; at < keywords.size();) {
    const size_t end = keywords.find('\0', at);
    const std::string one = keywords.substr(at, end - at);
    if (!one.empty()) checks.addAsLast(IString(one));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  if (field.isDBReferenceField()) {
    headingList.removeAll();
    for (int i = 0; i < 3; ++i) headingList.add(static_cast<unsigned long>(i), IString(details.headings[i]));
  }
}

int ReferencedFieldPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData*) {
  if (id == kFullRefresh) show();
  return 1;
}

// ---- reference ---------------------------------------------------------------------

namespace {

constexpr unsigned long kReferenceNameLabel = 10844, kLibraryLabel = 10833, kFileLabel = 11334, kRecordLabel = 10247, kRefFieldLabel = 10310,
                        kBrowseLabel = 10356, kSourceFieldLabel = 10841, kMsgReadingReference = 28203,
                        kMsgNoSuchRecord = 24402, kMsgNoRecordName = 24009, kMsgReferencedFieldMissing = 24016;

// A name as the host knows it: without blanks around it, in capitals.
IString hostName(const IString& typed) {
  std::string text = typed.str();
  const size_t first = text.find_first_not_of(' ');
  text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return IString(text);
}

// The named fields a reference may name in a record: in the referring
// field's own record only those before it. A line is the name (to 11
// places), the length with its decimal positions (to 6) and the shift.
void listFields(IListBox& list, ND_Record* record, ND_Field* referring) {
  list.removeAll();
  for (void* f = record ? QryFirst(record, NT_FIELD) : nullptr; f && f != referring; f = QryNxt(f)) {
    auto* one = static_cast<ND_Field*>(f);
    if (!one->fieldName[0]) continue;
    FieldNode node(one);
    std::string line = one->fieldName;
    if (line.size() < 11) line.resize(11, ' ');
    std::string length = std::to_string(node.length());
    if (node.decimals() > 0) length += "." + std::to_string(node.decimals());
    if (length.size() < 6) length.resize(6, ' ');
    const char shift = node.fieldShift();
    line += length + std::string(1, shift && shift != '\xFF' ? shift : ' ');
    list.addAsLast(IString(line));
  }
}

// The line of the list whose field (its first word) has the name, case
// ignored; notFound without one.
unsigned long lineOfField(const IListBox& list, const IString& name) {
  std::string wanted = name.str();
  for (char& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (unsigned long i = 0; i < list.count(); ++i) {
    std::string word = list.itemText(i).str();
    word = word.substr(0, word.find(' '));
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!wanted.empty() && word == wanted) return i;
  }
  return IBaseListControl::notFound;
}

// The box's text, added to its list first when no item has it.
void showInList(IComboBox& box, const IString& text) {
  box.setText(text);
  if (text.length() && box.locateText(text) == IBaseListControl::notFound) box.addAsFirst(text);
}

}  // namespace

ReferenceBasicsPage::ReferenceBasicsPage(IWindow* parent, FieldNode& field, bool source)
    : PropertyPage(pageid::reference, parent), field(field), name(kwWidget::nextWindowId(), this, this) {
  setRowHeight(1, 7);
  if (source) buildSourceRows();
  else buildDatabaseRows();
  const unsigned long last = source ? 5 : 7;
  if (DDSModel::isPF()) {
    // A database field: its alias, whether it is a key and whether it
    // takes null values; it has no usage and no place.
    nameAlias = FieldNameGroup::forFile(this, &field, kReferenceNameLabel);
    addToCell(nameAlias.get(), 2, last + 1, 1, 2);
    fieldSwitches = std::make_unique<FieldSwitches>(this, &field, 4, last + 1, last + 2);
    fieldSwitches->keyComponent()->changed = [this] { refreshKeyPage(); };
    name.hide();
  } else {
    label(kNameLabel, 2, last + 1);
    serveNameEntry(relay, name, field);
    useFixedFont(name);
    addToCell(&name, 4, last + 1);
  }
  // Printed fields have no usage to choose.
  if (!DDSModel::isPF() && !DDSModel::isPRTF()) {
    usages = std::make_unique<FieldUsageButtons>(this, field);
    addToCell(usages.get(), 2, last + 3, 3, 1);
  }
  // Database fields have no place on a screen or page.
  if (!DDSModel::isPForLF()) {
    positions = std::make_unique<FieldPositionGroup>(this, field);
    addToCell(positions.get(), 2, DDSModel::isPRTF() ? last + 3 : last + 5, 5, 1);
  }
  setColumnWidth(1, 7);
  setColumnWidth(3, 7);
  setColumnWidth(5, 7);
  setRowHeight(last + 2, 10);
  setRowHeight(last + 4, 10);
  fillBeyond(6, last + 5);
  // The name entry's own handling comes first; a reference control left
  // for one outside the four writes the reference.
  auto nameLeave = relay.onLeave;
  relay.onLeave = [this, nameLeave](IWindow* control, Leave why) {
    if (nameLeave) nameLeave(control, why);
    if (updating || why == Leave::spinEnd) return;
    if (sourceRecord && control == sourceRecord.get()) {
      if (takeSourceRecord()) applyReference();
      return;
    }
    focusLost(control);
  };
  relay.onSelect = [this](IWindow* control) {
    if (updating) return 0;
    if (fields && control == fields.get()) {
      const unsigned long at = fields->selection();
      if (at == IBaseListControl::notFound) return 1;
      const std::string item = fields->itemText(at).str();
      referenced->setText(IString(item.substr(0, item.find(' '))));
      applyReference();
      return 1;
    }
    if (sourceRecord && control == sourceRecord.get()) {
      if (takeSourceRecord()) applyReference();
      return 1;
    }
    return 0;
  };
  relay.onCommand = [this](unsigned long command) {
    if (command != browseId || !browse) return 0;
    PropertiesWindow* w = PropertiesWindow::propWindow();
    if (w) w->clearMessage();
    const auto& services = dbBrowser::services();
    if (!services.selectFile) return 1;
    if (w) w->disable();
    const IString chosen = services.selectFile(4, w);
    if (w) w->enable();
    if (takeBrowsed(chosen)) applyReference();
    return 1;
  };
  refreshPage(kFullRefresh, nullptr);
}

ReferenceBasicsPage::~ReferenceBasicsPage() = default;

void ReferenceBasicsPage::placeGuis() {
  if (nameAlias) nameAlias->placeGuis();
  if (fieldSwitches) fieldSwitches->place();
}

void ReferenceBasicsPage::buildDatabaseRows() {
  label(kLibraryLabel, 2, 2);
  label(kFileLabel, 4, 2);
  library = std::make_unique<IComboBox>(libraryId, this, this);
  library->setLimit(10);
  library->addAsLast(IString("*LIBL"));
  library->addAsLast(IString("*CURLIB"));
  addToCell(library.get(), 2, 3);
  file = std::make_unique<IEntryField>(fileId, this, this);
  file->setLimit(10);
  file->setMinimumSize(ISize(120, file->font().maxCharHeight() + 10));
  addToCell(file.get(), 4, 3);
  browse = std::make_unique<IPushButton>(browseId, this, this, IRectangle(), pageText(kBrowseLabel));
  browse->disable();
  addToCell(browse.get(), 6, 3);
  label(kRecordLabel, 2, 4);
  label(kRefFieldLabel, 4, 4);
  record = std::make_unique<IComboBox>(recordId, this, this);
  record->setLimit(10);
  addToCell(record.get(), 2, 5);
  fieldName = std::make_unique<IComboBox>(fieldId, this, this);
  fieldName->setLimit(10);
  addToCell(fieldName.get(), 4, 5);
  setRowHeight(6, 7);
  for (IWindow* w : std::initializer_list<IWindow*>{library.get(), file.get(), record.get(), fieldName.get()}) {
    relay.watch(w);
    useFixedFont(*w);
  }
  relay.serveOwner(this);
  firstFocus_ = library.get();
}

void ReferenceBasicsPage::buildSourceRows() {
  const bool physical = DDSModel::isPForLF();
  if (!physical) {
    label(kRecordLabel, 2, 2);
    sourceRecord = std::make_unique<IComboBox>(sourceRecordId, this, this);
    sourceRecord->setLimit(10);
    useFixedFont(*sourceRecord);
    addToCell(sourceRecord.get(), 2, 3);
    relay.watch(sourceRecord.get());
    messages = std::make_unique<SourceReferenceMessageWindow>(*this);
  }
  const unsigned long column = physical ? 2 : 4, span = physical ? 3 : 1;
  label(kSourceFieldLabel, column, 2);
  referenced = std::make_unique<IEntryField>(referencedNameId, this, this);
  referenced->setLimit(10);
  referenced->setReadOnly(true);
  useFixedFont(*referenced);
  addToCell(referenced.get(), column, 3, span, 1);
  fields = std::make_unique<IListBox>(fieldListId, this, this);
  useFixedFont(*fields);
  fields->setMinimumSize(ISize(200, 6 * (fields->font().maxCharHeight() + 2)));
  addToCell(fields.get(), column, 4, span, 1);
  setRowHeight(5, 7);
  relay.serveOwner(this);
  firstFocus_ = sourceRecord ? static_cast<IWindow*>(sourceRecord.get()) : referenced.get();
}

int ReferenceBasicsPage::focusLost(IWindow* control) {
  if (updating || !library) return 0;
  if (control == library.get()) {
    showInList(*library, hostName(library->text()));
  } else if (control == file.get()) {
    file->setText(hostName(file->text()));
    fillRecordList();
  } else if (control == record.get()) {
    record->setText(hostName(record->text()));
    fillFieldList(record->text());
  } else if (control == fieldName.get()) {
    fieldName->setText(hostName(fieldName->text()));
  } else {
    return 0;
  }
  const bool inside = library->hasFocus() || file->hasFocus() || record->hasFocus() || fieldName->hasFocus();
  if (!inside) applyReference();
  return 0;
}

void ReferenceBasicsPage::enableReferenceControls(bool on) {
  for (IWindow* w : std::initializer_list<IWindow*>{library.get(), file.get(), record.get(), fieldName.get()})
    if (w) w->enable(on);
}

void ReferenceBasicsPage::fillRecordList() {
  auto* database = dynamic_cast<DBReferenceField*>(&field);
  if (!database || !record) return;
  if (!QryAllAliases()) return;
  const IString libraryName = hostName(library->text()), fileName = hostName(file->text());
  if (!fileName.length()) return;
  const IString qualified = TarsinFileName(fileName.c_str(), libraryName.c_str());
  database->extractRecordsFor(qualified);
  if (database->lastExtractError() == 0) {
    Guard guard(updating);
    const IString kept = record->text();
    record->removeAll();
    for (const std::string& r : hostFileWithLists::instance().records(qualified.str())) record->addAsLast(IString(r));
    record->setText(kept);
  }
}

void ReferenceBasicsPage::fillFieldList(const IString& recordName) {
  auto* database = dynamic_cast<DBReferenceField*>(&field);
  if (!database || !fieldName || !recordName.length()) return;
  if (!QryAllAliases()) return;
  const IString qualified = TarsinFileName(hostName(file->text()).c_str(), hostName(library->text()).c_str());
  IString chosen = recordName;
  hostFileWithLists& lists = hostFileWithLists::instance();
  const std::vector<std::string>& records = lists.records(qualified.str());
  // A file of one record: its fields whatever record was typed.
  if (records.size() == 1 && std::find(records.begin(), records.end(), recordName.str()) == records.end())
    chosen = IString(lists.getFirstRecord(qualified.str()));
  database->extractFieldsFor(qualified, chosen);
  if (database->lastExtractError() == 0) {
    Guard guard(updating);
    const IString kept = fieldName->text();
    fieldName->removeAll();
    for (const std::string& f : lists.fields(qualified.str(), chosen.str())) fieldName->addAsLast(IString(f));
    fieldName->setText(kept);
  }
}

int ReferenceBasicsPage::takeBrowsed(const IString& chosen) {
  if (!library) return 0;
  const std::string text = chosen.str();
  const size_t mark = text.find('>');
  if (mark == std::string::npos) return 0;
  std::vector<std::string> parts;
  size_t from = mark + 1;
  for (int i = 0; i < 3; ++i) {
    const size_t slash = text.find('/', from);
    if (slash == std::string::npos) return 0;
    parts.push_back(text.substr(from, slash - from));
    from = slash + 1;
  }
  parts.push_back(text.substr(from));
  Guard guard(updating);
  showInList(*library, IString(parts[0]));
  file->setText(IString(parts[1]));
  record->setText(IString(parts[2]));
  fieldName->setText(IString(parts[3]));
  return 1;
}

void DatabaseReferencePage::readNames(IString* libraryName, IString* fileName, IString* recordName) {
  auto* database = dynamic_cast<DBReferenceField*>(&field);
  if (libraryName) *libraryName = library ? hostName(library->text()) : IString();
  if (fileName) {
    *fileName = file ? hostName(file->text()) : IString();
    // No file typed: the reference's own file stays.
    if (!fileName->length() && database) *fileName = database->DBFile();
  }
  if (recordName) *recordName = record ? hostName(record->text()) : IString();
}

void DatabaseReferencePage::applyReference() {
  auto* database = dynamic_cast<DBReferenceField*>(&field);
  if (!database || !library) return;
  IString lib, fileName, rec;
  readNames(&lib, &fileName, &rec);
  const IString fld = hostName(fieldName->text());
  if (fileName.str() != file->text().str()) {
    Guard guard(updating);
    file->setText(fileName);
  }
  if (lib.str() == database->DBLibrary().str() && fileName.str() == database->DBFile().str() &&
      rec.str() == database->referencedRecord().str() && fld.str() == database->referencedField().str())
    return;
  PropertiesWindow* w = PropertiesWindow::propWindow();
  // A refused name writes nothing and says why; the controls show it.
  if (!fld.length()) return;
  enableReferenceControls(false);
  if (w) w->setInfoText(pageText(kMsgReadingReference), 0);
  EXTRC rc = 0;
  {
    Guard guard(updating);
    UndoStep step;
    rc = database->reExtract(lib, fileName, rec, fld);
  }
  // The extraction has ended when it returns (its announcement may not
  // come: a refused name or a missing extraction library asks nothing).
  if (rc == ExtractReturnCode::kNameRefused) {
    enableReferenceControls(true);
    const std::string shown = lib.str() + "/" + fileName.str() + "/" + rec.str() + "/" + fld.str();
    showDesignerMessage(msgid::kHostNameNotValid, {shown.c_str()});
  } else {
    showExtractResult(ExtractReturnCode(rc).isHardError(FileRecordKind(DDSModel::filePtr())) ? 1056 : 1055);
  }
}

int ReferenceBasicsPage::takeSourceRecord() {
  if (!sourceRecord) return 0;
  const IString typed = hostName(sourceRecord->text());
  {
    Guard guard(updating);
    sourceRecord->setText(typed);
  }
  if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->clearMessage();
  ND_Record* found = QryRcdPtr(DDSModel::filePtr(), const_cast<char*>(typed.c_str()));
  if (!typed.length()) {
    messages->message(kMsgNoRecordName);
    return 0;
  }
  if (!found || sourceRecord->locateText(typed) == IBaseListControl::notFound) {
    messages->message(kMsgNoSuchRecord, typed);
    return 0;
  }
  Guard guard(updating);
  listFields(*fields, found, field);
  return 1;
}

void SourceReferenceMessageWindow::message(unsigned long messageId, const IString& first) {
  IListBox* fields = page.fieldList();
  const unsigned long at = fields ? fields->selection() : IBaseListControl::notFound;
  const IString chosen = at != IBaseListControl::notFound ? fields->itemText(at) : IString();
  if (PropertiesWindow* w = PropertiesWindow::propWindow()) w->showMessage(messageId, first, chosen, IString(), IString());
}

void SourceReferencePage::applyReference() {
  auto* reference = dynamic_cast<ReferenceField*>(&field);
  if (!reference || !referenced) return;
  const IString rec = sourceRecord ? hostName(sourceRecord->text()) : IString();
  const IString fld = hostName(referenced->text());
  if (!fld.length() || (rec.str() == reference->referencedRecord().str() && fld.str() == reference->referencedField().str()))
    return;
  // A record chosen alone waits for one of its fields: the field shown may
  // belong to the record before.
  if (fields && lineOfField(*fields, fld) == IBaseListControl::notFound) return;
  Guard guard(updating);
  UndoStep step;
  reference->setReferencedField(rec, fld);
}

void ReferenceBasicsPage::showExtractResult(MNotifier::ChangeId id) {
  auto* database = dynamic_cast<DBReferenceField*>(&field);
  if (!database) return;
  if (PropertiesWindow* w = PropertiesWindow::propWindow()) {
    ExtractReturnCode result(database->lastExtractError());
    const IString message = result.errorString(FileRecordKind(DDSModel::filePtr()), database->DBLibrary(),
                                               database->DBFile(), database->referencedRecord(),
                                               database->referencedField(), IString());
    if (id == 1055 && !message.length()) w->clearMessage();
    else w->setInfoText(message, id == 1056 ? 1 : 0);
  }
  enableReferenceControls(true);
}

void ReferenceBasicsPage::showReference(MNotifier::ChangeId id) {
  Guard guard(updating);
  if (library) {
    browse->enable(QryAllAliases() != 0);
    auto* database = dynamic_cast<DBReferenceField*>(&field);
    if (id == 1055 || id == 1056) showExtractResult(id);
    if (id == kFullRefresh) {
      showInList(*library, database->DBLibrary());
      file->setText(database->DBFile());
    }
    if (id == kFullRefresh || id == 1055) {
      record->setText(database->referencedRecord());
      fieldName->setText(database->referencedField());
    }
  }
  if (sourceRecord && (id == kFullRefresh || id == 1039 || id == 1041)) {
    sourceRecord->removeAll();
    FileNode f;
    for (unsigned long i = 0; i < f.numberOfRecords(); ++i) sourceRecord->addAsLast(f.recordName(i));
  }
  if (referenced && id == kFullRefresh) {
    auto* reference = dynamic_cast<ReferenceField*>(&field);
    const IString rec = reference->referencedRecord();
    if (sourceRecord) {
      sourceRecord->setText(rec);
      if (rec.length() && sourceRecord->locateText(rec) == IBaseListControl::notFound)
        showDesignerMessage(kMsgNoSuchRecord, {"", "", "", ""});
    }
    referenced->setText(reference->referencedField());
    // A reference that names no record is to a field of the field's own.
    if (fields) {
      listFields(*fields,
                 rec.length() ? QryRcdPtr(DDSModel::filePtr(), const_cast<char*>(rec.c_str())) : field.parentRecord(),
                 field);
      // The field referred to is gone from the record (or follows the
      // field in its own record): told, the first candidate shown.
      if (fields->count() > 0) {
        const unsigned long at = lineOfField(*fields, reference->referencedField());
        referenceMissing = at == IBaseListControl::notFound;
        fields->select(at == IBaseListControl::notFound ? 0 : at);
      }
    }
  }
}

void ReferenceBasicsPage::refreshEditingPage() { specialPages(special::editing, field.supportsEditing() != 0); }

void ReferenceBasicsPage::refreshKeyPage() { specialPages(special::keyField, field.isKeyed() != 0); }

int ReferenceBasicsPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  showReference(id);
  if (nameAlias) {
    if (id == kFullRefresh || id == changeid::kNameChanged || id == kKeywordChanged || id == kKeywordCreated ||
        id == kKeywordDeleted)
      nameAlias->refresh();
  } else {
    name.setText(field.name());
  }
  if (usages) usages->refresh();
  if (positions) positions->refresh(id);
  if (fieldSwitches) {
    const auto* keyword = data && (id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged)
                              ? static_cast<anynode*>(data->data)
                              : nullptr;
    const bool nullChanged = keyword && keyword->nodeType == NT_KEYWORD &&
                             reinterpret_cast<const ND_Keyword*>(keyword)->token == TK_PF_ALWNULL;
    if (id == kFullRefresh || id == changeid::kKeyBack || id == changeid::kKeyDeleted) fieldSwitches->refreshKey();
    if (id == kFullRefresh || nullChanged) fieldSwitches->refreshNull();
    refreshKeyPage();
    FieldSwitches::keepNullDefault(field);
  }
  refreshEditingPage();
  // Told last: the groups refreshed before clear the message line.
  if (referenceMissing) showPageMessage(kMsgReferencedFieldMissing);
  referenceMissing = false;
  return 1;
}
