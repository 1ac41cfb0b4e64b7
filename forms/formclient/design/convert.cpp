/*
 * Turns a text constant on a design page into a named field whose kind, length, decimals, usage
 * and editing are read from the constant's own text. convertStringToField() is the entry: it
 * checks the node, has the text classified, and afterwards removes the keywords that no longer
 * fit. The text is tried as a field pattern, then as a floating-point literal, then as an edited
 * number, and otherwise becomes a character field. The conversions share makeNamed(), which sets
 * the attributes, and giveSamples(), which must follow it because samples may be made again from
 * the finished field.
 */
#include "forms/formclient/design/convert.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "forms/formclient/design/designmodel.h"
#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formclient/fieldlayout/kwdtbl.h"
#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/namedfield.h"
#include "forms/formshell/formshell.h"

namespace convert {

namespace {

// The character classes of the sample recognisers.
int sampleCharClass(char c) {
  switch (c) {
    case '0': return 0;
    case ',': return 2;
    case '.': return 3;
    case 'C': return 5;
    case 'R': return 6;
    case '-': return 7;
    case ' ': return 8;
    case '*': return 9;
    case '$': return 10;
    case '/': return 11;
    case '&': return 12;
    default: return c >= '1' && c <= '9' ? 1 : 13;
  }
}

std::string withoutLeadingBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

// Reads patterns such as "+6(5,2)": usage O, length 5, decimals 2. The result is one above the
// FldTypes value, so that 0 can mean no pattern: 9 for a letter usage, 10 for a digit usage, 11
// and 12 for a digit usage with E or D at the end. On 0 the length and decimals are untouched, but
// usage may already be written.
int parseFieldPattern(const std::string& sample, unsigned& length, unsigned& decimals, char& usage, bool printer) {
  std::string text = withoutLeadingBlanks(sample);
  const size_t full = text.size();
  const size_t last = text.find_last_not_of(' ');
  text = last == std::string::npos ? std::string() : text.substr(0, last + 1);
  static const std::string letters = "369iobIOB";
  // The limits 5 to 10 count trailing blanks, the other tests do not. A text without ")" is
  // refused here, so the loop below ends at one or returns.
  if (full < 5 || full > 10 || text.size() < 4 || text[0] != '+' || text[2] != '(' ||
      letters.find(text[1]) == std::string::npos || text.find(')') == std::string::npos)
    return 0;
  const size_t p = letters.find(text[1]);
  usage = printer ? 'O' : "IOBIOBIOB"[p];
  const bool numeric = p < 3;
  int kind = numeric ? 10 : 9;
  std::string lengthDigits, decimalDigits;
  bool inDecimals = false;
  for (size_t i = 3; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      (inDecimals ? decimalDigits : lengthDigits) += c;
    } else if ((c == ',' || c == '.') && numeric && !inDecimals) {
      inDecimals = true;
    } else if (c == ')') {
      if (i + 1 == text.size()) break;
      if (!numeric || i + 2 != text.size()) return 0;
      const char e = text[i + 1];
      if (e == 'E' || e == 'e') kind = 11;
      else if (e == 'D' || e == 'd') kind = 12;
      else return 0;
      break;
    } else {
      return 0;
    }
  }
  // Ten characters less the four of "+3(" and ")" leave at most six digits, so stoul cannot
  // overflow.
  length = lengthDigits.empty() ? 0 : static_cast<unsigned>(std::stoul(lengthDigits));
  decimals = decimalDigits.empty() ? 0 : static_cast<unsigned>(std::stoul(decimalDigits));
  return kind;
}

// Accepts an optional sign, digits with at most one decimal symbol, and an exponent letter with
// one to three digits: "-.5D2" and "1.5 E+03" pass, "15" fails for want of an exponent. Blanks may
// stand before the letter and at the end, but not between the letter and its digits.
int isFloatLiteral(const std::string& sample, char decimalSymbol) {
  const std::string text = withoutLeadingBlanks(sample);
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == decimalSymbol) {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (!digits) return 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i >= text.size() || std::string("EeDd").find(text[i]) == std::string::npos) return 0;
  ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t exponent = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++exponent;
  if (exponent < 1 || exponent > 3) return 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return i == text.size() ? 1 : 0;
}

// Walks the sample through a state table and gives the letter of the state it ends in, a blank
// meaning no edit code. "1,234.56" passes states 9, 21, 22, 23, 24, 25, 26, 26 and gives '1';
// "123.45-" ends in state 18 and gives 'L'. "1,23" stops in state 23, which has no letter, because
// a comma needs three digits after it.
char editCodeOfSample(const std::string& text) {
  // One row per state: the result letter and the next state by class (0
  // "0", 1 "1"-"9", 2 ",", 3 ".", 5 "C", 6 "R", 7 "-", 8 blank, 9 "*",
  // 10 "$"; 4 is no class); 0 rejects.
  struct State {
    char letter;
    std::array<unsigned char, 11> next;
  };
  static const State states[48] = {
      {' ', {}},
      {' ', {8, 9, 0, 13, 0, 0, 0, 3, 2, 4, 6}},        // 1
      {' ', {8, 9, 0, 13, 0, 0, 0, 3, 2, 0, 6}},        // 2
      {' ', {33, 34, 0, 38, 0, 0, 0, 0, 0, 0, 7}},      // 3
      {' ', {8, 9, 0, 13, 0, 0, 0, 5, 0, 4, 0}},        // 4
      {' ', {33, 34, 0, 38, 0, 0, 0, 0, 0, 0, 0}},      // 5
      {' ', {8, 9, 0, 13, 0, 0, 0, 0, 0, 0, 0}},        // 6
      {' ', {33, 34, 0, 38, 0, 0, 0, 0, 0, 0, 0}},      // 7
      {'3', {0, 0, 0, 0, 0, 15, 0, 18, 20, 0, 0}},      // 8
      {'3', {10, 10, 21, 13, 0, 15, 0, 18, 20, 0, 0}},  // 9
      {'3', {11, 11, 21, 13, 0, 15, 0, 18, 20, 0, 0}},  // 10
      {'3', {12, 12, 21, 13, 0, 15, 0, 18, 20, 0, 0}},  // 11
      {'3', {12, 12, 0, 13, 0, 15, 0, 18, 20, 0, 0}},   // 12
      {' ', {14, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0}},       // 13
      {'3', {14, 14, 0, 0, 0, 15, 0, 18, 20, 0, 0}},    // 14
      {' ', {0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0}},        // 15
      {'C', {0, 0, 0, 0, 0, 0, 0, 0, 17, 0, 0}},        // 16
      {'C', {}},                                        // 17
      {'L', {0, 0, 0, 0, 0, 0, 0, 0, 19, 0, 0}},        // 18
      {'L', {}},                                        // 19
      {'L', {}},                                        // 20
      {' ', {22, 22, 0, 0, 0, 0, 0, 0, 0, 0, 0}},       // 21
      {' ', {23, 23, 0, 0, 0, 0, 0, 0, 0, 0, 0}},       // 22
      {' ', {24, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0}},       // 23
      {'1', {0, 0, 21, 25, 0, 27, 0, 30, 32, 0, 0}},    // 24
      {' ', {26, 26, 0, 0, 0, 0, 0, 0, 0, 0, 0}},       // 25
      {'1', {26, 26, 0, 0, 0, 27, 0, 30, 32, 0, 0}},    // 26
      {' ', {0, 0, 0, 0, 0, 0, 28, 0, 0, 0, 0}},        // 27
      {'A', {0, 0, 0, 0, 0, 0, 0, 0, 29, 0, 0}},        // 28
      {'A', {}},                                        // 29
      {'J', {0, 0, 0, 0, 0, 0, 0, 0, 31, 0, 0}},        // 30
      {'J', {}},                                        // 31
      {'J', {}},                                        // 32
      {' ', {}},                                        // 33
      {'P', {35, 35, 41, 38, 0, 0, 0, 0, 40, 0, 0}},    // 34
      {'P', {36, 36, 41, 38, 0, 0, 0, 0, 40, 0, 0}},    // 35
      {'P', {37, 37, 41, 38, 0, 0, 0, 0, 40, 0, 0}},    // 36
      {'P', {37, 37, 0, 38, 0, 0, 0, 0, 40, 0, 0}},     // 37
      {' ', {39, 39, 0, 0, 0, 0, 0, 0, 0, 0, 0}},       // 38
      {'P', {39, 39, 0, 0, 0, 0, 0, 0, 40, 0, 0}},      // 39
      {'P', {}},                                        // 40
      {' ', {42, 42, 0, 0, 0, 0, 0, 0, 0, 0, 0}},       // 41
      {' ', {43, 43, 0, 0, 0, 0, 0, 0, 0, 0, 0}},       // 42
      {' ', {44, 44, 0, 0, 0, 0, 0, 0, 0, 0, 0}},       // 43
      {'N', {0, 0, 41, 45, 0, 0, 0, 0, 47, 0, 0}},      // 44
      {' ', {46, 46, 0, 0, 0, 0, 0, 0, 0, 0, 0}},       // 45
      {'N', {46, 46, 0, 0, 0, 0, 0, 0, 47, 0, 0}},      // 46
      {'N', {}},                                        // 47
  };
  unsigned state = 1;
  for (char c : text) {
    const int cls = sampleCharClass(c);
    // A row has eleven cells, so a higher class would read past its end.
    if (cls > 10 || cls == 4) return ' ';
    state = states[state].next[size_t(cls)];
    if (!state) return ' ';
  }
  return states[state].letter;
}

// Tried for samples that no edit code fits. "12/31/99" goes through 5, 6, 14, 15, 16, 14, 15, 16
// and gives 'Y'. "01/02/99" is refused at its first character, as state 1 takes a blank or 1 to 9
// there, while " 1/02/99" passes.
char dateEditCodeOfSample(const std::string& text) {
  // Next states by blank, "0", "1"-"9", "/"; Y in states 13, 15 and 16.
  static const unsigned char next[17][4] = {
      {0, 0, 0, 0},   {2, 0, 5, 0},   {3, 4, 6, 0},   {0, 7, 7, 0},   {0, 0, 0, 14},  {0, 6, 6, 0},
      {0, 7, 7, 14},  {0, 0, 0, 8},   {0, 9, 9, 0},   {0, 10, 10, 0}, {0, 0, 0, 11},  {0, 12, 12, 0},
      {0, 13, 13, 0}, {0, 0, 0, 0},   {0, 15, 15, 0}, {0, 16, 16, 0}, {0, 0, 0, 14},
  };
  unsigned state = 1;
  for (char c : text) {
    const int column = c == ' ' ? 0 : c == '0' ? 1 : (c >= '1' && c <= '9') ? 2 : c == '/' ? 3 : -1;
    if (column < 0) return ' ';
    state = next[state][column];
    if (!state) return ' ';
  }
  return state == 13 || state == 15 || state == 16 ? 'Y' : ' ';
}

}  // namespace convert

namespace {

// Too many digits for a numeric field.
constexpr unsigned kMsgTooManyDigits = 24095;

// Usage from a sample's first character (printer fields are output only).
char usageOf(char first, bool printer, const char* letters) {
  if (printer) return 'O';
  if (first == letters[0]) return 'I';
  if (first == letters[1]) return 'O';
  return 'B';
}

// The constant becomes a named field of the kind, with a name of its own.
void makeNamed(NamedField& node, FldTypes kind, char dataType, char usage, unsigned length, unsigned decimals) {
  ND_Field* f = node;
  f->constMarks = static_cast<uint8_t>(f->constMarks & ~FMK_CONSTANT);
  node.setDefaultName();
  f->fieldShiftChar = dataType;
  f->shiftMarks = static_cast<uint8_t>(f->shiftMarks & ~FMS_SHIFT_DEFAULT);
  f->fldFlags2 = static_cast<uint8_t>(f->fldFlags2 & ~FF2_USAGE_DEFAULT);
  node.setFieldType(kind, 0);
  node.setUsage(usage);
  node.setLength(length);
  node.setDecimals(decimals, 1);
  node.setFieldType(kind, 1);
}

// The field's samples after the conversion: each the text given, kept as
// the user's own sample when `own`, otherwise made again from the field.
void giveSamples(ND_Field* field, const std::string& text, bool own) {
  ND_File* file = DDSModel::filePtr();
  CrtFldTextChain(file, field);
  for (ND_Fldtext* t = field->fieldText; t; t = t->next) {
    t->owner = field;
    // Bit 0 of textFlags survives only if ChgTxtData() returns nonzero, the caller wants the text
    // kept and ModifyUserSample() returns nonzero. With own false that last call is skipped
    // altogether.
    if (!ChgTxtData(t, text.c_str()) || !own || !ModifyUserSample(file, field, t))
      t->textFlags = static_cast<uint8_t>(t->textFlags & ~1u);
  }
  UpdFldTextChain(file, field);
}

}  // namespace

namespace convert {

// Builds an edit word by copying punctuation and writing a blank for a digit: "$12.5" gives "$",
// two blanks, "." and one blank. A "0" as the first character is copied instead, so "012" gives
// "0" and two blanks. The walk ends at the first character without a next state and keeps what it
// has, so "12 34" gives just two blanks. The result is 0 when nothing was written.
int editWordOfSample(const std::string& text, std::string& word) {
  // Columns: blank, "*", "0", "1"-"9", ".", "$", "&", any other character.
  // A cell is the next state and what is written: c the character, b a
  // blank, n nothing; state 0 stops the walk.
  struct Step {
    unsigned char next;
    char write;
  };
  using Row = std::array<Step, 8>;
  static constexpr Step stop{0, 'n'};
  // The chain states keep digits as blanks and copy the rest; their "."
  // leads on to the state given.
  auto chain = [](unsigned char self, unsigned char point) {
    return Row{{stop, {self, 'c'}, {self, 'b'}, {self, 'b'}, {point, 'c'}, {self, 'c'}, {self, 'c'}, {self, 'c'}}};
  };
  auto digitsOnward = [](unsigned char self, unsigned char next) {
    return Row{{stop, stop, {next, 'b'}, {next, 'b'}, stop, stop, {self, 'c'}, stop}};
  };
  static const std::array<Row, 43> table = [&chain, &digitsOnward] {
    std::array<Row, 43> t{};
    for (auto& row : t) row.fill(stop);
    t[1] = Row{{{2, 'b'}, {30, 'b'}, {6, 'c'}, {5, 'b'}, stop, {4, 'c'}, {3, 'c'}, stop}};
    t[2] = Row{{{2, 'b'}, stop, {9, 'b'}, {5, 'b'}, {15, 'c'}, {20, 'n'}, {2, 'c'}, stop}};
    t[3] = Row{{stop, stop, {6, 'c'}, {5, 'b'}, stop, {20, 'n'}, {3, 'c'}, stop}};
    t[4] = Row{{stop, stop, {6, 'c'}, {5, 'b'}, stop, stop, {4, 'c'}, stop}};
    t[5] = Row{{stop, {12, 'c'}, {5, 'b'}, {5, 'b'}, {18, 'c'}, {5, 'c'}, {5, 'c'}, {5, 'c'}}};
    // These states follow a decimal point that came before any digit: a digit has to come next,
    // with nothing but "&" allowed in front of it.
    t[15] = digitsOnward(15, 16);
    t[25] = digitsOnward(25, 26);
    t[38] = digitsOnward(38, 39);
    t[20] = Row{{stop, stop, {21, 'b'}, {24, 'b'}, {25, 'c'}, stop, {20, 'c'}, stop}};
    t[30] = Row{{stop, {30, 'b'}, {31, 'b'}, {34, 'b'}, {38, 'c'}, stop, stop, stop}};
    t[34] = Row{{stop, {35, 'c'}, {34, 'b'}, {34, 'b'}, {41, 'c'}, {34, 'c'}, {34, 'c'}, {34, 'c'}}};
    static const unsigned char chains[][2] = {
        {6, 7},   {7, 8},   {8, 8},   {9, 10},  {10, 11}, {11, 11}, {12, 13}, {13, 14}, {14, 14}, {16, 17}, {17, 17},
        {18, 19}, {19, 19}, {21, 22}, {22, 23}, {23, 23}, {24, 28}, {26, 27}, {27, 27}, {28, 29}, {29, 29}, {31, 32},
        {32, 33}, {33, 33}, {35, 36}, {36, 37}, {37, 37}, {39, 40}, {40, 40}, {41, 42}, {42, 42}};
    // A point moves a chain state to its partner, ending in a state that returns to itself, so
    // further points are still copied.
    for (const auto& c : chains) t[c[0]] = chain(c[0], c[1]);
    return t;
  }();
  word.clear();
  unsigned state = 1;
  for (char c : text) {
    const int column = c == ' '   ? 0
                       : c == '*' ? 1
                       : c == '0' ? 2
                       : (c >= '1' && c <= '9') ? 3
                       : c == '.' ? 4
                       : c == '$' ? 5
                       : c == '&' ? 6
                                  : 7;
    const Step step = table[state][size_t(column)];
    if (!step.next) break;
    if (step.write == 'c') word += c;
    else if (step.write == 'b') word += ' ';
    state = step.next;
  }
  return word.empty() ? 0 : 1;
}

int editingOfSample(const std::string& text, std::string& editing) {
  editing.clear();
  // Plain digits, and empty text as well, succeed with empty editing: a number without an edit
  // keyword.
  if (text.find_first_not_of("0123456789") == std::string::npos) return 1;
  // The edit word comes last because it would also take samples that have a code: "12.5" has code
  // '3' but would give blanks around a point. To the caller one character in editing means a code,
  // more mean a word.
  char code = editCodeOfSample(text);
  if (code == ' ') code = dateEditCodeOfSample(text);
  // An edit word's blanks are the field's digits: the sample's leading
  // blanks stand for none and stay out of it.
  if (code != ' ') editing.assign(1, code);
  else editWordOfSample(withoutLeadingBlanks(text), editing);
  return editing.empty() ? 0 : 1;
}

int hasNoDigits(const char* text) {
  // A null pointer and an empty text both count as having no digits.
  for (const char* p = text; p && *p; ++p)
    if (*p >= '0' && *p <= '9') return 0;
  return 1;
}

// Rewrites the sample as digits, an optional decimal symbol and a trailing sign: "-12.5" becomes
// "12.5-" with length 3 and decimals 1, as neither mark nor sign is counted. Blanks and other
// single-byte characters turn into fill, but only the latter make the result 0; the text is
// rewritten in both cases.
int normaliseNumericSample(std::string& text, unsigned& length, unsigned& decimals, char fill, char decimalSymbol) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  const size_t point = text.find(decimalSymbol);
  const size_t minus = text.find('-');
  bool signedValue = false;
  if (minus != std::string::npos) {
    const bool blanksBefore = text.find_first_not_of(' ') == minus;
    const bool lastCharacter = minus + 1 == text.size();
    // A "-" ends a value standing before it, or opens one after blanks.
    if ((lastCharacter && !blanksBefore) || blanksBefore) signedValue = true;
  }
  std::string digits;
  decimals = 0;
  int clean = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    // A "-" in the middle, as in "1-2", is no sign and goes on to be replaced by fill.
    if (signedValue && i == minus) continue;
    if (i == point) continue;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == ND_SHIFT_OUT) {
      // A double-byte run goes over as it stands.
      const size_t end = text.find(static_cast<char>(ND_SHIFT_IN), i);
      const size_t last = end == std::string::npos ? text.size() - 1 : end;
      digits.append(text, i, last - i + 1);
      i = last;
      continue;
    }
    if (std::isdigit(c)) {
      digits += static_cast<char>(c);
    } else {
      if (c != ' ') clean = 0;
      digits += fill;
    }
    if (point != std::string::npos && i > point) ++decimals;
  }
  length = static_cast<unsigned>(digits.size());
  if (point != std::string::npos && decimals) digits.insert(digits.size() - decimals, 1, decimalSymbol);
  if (signedValue) digits += '-';
  text = digits;
  return clean;
}

// Works in place: " 1.5e3 " becomes " 1.5E3" with digits 2, decimals 1 and doublePrecision 0.
// digits counts both sides of the mark. The text is cut after the part that was recognised even
// when the result is 0.
int normaliseFloatSample(std::string& text, unsigned& digits, unsigned& decimals, int& doublePrecision, char fill,
                         char decimalSymbol) {
  digits = decimals = 0;
  doublePrecision = 0;
  size_t i = 0;
  if (i < text.size() && (text[i] == ' ' || text[i] == '+' || text[i] == '-')) {
    if (text[i] == '+') text[i] = ' ';
    ++i;
  }
  auto run = [&](unsigned& count) {
    // Blanks inside or after the digits count as digits and are filled, so trailing blanks are
    // dropped only behind an exponent letter.
    while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == ' ')) {
      if (text[i] == ' ') text[i] = fill;
      ++count, ++i;
    }
  };
  run(digits);
  if (i < text.size() && (text[i] == decimalSymbol || text[i] == ',')) {
    ++i;
    run(decimals);
    digits += decimals;
  }
  if (i < text.size() && std::string("EeDd").find(text[i]) != std::string::npos) {
    doublePrecision = text[i] == 'D' || text[i] == 'd' ? 1 : 0;
    text[i] = doublePrecision ? 'D' : 'E';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    for (int n = 0; n < 3 && i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++n) ++i;
  }
  // Trailing blanks go; anything else left over is no floating-point sample.
  size_t end = i;
  while (end < text.size() && text[end] == ' ') ++end;
  const bool complete = end == text.size() && digits > 0;
  text.resize(i);
  return complete ? 1 : 0;
}

// Has the text edited by the field's edit code, or by its edit word when there is no code; with
// neither, a null keyword is passed on. A text without an owner gives 0; giveSamples() sets that
// owner.
int applyEditKeywords(ND_Fldtext* fieldText) {
  ND_Field* field = fieldText ? fieldText->owner : nullptr;
  if (!field) return 0;
  ND_Keyword* edtwrd = nullptr;
  ND_Keyword* edtcde = nullptr;
  QryEdtKwds(field, 0, nullptr, nullptr, &edtwrd, &edtcde);
  return EditFieldTxtCommon(DDSModel::filePtr(), fieldText, edtcde ? edtcde : edtwrd);
}

}  // namespace convert

// The DFT text of the constant without its quotes.
std::string constantText(ND_Field* field) {
  const unsigned short dftToken = MapKwdID(DDSModel::filePtr(), TK_DFT);
  for (ND_Keyword* k = field->fieldKeywords; k; k = k->next)
    if (k->token == dftToken) {
      const std::string quoted = parameterText(k->firstParm);
      // Text not enclosed in quotes comes back whole, such as a graphic literal's G'...', which
      // convertByText() unwraps.
      if (quoted.size() < 2 || quoted.front() != '\'' || quoted.back() != '\'') return quoted;
      std::string text;
      for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        text += quoted[i];
        // A doubled quote stands for one: 'it''s' gives it's.
        if (quoted[i] == '\'' && quoted[i + 1] == '\'') ++i;
      }
      return text;
    }
  return std::string();
}

int convertToCharacterField(ND_Field* field, const std::string& sample) {
  NamedField node(field);
  const bool printer = DDSModel::isPRTF() != 0;
  const bool graphic = (field->fldFlags2 & FF2_GRAPHIC_LITERAL) != 0;
  const bool shifted = !sample.empty() && static_cast<unsigned char>(sample[0]) == ND_SHIFT_OUT;
  // The usage letter is the sample's first character, read in its
  // single-byte form when the sample is double-byte.
  char first = sample.empty() ? ' ' : sample[0];
  if (graphic || shifted) {
    std::string single(sample.size() + 1, '\0');
    DBTextToSB(sample.c_str(), single.data());
    first = single[0] ? single[0] : ' ';
  }
  // Both cases count: "Item" gives I, "order" gives O and "Name" gives B; in a printer file all
  // give O.
  const char usage = usageOf(first == 'i' ? 'I' : first == 'o' ? 'O' : first, printer, "IO");
  if (graphic) {
    // A graphic field's length counts its double-byte characters, the
    // shifts left out.
    unsigned bytes = 0;
    // Six data bytes between the shifts give length 3; max() below keeps an empty literal at
    // length 1.
    for (char c : sample)
      if (static_cast<unsigned char>(c) != ND_SHIFT_OUT && static_cast<unsigned char>(c) != ND_SHIFT_IN) ++bytes;
    makeNamed(node, FT_GRAPHIC, 'G', usage, std::max(1u, bytes / 2), 0);
    field->fldFlags2 = static_cast<uint8_t>(field->fldFlags2 & ~FF2_GRAPHIC_LITERAL);
  } else {
    // Text with double-byte data keeps it in an open field.
    const bool open = sample.find(static_cast<char>(ND_SHIFT_OUT)) != std::string::npos;
    makeNamed(node, FT_CHARACTER, open ? 'O' : 'A', usage, static_cast<unsigned>(sample.size()), 0);
  }
  giveSamples(field, sample, true);
  return 1;
}

int convertToFloatField(ND_Field* field, const std::string& sample) {
  const bool printer = DDSModel::isPRTF() != 0;
  const char decimalSymbol = DDSModel::queryDecimalSymbol() == ',' ? ',' : '.';
  // min() turns npos into the size, so an all-blank sample gives an empty text instead of
  // throwing.
  const std::string text = sample.substr(std::min(sample.size(), sample.find_first_not_of(' ')));
  unsigned digits = 0, after = 0;
  bool point = false, doubled = false;
  // Counts the mantissa alone: "12.345E2" has 5 digits, 3 of them after the mark. The exponent
  // letter ends the count, and a D asks for double precision.
  for (char c : text) {
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      doubled = c == 'D' || c == 'd';
      break;
    }
    if (c == decimalSymbol) point = true;
    else if (std::isdigit(static_cast<unsigned char>(c))) ++digits, after += point ? 1 : 0;
  }
  NamedField node(field);
  if (digits >= 18) {
    convertToCharacterField(field, sample);
    // The message follows the conversion, because the name it shows is set there by makeNamed().
    showDesignerMessage(kMsgTooManyDigits, {node.name().str().c_str()});
    return 1;
  }
  const size_t firstDigit = text.find_first_of("0123456789");
  const char first = firstDigit != std::string::npos ? text[firstDigit] : ' ';
  makeNamed(node, digits > 9 || doubled ? FT_FLOAT_DOUBLE : FT_FLOAT_SINGLE, 'F', usageOf(first, printer, "36"), digits,
            after);
  giveSamples(field, text, true);
  return 1;
}

int convertToPatternField(ND_Field* field, unsigned length, unsigned decimals, char usage, FldTypes kind) {
  const bool printer = DDSModel::isPRTF() != 0;
  const char type = kind == FT_CHARACTER ? 'A' : kind == FT_ZONED ? (printer ? 'S' : 'Y') : 'F';
  NamedField node(field);
  makeNamed(node, kind, type, usage, length, decimals);
  // Decimals are shown edited, where the usage takes an edit code.
  if (kind == FT_ZONED && decimals && usage != 'I') node.setEDTCDE('3', ' ');
  // A pattern is no sample: the field shows its own (in the texts the
  // page's items point to).
  giveSamples(field, std::string(), false);
  return 1;
}

int convertToEditedNumericField(ND_Field* field, const std::string& sample, const std::string& editing) {
  const bool printer = DDSModel::isPRTF() != 0;
  const char decimalSymbol = DDSModel::queryDecimalSymbol() == ',' ? ',' : '.';
  const bool editCode = editing.size() == 1;
  const std::string text = sample.substr(std::min(sample.size(), sample.find_first_not_of(' ')));
  unsigned digits = 0, after = 0;
  bool point = false, negative = false;
  std::string collected, copy;
  // collected holds the digits alone, copy also the first decimal symbol and, at the end, a sign
  // wherever it stood. With an edit code "**1.50-" gives 5 digits, 2 after the mark, collected
  // "00150" and copy "001.50-". With an edit word an asterisk is decoration and is skipped.
  for (char c : text) {
    if (c == decimalSymbol && !point) {
      point = true;
      copy += c;
    } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '*' && editCode)) {
      ++digits;
      if (point) ++after;
      collected += c == '*' ? '0' : c;
      copy += collected.back();
    } else if (c == '-') {
      negative = true;
    }
  }
  if (negative) copy += '-';
  NamedField node(field);
  // This test also guards collected[0] below, which needs at least one digit. With none the field
  // becomes a character field without a message.
  if (!digits || digits > 31) {
    convertToCharacterField(field, sample);
    if (digits > 31) showDesignerMessage(kMsgTooManyDigits, {node.name().str().c_str()});
    return 1;
  }
  makeNamed(node, FT_ZONED, printer ? 'S' : 'Y', usageOf(collected[0], printer, "36"), digits, after);
  // Edit keywords left on the node go before the new code or word is set, and stay gone for plain
  // digits.
  node.deleteEditKeywords();
  if (editCode) {
    // The sample's currency symbol or asterisk fill goes with the code.
    const char currency = DDSModel::queryCurrencySymbol() ? DDSModel::queryCurrencySymbol() : '$';
    const char extra = text.find(currency) != std::string::npos ? currency
                       : text.find('*') != std::string::npos                   ? '*'
                                                                               : ' ';
    node.setEDTCDE(editing[0], extra);
  } else if (!editing.empty()) {
    node.setEDTWRD(editing.c_str());
  }
  // The digits typed are the field's sample, unless they are only its
  // placeholder digit.
  const char placeholder = printer ? '9' : collected[0] == '3' || collected[0] == '6' ? collected[0] : '9';
  const bool placeholderOnly = copy.find_first_not_of(std::string(1, placeholder) + "-" + decimalSymbol) == std::string::npos;
  giveSamples(field, copy, !placeholderOnly);
  return 1;
}

namespace {

// The constant's text read as a pattern, a floating-point literal, an edited
// number or characters makes a field of that kind; 0 when nothing changed.
int convertByText(ND_Field* field) {
  const bool printer = DDSModel::isPRTF() != 0;
  const char decimalSymbol = DDSModel::queryDecimalSymbol() == ',' ? ',' : '.';
  std::string sample = constantText(field);
  // A graphic literal's sample is what stands between its quotes.
  if ((field->fldFlags2 & FF2_GRAPHIC_LITERAL) && sample.size() >= 3 && sample[0] == 'G' && sample[1] == '\'' &&
      sample.back() == '\'')
    sample = sample.substr(2, sample.size() - 3);
  unsigned length = 0, decimals = 0;
  char usage = 'B';
  if (const int kind = convert::parseFieldPattern(sample, length, decimals, usage, printer)) {
    const auto fieldKind = static_cast<FldTypes>(kind - 1);
    // The limit comes before the cast: a pattern can ask for 100000, which would wrap to 34464. A
    // length of 0 here ends the conversion.
    length = GetVldFldLen(fieldKind, static_cast<unsigned short>(std::min(length, 65535u)), DDSModel::PMInfor(), field);
    if (!length) return 0;
    decimals = std::min(decimals, length);
    // The field must fit where the constant stands: its digits and the
    // decimal mark.
    if (DesignModel* model = DesignModel::currentModel) {
      _ROWCOL pos[2] = {};
      QryFldAllRC(DDSModel::filePtr(), field, pos);
      // A length of 5 with 2 decimals needs 6 columns. Without a current model the position is not
      // checked.
      const unsigned short width = static_cast<unsigned short>(length + (decimals ? 1 : 0));
      if (VfyFldPos(printer ? nullptr : model->lines(), model->currentRecord(), field, pos, width, 0, 0,
                    DesignModel::displaySize(), 1, 1))
        return 0;
    }
    return convertToPatternField(field, length, decimals, usage, fieldKind);
  }
  // A constant without text has no sample to make a field of; one of blanks
  // is a character sample.
  if (sample.empty()) return 0;
  // Floating point goes before editing, since an edit word would accept "1.5E3" too, copying the
  // E.
  if (convert::isFloatLiteral(sample, decimalSymbol)) return convertToFloatField(field, sample);
  // The recognisers read the sample as it stands: leading blanks are part
  // of a date or an edit word.
  std::string editing;
  // A lone blank is an edit word cut off after one digit, as "5 x" gives; its single character
  // would be taken for an edit code, so the text becomes a character field.
  if (!convert::editingOfSample(sample, editing) || editing == " ") return convertToCharacterField(field, sample);
  return convertToEditedNumericField(field, sample, editing);
}

}  // namespace

int convertStringToField(ND_Field* field) {
  if (!field) return 0;
  // A constant of a locked record stays as it is.
  if (field->nodeType == NT_FIELD && field->fieldRecord && QryNodeLock(field->fieldRecord)) {
    showDesignerMessage(msgid::kNodeLocked, {FieldNode(field).name().str().c_str()});
    return 0;
  }
  if (field->nodeType != NT_FIELD || field->fieldKind != FT_TEXT_CONSTANT) return 0;
  if (!convertByText(field)) return 0;
  // Keywords a field of the new kind cannot have go.
  StripOldKwds(field, field->fieldUse, field->fieldKind, field->fieldShiftChar, 0);
  // The field's samples that differ from its own are the user's; the
  // constant's DFT text goes.
  ND_File* file = DDSModel::filePtr();
  QryUserSam(file, field);
  // The DFT keyword has to stay until convertByText() has read the text. The list returned becomes
  // the field's keyword list, as the deleted keyword may have headed it.
  SetFirst(field, NT_KEYWORD, DltKwdID(file, field->fieldKeywords, MapKwdID(file, TK_DFT)));
  return 1;
}
