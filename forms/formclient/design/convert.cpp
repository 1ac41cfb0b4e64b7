#include "forms/formclient/design/convert.h"

#include <array>
#include <cctype>

#include "forms/formclient/fieldlayout/fieldlayout.h"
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

int parseFieldPattern(const std::string& sample, unsigned& length, unsigned& decimals, char& usage, bool printer) {
  std::string text = withoutLeadingBlanks(sample);
  const size_t full = text.size();
  const size_t last = text.find_last_not_of(' ');
  text = last == std::string::npos ? std::string() : text.substr(0, last + 1);
  static const std::string letters = "369iobIOB";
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
  length = lengthDigits.empty() ? 0 : static_cast<unsigned>(std::stoul(lengthDigits));
  decimals = decimalDigits.empty() ? 0 : static_cast<unsigned>(std::stoul(decimalDigits));
  return kind;
}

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
    if (cls > 10 || cls == 4) return ' ';
    state = states[state].next[size_t(cls)];
    if (!state) return ' ';
  }
  return states[state].letter;
}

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
  node.deleteKeywords(static_cast<tokens>(MapKwdID(DDSModel::filePtr(), TK_DFT)));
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

}  // namespace

// The DFT text of the constant without its quotes.
std::string constantText(ND_Field* field) {
  const unsigned short dftToken = MapKwdID(DDSModel::filePtr(), TK_DFT);
  for (ND_Keyword* k = field->fieldKeywords; k; k = k->next)
    if (k->token == dftToken) {
      const std::string quoted = parameterText(k->firstParm);
      if (quoted.size() < 2 || quoted.front() != '\'' || quoted.back() != '\'') return quoted;
      std::string text;
      for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        text += quoted[i];
        if (quoted[i] == '\'' && quoted[i + 1] == '\'') ++i;
      }
      return text;
    }
  return std::string();
}

int convertStringToField(ND_Field* field) {
  if (!field) return 0;
  // A constant of a locked record stays as it is.
  if (field->nodeType == NT_FIELD && field->fieldRecord && QryNodeLock(field->fieldRecord)) {
    showDesignerMessage(msgid::kNodeLocked, {FieldNode(field).name().str().c_str()});
    return 0;
  }
  if (field->nodeType != NT_FIELD || field->fieldKind != FT_TEXT_CONSTANT) return 0;
  const bool printer = DDSModel::isPRTF() != 0;
  const char decimalSymbol = DDSModel::queryDecimalSymbol() == ',' ? ',' : '.';
  const std::string sample = constantText(field);
  NamedField node(field);
  unsigned length = 0, decimals = 0;
  char usage = 'B';
  if (const int kind = convert::parseFieldPattern(sample, length, decimals, usage, printer)) {
    const FldTypes fieldKind = static_cast<FldTypes>(kind - 1);
    if (!length) return 0;
    decimals = std::min(decimals, length);
    const char type = fieldKind == FT_CHARACTER ? 'A' : fieldKind == FT_ZONED ? (printer ? 'S' : 'Y') : 'F';
    makeNamed(node, fieldKind, type, usage, length, decimals);
    if (fieldKind == FT_ZONED && decimals) node.setEDTCDE('3', ' ');
    return 1;
  }
  const std::string text = sample.substr(std::min(sample.size(), sample.find_first_not_of(' ')));
  if (convert::isFloatLiteral(sample, decimalSymbol)) {
    unsigned digits = 0, after = 0;
    bool point = false, doubled = false;
    for (char c : text) {
      if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        doubled = c == 'D' || c == 'd';
        break;
      }
      if (c == decimalSymbol) point = true;
      else if (std::isdigit(static_cast<unsigned char>(c))) ++digits, after += point ? 1 : 0;
    }
    if (digits < 18) {
      const char first = text.find_first_of("0123456789") != std::string::npos ? text[text.find_first_of("0123456789")] : ' ';
      makeNamed(node, digits > 9 || doubled ? FT_FLOAT_DOUBLE : FT_FLOAT_SINGLE, 'F', usageOf(first, printer, "36"), digits,
                after);
      return 1;
    }
    showDesignerMessage(kMsgTooManyDigits, {node.name().str().c_str()});
  }
  // An edited number (or plain digits) becomes numeric with its edit code.
  const bool allDigits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  char code = allDigits ? ' ' : convert::editCodeOfSample(text);
  if (code == ' ' && !allDigits) code = convert::dateEditCodeOfSample(text);
  if (allDigits || code != ' ') {
    unsigned digits = 0, after = 0;
    bool point = false;
    std::string collected;
    for (char c : text) {
      if (c == decimalSymbol) point = true;
      if (std::isdigit(static_cast<unsigned char>(c)) || (c == '*' && code != ' ')) {
        ++digits;
        if (point) ++after;
        collected += c == '*' ? '0' : c;
      }
    }
    if (digits > 31) showDesignerMessage(kMsgTooManyDigits, {node.name().str().c_str()});
    if (digits && digits <= 31) {
      makeNamed(node, FT_ZONED, printer ? 'S' : 'Y', usageOf(collected[0], printer, "36"), digits, after);
      node.deleteEditKeywords();
      if (code != ' ') node.setEDTCDE(code, ' ');
      return 1;
    }
  }
  // Any other text: a character field as long as the text.
  if (text.empty()) return 0;
  makeNamed(node, FT_CHARACTER, 'A', usageOf(text[0] == 'i' ? 'I' : text[0] == 'o' ? 'O' : text[0], printer, "IO"),
            static_cast<unsigned>(sample.size()), 0);
  return 1;
}
