// The DDS token file: the token table behind help on the token at the
// cursor, the help display, the ruler and the style colours of the editor.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/toolbase.h"
#include "forms/formshell/formshell.h"
#include "platform/classlib/gui/ihelpwin.h"
#include "dds/ddsparser/parserstate.h"

namespace ddsparser {

namespace {

// Reads the token and help tables of a document type into the state's own buffers, then answers
// questions about the cursor from those copies after the file is closed. loadTokenFile must run
// first and drives loadTokenTable and loadHelpTable. tokenAtCursor turns a position into a token
// value or a marked label number, and helpOnToken follows that number through the tables to a help
// panel. The ruler and style colour functions at the end use no table and work from editor
// parameters.
constexpr std::uint16_t kNoText = 0xFFFF;
// Marks a tokenAtCursor result as a label number instead of a token value. The bit lies above the
// low 16 bits, so helpOnToken removes it with a 0xFFFF mask.
constexpr std::uint32_t kLabelBit = 0x80000000u;
constexpr std::uint32_t kFunctionLabel = 20;

// Leaves count elements in out even on failure, all of them zero then, so callers that ignore the
// result can still index it.
bool readNumbers(LSXHANDLE file, const char* section, const char* item, std::vector<unsigned short>& out,
                 std::size_t count) {
  out.assign(count, 0);
  if (count == 0) return true;
  std::vector<unsigned char> raw(count * 2);
  if (LSX_QueryData(file, section, item, raw.data(), static_cast<unsigned>(raw.size())) == 0) return false;
  // Joined byte by byte, low byte first, whatever the host's byte order: 0x34 0x12 becomes 0x1234.
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<unsigned short>(raw[2 * i] | (raw[2 * i + 1] << 8));
  return true;
}

struct Label {
  std::uint32_t number;
  int first;
};
// Must stay sorted by first column, because the last entry that starts at or before the cursor
// wins. The numbers themselves are out of order: column 10 gives label 7, column 11 gives label 5.
constexpr Label kStatementLabels[] = {{1, 1},   {2, 6},   {3, 7},   {4, 8},   {7, 9},   {5, 11},  {8, 12},
                                      {6, 14},  {9, 15},  {10, 17}, {11, 18}, {12, 19}, {13, 29}, {14, 30},
                                      {15, 35}, {16, 36}, {17, 38}, {18, 39}, {19, 42}, {20, 45}};
constexpr Label kCommentLabels[] = {{1, 1}, {2, 6}, {3, 7}};

}  // namespace

// Returns 0 for a loaded table as well as for a file without one; only a failed allocation gives a
// message number. hashSize is set after the last read, so after such a failure it is still 0 and
// tokenAtCursor skips the keyword lookup.
int loadTokenTable(DocumentState* state) {
  LSXTOKENTABLE& t = state->tokens;
  TokenStore& store = state->tokenStore;
  if (t.hashSize != 0) return 0;
  std::vector<unsigned short> sizes;
  if (!readNumbers(state->tokenFile, "Tokens", "Sizes", sizes, 4)) return 0;
  // Label numbers index their table directly and start at 1, hence one slot more than the stored
  // count.
  const std::size_t m = sizes[0], n = sizes[1], labels = std::size_t(sizes[3]) + 1;
  if (n == 0) {
    t.hashTable = nullptr;
    return 0;
  }
  try {
    std::vector<unsigned short> hashVals, index, textLen;
    readNumbers(state->tokenFile, "Tokens", "HashVals", hashVals, n);
    store.byValue.assign(m, nullptr);
    store.entries.assign(n * 16, 0);
    LSX_QueryData(state->tokenFile, "Tokens", "Tbl", store.entries.data(), static_cast<unsigned>(store.entries.size()));
    readNumbers(state->tokenFile, "Tokens", "Index", index, n);
    readNumbers(state->tokenFile, "Tokens", "TextLen", textLen, 1);
    // The extra byte ends the last text with a null and keeps the buffer non-empty when the length
    // is 0.
    store.text.assign(std::size_t(textLen[0]) + 1, '\0');
    if (textLen[0]) LSX_QueryData(state->tokenFile, "Tokens", "Text", store.text.data(), textLen[0]);
    for (std::size_t i = 0; i < n; ++i) {
      unsigned char* entry = store.entries.data() + 16 * i;
      // Values beyond the table are left out, and of two entries with the same value the later one
      // wins.
      if (hashVals[i] < m) store.byValue[hashVals[i]] = entry;
      // The entry's first bytes become the pointer to its text.
      char* text = index[i] == kNoText || index[i] >= store.text.size() ? nullptr : store.text.data() + index[i];
      // The pointer refers into store.text, so that buffer must not be resized afterwards. Bytes
      // 10 and 11, which helpOnToken reads, lie behind an eight-byte pointer and keep their file
      // contents.
      std::memcpy(entry, &text, sizeof text);
    }
    readNumbers(state->tokenFile, "Tokens", "LabelHashVals", store.labelValues, labels);
    t.hashTable = store.byValue.data();
    t.hashSize = static_cast<unsigned>(m);
    t.text = store.text.data();
    t.tokens = store.entries.data();
    t.labelHashVals = store.labelValues.data();
  } catch (const std::bad_alloc&) {
    return text::kMsgTokenMemory;
  }
  return 0;
}

// Stricter than loadTokenTable: a failed read is an error here, while a count of 0 is a valid file
// without help.
int loadHelpTable(DocumentState* state) {
  LSXTOKENTABLE& t = state->tokens;
  if (t.helpCount != 0) return 0;
  std::vector<unsigned short> num;
  if (!readNumbers(state->tokenFile, "Help", "Num", num, 1)) return text::kMsgTokenFile;
  if (num[0] == 0) return 0;
  try {
    state->tokenStore.help.assign(std::size_t(num[0]) * 12, 0);
  } catch (const std::bad_alloc&) {
    return text::kMsgTokenMemory;
  }
  if (LSX_QueryData(state->tokenFile, "Help", "Tbl", state->tokenStore.help.data(),
                    static_cast<unsigned>(state->tokenStore.help.size())) == 0)
    return text::kMsgTokenFile;
  std::int32_t cs = 0;
  if (LSX_QueryData(state->tokenFile, "Help", "CaseSensitive", &cs, 4) == 0) return text::kMsgTokenFile;
  // Published only after the last read succeeded. Until then helpCount is 0 and helpOnToken's
  // range check refuses every index.
  t.help = state->tokenStore.help.data();
  t.helpCount = num[0];
  t.caseSensitive = cs;
  return 0;
}

int loadTokenFile(QuilletCONTEXT* context, DocumentState* state) {
  if (state->tokenFileTried) return 0;
  state->docType = queryParameter(context, nullptr, "DOCTYPE");
  state->tokenFile = 0;
  state->tokenFileName = state->docType + ".LSX";
  // Set before the open, so a failing file is reported once; later calls return 0 without another
  // attempt.
  state->tokenFileTried = 1;
  state->tokenFile = LSX_Open(EditQueryCurrentView(context), state->tokenFileName.c_str());
  if (state->tokenFile == 0) {
    showParserMessage(state->ownerWindow, text::kMsgTokenFile, "zolslxmn", __LINE__, state->tokenFileName);
    return text::kMsgTokenFile;
  }
  int rc = loadTokenTable(state);
  if (rc == 0) rc = loadHelpTable(state);
  LSX_Close(state->tokenFile);
  if (rc != 0) {
    showParserMessage(state->ownerWindow, text::kMsgTokenFile, "zolslxmn", __LINE__, state->tokenFileName);
    return text::kMsgTokenFile;
  }
  return 0;
}

// Returns 0 when there is nothing to identify. The column is the cursor's even when the caller
// passes another element.
std::uint32_t tokenAtCursor(QuilletCONTEXT* context, tele* element, DocumentState* state) {
  tele* cursorLine = nullptr;
  unsigned short column = 0;
  EditQueryCursor(context, &cursorLine, &column);
  if (!element) element = cursorLine;
  if (!element || column > kTemplateColumns || column == 0) return 0;
  const std::string text = lineText(context, element);
  const LineKind kind = classifyLine(context, element, text, state);
  if (kind == LINE_NONE) return 0;
  const bool comment = kind == LINE_COMMENT || kind == LINE_SPECIAL_COMMENT;
  // Only comment lines are recognised beyond column 80, up to kTemplateColumns.
  if (!comment && column > 80) return 0;
  std::uint32_t label = 0;
  if (comment) {
    for (const Label& l : kCommentLabels)
      if (l.first <= column) label = l.number;
  } else {
    for (const Label& l : kStatementLabels)
      if (l.first <= column) label = l.number;
  }
  if (label != kFunctionLabel) return kLabelBit | label;
  const auto end = text.find_last_not_of(' ');
  if (end == std::string::npos || end + 1 <= 44) return kLabelBit | label;
  // The keyword under the cursor in the function area.
  std::size_t i = 44;
  while (i <= end) {
    while (i <= end && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i <= end && text[i] != ' ') ++i;
    // With DSPATR(RI) at column 45, start is 44 and i is 54, so columns 45 to 54 all hit the word.
    // The alphanumeric prefix has length 6, and only DSPATR is looked up.
    if (start < i && column >= start + 1 && column <= i) {
      std::size_t len = 0;
      while (start + len < i && std::isalnum(static_cast<unsigned char>(text[start + len]))) ++len;
      if (len > 0 && state->tokens.hashSize != 0) {
        const long value = LSX_QueryTokenTable(&state->tokens, text.c_str() + start, static_cast<int>(len));
        // An unknown word falls through to the function label, so the user still gets help for the
        // area.
        if (value != -1) return static_cast<std::uint32_t>(value);
      }
      break;
    }
  }
  return kLabelBit | label;
}

int helpOnToken(QuilletCONTEXT* context, tele* element, DocumentState* state) {
  if (state->tokenFile == 0) {
    showHelp(context, kReferenceHelp, kReferencePanel);
    return 0;
  }
  const std::uint32_t token = tokenAtCursor(context, element, state);
  if (token == 0) return 0;
  std::uint32_t value = token & 0xFFFF;
  if (token & kLabelBit) {
    if (value >= state->tokenStore.labelValues.size()) return 0;
    // Translates the label into a token value, so labels and keywords share the rest of the path.
    value = state->tokenStore.labelValues[value];
  }
  if (value >= state->tokenStore.byValue.size() || !state->tokenStore.byValue[value]) return 0;
  const unsigned char* entry = state->tokenStore.byValue[value];
  // Bytes 10 and 11 of the token entry select the 12-byte help entry, whose bytes 8 and 9 hold the
  // panel; panel 0 shows nothing.
  const unsigned helpIndex = entry[10] | (entry[11] << 8);
  if (helpIndex >= state->tokens.helpCount) return 0;
  const unsigned char* help = state->tokenStore.help.data() + 12 * helpIndex;
  const unsigned panel = help[8] | (help[9] << 8);
  if (panel != 0) showHelp(context, kReferenceHelp, panel);
  return 0;
}

void showHelp(QuilletCONTEXT* context, const char* helpFile, unsigned long panelId) {
  if (insideDesigner()) {
    // Inside the designer its help window shows the panel from the
    // designer's own help library.
    if (IHTMLHelpWindow* help = LumoWindow::ptrToHelp()) {
      try {
        help->show(panelId);
      } catch (...) {
        // A panel the designer's library lacks shows nothing.
      }
    }
    return;
  }
  const std::string parameter = std::string(helpFile) + " " + std::to_string(panelId);
  EditInvokeCommand(context, nullptr, "MERROW { 1", parameter.c_str());
}

int setRuler(Ruler* ruler, QuilletCONTEXT* context, tele* element, int kind, DocumentState* state) {
  if (kind == -1) kind = kFieldRuler;
  else if (kind == -2) kind = element ? classifyLine(context, element, lineText(context, element), state) : kFieldRuler;
  else if (kind == -3) kind = 0;
  // Also catches an out-of-range result of classifyLine, which keeps the index into texts valid.
  if (kind < 0 || kind >= kRulerTexts) kind = kFieldRuler;
  std::string text = "RULERTEXT " + ruler->texts[kind];
  const std::string limit = queryParameter(context, nullptr, "TEXTLIMIT");
  // The limit counts the ruler text behind the ten characters of "RULERTEXT ".
  const long textLimit = std::max(0L, std::strtol(limit.c_str(), nullptr, 10));
  // With a limit of 80 the command is cut to 90 characters. A limit that is not a number counts as
  // 0 and leaves an empty ruler.
  if (text.size() > static_cast<std::size_t>(10 + textLimit)) text.resize(static_cast<std::size_t>(10 + textLimit));
  EditInvokeCommand(context, nullptr, "SET", text.c_str());
  EditInvokeCommand(context, nullptr, "SET", "RULER ON");
  ruler->shownKind = static_cast<std::int16_t>(kind);
  return 1;
}

namespace {

// Class-library colour values of the editor's colour numbers 1 to 16.
constexpr int kStyleColors[16] = {7, 7, 9, 12, 13, 10, 11, 14, 15, 8, 1, 4, 5, 2, 3, 6};

int styleColor(QuilletCONTEXT* context, const char* parameter, bool afterSlash) {
  const std::string value = queryParameter(context, nullptr, parameter);
  const auto slash = value.find('/');
  // The two faults are told apart by what is thrown: an int for a value
  // without a colour pair, an unsigned for a colour number outside 1 to 16.
  if (slash == std::string::npos) throw 0;
  const bool reverse = value.rfind("REVERSE", 0) == 0;
  // A leading REVERSE swaps the two sides. For "REVERSE 3/5" the colour before the slash is read
  // from behind it: 5, which maps to 13.
  const bool after = afterSlash != reverse;
  const std::string digits =
      after ? value.substr(slash + 1, 2) : (slash >= 2 ? value.substr(slash - 2, 2) : value.substr(0, slash));
  // Two characters are enough for 16; strtol skips a leading blank and stops at the first
  // character that is not a digit.
  const long number = std::strtol(digits.c_str(), nullptr, 10);
  if (number <= 0 || number > 16) throw 0u;
  return kStyleColors[number - 1];
}

}  // namespace

int styleColorAfterSlash(QuilletCONTEXT* context, const char* parameter) {
  return styleColor(context, parameter, true);
}

int styleColorBeforeSlash(QuilletCONTEXT* context, const char* parameter) {
  return styleColor(context, parameter, false);
}

}  // namespace ddsparser
