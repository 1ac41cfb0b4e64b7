#include "forms/formextract/formextract.h"
#include "forms/formextract/hostextract.h"
#include "forms/formextract/logicalfields.h"
#include "forms/formextract/refkeywords.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/toolbase.h"

#include "comm/hostquery/hostquery.h"
#include "forms/formworkspace/formworkspace.h"

namespace {

RequestLayerExtraction builtIn;
HostExtraction* installed = &builtIn;

bool sameName(const char* a, const char* b) { return std::strncmp(a, b, ND_NAME_LEN - 1) == 0; }

// A field of the design a source reference may name: deleted ones never, one
// in error only when it was kept usable.
bool usableSource(const ND_Field* f, const char* name) {
  if (f->nodeFlags & ND_DROPPED) return false;
  if ((f->nodeFlags & ND_IN_ERROR) && !(f->nodeFlags & ND_KEPT)) return false;
  return sameName(f->fieldName, name);
}

struct SourceSearch {
  ND_Field* field = nullptr;
  ND_Field* fallback = nullptr;  // in error but kept, taken only when nothing better matched
  ND_Record* fallbackRecord = nullptr;
  ND_Record* foundIn = nullptr;
  bool parsing = false;
  // The fields of a record that count, up to the field being resolved while
  // the source is read; true once a field was found.
  bool look(ND_Record* r, const ND_Field* self, const char* name) {
    for (ND_Field* f = r->recFields; f; f = f->next) {
      if (f == self) {
        if (parsing) break;
        continue;
      }
      if (!usableSource(f, name)) continue;
      if (parsing && (f->nodeFlags & ND_IN_ERROR)) {
        if (!fallback) fallback = f, fallbackRecord = r;
        continue;
      }
      field = f;
      foundIn = r;
      return true;
    }
    return false;
  }
};

// The referenced field of a source reference. While the source is read
// references resolve backwards only: the own record up to the field, then
// the records before it; a design being edited searches all its records.
// A reference naming no record learns the record the field was found in;
// one that only found a field in error is marked made up.
ND_Field* findSourceField(ND_File* file, ND_Record* own, ND_Field* field, ND_Ref* ref, EXTRC* rc) {
  const char* name = ref->refFieldName[0] ? ref->refFieldName : field->fieldName;
  SourceSearch search;
  search.parsing = (file->fileFlagsA & FFA_SOURCE_PARSING) != 0;
  const bool named = ref->refRecordName[0] != '\0';
  if (named) {
    ND_Record* r = QryRcdPtr(file, ref->refRecordName);
    if (r && search.parsing && own && r != own) {
      // A record after the current one is not read yet.
      bool before = false;
      for (ND_Record* at = file->firstRecord; at && at != own; at = at->next) before = before || at == r;
      if (!before) r = nullptr;
    }
    if (!r) {
      *rc = EXTRC_RECORD_NOT_FOUND;
      return nullptr;
    }
    search.look(r, r == own ? field : nullptr, name);
  } else if (!own || !search.look(own, field, name)) {
    for (ND_Record* r = file->firstRecord; r; r = r->next) {
      if (r == own) {
        if (search.parsing) break;
        continue;
      }
      if (!(r->nodeFlags & ND_DROPPED) && search.look(r, nullptr, name)) break;
    }
  }
  if (!search.field && search.fallback) {
    search.field = search.fallback;
    search.foundIn = search.fallbackRecord;
    ref->refFlags |= REF_MADE_UP;
  }
  if (!search.field) {
    *rc = EXTRC_FIELD_NOT_FOUND;
    return nullptr;
  }
  if (!named && search.foundIn) {
    std::memset(ref->refRecordName, 0, ND_NAME_LEN);
    std::memcpy(ref->refRecordName, search.foundIn->recName, strnlen(search.foundIn->recName, ND_NAME_LEN - 1));
  }
  return search.field;
}

bool markBlank(char mark) { return mark == ' ' || mark == '\0'; }

// A length or decimal-positions entry of the referencing field: blank takes
// the referenced value with the referenced field's mark, "+n" and "-n" are
// relative to it, anything else stays as written.
template <typename Value>
void takeEntry(Value& value, char (&marks)[2], Value referenced, char referencedMark) {
  const char mark = marks[1];
  if (mark == '+' || mark == '-') {
    value = static_cast<Value>(mark == '+' ? referenced + value : referenced - value);
  } else if (markBlank(mark)) {
    value = referenced;
    marks[0] = marks[1] = referencedMark;
  }
}

constexpr EXTRC kLogicalLookupFlag = 36;
constexpr EXTRC kLogicalLibraryMissing = 86;

// The logical-file extraction library, loaded by name for one field and
// released after it. A library or entry that cannot be had throws ExcInfo.
class LogicalFileLibrary {
public:
  LogicalFileLibrary() : library_("formextractlf", 0, nullptr, IString(), 0, IString(kExtractLogFile)) {
    bind("PrepLFCctFld", concat);
    bind("PrepLFSstFld", substring);
    bind("PrepLFRnmFld", rename);
    bind("QryLFFld", query);
    bind("SetLFFldInfo", reconcile);
  }
  decltype(&PrepLFCctFld) concat = nullptr;
  decltype(&PrepLFSstFld) substring = nullptr;
  decltype(&PrepLFRnmFld) rename = nullptr;
  decltype(&QryLFFld) query = nullptr;
  decltype(&SetLFFldInfo) reconcile = nullptr;

private:
  template <typename Entry>
  void bind(const char* name, Entry& entry) {
    void (*bound)() = nullptr;
    library_.LoadProc(name, bound, 0, nullptr, IString(), 0, IString(kExtractLogFile));
    entry = reinterpret_cast<Entry>(bound);
  }
  DynamicLinkLibrary library_;
};

// The library of the logical-file field being extracted on this thread.
thread_local const LogicalFileLibrary* logicalLibrary = nullptr;

bool hasKeyword(const ND_Field* field, uint16_t token) {
  for (const ND_Keyword* k = field->fieldKeywords; k; k = k->next)
    if (k->token == token && !(k->nodeFlags & (ND_DROPPED | ND_IN_ERROR))) return true;
  return false;
}

void copyName(char* to, const std::string& name) {
  std::memset(to, 0, ND_NAME_LEN);
  std::memcpy(to, name.data(), std::min<std::size_t>(name.size(), ND_NAME_LEN - 1));
}

// A field of a logical file: prepared and looked up by the logical-file
// library, then described by the host's field of its based-on file. A field
// of a join without JREF is looked for in the join's files in turn.
EXTRC extractLogicalField(HostExtraction& host, ND_File* file, ND_Record* record, ND_Field* field, bool* described) {
  ND_Ref* ref = field->fieldRef;
  const bool join = (file->fileKind[0] & FK0_JOIN_FILE) != 0;
  if (!join) ref->refJoin = 0;
  *described = false;
  try {
    const LogicalFileLibrary library;
    // CONCAT and SST fields are made from other fields: no host request.
    if (hasKeyword(field, TK_LF_CONCAT)) return library.concat(file, record, field);
    if (hasKeyword(field, TK_LF_SST)) return library.substring(file, record, field);
    if (hasKeyword(field, TK_LF_RENAME)) {
      if (const EXTRC rc = library.rename(file, record, field); rc != EXTRC_OK) return rc;
    } else if (ref->refFieldName[0] == '\0') {
      copyName(ref->refFieldName, field->fieldName);
    }
    const bool joinNamed = join && hasKeyword(field, TK_LF_JREF);
    EXTRC rc = EXTRC_FIELD_NOT_FOUND;
    // A join has at most 32 files; the bound only guards a lookup that never ends.
    for (int candidate = 0; candidate < 256; ++candidate) {
      LFFLDOUT out{};
      const void* lookup = library.query(file, record, field, candidate, ref->refFieldName, 0, &out);
      if (out.flags & LFF_NOT_FOUND) {
        if (candidate == 0) rc = (out.flags & LFF_NO_BASED_ON) ? EXTRC{EXTRC_NO_HOST} : EXTRC{EXTRC_FIELD_NOT_FOUND};
        break;
      }
      ref->refLFLookup = const_cast<void*>(lookup);
      const std::string based(out.basedOnFile, strnlen(out.basedOnFile, sizeof out.basedOnFile));
      const std::size_t slash = based.find('/');
      copyName(ref->refLibrary, slash == std::string::npos ? std::string() : based.substr(0, slash));
      copyName(ref->refFileName, slash == std::string::npos ? based : based.substr(slash + 1));
      copyName(ref->refRecordName, std::string(out.basedOnRecord, strnlen(out.basedOnRecord, ND_NAME_LEN)));
      if (join) ref->refJoin = out.joinRef;
      if (out.flags & LFF_BAD_JOIN_REF) return kLogicalLookupFlag;
      {
        // Reconciliation goes to the library while the host describes the field.
        struct Current {
          explicit Current(const LogicalFileLibrary* l) { logicalLibrary = l; }
          ~Current() { logicalLibrary = nullptr; }
        } current(&library);
        rc = host.reference(file, record, field);
      }
      if (rc != EXTRC_FIELD_NOT_FOUND || !join || joinNamed) break;
    }
    *described = ref->refDataType != '\0';
    return rc;
  } catch (ExcInfo& e) {
    e.handle(MsgInfo::resourceLibrary, kUtilityMessages, kUtilityPrefix, 0, MsgInfo::styleTrace, nullptr, IString(), 0,
             kExtractLogFile);
    return kLogicalLibraryMissing;
  }
}

}  // namespace

namespace {

// After the reconciliation, decimal positions the field takes from its
// reference count for the numeric letters and are none for the others. A
// mark the field gives itself is what its source says and stays; a count
// that only the reference brings stays unwritten in the source.
void markReferencedDecimals(ND_Field* field) {
  const ND_Ref* ref = field->fieldRef;
  const char sign = field->decMark[1];
  if (!ref || (ref->refOwn & REF_OWN_DECIMALS) || sign == '+' || sign == '-') return;
  const char letter = field->fieldShiftChar;
  if (blankLetter(letter)) return;
  if (std::strchr("BFPS", letter)) field->decMark[1] = '=';
  else if (std::strchr("AEGHJLOTZ", letter)) field->decMark[0] = field->decMark[1] = ' ';
}

}  // namespace

EXTRC reconcileReference(ND_File* file, ND_Record* record, ND_Field* field) {
  const EXTRC rc = logicalLibrary ? logicalLibrary->reconcile(file, record, field)
                                  : static_cast<EXTRC>(SetRefFldInfo(
                                        file, record, field, currentExtractionCall ? currentExtractionCall->passThrough : 0));
  markReferencedDecimals(field);
  return rc;
}

bool copyReferencedAttributes(ND_File* file, ND_Field* to, const ND_Field* from) {
  // The reference remembers the referenced length, from which a relative
  // length ("+2") is told again.
  if (ND_Ref* ref = to->fieldRef) {
    ref->refLength = static_cast<int16_t>(from->length);
    ref->refDecimals = from->decimals;
    // What the field gives of its own, before the referenced values first
    // fill in: once they have, its marks are no longer its own.
    if (!(ref->refOwn & REF_OWN_TAKEN)) {
      ref->refOwn = REF_OWN_TAKEN;
      if (!markBlank(to->lenMark[1])) ref->refOwn |= REF_OWN_LENGTH;
      if (!markBlank(to->decMark[1])) ref->refOwn |= REF_OWN_DECIMALS;
      if (to->fieldShiftChar != ' ' && to->fieldShiftChar != '\0' && static_cast<unsigned char>(to->fieldShiftChar) != 0xFF) ref->refOwn |= REF_OWN_TYPE;
    }
  }
  // What an earlier extraction filled in is the reference's, not the
  // field's: a reference pointed at another field takes that one's values.
  if (const ND_Ref* ref = to->fieldRef; ref && (ref->refOwn & REF_OWN_TAKEN)) {
    if (!(ref->refOwn & REF_OWN_LENGTH) && to->lenMark[1] == '=') to->lenMark[0] = to->lenMark[1] = ' ';
    if (!(ref->refOwn & REF_OWN_DECIMALS) && to->decMark[1] == '=') to->decMark[0] = to->decMark[1] = ' ';
  }
  // A referenced field's length always counts as given.
  takeEntry(to->length, to->lenMark, from->length, '=');
  takeEntry(to->decimals, to->decMark, from->decimals, markBlank(from->decMark[1]) ? ' ' : '=');
  // The data type too, unless the field gives its own.
  const bool ownType = to->fieldRef && (to->fieldRef->refOwn & REF_OWN_TAKEN) && (to->fieldRef->refOwn & REF_OWN_TYPE);
  if (!ownType || to->fieldShiftChar == ' ' || to->fieldShiftChar == '\0') to->fieldShiftChar = from->fieldShiftChar;
  to->fieldDataCode = from->fieldDataCode;
  if (from->compFlags & FCF_NULL_CAPABLE) to->compFlags |= FCF_NULL_CAPABLE;
  if (from->fieldMarksC & FMC_VARLEN) {
    to->fieldMarksC |= FMC_VARLEN;
    to->allocLength = from->allocLength;
  }
  // The referenced field's keywords follow the field's own, marked inherited.
  ND_Keyword* after = to->fieldKeywords ? static_cast<ND_Keyword*>(CH_End(to->fieldKeywords)) : nullptr;
  for (ND_Keyword* k = from->fieldKeywords; k; k = k->next) {
    if (k->nodeFlags & (ND_DROPPED | ND_IN_ERROR)) continue;
    if (!IsInhKwd(file, to->fieldRef, k, nullptr)) continue;
    auto* copy = static_cast<ND_Keyword*>(CH_Cpy(file, k));
    if (!copy) return false;
    copy->nodeFlags |= kExtractedMark;
    for (ND_Parm* p = copy->firstParm; p; p = p->next) p->nodeFlags |= kExtractedMark;
    copy->kwdOwner = to;
    copy->next = nullptr;
    if (after)
      after->next = copy;
    else
      to->fieldKeywords = copy;
    after = copy;
  }
  return true;
}

EXTRC HostExtraction::reference(ND_File*, ND_Record*, ND_Field*) { return EXTRC_NO_HOST; }

EXTRC HostExtraction::jobAttributes(ND_File* file) {
  // Never fetched: the default date and time formats hold.
  if (file && !file->jobAttrs) file->jobDateFormat = 0;
  if (_sysinfo* info = fileSystemInfo(file); info && !(info->state & SYSINFO_SET_UP)) setSystemDefaults(info);
  return EXTRC_NO_HOST;
}

EXTRC HostExtraction::ccsid(ND_File*, short) { return EXTRC_NO_HOST; }

EXTRC HostExtraction::messageText(ND_File*, char*, unsigned short, const char*, const char*) {
  return EXTRC_NO_HOST;
}

int HostExtraction::translateSpecialChars(char*, int, char**) { return 1; }

int16_t HostExtraction::objectCheck(const char*, const char*, const uint16_t*, unsigned char*) { return QRERC_INACT; }

int16_t HostExtraction::fieldQuery(const char*, const char*, unsigned char*, std::vector<std::pair<int, std::string>>*) {
  return QRERC_INACT;
}

HostExtraction& currentHostExtraction() { return *installed; }

HostExtraction* setHostExtraction(HostExtraction* host) {
  HostExtraction* before = installed == &builtIn ? nullptr : installed;
  installed = host ? host : &builtIn;
  return before;
}

namespace {

// The host's description of a database reference; an ExcInfo thrown on the
// way is reported and counts as a host that is not active.
EXTRC describeFromHost(ND_File* file, ND_Record* record, ND_Field* field) {
  try {
    return installed->reference(file, record, field);
  } catch (ExcInfo& e) {
    e.handle(MsgInfo::resourceLibrary, kUtilityMessages, kUtilityPrefix, 0, MsgInfo::styleTrace, nullptr, IString(), 0,
             kExtractLogFile);
    return MapRetCode(QRERC_INACT);
  }
}

}  // namespace

EXTRC ExtRef(ND_File* file, ND_Record* record, ND_Field* field, int passThrough, int* openFlag, char** handleSlot) {
  if (!file || !field || !field->fieldRef) return EXTRC_NO_REFERENCE;
  int localFlag = 0;
  char* localSlot = nullptr;
  ExtractionCall call{passThrough, openFlag ? openFlag : &localFlag, handleSlot ? handleSlot : &localSlot};
  struct Current {
    explicit Current(ExtractionCall* c) : before(currentExtractionCall) { currentExtractionCall = c; }
    ~Current() { currentExtractionCall = before; }
    ExtractionCall* before;
  } current(&call);
  ND_Ref* ref = field->fieldRef;
  ref->refFlags &= static_cast<uint8_t>(~REF_MADE_UP);
  ref->refDataType = '\0';  // set once a definition was had
  EXTRC rc = EXTRC_OK;
  if (NodeFileKind(file) == DDS_LF) {
    // Fields made from other fields (CONCAT, SST) never take a definition
    // of their own, so none is made up for them either.
    bool described = false;
    rc = extractLogicalField(*installed, file, record, field, &described);
    const bool madeFromOthers = hasKeyword(field, TK_LF_CONCAT) || hasKeyword(field, TK_LF_SST);
    if (rc != EXTRC_OK && !described && !madeFromOthers) makeUpDefinition(file, field);
    return rc;
  }
  if (ref->refFlags & REF_FROM_SOURCE) {
    // What the inherited keywords mark comes again with each extraction.
    ref->refFlags &= static_cast<uint8_t>(~(REF_TEXT_PRESENT | REF_ALIAS_PRESENT | REF_FLTPCN_DOUBLE));
    ref->refValidity[0] = ref->refValidity[1] = 0;
    // So does what a host's description said, when the field had one.
    ref->refAttrChecks[0] &= 0xF0;
    ref->refDateTimeFlags = ref->refPresent = 0;
    std::memset(ref->refHeadings, 0, sizeof ref->refHeadings);
  }
  if (!(ref->refFlags & REF_FROM_SOURCE)) {
    rc = describeFromHost(file, record, field);
  } else if (ND_Field* from = findSourceField(file, record, field, ref, &rc)) {
    if (!copyReferencedAttributes(file, field, from)) {
      // The workspace is full: the keywords copied stay, the definition is
      // made up from the field below and the compile ends.
      rc = EXTRC_END_COMPILE;
    } else {
      // The kind of field follows the referenced one's type unless the
      // field gives its own.
      if (!(ref->refOwn & REF_OWN_TYPE)) field->fieldKind = from->fieldKind;
      ref->refDataType = from->fieldShiftChar;
      rc = static_cast<EXTRC>(SetRefFldInfo(file, record, field, passThrough));
      markReferencedDecimals(field);
      // A field of the source whose own reference could not be had lends a
      // made-up definition: so is the copy.
      if ((from->fieldRef && (from->fieldRef->refFlags & REF_MADE_UP)) ||
          (from->compFlags & FCF_REFERENCE_UNRESOLVED))
        ref->refFlags |= REF_MADE_UP;
    }
  } else if (rc == EXTRC_OK) {
    rc = EXTRC_FIELD_NOT_FOUND;
  }
  // Without the referenced definition the design stays usable with one made
  // up from the field itself.
  if (rc != EXTRC_OK && ref->refDataType == '\0') makeUpDefinition(file, field);
  return rc;
}

extern "C" {

EXTRC ExtRef(ND_File* file, ND_Record* record, ND_Field* field, int passThrough) {
  int open = 0;
  char* handle = nullptr;
  // A request that the extraction left open, also by an exception, is closed here.
  struct ForcedClose {
    int& open;
    char*& handle;
    ~ForcedClose() {
      if (!open) return;
      LUMO_Close(handle);
      open = 0;
      std::fputs("forced close for extref\n", stdout);
      std::fflush(stdout);
    }
  } forced{open, handle};
  return ExtRef(file, record, field, passThrough, &open, &handle);
}

EXTRC ExtEdit(ND_File* file, ND_Field* field, int request, char code, char option,
              short* length) {
  // The compiler's form: the full form's set-up, defaults and trace, the
  // edit code applied to a sample of nines.
  if (request == EXTEDIT_JOB_ATTRIBUTES)
    return ExtEdit(file, field, char{EXTEDIT_JOB_ATTRIBUTES}, nullptr, ' ', ' ', nullptr, nullptr, nullptr);
  if (request != EXTEDIT_EDIT_CODE || !field) return EXTRC_NO_HOST;
  const auto digits = static_cast<std::size_t>(std::clamp<int32_t>(field->length, 1, 63));
  std::string value(digits, '9');
  std::vector<char> out(digits * 2 + 80, '\0');
  short edited = 0;
  const EXTRC rc =
      ExtEdit(file, field, char{EXTEDIT_EDIT_CODE}, value.data(), code, option, nullptr, out.data(), &edited);
  if (length) *length = edited;
  // A user-defined code edits by the host's description alone: without the
  // host's values there is no host to say what it edits to.
  if (rc == 22 && code >= '5' && code <= '9' && file && file->sysInfo && !(file->sysInfo->state & SYSINFO_FROM_HOST))
    return EXTRC_NO_HOST;
  return rc;
}

EXTRC VfyCCSID(ND_File* file, short ccsid) {
  if (ccsid == -1) return EXTRC_OK;
  if (ccsid == 0) return EXTRC_CCSID_NOT_VALID;
  ND_CcsidCache* cache = file ? &file->ccsidCache : nullptr;
  if (cache)
    for (const ND_CcsidVerdict& e : cache->entries) {
      if (e.ccsid == 0) break;
      if (e.ccsid == ccsid) return e.valid ? EXTRC_OK : EXTRC_CCSID_NOT_VALID;
    }
  const EXTRC verdict = installed->ccsid(file, ccsid);
  // Only the host's own judgement is kept, never a failure to ask.
  if (cache && (verdict == EXTRC_OK || verdict == EXTRC_CCSID_NOT_VALID)) {
    const unsigned at = cache->next % ND_CCSID_CACHE_LEN;
    cache->entries[at] = {ccsid, static_cast<uint8_t>(verdict == EXTRC_OK ? 1 : 0)};
    cache->next = static_cast<uint8_t>((at + 1) % ND_CCSID_CACHE_LEN);
  }
  return verdict;
}

EXTRC ExtMsgCon(ND_File* file, char* textBuffer, unsigned short length, const char* messageId,
                const char* messageFile) {
  const EXTRC rc = installed->messageText(file, textBuffer, length, messageId, messageFile);
  // A usable text of the constant's length all the same, also without a host.
  if (textBuffer && rc != EXTRC_OK && rc != 25 && rc != 63 && rc != 64) {
    std::memset(textBuffer, 'M', length);
    textBuffer[length] = '\0';
  }
  return rc;
}

int LUMO_SpecialCharsXlate(char* codePage, int count, char* text1, char* text2, char* text3,
                           char* text4, char* text5, char* text6) {
  char* texts[6] = {text1, text2, text3, text4, text5, text6};
  if (count < 0) count = 0;
  if (count > 6) count = 6;
  return installed->translateSpecialChars(codePage, count, texts);
}

}  // extern "C"
