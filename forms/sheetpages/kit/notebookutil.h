// Small helpers of the keyword page sets: the page-id bit set, the index of
// a command-attention or command-function key keyword, the fallback token
// of the date and time token choosers, and the function-key table test.
#pragma once

#include <array>
#include <cstdint>

#include "forms/formmodel/formmodel.h"

// Page ids 1 to 999 in 32 words of 32 bits.
using kwPageIdSet = std::array<uint32_t, 32>;

// Word and mask of page id n (1-based).
void bitSetPosition(unsigned n, unsigned& word, uint32_t& mask);
// The page id of a word and a one-bit mask: 32 * word + the highest set
// bit counted from 1 (0 for an empty mask).
unsigned bitPosition(unsigned word, uint32_t mask);
// 0 to 23 for CA01 to CA24 (and CF01 to CF24), else -1.
int caKeywordIndex(const ND_Keyword* keyword);
int cfKeywordIndex(const ND_Keyword* keyword);
// The unknown keyword: what the default choosers give.
tokens unknownSeparatorToken();
tokens unknownFormatToken();
// A row of a page's function-key table: one entry per key 1 to 24.
using kwFunctionKeyRow = std::array<int32_t, 24>;
int isFunctionKeyUsed(const kwFunctionKeyRow* table, unsigned row, unsigned key);
