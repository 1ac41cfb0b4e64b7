// Indicator buffers, message constants, host-object errors and node services.
#include "dds/ddsverify/indicators.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dds/ddsverify/checkmarks.h"
#include "dds/ddsverify/checkreport.h"
#include "dds/ddsverify/ddsmessages.h"
#include "dds/ddsverify/kwdqueries.h"
#include "dds/ddsverify/parvalidate.h"
#include "dds/ddsverify/scancore.h"

using namespace ddscheck;

namespace {

// Use of an indicator while the buffer is built.
enum IndicatorState : uint8_t { kResponse = 0, kOption = 1, kBoth = 2, kFree = 3 };

struct IndicatorBuffer {
  uint8_t state[100];
  std::vector<uint8_t> option, response;
  IndicatorBuffer() { std::memset(state, kFree, sizeof state); }

  void optionUse(int n) {
    if (n < 0 || n > 99) return;
    if (state[n] == kFree) state[n] = kOption;
    else if (state[n] == kResponse) state[n] = kBoth;
    else return;
    option.push_back(static_cast<uint8_t>(n));
  }
  void responseUse(int n) {
    if (n <= 0 || n > 99) return;
    if (state[n] == kFree) state[n] = kResponse;
    else if (state[n] == kOption) state[n] = kBoth;
    else return;
    response.push_back(static_cast<uint8_t>(n));
  }
  void optionList(const ND_Ind* list) {
    if (!list || !list->indEntries) return;
    for (int i = 0; i < list->indCount; ++i) {
      const char* e = list->indEntries + 3 * i;
      optionUse((e[1] - '0') * 10 + (e[2] - '0'));
    }
  }
  void keywords(ND_Keyword* chain, bool responses) {
    for (ND_Keyword* k = chain; k; k = k->next) {
      if (!NodeUsable(k)) continue;
      if (k->condKind == COND_INDICATORS) optionList(k->condition.ind);
      if (responses && k->token != TK_INDTXT && k->token != TK_PRTF_INDTXT)
        responseUse(QueryKwdResp(k->firstParm));
    }
  }
};

// Writes the indicators as two digit characters each.
void writeDigits(const std::vector<uint8_t>& list, size_t count, char* out) {
  for (size_t i = 0; i < count; ++i) {
    out[2 * i] = static_cast<char>('0' + list[i] / 10);
    out[2 * i + 1] = static_cast<char>('0' + list[i] % 10);
  }
}

// The indicators in the node memory; none for an empty list.
char* storeList(const std::vector<uint8_t>& list) {
  if (list.empty()) return nullptr;
  auto* block = static_cast<char*>(nd_alloc(static_cast<unsigned>(2 * list.size()), DLL_ALLOC_TEXT));
  if (block) writeDigits(list, list.size(), block);
  return block;
}

// The indicators of a record buffer; returns their count.
uint16_t copyDigits(const std::vector<uint8_t>& list, char (*digits)[2]) {
  const size_t count = std::min<size_t>(list.size(), ND_MAX_INDICATORS);
  writeDigits(list, count, digits[0]);
  return static_cast<uint16_t>(count);
}

// The option- and response-indicator lists of one record, from those of the
// file's own keywords (none for an unusable or user-defined record).
void fillRecordLists(const IndicatorBuffer& fileLevel, ND_Record* r) {
  if (!NodeUsable(r) || r->recType == REC_USRDFN) return;
  IndicatorBuffer buffer = fileLevel;
  buffer.keywords(r->recKeywords, true);
  for (ND_Help* h = r->recHelps; h; h = h->next)
    if (NodeUsable(h)) buffer.keywords(h->helpKeywords, false);
  for (ND_Field* f = r->recFields; f; f = f->next) {
    if (!NodeUsable(f)) continue;
    buffer.optionList(f->fieldIndicators);
    buffer.keywords(f->fieldKeywords, true);
  }
  r->optInds = storeList(buffer.option);
  r->optIndCount = r->optInds ? static_cast<uint16_t>(buffer.option.size()) : 0;
  r->respInds = storeList(buffer.response);
  r->respIndCount = r->respInds ? static_cast<uint16_t>(buffer.response.size()) : 0;
  // The option indicators travel in the record's output buffer, the
  // response indicators in its input buffer.
  r->outIndCount = copyDigits(buffer.option, r->outInds);
  r->inIndCount = copyDigits(buffer.response, r->inInds);
}

void markInErrorOnce(void* node) {
  if (node && !isInError(node)) markInError(node);
}

ND_Parm* nthParm(ND_Keyword* k, int n) {
  ND_Parm* p = k ? k->firstParm : nullptr;
  while (p && n-- > 1) p = p->next;
  return p;
}

const char* parmChars(const ND_Parm* p) {
  return p && ParmKindHoldsText(p->parmType) && p->parmValue.text ? p->parmValue.text : "";
}

// A field's place on one display size as the overlap check sees it.
struct Extent {
  long start = 0, end = 0;  // linear, end exclusive
  long line = 0, position = 0, length = 0, width = 0, columnEnd = 0;
  bool spans = false, wraps = false, inside = false;
};

// A plain walk rather than QueryMultiKwds: the overlap check asks this for
// every pair of fields of a record.
bool spansLines(const ND_Field* f) {
  for (ND_Keyword* k = f->fieldKeywords; k; k = k->next) {
    switch (k->token) {
      case TK_CNTFLD: case TK_SNGCHCFLD: case TK_MLTCHCFLD: case TK_PSHBTNFLD:
        if (NodeUsable(k)) return true;
        break;
      default: break;
    }
  }
  return false;
}

Extent extentOf(const ND_Field* f, int size, long lines, long columns, bool window, bool excluded) {
  Extent e;
  e.line = f->row[size];
  e.position = f->col[size];
  e.inside = !excluded && e.line >= 1 && e.line <= lines && e.position >= 1 && e.position <= columns;
  if (!e.inside) return e;
  e.start = (e.line - 1) * columns + e.position - 1;
  e.spans = spansLines(f);
  if (e.spans) {
    e.width = f->cntfldWidth;
    e.end = (static_cast<long>(f->lineCount) - 1) * columns + e.start + e.width + 1;
    e.columnEnd = e.position + e.width + 1;
  } else {
    // A field of an unknown length takes only its first position.
    e.length = lengthUnknown(f) ? 1 : f->dspLength;
    e.end = e.start + e.length;
    e.columnEnd = e.position + e.length;
    e.wraps = (!window && e.position == 1) || columns < e.position + e.length;
  }
  return e;
}

// Whether field `f` surely does not overlap `own` (a field inside the
// display), judged from its place alone: outside the display, or wholly
// behind or wholly before `own` whatever its length or line span. The full
// extent (a walk of the field's keywords) is then not needed; every field of
// the record is set against every earlier one.
bool surelyApart(const Extent& own, const ND_Field* f, int size, long lines, long columns, bool excluded) {
  const long line = f->row[size];
  const long position = f->col[size];
  if (excluded || line < 1 || line > lines || position < 1 || position > columns) return true;
  const long start = (line - 1) * columns + position - 1;
  if (start > own.start) return start >= own.end;
  if (start < own.start) {
    // The end of the field as a plain field and as one spanning lines.
    const long plainEnd = start + (lengthUnknown(f) ? 1 : f->dspLength);
    const long spanEnd = (static_cast<long>(f->lineCount) - 1) * columns + start + f->cntfldWidth + 1;
    return own.start >= std::max(plainEnd, spanEnd);
  }
  return false;
}

bool overlaps(const Extent& a, const Extent& b, long columns, bool window) {
  const bool meet = (a.start >= b.start && a.start < b.end) || (b.start >= a.start && b.start < a.end);
  if (!meet) return false;
  if (window && !a.spans && !b.spans && a.line != b.line) return false;
  if (!a.spans && !b.spans) return true;
  if (a.wraps || b.wraps) {
    const Extent& spanning = a.spans ? a : b;
    const Extent& other = a.spans ? b : a;
    if (columns - spanning.width <= other.length) return true;
    if (other.position >= spanning.position && other.position <= spanning.position + spanning.width + 1) return true;
    const long otherEnd = columns ? (other.position + other.length) % columns : 0;
    return spanning.position >= other.position && spanning.position <= otherEnd;
  }
  return (a.position >= b.position && a.position < b.columnEnd) ||
         (b.position >= a.position && b.position < a.columnEnd);
}

// The lines and columns a record's fields are placed in on display size
// `size` (0 or 1): the display, or the record's window. True for a window.
bool displayArea(const ND_File* file, const ND_Record* record, int size, long& lines, long& columns) {
  constexpr uint8_t kSecondWindowFlag = 0x08;
  const bool window = record->recFlagsC & (RFC_WINDOW | kSecondWindowFlag);
  lines = file->dspSizes[size].rows;
  columns = file->dspSizes[size].columns;
  if (window) {
    const _wdw_info_& w = record->recWindow[size];
    columns = w.wdwPositions;
    lines = w.wdwLines;
    if (!(record->recFlagsC & kSecondWindowFlag) && !(w.wdwFlags & WDW_NO_MSG_LINE)) --lines;
  }
  return window;
}

}  // namespace

extern "C" {

int FldOverlap(ND_File* file, ND_Record* record, ND_Field* field, short size, int* conditioned) {
  if (conditioned) *conditioned = 0;
  if (!file || !record || !field || size < 0 || size > 1) return 0;
  long lines = 0, columns = 0;
  const bool window = displayArea(file, record, size, lines, columns);
  auto excluded = [&](const ND_Field* f) {
    return size != file->primaryDspsiz && (f->compFlags & FCF_NOT_ON_SECONDARY);
  };
  const Extent own = extentOf(field, size, lines, columns, window, excluded(field));
  if (!own.inside) return 0;
  // The place alone rules out most fields: it is judged before anything else.
  for (ND_Field* earlier = record->recFields; earlier && earlier != field; earlier = earlier->next) {
    if (surelyApart(own, earlier, size, lines, columns, excluded(earlier)) || !NodeUsable(earlier)) continue;
    const Extent e = extentOf(earlier, size, lines, columns, window, excluded(earlier));
    if (!e.inside || !overlaps(own, e, columns, window)) continue;
    if (conditioned) *conditioned = earlier->fieldIndicators ? 1 : 0;
    return 1;
  }
  return 0;
}

void CreateIndBuffer(ND_File* file) { CreateIndBufferEach(file, nullptr, nullptr); }

void CreateIndBufferEach(ND_File* file, void (*each)(ND_Record* record, void* context), void* context) {
  if (!file) return;
  IndicatorBuffer fileLevel;
  fileLevel.keywords(file->fileKeywords, true);
  for (ND_Record* r = file->firstRecord; r; r = r->next) {
    fillRecordLists(fileLevel, r);
    if (each) each(r, context);
  }
}

int GetMsgConstant(ND_File* file, ND_Keyword* msgcon, ND_Field* field) {
  if (!msgcon || !field) return 1;
  ND_Parm* length = nthParm(msgcon, 1);
  ND_Parm* messageId = nthParm(msgcon, 2);
  ND_Parm* messageFile = nthParm(msgcon, 3);
  const unsigned short size = length ? static_cast<unsigned short>(length->parmValue.num16) : 0;
  if (!field->msgText) field->msgText = static_cast<char*>(nd_alloc(size + 1u, DLL_ALLOC_TEXT));
  if (!field->msgText) return 0;
  const EXTRC answer = ExtMsgCon(file, field->msgText, size, parmChars(messageId), parmChars(messageFile));

  auto at = [&](unsigned message, void* node, const IString& insert = IString()) {
    const auto* n = static_cast<const anynode*>(node);
    const int column = node == msgcon ? msgcon->column : static_cast<const ND_Parm*>(node)->column;
    report(message, column, n->linenum, insert, 1);
  };
  int result = 1;
  switch (answer) {
    case 1: if (messageId) at(ddsmsg::kMsgNoHostToAsk, messageId); break;
    case EXTRC_HOST_BUSY: case EXTRC_HOST_FAILED:
      at(ddsmsg::kMsgHostRequestFailed, messageId ? static_cast<void*>(messageId) : static_cast<void*>(msgcon), hostFailureText());
      result = 0;
      break;
    case 2:
      result = 0;
      reportSevere(ddsmsg::kMsgSevereErrorEnded);
      break;
    case 5: case 6: case 7:
      if (messageFile) at(ddsmsg::kMsgFileNotFound, messageFile);
      result = 0;
      break;
    case 10: case 12:
      if (messageFile) {
        at(ddsmsg::kMsgReferenceLocked, messageFile);
        markInErrorOnce(messageFile);
      }
      result = 0;
      break;
    case 13: case 15:
      if (messageFile) {
        at(ddsmsg::kMsgNoAuthority, messageFile);
        markInErrorOnce(messageFile);
      }
      result = 0;
      break;
    case 24:
      if (messageId) at(ddsmsg::kMsgMessageIdNotFound, messageId);
      result = 0;
      break;
    case 25: at(ddsmsg::kMsgMessageTextTruncated, msgcon); break;
    case 63: if (messageId) at(ddsmsg::kMsgHostCheckSkipped, messageId); break;
    case 64: if (messageId) at(ddsmsg::kMsgHostAuthorityUnknown, messageId); break;
    case 65:
      if (messageId) {
        at(ddsmsg::kMsgHostObjectUnknown, messageId);
        markInErrorOnce(messageId);
      }
      result = 0;
      break;
    case 80: at(ddsmsg::kMsgHostCheckLimited, msgcon); break;
    default: break;
  }
  if (!result) {
    markInErrorOnce(field);
    markInErrorOnce(msgcon);
  }
  return result;
}

void IssueObjError(EXTRC result, ND_Keyword* k) {
  if (!k) return;
  ND_Parm* p = k->firstParm;
  const bool namePart = p && p->namePosition;
  const char* line = namePart ? p->namePosition->linenum : p ? p->linenum : k->linenum;
  const int column = namePart ? p->namePosition->column : p ? p->column : k->column;
  const IString value(parmChars(p));
  auto atParameter = [&](unsigned message, bool withValue) {
    report(message, column, line, IString(line), 1, withValue ? value : IString());
  };
  auto atKeyword = [&](unsigned message) { report(message, k->column, k->linenum, IString(k->linenum), 1); };
  const bool trntbl = k->token == TK_LF_TRNTBL;
  switch (result) {
    case 1: atKeyword(ddsmsg::kMsgNoHostToAsk); return;
    case 2:
      reportSevere(ddsmsg::kMsgSevereErrorEnded);
      return;
    case 5: case 6: case 7:
      if (k->token == TK_PF_ALTSEQ || k->token == TK_LF_ALTSEQ) {
        atParameter(ddsmsg::kMsgAltseqNotFound, true);
      } else if (trntbl) {
        atParameter(ddsmsg::kMsgTrntblNotFound, true);
      } else if (k->token == TK_PF_FORMAT || k->token == TK_LF_FORMAT || k->token == TK_LF_REFACCPTH) {
        atParameter(ddsmsg::kMsgFileNotFound, false);
        if (k->token == TK_LF_REFACCPTH) k->kwdStatus |= KS_SOFT_ERROR;
      }
      markInErrorOnce(p);
      markInErrorOnce(k);
      return;
    case 8: case 18:
      atParameter(result == 8 ? ddsmsg::kMsgObjectNotFound : ddsmsg::kMsgObjectDamaged, false);
      markInErrorOnce(p);
      markInErrorOnce(k);
      return;
    case 10: case 11: case 12:
      if (trntbl) atParameter(ddsmsg::kMsgTrntblLocked, true);
      else atParameter(ddsmsg::kMsgReferenceLocked, false);
      markInErrorOnce(k);
      return;
    case 13: case 14: case 15:
      if (trntbl) atParameter(ddsmsg::kMsgTrntblNoAuthority, true);
      else atParameter(ddsmsg::kMsgNoAuthority, false);
      markInErrorOnce(k);
      return;
    case 63: atKeyword(ddsmsg::kMsgHostCheckSkipped); return;
    case 64: atKeyword(ddsmsg::kMsgHostAuthorityUnknown); return;
    case 65: atKeyword(ddsmsg::kMsgHostObjectUnknown); return;
    case 80: atKeyword(ddsmsg::kMsgHostCheckLimited); return;
    default: return;
  }
}

void SetHlpType(ND_Help* help) {
  if (!help) return;
  auto kindOf = [](int token) -> uint8_t {
    return token == TK_HLPDOC ? HLP_HLPDOC : token == TK_HLPRCD ? HLP_HLPRCD : token == TK_HLPPNLGRP ? HLP_HLPPNLGRP : HLP_NONE;
  };
  for (ND_Keyword* k = help->helpKeywords; k; k = k->next) {
    if (kindOf(k->token) != HLP_NONE && NodeUsable(k)) {
      help->helpKind = kindOf(k->token);
      return;
    }
  }
  for (ND_Keyword* k = help->helpKeywords; k; k = k->next) {
    if (kindOf(k->token) == HLP_NONE || isDropped(k) || !k->firstParm) continue;
    const bool keptInError = (k->nodeFlags & ND_IN_ERROR) && (k->nodeFlags & ND_KEPT);
    if (keptInError || (k->nodeFlags & ND_TOO_MANY)) {
      help->helpKind = kindOf(k->token);
      return;
    }
  }
  help->helpKind = HLP_NONE;
}

ND_Ind* CopyInds(ND_Ind* list) {
  if (!list || list->indCount <= 0) return nullptr;
  auto* copy = static_cast<ND_Ind*>(nd_alloc(sizeof(ND_Ind), DLL_ALLOC_NODE));
  if (!copy) return nullptr;
  std::memcpy(copy, list, sizeof(ND_Ind));
  copy->next = nullptr;
  copy->prev = nullptr;
  copy->indEntries = static_cast<char*>(nd_alloc(3u * static_cast<unsigned>(list->indCount), DLL_ALLOC_TEXT));
  if (copy->indEntries && list->indEntries)
    std::memcpy(copy->indEntries, list->indEntries, 3u * static_cast<size_t>(list->indCount));
  return copy;
}

void SplitKwParm(ND_Keyword* keyword) {
  if (!keyword || !keyword->firstParm || !keyword->firstParm->next) return;
  ND_Keyword* previous = keyword;
  ND_Parm* p = keyword->firstParm->next;
  keyword->firstParm->next = nullptr;
  while (p) {
    ND_Parm* following = p->next;
    auto* piece = static_cast<ND_Keyword*>(nd_alloc(sizeof(ND_Keyword), DLL_ALLOC_NODE));
    if (!piece) {
      previous->firstParm->next = p;  // the rest stays with the last piece
      return;
    }
    std::memcpy(piece, keyword, sizeof(ND_Keyword));
    piece->kwdOwner = nullptr;
    piece->firstParm = p;
    p->next = nullptr;
    piece->column = p->column;
    piece->nodeFlags = static_cast<uint8_t>((keyword->nodeFlags & ~(ND_IN_ERROR | ND_KEPT)) |
                                            (p->nodeFlags & (ND_IN_ERROR | ND_KEPT)));
    piece->kwdStatus2 |= KS2_SPLIT;
    if (keyword->condKind == COND_INDICATORS) piece->condition.ind = CopyInds(keyword->condition.ind);
    piece->next = previous->next;
    previous->next = piece;
    previous = piece;
    p = following;
  }
}

int Qry1or2Recs(ND_File* file) {
  if (!file) return 0;
  int count = 0;
  bool first = true;
  for (ND_Record* r = file->firstRecord; r && count < 2; r = r->next) {
    const bool dummy = first && std::strcmp(r->recName, "DUMMYREC") == 0;
    first = false;
    if (dummy) continue;
    if (NodeUsableOrKept(r)) ++count;
  }
  return count;
}

}  // extern "C"

OverlapScreen::OverlapScreen(ND_File* file, ND_Record* record, short size) {
  if (!file || !record || size < 0 || size > 1) return;
  long lines = 0, columns = 0;
  displayArea(file, record, size, lines, columns);
  size_t count = 0;
  for (const ND_Field* f = record->recFields; f; f = f->next) ++count;
  places_.resize(count);  // filled in place below
  Place* p = places_.data();
  long startBefore = -1, reachBefore = -1;
  for (const ND_Field* f = record->recFields; f; f = f->next, ++p) {
    p->field = f;
    p->startBefore = startBefore;
    p->reachBefore = reachBefore;
    const long line = f->row[size];
    const long position = f->col[size];
    p->inside = line >= 1 && line <= lines && position >= 1 && position <= columns;
    if (p->inside) {
      // The same ends as the overlap check takes: of a plain field and of a
      // field spanning lines.
      p->start = (line - 1) * columns + position - 1;
      const long plainEnd = p->start + f->dspLength;
      const long spanEnd = (static_cast<long>(f->lineCount) - 1) * columns + p->start + f->cntfldWidth + 1;
      p->reach = std::max(plainEnd, spanEnd);
      startBefore = std::max(startBefore, p->start);
      reachBefore = std::max(reachBefore, p->reach);
    }
  }
}

bool OverlapScreen::mayOverlap(const ND_Field* field) {
  // Fields are asked in chain order, some passed over: look from the place
  // after the last one asked, then from the start.
  const size_t n = places_.size();
  size_t i = next_;
  while (i < n && places_[i].field != field) ++i;
  if (i == n)
    for (i = 0; i < next_ && i < n && places_[i].field != field; ++i) {
    }
  if (i >= n || places_[i].field != field) return true;  // not a field of the record when taken: ask
  next_ = i + 1;
  const Place& own = places_[i];
  if (!own.inside) return false;
  // Fields mostly come in screen order: when every earlier field starts
  // before this one, one of them meets it exactly when the furthest reach
  // among them passes its start.
  if (own.startBefore < own.start) return own.reachBefore > own.start;
  // An earlier field wholly behind the field's furthest end, or wholly before
  // its start whatever its length or line span, cannot overlap it.
  for (size_t j = 0; j < i; ++j) {
    const Place& e = places_[j];
    if (!e.inside) continue;
    if (e.start > own.start ? e.start < own.reach : e.start < own.start ? own.start < e.reach : true) return true;
  }
  return false;
}
