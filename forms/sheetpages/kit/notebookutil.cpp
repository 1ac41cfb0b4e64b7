/*
 * Converts between page ids and bit positions, and between key keywords and their index in a
 * function-key row.
 */
#include "forms/sheetpages/kit/notebookutil.h"

namespace {
constexpr unsigned kFirstCA = 14, kFirstCF = 38, kKeys = 24;
constexpr tokens kUnknownKeyword = static_cast<tokens>(228);

// Maps 24 consecutive tokens to 0 to 23: with first 14, token 15 gives 1 and token 38 gives -1.
int keyIndex(const ND_Keyword* keyword, unsigned first) {
  if (!keyword || keyword->token < first || keyword->token >= first + kKeys) return -1;
  return static_cast<int>(keyword->token - first);
}
}  // namespace

// Page 33 gives word 1 and mask 1, which bitPosition turns back into 32 + 1 = 33. Pass at least 1,
// as 0 wraps round.
void bitSetPosition(unsigned n, unsigned& word, uint32_t& mask) {
  word = (n - 1) / 32;
  mask = uint32_t{1} << ((n - 1) % 32);
}

unsigned bitPosition(unsigned word, uint32_t mask) {
  unsigned highest = 0;
  for (unsigned b = 1; b <= 32; ++b)
    if (mask & (uint32_t{1} << (b - 1))) highest = b;
  return 32 * word + highest;
}

int caKeywordIndex(const ND_Keyword* keyword) { return keyIndex(keyword, kFirstCA); }
int cfKeywordIndex(const ND_Keyword* keyword) { return keyIndex(keyword, kFirstCF); }

tokens unknownSeparatorToken() { return kUnknownKeyword; }
tokens unknownFormatToken() { return kUnknownKeyword; }

// The key is 0-based here, and the caller must pass a row the table has.
int isFunctionKeyUsed(const kwFunctionKeyRow* table, unsigned row, unsigned key) {
  return table && key < kKeys && table[row][key] > 0 ? 1 : 0;
}
