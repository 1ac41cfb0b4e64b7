// Field rules that compare the current field with the other fields of its
// record: alias names distinct from field names and other aliases, subfile
// keywords allowed on one field only, and where an SFLPGMQ field may stand.
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"
#include "dds/screenrules/ruleforms.h"
#include "dds/screenrules/rules.h"

using namespace ruleforms;

namespace {

// The SFLPGMQ length when the keyword gives none, and the length of a
// message subfile record without an SFLPGMQ field (never a valid length).
constexpr int kDefaultQueueLength = 10;
constexpr int kNoQueueLength = 65535;

// A field in error that takes its description from a referenced field is
// left out of the alias comparison.
bool exempt(const ND_Field* f) { return isInError(f) && f->reference == 'R'; }

const char* aliasOf(const ND_Keyword* k) {
  return k && k->firstParm && k->firstParm->parmValue.text ? k->firstParm->parmValue.text : nullptr;
}

// The same alias on another field's first usable keyword of the same id.
ND_Keyword* sameAlias(ND_Field* other, const ND_Keyword* k, const char* alias) {
  ND_Keyword* theirs = QueryKwd(other->fieldKeywords, static_cast<tokens>(k->token));
  const char* text = aliasOf(theirs);
  if (!theirs || theirs == k || !alias || !text || std::strcmp(alias, text) != 0) return nullptr;
  return theirs;
}

bool databaseFile(const ND_File* f) { return f && (f->fileKind[0] & (FK0_PHYSICAL | FK0_LOGICAL)); }

int queueLength(const ND_Keyword* sflpgmq) {
  return sflpgmq->firstParm ? sflpgmq->firstParm->parmValue.num16 : kDefaultQueueLength;
}

}  // namespace

// ALIAS: no field of the record is named like the alias, and no other field
// has the same alias.
extern "C" void Rule200(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  ND_Record* record = scanRun.Gsem_RecdPtr;
  if (!k || !field || !record || levelGuardHolds(scanRun.Gsem_FilePtr, 30)) return;
  ND_Parm* p = k->firstParm;
  const char* alias = aliasOf(k);
  if (p && alias && *alias) {
    if (ND_Field* named = QueryFldName(record->recFields, field->next, alias)) {
      if (!exempt(named) && !exempt(field)) {
        reportOnParm(ddsmsg::kMsgDuplicateField, p);
        softFlag(k);
      }
    } else if (ND_Field* later = QueryFldName(field->next, nullptr, alias)) {
      if (!exempt(later) && !exempt(field)) {
        recrules::reportAtName(ddsmsg::kMsgDuplicateField, later);
        softFlag(later);
        if (!databaseFile(scanRun.Gsem_FilePtr)) softFlag(record);
      }
    }
  }
  for (ND_Field* f = record->recFields; f && f != field; f = f->next) {
    if (isDropped(f) || exempt(f) || exempt(field) || !sameAlias(f, k, alias)) continue;
    reportOnParm(ddsmsg::kMsgDuplicateField, p);
    softFlag(k);
    break;
  }
  for (ND_Field* f = field->next; f; f = f->next) {
    if (isDropped(f) || exempt(f) || exempt(field)) continue;
    ND_Keyword* theirs = sameAlias(f, k, alias);
    if (!theirs) continue;
    if (!isOutOfChain(theirs)) reportOnParm(ddsmsg::kMsgDuplicateField, theirs->firstParm);
    else reportAt(ddsmsg::kMsgDuplicateField, kReferenceColumn, 1, f->linenum);
    softFlag(theirs);
  }
}

// SFLPGMQ, SFLRCDNBR, SFLROLVAL, SFLSCROLL (and NOCCSID): each later field
// with the same keyword is reported from the first field's row.
extern "C" void Rule209(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  ND_Record* record = scanRun.Gsem_RecdPtr;
  if (!k || !field || levelGuardHolds(scanRun.Gsem_FilePtr, 30)) return;
  unsigned long message = 0;
  switch (k->token) {
    case TK_SFLPGMQ: message = ddsmsg::kMsgSflpgmqTwiceOrNoSflinz; break;
    case TK_SFLRCDNBR: message = ddsmsg::kMsgSflrcdnbrTwice; break;
    case TK_SFLROLVAL: case TK_SFLSCROLL: message = ddsmsg::kMsgSflrolvalTwice; break;
    default: return;
  }
  for (ND_Field* f = field->next; f; f = f->next) {
    if (!isUsable(f)) continue;
    for (ND_Keyword* other = f->fieldKeywords; other; other = other->next) {
      if (other->token != k->token || !isUsable(other)) continue;
      reportOnKeyword(message, other);
      softFlag(other);
      if (k->token == TK_SFLPGMQ) {
        softFlag(f);
        if (record) softFlag(record);
      }
    }
  }
}

// SFLPGMQ: in a subfile-control record whose subfile is a message subfile of
// the same queue length and that has SFLINZ; elsewhere only in a message
// subfile record, on a field without a location.
extern "C" void Rule206(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  ND_Record* record = scanRun.Gsem_RecdPtr;
  if (!k || !field || !record) return;
  if (record->recType == REC_SFLCTL) {
    ND_Record* subfile = record->prev;
    if (subfile && !QueryKwd(subfile->recKeywords, TK_SFLMSGRCD)) {
      reportOnKeyword(ddsmsg::kMsgNeedsSflmsgrcd, k, IString("SFLPGMQ"));
      softFlagAndStop(k);
      softFlag(record);
    }
    if (subfile) {
      int theirs = kNoQueueLength;
      for (ND_Field* f = subfile->recFields; f; f = f->next) {
        if (ND_Keyword* q = QueryKwd(f->fieldKeywords, TK_SFLPGMQ)) {
          theirs = queueLength(q);
          break;
        }
      }
      if (theirs != queueLength(k)) {
        reportOnKeyword(ddsmsg::kMsgSflpgmqLengthDiffers, k);
        softFlagAndStop(k);
        softFlag(record);
      }
    }
    if (!QueryKwd(record->recKeywords, TK_SFLINZ)) {
      reportOnKeyword(ddsmsg::kMsgSflpgmqTwiceOrNoSflinz, k);
      softFlagAndStop(k);
      softFlag(field);
      softFlag(record);
    }
    return;
  }
  if (QueryKwd(record->recKeywords, TK_SFLMSGRCD)) return;
  const int p = primaryIndex(scanRun.Gsem_FilePtr);
  if (field->row[p] != -2 || field->col[p] != -2) {
    reportOnLocation(ddsmsg::kMsgNoLocationWithoutSflmsgrcd, field->linenum);
    softFlag(field);
  }
  softFlag(record);
  reportOnKeyword(ddsmsg::kMsgNeedsSflmsgrcd, k, IString("SFLPGMQ"));
  softFlagAndStop(k);
}
