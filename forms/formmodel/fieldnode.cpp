// The field node.
#include "forms/formmodel/fieldnode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formclient/fieldlayout/kwdtbl.h"
#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/keynode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/strings.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/iexception.h"

namespace {

// fieldTypeName() adds a kind's offset to this base to get the id of its string resource.
constexpr unsigned kTypeNameBase = 10400;
constexpr MNotifier::ChangeId kPositionChanged = changeid::kFieldMoved, kDecimalsChanged = 1054, kShiftChanged = 1060, kLengthChanged = 1061,
                              kUsageChanged = 1064, kBecameVisible = 1065;
// The edit word is a character literal, as the scanner reads it (the
// generator writes no other kind for it); the modifier of an edit code is
// its second parameter.
constexpr par_type kEditCodeKind = 46, kEditWordKind = PAR_CHAR_LITERAL, kEditMaskKind = 6, kEditCodeExtraKind = 73;
// Values of a parameter's parmForm: edit codes and their modifiers are written with the name form,
// texts that setQuotedParameter() wraps in quotes with the quoted form.
constexpr uint8_t kNameForm = 16, kQuotedForm = 8;
constexpr uint8_t kOwnSecondaryLocation = 0x01;  // ND_Field::fldFlags

// A field with a location of its own on the file's secondary display size
// keeps that location in step with the position it is given there: the
// location is what the source is written from.
void followSecondaryLocation(ND_Field* f, unsigned size, ND_File* file) {
  // The secondary size is the one that is not primary: with primaryDspsiz 1 it is 0, otherwise 1.
  // Without a file it is taken to be 1.
  const unsigned secondary = file && file->primaryDspsiz == 1 ? 0 : 1;
  // Both the location and its flag must be there. A location without the flag is not the field's
  // own and stays as it is.
  if (size != secondary || !f->altLocation || !(f->fldFlags & kOwnSecondaryLocation)) return;
  f->altLocation->row = f->row[size];
  f->altLocation->column = f->col[size];
}
constexpr unsigned kMsgSubfileNoFields = 24108, kRecordNoFields = 24105, kPrinterNoFields = 24106,
                   kPhysicalNoFields = 7920;
constexpr unsigned long kFieldLabel = 10310;

// These shifts make fieldType() answer FT_DBCS_CAPABLE whatever kind is stored in the field.
bool doubleByteShift(char s) { return s == 'J' || s == 'O' || s == 'E' || s == 'G'; }
// Usages without a place on the display. setUsage() clears the position of a field that takes one,
// and isVisible() answers 0 for it.
bool hiddenUsage(char u) { return u == 'H' || u == 'M' || u == 'P'; }

}  // namespace

FieldNode::FieldNode(ND_Field* f, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : AnyNodeWithDescription(reinterpret_cast<anynode*>(f), observer, undo, autoDelete) {}

// The node owns both cached objects, so what indicators() and position() hand out must not be
// deleted by the caller or used once the node is gone.
FieldNode::~FieldNode() {
  delete cachedIndicators;
  delete cachedPosition;
}

IString FieldNode::name() {
  ND_Field* f = field();
  if (!f) return IString();
  // A text constant is known by its text.
  if (f->fieldKind == FT_TEXT_CONSTANT && f->fieldText && QryTxtDataPtr(f->fieldText)) {
    std::string text = QryTxtDataPtr(f->fieldText);
    // The shortened name is 12 characters and three dots, again 15 long: a text of 20 characters
    // shows its first 12, while one of exactly 15 is shown whole.
    if (text.size() > 15) text = text.substr(0, 12) + "...";
    return IString(text);
  }
  return IString(f->fieldName);
}

anynode* FieldNode::parentNode() { return field() ? reinterpret_cast<anynode*>(field()->fieldRecord) : nullptr; }
ND_Comment* FieldNode::cmtPtr() { return field() ? field()->fieldComments : nullptr; }
void FieldNode::setCmtPtr(ND_Comment* first) {
  if (field()) field()->fieldComments = first;
}

void FieldNode::setDescription(IString& text, int notify) {
  // The field gets a copy with its terminator, so the caller's string may change or go away
  // afterwards.
  char* copy = static_cast<char*>(allocMem(text.length() + 1));
  std::memcpy(copy, text.c_str(), text.length() + 1);
  field()->textKwd = copy;
  setChanged();
  if (notify) notifyWithData(changeid::kNameChanged, field(), 1);
}

// A keyword can change how wide the field shows, so the display length is worked out anew. The
// create and delete hooks below end here too, after the base class has done its part.
void FieldNode::afterChangeKeyword(ND_Keyword*) {
  refreshDisplayLength();
  setChanged();
}
void FieldNode::afterDeleteKeyword(ND_Keyword* k) {
  AnyNodeWithDescription::afterDeleteKeyword(k);
  afterChangeKeyword(k);
}
void FieldNode::afterCreateKeyword(ND_Keyword* k) {
  AnyNodeWithDescription::afterCreateKeyword(k);
  afterChangeKeyword(k);
}

void FieldNode::refreshDisplayLength() {
  ND_Field* f = field();
  // For the date kinds dspLength is what length() answers, so it must not be overwritten from
  // f->length here.
  if (!f || fieldkind::date(f->fieldKind)) return;
  if (f->fieldText)
    EditField(designFile(), f);
  else
    f->dspLength = static_cast<int16_t>(f->length);
}

// Brings the sample text in line after a change of length, decimals, usage or editing. The width
// is settled first and the text chain is updated last. A field without a text chain just gets its
// display length refreshed.
void FieldNode::remakeSamples() {
  ND_Field* f = field();
  if (!f) return;
  ND_File* file = designFile();
  // A character sample is made as wide as the field shows, which is its
  // length (a graphic character takes two columns).
  const unsigned kind = fieldType();
  // With shift G a length of 10 gives a display length of 20; with another shift it stays 10.
  // Numeric kinds are left to refreshDisplayLength().
  if (f->fieldText && (kind == FT_CHARACTER || kind == FT_DBCS_CAPABLE))
    f->dspLength = static_cast<int16_t>(fieldShift() == 'G' ? 2 * f->length : f->length);
  refreshDisplayLength();
  if (f->fieldText) UpdFldTextChain(file, f);
}

// Throws IInvalidRequest when the record cannot take fields, and returns quietly when it can, when
// there is no record, or when the file is of a kind not listed in the switch. createFieldNode()
// calls it before it makes a node, so a refusal leaves nothing to undo.
void FieldNode::checkPlacement(ND_Record* r) {
  if (!r || RecordNode(r).canHaveFields()) return;
  unsigned message = 0;
  switch (DDSModel::ddsType()) {
    case DDS_DSPF: message = r->recType == REC_SFLMSG ? kMsgSubfileNoFields : kRecordNoFields; break;
    case DDS_PRTF: message = kPrinterNoFields; break;
    case DDS_PF: message = kPhysicalNoFields; break;
    default: return;
  }
  if (message == kPhysicalNoFields) {
    // The verifier's own text: the entry is out of place in the source.
    IString text;
    // A text that cannot be loaded does not hide the refusal: the exception below is still thrown,
    // with an empty text and the message number.
    try {
      text = RString(kPhysicalNoFields, "ddsmessages.dll").subString(3);
    } catch (const IException&) {
    }
    std::string shown = text.str();
    // Leading blanks go. A text of nothing but blanks has no first other character and is erased
    // as a whole.
    shown.erase(0, shown.find_first_not_of(' ') == std::string::npos ? shown.size() : shown.find_first_not_of(' '));
    throw IInvalidRequest(shown.c_str(), message);
  }
  // What was asked for is a field (the designer's "Field" label).
  std::string what;
  // If the label cannot be loaded the message goes out with an empty insert.
  try {
    what = RString(kFieldLabel).str();
  } catch (const IException&) {
  }
  // The label may end in a colon, as in "Field:", which would look wrong inside a sentence.
  if (!what.empty() && what.back() == ':') what.pop_back();
  throw IInvalidRequest(designerMessageText(message, {what.c_str()}).c_str(), message);
}

int FieldNode::isNamed() { return QryNamedFld(field()); }

ConditionIndicatorNode* FieldNode::indicators() {
  // The indicator node is built anew on each call, so a pointer from an earlier call is dead after
  // the next one. Callers fetch it again instead of keeping it, and do not delete it.
  delete cachedIndicators;
  cachedIndicators = new ConditionIndicatorNode(field()->fieldIndicators, pnode());
  return cachedIndicators;
}

KeywordNode* FieldNode::alias() {
  // The keyword node is new and belongs to the caller, who deletes it as aliasAsString() does. The
  // result is null when the field has no ALIAS keyword.
  ND_Keyword* k = findKeyword(TK_ALIAS);
  return k ? new KeywordNode(k) : nullptr;
}

IString FieldNode::aliasAsString() {
  KeywordNode* k = alias();
  const IString text = k ? k->parmsAsString() : IString();
  delete k;
  return text;
}

ND_Record* FieldNode::parentRecord() { return field() ? field()->fieldRecord : nullptr; }
int FieldNode::extractionInProgress() { return field() && (field()->fieldMarksB & FMB_EXTRACTING) ? 1 : 0; }

unsigned FieldNode::fieldType() {
  ND_Field* f = field();
  if (!f) return 0;
  // The shift goes before the stored kind: a character field with shift J, O, E or G answers
  // FT_DBCS_CAPABLE. Code that needs the stored kind has to read fieldKind itself. Without a field
  // the answer is 0.
  return doubleByteShift(f->fieldShiftChar) ? static_cast<unsigned>(FT_DBCS_CAPABLE) : f->fieldKind;
}

// A field marked as a subfile message key or program queue counts as hidden whatever usage is
// stored in it. Code that asks for the usage should come here and not read fieldUse.
char FieldNode::fieldUsage() {
  ND_Field* f = field();
  return (f->fieldMarksC & (FMC_SFLMSGKEY | FMC_SFLPGMQ)) ? 'H' : f->fieldUse;
}

char FieldNode::fieldShift() { return field()->fieldShiftChar; }

int FieldNode::isVisible() {
  if (field()->fieldMarksC & (FMC_SFLMSGKEY | FMC_SFLPGMQ)) return 0;
  return hiddenUsage(fieldUsage()) ? 0 : 1;
}

// Looks for the keywords themselves, while isVisible() goes by the marks in fieldMarksC and by the
// usage.
int FieldNode::isShowable() { return findKeyword(TK_SFLPGMQ) || findKeyword(TK_SFLMSGKEY) ? 0 : 1; }

int FieldNode::outputCapable() {
  const char u = fieldUsage();
  // A blank or zero usage is one that was not given and counts as output.
  return u == ' ' || u == 'B' || u == 'O' || u == 0 ? 1 : 0;
}

// The mark says whether the stored length holds. With a mark set, as after setLength(5) on a
// character field, the answer is 5. With none, the message key has 4, the program queue its
// keyword's value, and a date kind its display length. Where none of these applies the answer is
// 0.
unsigned FieldNode::length() {
  ND_Field* f = field();
  if (f->lenMark[1] != ' ' && f->lenMark[1] != 0) return static_cast<unsigned>(f->length);
  if (f->fieldKind == FT_CHARACTER && (f->fieldMarksC & FMC_SFLMSGKEY)) return 4;
  if (f->fieldKind == FT_CHARACTER && (f->fieldMarksC & FMC_SFLPGMQ)) {
    ND_Keyword* k = findKeyword(TK_SFLPGMQ);
    if (!k) return 0;
    // The keyword's first parameter gives the length; SFLPGMQ without one stands for 10.
    return k->firstParm ? static_cast<unsigned>(k->firstParm->parmValue.num16) : 10;
  }
  if (fieldkind::date(f->fieldKind)) return static_cast<unsigned>(f->dspLength);
  return 0;
}

// The smallest of the field's length and the VARLEN parameters of kind 81. With length 100 a
// parameter of 20 gives 20, while one of 200 leaves 100.
unsigned FieldNode::varLength() {
  unsigned n = length();
  if (ND_Keyword* varlen = findKeyword(TK_PF_VARLEN))
    for (ND_Parm* p = varlen->firstParm; p; p = p->next)
      if (p->parmType == 81 && static_cast<unsigned>(p->parmValue.num16) < n) n = static_cast<unsigned>(p->parmValue.num16);
  return n;
}

// Shifts E, J and O need at least 4; everything else, shift G included, can be as short as 1.
unsigned FieldNode::minLength() {
  return fieldType() == FT_DBCS_CAPABLE && (fieldShift() == 'E' || fieldShift() == 'J' || fieldShift() == 'O') ? 4 : 1;
}

// The limit of character data for the open file's kind. The caller passes two bounds for its kind
// of data: one for a display field that is not visible, and one for files without a screen to fit
// on.
unsigned FieldNode::maxCharLength(unsigned hidden, unsigned database) {
  ND_Field* f = field();
  switch (DDSModel::ddsType()) {
    case DDS_DSPF: {
      if (!isVisible()) return hidden;
      const bool wide = primaryDisplaySize() == 1;
      // A visible field must fit on the screen less one position: 24 times 80 less 1 is 1919, and
      // 27 times 132 less 1 is 3563. A graphic character takes two columns, so the limits are
      // halved and rounded down to 959 and 1781.
      if (fieldType() == FT_DBCS_CAPABLE && fieldShift() == 'G') return wide ? 1781 : 959;
      return wide ? 3563 : 1919;
    }
    case DDS_PF:
    case DDS_LF:
    case DDS_ICF: {
      unsigned n = database;
      const unsigned kind = fieldType();
      // Variable length takes its share off the limit: a character field goes from 32766 to 32740,
      // a field of shift G, which counts double-byte characters, from 16383 to 16370.
      if (f->fieldMarksC & FMC_VARLEN) {
        if (kind == FT_DBCS_CAPABLE) n -= fieldShift() == 'G' ? 13 : 26;
        if (kind == FT_CHARACTER || kind == FT_HEXADECIMAL) n -= 26;
      }
      // The null mark costs one more, on top of variable length: a character field with both ends
      // at 32739.
      if ((f->fieldMarksA & FMA_NULL_MARK) && (kind == FT_CHARACTER || kind == FT_HEXADECIMAL || kind == FT_DBCS_CAPABLE))
        n -= 1;
      return n;
    }
    default: return database;
  }
}

// Goes by fieldType(), so a double-byte shift decides before the stored kind. Kinds that are not
// listed, the date kinds among them, get minLength(), which is 1 for them.
unsigned FieldNode::maxLength() {
  switch (fieldType()) {
    case FT_TEXT_CONSTANT:
    case FT_CHARACTER:
    case FT_HEXADECIMAL: return maxCharLength(32766, 32766);
    case FT_ZONED:
    case FT_PACKED: return 31;
    case FT_FLOAT_SINGLE:
    case FT_BINARY: return 9;
    case FT_FLOAT_DOUBLE: return 17;
    case FT_DBCS_CAPABLE:
      switch (fieldShift()) {
        case 'E':
        // In a display file one more position goes off: a visible field on the 80-column size gets
        // 1919 less 1, or 1918, which is even as evenLengthOnly() asks for shifts E and J.
        case 'J': return maxCharLength(32762, 32762) - (DDSModel::ddsType() == DDS_DSPF ? 1 : 0);
        case 'G': return maxCharLength(16381, 16383);
        case 'O': return maxCharLength(32763, 32763);
        default: return minLength();
      }
    default: return minLength();
  }
}

int FieldNode::evenLengthOnly() {
  // Shift O is left out on purpose of the list, although it is a double-byte shift too: its length
  // may be odd.
  return fieldType() == FT_DBCS_CAPABLE && (fieldShift() == 'E' || fieldShift() == 'G' || fieldShift() == 'J') ? 1 : 0;
}

void FieldNode::setLength(unsigned n) {
  ND_Field* f = field();
  // This must come before the length and the marks are changed. A field of length 7 with 3
  // decimals that is set to length 2 is left with 2 decimals, since decimals cannot outnumber
  // digits.
  const bool lowered = n < decimals();
  if (lowered) {
    f->decimals = static_cast<int16_t>(n);
  }
  f->length = static_cast<int32_t>(n);
  // A date, time or timestamp field is as long as it shows (its format's
  // length): that is what length() answers for it.
  if (fieldkind::date(f->fieldKind)) f->dspLength = static_cast<int16_t>(n);
  // A blank mark sends length() to the display length of a date kind; an equals sign makes it
  // answer the stored length.
  f->lenMark[0] = f->lenMark[1] = fieldkind::date(f->fieldKind) ? ' ' : '=';
  f->miscMarks |= FMM_CHANGED;
  remakeSamples();
  // Observers are told after the samples are remade, so they find the length, decimals and sample
  // text already in step. The change of decimals is announced just when the shorter length forced
  // it.
  notifyWithData(kLengthChanged, f, 1);
  if (lowered) notifyWithData(kDecimalsChanged, f, 1);
  setChanged();
}

unsigned FieldNode::decimals() {
  ND_Field* f = field();
  // Without a mark the stored number counts for nothing and the answer is 0.
  return f->decMark[1] == ' ' || f->decMark[1] == 0 ? 0 : static_cast<unsigned>(f->decimals);
}

// Takes the number as it comes; maxDecimals() tells the upper bound. Without notify the samples
// are not remade either, so a caller that passes 0 has to see to that once it has finished its
// changes.
void FieldNode::setDecimals(unsigned n, int notify) {
  ND_Field* f = field();
  f->decimals = static_cast<int16_t>(n);
  // A kind without decimals gets a blank mark, so decimals() answers 0 for it even though the
  // number is stored.
  f->decMark[0] = f->decMark[1] = fieldkind::decimal(f->fieldKind) ? '=' : ' ';
  f->miscMarks |= FMM_CHANGED;
  setChanged();
  if (notify) {
    remakeSamples();
    notifyWithData(kDecimalsChanged, f, 1);
  }
}

unsigned FieldNode::maxDecimals() {
  if (!fieldkind::decimal(fieldType())) return 0;
  // The smaller of the two: a zoned field of length 5 can have 5 decimals, not the 31 its kind
  // allows.
  return maxLength() < length() ? maxLength() : length();
}

short FieldNode::validateDecimalPos(short asked, short limit) {
  const unsigned kind = field()->fieldKind;
  // A number over the limit becomes 0 and is not cut down to the limit: 4 asked with a limit of 3
  // gives 0. Kinds other than zoned and the two float kinds get 0 as well.
  return (kind == FT_ZONED || kind == FT_FLOAT_SINGLE || kind == FT_FLOAT_DOUBLE) && asked <= limit ? asked : 0;
}

int FieldNode::isContinuedField() {
  return DDSModel::ddsType() == DDS_DSPF && QryKwdForEdit(pnode(), TK_CNTFLD, 0, nullptr) ? 1 : 0;
}

// A continued field must take input, must not stand in a subfile or message subfile record, and
// must hold character data: plain character with no shift or shift A, or any double-byte shift.
// setUsage() removes CNTFLD when this no longer holds.
int FieldNode::isValidContinuedField() {
  ND_Record* r = parentRecord();
  if (r && (r->recType == REC_SFL || r->recType == REC_SFLMSG)) return 0;
  const char u = fieldUsage();
  if (u != 'I' && u != 'B') return 0;
  const unsigned kind = fieldType();
  return (kind == FT_CHARACTER && (fieldShift() == ' ' || fieldShift() == 'A' || fieldShift() == 0)) ||
                 kind == FT_DBCS_CAPABLE
             ? 1
             : 0;
}

int FieldNode::isDBReferenceField() { return QryDBReffld(field()); }
int FieldNode::isSourceReferenceField() {
  return field()->fieldRef && (field()->fieldRef->refFlags & REF_FROM_SOURCE) ? 1 : 0;
}
int FieldNode::isGraphicField() { return fieldShift() == 'G' || (field()->miscMarks & FMM_DBCS_CONSTANT) ? 1 : 0; }

// Editing shapes what is shown, so the field must be output capable and of a kind that shows
// digits. The float kinds are not among them.
int FieldNode::supportsEditing() {
  if (!outputCapable()) return 0;
  switch (fieldType()) {
    case FT_DATE_CONSTANT:
    case FT_TIME_CONSTANT:
    case FT_PAGNBR_CONSTANT:
    case FT_ZONED:
    case FT_PACKED:
    case FT_BINARY: return 1;
    default: return 0;
  }
}

void FieldNode::setUsage(char usage) {
  ND_Field* f = field();
  // Taken before the usage changes, to be compared with the visibility afterwards.
  const int wasVisible = isVisible();
  f->fieldUse = usage;
  f->miscMarks = static_cast<uint8_t>(usage == ' ' ? (f->miscMarks | FMM_USAGE_DEFAULT) : (f->miscMarks & ~FMM_USAGE_DEFAULT));
  f->shiftMarks = static_cast<uint8_t>(f->shiftMarks & ~FMS_USAGE_KEPT);
  f->miscMarks |= FMM_CHANGED;
  // A field that is not shown has no place: its row, column and marks are cleared for both display
  // sizes. Making it visible again does not bring the old position back.
  if (hiddenUsage(usage))
    for (int size = 0; size < 2; ++size) {
      f->posMarks[size].rowMark = f->posMarks[size].colMark = ' ';
      f->row[size] = f->col[size] = 0;
    }
  remakeSamples();
  notifyWithData(kUsageChanged, f, 1);
  // Changing a continued field from B to O, for instance, makes CNTFLD invalid, because a
  // continued field must take input.
  if (isContinuedField() && !isValidContinuedField()) deleteKeywords(TK_CNTFLD);
  // The field is chained anew just when it appears or disappears. The parent hears of it when the
  // field becomes visible, not when it is hidden.
  if (isVisible() != wasVisible) {
    ChnFld(designFile(), f->fieldRecord, f);
    if (isVisible()) {
      notifyWithData(kBecameVisible, f, 1);
      AnyNode::notifyParent(kBecameVisible);
    }
  }
  // What the new usage does not allow is put aside; what it allows again
  // comes back.
  stripInvalidKeywords(1, 1);
  // Restoring comes second and uses the stricter shift test, so a keyword put aside just above
  // cannot come straight back.
  restoreValidKeywords(1, 1);
  setChanged();
}

// Any size other than 0 means the second one here, so the arrays are not read past their end.
unsigned FieldNode::row(unsigned size) { return static_cast<unsigned>(field()->row[size ? 1 : 0]); }
unsigned FieldNode::column(unsigned size) { return static_cast<unsigned>(field()->col[size ? 1 : 0]); }

int FieldNode::relativeRow() {
  ND_Record* r = parentRecord();
  // Relative rows exist just in printer files, and there the record decides.
  return r && FileRecordKind(designFile()) == DDS_PRTF ? RecSpacedRelatively(r) : 0;
}

unsigned FieldNode::initialRow(unsigned short size) {
  // With relative spacing the starting row is one value for the field and the size given plays no
  // part.
  return relativeRow() ? static_cast<unsigned>(field()->relRowStart) : row(size);
}

int FieldNode::setInitialRow(unsigned r) {
  // Answers 0 and changes nothing where rows are absolute; those are set with setRow().
  if (!relativeRow()) return 0;
  field()->relRowStart = static_cast<int16_t>(r);
  setChanged();
  return 1;
}

// ---- Edit keywords -----------------------------------------------------------

ND_Keyword* FieldNode::EDTCDE(char* code, char* extra) {
  // Values that the keyword does not have are left alone, so a caller should preset code and
  // extra, for example to a blank.
  ND_Keyword* k = findKeyword(TK_EDTCDE);
  if (!k) return nullptr;
  if (code && k->firstParm) *code = k->firstParm->parmValue.ch;
  if (extra && k->firstParm && k->firstParm->next) *extra = k->firstParm->next->parmValue.ch;
  return k;
}

// Makes room for one of two keywords that exclude each other: the first live one of kind drop is
// destroyed, and the one of kind keep is returned for reuse, or null when there is none. If
// several can be kept, the last in the chain is returned.
ND_Keyword* FieldNode::deleteAndFind(tokens drop, tokens keep) {
  // The chain holds tokens as mapped for this file, so both are mapped before they are compared.
  const auto dropToken = static_cast<uint16_t>(MapKwdID(designFile(), drop));
  const auto keepToken = static_cast<uint16_t>(MapKwdID(designFile(), keep));
  ND_Keyword* kept = nullptr;
  bool dropped = false;
  for (ND_Keyword* k = firstKeyword(); k;) {
    // Fetched before the keyword may be destroyed, since its link cannot be relied on afterwards.
    ND_Keyword* following = k->next;
    if (k->nodeFlags & ND_CHAIN_END) {
      k = following;
      continue;
    }
    if (!dropped && k->token == dropToken && !(k->nodeFlags & ND_DROPPED)) {
      dropped = true;
      AnyNode(reinterpret_cast<anynode*>(k)).destroy(pnode());
      notifyWithData(changeid::kKeywordDeleted, nullptr, 1);
      setChanged();
    } else if (k->token == keepToken) {
      // A dropped keyword comes back just when it was put aside by stripInvalidKeywords(). One
      // that was really deleted has no KF2_STRIPPED flag and stays deleted.
      const bool strippedAway = (k->nodeFlags & ND_DROPPED) && (k->kwdFlags2 & KF2_STRIPPED);
      if (!(k->nodeFlags & ND_DROPPED) || strippedAway) {
        k->nodeFlags = static_cast<uint8_t>(k->nodeFlags & ~ND_DROPPED);
        k->kwdFlags2 = static_cast<uint8_t>(k->kwdFlags2 & ~KF2_STRIPPED);
        kept = k;
      }
    }
    k = following;
  }
  return kept;
}

// Gives the keyword a quoted text as its first parameter, made if it is missing. The text ab
// becomes 'ab': 4 characters are recorded as its length and 5 bytes allocated with the terminator.
// A null text gives an empty pair of quotes.
void FieldNode::setQuotedParameter(ND_Keyword* keyword, par_type kind, const char* text) {
  const size_t n = text ? std::strlen(text) : 0;
  ND_File* file = designFile();
  auto* quoted = static_cast<char*>(ND_Crt(file, static_cast<unsigned short>(n + 3)));
  if (!quoted) {
    // A keyword without its text must not stay live, so it is marked dropped before the exception
    // leaves.
    keyword->nodeFlags |= ND_DROPPED;
    CommonView::throwOutOfMemory();
  }
  quoted[0] = '\'';
  if (n) std::memcpy(quoted + 1, text, n);
  quoted[n + 1] = '\'';
  quoted[n + 2] = '\0';
  ND_Parm* p = keyword->firstParm;
  if (!p) {
    p = static_cast<ND_Parm*>(ND_Add(file, nullptr, NT_PARM));
    if (!p) {
      keyword->nodeFlags |= ND_DROPPED;
      CommonView::throwOutOfMemory();
    }
    keyword->firstParm = p;
  } else if (QryParmIsText(p)) {
    // The old value is freed only if it is a text; in a parameter of another kind the same storage
    // holds no pointer. The new text is already allocated by now, so a failure above leaves the
    // old one untouched.
    ND_Dlt(file, p->parmValue.text);
  }
  p->parmType = kind;
  p->parmForm = kQuotedForm;
  p->parmValue.text = quoted;
  p->parmTextLength = static_cast<uint16_t>(n + 2);
}

namespace {

// A zoned display-file field that is edited shows its numbers with Y.
void zonedEditedShift(FieldNode& node, ND_Field* f, bool announce) {
  if (f->fieldKind != FT_ZONED || DDSModel::ddsType() != DDS_DSPF) return;
  f->fieldShiftChar = 'Y';
  // The shift is now a given one, so the marks that call it a default or a kept one are cleared.
  f->shiftMarks = static_cast<uint8_t>(f->shiftMarks & ~(FMS_SHIFT_DEFAULT | FMS_SHIFT_KEPT));
  f->miscMarks |= FMM_CHANGED;
  if (announce) node.notifyWithData(kShiftChanged, f, 1);
}

}  // namespace

void FieldNode::setEDTCDE(char code, char extra) {
  ND_Field* f = field();
  // A field has an edit code or an edit word, not both: the word goes, and an existing edit code
  // keyword is reused.
  ND_Keyword* k = deleteAndFind(TK_EDTWRD, TK_EDTCDE);
  ND_File* file = designFile();
  // Remembered for a failure further down: a keyword made here is dropped again, while one that
  // was there before stays.
  const bool created = !k;
  if (!k) {
    k = createKeyword(TK_EDTCDE, 1, nullptr, 1);
    auto* p = static_cast<ND_Parm*>(ND_Add(file, nullptr, NT_PARM));
    if (!p) {
      k->nodeFlags |= ND_DROPPED;
      CommonView::throwOutOfMemory();
    }
    p->parmType = kEditCodeKind;
    p->parmForm = kNameForm;
    k->firstParm = p;
  }
  ND_Parm* p = k->firstParm;
  // The wide value is cleared first, so nothing of an earlier value is left beside the single
  // character.
  p->parmValue.num32 = 0;
  p->parmValue.ch = code;
  // A blank or zero modifier means none. Going from a code with a modifier to one without
  // therefore removes the second parameter instead of blanking it.
  if (extra != ' ' && extra != 0) {
    if (!p->next) {
      p->next = static_cast<ND_Parm*>(ND_Add(file, nullptr, NT_PARM));
      if (!p->next) {
        if (created) k->nodeFlags |= ND_DROPPED;
        CommonView::throwOutOfMemory();
      }
      p->next->parmType = kEditCodeExtraKind;
      p->next->parmForm = kNameForm;
    }
    p->next->parmValue.num32 = 0;
    p->next->parmValue.ch = extra;
  } else if (p->next) {
    CH_Dlt(file, p->next, nullptr, 1);
    p->next = nullptr;
  }
  zonedEditedShift(*this, f, true);
  remakeSamples();
  // Two notifications on purpose: one reaches the observers of the keyword, the other those of the
  // field.
  KeywordNode(k).notifyWithData(changeid::kKeywordChanged, k, 1);
  notifyWithData(changeid::kKeywordChanged, k, 1);
  setChanged();
}

void FieldNode::setEDTWRD(const char* text) {
  // The reverse of setEDTCDE(): here the edit code goes and an edit word that exists is reused.
  ND_Keyword* k = deleteAndFind(TK_EDTCDE, TK_EDTWRD);
  if (!k) k = createKeyword(TK_EDTWRD, 0, nullptr, 1);
  setQuotedParameter(k, kEditWordKind, text);
  // The shift may change to Y here without a notification of its own; observers learn of the edit
  // word through the keyword change below.
  zonedEditedShift(*this, field(), false);
  remakeSamples();
  KeywordNode(k).notifyWithData(changeid::kKeywordChanged, k, 1);
  notifyWithData(changeid::kKeywordChanged, k, 1);
  setChanged();
}

void FieldNode::setEDTMSK(const char* text) {
  // Plain findKeyword() and not deleteAndFind(): a mask does not push out an edit code or an edit
  // word.
  ND_Keyword* k = findKeyword(TK_EDTMSK, nullptr, 0);
  if (!k) k = createKeyword(TK_EDTMSK, 0, nullptr, 1);
  setQuotedParameter(k, kEditMaskKind, text);
  remakeSamples();
  KeywordNode(k).notifyWithData(changeid::kKeywordChanged, k, 1);
  notifyWithData(changeid::kKeywordChanged, k, 1);
  setChanged();
}

void FieldNode::deleteEditKeywords() {
  const auto code = static_cast<uint16_t>(MapKwdID(designFile(), TK_EDTCDE));
  const auto word = static_cast<uint16_t>(MapKwdID(designFile(), TK_EDTWRD));
  const auto mask = static_cast<uint16_t>(MapKwdID(designFile(), TK_EDTMSK));
  for (ND_Keyword* k = static_cast<ND_Keyword*>(QryFirst(pnode(), NT_KEYWORD)); k;) {
    // The marker at the end of the chain is no keyword and ends the walk.
    if (k->nodeFlags & ND_CHAIN_END) break;
    // The next keyword is fetched first because the current one may be destroyed below. The loop
    // goes on after a match, so codes, words and masks are removed in one pass.
    auto* following = static_cast<ND_Keyword*>(QryNxt(k));
    if (k->token == code || k->token == word || k->token == mask) {
      AnyNode(reinterpret_cast<anynode*>(k)).destroy(pnode());
      remakeSamples();
      setChanged();
      notifyWithData(changeid::kKeywordDeleted, nullptr, 1);
    }
    k = following;
  }
}

// ---- Keys and creation --------------------------------------------------------

ND_Key* FieldNode::key() {
  // The key is looked up by the field's name in its own record; a field without a record has none.
  ND_Record* r = parentRecord();
  return r ? RecordNode(r).key(IString(field()->fieldName)) : nullptr;
}

ND_Key* FieldNode::makeKeyed() {
  ND_Key* k = key();
  // An existing key is reused, so asking twice does not make a second key.
  if (!k) k = KeyNode(field());
  setChanged();
  return k;
}

ND_Field* FieldNode::createFieldNode(ND_Record* r, FldTypes kind, char usage, char shift, short len, short dec) {
  // Has to come first: it throws if the record cannot take fields, and nothing has been created
  // yet at this point.
  checkPlacement(r);
  auto* f = reinterpret_cast<ND_Field*>(createNode(reinterpret_cast<anynode*>(r), NT_FIELD, designFile()));
  // From here on this node stands for the new field, and field() answers it.
  setPnode(reinterpret_cast<anynode*>(f));
  f->fieldRecord = r;
  ++r->recFieldCount;
  f->fieldKind = static_cast<uint8_t>(kind);
  // The kinds up to FT_PAGNBR_CONSTANT are the constants. The mark is what fieldKindBit() later
  // goes by when keywords are checked.
  if (kind <= FT_PAGNBR_CONSTANT) f->constMarks |= FMK_CONSTANT;
  f->fieldUse = usage;
  f->miscMarks = static_cast<uint8_t>(usage == ' ' ? (f->miscMarks | FMM_USAGE_DEFAULT) : f->miscMarks);
  if (hiddenUsage(usage))
    for (int size = 0; size < 2; ++size) f->posMarks[size].rowMark = f->posMarks[size].colMark = ' ';
  f->fieldShiftChar = shift;
  if (shift == ' ') f->shiftMarks |= FMS_SHIFT_DEFAULT;
  f->length = len;
  // The same marks as in setLength() and setDecimals(), so length() and decimals() read a new
  // field just like a changed one.
  f->lenMark[0] = f->lenMark[1] = fieldkind::date(kind) ? ' ' : '=';
  f->decimals = dec;
  f->decMark[0] = f->decMark[1] = fieldkind::decimal(kind) ? '=' : ' ';
  f->miscMarks |= FMM_CHANGED;
  if (observer) handleNotifications();
  setChanged();
  return f;
}

ND_Field* FieldNode::createFieldNode(ND_Record* r, FldTypes kind, const FieldPosition& where, char usage, char shift,
                                     short len, short dec) {
  ND_Field* f = createFieldNode(r, kind, usage, shift, len, dec);
  const DDS_TYPES fileKind = FileRecordKind(designFile());
  // Positions mean something in display and printer files alone; for other kinds the position
  // passed in is ignored.
  if (fileKind == DDS_DSPF || fileKind == DDS_PRTF) setPosition(where, 1);
  return f;
}

// ---- Positions and texts -------------------------------------------------------

const FieldPosition& FieldNode::position() {
  // One object is kept and refilled on each call. The reference stays good as long as the node,
  // but its content changes with the next call, so copy it to compare an old position with a new
  // one.
  if (!cachedPosition) cachedPosition = new FieldPosition();
  cachedPosition->positionOf(field());
  return *cachedPosition;
}

int FieldNode::samePosition(const FieldPosition& other) { return FieldPosition(field()) == other ? 1 : 0; }

void FieldNode::setPosition(const FieldPosition& where, int notify) {
  ND_Field* f = field();
  // The distance moved is measured on the first display size, before the loop overwrites the old
  // place. A negative stored row counts as 0: from -1 to row 5 is a move of 5.
  const short rowChange = static_cast<short>(where.row(0) - static_cast<unsigned>(std::max<int16_t>(f->row[0], 0)));
  const short colChange = static_cast<short>(where.column(0) - static_cast<unsigned>(std::max<int16_t>(f->col[0], 0)));
  for (unsigned short i = 0; i < 2; ++i) {
    const FieldPositionInDisplaySize& p = where.inDisplaySize(i);
    f->row[i] = static_cast<int16_t>(p.row());
    f->col[i] = static_cast<int16_t>(p.col());
    // Row or column 0 means not given and gets a blank mark. A relative column is marked with a
    // plus sign, and the gap in relColumn is cleared when the column is not relative.
    f->posMarks[i].rowMark = p.row() ? '=' : ' ';
    f->posMarks[i].colMark = p.relativeCol() ? '+' : (p.col() ? '=' : ' ');
    if (!p.relativeCol()) f->relColumn[i] = 0;
    // Must follow the assignments above, because it copies the row and column just stored.
    followSecondaryLocation(f, i, designFile());
  }
  f->miscMarks |= FMM_CHANGED;
  // Hidden fields have no place in the layout, so they are not chained anew.
  if (f->fieldRecord && isVisible()) ChnFld(designFile(), f->fieldRecord, f);
  if (f->fieldRecord && QryDDSType(designFile()) == DDS_DSPF) {
    // The gaps written for "+n" follow the place given, the field's and its
    // follower's; a column that can no longer be relative becomes absolute.
    SetRelColType(f, static_cast<ND_Field*>(QryPrv(f, f->fieldRecord, NT_FIELD)), 0, 1);
    // The follower's gap is counted from this field, so it has to be worked out again as well when
    // this field moves.
    SetRelColType(static_cast<ND_Field*>(QryNxt(f)), f, 0, 1);
  }
  setChanged();
  if (notify) {
    // One notification covers both display sizes, where setRow() and setColumn() name the single
    // size they changed.
    FieldMovedInfo moved(rowChange, colChange, ND_ALL_DSZ, where.relativeColumn());
    notifyWithData(kPositionChanged, &moved, 1);
  }
}

void FieldNode::setRow(unsigned row, unsigned short displaySize, int notify) {
  ND_Field* f = field();
  const unsigned i = displaySize ? 1 : 0;
  // Worked out before the row is replaced: from row 3 to row 7 gives 4, and a negative old row
  // counts as 0.
  const short change = static_cast<short>(static_cast<int>(row) - std::max<int16_t>(f->row[i], 0));
  f->row[i] = static_cast<int16_t>(row);
  followSecondaryLocation(f, i, designFile());
  f->posMarks[i].rowMark = row ? '=' : ' ';
  f->miscMarks |= FMM_CHANGED;
  if (f->fieldRecord && isVisible()) ChnFld(designFile(), f->fieldRecord, f);
  setChanged();
  if (notify) {
    FieldMovedInfo moved(change, 0, static_cast<unsigned short>(i), 0);
    notifyWithData(kPositionChanged, &moved, 1);
  }
}

void FieldNode::setColumn(unsigned column, unsigned short displaySize, int notify) {
  ND_Field* f = field();
  const unsigned i = displaySize ? 1 : 0;
  // As in setRow(), the old column is needed here and is overwritten on the next line.
  const short change = static_cast<short>(static_cast<int>(column) - std::max<int16_t>(f->col[i], 0));
  f->col[i] = static_cast<int16_t>(column);
  followSecondaryLocation(f, i, designFile());
  // A relative column stays relative; any other is given or left out.
  if (f->posMarks[i].colMark != '+') f->posMarks[i].colMark = column ? '=' : ' ';
  f->miscMarks |= FMM_CHANGED;
  if (f->fieldRecord && isVisible()) ChnFld(designFile(), f->fieldRecord, f);
  setChanged();
  if (notify) {
    FieldMovedInfo moved(0, change, static_cast<unsigned short>(i), 0);
    notifyWithData(kPositionChanged, &moved, 1);
  }
}

void FieldNode::createFieldTextChain() {
  ND_Field* f = field();
  // A field that already has a chain keeps it; updateFieldTextChain() is there to renew the texts.
  if (!f || f->fieldText) return;
  CrtFldTextChain(designFile(), f);
  refreshDisplayLength();
}

void FieldNode::updateFieldTextChain() {
  ND_Field* f = field();
  if (!f) return;
  ND_File* file = designFile();
  for (ND_Fldtext* t = f->fieldText; t; t = t->next) {
    // Each entry gets a newly made text of its own, because each frees its text separately. If
    // none can be made the entry keeps the old one.
    char* text = CrtFldDspText(file, f);
    if (!text) continue;
    if (t->text) ND_Dlt(file, t->text);
    if (t->altText) ND_Dlt(file, t->altText);
    t->altText = nullptr;
    t->text = text;
    t->length = static_cast<uint16_t>(std::strlen(text));
    // One more than the length, for the terminator.
    t->allocLength = static_cast<uint16_t>(t->length + 1);
  }
  refreshDisplayLength();
}

IString FieldNode::sampleText() {
  ND_Field* f = field();
  const char* text = f && f->fieldText ? QryTxtDataPtr(f->fieldText) : nullptr;
  // An empty sample is replaced by one blank, so a caller has at least one character to show.
  return IString(text && *text ? text : " ");
}

// Kinds up to zoned have an id each, the kinds after it up to FT_FLOAT_DOUBLE share one, and the
// date kinds again have their own. An unknown kind or a string that cannot be loaded gives an
// empty name.
IString FieldNode::fieldTypeName(FldTypes kind) {
  unsigned id = 0;
  if (kind <= FT_ZONED)
    id = kTypeNameBase + kind;
  else if (kind <= FT_FLOAT_DOUBLE)
    id = kTypeNameBase + 10;
  else if (kind <= FT_TIMESTAMP)
    id = kTypeNameBase + 11 + (kind - FT_PACKED);
  else if (kind <= FT_DBCS_CAPABLE)
    id = kTypeNameBase + 17;
  else
    return IString();
  try {
    return RString(id);
  } catch (const IException&) {
    return IString();
  }
}

// ---- Keyword validity ------------------------------------------------------------

namespace {

// The field's bits in the keyword table's record-kind, usage, kind and shift
// masks.
struct FieldBits {
  // One bit for each property as a rule, or all bits set where the property restricts nothing. A
  // keyword fits when the bit is in the matching mask of its table entry.
  uint32_t record, usage, kind, shift;
  bool referenced;
};

uint32_t kindBit(unsigned kind) {
  // Indexed by the field kind, so the order must follow FldTypes. Some kinds share a bit and
  // cannot be told apart by the masks.
  static const uint32_t bits[] = {1,    1,    2,    4,     8,     16,    32,     512,   64,   128,
                                  256,  256,  1024, 2048,  4096,  16384, 8192,   32768, 65536};
  // A double-byte capable field counts as character.
  return kind < sizeof bits / sizeof bits[0] ? bits[kind] : bits[FT_CHARACTER];
}

// The field's kind bit as the keyword table tells kinds apart (and the DDS
// verifier checks them): constants by their kind; named fields by their
// data, character data (the kind of a character, graphic or double-byte
// capable field) or any other (a numeric, hexadecimal, date or time kind).
// A field whose decimals are implied passes every kind mask.
uint32_t fieldKindBit(const ND_Field* f, unsigned kind) {
  // A constant whose stored kind is not one of the constant kinds is checked as kind 0.
  if (f->constMarks & FMK_CONSTANT) return kindBit(kind < FT_CHARACTER ? kind : 0);
  if (f->decMark[1] == 'I') return 0xFFFFFFFFu;
  const bool character = f->fieldDataCode == 0;
  const uint32_t bit = kindBit(kind);
  constexpr uint32_t kCharacterBits = 64 | 65536;
  // Where kind and data disagree the data wins: character data under a zoned kind is checked as
  // character, and other data under a character kind as zoned.
  if (character) return (bit & kCharacterBits) ? bit : kindBit(FT_CHARACTER);
  return (bit & ~kCharacterBits) && kind >= FT_CHARACTER ? bit : kindBit(FT_ZONED);
}

uint32_t shiftBit(char shift) {
  switch (shift) {
    case 'X': return 8;
    case 'A': return 1;
    case 'N': return 2;
    case 'S': return 4;
    case 'Y': return 16;
    case 'I': return 64;
    case 'D': return 256;
    case 'M': return 512;
    case 'W': return 32;
    case 'J': return 2048;
    case 'E': return 4096;
    case 'O': return 8192;
    case 'F': return 128;
    case 'G': return 16384;
    // A blank or unlisted shift has all bits set, so it passes any shift mask that is not empty.
    default: return 0xFFFFFFFFu;
  }
}

// The keyword table entry a keyword of a field is checked against: for a
// composite keyword (CHECK) the entry of its first value.
const KWDTBL* validityEntry(const ND_Keyword* k) {
  const KWDTBL* entry = keywordTableEntry(static_cast<tokens>(k->token));
  if (entry && std::strcmp(entry->name, "CHECK") == 0) {
    const ND_Parm* p = k->firstParm;
    // Without a special value there is no entry to check against. Such a keyword is not put aside
    // by stripInvalidKeywords(), and restoreValidKeywords() brings it back if it was.
    if (!p || p->parmType != PAR_SPECIAL_VALUE) return nullptr;
    return compositeKeywordTableEntry(static_cast<tokens>(k->token), p->parmValue.token);
  }
  return entry;
}

}  // namespace

// Whether the field may carry the keyword: the record kind, usage and field
// kind of the field in the keyword's masks for the open file's kind, and in
// a display file its shift (an empty shift mask passes when `emptyShiftFits`).
// A keyword that is none of that file kind's restricts nothing. Edit codes
// never stand on a field of shift S in a display file.
static bool keywordFits(const ND_Keyword* k, const KWDTBL* entry, const FieldBits& bits, bool displayFile,
                        bool emptyShiftFits) {
  // Without this bit the keyword belongs on no field, whatever its masks say.
  if (!(entry->nodeKinds & 4)) return false;
  const DDS_TYPES kind = DDSModel::ddsType();
  const KWDFIELDMASKS& m = entry->fieldMasks[kind <= DDS_ICF ? kind : DDS_DSPF];
  if (m.known) {
    // Record kind and usage count for referenced fields as well; just the kind and shift tests
    // below are waived for them.
    if (!(m.recordKinds & bits.record) || !(m.usages & bits.usage)) return false;
    // A field that takes its definition from a reference has its data from
    // there: its kind and shift do not rule the keyword out.
    if (!bits.referenced && !(m.fieldKinds & bits.kind)) return false;
    if (displayFile && !bits.referenced && !(m.shifts & bits.shift) && !(emptyShiftFits && m.shifts == 0))
      return false;
  }
  // An exact comparison, so a field without a shift, which has all bits set, is not mistaken for
  // one of shift S.
  if (displayFile && k->token == TK_EDTCDE && bits.shift == shiftBit('S')) return false;
  return true;
}

// Puts aside the keywords that no longer fit without destroying them. They stay in the chain,
// flagged as dropped and stripped, so that restoreValidKeywords() can find them when the field
// changes again.
int FieldNode::stripInvalidKeywords(int, int notify) {
  ND_Field* f = field();
  const FieldBits bits{kwdRecordBit(f->fieldRecord), kwdUsageBit(fieldUsage(), f->fieldName), fieldKindBit(f, fieldType()),
                       shiftBit(fieldShift()), f->fieldRef != nullptr};
  const bool display = DDSModel::ddsType() == DDS_DSPF;
  int lastStripped = 0;
  for (ND_Keyword* k = f->fieldKeywords; k; k = k->next) {
    if ((k->nodeFlags & (ND_DROPPED | ND_CHAIN_END)) || (k->kwdFlags2 & KF2_STRIPPED)) continue;
    const KWDTBL* entry = validityEntry(k);
    if (!entry) continue;
    lastStripped = 0;
    if (keywordFits(k, entry, bits, display, true)) continue;
    // Both flags are set before the hook and the observers run, so they already see the keyword as
    // gone.
    k->nodeFlags |= ND_DROPPED;
    k->kwdFlags2 |= KF2_STRIPPED;
    afterDeleteKeyword(k);
    if (notify) notifyWithData(changeid::kKeywordDeleted, k, 1);
    lastStripped = 1;
  }
  return lastStripped;
}

int FieldNode::restoreValidKeywords(int, int notify) {
  ND_Field* f = field();
  const FieldBits bits{kwdRecordBit(f->fieldRecord), kwdUsageBit(fieldUsage(), f->fieldName), fieldKindBit(f, fieldType()),
                       shiftBit(fieldShift()), f->fieldRef != nullptr};
  const bool display = DDSModel::ddsType() == DDS_DSPF;
  for (ND_Keyword* k = f->fieldKeywords; k; k = k->next) {
    // Both flags are needed: a dropped keyword that was not stripped has been deleted for good.
    if (!(k->nodeFlags & ND_DROPPED) || !(k->kwdFlags2 & KF2_STRIPPED)) continue;
    const KWDTBL* entry = validityEntry(k);
    // Stricter than stripping: in a display file a keyword with an empty shift mask may stay where
    // it is, but does not come back to a field without a reference.
    if (entry && !keywordFits(k, entry, bits, display, false)) continue;
    k->nodeFlags = static_cast<uint8_t>(k->nodeFlags & ~ND_DROPPED);
    k->kwdFlags2 = static_cast<uint8_t>(k->kwdFlags2 & ~KF2_STRIPPED);
    afterCreateKeyword(k);
    if (notify) notifyWithData(changeid::kKeywordBack, k, 1);
  }
  return 1;
}

// ---- Reference, sizes, texts and the edit example ----------------------------

ReferenceNode* FieldNode::reference() {
  ND_Field* f = field();
  // The caller owns the new node; it is null for a field without a reference.
  return f && f->fieldRef ? new ReferenceNode(f->fieldRef) : nullptr;
}

int FieldNode::setReference(ReferenceNode* reference) {
  // The field points at the node's own reference data, which is not copied here. A null reference
  // takes the field's reference away.
  field()->fieldRef = reference ? static_cast<ND_Ref*>(*reference) : nullptr;
  setChanged();
  return 1;
}

unsigned FieldNode::minDisplaySize() {
  const unsigned kind = fieldType();
  // These kinds show at a fixed width, so their display length is also the least they need. If it
  // is not set yet, minLength() stands in.
  const bool fixed = (kind >= FT_DATE && kind <= FT_TIMESTAMP) || (kind >= 2 && kind <= 7);
  if (fixed && field()->dspLength > 0) return static_cast<unsigned>(field()->dspLength);
  return minLength();
}

IString FieldNode::lengthAsString() {
  std::string text = std::to_string(length());
  const unsigned kind = fieldType();
  // The decimals follow when they are given: length 7 with 2 decimals reads "7,2", and without a
  // decimals mark just "7".
  if (kind >= FT_ZONED && kind <= FT_BINARY && field()->decMark[1] != ' ' && field()->decMark[1] != 0)
    text += "," + std::to_string(decimals());
  return IString(text.c_str());
}

IString FieldNode::shiftString() {
  const char shift = fieldShift();
  return shift == ' ' || shift == '\0' ? IString() : IString(std::string(1, shift).c_str());
}

// Edits a sample value as the field would show it, by edit code for kind 1 and by edit word for
// kind 2. The result is the edited length, or a negative number on failure. The text handed out
// belongs to this node and holds until the next call.
int FieldNode::updateEditExample(short kind, const char* sample, const char* editWord, char code, char modifier,
                                 const char** out) {
  // Cleared first, so that after a failure the caller's pointer shows an empty text and not the
  // previous example.
  editExample_.clear();
  if (out) *out = editExample_.c_str();
  if (!sample) return -1;
  // Copies are made because the edit routines take pointers to writable text.
  std::string value(sample);
  // A DATE or TIME constant has no length of its own: its sample's digits.
  const short len = static_cast<short>(length() ? length() : value.size());
  const short dec = static_cast<short>(decimals());
  // Room for the edited digits, separators, sign and the edit word's text.
  std::string buffer(2 * value.size() + 2 * static_cast<size_t>(len) + (editWord ? std::strlen(editWord) : 0) + 64,
                     '\0');
  // Stays negative for a kind that is neither 1 nor 2, so such a call ends as a failure.
  int edited = -1;
  if (kind == 2) {
    if (!editWord) return -1;
    std::string word(editWord);
    // An edit word is stored with its quotes, as setQuotedParameter() writes it, but is applied
    // without them: '  .  ' loses its first and last character. A single quote alone is too short
    // to be a pair and is kept.
    if (word.size() >= 2 && word.front() == '\'' && word.back() == '\'') word = word.substr(1, word.size() - 2);
    edited = Apply_EDTWRD(value.data(), len, dec, word.data(), buffer.data(), nullptr);
  } else if (kind == 1) {
    edited = Apply_EDTCDE(value.data(), len, dec, code, modifier, buffer.data(), nullptr);
  }
  if (edited < 0) return edited;
  // The length is passed along, so the zeros that fill the rest of the buffer do not get into the
  // example.
  editExample_.assign(buffer.data(), static_cast<size_t>(edited));
  // Set again because the assignment may have moved the string's storage since the pointer was
  // first handed out.
  if (out) *out = editExample_.c_str();
  return edited;
}
