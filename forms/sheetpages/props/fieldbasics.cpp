// The groups of the named field page (position, length, usage, type and
// keyboard shift) and the page itself.
#include "forms/sheetpages/props/fieldbasics.h"

#include <cstdlib>
#include <string>

#include "forms/sheetpages/props/pageshared.h"
#include "platform/win/trace.h"

// ---- position group -----------------------------------------------------------

FieldPositionGroup::FieldPositionGroup(IWindow* parent, FieldNode& field)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent), field(field) {
  display = DDSModel::isDSPF() != 0;
  primarySize = static_cast<unsigned short>(field.primaryDisplaySize() ? 1 : 0);
  frame_ = std::make_unique<IGroupBox>(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kPositionFrame));
  unsigned long lastRow = 2;
  lineLabel = addLabel(*this, labels, pageText(kRowLabel), 4, 2);
  addLabel(*this, labels, pageText(kColumnLabel), 6, 2);
  auto spin = [this](long low, long high) {
    auto s = std::make_unique<ISpinButton>(kwWidget::nextWindowId(), this, this);
    s->setRange(low, high);
    // As many characters as the longer bound has digits.
    s->setLimit(std::to_string(std::max(std::abs(low), std::abs(high))).size());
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
    lastRow = secondaryRow ? 4 : 3;
  } else if (DDSModel::isPRTF()) {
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
    lastRow = 6;
  }
  setColumnWidth(3, 8);
  setColumnWidth(5, 8);
  // The frame round every control: its title in the first row, 7-pixel
  // margins at the sides and under the last row.
  addToCell(frame_.get(), 1, 1, 7, lastRow + 1);
  setRowHeight(1, static_cast<unsigned long>(frame_->font().maxCharHeight() + 4));
  setColumnWidth(1, 7);
  setColumnWidth(7, 7);
  setRowHeight(lastRow + 1, 7);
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
  // Placed by line again: the field's own line shows, marked when out of
  // the spin's range.
  if (byLine && !lineless(0)) {
    refreshing = 1;
    showOrMark(primaryRow.get(), static_cast<long>(field.row(0)));
    refreshing = 0;
  }
  FieldPosition where = field.position();
  if (where.relativeColumn() == (byLine ? 0 : 1)) return;
  where.setRelativeColumn(byLine ? 0 : 1);
  clearPageMessage();
  UndoStep step;
  field.setPosition(where, 0);
  // Written without an announcement: the group shows the change itself.
  refresh(kFullRefresh);
}

FieldPositionGroup::~FieldPositionGroup() { plat::traceFlow("FieldPositionGroup::~FieldPositionGroup()"); }

// The rows the record's start line moves it down: the rows shown are the
// field's own (counted from the record's first line, as the source writes
// them); the display has that many fewer for them.
unsigned FieldPositionGroup::slnoShift() { return QrySLNOOffset(field.parentRecord()); }

unsigned short FieldPositionGroup::sizeOf(IWindow* control) const {
  return control == secondaryRow.get() || control == secondaryColumn.get() ? 1 : 0;
}

void FieldPositionGroup::mark(IWindow* control, unsigned long message) { showMarked(control, message != 0); }

void FieldPositionGroup::showStored() {
  refreshing = 1;
  for (unsigned short size = 0; size < 2; ++size) {
    ISpinButton* row = size ? secondaryRow.get() : primaryRow.get();
    ISpinButton* column = size ? secondaryColumn.get() : primaryColumn.get();
    if (!row || !column) continue;
    const long r = static_cast<long>(field.row(size));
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
  ND_Record* owner = field.parentRecord();
  const bool relativePrinter = owner && RecordNode(owner).isRelativePRTF();
  if (spacingGroup && relativePrinter &&
      (id == kFullRefresh || id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged))
    spacingGroup->show();
  if (id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged) return;
  if (display) {
    // The field must fit: a continued field takes more lines, a window's
    // fields stay inside it.
    const unsigned shift = slnoShift();
    const long width = field.isContinuedField() ? static_cast<long>(NamedField(static_cast<ND_Field*>(field)).CNTFLD())
                                                : static_cast<long>(field.length());
    const long firstColumn = field.isContinuedField() ? 2 : 1;
    ND_Record* own = field.parentRecord();
    const bool windowed = own && RecordNode(own).isWindowed();
    RecordWindowInfo windows;
    bool messageLine = false;
    if (windowed) {
      RecordNode record(own);
      windows = record.windowInfo();
      // A window keeps its last line for messages unless told otherwise.
      if (ND_Keyword* window = record.findKeyword(TK_WINDOW))
        messageLine = std::string(KeywordNode(window).asText().c_str()).find("*NOMSGLIN") == std::string::npos;
    }
    for (unsigned short size = 0; size < 2; ++size) {
      ISpinButton* row = size ? secondaryRow.get() : primaryRow.get();
      ISpinButton* column = size ? secondaryColumn.get() : primaryColumn.get();
      if (!row || !column) continue;
      const bool wide = (size == 0) == (primarySize == 1);
      long height = wide ? 27 : 24;
      long across = wide ? 132 : 80;
      if (windowed && windows.window[size == 0 || windows.sameWindow ? primarySize : 1 - primarySize].wdwLines > 0) {
        // The fields of a window stand inside it; one window serving both
        // sizes gives the second size the first one's room.
        const unsigned short index = size == 0 || windows.sameWindow ? primarySize : 1 - primarySize;
        height = windows.window[index].wdwLines - (messageLine ? 1 : 0);
        across = windows.window[index].wdwPositions;
      }
      height -= static_cast<long>(shift);
      if (field.isContinuedField() && width > 0) height -= (static_cast<long>(field.length()) + width - 1) / width - 1;
      if ((field.isContinuedField() || windowed) && width > 0) across -= width - 1;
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
  mark(spin, message);
  // The partner's mark goes once the pair passes, unless its own value is
  // out of range.
  if (!message && !check(partner, spin, partner == rowAt(size))) mark(partner, 0);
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
  // A printed field without a line keeps none: its spin shows no line of
  // the field's, only the lowest the spin takes.
  const bool keepLine = lineless(size);
  // A control whose value is out of its range gives the stored value.
  auto valid = [](ISpinButton* s) { return s->value() >= s->lower() && s->value() <= s->upper(); };
  const unsigned newRow = valid(row) ? static_cast<unsigned>(row->value()) : field.row(size);
  const unsigned newColumn = valid(column) ? static_cast<unsigned>(column->value()) : field.column(size);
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
  // A frame round the group, its title in the first row; length and
  // decimals side by side, each heading above its spin.
  auto* frame = new IGroupBox(491, this, this, IRectangle(), pageText(kLengthFrame));
  labels.emplace_back(frame);
  // The spins, made before the frame, lie above it so that they take clicks.
  lengthSpin.bringToFront();
  decimalsSpin.bringToFront();
  addToCell(frame, 1, 1, 4, 7);
  setRowHeight(1, static_cast<unsigned long>(frame->font().maxCharHeight() + 4));
  addLabel(*this, labels, pageText(kLengthLabel), 2, 2, 496);
  lengthSpin.setRange(1, 3564);
  sizeSpin(lengthSpin, 5);
  addToCell(&lengthSpin, 2, 3);
  decimalsLabel = addLabel(*this, labels, pageText(kDecimalsLabel), 3, 2, 497);
  decimalsSpin.setRange(0, 31);
  sizeSpin(decimalsSpin, 3);
  addToCell(&decimalsSpin, 3, 3);
  relay.watch(&lengthSpin);
  relay.watch(&decimalsSpin);
  if (DDSModel::isDSPF()) {
    continuedCheck = std::make_unique<ICheckBox>(495, this, this, IRectangle(), pageText(kContinuedLabel));
    addToCell(continuedCheck.get(), 2, 4, 2, 1);
    widthLabel = addLabel(*this, labels, pageText(kWidthLabel), 2, 5, 498);
    widthSpin = std::make_unique<ISpinButton>(494, this, this);
    widthSpin->setRange(1, 132);
    sizeSpin(*widthSpin, 3);
    addToCell(widthSpin.get(), 3, 5);
    relay.watch(widthSpin.get());
  }
  if (DDSModel::isPF()) {
    // VARLEN, with the length allocated for the field's values.
    varlenCheck = std::make_unique<ICheckBox>(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kVarlenLabel));
    addToCell(varlenCheck.get(), 2, 4, 2, 1);
    addLabel(*this, labels, pageText(kAllocatedLabel), 2, 5);
    auto* spin = new kwSpinControl(this, 1, 32740, 4, 5);
    sizeSpin(*spin->spin(), 5);
    // A length beyond the field's may be typed, so that it is named.
    spin->spin()->setTypedRange(0, 32740);
    addToCell(spin->spin(), 3, 5);
    varlenLength = std::make_unique<kwNumberComponent>(nullptr, kAllocatedKind);
    varlenGui = new kwVARLEN_LengthGui(varlenLength.get(), spin, nullptr);
    varlenLength->setGui(varlenGui);
    relay.watch(spin->spin());
  }
  // The frame's margins: a physical file's wider at the left.
  setColumnWidth(1, DDSModel::isPF() ? 21 : 7);
  setColumnWidth(4, 7);
  setRowHeight(2, 7);
  relay.serveOwner(this);
  relay.onLeave = [this](IWindow* control, Leave why) {
    // A typed odd double-byte length or width is taken up to the next even one.
    if (!updating && why != Leave::spinEnd) {
      if (control == &lengthSpin) evenUp(lengthSpin, lastLength);
      if (widthSpin && control == widthSpin.get()) evenUp(*widthSpin, lastWidth);
    }
    apply(control);
  };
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
    enableWidth(on);
    // The width written first lies within the field's limits.
    if (on) setWidthRange();
    this->field.setCNTFLD(on ? static_cast<unsigned>(widthSpin->value()) : 0, 1);
    return 1;
  };
  refresh();
}

FieldLengthGroup::~FieldLengthGroup() { plat::traceFlow("FieldLengthGroup::~FieldLengthGroup()"); }

void FieldLengthGroup::refresh() {
  updating = 1;
  enableDecimals();
  updateLengthLimits();
  showAsStored(&lengthSpin, static_cast<long>(field.length()));
  showAsStored(&decimalsSpin, static_cast<long>(field.decimals()));
  lastLength = lengthSpin.value();
  if (continuedCheck) {
    const unsigned width = field.CNTFLD();
    // While the field may not be continued the box keeps its choice.
    if (continuedCheck->isEnabled() || width > 0) continuedCheck->select(width > 0);
    enableWidth(width > 0 && continuedCheck->isEnabled());
    if (width > 0) {
      setWidthRange();
      showAsStored(widthSpin.get(), static_cast<long>(width));
    }
    lastWidth = widthSpin->value();
  }
  updating = 0;
}

void FieldLengthGroup::enableWidth(bool on) {
  widthLabel->enable(on);
  widthSpin->enable(on);
}

void FieldLengthGroup::setWidthRange() {
  if (!widthSpin) return;
  const long wideScreen = field.primaryDisplaySize() ? 132 : 80;
  const long lowest = field.fieldType() == FT_DBCS_CAPABLE ? 4 : 1;
  widthSpin->setRange(lowest, std::max(lowest, std::min<long>(static_cast<long>(field.length()) - 1, wideScreen)));
}

bool FieldLengthGroup::evenOnly(const ISpinButton& spin) const {
  const char shift = field.fieldShift();
  return field.fieldType() == 19 && (shift == 'J' || shift == 'E' || (&spin != &lengthSpin && shift == 'G'));
}

void FieldLengthGroup::stepFurther(ISpinButton& spin, long& last, long further) {
  if (further < spin.lower() || further > spin.upper()) return;
  last = further;
  spin.spinTo(further);
}

void FieldLengthGroup::keepEvenLength(ISpinButton& spin, long& last) {
  const long value = spin.value();
  const long was = last;
  last = value;
  // Only an arrow's step (one either way) goes further; a typed value is
  // made even when the control is left.
  if (evenOnly(spin) && value % 2 != 0 && was != 0 && (value == was + 1 || value == was - 1))
    stepFurther(spin, last, value + (value > was ? 1 : -1));
}

void FieldLengthGroup::evenUp(ISpinButton& spin, long& last) {
  last = spin.value();
  if (evenOnly(spin) && last % 2 != 0) stepFurther(spin, last, last + 1);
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
  if (continuedCheck) {
    const bool valid = field.isValidContinuedField() != 0;
    // A continued field whose type or usage took its CNTFLD away gets it
    // back once it may be continued again.
    if (valid && !continuedCheck->isEnabled() && continuedCheck->isSelected()) field.undeleteKeywords(TK_CNTFLD);
    continuedCheck->enable(valid);
  }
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
      varlenGui->showValidationError(static_cast<unsigned long>(code));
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
  // A value the user left as shown is not written, even one out of the
  // spin's range; a changed one out of the range is named, not written.
  auto written = [this](ISpinButton& spin, unsigned stored) {
    const long value = spin.value();
    if (static_cast<unsigned>(value) == stored) return false;
    if (value >= spin.lower() && value <= spin.upper()) return true;
    showPageMessage(pagemsg::notInRange, number(value), number(spin.lower()), number(spin.upper()));
    return false;
  };
  if (control == &lengthSpin) {
    if (!written(lengthSpin, field.length())) return;
    field.setLength(static_cast<unsigned>(lengthSpin.value()));
    updateDecimalsLimits();
    applyWidth();
  } else if (control == &decimalsSpin) {
    if (decimalsSpin.isEnabled() && written(decimalsSpin, field.decimals()))
      field.setDecimals(static_cast<unsigned>(decimalsSpin.value()), 1);
  } else if (varlenGui && control == varlenGui->spinControl()->spin()) {
    writeVarlen(0);
  } else if (widthSpin && control == widthSpin.get()) {
    if (continuedCheck->isSelected() && written(*widthSpin, field.CNTFLD()))
      field.setCNTFLD(static_cast<unsigned>(widthSpin->value()), 1);
  }
}

// ---- usage buttons ------------------------------------------------------------

FieldUsageButtons::FieldUsageButtons(IWindow* parent, FieldNode& field, int typeCheck, unsigned long id)
    : IMultiCellCanvas(id ? id : kwWidget::nextWindowId(), parent, parent), field(field) {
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
  enableFlyOverHelp(1);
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

FieldUsageButtons::~FieldUsageButtons() {
  enableFlyOverHelp(0);
  plat::traceFlow("FieldUsageButtons::~FieldUsageButtons()");
}

void FieldUsageButtons::enableFlyOverHelp(int on) {
  if (on && !flyOverOn) flyOver.handleEventsFor(this);
  if (!on && flyOverOn) flyOver.stopHandlingEventsFor(this);
  flyOverOn = on ? 1 : 0;
}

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

ShiftComboBox::ShiftComboBox(IWindow* parent, AnyNode* node)
    : IComboBox(windowId, parent, parent, IRectangle(), IComboBox::readOnlyDropDown), node_(node) {
  setFont(CommonView::defaultFont());
  setLimit(20);
  setBackgroundColor(IColor(IColor::white));
}

void ShiftComboBox::refill(unsigned fieldType) {
  ids = FieldTypeButtons::dataTypeItems(fieldType, DDSModel::ddsType());
  const int was = quiet;
  quiet = 1;
  removeAll();
  for (unsigned long id : ids) addAsLast(id ? pageText(id) : IString(" "));
  quiet = was;
}

void ShiftComboBox::followUsage(char usage, unsigned fieldType) {
  const bool fixed = usage == 'M' && fieldType != FT_FLOAT_SINGLE && fieldType != FT_FLOAT_DOUBLE;
  enable(!ids.empty() && !fixed);
}

// ---- type buttons -------------------------------------------------------------

std::vector<FieldTypeButtons::Button> FieldTypeButtons::buttonsFor(DDS_TYPES fileKind, int extraTypes) {
  static const std::vector<Button> database = {
      {3070, 8, 0},      {3137, 14, 10413}, {3091, 9, 3091},   {3090, 12, 10411}, {3089, 10, 10324}, {3088, 11, 10325},
      {3138, 13, 10412}, {3135, 19, 10849}, {3087, 19, 10850}, {3086, 19, 10876}, {3136, 19, 10877}};
  static const std::vector<Button> other = {{3070, 8, 0}, {3071, 9, 0}, {3073, 10, 10324}, {3074, 19, 10876}};
  static const std::vector<Button> dated = {{3115, 15, 10414}, {3116, 16, 10415}, {3114, 17, 10416}};
  std::vector<Button> offered;
  if (fileKind == DDS_PF) offered = database;
  else if (fileKind == DDS_DSPF || fileKind == DDS_PRTF) offered = other;
  // Other file kinds have no type to choose: no buttons at all. A database
  // field may always be a date, time or timestamp; elsewhere only a
  // reference's own type may.
  if ((extraTypes || fileKind == DDS_PF) && !offered.empty())
    offered.insert(offered.end(), dated.begin(), dated.end());
  return offered;
}

// The cells of the buttons: in a physical file the frame's rows 3 and 4
// inside its border; otherwise one row below the label.
static std::pair<unsigned long, unsigned long> typeButtonCell(unsigned long id, bool physical) {
  static const std::vector<std::vector<unsigned long>> database = {{3070, 3137, 3091, 3090, 3138, 3089, 3088},
                                                                   {3135, 3087, 3086, 3136, 3115, 3116, 3114}};
  static const std::vector<std::vector<unsigned long>> other = {{3070, 3071, 3073, 3074, 3115, 3116, 3114}};
  const auto& rows = physical ? database : other;
  for (unsigned long r = 0; r < rows.size(); ++r)
    for (unsigned long c = 0; c < rows[r].size(); ++c)
      if (rows[r][c] == id) return physical ? std::pair{c + 2, r + 3} : std::pair{c + 1, r + 2};
  return {0, 0};
}

FieldTypeButtons::FieldTypeButtons(IWindow* parent, NamedField& field, int extraTypes, IMultiCellCanvas* choicesOn)
    : IMultiCellCanvas(kWindowId, parent, parent), field(field), physical(DDSModel::isPF() != 0) {
  const DDS_TYPES kind = DDSModel::ddsType();
  if (kind == DDS_DSPF || kind == DDS_PRTF) {
    label_ = std::make_unique<IStaticText>(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kTypeTitle));
    addToCell(label_.get(), 1, 1, 4, 1);
  } else if (physical) {
    frame_ = std::make_unique<IGroupBox>(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kTypeTitle));
    addToCell(frame_.get(), 1, 1, 9, 6);
    setRowHeight(2, 14, true);
    setRowHeight(6, 7, true);
    setColumnWidth(1, 14);
    setColumnWidth(9, 7);
  }
  // Each button shows the picture of its id; the type's name where the
  // resources have none.
  for (const Button& b : buttonsFor(kind, extraTypes)) {
    IString text = field.fieldTypeName(static_cast<FldTypes>(b.type));
    if (physical && b.type == 19) text = pageText(b.shiftTextId);
    auto latch = std::make_unique<ILatchButton>(b.id, this, this, b.id, text);
    const auto [column, row] = typeButtonCell(b.id, physical);
    addToCell(latch.get(), column, row);
    buttons.emplace_back(b, std::move(latch));
  }
  if (physical) {
    refshiftCanvas = std::make_unique<IMultiCellCanvas>(kwWidget::nextWindowId(), this, this);
    addToCell(refshiftCanvas.get(), 2, 5, 7, 1);
    // REFSHIFT: the keyboard shift the field has where it is referred to,
    // switched on and off as a whole; its value chosen from the shifts the
    // field's type allows.
    refshiftBox = new kwCheckBox(pageText(kRefShiftLabel), TK_PF_REFSHIFT, refshiftCanvas.get(), 1, 1);
    refshiftSelector = std::make_unique<kwKeywordSelector>(refshiftBox);
    auto* group = new kwKeywordComponentGroup(&field, TK_PF_REFSHIFT);
    auto* shift = new kwTokenListComponent(nullptr, {TK_PF_VAL_A, TK_PF_VAL_D, TK_PF_VAL_I, TK_PF_VAL_M, TK_PF_VAL_N,
                                                     TK_PF_VAL_S, TK_PF_VAL_W, TK_PF_VAL_X, TK_PF_VAL_Y});
    refShift = new kwREFSHIFT_ParameterGui(shift, static_cast<ND_Field*>(field),
                                           new kwComboBox(refshiftCanvas.get(), 3, 1));
    shift->setGui(refShift);
    group->addComponent(shift);
    refshiftSelector->addComponent(group);
    refshiftSelector->place();
  }
  if (label_) {
    // The list below the buttons, as wide as their row, unless another
    // canvas places it.
    IMultiCellCanvas& holder = choicesOn ? *choicesOn : *this;
    dataTypesLabel_ = addLabel(holder, labels, pageText(kDataTypeLabel), 1, 3, kChoicesLabelId);
    holder.removeFromCell(dataTypesLabel_);
    dataTypeChoices = std::make_unique<ShiftComboBox>(&holder, &field);
    if (!choicesOn) addToCell(dataTypesLabel_, 1, 3, 4, 1).addToCell(dataTypeChoices.get(), 1, 4, 4, 1);
  }
  typeHandler = std::make_unique<FieldTypeHandler>(*this, dataTypeChoices.get(), field);
  relay.serveOwner(this);
  relay.onCommand = [this](unsigned long id) {
    if (updating) return 0;
    return typeHandler->typeChosen(id);
  };
  selectFromField();
  refreshChoices();
  refreshDataTypes();
}

const FieldTypeButtons::Button* FieldTypeButtons::buttonOfCommand(unsigned long id) const {
  for (const auto& entry : buttons)
    if (entry.first.id == id) return &entry.first;
  return nullptr;
}

FieldTypeHandler::FieldTypeHandler(FieldTypeButtons& group, ShiftComboBox* shifts, NamedField& field)
    : group(group), shifts(shifts), field(field) {
  if (shifts) handleEventsFor(shifts);
}

FieldTypeHandler::~FieldTypeHandler() {
  if (shifts) stopHandlingEventsFor(shifts);
}

int FieldTypeHandler::typeChosen(unsigned long id) {
  const FieldTypeButtons::Button* b = group.buttonOfCommand(id);
  if (!b) return 0;
  clearPageMessage();
  // The shift first: the type follows from it for double-byte fields.
  field.setShift(b->shiftTextId, 0);
  field.setFieldType(static_cast<FldTypes>(b->type), 1);
  // The button of the field's type stays latched, also after a second
  // click on it.
  group.selectFromField();
  group.refreshChoices();
  group.refreshDataTypes();
  if (group.changed) group.changed();
  return 1;
}

void FieldTypeHandler::selectFromField() {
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

void FieldTypeHandler::selectQuietly(const IString& text) {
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

bool FieldTypeHandler::selected(IControlEvent& event) {
  if (!shifts || event.window() != shifts || shifts->isSelectingQuietly() || group.isUpdating()) return false;
  shiftChosen();
  return true;
}

void FieldTypeHandler::shiftChosen() {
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
  if (!refshiftSelector) return;
  const int was = updating;
  updating = 1;
  refshiftSelector->refresh(nullptr, 0);
  // Switched off the list still shows the shifts the type allows.
  if (!refShift->isEnabled()) refShift->refresh(nullptr, 0);
  updating = was;
}

ICheckBox* FieldTypeButtons::referenceShiftSwitch() { return refshiftBox ? refshiftBox->box() : nullptr; }

FieldTypeButtons::~FieldTypeButtons() { plat::traceFlow("FieldTypeButtons::~FieldTypeButtons()"); }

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
  for (auto& entry : buttons) entry.second->setLatched(entry.first.id == id);
  updating = was;
}

void FieldTypeButtons::setFlyTexts(IFlyOverHelpHandler* handler) {
  if (!handler) return;
  // A button's fly-over text by its id: its own, or the text of its kind.
  static const std::pair<unsigned long, unsigned long> texts[] = {
      {3070, 3070},  {3071, 3071},  {3091, 3071},  {3073, 3073},  {3089, 11046}, {3088, 11047},
      {3090, 10411}, {3138, 10412}, {3137, 10413}, {3115, 10414}, {3116, 10415}, {3114, 10416},
      {3074, 3074},  {3135, 10849}, {3087, 10850}, {3086, 10876}, {3136, 10877}};
  // The character, zoned, float and double-byte texts of the first four
  // buttons are the designer's fly-over texts; every other text is one
  // resource string, the fly-over and the long help alike.
  for (auto& [b, latch] : buttons)
    for (const auto& [id, text] : texts) {
      if (id != b.id) continue;
      if (text >= 3070 && text <= 3074) setFlyText(handler, latch->handle(), text, 0);
      else handler->setHelpText(latch->handle(), text, text);
    }
}

ILatchButton* FieldTypeButtons::button(unsigned long id) {
  for (auto& entry : buttons)
    if (entry.first.id == id) return entry.second.get();
  return nullptr;
}

// ---- named field page ---------------------------------------------------------

namespace {

constexpr unsigned long kFieldNameLabel = 10310, kUsageLabel = 10312, kUsageLabelId = 449;
constexpr unsigned long kPhysicalHelp = 28236, kBasicsHelp = 28055;

}  // namespace

BasicsFieldPage::BasicsFieldPage(IWindow* parent, NamedField& field)
    : PropertyPage(pageid::namedField, parent),
      field(field),
      name(kwWidget::nextWindowId(), this, this) {
  helpId_ = DDSModel::isPF() ? kPhysicalHelp : kBasicsHelp;
  if (DDSModel::isPF()) {
    buildPhysicalRows();
  } else if (DDSModel::isDSPF() || DDSModel::isPRTF()) {
    buildScreenRows(DDSModel::isPRTF() != 0);
  } else {
    // Other file kinds: the type, the length and the description, none
    // of them placed.
    name.hide();
    types = std::make_unique<FieldTypeButtons>(this, field);
    lengths = std::make_unique<FieldLengthGroup>(this, field);
    description = std::make_unique<DescriptionGroup>(this, &field, 0);
    for (IWindow* group : {static_cast<IWindow*>(types.get()), static_cast<IWindow*>(lengths.get()),
                           static_cast<IWindow*>(description.get())})
      group->hide();
    types->changed = [this] { lengths->refresh(); };
  }
  refreshPage(kFullRefresh, nullptr);
}

void BasicsFieldPage::buildScreenRows(bool printer) {
  // The name above its entry; the type with its choice list on the right.
  label(kFieldNameLabel, 2, 2);
  serveNameEntry(relay, name, field);
  useFixedFont(name);
  addToCell(&name, 2, 3, 3, 1);
  types = std::make_unique<FieldTypeButtons>(this, field, 0, this);
  addToCell(types.get(), 6, 2, 1, 2);
  if (IStaticText* kinds = types->dataTypesLabel()) addToCell(kinds, 6, printer ? 5 : 4);
  if (ShiftComboBox* choices = types->dataTypes()) addToCell(choices, 6, printer ? 6 : 5);
  usages = std::make_unique<FieldUsageButtons>(this, field);
  if (printer) {
    // A printed field has no usage to choose.
    usages->hide();
    usages->disable();
  } else {
    usageLabel = std::make_unique<IStaticText>(kUsageLabelId, this, this, IRectangle(), pageText(kUsageLabel));
    addToCell(usageLabel.get(), 2, 4);
    addToCell(usages.get(), 2, 5, 3, 1);
  }
  lengths = std::make_unique<FieldLengthGroup>(this, field);
  addToCell(lengths.get(), 2, printer ? 4 : 6, 3, printer ? 3 : 1);
  positions = std::make_unique<FieldPositionGroup>(this, field);
  if (printer) addToCell(positions.get(), 2, 8, 5, 1);
  else addToCell(positions.get(), 6, 6, 2, 1);
  types->changed = [this] {
    lengths->refresh();
    usages->refresh();
  };
  description = std::make_unique<DescriptionGroup>(this, &field, 0);
  if (printer) addToCell(description.get(), 2, 10, 5, 1);
  else addToCell(description.get(), 2, 8, 6, 1);
  setColumnWidth(3, 7);
  setColumnWidth(4, defaultCellWidth, true);
  setColumnWidth(7, 7);
  setRowHeight(1, 7);
  setRowHeight(6, defaultCellHeight, true);
  setRowHeight(7, 7);
  setRowHeight(printer ? 11 : 9, 7);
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
  ccsid = std::make_unique<CcsidGroup>(this, field, true);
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

void BasicsFieldPage::enableFlyOverHelp(int on) {
  PropertyPage::enableFlyOverHelp(on);
  if (usages) usages->enableFlyOverHelp(on);
}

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
  if (id == changeid::kKeyBack || id == changeid::kKeyDeleted) refreshKeyPage();
  if (id == kFullRefresh || keyword == TK_PF_ALWNULL) fieldSwitches->refreshNull();
  if (id == kFullRefresh || keyword == TK_PF_CCSID) ccsid->refreshForField();
  if (keyword == TK_PF_REFSHIFT) types->refreshChoices();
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
