// The token table of the process (loaded once from the token file) and the
// token under the cursor, whose help panel the help command shows.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "rpg/rpgparser/parserstate.h"

namespace rpgparser {

namespace {

// Loads the token file into vectors that Lscb.table points into, turns a cursor position into a
// token and a token into a help panel number. LoadTokenTable has to run first, as the lookups read
// what it leaves in Lscb. TokenAtCursor classifies the line, finds the column in kHelpColumns and,
// for some layouts, refines the answer by the line's text: operation codes go through LookUpToken,
// definitions and files through rules that may walk up to an earlier line. A token is either a
// label reference or a hash value, and HelpPanelOfToken takes both.
constexpr std::uint16_t kNoText = 0xFFFF;
constexpr std::size_t kTokenRecord = 16;
constexpr std::size_t kHelpRecord = 12;
constexpr std::size_t kHelpIndexAt = 10;
constexpr std::size_t kPanelAt = 8;

// The storage of the table, kept for the life of the process.
struct TokenStore {
  // One slot per hash value, pointing into records, or null where no token has that value.
  // Resizing records would leave these pointers dangling.
  std::vector<unsigned char*> hash;
  std::vector<unsigned char> records;
  std::vector<char> text;
  // Indexed by label number; the entry is the hash value of the label's token.
  std::vector<unsigned short> labels;
  std::vector<unsigned char> help;
  // Lscb keeps raw pointers into this string and fileName, so neither may change while Lscb is in
  // use.
  std::string sourceType;
  std::string fileName;
};
TokenStore store;

// Low byte first, whatever the machine's own order: the bytes 34 12 (hexadecimal) give 0x1234.
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Reads count 16-bit numbers. The buffer starts as zeros, so an item that is not delivered reads
// as zeros, and only a caller that passes `read` can tell the difference. A count of 0 makes no
// query and counts as read.
std::vector<unsigned short> readNumbers(LSXHANDLE file, const char* section, const char* item, std::size_t count,
                                        bool* read = nullptr) {
  std::vector<unsigned char> raw(count * 2);
  const int ok = count ? LSX_QueryData(file, section, item, raw.data(), static_cast<unsigned>(raw.size())) : 1;
  if (read) *read = ok != 0;
  std::vector<unsigned short> out(count);
  for (std::size_t i = 0; i < count; ++i) out[i] = u16(raw.data() + 2 * i);
  return out;
}

int loadTokens(LSXHANDLE file) {
  LSXTOKENTABLE& t = Lscb.table;
  // A nonzero hashSize marks a loaded table. It is set only near the end, after the vectors have
  // their final size.
  if (t.hashSize != 0) return 0;
  const std::vector<unsigned short> sizes = readNumbers(file, "Tokens", "Sizes", 4);
  // The file gives the highest label number, so the array needs one entry more: a value of 5 means
  // labels 0 to 5, six entries.
  const std::size_t hashSize = sizes[0], count = sizes[1], labels = std::size_t(sizes[3]) + 1;
  if (count == 0) {
    t.hashTable = nullptr;
    return 0;
  }
  const std::vector<unsigned short> hashVals = readNumbers(file, "Tokens", "HashVals", count);
  store.hash.assign(hashSize, nullptr);
  store.records.assign(count * kTokenRecord, 0);
  LSX_QueryData(file, "Tokens", "Tbl", store.records.data(), static_cast<unsigned>(store.records.size()));
  const std::vector<unsigned short> index = readNumbers(file, "Tokens", "Index", count);
  const std::size_t textLength = readNumbers(file, "Tokens", "TextLen", 1)[0];
  // One byte more than the file's: the last text always ends.
  store.text.assign(textLength + 1, '\0');
  if (textLength) LSX_QueryData(file, "Tokens", "Text", store.text.data(), static_cast<unsigned>(textLength));
  for (std::size_t i = 0; i < count; ++i) {
    unsigned char* record = store.records.data() + kTokenRecord * i;
    // A later token of the same hash value replaces an earlier one.
    if (hashVals[i] < hashSize) store.hash[hashVals[i]] = record;
    char* text = index[i] == kNoText || index[i] >= textLength ? nullptr : store.text.data() + index[i];
    // The text's address goes over the first bytes of the record, which is how a token finds its
    // text. memcpy is used because the record is plain bytes. With 8-byte pointers bytes 0 to 7
    // are replaced, and the help index at byte 10 stays as read.
    std::memcpy(record, &text, sizeof text);
  }
  store.labels = readNumbers(file, "Tokens", "LabelHashVals", labels);
  t.hashTable = store.hash.data();
  t.hashSize = static_cast<unsigned>(hashSize);
  t.text = store.text.data();
  t.tokens = store.records.data();
  t.labelHashVals = store.labels.data();
  Lscb.labelCount = static_cast<unsigned short>(labels);
  return 0;
}

// Unlike loadTokens, this reports items it cannot read. A help count of 0 is valid and ends the
// load before the other items are asked for.
int loadHelp(LSXHANDLE file) {
  LSXTOKENTABLE& t = Lscb.table;
  if (t.helpCount != 0) return 0;
  bool read = false;
  const std::size_t count = readNumbers(file, "Help", "Num", 1, &read)[0];
  if (!read) return kTokenFileUnusable;
  if (count == 0) return 0;
  store.help.assign(count * kHelpRecord, 0);
  if (LSX_QueryData(file, "Help", "Tbl", store.help.data(), static_cast<unsigned>(store.help.size())) == 0)
    return kTokenFileUnusable;
  t.help = store.help.data();
  t.helpCount = static_cast<unsigned short>(count);
  unsigned char caseSensitive[4] = {};
  if (LSX_QueryData(file, "Help", "CaseSensitive", caseSensitive, sizeof caseSensitive) == 0) return kTokenFileUnusable;
  // Put together from two 16-bit halves, the low half first.
  t.caseSensitive = static_cast<int>(u16(caseSensitive) | (u16(caseSensitive + 2) << 16));
  return 0;
}

// The help of the columns of each layout: a default label and ranges of
// columns, each with its label (all numbers hexadecimal labels).
struct HelpRange {
  // Columns here are 1-based, while the cursor column passed around below is 0-based.
  int first;
  int last;
  std::uint16_t label;
};
struct HelpRow {
  std::uint16_t defaultLabel;
  const char* ranges;  // "first-last label, ..."
};
// Indexed by LineLayout, so the rows must keep the order of that enumeration. A new layout needs
// its own row: with too few rows this still compiles, but leaves a null `ranges` that rangesOf
// would read through.
const HelpRow kHelpColumns[kLayoutCount] = {
    {0x43, ""},
    {0x43, ""},
    {0x43, "1-2 1, 3-5 18, 6-6 43, 7-100 DB"},
    {0x2F, "1-2 1, 3-5 18, 6-6 2F, 7-80 65, 81-100 DA"},
    {0x30, "1-2 1, 3-5 18, 6-6 30, 7-16 A4, 17-17 66, 18-18 8C, 19-19 67, 20-20 8D, 21-21 68, 22-22 8E, 23-27 C1, "
           "28-28 69, 29-33 C2, 34-34 8F, 35-35 6A, 36-42 90, 43-43 E1, 44-80 6B, 81-100 DA"},
    {0x30, "1-2 1, 3-5 18, 6-6 30, 7-44 E1, 44-80 6B, 81-100 DA"},
    {0x32, "1-2 1, 3-5 18, 6-6 32, 7-21 A5, 22-22 6D, 23-23 91, 24-25 6E, 26-32 C3, 33-39 CF, 40-40 92, 41-42 C4, "
           "43-43 E1, 44-80 6F, 81-100 DA"},
    {0x32, "1-2 1, 3-5 18, 6-6 32, 7-43 E1, 44-80 70, 81-100 DA"},
    {0x32, "1-2 1, 3-5 18, 6-6 32, 7-80 A6, 81-100 DA"},
    {0x35, "1-2 1, 3-5 18, 6-6 35, 7-21 A7, 22-23 E1, 24-24 93, 25-43 E1, 44-80 71, 81-100 DA"},
    {0x35, "1-2 1, 3-5 18, 6-6 35, 7-80 A7, 81-100 DA"},
    {0xEF, "1-2 1, 3-5 18, 6-6 36, 7-16 A8, 17-18 BC, 19-19 72, 20-20 94, 21-22 46, 23-27 C5, 28-28 73, 29-29 95, "
           "30-30 A9, 31-35 D0, 36-36 74, 37-37 96, 38-38 BD, 39-43 C6, 44-44 75, 45-45 97, 46-46 AA, 47-80 E1, "
           "81-100 DA"},
    {0xEF, "1-2 1, 3-5 18, 6-6 37, 7-15 E1, 16-18 98, 19-20 E1, 21-22 47, 23-27 C7, 28-28 76, 29-29 99, 30-30 AB, "
           "31-35 D1, 36-36 77, 37-37 9A, 38-38 BE, 39-43 C8, 44-44 78, 45-45 9B, 46-46 AC, 47-80 E1, 81-100 DA"},
    {0xEF, "1-2 1, 3-5 18, 6-6 39, 7-30 E1, 31-34 79, 35-35 9C, 36-36 7A, 37-41 C9, 42-46 D2, 47-48 CA, 49-62 AE, "
           "63-64 49, 65-66 7B, 67-68 4A, 69-70 5A, 71-72 4B, 73-74 5B, 75-80 E1, 81-100 DA"},
    {0xEF, "1-2 1, 3-5 18, 6-6 38, 7-16 AD, 17-20 E1, 21-22 48, 23-80 E1, 81-100 DA"},
    {0xEF, "1-2 1, 3-5 18, 6-6 3A, 7-20 E1, 21-30 AF, 31-48 E1, 49-62 BF, 63-64 4C, 65-66 7C, 67-68 E1, 69-70 5C, "
           "71-72 4D, 73-74 5D, 75-80 E1, 81-100 DA"},
    {0x3B, "1-2 1, 3-5 18, 6-6 3B, 7-8 4E, 9-9 7D, 10-11 5E, 12-25 B0, 26-35 D6, 36-49 B1, 50-63 C0, 64-68 CB, "
           "69-70 D3, 71-72 50, 73-74 60, 75-76 51, 77-80 E1, 81-100 DA"},
    {0x3B, "1-2 1, 3-5 18, 6-6 3C, 7-8 4F, 9-9 7E, 10-11 5F, 12-25 B0, 26-35 3C, 36-80 B2, 81-100 DA"},
    {0x3B, "1-2 1, 3-5 18, 6-6 3D, 7-35 E1, 36-80 B3, 81-100 DA"},
    {0xFB, "1-2 1, 3-5 18, 81-100 DA"},
    {0xFB, "1-2 1, 3-5 18, 7-101 FB"},
    {0xFB, "1-2 1, 3-5 18, 81-100 DA"},
    {0xF0, "1-2 1, 3-5 18, 6-6 3E, 7-16 B4, 17-17 7F, 18-18 9D, 19-20 E1, 21-21 80, 22-23 52, 24-24 9E, 25-26 61, "
           "27-27 81, 28-29 53, 30-39 B5, 40-42 CC, 43-45 D4, 46-48 CD, 49-51 D5, 52-80 E1, 81-100 DA"},
    {0xF0, "1-2 1, 3-5 18, 6-6 3F, 7-15 E1, 16-18 84, 19-20 E1, 21-21 82, 22-23 54, 24-24 9F, 25-26 62, 27-27 83, "
           "28-29 55, 30-39 B6, 40-80 E1, 81-100 DA"},
    {0xF0, "1-2 1, 3-5 18, 6-6 40, 7-20 E1, 21-21 85, 22-23 56, 24-24 A0, 25-26 63, 27-27 86, 28-29 57, 30-43 B7, "
           "44-44 87, 45-45 A1, 46-46 E1, 47-51 CE, 52-52 88, 53-80 B8, 81-100 DA"},
    {0xF0, "1-2 1, 3-5 18, 6-6 41, 7-53 E1, 53-80 B9, 81-100 DA"},
    {0xF0, "1-2 1, 3-5 18, 6-6 42, 7-16 BA, 17-17 89, 18-20 A2, 21-21 8A, 22-23 58, 24-24 A3, 25-26 64, 27-27 8B, "
           "28-29 59, 30-39 BB, 40-80 E1, 81-100 DA"},
    {0xE0, "1-100 E0"},
    {0xDC, "1-2 1, 3-5 18, 6-6 44, 7-7 DC, 8-8 DE"},
    {0x45, "1-2 1, 3-5 18, 6-6 45, 7-7 DD, 8-8 DF"},
};

// Help of definitions: columns 1-43, and right of 43.
const std::uint16_t kDefinitionHelp[10][2] = {{0xE3, 0xE9}, {0xE4, 0xEA}, {0xE5, 0xEB}, {0xE6, 0xEC},
                                              {0xE7, 0xED}, {0xE8, 0xEE}, {0x32, 0x70}, {0xF5, 0xF6},
                                              {0xF7, 0xF8}, {0xF9, 0xFA}};


// Parses a row's text, columns as decimal and labels as hexadecimal: "3-5 18" becomes first 3,
// last 5, label 0x18.
std::vector<HelpRange> rangesOf(LineLayout layout) {
  std::vector<HelpRange> out;
  const char* p = kHelpColumns[layout].ranges;
  while (*p) {
    char* end = nullptr;
    HelpRange r{};
    r.first = static_cast<int>(std::strtol(p, &end, 10));
    // The + 1 steps over the hyphen; otherwise strtol would take it as a minus sign and read -5
    // instead of 5.
    r.last = static_cast<int>(std::strtol(end + 1, &end, 10));
    r.label = static_cast<std::uint16_t>(std::strtol(end, &end, 16));
    out.push_back(r);
    p = end;
    while (*p == ',' || *p == ' ') ++p;
  }
  return out;
}

// The label of the last range whose first column is not right of the
// cursor (a 0-based column); the default when none.
std::uint32_t rangeLabel(LineLayout layout, int column) {
  // Later ranges overwrite earlier hits, so a row must list its ranges by ascending first column.
  // With "1-2 1, 3-5 18, 6-6 43, 7-100 DB" and column 6, the comparison is with 7, all four ranges
  // match and 0xDB remains.
  std::uint32_t found = labelToken(kHelpColumns[layout].defaultLabel);
  for (const HelpRange& r : rangesOf(layout))
    if (r.first <= column + 1) found = labelToken(r.label);
  return found;
}

// Columns are 1-based and both ends count: 24 to 25 is substr(23, 2). The string must reach at
// least to column from - 1, or substr throws.
std::string field(const std::string& w, int from, int to) { return w.substr(from - 1, to - from + 1); }

// The left label needs both a definition line and a cursor in columns 1-43. A keyword line gets
// the right label at any column: row 0 gives 0xE9 there.
std::uint32_t definitionRow(int row, bool definitionLine, int column) {
  return labelToken(kDefinitionHelp[row][definitionLine && column < 43 ? 0 : 1]);
}

// Chooses the row of kDefinitionHelp from column 22 and the type in columns 24-25. One-letter
// types match in either position. A blank column 22 with "PR" gives row 8, so 0xF7 or 0xF8;
// combinations not listed give row 6.
int definitionTypeRow(const std::string& w) {
  const std::string type = field(w, 24, 25);
  if (w[21] == 'E') {
    if (type == "DS") return 0;
    if (type == "  ") return 2;
  } else if (w[21] == ' ') {
    if (type == "DS") return 1;
    if (type == "  ") return 3;
    if (type == "C " || type == " C") return 4;
    if (type == "S " || type == " S") return 5;
    if (type == "PR" || type == "PI") return 8;
  }
  return 6;
}

LineLayout layoutOf(QuilletCONTEXT* context, tele* e) {
  const std::string t = lineText(context, e);
  return ClassifyLineText(context, e, t.c_str());
}

// A line with a blank type takes its help from the definition it belongs to, so this walks up
// until a line settles it. Under a "DS" line the row is 3, under "PR" or "PI" it is 9. Reaching
// the top of the document or a line of another kind gives 6.
int subfieldRow(QuilletCONTEXT* context, tele* element) {
  for (tele* e = GOTOPreviousLine(context, element); e; e = GOTOPreviousLine(context, e)) {
    const LineLayout l = layoutOf(context, e);
    const std::string w = workArea(lineText(context, e).c_str(), lineText(context, e).size());
    if (l == DefinitionKeywords || l == CommentLine || l == DefinitionLongName) continue;
    // Passes over sibling lines, which have a blank type too but some text from column 7 on. A
    // definition line that is blank there is not passed over and ends the walk with row 6.
    if (l == DefinitionSpec && field(w, 24, 25) == "  " && w.find_first_not_of(' ', 6) < 80) continue;
    if (l != DefinitionSpec) return 6;
    const std::string type = field(w, 24, 25);
    if (type == "DS") return 3;
    if (type == "PR" || type == "PI") return 9;
    return 6;
  }
  return 6;
}

std::uint32_t definitionRule(QuilletCONTEXT* context, tele* line, const std::string& w, bool definitionLine,
                             int column) {
  // For a keyword line, `line` and `w` are those of the head above it, so the search for an owner
  // starts at the head and not at the cursor's line.
  const int row = field(w, 24, 25) == "  " ? subfieldRow(context, line) : definitionTypeRow(w);
  return definitionRow(row, definitionLine, column);
}

// Column 22 picks the pair of labels and fileLine the one of the pair: 'E' gives 0xF2 on the file
// line itself and 0xF4 on a keyword line below it.
std::uint32_t fileRule(const std::string& w, bool fileLine) {
  if (w[21] == 'E') return labelToken(fileLine ? 0xF2 : 0xF4);
  if (w[21] == 'F') return labelToken(fileLine ? 0xF1 : 0xF3);
  return labelToken(fileLine ? 0x30 : 0x6B);
}

// The head line above a keyword line, passing over keyword and comment lines.
tele* headAbove(QuilletCONTEXT* context, tele* element, LineLayout keywords, LineLayout head) {
  for (tele* e = GOTOPreviousLine(context, element); e; e = GOTOPreviousLine(context, e)) {
    const LineLayout l = layoutOf(context, e);
    if (l == keywords || l == CommentLine) continue;
    // The first line that is neither keywords nor comment decides. If it is not a head line the
    // keywords have no owner, and TokenAtCursor falls back to the label of the column range.
    return l == head ? e : nullptr;
  }
  return nullptr;
}

// The table is queried with a length of exactly 8, so longer words are cut and shorter ones filled
// with blanks; an empty word becomes eight blanks.
std::string padded8(const std::string& word) {
  std::string w = word.substr(0, 8);
  w.resize(8, ' ');
  return w;
}

std::uint32_t opcodeReference(const std::string& word, std::uint32_t notFound) {
  const long found = LookUpToken(word);
  if (found < 0) return notFound;
  const std::uint32_t ref = static_cast<std::uint32_t>(found);
  return ref;
}

}  // namespace

int LoadTokenTable(QuilletCONTEXT* context, FileStruct*) {
  // While the flag is set, later calls return 0 at once, even if the first one could not open the
  // file. Running out of memory for the names below leaves the flag unset, so that a later call
  // tries again.
  if (fLscb_Inuse) return 0;
  Lscb = TokenControlBlock{};
  try {
    store.sourceType = variant.tokenFile;
    store.fileName = std::string(variant.tokenFile) + ".LSX";
  } catch (const std::bad_alloc&) {
    return kTokenNoMemory;
  }
  Lscb.sourceType = store.sourceType.data();
  Lscb.fileName = store.fileName.data();
  fLscb_Inuse = 1;
  Lscb.handle = LSX_Open(EditQueryCurrentView(context), Lscb.fileName);
  if (Lscb.handle == 0) return kTokenFileUnusable;
  int result = 0;
  try {
    result = loadTokens(Lscb.handle);
    // Help is read only after the tokens loaded. If it fails, the tokens stay in Lscb.table and
    // can still be looked up.
    if (result == 0) result = loadHelp(Lscb.handle);
  } catch (const std::bad_alloc&) {
    result = kTokenNoMemory;
  }
  // The handle is closed but its field is not cleared here: LookUpToken and HelpPanelOfToken test
  // it for nonzero to learn whether the file was opened.
  LSX_Close(Lscb.handle);
  const std::string sql = queryParameter(context, nullptr, "RPGSQL_INF_FILE");
  // Longer names are cut so that the closing NUL still fits.
  const std::size_t n = std::min<std::size_t>(sql.size(), sizeof Lscb.sqlInformationFile - 1);
  std::memcpy(Lscb.sqlInformationFile, sql.data(), n);
  Lscb.sqlInformationFile[n] = '\0';
  return result;
}

// Callers take any negative result as not found; a word asked for before the file was opened gives
// -1 as well.
long LookUpToken(const std::string& word) {
  if (Lscb.handle == 0) return -1;
  const std::string w = padded8(word);
  return LSX_QueryTokenTable(&Lscb.table, w.c_str(), 8);
}

// Follows the chain from label number to hash value, token record, help index and help record, and
// returns 0 as soon as a link is absent. Help index 3, for instance, has its panel number at byte
// 3 * 12 + 8 = 44 of the help table.
unsigned HelpPanelOfToken(std::uint32_t token) {
  const LSXTOKENTABLE& t = Lscb.table;
  if (Lscb.handle == 0 || !t.hashTable) return 0;
  std::size_t index = token & 0xFFFF;
  if (token & kLabelReference) {
    if (!t.labelHashVals || index >= Lscb.labelCount) return 0;
    index = t.labelHashVals[index];
  }
  if (index >= t.hashSize || !t.hashTable[index]) return 0;
  const std::uint16_t help = u16(t.hashTable[index] + kHelpIndexAt);
  if (!t.help || help >= t.helpCount) return 0;
  return u16(t.help + kHelpRecord * help + kPanelAt);
}

// The same token can arrive as a reference to label n or as the hash value that label stands for,
// as from a lookup by word. Both forms have to match.
bool IsLabelToken(std::uint32_t token, std::uint32_t n) {
  if (token == labelToken(n)) return true;
  const LSXTOKENTABLE& t = Lscb.table;
  if ((token & kLabelReference) || !t.labelHashVals || n >= Lscb.labelCount) return false;
  // Entry 0 of the label values marks a label the file does not have.
  return t.labelHashVals[n] != 0 && t.labelHashVals[n] == token;
}

std::uint32_t TokenAtCursor(QuilletCONTEXT* context, tele* element, FileStruct* file) {
  if (!element) return 0;
  const std::string text = lineText(context, element);
  if (EditIsShowLine(element)) {
    // On a show line the first seven characters of the text complete the message help command. It
    // is split at its first blank into command name and parameters, and the result 0 tells the
    // caller there is no token.
    const std::string command = std::string(variant.messageHelpCommand) + text.substr(0, 7);
    const std::size_t blank = command.find(' ');
    EditInvokeCommand(context, nullptr, command.substr(0, blank).c_str(), command.substr(blank + 1).c_str());
    return 0;
  }
  tele* cursorLine = nullptr;
  unsigned short cursor = 1;
  EditQueryCursor(context, &cursorLine, &cursor);
  const int column = cursor > 0 ? cursor - 1 : 0;
  // Past the start of the compile-time data a line counts as data whatever its text looks like, so
  // its text is not classified.
  const LineLayout layout = IsBeforeCompileTimeData(context, element, file)
                                ? ClassifyLineText(context, element, text.c_str())
                                : CompileTimeData;
  // UnknownLine leaves here, before the layout serves as an index into kHelpColumns.
  if ((column < 5 && layout != CompileTimeData) || layout == UnknownLine) return labelToken(0x43);
  std::string w = workArea(text.c_str(), text.size());
  w.resize(80);
  if (column == 5 || w.find_first_not_of(' ', 6) == std::string::npos) return labelToken(kHelpColumns[layout].defaultLabel);
  const std::uint32_t range = rangeLabel(layout, column);
  // These two labels win over the rules by layout. Otherwise the cursor right of column 80 on a
  // calculation line would get the help of its operation code.
  if (range == labelToken(0xDA) || range == labelToken(0xE1)) return range;
  switch (layout) {
    case ControlSpec: return column < 80 ? labelToken(0x65) : range;
    case CalcSpec:
    case CalcExtended: {
      const std::string opcodes = field(w, 26, 35);
      const std::size_t from = opcodes.find_first_not_of(' ');
      std::string word;
      // If no blank follows the word, npos - from is larger than what is left, and substr stops at
      // the end of the field.
      if (from != std::string::npos) word = opcodes.substr(from, opcodes.find(' ', from) - from);
      const std::uint32_t ref = opcodeReference(word, labelToken(layout == CalcSpec ? 0xD7 : 0xD8));
      return IsLabelToken(ref, 0xD9) ? labelToken(0xD6) : ref;
    }
    case FreeBegin:
    case FreeCalc:
    case FreeEnd: {
      const int row = FreeOpcodeAt(text.c_str());
      std::string word;
      if (row >= 0) {
        const std::size_t from = w.find_first_not_of(' ', 7);
        // The word also ends at a semicolon or an opening parenthesis, so "dsply;" is looked up as
        // "dsply". Without an operation code the word stays empty and is looked up as blanks.
        word = w.substr(from, w.find_first_of(" ;(", from) - from);
      }
      const long found = LookUpToken(word);
      return found >= 0 && !IsLabelToken(static_cast<std::uint32_t>(found), 0xD9) ? static_cast<std::uint32_t>(found)
                                                                                : labelToken(0xFB);
    }
    case CalcExtendedContinuation:
    case ProcedureSpec:
    case ProcedureLongName:
    case OutputFieldContinuation: return range;
    case DefinitionSpec: return definitionRule(context, element, w, true, column);
    case DefinitionKeywords: {
      tele* head = headAbove(context, element, DefinitionKeywords, DefinitionSpec);
      if (!head) return range;
      const std::string headText = lineText(context, head);
      // The type comes from the head line's text, but the column is still the cursor's on the
      // keyword line.
      return definitionRule(context, head, workArea(headText.c_str(), headText.size()), false, column);
    }
    case DefinitionLongName: return labelToken(0x32);
    case FileSpec: return fileRule(w, true);
    case FileKeywords: {
      tele* head = headAbove(context, element, FileKeywords, FileSpec);
      if (!head) return range;
      const std::string headText = lineText(context, head);
      return fileRule(workArea(headText.c_str(), headText.size()), false);
    }
    case InputRecord:
    case InputExternalRecord: return labelToken(0x36);
    case InputField:
    case InputExternalField: return labelToken(0x39);
    case InputRecordAndOr: return labelToken(0x37);
    case OutputRecord:
    case OutputRecordAddDel: return labelToken(0x3E);
    case OutputField: return labelToken(0x40);
    case OutputRecordAndOr: return labelToken(0x3F);
    default: return labelToken(kHelpColumns[layout].defaultLabel);
  }
}

}  // namespace rpgparser
