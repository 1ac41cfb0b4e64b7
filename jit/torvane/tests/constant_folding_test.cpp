// Folding of integer operations on constants: Java's wrapping arithmetic,
// and the operations left to run time (division by zero, the smallest
// value's division, shifts of negative values right).
#include "jit/torvane/optimiser/df_constfold.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace torvane;

// Shift counts are taken modulo 32, as in Java: operation 14 on 1 by 33 shifts by 1 and gives 2,
// and operation 16 on 16 by 34 shifts by 2 and gives 4. For operations 12 and 13, INT32_MIN on
// either side leaves the work to run time, even where the quotient would fit, as in 7 by
// INT32_MIN.
TEST(ConstantFolding, TwoOperands) {
  struct Case {
    uint16_t op;
    int32_t a, b;
    bool folds;
    // Read only when folds is true; the 0 in the other rows is filler.
    int32_t result;
  } cases[] = {
      {1, INT32_MAX, 1, true, INT32_MIN},  {2, INT32_MIN, 1, true, INT32_MAX}, {3, 65536, 65536, true, 0},
      {4, 12, 10, true, 8},                {5, 12, 10, true, 14},              {6, 12, 10, true, 6},
      {7, -1, 1, true, 1},                 {8, -1, 1, true, -1},               {12, 7, 2, true, 3},
      {12, -7, 2, true, -3},               {13, -7, 2, true, -1},              {13, 7, -2, true, 1},
      {12, 7, 0, false, 0},                {13, 7, 0, false, 0},               {12, INT32_MIN, -1, false, 0},
      {12, 7, INT32_MIN, false, 0},        {13, INT32_MIN, 3, false, 0},       {14, 1, 33, true, 2},
      {14, 1, 31, true, INT32_MIN},        {15, 16, 2, true, 4},               {15, -16, 2, false, 0},
      {16, 16, 34, true, 4},               {16, -1, 1, false, 0},              {9, 1, 1, false, 0},
      {11, 1, 1, false, 0},                {17, 1, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.op << " " << c.a << " " << c.b);
    // No row expects 12345, so this start value shows both a refusal that still writes r and a
    // reported fold that never does.
    int32_t r = 12345;
    EXPECT_EQ(fold_iop2_const(nullptr, c.op, c.a, c.b, &r), c.folds ? 1 : 0);
    EXPECT_EQ(r, c.folds ? c.result : 12345);
  }
}

// Narrowing keeps the low bits and then extends them: 200 becomes 200 - 256 = -56, 40000 becomes
// 40000 - 65536 = -25536, and -1 zero-extended from 16 bits is 65535. Negating INT32_MIN wraps
// back to itself.
TEST(ConstantFolding, OneOperand) {
  struct Case {
    uint16_t op;
    int32_t v;
    bool folds;
    int32_t result;
  } cases[] = {
      {19, 5, true, -5},        {19, INT32_MIN, true, INT32_MIN}, {23, -5, true, 5}, {23, INT32_MIN, true, INT32_MIN},
      {20, 200, true, -56},     {21, -1, true, 65535},            {22, 40000, true, -25536},
      {24, 0, true, 1},         {24, 7, true, 0},                 {42, 0, true, 1},  {40, -5, true, 1},
      {40, 0, true, 0},         {25, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.op << " " << c.v);
    int32_t r = 12345;
    EXPECT_EQ(fold_iop1_const(nullptr, c.op, c.v, &r), c.folds ? 1 : 0);
    EXPECT_EQ(r, c.folds ? c.result : 12345);
  }
}

}  // namespace
