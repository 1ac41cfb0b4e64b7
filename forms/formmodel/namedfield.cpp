// Named fields: kind, shift and continued-entry width, creation settings,
// and the date, time and timestamp fields.
#include "forms/formmodel/namedfield.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/nodesettings.h"
#include "forms/formshell/settings.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/iexception.h"

namespace {

// Makes named fields and changes their kind, shift, length and continued-entry width so that the
// ND_Field record, its marks and its keywords keep agreeing. The constructors that take a record
// create the field, name it, set its kind without notifying, and tell the parent last. Later
// changes arrive by a shift-list entry (setShift) or as a whole group of settings (takeSettings),
// and both lean on setFieldType, which stores the kind and then adjusts data code, decimals, marks
// and keywords to it.
constexpr MNotifier::ChangeId kShiftSet = 1060, kTypeSet = 1063;
constexpr par_type kContinuedWidthKind = 85;
// Shift-list entries that also change the kind.
constexpr unsigned kItemSingleFloat = 10324, kItemDoubleFloat = 10325, kItemOpenDbcs = 10849,
                   kItemEitherDbcs = 10850, kItemOnlyDbcs = 10876, kItemGraphic = 10877;

struct ShiftItem {
  unsigned item;
  char shift;
};
// Several entries may share a letter: both float entries give F, so the letter alone cannot tell
// single from double and setShift must look at the entry as well.
constexpr ShiftItem kShiftItems[] = {
    {3091, 'S'},  {10315, 'X'}, {10316, 'A'}, {10317, 'N'}, {10318, 'S'}, {10319, 'Y'}, {10320, 'I'},
    {10321, 'D'}, {10322, 'M'}, {10323, 'W'}, {kItemSingleFloat, 'F'}, {kItemDoubleFloat, 'F'},
    {10411, 'P'}, {10412, 'B'}, {10413, 'H'}, {10414, 'L'}, {10415, 'T'}, {10416, 'Z'},
    {kItemOpenDbcs, 'J'}, {kItemEitherDbcs, 'E'}, {kItemOnlyDbcs, 'O'}, {kItemGraphic, 'G'}};

char shiftOfItem(unsigned item) {
  for (const ShiftItem& s : kShiftItems)
    if (s.item == item) return s.shift;
  // An entry not in the table gives a blank, which setShift stores as the default shift.
  return ' ';
}


}  // namespace

NamedField::NamedField(AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : FieldNode(nullptr, observer, undo, autoDelete) {}

NamedField::NamedField(ND_Field* f, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : FieldNode(f, observer, undo, autoDelete) {}

NamedField::NamedField(ND_Record* r, const FieldPosition& where, AnynodeObserver* observer, UndoStack* undo,
                       int autoDelete, const FieldSettings& s)
    : FieldNode(nullptr, observer, undo, autoDelete) {
  createFieldNode(r, s.type(), where, s.usage(), s.shift(), static_cast<short>(s.length()),
                  static_cast<short>(s.decimals()));
  setDefaultName();
  // With notify 0 the early return for an unchanged kind is not taken, so data code, marks and
  // keywords are set up even if createFieldNode already stored this kind.
  setFieldType(s.type(), 0);
  finishCreation();
}

NamedField::NamedField(ND_Record* r, unsigned, const FieldPosition& where, AnynodeObserver* observer,
                       UndoStack* undo, int autoDelete)
    : FieldNode(nullptr, observer, undo, autoDelete) {
  // Checked before anything is created, so a refused request leaves no half-made field in the
  // record.
  if (!DDSModel::isDSPF() || (r && r->recType == REC_SFL))
    throw IInvalidRequest(designerMessageText(msgid::kNotInSubfile, {"CNTFLD"}).c_str(), msgid::kNotInSubfile);
  const CNTFLDSettings s(NodeSettings::creationDefault);
  createFieldNode(r, s.type(), where, s.usage(), s.shift(), static_cast<short>(s.length()), 0);
  setDefaultName();
  setFieldType(FT_CHARACTER, 0);
  // lookUp is 0 because a field just made has no CNTFLD keyword yet. The usage, shift and kind
  // must already be set, as setCNTFLD tests them.
  setCNTFLD(s.width(), 0);
  finishCreation();
}

// The text chain is built first, so the parent hears of a field that can already be shown.
void NamedField::finishCreation() {
  createFieldTextChain();
  notifyParent(changeid::kFieldBack);
}

DateField::DateField(ND_Record* r, const FieldPosition& where, AnynodeObserver* o, UndoStack* u, int a)
    : NamedField(r, where, o, u, a, DateFieldSettings()) {}
TimeField::TimeField(ND_Record* r, const FieldPosition& where, AnynodeObserver* o, UndoStack* u, int a)
    : NamedField(r, where, o, u, a, TimeFieldSettings()) {}
TimestampField::TimestampField(ND_Record* r, const FieldPosition& where, AnynodeObserver* o, UndoStack* u, int a)
    : NamedField(r, where, o, u, a, TimestampFieldSettings()) {}

int NamedField::hasEditKeyword() {
  return findKeyword(TK_EDTCDE, nullptr, 0) || findKeyword(TK_EDTWRD, nullptr, 0) ? 1 : 0;
}

// Sets the kind and brings all that depends on it into line. With notify 0, as during creation,
// the float precision keyword, the length and the text chain are left alone and no kTypeSet is
// sent.
void NamedField::setFieldType(FldTypes asked, int notify) {
  ND_Field* f = field();
  FldTypes kind = asked;
  if (asked == FT_DBCS_CAPABLE) {
    const char s = f->fieldShiftChar;
    // FT_DBCS_CAPABLE is a request that the stored shift settles: E, J or O gives a character
    // field, G a graphic one. setShift must therefore store its letter before calling; entry 10850
    // stores E and ends here as FT_CHARACTER.
    kind = s == 'E' || s == 'J' || s == 'O' ? FT_CHARACTER : s == 'G' ? FT_GRAPHIC : FT_DBCS_CAPABLE;
  }
  // Character kinds and DBCS requests go on even when the kind is the same, since the shift
  // beneath them may have changed. Asking for packed on a packed field with notify set stops here.
  if (f->fieldKind == kind && kind != FT_CHARACTER && asked != FT_DBCS_CAPABLE && notify) return;
  f->fieldKind = static_cast<uint8_t>(kind);
  restoreValidKeywords(1, 1);
  ND_File* file = designFile();
  // The old precision keyword has to go before the switch, because the precision helper below
  // keeps one it finds. Without this, going from single to double would leave the single value in
  // place.
  if (notify)
    if (ND_Keyword* precision = findKeyword(TK_FLTPCN, nullptr, 0)) {
      AnyNode(reinterpret_cast<anynode*>(precision)).destroy(pnode());
      notifyWithData(changeid::kKeywordDeleted, precision, 1);
    }
  const bool physical = FileRecordKind(file) == DDS_PF;
  auto clearDecimals = [f] {
    f->decimals = 0;
    f->decMark[0] = f->decMark[1] = fieldkind::decimal(f->fieldKind) ? '=' : ' ';
    f->miscMarks |= FMM_CHANGED;
  };
  auto precision = [&](bool doubled) {
    if (findKeyword(TK_FLTPCN, nullptr, 0)) return;
    // A physical file's precision values are its own; a logical file's are the display file's.
    const tokens value = physical ? (doubled ? TK_PF_STAR_DOUBLE : TK_PF_STAR_SINGLE)
                                  : (doubled ? TK_STAR_DOUBLE : TK_STAR_SINGLE);
    createKeyword(TK_FLTPCN, value, 0, nullptr);
  };
  switch (kind) {
    case FT_CHARACTER:
    case FT_GRAPHIC:
      f->fieldDataCode = 0;
      clearDecimals();
      break;
    case FT_ZONED:
      f->fieldDataCode = 1;
      // An edit code or edit word already on the field is kept; edit code 3 is given only when
      // there is neither.
      if (!hasEditKeyword()) setEDTCDE('3', ' ');
      break;
    case FT_FLOAT_SINGLE:
      f->fieldDataCode = 2;
      precision(false);
      f->fieldMarksA = static_cast<uint8_t>(f->fieldMarksA & ~FMA_DOUBLE_FLOAT);
      break;
    case FT_FLOAT_DOUBLE:
      f->fieldDataCode = 2;
      precision(true);
      f->fieldMarksA |= FMA_DOUBLE_FLOAT;
      break;
    case FT_PACKED: f->fieldDataCode = 3; break;
    case FT_BINARY: f->fieldDataCode = 4; break;
    case FT_HEXADECIMAL:
      f->fieldDataCode = 5;
      clearDecimals();
      break;
    case FT_DATE: f->fieldDataCode = 7; break;
    case FT_TIME: f->fieldDataCode = 8; break;
    case FT_TIMESTAMP: f->fieldDataCode = 9; break;
    default: break;
  }
  // A date, time or timestamp is as long as its format shows it: the old
  // kind's length goes, and the display length is worked out again from
  // the format, as for a new field of the kind.
  if (fieldkind::date(kind)) f->dspLength = 0;
  if (notify) {
    // Only shortens: with a maximum of 30, a length of 50 becomes 30 and one of 10 stays. The new
    // kind is already stored, so maxLength() answers for it. Date kinds are left out because their
    // length follows from the format.
    if (!fieldkind::date(kind) && maxLength() < length()) setLength(maxLength());
    updateFieldTextChain();
    notifyWithData(kTypeSet, f, 1);
  }
  if (isContinuedField() && !isValidContinuedField()) deleteKeywords(TK_CNTFLD);
  // Set for every kind here, since the switch touches the decimal marks only where it clears the
  // decimals.
  f->decMark[0] = f->decMark[1] = fieldkind::decimal(kind) ? '=' : ' ';
  f->lenMark[0] = f->lenMark[1] = fieldkind::date(kind) ? ' ' : '=';
  f->miscMarks |= FMM_CHANGED;
  stripInvalidKeywords(1, 1);
  setChanged();
}

char NamedField::shiftOf(unsigned item) { return shiftOfItem(item); }

// Stores the shift letter, then lets the entry change the kind and the length follow. Returns the
// letter now in force, also when nothing had to change.
char NamedField::setShift(unsigned item, int notify) {
  ND_Field* f = field();
  const char shift = shiftOfItem(item);
  const char before = f->fieldShiftChar;
  // The float entries go on despite an equal letter: from single to double the shift stays F, yet
  // the kind must change.
  if (shift == before && item != kItemSingleFloat && item != kItemDoubleFloat) return shift;
  f->fieldShiftChar = shift;
  f->shiftMarks = static_cast<uint8_t>(shift == ' ' ? (f->shiftMarks | FMS_SHIFT_DEFAULT)
                                                    : (f->shiftMarks & ~FMS_SHIFT_DEFAULT));
  switch (item) {
    case kItemSingleFloat: setFieldType(FT_FLOAT_SINGLE, 1); break;
    case kItemDoubleFloat: setFieldType(FT_FLOAT_DOUBLE, 1); break;
    case kItemOpenDbcs:
    case kItemEitherDbcs:
    case kItemOnlyDbcs: setFieldType(FT_DBCS_CAPABLE, 1); break;
    case kItemGraphic: setFieldType(FT_GRAPHIC, 1); break;
    default: break;
  }
  // A graphic character takes two bytes.
  const unsigned n = length();
  // Going to graphic halves and rounds up, so 7 becomes 4; coming back doubles, so 4 becomes 8.
  // Shifts J and E need an even length, so 7 becomes 8. A field leaving graphic needs no such
  // rounding, as the doubled length is even.
  if (shift == 'G' && before != 'G')
    setLength((n + 1) / 2);
  else if (before == 'G' && shift != 'G')
    setLength(n * 2);
  else if ((shift == 'J' || shift == 'E') && (n % 2))
    setLength(n + 1);
  // The text chain is rebuilt only when the shift enters or leaves S with Y on neither side: N to
  // S rebuilds, Y to S does not.
  if ((before == 'S') != (shift == 'S') && before != 'Y' && shift != 'Y') updateFieldTextChain();
  if (notify) notifyWithData(kShiftSet, f, 1);
  if (isContinuedField() && !isValidContinuedField()) deleteKeywords(TK_CNTFLD);
  stripInvalidKeywords(1, 1);
  restoreValidKeywords(1, 1);
  setChanged();
  return shift;
}

void NamedField::setCNTFLD(unsigned width, int lookUp) {
  ND_Field* f = field();
  ND_Keyword* k = lookUp ? findKeyword(TK_CNTFLD, nullptr, 0) : nullptr;
  const char use = fieldUsage(), s = fieldShift();
  const bool fits = (f->fieldKind == FT_CHARACTER || f->fieldKind == FT_GRAPHIC) && width != 0 &&
                    (use == 'I' || use == 'B') &&
                    (s == ' ' || s == 0 || s == 'A' || s == 'E' || s == 'G' || s == 'J' || s == 'O');
  if (fits) {
    if (!k) k = createKeyword(TK_CNTFLD, 1, nullptr, 1);
    KeywordNode(k).replaceParameter(static_cast<short>(width), kContinuedWidthKind, 1);
    // The width is held twice, as keyword parameter and in the record, and CNTFLD() reads the
    // record, so both must be written together.
    f->cntfldWidth = static_cast<int16_t>(width);
  } else if (k) {
    deleteKeyword(k, nullptr);
  }
  setChanged();
}

unsigned NamedField::CNTFLD() {
  // The keyword decides whether there is a width at all: deleting it leaves the old number in
  // cntfldWidth, which must then not be reported.
  return findKeyword(TK_CNTFLD, nullptr, 0) ? static_cast<unsigned>(field()->cntfldWidth) : 0;
}

void NamedField::setDefaultName() {
  ND_Field* f = field();
  // The name is worked out against the record the field belongs to, so fieldRecord must be set
  // before this is called.
  const char* name = defaultName(reinterpret_cast<anynode*>(f->fieldRecord), Settings::defaultFieldNamePrefix());
  std::snprintf(f->fieldName, sizeof f->fieldName, "%s", name);
  setChanged();
}

void NamedField::changeToSettings(const FieldSettings& s) { takeSettings(s, nullptr); }

void NamedField::changeToSettings(const CNTFLDSettings& s) {
  const unsigned width = s.width();
  // Passed as a pointer so that a width of 0, which removes continued entry, differs from null,
  // which leaves setCNTFLD uncalled.
  takeSettings(s, &width);
}

void NamedField::takeSettings(const FieldSettings& s, const unsigned* continuedWidth) {
  ND_Field* f = field();
  setFieldType(s.type(), 1);
  // Stored directly instead of through setShift, which takes a list entry and would also convert
  // the length; here the settings bring their own length.
  f->fieldShiftChar = s.shift();
  f->shiftMarks = static_cast<uint8_t>(s.shift() == ' ' ? (f->shiftMarks | FMS_SHIFT_DEFAULT)
                                                        : (f->shiftMarks & ~FMS_SHIFT_DEFAULT));
  notifyWithData(kShiftSet, f, 1);
  if (continuedWidth && isContinuedField() && !isValidContinuedField()) deleteKeywords(TK_CNTFLD);
  setUsage(s.usage());
  setLength(s.length());
  setDecimals(s.decimals(), 1);
  // Comes last because setCNTFLD judges the field by the kind, shift and usage set above.
  if (continuedWidth) setCNTFLD(*continuedWidth, 1);
}

const char* NamedField::uniqueName(ND_Record* r, const char* name, ND_Field* except) {
  static char buffer[64];
  if (!findName(r ? r->recFields : nullptr, name, except)) {
    std::snprintf(buffer, sizeof buffer, "%s", name ? name : "");
    return buffer;
  }
  // The field itself excepted: a numbered name of the prefix it holds stays.
  if (except && name) {
    // Bounded by the array size, so a name that fills the array without a closing zero is still
    // read correctly.
    const std::string own(except->fieldName, strnlen(except->fieldName, sizeof except->fieldName));
    const size_t n = std::strlen(name);
    // With prefix FLD, a field named FLD012 keeps its name, as only digits follow the prefix.
    // FLDA1 does not qualify, nor does FLD itself, which has no number.
    if (own.size() > n && own.compare(0, n, name) == 0 &&
        own.find_first_not_of("0123456789", n) == std::string::npos) {
      std::snprintf(buffer, sizeof buffer, "%s", own.c_str());
      return buffer;
    }
  }
  return defaultName(reinterpret_cast<anynode*>(r), name);
}

// Starts from the install defaults and overwrites type, usage, shift, length, decimals and width
// with the field's own. The width is 0 for a field without the CNTFLD keyword, so handing the
// result to changeToSettings does not switch continued entry on.
CNTFLDSettings currentCNTFLDSettings(NamedField& f) {
  CNTFLDSettings s(NodeSettings::installDefault);
  s.setType(static_cast<FldTypes>(f.fieldType()));
  s.setUsage(f.fieldUsage());
  s.setShift(f.fieldShift());
  s.setLength(f.length());
  s.setDecimals(f.decimals());
  s.setWidth(f.CNTFLD());
  return s;
}
