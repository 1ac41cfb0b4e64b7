// Small services that several display-file rules share: the CA-to-CF key
// translation, the walk along a keyword's sorted twins, the rectangle of a
// continued-entry field and the double-byte wrap test; and the two rules that
// need no more than that (SLNO's starting line and the empty help rule).
#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/rules.h"

using namespace screenrules;

namespace {
constexpr uint8_t kShiftOut = DDS_SHIFT_OUT;
constexpr uint8_t kShiftIn = DDS_SHIFT_IN;
// The next column of a line of `width` columns: the first after the last.
inline int16_t nextColumn(int16_t col, int16_t width) {
  return col == width ? 1 : static_cast<int16_t>(col + 1);
}
}  // namespace

extern "C" {

tokens XlateToken(tokens key) {
  if (key >= TK_CA01 && key <= TK_CA24) return static_cast<tokens>(key + (TK_CF01 - TK_CA01));
  return key;
}

ND_Keyword* NextSortedKwd(ND_Keyword* keyword) {
  if (!keyword) return nullptr;
  // Bounded by the chain; a damaged chain that loops is cut off.
  int guard = 100000;
  for (ND_Keyword* k = keyword->nextSorted; k && guard-- > 0; k = k->nextSorted)
    if (!isDropped(k)) return k;
  return nullptr;
}

void CalcCntFldRect(uint16_t length, uint16_t width, uint16_t* rows, uint16_t* columns) {
  const uint16_t w = width ? width : 1;
  if (rows) *rows = static_cast<uint16_t>(length / w + (length % w ? 1 : 0));
  if (columns) *columns = w;
}

int ChkDbcsWrap(const char* text, int16_t length, int16_t startColumn, int16_t width) {
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  int n = length;
  int16_t col = startColumn;
  if (!p || n <= 0) return 0;
  while (n > 0) {
    if (*p == kShiftOut) {
      // The opener itself takes a column without a wrap test.
      --n;
      ++col;
      ++p;
      if (n > 0) {
        int depth = 1;
        do {
          if (*p == kShiftOut) {
            ++depth;
          } else if (*p == kShiftIn) {
            --depth;
          } else {
            // First half of a two-column character: it may not take the
            // last column of a line.
            if (col == width) return 1;
            --n;
            ++col;
            ++p;
          }
          col = nextColumn(col, width);
          --n;
          ++p;
        } while (depth > 0 && n > 0);
      }
    }
    --n;
    if (n > 0) {
      ++p;
      col = nextColumn(col, width);
    }
  }
  return 0;
}

void Rule162(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!fullVerify(scanRun.Gsem_FilePtr) || !k || !scanRun.Gsem_RecdPtr) return;
  const ND_Parm* p = k->firstParm;
  if (p && ParmKindHoldsNumber(p->parmType)) scanRun.Gsem_RecdPtr->slno = static_cast<uint16_t>(p->parmValue.num16);
}

void Rule310(void) {}

}  // extern "C"
