// The use of response indicators 1-99 across a display file: no indicator
// gets two texts, a line of conditioning indicators does not lose every
// keyword it conditions, a rejected field does not leave its conditioning
// behind, and an indicator that only rejected keywords set is reported once
// per record.
#include <bitset>
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"

using namespace recrules;

namespace {

using Indicators = std::bitset<100>;

// Rejected before the semantic check: in error without the semantic mark.
bool present(const void* node) { return node && !isDropped(node) && !rejected(node); }

bool isIndicatorText(unsigned token) { return token == TK_INDTXT || token == TK_PRTF_INDTXT; }

// The line of conditioning indicators of a keyword, or null.
const char* conditioningLine(const ND_Keyword* k) {
  return k->condKind == COND_INDICATORS && k->condition.ind ? k->condition.ind->linenum : nullptr;
}

// The indicators a chain sets and documents, and those only rejected
// keywords of the record name.
struct IndicatorState {
  Indicators set, texted, rejectedOnly;
};

// Conditioning indicators left without a usable keyword or field.
void reportLostConditioning(const ND_File* file, const char* line) {
  reportAt(hasIndara(file) ? ddsmsg::kMsgIndicatorsOnBadConstantIndara : ddsmsg::kMsgConditioningLost,
           kCondColumn, kCondWidth, line);
}

// One keyword chain. `fileChain` tells the file's own keywords, whose
// duplicate texts a single-record check leaves to the check of the file.
void keywordPass(const ND_File* file, ND_Keyword* chain, IndicatorState& st, bool fileChain,
                 bool oneRecord) {
  const char* groupLine = nullptr;
  bool groupAllRejected = false;
  for (ND_Keyword* k = chain; k; k = k->next) {
    if (isDropped(k)) continue;
    ND_Parm* ind = k->firstParm;
    if (ind && ind->parmType == PAR_RESPONSE_IND) {
      const int n = ind->parmValue.num16;
      if (n >= 1 && n <= 99) {
        if (!isIndicatorText(k->token)) {
          if (present(k) && present(ind))
            st.set.set(n);
          else if (!fileChain)
            st.rejectedOnly.set(n);
        }
        ND_Parm* text = ind->next;
        if (text && present(text) && text->parmType == PAR_CHAR_LITERAL) {
          if (st.texted.test(n)) {
            if (!fileChain || !oneRecord) reportOnKeyword(ddsmsg::kMsgIndicatorTextTwice, k);
            softFlag(text);
            if (isIndicatorText(k->token)) softFlag(k);
          } else {
            st.texted.set(n);
          }
        }
      }
    }
    if (!fullVerify(file)) continue;
    const char* line = conditioningLine(k);
    if (!line) {
      groupLine = nullptr;
      continue;
    }
    if (!groupLine || std::strcmp(groupLine, line) != 0) {
      groupLine = line;
      groupAllRejected = true;
    }
    if (!rejected(k)) groupAllRejected = false;
    const char* nextLine = k->next ? conditioningLine(k->next) : nullptr;
    if (groupAllRejected && !(nextLine && std::strcmp(nextLine, line) == 0))
      reportLostConditioning(file, line);
  }
}

}  // namespace

extern "C" {

void HandleIndicators(ND_Record* record, int oneRecord) {
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!file) return;
  IndicatorState fileState;
  keywordPass(file, file->fileKeywords, fileState, true, oneRecord != 0);
  for (ND_Record* r = record; r; r = oneRecord ? nullptr : r->next) {
    if (isDropped(r) || r->recType == REC_USRDFN) continue;
    IndicatorState st;
    st.set = fileState.set;
    st.texted = fileState.texted;
    keywordPass(file, r->recKeywords, st, false, oneRecord != 0);
    for (ND_Field* f = r->recFields; f; f = f->next) {
      if (isDropped(f)) continue;
      if (f->fieldIndicators && rejected(f)) reportLostConditioning(file, f->linenum);
      keywordPass(file, f->fieldKeywords, st, false, oneRecord != 0);
    }
    const Indicators lost = st.rejectedOnly & ~st.set;
    if (lost.none()) continue;
    if (hasIndara(file)) {
      reportAtName(ddsmsg::kMsgIndicatorsOnBadConstantIndara, r);
    } else {
      reportAtName(ddsmsg::kMsgIndicatorOnlyRejected, r);
      softFlag(r);
      if ((r->recType == REC_SFL || r->recType == REC_SFLMSG) && r->next) softFlag(r->next);
    }
  }
}

}  // extern "C"
