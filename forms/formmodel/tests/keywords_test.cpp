/*
 * Builds keywords and parameters on a small node tree and checks the links, owners and values that
 * the create, delete and query calls leave behind. Every test starts from its own Tree and passes
 * a context holding that tree's file to the create calls, while the delete calls take the file
 * itself. Chains are read back through the nodes' own pointers. Where memory matters, the used
 * amount is noted before the first allocation and compared after the deletes, and
 * RefusingAllocator makes allocations fail while it is in scope.
 */
#include "forms/formmodel/formmodel.h"
#include "forms/formworkspace/tests/treefixture.h"

#include <vector>

namespace {

using nodetest::RefusingAllocator;
using nodetest::Tree;

// Follows `next` from the given keyword, so a null start gives an empty vector and the order of
// the result is the chain order.
std::vector<ND_Keyword*> chainOf(ND_Keyword* first) {
  std::vector<ND_Keyword*> out;
  for (ND_Keyword* k = first; k; k = k->next) out.push_back(k);
  return out;
}

// The const_cast only fits the field's type: the create call copies the text. textLength stays 0,
// which makes it take the whole string up to the terminator.
parminfo textValue(const char* text) {
  parminfo v{};
  v.value.text = const_cast<char*>(text);
  v.isText = 1;
  v.form = 8;
  return v;
}

parminfo tokenValue(uint16_t token) {
  parminfo v{};
  v.value.token = token;
  return v;
}

TEST(ModelKeywords, CreatePlacesTheKeyword) {
  Tree t;
  PMINFO context{t.file, nullptr, nullptr};
  // Eleven bytes are the ten characters and their terminator, which the string comparison below
  // relies on.
  std::memcpy(t.fldA->linenum, "0000012.00", 11);
  ND_Keyword* color = CrtKwd(&context, t.fldA, TK_COLOR, nullptr, 0, nullptr);
  ASSERT_NE(color, nullptr);
  EXPECT_EQ(color->nodeType, NT_KEYWORD);
  EXPECT_EQ(color->token, TK_COLOR);
  EXPECT_EQ(color->kwdOwner, t.fldA);
  EXPECT_STREQ(color->linenum, "0000012.00");
  EXPECT_EQ(t.fldA->fieldKeywords, color);  // the first in an empty chain
  ND_Keyword* dspatr = CrtKwd(&context, t.fldA, TK_DSPATR, nullptr, 0, nullptr);  // at the end
  ND_Keyword* first = CrtKwd(&context, t.fldA, TK_EDTCDE, nullptr, 1, nullptr);   // position 1
  ND_Keyword* place = color;
  ND_Keyword* behind = CrtKwd(&context, t.fldA, TK_CHECK, nullptr, 0, &place);    // after `place`
  // Position 0 appended dspatr after color, position 1 put `first` in front, and `place` set
  // `behind` directly after color, ahead of dspatr.
  EXPECT_EQ(chainOf(t.fldA->fieldKeywords), (std::vector<ND_Keyword*>{first, color, behind, dspatr}));
  EXPECT_EQ(place, color);
}

TEST(ModelKeywords, SameTokenKeywordsAreChainedInOrder) {
  Tree t;
  PMINFO context{t.file, nullptr, nullptr};
  ND_Keyword* c1 = CrtKwd(&context, t.fldA, TK_COLOR, nullptr, 0, nullptr);
  CrtKwd(&context, t.fldA, TK_DSPATR, nullptr, 0, nullptr);
  ND_Keyword* c3 = CrtKwd(&context, t.fldA, TK_COLOR, nullptr, 0, nullptr);
  ND_Keyword* c0 = CrtKwd(&context, t.fldA, TK_COLOR, nullptr, 1, nullptr);
  // The sorted links join keywords of one token in owner order, not creation order: c0 was made
  // last but at position 1, and DSPATR between c1 and c3 is skipped.
  EXPECT_EQ(c0->nextSorted, c1);
  EXPECT_EQ(c1->prevSorted, c0);
  EXPECT_EQ(c1->nextSorted, c3);
  EXPECT_EQ(c3->prevSorted, c1);
  EXPECT_EQ(c3->nextSorted, nullptr);
  ND_Keyword* next = nullptr;
  DltKwd(t.file, t.fldA, c1, nullptr, &next);
  EXPECT_EQ(c0->nextSorted, c3);
  EXPECT_EQ(c3->prevSorted, c0);
}

TEST(ModelKeywords, ConditionedKeywordOwnsItsIndicators) {
  Tree t;
  PMINFO context{t.file, nullptr, nullptr};
  // Noted before the indicator node exists, so the last check also proves that deleting the
  // keyword frees its indicators.
  uint32_t before = t.used();
  auto* ind = static_cast<ND_Ind*>(ND_Add(t.file, nullptr, NT_IND));
  ND_Keyword* k = CrtKwd(&context, t.recB, TK_CA03, ind, 0, nullptr);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->condKind, COND_INDICATORS);
  EXPECT_EQ(k->condition.ind, ind);
  DltKwd(t.file, t.recB, k, nullptr, nullptr);
  EXPECT_EQ(t.recB->recKeywords, nullptr);
  EXPECT_EQ(t.used(), before);
}

TEST(ModelKeywords, CreateRefusals) {
  Tree t;
  PMINFO context{t.file, nullptr, nullptr};
  // An owner that keeps no keywords.
  EXPECT_EQ(CrtKwd(&context, t.check, TK_COLOR, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(CrtKwd(&context, nullptr, TK_COLOR, nullptr, 0, nullptr), nullptr);
  // Grants no allocation from here to the end of the test, so the tree has to be built before it.
  RefusingAllocator refuse(0);
  EXPECT_EQ(CrtKwd(&context, t.fldA, TK_COLOR, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(t.fldA->fieldKeywords, nullptr);
  EXPECT_EQ(t.file->workspace->lastError, static_cast<uint32_t>(ND_RC_NO_MEMORY));
}

TEST(ModelParameters, CreateFirstOrAtTheEnd) {
  Tree t;
  PMINFO context{t.file, nullptr, nullptr};
  std::memcpy(t.check->linenum, "0000003.00", 11);
  ND_Parm* ab = CrtKwdParm(&context, t.check, PAR_SPECIAL_VALUE, tokenValue(TK_VAL_AB), 5, 0);
  ASSERT_NE(ab, nullptr);
  EXPECT_EQ(t.check->firstParm, ab);  // no parameters yet: first
  EXPECT_EQ(ab->parmValue.token, TK_VAL_AB);
  EXPECT_STREQ(ab->linenum, "0000003.00");
  // A position past the end appends: 5 in the empty list made `ab` first, and 2 behind that single
  // parameter puts `me` last. Position 1 then puts `fe` in front.
  ND_Parm* me = CrtKwdParm(&context, t.check, PAR_SPECIAL_VALUE, tokenValue(TK_VAL_ME), 2, 0);
  ND_Parm* fe = CrtKwdParm(&context, t.check, PAR_SPECIAL_VALUE, tokenValue(TK_VAL_FE), 1, 0);
  EXPECT_EQ(t.check->firstParm, fe);
  EXPECT_EQ(fe->next, ab);
  EXPECT_EQ(ab->next, me);
  EXPECT_EQ(QryParmType(me), PAR_SPECIAL_VALUE);
  EXPECT_EQ(QryParmVal(me) & 0xFFFF, static_cast<uint32_t>(TK_VAL_ME));
  // Sub-parameters.
  ND_Parm* sub = CrtSubParm(&context, ab, PAR_NUMBER, tokenValue(7), 1, 0);
  EXPECT_EQ(ab->subParms, sub);
  EXPECT_EQ(CrtKwdParm(&context, nullptr, PAR_NUMBER, tokenValue(1), 1, 0), nullptr);
}

TEST(ModelParameters, TextIsCopiedAndGoesWithTheParameter) {
  Tree t;
  PMINFO context{t.file, nullptr, nullptr};
  uint32_t before = t.used();
  // A writable array, so that changing it after the call can show that the parameter holds its own
  // copy.
  char text[] = "'Customer name'";
  ND_Parm* p = CrtKwdParm(&context, t.check, PAR_CHAR_LITERAL, textValue(text), 1, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p->parmValue.text, text);
  EXPECT_STREQ(p->parmValue.text, text);
  EXPECT_EQ(p->parmTextLength, std::strlen(text));
  EXPECT_EQ(p->parmForm, 8);
  text[0] = 'X';
  EXPECT_EQ(p->parmValue.text[0], '\'');
  // Part of a text by its length.
  parminfo part = textValue("ABCDEF");
  part.textLength = 3;
  ND_Parm* q = CrtKwdParm(&context, t.check, PAR_CHAR_LITERAL, part, 2, 0);
  EXPECT_STREQ(q->parmValue.text, "ABC");
  DltKwdParm(t.file, t.check, p);
  EXPECT_EQ(t.check->firstParm, q);
  DltKwdPrms(t.file, t.check);
  EXPECT_EQ(t.check->firstParm, nullptr);
  EXPECT_EQ(t.used(), before);
}

TEST(ModelParameters, RefusedTextLeavesNoHalfMadeParameter) {
  Tree t;
  PMINFO context{t.file, nullptr, nullptr};
  uint32_t before = t.used();
  // Moves the refusal one allocation further each round, from the first to the fourth. Whether the
  // create fails or succeeds, memory must return to the starting amount.
  for (int grants = 0; grants < 4; ++grants) {
    SCOPED_TRACE(grants);
    ND_Parm* p = nullptr;
    {
      // Scoped so that the checks and the delete below run with normal allocation again.
      RefusingAllocator refuse(grants);
      p = CrtKwdParm(&context, t.check, PAR_CHAR_LITERAL, textValue("'TEXT'"), 1, 0);
    }
    if (p) {
      EXPECT_STREQ(p->parmValue.text, "'TEXT'");
      DltKwdPrms(t.file, t.check);
    } else {
      EXPECT_EQ(t.check->firstParm, nullptr);
    }
    EXPECT_EQ(t.used(), before);
  }
}

TEST(ModelParameters, DeleteOnlyTheKeywordsOwnParameter) {
  Tree t;
  PMINFO context{t.file, nullptr, nullptr};
  ND_Parm* mine = CrtKwdParm(&context, t.check, PAR_NUMBER, tokenValue(1), 1, 0);
  ND_Keyword* other = CrtKwd(&context, t.recB, TK_SLNO, nullptr, 0, nullptr);
  ND_Parm* theirs = CrtKwdParm(&context, other, PAR_NUMBER, tokenValue(2), 1, 0);
  // The parameter's owner is not the keyword passed in, so the call must leave both keywords'
  // lists as they were.
  DltKwdParm(t.file, t.check, theirs);  // not a parameter of CHECK
  EXPECT_EQ(other->firstParm, theirs);
  EXPECT_EQ(theirs->parmValue.token, 2);
  EXPECT_EQ(t.check->firstParm, mine);
}

TEST(ModelKeywords, PreviousKeywordOfTheOwner) {
  Tree t;
  PMINFO context{t.file, nullptr, nullptr};
  ND_Keyword* k2 = CrtKwd(&context, t.recA, TK_CA03, nullptr, 0, nullptr);
  // A non-null marker that is never dereferenced; it shows that the query really writes its out
  // parameter.
  ND_Keyword* before = reinterpret_cast<ND_Keyword*>(1);
  EXPECT_EQ(QryPrvKwd(t.recA, k2, &before), t.check);
  EXPECT_EQ(before, t.check);
  EXPECT_EQ(QryPrvKwd(t.recA, t.check, &before), nullptr);
  ND_Keyword* foreign = CrtKwd(&context, t.recB, TK_CA03, nullptr, 0, nullptr);
  // A keyword from another owner's chain has no predecessor here, and the out pointer may be null.
  EXPECT_EQ(QryPrvKwd(t.recA, foreign, nullptr), nullptr);
}

}  // namespace
