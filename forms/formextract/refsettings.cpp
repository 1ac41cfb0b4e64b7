// The reference settings of a field: read from the field and its reference
// node, and written back as a database reference field with the keywords
// that the settings ask for.
#include "forms/formextract/formextract.h"
#include "forms/formextract/hostextract.h"
#include "forms/formextract/refkeywords.h"

#include <cstdlib>
#include <memory>
#include <cstring>
#include <string>

#include "comm/hostquery/hostquery.h"
#include "forms/formworkspace/formworkspace.h"

namespace {

// Parameter kinds written here on top of those in ExtParmKind. userParm passes them to CrtExtParm
// as plain numbers, so a new kind must not collide with a value in that enum.
constexpr uint8_t kParmRecordField = 28, kParmJoinNumber = 32, kParmRecordFormat = 34, kParmFieldName = 35,
                  kParmSubstringStart = 36, kParmSubstringLength = 37, kParmCntfldWidth = 85;
// Type numbers as the settings carry them. kTypeNone lies above kLastTypeNumber on purpose:
// applyRefFldInfo copies a number into fieldKind only up to 18, so 100 leaves the field's kind as
// it was.
constexpr uint16_t kTypeCharacter = 8, kTypeSingleFloat = 10, kTypeDoubleFloat = 11, kLastTypeNumber = 18,
                   kTypeNone = 100;

// The length is bounded because a name that fills its array may have no terminator.
std::string nameOf(const char* text) { return std::string(text, strnlen(text, ND_NAME_LEN)); }

// The target must have room for ND_NAME_LEN bytes, since all of them are written. A longer name is
// cut to ND_NAME_LEN - 1 characters, which keeps the result terminated.
void copyName(char* to, const std::string& name) {
  std::memset(to, 0, ND_NAME_LEN);
  std::memcpy(to, name.data(), std::min<std::size_t>(name.size(), ND_NAME_LEN - 1));
}

// Tells whether a length or decimals mark was set; both a blank and a NUL mean that the field
// gives no value of its own.
bool given(char mark) { return mark != ' ' && mark != '\0'; }

// The settings' type number of a data-type letter.
uint16_t typeNumberOf(char letter, bool doublePrecision) {
  switch (letter) {
    case 'A': case 'H': return kTypeCharacter;
    case 'S': case 'Y': return 9;
    case 'F': return doublePrecision ? kTypeDoubleFloat : kTypeSingleFloat;
    case 'P': return 12;
    case 'B': return 13;
    case 'L': return 15;
    case 'T': return 16;
    case 'Z': return 17;
    case 'G': return 18;
    // A letter that is not given counts as character, while a letter that is given but not listed
    // yields 100, the number that stands for no type.
    default: return blankLetter(letter) ? kTypeCharacter : kTypeNone;
  }
}

// A dropped keyword can still be linked in its chain, so searches and edits have to pass over it
// rather than treat it as present.
bool liveKeyword(const ND_Keyword* k) { return !(k->nodeFlags & ND_DROPPED); }

// Finds the first live keyword of the token. A null chain gives null, so callers can pass an empty
// field or `old->next` without a test.
ND_Keyword* findKeyword(ND_Keyword* chain, unsigned token) {
  for (ND_Keyword* k = chain; k; k = k->next)
    if (k->token == token && liveKeyword(k)) return k;
  return nullptr;
}

// The tokens of a kind of design: the field's reference keyword, the
// file-level REF, DLTEDT, FLTPCN.
struct ReferenceTokens {
  // A token of 0 means that the kind of design has no such keyword; callers test for it before
  // they search or create.
  unsigned short reffld = 0, ref = 0, dltedt = 0, fltpcn = 0;
};
constexpr unsigned short kIcfReffld = 643, kIcfRef = 642, kIcfFltpcn = 625;
// Logical files get 0 for both reference keywords, which is what switches off the REFFLD and REF
// steps in CrtDBRefFld. They express the reference through RENAME, SST, CONCAT and JREF instead.
ReferenceTokens referenceTokens(DDS_TYPES kind) {
  switch (kind) {
    case DDS_DSPF: return {TK_REFFLD, TK_REF, TK_DLTEDT, TK_FLTPCN};
    case DDS_PRTF: return {TK_PRTF_REFFLD, TK_PRTF_REF, TK_PRTF_DLTEDT, TK_PRTF_FLTPCN};
    case DDS_PF: return {TK_PF_REFFLD, TK_PF_REF, TK_PRTF_DLTEDT, TK_PF_FLTPCN};
    case DDS_LF: return {0, 0, TK_PRTF_DLTEDT, TK_LF_FLTPCN};
    default: return {kIcfReffld, kIcfRef, TK_PRTF_DLTEDT, kIcfFltpcn};
  }
}

// Who removes a keyword of a field: the caller's remover, which announces and
// destroys it, or else the chain's own deletion.
struct KeywordRemover {
  void (*remove)(void* context, ND_Keyword* keyword) = nullptr;
  void* context = nullptr;
};
// Set by RstDBRefFld for the length of one CrtDBRefFld call and read in dropKeyword. It is per
// thread, so a reset on one thread does not redirect deletions made on another.
thread_local KeywordRemover remover;

// A keyword of the user's own (not extracted): at the head of the chain, or
// after `after` (null: at the end).
ND_Keyword* userKeyword(ND_File* file, ND_Keyword** head, void* owner, unsigned short token, bool atHead,
                        ND_Keyword* after = nullptr) {
  ND_Keyword* k = nullptr;
  // ND_Add gets no predecessor here, so the new node has to be linked by hand: it takes over the
  // old head, which is null for an empty chain, and becomes the head itself.
  if (atHead || !*head) {
    k = static_cast<ND_Keyword*>(ND_Add(file, nullptr, NT_KEYWORD));
    if (!k) return nullptr;
    k->next = *head;
    *head = k;
  } else {
    // Without a given predecessor the keyword goes behind the last node of the chain, extracted
    // ones included.
    k = static_cast<ND_Keyword*>(ND_Add(file, after ? after : CH_End(*head), NT_KEYWORD));
    if (!k) return nullptr;
  }
  k->kwdOwner = owner;
  k->token = token;
  return k;
}

// A parameter of the user's own: text copied, or the value word.
bool userParm(ND_File* file, ND_Keyword* k, uint8_t kind, const std::string* text, uint16_t value = 0) {
  // CrtExtParm does the allocating, linking and copying, but it marks the parameter as extracted.
  // The mark is taken off below, as the next extraction would otherwise remove a parameter that
  // belongs to the user.
  ND_Parm* p = CrtExtParm(file, k, kind, text ? static_cast<const void*>(text->c_str()) : nullptr, text != nullptr);
  if (!p) return false;
  p->nodeFlags &= static_cast<uint8_t>(~kExtractedMark);
  // A parameter without text was created with a null value; its number is stored now, in the value
  // word.
  if (!text) p->parmValue.num16 = static_cast<int16_t>(value);
  return true;
}

// Unlinks and frees one keyword of a chain.
void dropKeyword(ND_File* file, ND_Keyword** head, ND_Keyword* keyword) {
  // With a remover set, the chain is left entirely to the callback, which has to unlink the
  // keyword as well as free it. Callers must therefore read `next` before they call this function.
  if (remover.remove) {
    remover.remove(remover.context, keyword);
    return;
  }
  // The chain is singly linked for this purpose: the predecessor is searched for, and stays null
  // when the keyword is the head.
  ND_Keyword* previous = nullptr;
  for (ND_Keyword* k = *head; k && k != keyword; k = k->next) previous = k;
  // The head moves on before the node is freed, so that it never points to released storage.
  if (*head == keyword) *head = keyword->next;
  CH_Dlt(file, keyword, previous, 1);
}

// Removes the live keywords of the token; answers the live keyword that
// stood before the first one removed (null: it was the first), in `place`.
void dropKeywords(ND_File* file, ND_Keyword** head, unsigned token, ND_Keyword** place = nullptr,
                  bool* found = nullptr) {
  // Tracks the last live keyword that stays. For a chain A, R, B, R with R removed, `place`
  // becomes A at the first R and is not touched at the second, so a replacement can be put where
  // the first one stood.
  ND_Keyword* previous = nullptr;
  for (ND_Keyword* k = *head; k;) {
    // Read before the removal, because the node may be gone afterwards.
    ND_Keyword* next = k->next;
    if (k->token == token && liveKeyword(k)) {
      // The place is reported only to a caller that also passes `found`, which must start out
      // false. When nothing matches, `place` keeps the caller's value.
      if (found && !*found) {
        *found = true;
        if (place) *place = previous;
      }
      dropKeyword(file, head, k);
    } else if (liveKeyword(k)) {
      previous = k;
    }
    k = next;
  }
}

// Extracted keywords are added at the end of the chain, so the first marked one is the border
// between the user's keywords and the extraction's. Callers treat everything from here on as
// extracted.
ND_Keyword* firstExtracted(ND_Keyword* chain) {
  for (ND_Keyword* k = chain; k; k = k->next)
    if (k->nodeFlags & kExtractedMark) return k;
  return nullptr;
}

// The last of the user's own keywords (before the first extracted one).
ND_Keyword* lastOwn(ND_Keyword* chain) {
  // Stays null when the chain is empty or starts with an extracted keyword.
  ND_Keyword* last = nullptr;
  for (ND_Keyword* k = chain; k && !(k->nodeFlags & kExtractedMark); k = k->next) last = k;
  return last;
}

// A logical file's field keyword by the settings, added at the end of the
// chain as the user's own: RENAME, SST or CONCAT; nothing for a field taken
// as it is. False when a node could not be made.
bool logicalReference(ND_File* file, ND_Field* field, const REFFLDSETTINGS& info) {
  const std::string referenced = nameOf(info.field);
  ND_Keyword* k = nullptr;
  bool made = true;
  // The three flags are tried in this order and the first one set wins, so a field gets at most
  // one of these keywords.
  if (info.flags1 & RFI_RENAME) {
    k = userKeyword(file, &field->fieldKeywords, field, TK_LF_RENAME, false);
    made = k && userParm(file, k, kParmFieldName, &referenced);
  } else if (info.flags1 & RFI_SST) {
    k = userKeyword(file, &field->fieldKeywords, field, TK_LF_SST, false);
    // The start position is always written, the length only when it is not 0. A start of 3 and a
    // length of 5 on field NAME give the parameters NAME, 3 and 5; a length of 0 gives just NAME
    // and 3.
    made = k && userParm(file, k, kParmFieldName, &referenced) && userParm(file, k, kParmSubstringStart, nullptr, info.sstStart) &&
           (info.sstLength == 0 || userParm(file, k, kParmSubstringLength, nullptr, info.sstLength));
  } else if (info.flags1 & RFI_CONCAT) {
    k = userKeyword(file, &field->fieldKeywords, field, TK_LF_CONCAT, false);
    made = k != nullptr;
    const std::string names = info.concatFields ? info.concatFields : "";
    bool first = true;
    for (std::size_t at = 0; made && at < names.size();) {
      // When no further blank is found, the end is the end of the text. For "A B" the first round
      // takes A from 0 to 1, the second takes B from 2 to 3, and the loop ends at 4. Repeated
      // blanks give an empty piece, which is skipped.
      const std::size_t end = std::min(names.find(' ', at), names.size());
      if (end > at) {
        const std::string name = names.substr(at, end - at);
        // The first name uses the reference node that the field already has, so "A B C" adds three
        // parameters but two reference nodes. The field must have its first reference node before
        // this runs.
        made = userParm(file, k, kParmFieldName, &name);
        // Each field after the first has a reference node of its own.
        if (made && !first) made = field->fieldRef && ND_Add(file, CH_End(field->fieldRef), NT_REF) != nullptr;
        first = false;
      }
      at = end + 1;
    }
  }
  // A keyword with part of its parameters is taken out again, so that the chain does not keep a
  // half-made one.
  if (!made && k) dropKeyword(file, &field->fieldKeywords, k);
  return made;
}

// The join file of the field: the settings' number, else the place (from 1)
// of library/file among the record's JFILE files; 0 when none matches.
int joinNumber(const ND_Record* record, const REFFLDSETTINGS& info, const std::string& library, const std::string& fileName) {
  if (info.joinRef > 0) return info.joinRef;
  // Both sides are brought to the form library/file before they are compared, with *LIBL for a
  // library that is not given. With JFILE(LIB1/F1 F2), an empty library and file F2 become
  // *LIBL/F2, which matches the second entry and gives 2.
  const std::string wanted = (library.empty() ? std::string("*LIBL") : library) + "/" + fileName;
  const ND_Keyword* jfile = findKeyword(record->recKeywords, TK_LF_JFILE);
  int place = 1;
  for (const ND_Parm* p = jfile ? jfile->firstParm : nullptr; p; p = p->next, ++place) {
    std::string named = p->parmTextLength ? std::string(p->parmValue.text, p->parmTextLength) : std::string();
    if (named.find('/') == std::string::npos) named = "*LIBL/" + named;
    if (named == wanted) return place;
  }
  return 0;
}

// The overrides and the keywords they ask for.
void applyRefFldInfo(ND_File* file, ND_Field* field, const REFFLDSETTINGS& info) {
  const DDS_TYPES kind = designKind(file);
  ND_Ref* ref = field->fieldRef;
  copyName(field->fieldName, nameOf(info.ownName));
  // The kind changes only when the settings bring both a number in range and a letter. Otherwise
  // the field keeps the kind it has, which is what a field that takes the referenced type needs.
  if (info.typeNumber <= kLastTypeNumber && !blankLetter(info.dataType)) field->fieldKind = static_cast<uint8_t>(info.typeNumber);
  // A usage that is not given is stored as a blank and also flagged as defaulted; the two must be
  // changed together.
  field->fieldUse = blankLetter(info.usage) ? ' ' : info.usage;
  if (blankLetter(info.usage)) field->fldFlags2 |= FF2_USAGE_DEFAULT;
  else field->fldFlags2 &= static_cast<uint8_t>(~FF2_USAGE_DEFAULT);
  field->fieldShiftChar = blankLetter(info.dataType) ? ' ' : info.dataType;
  // At most one sign results, with plus before minus before absolute when several flags are set.
  // Without a sign the length is stored as 0.
  const char lengthSign = (info.flags1 & RFI_LENGTH_PLUS) ? '+' : (info.flags1 & RFI_LENGTH_MINUS) ? '-' : (info.flags1 & RFI_LENGTH_ABSOLUTE) ? '=' : ' ';
  field->lenMark[0] = field->lenMark[1] = lengthSign;
  // For plus and minus this is the difference and not the resulting length: a plus setting of 2
  // stores '+' and 2.
  field->length = given(lengthSign) ? static_cast<uint16_t>(info.lengthValue) : 0;
  const char decimalSign = (info.flags2 & RFI_DECIMALS_PLUS) ? '+' : (info.flags2 & RFI_DECIMALS_MINUS) ? '-' : (info.flags2 & RFI_DECIMALS_ABSOLUTE) ? '=' : ' ';
  field->decMark[0] = field->decMark[1] = decimalSign;
  field->decimals = given(decimalSign) ? info.decimalValue : 0;
  // The three flags are cleared first so that a setting which is now off removes its old flag.
  // Other bits, such as REF_CREATED, must survive, hence the mask.
  ref->refFlags = static_cast<uint8_t>(ref->refFlags & ~(REF_FROM_SOURCE | REF_DLTEDT | REF_DLTCHK));
  if (info.flags1 & RFI_SOURCE) ref->refFlags |= REF_FROM_SOURCE;
  if (info.flags2 & RFI_DLTEDT) ref->refFlags |= REF_DLTEDT;
  if (info.flags2 & RFI_DLTCHK) ref->refFlags |= REF_DLTCHK;

  const ReferenceTokens tokens = referenceTokens(kind);
  const unsigned short fltpcn = tokens.fltpcn;
  // A type of the settings' own decides FLTPCN; without one the field takes
  // the referenced type and the user's FLTPCN stays as written.
  const bool ownType = !blankLetter(info.dataType);
  const bool isFloat = info.dataType == 'F';
  // Tells whether the settings name single or double precision. With any other number, 100 for
  // example, a FLTPCN keyword that is already there keeps its parameter.
  const bool precisionGiven = info.typeNumber == kTypeDoubleFloat || info.typeNumber == kTypeSingleFloat;
  const unsigned short precision = info.typeNumber == kTypeDoubleFloat
                                       ? static_cast<unsigned short>(kind == DDS_PF ? TK_PF_STAR_DOUBLE : TK_STAR_DOUBLE)
                                       : static_cast<unsigned short>(kind == DDS_PF ? TK_PF_STAR_SINGLE : TK_STAR_SINGLE);
  const bool input = info.usage == 'I' || info.usage == 'B';
  // CNTFLD applies to an input-capable character field of a display file with a width above 0.
  // fieldKind is tested after it was updated above, so this must stay below that assignment.
  const bool continued = kind == DDS_DSPF && field->fieldKind == FT_CHARACTER && info.cntfldWidth > 0 && input &&
                         (blankLetter(info.dataType) || info.dataType == 'A');
  // The loop below ends here, so keywords brought by the extraction are not judged by the user's
  // settings. Null means that the whole chain is looked at.
  ND_Keyword* stop = firstExtracted(field->fieldKeywords);
  // The user's own keywords that the settings speak of: each stays where it
  // is while the settings keep it, and goes when they no longer do.
  bool continuedKept = false;
  for (ND_Keyword* k = field->fieldKeywords; k && k != stop;) {
    ND_Keyword* next = k->next;
    if (!liveKeyword(k)) {
    } else if (fltpcn && k->token == fltpcn) {
      // With a type of its own that is not float, the field has no use for FLTPCN. For a float the
      // keyword stays in place and only its token is exchanged, which keeps its position in the
      // chain.
      if (ownType && !isFloat) dropKeyword(file, &field->fieldKeywords, k);
      else if (isFloat && precisionGiven && k->firstParm) k->firstParm->parmValue.token = precision;
    } else if ((k->token == TK_DLTCHK && !(info.flags2 & RFI_DLTCHK)) ||
               (k->token == tokens.dltedt && !(info.flags2 & RFI_DLTEDT))) {
      dropKeyword(file, &field->fieldKeywords, k);
    } else if (k->token == TK_CNTFLD) {
      // One CNTFLD at most is kept; further ones are removed even when the setting is on.
      if (!continued || continuedKept) {
        dropKeyword(file, &field->fieldKeywords, k);
      } else {
        continuedKept = true;
        // A width held as text is left as written. Storing a number would overwrite the pointer to
        // that text, since both share the value word.
        if (k->firstParm && k->firstParm->parmTextLength == 0) k->firstParm->parmValue.num16 = static_cast<int16_t>(info.cntfldWidth);
      }
    }
    k = next;
  }
  // Adds a keyword right behind the user's last one, so that the user's keywords stay together
  // ahead of any extracted ones. On an empty chain lastOwn gives null and userKeyword makes the
  // new node the head.
  auto own = [&](unsigned short token) {
    return userKeyword(file, &field->fieldKeywords, field, token, false, lastOwn(field->fieldKeywords));
  };
  // A float without a FLTPCN gets one. `precision` is the single token unless the type number is
  // 11, so a float with no precision given is written as single.
  if (isFloat && fltpcn && !findKeyword(field->fieldKeywords, fltpcn))
    if (ND_Keyword* k = own(fltpcn)) {
      ND_Parm* p = CrtExtParm(file, k, kParmToken, nullptr, false);
      if (p) {
        p->nodeFlags &= static_cast<uint8_t>(~kExtractedMark);
        p->parmValue.token = precision;
      }
    }
  // DLTCHK and CNTFLD are created in display files alone, whereas DLTEDT depends on the kind
  // having a token for it. The search before each one prevents a duplicate of a keyword that the
  // loop above has kept.
  if ((info.flags2 & RFI_DLTCHK) && kind == DDS_DSPF && !findKeyword(field->fieldKeywords, TK_DLTCHK)) own(TK_DLTCHK);
  if ((info.flags2 & RFI_DLTEDT) && tokens.dltedt && !findKeyword(field->fieldKeywords, tokens.dltedt)) own(tokens.dltedt);
  if (continued && !continuedKept)
    if (ND_Keyword* k = own(TK_CNTFLD)) userParm(file, k, kParmCntfldWidth, nullptr, info.cntfldWidth);
}

using ValidityChecks = std::vector<std::pair<int, std::string>>;

// Copies at most size - 1 characters and a terminator.
void copyText(char* to, std::size_t size, const std::string& text) {
  // The rest of the array is filled with NULs. The size must be at least 1, as size - 1 would wrap
  // around for 0.
  const std::size_t n = text.copy(to, size - 1);
  std::memset(to + n, 0, size - n);
}

// Reads up to the first NUL or `most` bytes, whichever comes first, because a full field in the
// host's result need not be terminated.
std::string textAt(const unsigned char* result, std::size_t at, std::size_t most) {
  const auto* text = reinterpret_cast<const char*>(result + at);
  return std::string(text, strnlen(text, most));
}

std::string withoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

char blankForNul(unsigned char c) { return c == 0 ? ' ' : static_cast<char>(c); }

// The host's type code of a data-type letter (6 for the double-byte ones).
uint16_t hostTypeCode(char letter) {
  switch (letter) {
    case 'B': return 0;
    case 'F': return 1;
    case 'S': case 'Y': case 'D': return 2;  // numeric-only and digits-only shifts are zoned
    case 'P': return 3;
    case 'G': return 5;
    case 'J': case 'E': case 'O': return 6;
    case 'L': return 11;
    case 'T': return 12;
    case 'Z': return 13;
    default: return 4;
  }
}

// The details as the design holds them: the reference node's definition and
// the field's extracted keywords.
void detailsFromDesign(DBFLDDET& d) {
  // The caller must have set `field`; QryDBFld comes here only when it has one.
  const ND_Field* field = d.field;
  const ND_Ref* ref = field->fieldRef;
  d.flags = DBF_FROM_DESIGN;
  if (ref) {
    d.dataType = ref->refDataType;
    // Without a keyboard shift the data-type letter stands in for it, as in the details that come
    // from the host.
    d.shift = blankLetter(ref->refShift) ? ref->refDataType : ref->refShift;
    d.typeCode = hostTypeCode(ref->refDataType);
    d.length = static_cast<uint16_t>(ref->refLength);
    d.decimals = static_cast<uint16_t>(ref->refDecimals);
    d.allocated = ref->refAllocated;
    if (ref->refFlags & REF_FLTPCN_DOUBLE) d.flags |= DBF_DOUBLE;
  }
  if (field->fieldMarksC & FMC_VARLEN) d.flags |= DBF_VARLEN;
  if (field->compFlags & FCF_NULL_CAPABLE) d.flags |= DBF_ALWNULL;
  const DDS_TYPES kind = designKind(d.file);
  for (ND_Keyword* k = field->fieldKeywords; k; k = k->next) {
    // The user's own keywords describe this field and not the one it refers to, so they are
    // skipped.
    if (!(k->nodeFlags & kExtractedMark)) continue;
    // This is a pointer into the design's own chain, not a copy. It is valid only as long as that
    // keyword stays in the field.
    if (!d.firstKeyword) d.firstKeyword = k;
    RefKwd which;
    // Keywords without a parameter carry nothing to copy. Variable length and null capability do
    // not depend on them, as they were read from the field's marks above.
    if (!refKwdOf(kind, k->token, &which) || !k->firstParm) continue;
    const ND_Parm* p = k->firstParm;
    const std::string text = p->parmTextLength ? std::string(p->parmValue.text, p->parmTextLength) : std::string();
    switch (which) {
      case RefKwd::ALIAS: copyText(d.fieldAlias, sizeof d.fieldAlias, text); break;
      case RefKwd::TEXT: copyText(d.text, sizeof d.text, text); break;
      case RefKwd::EDTWRD: copyText(d.editWord, sizeof d.editWord, text); break;
      case RefKwd::EDTCDE:
        d.editCode = p->parmValue.ch;
        if (p->next) d.modifier = p->next->parmValue.ch;
        break;
      default: break;
    }
  }
}

// The DDS text of a validity-check record.
std::string validityText(int kind, const std::string& area) {
  std::vector<std::string> values;
  // Cuts the area at its NULs. A NUL at the very end does not add an empty value, but two in a row
  // do, which matters for CHKMSGID, where the position of a value gives its meaning.
  for (std::size_t start = 0; start < area.size();) {
    std::size_t end = area.find('\0', start);
    if (end == std::string::npos) end = area.size();
    values.push_back(area.substr(start, end - start));
    start = end + 1;
  }
  static const char* const checks[] = {"AB", "ME", "FE", "MF", "M10", "M11", "M10F", "M11F", "VN", "VNE"};
  static const char* const operators[] = {"GT", "GE", "EQ", "NE", "LE", "LT", "NL", "NG"};
  // The tables are indexed from the record's kind: 1 gives CHECK(AB) and 10 gives CHECK(VNE).
  // Entries must keep their order.
  if (kind >= 1 && kind <= 10) return std::string("CHECK(") + checks[kind - 1] + ")";
  if (kind == 13) {
    const std::string id = values.empty() ? std::string() : values[0];
    const std::string messageFile = values.size() > 1 ? values[1] : std::string();
    // The third value is either a library or, when it starts with '&', a program field. USR0001,
    // MSGS and &F give CHKMSGID(USR0001 *LIBL/MSGS &F); USR0001, MSGS, LIB1 and &F give
    // CHKMSGID(USR0001 LIB1/MSGS &F).
    const bool programField = values.size() > 2 && !values[2].empty() && values[2][0] == '&';
    const std::string library = values.size() > 2 && !programField && !values[2].empty() ? values[2] : "*LIBL";
    std::string text = "CHKMSGID(" + id + " " + library + "/" + messageFile;
    if (programField) text += " " + values[2];
    else if (values.size() > 3 && !values[3].empty()) text += " " + values[3];
    return text + ")";
  }
  std::string head;
  if (kind == 11) head = "RANGE(";
  else if (kind == 12) head = "VALUES(";
  else if (kind >= 14 && kind <= 21) head = std::string("COMP(") + operators[kind - 14] + " ";
  else if (kind == 22) head = "DFT(";
  else head = "UNKNOWN(";
  std::string joined;
  // Values are joined by single blanks: kind 12 with the values 1 and 2 gives VALUES(1 2).
  for (const std::string& v : values) joined += (joined.empty() ? "" : " ") + v;
  return head + joined + ")";
}

}  // namespace

extern "C" {

// Describes a database field, from the host when it can be asked and otherwise from what an
// earlier extraction left in the design. Validity checks found on the host are parked in `request`
// for QryNxtVCKwd to hand out one by one.
EXTRC QryDBFld(DBFLDDET* details) {
  if (!details || !details->file) return EXTRC_END_COMPILE;
  DBFLDDET& d = *details;
  d.flags = 0;
  d.firstKeyword = nullptr;
  d.fieldAlias[0] = d.text[0] = d.editWord[0] = '\0';
  d.editCode = d.modifier = ' ';
  // Frees a list that an earlier query left unread. `request` must therefore be null or come from
  // this function; an uninitialised pointer would be deleted here.
  delete static_cast<ValidityChecks*>(d.request);
  d.request = nullptr;
  char alias[9] = {};
  // At most one byte less than the array is copied, and the zeroed buffer supplies the terminator.
  std::memcpy(alias, d.alias, strnlen(d.alias, sizeof d.alias - 1));
  EXTRC rc = EXTRC_NO_HOST;
  // With a design field, the host is asked when an alias is given and the file name does not start
  // with '*', as *SRC does. Without a field there is no design to fall back on, so an empty alias
  // is replaced by the target's, if there is one.
  const bool askHost = d.field ? alias[0] != '\0' && d.fileName[0] != '*'
                               : alias[0] != '\0' || GetTargetAlias(d.file, alias, sizeof alias);
  unsigned char result[kFieldResultSize] = {};
  auto checks = std::make_unique<ValidityChecks>();
  int16_t code = QRERC_INACT;
  if (askHost) {
    char key[kFieldKeySize] = {};
    // A library that is not given is looked up through the library list.
    putFieldKey(key, d.library[0] ? d.library : "*LIBL", d.fileName, d.record, d.fieldName, '1');
    code = currentHostExtraction().fieldQuery(alias, key, result, checks.get());
    // The two character-conversion codes still come with a usable result, so they count as success
    // here. They are turned into their own return code at the end, after the details have been
    // filled.
    rc = code == 0 || code == QRERC_SOFT_XLATE_ERR || code == QRERC_SUBSTITUTE_CHAR ? EXTRC{EXTRC_OK} : MapRetCode(code);
  }
  if (rc == EXTRC_OK) {
    namespace f = fieldresult;
    d.dataType = static_cast<char>(result[f::kDataType]);
    const char shift = static_cast<char>(result[f::kShift]);
    d.shift = blankLetter(shift) ? d.dataType : shift;
    d.typeCode = result[f::kDataCode];
    d.length = numberAt(result, f::kLength);
    d.decimals = numberAt(result, f::kDecimals);
    d.allocated = numberAt(result, f::kAllocated);
    d.editCode = blankForNul(result[f::kEditCode]);
    d.modifier = blankForNul(result[f::kEditModifier]);
    copyText(d.text, sizeof d.text, textAt(result, f::kText, 50));
    copyText(d.fieldAlias, sizeof d.fieldAlias, withoutTrailingBlanks(textAt(result, f::kAlias, f::kAliasSize)));
    for (int i = 0; i < 3; ++i) copyText(d.headings[i], sizeof d.headings[i], headingAt(result, i));
    copyText(d.editWord, sizeof d.editWord, withoutTrailingBlanks(textAt(result, f::kEditWord, f::kEditWordSize)));
    if (result[f::kPrecision] == 'D') d.flags |= DBF_DOUBLE;
    if (result[f::kFlags] & f::kFieldVarlen) d.flags |= DBF_VARLEN;
    if (result[f::kFlags] & f::kFieldAllowNull) d.flags |= DBF_ALWNULL;
    d.further = numberAt(result, f::kFurtherAttribute);
    // The list now belongs to `details`. It is freed by QryNxtVCKwd once it has been read to the
    // end, or by the next QryDBFld on the same structure.
    d.request = checks.release();
  } else if (rc == EXTRC_NO_HOST && d.field) {
    // A query without a host still succeeds for a field of the design. DBF_FROM_DESIGN in the
    // flags lets the caller tell this case from a host answer.
    detailsFromDesign(d);
    rc = EXTRC_OK;
  }
  if (rc == EXTRC_OK && (code == QRERC_SOFT_XLATE_ERR || code == QRERC_SUBSTITUTE_CHAR)) rc = MapRetCode(code);
  return rc;
}

// Each call takes one record off the list and returns 1. The call after the last record frees the
// list and returns 0, so a caller should go on until it gets 0.
int QryNxtVCKwd(DBFLDDET* details, char* text) {
  if (!details || !details->request) return 0;
  auto* checks = static_cast<ValidityChecks*>(details->request);
  if (checks->empty()) {
    delete checks;
    details->request = nullptr;
    return 0;
  }
  // The record is copied out, not referred to, because the erase below destroys the element.
  const auto [kind, values] = checks->front();
  checks->erase(checks->begin());
  // At most 100 bytes of values, as the host's record carries them.
  const std::string line = validityText(kind, values.substr(0, 100));
  // The buffer must hold 256 bytes, all of which are written; longer text is cut to 255
  // characters. With a null buffer the record is still used up.
  if (text) copyText(text, 256, line);
  return 1;
}

void QryRefFldInfo(ND_File*, ND_Record*, ND_Field* field, REFFLDSETTINGS* info) {
  if (!info) return;
  // Everything not set below stays zero, the CONCAT list and the CNTFLD width among them. With a
  // null field the caller gets this cleared structure.
  std::memset(info, 0, sizeof *info);
  if (!field) return;
  const ND_Ref* ref = field->fieldRef;
  const bool source = ref && (ref->refFlags & REF_FROM_SOURCE);
  if (ref) {
    copyName(info->file, source ? std::string("*SRC") : nameOf(ref->refFileName));
    // Special library values are held as a mark and not as a name; CrtDBRefFld does the reverse
    // when it writes the reference.
    copyName(info->library, ref->refLibMark == 0x01 ? std::string("*LIBL")
                            : ref->refLibMark == 0x02 ? std::string("*CURLIB")
                                                      : nameOf(ref->refLibrary));
    copyName(info->record, nameOf(ref->refRecordName));
    // A reference without a field name refers to a field of the same name as this one.
    copyName(info->field, nameOf(ref->refFieldName[0] ? ref->refFieldName : field->fieldName));
  }
  copyName(info->ownName, nameOf(field->fieldName));
  info->usage = blankLetter(field->fieldUse) ? ' ' : field->fieldUse;
  const bool ownType = ref && (ref->refOwn & REF_OWN_TYPE);
  // A blank tells applyRefFldInfo that the type comes from the reference, even though the field
  // itself holds a letter.
  info->dataType = ownType ? field->fieldShiftChar : ' ';
  const int32_t refLength = ref ? ref->refLength : 0;
  const int refDecimals = ref ? ref->refDecimals : 0;
  if (ref && (ref->refOwn & REF_OWN_LENGTH)) {
    // Turns the field's resulting length back into the setting it came from. With a referenced
    // length of 10, a length of 12 marked '+' gives 2, and a length of 8 marked '-' also gives 2;
    // the direction is in the flag, so the value is not negative.
    switch (field->lenMark[1]) {
      case '+': info->lengthValue = static_cast<int16_t>(field->length - refLength); info->flags1 |= RFI_LENGTH_PLUS; break;
      case '-': info->lengthValue = static_cast<int16_t>(std::abs(refLength - field->length)); info->flags1 |= RFI_LENGTH_MINUS; break;
      default: info->lengthValue = static_cast<int16_t>(field->length); info->flags1 |= RFI_LENGTH_ABSOLUTE; break;
    }
  }
  if (ref && (ref->refOwn & REF_OWN_DECIMALS)) {
    // Decimals follow the same scheme as the length: a difference for plus and minus, the value
    // itself for everything else.
    switch (field->decMark[1]) {
      case '+': info->decimalValue = static_cast<int16_t>(field->decimals - refDecimals); info->flags2 |= RFI_DECIMALS_PLUS; break;
      case '-': info->decimalValue = static_cast<int16_t>(std::abs(refDecimals - field->decimals)); info->flags2 |= RFI_DECIMALS_MINUS; break;
      default: info->decimalValue = field->decimals; info->flags2 |= RFI_DECIMALS_ABSOLUTE; break;
    }
  }
  if (source) info->flags1 |= RFI_SOURCE;
  if (findKeyword(field->fieldKeywords, TK_LF_RENAME)) info->flags1 |= RFI_RENAME;
  if (findKeyword(field->fieldKeywords, TK_LF_CONCAT)) info->flags1 |= RFI_CONCAT;
  if (findKeyword(field->fieldKeywords, TK_LF_SST)) info->flags1 |= RFI_SST;
  if (ref && (ref->refFlags & REF_DLTEDT)) info->flags2 |= RFI_DLTEDT;
  if (ref && (ref->refFlags & REF_DLTCHK)) info->flags2 |= RFI_DLTCHK;
  const bool doublePrecision = (field->fieldMarksA & FMA_DOUBLE_FLOAT) != 0;
  // The written values are what the field holds now, whether its own or taken over; the ref values
  // below are those of the field referred to. typeNumber is 100 when the type is not the field's
  // own.
  info->writtenLetter = field->fieldShiftChar;
  info->writtenLength = static_cast<uint16_t>(field->length);
  info->writtenDecimals = static_cast<uint16_t>(field->decimals);
  info->writtenTypeNumber = typeNumberOf(field->fieldShiftChar, doublePrecision);
  info->typeNumber = ownType ? info->writtenTypeNumber : kTypeNone;
  info->refLetter = ref ? ref->refDataType : ' ';
  info->refLength = static_cast<uint16_t>(refLength);
  info->refDecimals = static_cast<uint16_t>(refDecimals);
  info->refTypeNumber = typeNumberOf(info->refLetter, ref && (ref->refFlags & REF_FLTPCN_DOUBLE));
  info->joinRef = ref ? ref->refJoin : 0;
}

void QryRefFldSettings(ND_File* file, ND_Record* record, ND_Field* field, unsigned char* image) {
  if (!image) return;
  // The image must have at least 100 bytes. RstDBRefFld reads the names and the usage back from
  // the same offsets, so the two functions must be changed together.
  std::memset(image, 0, 100);
  REFFLDSETTINGS info;
  QryRefFldInfo(file, record, field, &info);
  const auto put = [image](std::size_t at, std::size_t size, const char* name) {
    // One byte less than the slot is copied, and the cleared image provides the NUL: a slot of 11
    // holds a name of up to 10 characters.
    std::memcpy(image + at, name, ::strnlen(name, size - 1));
  };
  put(0, 11, info.library);
  put(11, 11, info.file);
  put(22, 11, info.record);
  put(33, 11, info.field);
  put(44, 16, info.ownName);
  image[60] = static_cast<unsigned char>(info.usage);
  image[61] = static_cast<unsigned char>(info.dataType ? info.dataType : ' ');
  image[66] = 1;
  if (field) image[84] = field->fieldKind;
}

// Makes a field into a database reference, or rewrites one when the slot holds a field. Old
// keywords are cleared first, then the reference keyword is settled against the old reference
// node, and then that node and the overrides are written. Several steps read what the previous one
// left, so their order matters.
EXTRC CrtDBRefFld(ND_File* file, ND_Record* record, ND_Field** fieldSlot, const REFFLDSETTINGS* settings) {
  if (!file || !record || !fieldSlot || !settings) return EXTRC_END_COMPILE;
  const REFFLDSETTINGS& info = *settings;
  const DDS_TYPES kind = designKind(file);
  const ReferenceTokens tokens = referenceTokens(kind);
  ND_Field* field = *fieldSlot;
  const bool isNew = field == nullptr;
  if (field) {
    if ((info.flags1 & RFI_CONCAT) && field->fieldRef) {
      // logicalReference appends a reference node for each further CONCAT field. The old chain has
      // to go first, or it would grow with every call; a fresh first node is made below.
      LL_Dlt(file, field->fieldRef, field);
      field->fieldRef = nullptr;
    }
    // logicalReference adds its keyword without looking for an old one, so the earlier choice is
    // removed here.
    if (kind == DDS_LF)
      for (unsigned short token : {TK_LF_RENAME, TK_LF_CONCAT, TK_LF_SST}) dropKeywords(file, &field->fieldKeywords, token);
    // Written again below when the file is a join file.
    dropKeywords(file, &field->fieldKeywords, TK_LF_JREF);
  } else {
    // A record without fields has no last node; the new field then becomes the head of its list.
    void* last = record->recFields ? CH_End(record->recFields) : nullptr;
    field = static_cast<ND_Field*>(ND_Add(file, last, NT_FIELD));
    if (!field) return EXTRC_END_COMPILE;
    if (!record->recFields) record->recFields = field;
    field->prev = static_cast<ND_Field*>(last);
    field->fieldRecord = record;
    field->row[0] = field->row[1] = field->col[0] = field->col[1] = -2;
    *fieldSlot = field;
  }
  if (!field->fieldRef) {
    // Everything below, logicalReference and applyRefFldInfo included, relies on the field having
    // a reference node.
    field->fieldRef = static_cast<ND_Ref*>(ND_Add(file, nullptr, NT_REF));
    if (!field->fieldRef) return EXTRC_END_COMPILE;
  }
  // Only the user's own keywords stay; the next extraction brings the rest,
  // a text taken from the reference among them.
  for (ND_Keyword* k = firstExtracted(field->fieldKeywords); k;) {
    ND_Keyword* next = k->next;
    // textKwd may point straight into this keyword's parameter text. It is cleared before the
    // keyword is freed, as it would otherwise point to released storage.
    if (field->textKwd && k->firstParm && field->textKwd == k->firstParm->parmValue.text) field->textKwd = nullptr;
    dropKeyword(file, &field->fieldKeywords, k);
    k = next;
  }

  const bool source = (info.flags1 & RFI_SOURCE) != 0;
  const std::string library = nameOf(info.library), fileName = nameOf(info.file), recordName = nameOf(info.record),
                    referenced = nameOf(info.field);
  // The file-level default reference, when the file has none yet and the
  // field is a new one; a field reset writes nothing at the file level.
  if (isNew && kind != DDS_LF && !source && file->refFile[0] == '\0' && tokens.ref) {
    // This must come before the comparisons below. The first reference of a file sets the default,
    // the field then agrees with it, and no REFFLD is needed unless the field names differ.
    copyName(file->refLibrary, library);
    copyName(file->refFile, fileName);
    copyName(file->refRecord, recordName);
    if (ND_Keyword* k = userKeyword(file, &file->fileKeywords, file, tokens.ref, true)) {
      const std::string qualified = library.empty() ? fileName : library + "/" + fileName;
      userParm(file, k, kParmQualified, &qualified);
      if (!recordName.empty()) userParm(file, k, kParmRecordFormat, &recordName);
    }
  }
  // For the library, an empty value or *LIBL agrees with whatever library the default names. With
  // REF(LIB1/F1), a field that gives F1 and no library does not differ.
  const auto sameAsDefault = [&](const std::string& value, const char* defaultValue, bool libraryList) {
    return value == nameOf(defaultValue) || (libraryList && (value.empty() || value == "*LIBL") && defaultValue[0]);
  };
  const bool libraryDiffers = !sameAsDefault(library, file->refLibrary, true);
  const bool fileDiffers = !sameAsDefault(fileName, file->refFile, false);
  const bool recordDiffers = !sameAsDefault(recordName, file->refRecord, false);
  const bool nameDiffers = referenced != nameOf(info.ownName);
  // The field's reference keyword and its parameters; none when the
  // reference column alone refers to the file-level REF.
  std::vector<std::pair<uint8_t, std::string>> parms;
  if (tokens.reffld && (source || libraryDiffers || fileDiffers || recordDiffers || nameDiffers)) {
    // The record name is written when it differs from the default or the reference is to the
    // source itself. Record CUSTR and field NAME then give CUSTR/NAME; otherwise the parameter is
    // just NAME, of the plain field-name kind.
    const bool qualified = recordDiffers || source;
    parms.emplace_back(qualified ? kParmRecordField : kParmFieldName,
                       qualified && !recordName.empty() ? recordName + "/" + referenced : referenced);
    if (source)
      parms.emplace_back(kParmQualified, "*SRC");
    else if (libraryDiffers || fileDiffers)
      parms.emplace_back(kParmQualified, library.empty() ? fileName : library + "/" + fileName);
  }
  // The old keyword stays when it says the same (a file with or without
  // *LIBL/ is the same file); else the new one takes its place in the chain.
  const auto plain = [](std::string text) { return text.rfind("*LIBL/", 0) == 0 ? text.substr(6) : text; };
  ND_Keyword* old = tokens.reffld ? findKeyword(field->fieldKeywords, tokens.reffld) : nullptr;
  // A field name without its record names the record it now refers to.
  const std::string currentRecord = field->fieldRef ? nameOf(field->fieldRef->refRecordName) : std::string();
  const auto recordField = [&](std::string text) {
    // With CUSTR as the current record, NAME becomes CUSTR/NAME, so a keyword written either way
    // counts as the same.
    return text.find('/') == std::string::npos && !currentRecord.empty() ? currentRecord + "/" + text : text;
  };
  // The old keyword stays only if it is the single live one of its token and its parameters match
  // one for one, with none left over. When no parameters are wanted this is false, so a keyword
  // that is no longer needed is removed below.
  const bool same = old && !parms.empty() && !findKeyword(old->next, tokens.reffld) && [&] {
    const ND_Parm* p = old->firstParm;
    for (std::size_t i = 0; i < parms.size(); ++i, p = p->next) {
      if (!p || !p->parmTextLength) return false;
      const std::string written(p->parmValue.text, p->parmTextLength);
      if (i == 0 ? recordField(written) != recordField(parms[0].second) : plain(written) != plain(parms[i].second))
        return false;
    }
    return p == nullptr;
  }();
  if (tokens.reffld && !same) {
    ND_Keyword* place = nullptr;
    bool had = false;
    dropKeywords(file, &field->fieldKeywords, tokens.reffld, &place, &had);
    if (!parms.empty()) {
      // A null place means that the old keyword stood first or that there was none; in both cases
      // the new one goes to the head of the chain.
      ND_Keyword* k = userKeyword(file, &field->fieldKeywords, field, tokens.reffld, !place, place);
      if (!k) return EXTRC_END_COMPILE;
      bool made = true;
      for (const auto& [parmKind, text] : parms) made = made && userParm(file, k, parmKind, &text);
      if (!made) {
        dropKeyword(file, &field->fieldKeywords, k);
        return EXTRC_END_COMPILE;
      }
    }
  }
  // Runs after the old keywords were removed and a reference node is certain to exist, both of
  // which it needs.
  if (kind == DDS_LF && !logicalReference(file, field, info)) return EXTRC_END_COMPILE;
  ND_Ref* ref = field->fieldRef;
  // A reference to the source has no file name; REF_FROM_SOURCE, set in applyRefFldInfo, stands
  // for it, and QryRefFldInfo shows it as *SRC.
  copyName(ref->refFileName, source ? std::string() : fileName);
  copyName(ref->refLibrary, library == "*LIBL" || library == "*CURLIB" ? std::string() : library);
  // The mark carries the special value and the name stays empty, so the library is held in one of
  // the two and not in both.
  ref->refLibMark = library == "*LIBL" ? 0x01 : library == "*CURLIB" ? 0x02 : 0;
  copyName(ref->refRecordName, recordName);
  copyName(ref->refFieldName, referenced);
  ref->refJoin = 0;
  if (kind == DDS_LF && (file->fileKind[0] & FK0_JOIN_FILE)) {
    const int join = joinNumber(record, info, library, fileName);
    // A join file needs to know which of its files the field comes from. When neither the settings
    // nor JFILE tell, the call ends here, with the names above already written and the overrides
    // not applied.
    if (join <= 0) return EXTRC_NO_REFERENCE;
    ref->refJoin = static_cast<uint8_t>(join);
    ND_Keyword* k = userKeyword(file, &field->fieldKeywords, field, TK_LF_JREF, false);
    if (!k || !userParm(file, k, kParmJoinNumber, nullptr, static_cast<uint16_t>(join))) return EXTRC_END_COMPILE;
  }
  if (kind != DDS_LF) {
    field->reference = 'R';
    ref->refFlags |= REF_CREATED;
  }
  // Last, because it sets flags in the reference node and adds its keywords behind those the user
  // has by now.
  applyRefFldInfo(file, field, info);
  return EXTRC_OK;
}

// Points an existing field to another database field while it keeps its own overrides. The current
// settings are read, the names from the image are laid over them, and CrtDBRefFld writes the
// result back. A null `remove` leaves deletions to the chain's own routine.
EXTRC RstDBRefFld(ND_File* file, ND_Record* record, ND_Field* field, const unsigned char* image,
                  void (*remove)(void* context, ND_Keyword* keyword), void* context) {
  if (!file || !field || !image) return EXTRC_END_COMPILE;
  if (!record) record = field->fieldRecord;
  const auto nameAt = [image](std::size_t at, std::size_t size) {
    const auto* text = reinterpret_cast<const char*>(image + at);
    // Slots may be padded with blanks or end in a NUL; both forms give the bare name.
    std::string name(text, strnlen(text, size));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
  };
  // A reset names the field referred to; nothing is changed without one.
  if (nameAt(33, 11).empty()) return EXTRC_NO_REFERENCE;
  // What the field holds now; the settings give the reference and the usage.
  REFFLDSETTINGS info;
  QryRefFldInfo(file, record, field, &info);
  std::string library = nameAt(0, 11), fileName = nameAt(11, 11);
  if (fileName.empty()) {
    // No file: the file-level REF names it.
    library = nameOf(file->refLibrary);
    fileName = nameOf(file->refFile);
  }
  copyName(info.library, library);
  copyName(info.file, fileName);
  copyName(info.record, nameAt(22, 11));
  copyName(info.field, nameAt(33, 11));
  // The names now refer to a file, so a field that referred to its own source must lose that
  // setting, or CrtDBRefFld would write *SRC instead of the file.
  info.flags1 = static_cast<uint8_t>(info.flags1 & ~RFI_SOURCE);
  // A usage that is blank in the image leaves the field's present usage.
  if (const char usage = static_cast<char>(image[60]); !blankLetter(usage)) info.usage = usage;
  // The user's own DLTEDT, DLTCHK, CNTFLD and FLTPCN are settings the field
  // keeps.
  const DDS_TYPES kind = designKind(file);
  const ReferenceTokens tokens = referenceTokens(kind);
  ND_Keyword* stop = firstExtracted(field->fieldKeywords);
  for (ND_Keyword* k = field->fieldKeywords; k && k != stop; k = k->next) {
    if (!liveKeyword(k)) continue;
    // applyRefFldInfo removes these keywords when their setting is off. Setting the flag from the
    // keyword's presence is what makes it outlast the reset.
    if (k->token == TK_DLTCHK) info.flags2 |= RFI_DLTCHK;
    if (k->token == tokens.dltedt) info.flags2 |= RFI_DLTEDT;
    if (k->token == TK_CNTFLD && kind == DDS_DSPF && !info.cntfldWidth) {
      const ND_Parm* p = k->firstParm;
      // The width may be held as text or as a number in the value word. A missing parameter or a
      // value that is not positive gives 0, which means no CNTFLD.
      const int width = !p ? 0 : p->parmTextLength ? std::atoi(std::string(p->parmValue.text, p->parmTextLength).c_str())
                                                   : p->parmValue.num16;
      info.cntfldWidth = static_cast<uint16_t>(width > 0 ? width : 0);
    }
    // The precision written in FLTPCN outranks the type number derived from the field's marks. It
    // applies to a field whose own type is float and to a parameter held as a token.
    if (k->token == tokens.fltpcn && info.dataType == 'F' && k->firstParm && !k->firstParm->parmTextLength) {
      const unsigned token = k->firstParm->parmValue.token;
      if (token == TK_STAR_DOUBLE || token == TK_PF_STAR_DOUBLE) info.typeNumber = kTypeDoubleFloat;
      if (token == TK_STAR_SINGLE || token == TK_PF_STAR_SINGLE) info.typeNumber = kTypeSingleFloat;
    }
  }
  const KeywordRemover saved = remover;
  // CrtDBRefFld has no parameter for the remover, so it is handed over through the thread's
  // variable. The previous value is put back after the call, whatever the return code, so that
  // later deletions are not sent to this caller's context.
  remover = {remove, context};
  ND_Field* reset = field;
  // The slot holds a field, so no new one is created and the file-level REF is not written.
  const EXTRC rc = CrtDBRefFld(file, record, &reset, &info);
  remover = saved;
  return rc;
}

}  // extern "C"
