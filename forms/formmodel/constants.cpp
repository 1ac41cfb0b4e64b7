// Constant fields.
#include "forms/formmodel/constants.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/guardedwork.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/typedtext.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/nodesettings.h"
#include "forms/formshell/strings.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/idynamiclinklibrary.h"
#include "platform/classlib/iexception.h"
#include "platform/win/sync.h"

namespace {

// Creates and edits fields with fixed content: literal texts, system values such as the date or
// page number, and texts fetched from a host message file. Constructors that take a record make
// the field node, put the defining keyword on the field's chain, build the sample texts and then
// notify the parent. A text constant keeps its content in the field's marks, in the sample texts
// and in the DFT keyword, and setDFTKeyword updates them together. A message constant keeps its
// settings in MSGCON; spawnExtractMessageString reads them, fetches the text and passes it to
// setMessageString.
constexpr MNotifier::ChangeId kTextChanged = 1062, kExtractionFailed = 1056;
constexpr par_type kTextLiteralKind = 6, kDbcsLiteralKind = 9, kHexLiteralKind = 24;

// Accepts X'..' with at least two characters between the quotes, and only for printer files; in a
// display file the same characters are an ordinary text. Only the frame is tested, not whether the
// content consists of hexadecimal digits.
bool hexLiteral(const std::string& t, bool printer) {
  return printer && t.size() > 4 && t[0] == 'X' && t[1] == '\'' && t.back() == '\'';
}
// The frame is five bytes: G, the opening quote, shift-out, shift-in and the closing quote.
// Requiring more than five bytes means that there is something between the shifts, so the substr
// in setDFTKeyword never yields an empty text.
bool dbcsLiteral(const std::string& t) {
  return t.size() > 5 && t[0] == 'G' && t[1] == '\'' && t[2] == ND_SHIFT_OUT && t[t.size() - 2] == ND_SHIFT_IN &&
         t.back() == '\'';
}

// A copy of `text` in the design's node memory, or null.
char* storeText(ND_File* file, const std::string& text) {
  // The extra byte holds the terminator, which the copy below includes because c_str() ends in
  // one. The caller owns the result and gives it back with ND_Dlt.
  auto* copy = static_cast<char*>(ND_Crt(file, static_cast<unsigned short>(text.size() + 1)));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

using ExtMsgConFn = EXTRC (*)(ND_File*, char*, unsigned short, const char*, const char*);

// A message text extraction as the time-out guard runs it: the worker gets
// a copy of these bytes, the header followed by room for the text, and
// writes only that copy; the caller reads it once the worker finished.
struct MessageExtraction {
  // Preset to the timed-out code by the caller, so a worker that never finishes leaves a
  // meaningful result behind.
  EXTRC code;
  ExtMsgConFn extract;
  ND_File* file;
  unsigned short length;
  // Both names are held in the struct instead of being pointed to, since the struct is copied byte
  // by byte. With the terminator, the id may have up to 15 characters and the message file name up
  // to 47.
  char id[16];
  char messageFile[48];
};
// The worker's GuardedWork and the runner call in spawnExtractMessageString must use the same
// event name, so both take it from here.
constexpr const char* kMessageEvent = "lumoMsgConExtractEvent";
constexpr unsigned long kMessageTimeoutMs = 100000;
constexpr int kMessageFirstWaitMs = 100;

void runMessageExtraction(void* data) {
  auto* job = static_cast<MessageExtraction*>(data);
  // Declared before the extraction so that it lives until the result code has been stored; its
  // destructor runs last.
  const formmodel::GuardedWork guarded(kMessageEvent);
  // The text area starts directly behind the header, which is why the caller allocates header and
  // text as one block. Any change to this layout must also be made where the job is packed and
  // unpacked.
  char* text = reinterpret_cast<char*>(job + 1);
  job->code = job->extract(job->file, text, job->length, job->id, job->messageFile);
}

// Copies a name into a header field; false when it does not fit.
template <std::size_t N>
bool putName(char (&to)[N], const std::string& name) {
  // A name of exactly N characters is refused too, because the terminator needs the last place: 15
  // characters fit into id[16], 16 do not.
  if (name.size() >= N) return false;
  std::memcpy(to, name.c_str(), name.size() + 1);
  return true;
}

}  // namespace

// ---- System constants ----------------------------------------------------------

ConstantField::ConstantField(ND_Field* f, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : FieldNode(f, observer, undo, autoDelete) {}
// Starts without a field; build then makes one, so nothing may use field() before build has run.
ConstantField::ConstantField(AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : FieldNode(nullptr, observer, undo, autoDelete) {}

// Shared by the system constants, whose constructors differ only in the values they pass. The
// parent is told last, when name, length, keywords and sample texts are all in place, so an
// observer never sees a half-made constant.
void ConstantField::build(FldTypes kind, tokens token, unsigned short length, const char* name, ND_Record* r,
                          const FieldPosition& where, char editCode) {
  ND_Field* f = createFieldNode(r, kind, where, ' ', ' ', 0, 0);
  std::snprintf(f->fieldName, sizeof f->fieldName, "%s", name);
  f->length = length;
  f->lenMark[0] = f->decMark[0] = ' ';
  // The edit code first, so that the constant's own keyword leads the chain
  // and is written on the field's line.
  if (editCode != ' ') setEDTCDE(editCode, ' ');
  createKeyword(token);
  createFieldTextChain();
  notifyParent(changeid::kFieldBack);
}

// Puts the new keyword at the head of the field's chain, so the keyword created last comes first.
// The allocation is checked before anything is linked, so running out of memory leaves the chain
// as it was. The keyword takes over the field's line number, and observers are notified only once
// it is linked.
ND_Keyword* ConstantField::createKeyword(tokens token) {
  ND_File* file = designFile();
  auto* k = static_cast<ND_Keyword*>(ND_Add(file, nullptr, NT_KEYWORD));
  if (!k) CommonView::throwOutOfMemory();
  ND_Field* f = field();
  k->token = static_cast<uint16_t>(MapKwdID(file, token));
  k->kwdOwner = f;
  std::memcpy(k->linenum, f->linenum, ND_LINENUM_LEN);
  k->next = f->fieldKeywords;
  f->fieldKeywords = k;
  notifyWithData(changeid::kKeywordBack, k, 1);
  return k;
}

void ConstantField::refuse(unsigned message, FldTypes kind) {
  // The message number is passed on as the exception's error id as well, so a handler can tell the
  // reasons apart without reading the text.
  throw IInvalidRequest(designerMessageText(message, {fieldTypeName(kind).c_str()}).c_str(), message);
}

DateConstant::DateConstant(ND_Record* r, const FieldPosition& where, AnynodeObserver* o, UndoStack* u, int a)
    : ConstantField(o, u, a) {
  // The one system constant built with an edit code: 'Y' makes build add an EDTCDE keyword, while
  // the blank passed by the others adds none.
  build(FT_DATE_CONSTANT, TK_DATE, 6, "*DATE", r, where, 'Y');
}
TimeConstant::TimeConstant(ND_Record* r, const FieldPosition& where, AnynodeObserver* o, UndoStack* u, int a)
    : ConstantField(o, u, a) {
  build(FT_TIME_CONSTANT, TK_TIME, 6, "*TIME", r, where, ' ');
}
UserConstant::UserConstant(ND_Record* r, const FieldPosition& where, AnynodeObserver* o, UndoStack* u, int a)
    : ConstantField(o, u, a) {
  build(FT_USER_CONSTANT, TK_USER, 10, "*USER", r, where, ' ');
}
SystemConstant::SystemConstant(ND_Record* r, const FieldPosition& where, AnynodeObserver* o, UndoStack* u, int a)
    : ConstantField(o, u, a) {
  build(FT_SYSNAME_CONSTANT, TK_SYSNAME, 8, "*SYSTEM", r, where, ' ');
}
PageNumberConstant::PageNumberConstant(ND_Record* r, const FieldPosition& where, AnynodeObserver* o, UndoStack* u,
                                       int a)
    : ConstantField(o, u, a) {
  build(FT_PAGNBR_CONSTANT, TK_PRTF_PAGNBR, 4, "*PAGNBR", r, where, ' ');
}

void DateConstant::checkPlacement(ND_Record* r) {
  // A null record skips the subfile test and goes straight to the general check. refuse throws, so
  // the general check runs only for a placement that this class allows.
  if (r && r->recType == REC_SFL) refuse(msgid::kNotInSubfile, FT_DATE_CONSTANT);
  FieldNode::checkPlacement(r);
}
void TimeConstant::checkPlacement(ND_Record* r) {
  if (r && r->recType == REC_SFL) refuse(msgid::kNotInSubfile, FT_TIME_CONSTANT);
  FieldNode::checkPlacement(r);
}
void UserConstant::checkPlacement(ND_Record* r) {
  // Depends on the kind of the whole file, not on the record, so the answer is the same for every
  // record of a design.
  if (DDSModel::ddsType() != DDS_DSPF) refuse(msgid::kNotForRecordKind, FT_USER_CONSTANT);
  FieldNode::checkPlacement(r);
}
void SystemConstant::checkPlacement(ND_Record* r) {
  if (DDSModel::ddsType() != DDS_DSPF) refuse(msgid::kNotForRecordKind, FT_SYSNAME_CONSTANT);
  FieldNode::checkPlacement(r);
}
void PageNumberConstant::checkPlacement(ND_Record* r) {
  // The reverse of the user and system name constants: a page number is accepted in printer files
  // only.
  if (DDSModel::ddsType() != DDS_PRTF) refuse(msgid::kNotForRecordKind, FT_PAGNBR_CONSTANT);
  FieldNode::checkPlacement(r);
}

int DateConstant::systemDate() {
  if (DDSModel::ddsType() != DDS_PRTF) return 0;
  ND_Keyword* k = findKeyword(TK_DATE);
  // The text test comes before the token is read, because parmValue carries a token only for a
  // parameter that is not text. A DATE keyword without parameters answers 0.
  return k && k->firstParm && !QryParmIsText(k->firstParm) && k->firstParm->parmValue.token == TK_STAR_SYS ? 1 : 0;
}

// Switching on puts *SYS in place of the first parameter. Switching off removes the parameters,
// but leaves an explicit *JOB standing, since that already says that the system date is not
// wanted. Other file kinds and a field without DATE are left alone.
void DateConstant::setSystemDate(int on) {
  if (DDSModel::ddsType() != DDS_PRTF) return;
  ND_Keyword* k = findKeyword(TK_DATE);
  if (!k) return;
  KeywordNode node(k);
  if (on)
    node.replaceParameter(k->firstParm, TK_STAR_SYS, 1);
  else if (k->firstParm && k->firstParm->parmValue.token != TK_STAR_JOB)
    node.stripParameters();
}

// ---- Text constants --------------------------------------------------------------

TextConstantNode::TextConstantNode(ND_Record* r, const FieldPosition& where, const char* text, AnynodeObserver* o,
                                   UndoStack* u, int a)
    : FieldNode(nullptr, o, u, a) {
  ND_Field* f = createFieldNode(r, FT_TEXT_CONSTANT, where, ' ', ' ', 0, 0);
  // A constant made here is named as the system constants are; no source
  // line carries a constant's name.
  std::snprintf(f->fieldName, sizeof f->fieldName, "%s", "*TEXT");
  // A text the records cannot hold is refused: the constant starts empty.
  std::string literal;
  // Returning here leaves a field without DFT keyword or sample texts, and the parent is not
  // notified.
  if (!typedTextForRecords(text, literal) || literal.empty()) return;
  // Has to come before the keyword is made: it sets the hexadecimal and double-byte marks that
  // writeDftParameter reads to choose the parameter's form. As no DFT exists yet, this call does
  // not write one.
  setDFTKeyword(text, 1);
  ND_File* file = designFile();
  PMINFO* context = static_cast<PMINFO*>(pmInfo());
  ND_Keyword* dft = CrtKwd(context, f, static_cast<tokens>(MapKwdID(file, TK_DFT)), nullptr, 0, nullptr);
  if (!dft) CommonView::throwOutOfMemory();
  if (!writeDftParameter(dft, literal)) {
    // The keyword is already on the field, so it is marked as dropped before the exception leaves;
    // otherwise a DFT without its literal would stay behind as a valid one.
    dft->nodeFlags |= ND_DROPPED;
    CommonView::throwOutOfMemory();
  }
  createFieldTextChain();
  setDFTKeyword(text, 0);  // the samples show the text
  notifyParent(changeid::kFieldBack);
}

// Reads the field's marks, so setDFTKeyword must have classified the literal first. Hexadecimal
// and double-byte literals already carry their prefix and quotes and go in unchanged.
int TextConstantNode::writeDftParameter(ND_Keyword* dft, const std::string& literal) {
  const bool hex = isHexdecimal(), dbcs = isPureDBCS();
  // A plain text is written as a quoted literal, its quotes doubled.
  std::string value;
  if (hex || dbcs) {
    value = literal;
  } else {
    value.push_back('\'');
    for (char c : literal) {
      // For example, it's becomes 'it''s'; asText reverses this.
      if (c == '\'') value.push_back('\'');
      value.push_back(c);
    }
    value.push_back('\'');
  }
  // A constant written as a bare literal (its parameter where the keyword
  // stands) stays one.
  const bool bare = dft->firstParm && dft->firstParm->column == dft->column;
  KeywordNode(dft).stripParameters();
  parminfo info{};
  info.value.text = const_cast<char*>(value.c_str());
  info.textLength = static_cast<uint16_t>(value.size());
  info.isText = 1;
  info.form = 8;
  if (!CrtKwdParm(static_cast<PMINFO*>(pmInfo()), dft, hex ? kHexLiteralKind : dbcs ? kDbcsLiteralKind : kTextLiteralKind,
                  info, 0, 0))
    return 0;
  if (bare && dft->firstParm) dft->firstParm->column = dft->column;
  return 1;
}

// Tells what setDFTKeyword last recorded in the marks; the literal itself is not examined again.
int TextConstantNode::isHexdecimal() { return field()->miscMarks & FMM_HEX_CONSTANT ? 1 : 0; }
int TextConstantNode::isPureDBCS() { return field()->miscMarks & FMM_DBCS_CONSTANT ? 1 : 0; }

// Tries the sources in order. A marked literal comes from constText, because the sample texts hold
// only its displayed form, such as dots for hexadecimal. Next comes the first sample text, and
// last the DFT parameter, for a field that has no samples.
IString TextConstantNode::asText() {
  ND_Field* f = field();
  if ((isHexdecimal() || isPureDBCS()) && f->constText) return IString(f->constText);
  const char* text = f->fieldText ? QryTxtDataPtr(f->fieldText) : nullptr;
  if (text) return IString(text);
  // A constant read from source has only its DFT keyword: its literal, a
  // quoted text without its quotes.
  ND_Keyword* dft = QryKwdForEdit(f, static_cast<tokens>(MapKwdID(designFile(), TK_DFT)), 1, nullptr);
  const std::string literal = dft && dft->firstParm ? parameterText(dft->firstParm) : std::string();
  // A literal that is not enclosed in quotes, such as X'C1C2', is returned as it stands, and so is
  // an empty one.
  if (literal.size() < 2 || literal.front() != '\'' || literal.back() != '\'') return IString(literal);
  std::string plain;
  for (size_t i = 1; i + 1 < literal.size(); ++i) {
    plain.push_back(literal[i]);
    // Skips the second quote of a pair: from 'it''s' the loop takes i, t, one quote and s. The
    // bound i + 1 < size keeps the closing quote out.
    if (literal[i] == '\'' && literal[i + 1] == '\'') ++i;
  }
  return IString(plain);
}

// Classifies the literal, then updates marks, sample texts, lengths and finally the DFT keyword. A
// text that the records cannot hold returns before anything is touched. With notify 0 the same
// work is done silently, which the constructor uses for its second pass.
void TextConstantNode::setDFTKeyword(const char* typed, int notify) {
  std::string held;
  if (typed && !typedTextForRecords(typed, held)) return;
  const char* text = typed ? held.c_str() : nullptr;
  ND_Field* f = field();
  ND_File* file = designFile();
  f->decimals = 0;
  f->decMark[0] = f->decMark[1] = ' ';
  // Both kind marks are cleared first and set again below for the new literal, so a constant that
  // changes from hexadecimal to plain does not keep the old mark.
  f->miscMarks = static_cast<uint8_t>((f->miscMarks | FMM_CHANGED) & ~(FMM_HEX_CONSTANT | FMM_DBCS_CONSTANT));
  if (!text) {
    f->length = 0;
    f->lenMark[0] = f->lenMark[1] = '=';
    f->dspLength = 0;
    for (ND_Fldtext* t = f->fieldText; t; t = t->next) {
      if (t->text) ND_Dlt(file, t->text);
      if (t->altText) ND_Dlt(file, t->altText);
      t->text = t->altText = nullptr;
      t->length = t->allocLength = 0;
    }
    if (notify) notifyWithData(kTextChanged, f, 1);
    return;
  }
  std::string literal = text;
  // The double-byte test is made only when the hexadecimal one fails, so at most one of the two
  // marks can be set.
  const bool hex = hexLiteral(literal, FileRecordKind(file) == DDS_PRTF);
  const bool dbcs = !hex && dbcsLiteral(literal);
  std::string shown = literal;
  bool failed = false;
  if (hex || dbcs) {
    if (f->constText) ND_Dlt(file, f->constText);
    f->constText = storeText(file, literal);
    failed = !f->constText;
    if (hex) {
      // Each pair of digits stands for one byte and is shown as one dot: X'C1C2C3' has 9
      // characters, and (9 - 3) / 2 gives three dots.
      shown = std::string((literal.size() - 3) / 2, '.');
      f->miscMarks |= FMM_HEX_CONSTANT;
      // A hexadecimal constant needs the TRNSPY keyword as well; it is looked up first so that
      // repeated edits do not add a second one.
      if (!QryKwdForEdit(f, static_cast<tokens>(MapKwdID(file, TK_PRTF_TRNSPY)), 0, nullptr) &&
          !CrtKwd(static_cast<PMINFO*>(pmInfo()), f, TK_PRTF_TRNSPY, nullptr, 0, nullptr))
        failed = true;
    } else {
      // Cuts off G, the quote and shift-out in front (3 bytes) and shift-in and the quote behind
      // (2 bytes), leaving just the double-byte characters.
      shown = literal.substr(3, literal.size() - 5);
      f->miscMarks |= FMM_DBCS_CONSTANT;
    }
  } else {
    // Double-byte input is not active on this workstation: the text is kept
    // as written.
    if (f->constText) ND_Dlt(file, f->constText);
    f->constText = nullptr;
    // A plain text is kept in constText only while there are no sample texts to hold it, as during
    // the constructor's first call.
    if (!f->fieldText) {
      f->constText = storeText(file, literal);
      failed = !f->constText;
    }
  }
  for (ND_Fldtext* t = f->fieldText; t && !failed; t = t->next) {
    // The copy is made before the old texts are released, so a failed allocation leaves this
    // sample with its previous text.
    char* copy = storeText(file, shown);
    if (!copy) {
      failed = true;
      break;
    }
    if (t->text) ND_Dlt(file, t->text);
    if (t->altText) ND_Dlt(file, t->altText);
    t->altText = nullptr;
    t->text = copy;
    t->length = t->allocLength = static_cast<uint16_t>(shown.size());
  }
  if (failed) {
    showDesignerMessage(msgid::kOutOfMemory);
    return;
  }
  // The length counts characters, so double-byte content is halved: 8 bytes between the shifts
  // give length 4. Without sample texts, dspLength below still counts bytes.
  f->length = static_cast<int32_t>(dbcs ? shown.size() / 2 : shown.size());
  f->lenMark[0] = f->lenMark[1] = '=';
  if (f->fieldText)
    EditField(file, f);
  else
    f->dspLength = static_cast<int16_t>(shown.size());
  // The DFT keyword is what the source holds: it takes the new literal.
  if (ND_Keyword* dft = QryKwdForEdit(f, static_cast<tokens>(MapKwdID(file, TK_DFT)), 1, nullptr);
      dft && !writeDftParameter(dft, literal)) {
    showDesignerMessage(msgid::kOutOfMemory);
    return;
  }
  if (notify) notifyWithData(kTextChanged, f, 1);
}

// ---- Message constants -------------------------------------------------------------

MessageConstant::MessageConstant(ND_Record* r, const FieldPosition& where, AnynodeObserver* o, UndoStack* u, int a)
    : FieldNode(nullptr, o, u, a) {
  // The creation default is a string in the form MSGCONSettings parses; its length also becomes
  // the length of the new field.
  const MSGCONSettings settings{IString(NodeSettings::creationDefault)};
  // As the compiler keeps it: a text constant whose text MSGCON gives.
  ND_Field* f = createFieldNode(r, FT_TEXT_CONSTANT, where, ' ', ' ', static_cast<short>(settings.length()), 0);
  f->lenMark[0] = f->lenMark[1] = ' ';
  setMSGCONKeyword(settings, 0);
  // Starts with an empty text, so that the sample chain exists before any extraction and
  // messageString has something to read.
  createFieldTextChain("");
  notifyParent(changeid::kFieldBack);
}

// Looks for both tokens, so callers need not know the file kind; only the creation of a new
// keyword has to choose.
ND_Keyword* MessageConstant::msgconKeyword() {
  ND_Keyword* k = findKeyword(TK_MSGCON);
  return k ? k : findKeyword(TK_PRTF_MSGCON);
}

// The scanner's tree may nest the parts or list them side by side, so each step takes the first
// sub-parameter if there is one and the next sibling otherwise: length, then identifier, then
// file.
MSGCONSettings MessageConstant::MSGCONKeyword() {
  ND_Keyword* k = msgconKeyword();
  if (!k || !k->firstParm) return MSGCONSettings();
  ND_Parm* length = k->firstParm;
  ND_Parm* id = length->subParms ? length->subParms : length->next;
  ND_Parm* file = id ? (id->subParms ? id->subParms : id->next) : nullptr;
  return MSGCONSettings(static_cast<unsigned>(length->parmValue.num16), MessageId(parameterText(id).c_str()),
                        TarsinFileName(parameterText(file).c_str()));
}

void MessageConstant::setMSGCONKeyword(const MSGCONSettings& settings, int notify) {
  // MSGCON(length identifier [library/]file), as the scanner stores it.
  constexpr par_type kLength = 56, kIdentifier = 19, kFile = 31;
  ND_Keyword* k = msgconKeyword();
  if (!k)
    k = AnyNodeWithKeywords::createKeyword(FileRecordKind(designFile()) == DDS_PRTF ? TK_PRTF_MSGCON : TK_MSGCON, 0,
                                           nullptr, 0);
  if (!k) return;
  KeywordNode node(k);
  // All parameters are rebuilt rather than edited singly. They must be created in the order
  // length, identifier, file, because MSGCONKeyword finds them by position.
  node.stripParameters();
  node.createParameter(kLength, static_cast<short>(settings.length()), 0);
  node.createParameter(kIdentifier, settings.messageId().c_str(), 0);
  node.createParameter(kFile, settings.messageFile().c_str(), 0);
  if (notify) notifyWithData(changeid::kKeywordChanged, k, 1);
}

void MessageConstant::spawnExtractMessageString(std::chrono::milliseconds limit) {
  ND_Field* f = field();
  // The mark keeps a second extraction of the same field from starting while the first one is
  // still waiting.
  if (!f || (f->fieldMarksB & FMB_EXTRACTING)) return;
  ExtMsgConFn extract = nullptr;
  try {
    // Loaded on the first call and kept for later ones. If loading throws, the static stays
    // uninitialized and the next call tries again.
    static IDynamicLinkLibrary library("formextract");
    extract = reinterpret_cast<ExtMsgConFn>(library.procAddress("ExtMsgCon"));
  } catch (const IException&) {
    lastExtraction_ = ExtractReturnCode(1);
    return;
  }
  // Set only after the entry point was found, so the early return above cannot leave the field
  // marked as busy.
  f->fieldMarksB |= FMB_EXTRACTING;
  const MSGCONSettings settings = MSGCONKeyword();
  const std::string id = settings.messageId().str(), messageFile = settings.messageFile().str();
  ND_File* file = designFile();
  // The worker writes only its own buffer; the field takes the text here,
  // after the worker has ended.
  // The text comes padded or marked to the constant's length.
  const auto length = static_cast<unsigned short>(settings.length());
  // One zero byte more than the message length: at most length bytes are copied in, so the text
  // stays terminated even when the message fills it.
  std::vector<char> text(length + 1u, '\0');
  EXTRC code = ExtractReturnCode::kTimedOut;
  MessageExtraction header{ExtractReturnCode::kTimedOut, extract, file, length, {}, {}};
  CommunicationRunner runner = communicationRunner();
  // Without a runner, or when a name is too long for the header, the extraction goes through
  // runCooperatively instead. Only that path uses the caller's limit; the guarded one has its own
  // fixed time-out.
  if (runner && putName(header.id, id) && putName(header.messageFile, messageFile)) {
    // Under the client's time-out guard: its wait dialog offers to stop
    // waiting; a call given up leaves the preset code 3 and no text.
    std::vector<unsigned char> job(sizeof header + length + 1u, 0);
    // Header and text area travel as one block of bytes. They are read back only if the runner
    // reports success; otherwise header.code is still the preset one.
    std::memcpy(job.data(), &header, sizeof header);
    if (runner(runMessageExtraction, job.data(), job.size(), kMessageEvent, kMessageTimeoutMs, kMessageFirstWaitMs)) {
      std::memcpy(&header, job.data(), sizeof header);
      std::memcpy(text.data(), job.data() + sizeof header, length);
    }
    code = header.code;
  } else {
    code = runCooperatively(
        [&](const std::atomic<bool>&) { return extract(file, text.data(), length, id.c_str(), messageFile.c_str()); },
        limit);
  }
  lastExtraction_ = ExtractReturnCode(code);
  f->fieldMarksB = static_cast<uint8_t>(f->fieldMarksB & ~FMB_EXTRACTING);
  const DDS_TYPES kind = FileRecordKind(file);
  if (lastExtraction_.hasMessage(kind)) {
    const TarsinFileName name = settings.messageFile();
    lastExtraction_.issueMessage(kind, name.library(), name.fileName(), IString("NOREC"), IString("*MSGF"),
                                 IString(id.c_str()));
  }
  // On a hard error the constant keeps its present text, and observers receive the numeric code in
  // the data pointer, which must not be dereferenced. Softer codes have had their message issued
  // above, and the text is taken over all the same.
  if (lastExtraction_.isHardError(kind))
    notifyWithData(kExtractionFailed, reinterpret_cast<void*>(uintptr_t{code}), 1);
  else
    setMessageString(text.data(), 1);
}

// Combines the code of the last extraction with the file and id that MSGCON holds now, so a
// keyword changed since then is reported with its new names.
IString MessageConstant::extractErrorString() {
  const DDS_TYPES kind = FileRecordKind(designFile());
  const TarsinFileName name = MSGCONKeyword().messageFile();
  return lastExtraction_.errorString(kind, name.library(), name.fileName(), IString("NOREC"), IString("*MSGF"),
                                     MSGCONKeyword().messageId());
}

void MessageConstant::setMessageString(const char* text, int notify) {
  // One lock shared by all message constants, so two text replacements never overlap, even on
  // different fields.
  static std::mutex lock;
  std::lock_guard<std::mutex> hold(lock);
  ND_Field* f = field();
  const char* value = text ? text : "";
  f->dspLength = static_cast<int16_t>(std::strlen(value));
  if (f->fieldText)
    updateFieldTextChain(value);
  else
    createFieldTextChain(value);
  if (notify) notifyWithData(kTextChanged, f, 1);
}

IString MessageConstant::messageString() {
  ND_Field* f = field();
  const char* text = f && f->fieldText ? f->fieldText->text : nullptr;
  return IString(text ? text : "");
}

void MessageConstant::createFieldTextChain(const char* text) {
  ND_Field* f = field();
  ND_File* file = designFile();
  if (f->constText) ND_Dlt(file, f->constText);
  f->constText = storeText(file, text);
  if (!f->constText) CommonView::throwOutOfMemory();
  // Qualified because the overload with a text hides the inherited one without arguments. The base
  // builds the chain first; the call after it can then fill every sample.
  FieldNode::createFieldTextChain();
  updateFieldTextChain(text);
}

void MessageConstant::updateFieldTextChain(const char* text) {
  ND_File* file = designFile();
  const size_t n = std::strlen(text);
  for (ND_Fldtext* t = field()->fieldText; t; t = t->next) {
    // Each sample gets its own copy, since each one's text is released separately. For a text of 5
    // characters length becomes 5 and allocLength 6, which includes the terminator.
    auto* copy = static_cast<char*>(allocMem(static_cast<unsigned>(n + 1)));
    std::memcpy(copy, text, n + 1);
    if (t->text) ND_Dlt(file, t->text);
    t->text = copy;
    t->length = static_cast<uint16_t>(n);
    t->allocLength = static_cast<uint16_t>(n + 1);
  }
}
