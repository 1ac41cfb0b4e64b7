// Token files: encoding, decoding with every length checked, and the
// script compiler.
#include "editor/lsxfile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "platform/win/scriptlexer.h"

namespace lsx {

namespace {

constexpr char kMagic[4] = {'O', 'S', 'L', 'X'};
constexpr std::uint16_t kVersion = 1;
// The mark, two u16 and two u32 give 4 + 2 + 2 + 4 + 4. The offsets 8 and 12 that encode patches
// and the order of reads in decode depend on this layout.
constexpr std::size_t kHeaderSize = 16;

// Table-driven CRC, one look-up a byte. It starts from all ones and inverts at the end, so no
// input gives 0xFFFFFFFF ^ 0xFFFFFFFF = 0; that is the checksum of a token file without sections.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      // Eight shifts, one for each bit, low bit first. Entry 128 shifts down to 1 in seven steps,
      // and the eighth makes it 0xEDB88320.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Low byte first: 0x1234 is stored as 34 12. Bits above the sixteenth are dropped silently, so a
// caller has to check the range before it gets here.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
// Overwrites four bytes that must already be in the vector; it does not make it longer.
void set32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Folds names for comparing. The cast matters: toupper is undefined for a negative char, which a
// byte above 127 is where char is signed.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The length goes into one byte, hence the limit of 255. An empty name is refused here because
// decode refuses it too.
void putName(std::vector<std::uint8_t>& out, const std::string& name) {
  if (name.empty() || name.size() > 255) throw plat::Error("token file: name \"" + name + "\" must have 1 to 255 characters");
  out.push_back(static_cast<std::uint8_t>(name.size()));
  out.insert(out.end(), name.begin(), name.end());
}

// Reads the bytes in order and reports where a read would run past the end.
class Reader {
public:
  // Keeps a reference to the bytes, not a copy, so the vector must outlive the reader. The name is
  // copied and opens every error message.
  Reader(const std::vector<std::uint8_t>& bytes, const std::string& name) : b_(bytes), name_(name) {}
  [[noreturn]] void fail(std::size_t at, const std::string& why) const {
    throw plat::Error(name_ + ": offset " + std::to_string(at) + ": " + why);
  }
  // Must run before each read. It compares n with what is left instead of computing pos_ + n,
  // which could wrap for a large n. The subtraction cannot wrap, since pos_ moves only after a
  // check has passed.
  void need(std::size_t n, const char* what) const {
    if (n > b_.size() - pos_) fail(pos_, std::string("the file ends inside ") + what);
  }
  std::uint32_t u8(const char* what) {
    need(1, what);
    return b_[pos_++];
  }
  std::uint32_t u16(const char* what) {
    need(2, what);
    const std::uint32_t v = b_[pos_] | (b_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  std::uint32_t u32(const char* what) {
    need(4, what);
    std::uint32_t v = 0;
    // From the highest byte down: 78 56 34 12 becomes 0x12345678.
    for (int i = 3; i >= 0; --i) v = (v << 8) | b_[pos_ + i];
    pos_ += 4;
    return v;
  }
  std::string name(const char* what) {
    // The offset of the length byte is kept, because u8 moves pos_ on and an empty name would
    // otherwise be reported one byte too late.
    const std::size_t at = pos_;
    const std::uint32_t n = u8(what);
    if (n == 0) fail(at, std::string("empty ") + what);
    need(n, what);
    std::string s(b_.begin() + pos_, b_.begin() + pos_ + n);
    pos_ += n;
    return s;
  }
  std::vector<std::uint8_t> bytes(std::uint32_t n, const char* what) {
    // Checked before the vector is made, so a damaged length of several gigabytes ends in an error
    // and not in a huge allocation.
    need(n, what);
    std::vector<std::uint8_t> v(b_.begin() + pos_, b_.begin() + pos_ + n);
    pos_ += n;
    return v;
  }
  std::size_t pos() const { return pos_; }

private:
  const std::vector<std::uint8_t>& b_;
  std::string name_;
  std::size_t pos_ = 0;
};

}  // namespace

// Writes front to back and then fills in the two header fields that depend on the finished bytes.
// Names should be unique without case before they come here, since decode rejects a file in which
// two match.
std::vector<std::uint8_t> encode(const LsxFile& file) {
  if (file.size() > 0xFFFF) throw plat::Error("token file: more than 65535 sections");
  std::vector<std::uint8_t> out(kMagic, kMagic + 4);
  put16(out, kVersion);
  put16(out, static_cast<std::uint32_t>(file.size()));
  // Room for the size and the checksum, set below once the sections are written.
  put32(out, 0);
  put32(out, 0);
  for (const Section& s : file) {
    putName(out, s.name);
    if (s.items.size() > 0xFFFF) throw plat::Error("token file: section " + s.name + " has more than 65535 items");
    put16(out, static_cast<std::uint32_t>(s.items.size()));
    for (const Item& i : s.items) {
      putName(out, i.name);
      put32(out, static_cast<std::uint32_t>(i.data.size()));
      out.insert(out.end(), i.data.begin(), i.data.end());
    }
  }
  set32(out, 8, static_cast<std::uint32_t>(out.size()));
  // Starts behind the header, so the size and the checksum itself do not enter into it.
  set32(out, 12, crc32(out.data() + kHeaderSize, out.size() - kHeaderSize));
  return out;
}

// Checks the header completely before it looks at a section, then reads the sections in one pass.
// Any failure throws, so a caller gets the whole file or nothing.
LsxFile decode(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  Reader r(bytes, name);
  // The lines below also read the bytes directly, past the reader's own checks, and subtract
  // kHeaderSize from the size; both need at least 16 bytes.
  r.need(kHeaderSize, "the header");
  if (!std::equal(kMagic, kMagic + 4, bytes.begin())) r.fail(0, "not a token file (no \"OSLX\" mark)");
  // Just steps over the mark that was compared above; the copy is dropped.
  r.bytes(4, "the header");
  const std::uint32_t version = r.u16("the header");
  if (version != kVersion) r.fail(4, "version " + std::to_string(version) + " is not known");
  const std::uint32_t sections = r.u16("the header");
  const std::uint32_t size = r.u32("the header");
  // Tested before the checksum, so a file that was cut short is reported with both sizes and not
  // as a checksum error.
  if (size != bytes.size())
    r.fail(8, "the file has " + std::to_string(bytes.size()) + " bytes, its header says " + std::to_string(size));
  const std::uint32_t crc = r.u32("the header");
  if (crc != crc32(bytes.data() + kHeaderSize, bytes.size() - kHeaderSize)) r.fail(12, "the checksum does not match");

  LsxFile file;
  std::set<std::string> sectionNames;
  for (std::uint32_t s = 0; s < sections; ++s) {
    // Taken before the name is read, so the message for a duplicate points at the start of the
    // entry.
    const std::size_t at = r.pos();
    Section sec;
    sec.name = r.name("a section name");
    // The set holds folded names: "Help" and "HELP" clash, while sec.name keeps its spelling.
    if (!sectionNames.insert(upper(sec.name)).second) r.fail(at, "section " + sec.name + " appears twice");
    const std::uint32_t items = r.u16("a section");
    std::set<std::string> itemNames;
    for (std::uint32_t i = 0; i < items; ++i) {
      const std::size_t itemAt = r.pos();
      Item item;
      item.name = r.name("an item name");
      if (!itemNames.insert(upper(item.name)).second)
        r.fail(itemAt, "item " + sec.name + "/" + item.name + " appears twice");
      const std::uint32_t length = r.u32("an item");
      item.data = r.bytes(length, "an item's data");
      sec.items.push_back(std::move(item));
    }
    file.push_back(std::move(sec));
  }
  // The checksum covers trailing bytes too and would accept them, so leftovers need a test of
  // their own.
  if (r.pos() != bytes.size()) r.fail(r.pos(), "bytes after the last section");
  return file;
}

LsxFile readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw plat::Error(path.string() + ": cannot be opened");
  // The stream-buffer iterators take the bytes as they are, white space included. Without the
  // extra parentheses the line would declare a function.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw plat::Error(path.string() + ": cannot be read");
  return decode(bytes, path.string());
}

// Returns a pointer into the file passed in, good until its sections or items are changed or
// destroyed, and null when nothing matches.
const Item* findItem(const LsxFile& file, const std::string& section, const std::string& item) {
  for (const Section& s : file)
    if (upper(s.name) == upper(section))
      for (const Item& i : s.items)
        if (upper(i.name) == upper(item)) return &i;
  return nullptr;
}

// ---------------------------------------------------------------------------
// The script compiler

namespace {

// One TOKEN or LABEL line. The empty word is what tells a label from a token, so the parser must
// refuse empty token texts. The line is kept for errors found after the block was read.
struct TokenRow {
  std::string word;  // empty for a label
  std::uint32_t label = 0;
  std::uint32_t panel = 0;
  int line = 0;
};

std::vector<std::uint8_t> u16s(const std::vector<std::uint32_t>& values) {
  std::vector<std::uint8_t> out;
  for (std::uint32_t v : values) put16(out, v);
  return out;
}

// Builds tables that share one index, the token value: row 0 becomes value 1, and slot 0 stands
// for no token. With TOKEN "CHAIN" 12001 and LABEL 1 25501, n is 3, Text is the 6 bytes of CHAIN
// and its NUL, Index is 0xFFFF, 0, 0xFFFF, LabelHashVals is 0, 2, and Help has 3 entries.
void addTokenSections(LsxFile& file, const std::vector<TokenRow>& rows, bool caseSensitive,
                      plat::ScriptLexer& lex) {
  const std::uint32_t n = static_cast<std::uint32_t>(rows.size()) + 1;  // value 0: no token
  if (n > 0xFFFE) lex.failHere("too many tokens");
  std::vector<std::uint8_t> text;
  std::vector<std::uint32_t> index{0xFFFF}, hashVals{0};
  std::vector<std::uint8_t> tbl(16, 0);
  std::vector<std::uint8_t> help(12, 0);  // help entry 0: no panel
  std::uint32_t highestLabel = 0;
  std::map<std::uint32_t, std::uint32_t> labelValue;
  for (std::uint32_t v = 1; v < n; ++v) {
    const TokenRow& row = rows[v - 1];
    hashVals.push_back(v);
    std::vector<std::uint8_t> entry(16, 0);
    if (row.word.empty()) {
      index.push_back(0xFFFF);
      labelValue[row.label] = v;
      highestLabel = std::max(highestLabel, row.label);
    } else {
      // The extra 1 is the NUL. The limit also keeps every text offset below 0xFFFF, which in
      // Index means that the value has no text.
      if (text.size() + row.word.size() + 1 > 0xFFFF) lex.fail(row.line, "the token texts exceed 65535 bytes");
      index.push_back(static_cast<std::uint32_t>(text.size()));
      text.insert(text.end(), row.word.begin(), row.word.end());
      text.push_back(0);
      // The length without the NUL, low byte first.
      entry[8] = static_cast<std::uint8_t>(row.word.size());
      entry[9] = static_cast<std::uint8_t>(row.word.size() >> 8);
    }
    std::uint32_t helpIndex = 0;
    if (row.panel != 0) {
      // The number of entries so far is the index of the one appended next: the first panel finds
      // 12 bytes and gets 12 / 12 = 1.
      helpIndex = static_cast<std::uint32_t>(help.size() / 12);
      std::vector<std::uint8_t> h(12, 0);
      h[8] = static_cast<std::uint8_t>(row.panel);
      h[9] = static_cast<std::uint8_t>(row.panel >> 8);
      help.insert(help.end(), h.begin(), h.end());
    }
    entry[10] = static_cast<std::uint8_t>(helpIndex);
    entry[11] = static_cast<std::uint8_t>(helpIndex >> 8);
    tbl.insert(tbl.end(), entry.begin(), entry.end());
  }
  // Dense from 0 to the highest label, with 0 for numbers not defined. A lone LABEL 3 as the first
  // row gives 0, 0, 0, 1; a block without labels gives a single 0.
  std::vector<std::uint32_t> labels(highestLabel + 1, 0);
  for (auto [label, value] : labelValue) labels[label] = value;

  Section tokens{"Tokens", {}};
  tokens.items.push_back({"Sizes", u16s({n, n, 0, highestLabel})});
  tokens.items.push_back({"HashVals", u16s(hashVals)});
  tokens.items.push_back({"Tbl", tbl});
  tokens.items.push_back({"Index", u16s(index)});
  tokens.items.push_back({"TextLen", u16s({static_cast<std::uint32_t>(text.size())})});
  tokens.items.push_back({"Text", text});
  tokens.items.push_back({"LabelHashVals", u16s(labels)});
  Section helpSection{"Help", {}};
  helpSection.items.push_back({"Num", u16s({static_cast<std::uint32_t>(help.size() / 12)})});
  helpSection.items.push_back({"Tbl", help});
  std::vector<std::uint8_t> cs;
  put32(cs, caseSensitive ? 1 : 0);
  helpSection.items.push_back({"CaseSensitive", cs});
  file.push_back(std::move(tokens));
  file.push_back(std::move(helpSection));
}

// Tests the 64-bit value before narrowing it, so -1 or 0x100000000 is an error and does not wrap
// into range. The line is taken first, because reading the number moves the lexer on.
std::uint32_t numberIn(plat::ScriptLexer& lex, const char* what, std::int64_t low, std::int64_t high) {
  const int line = lex.peek().line;
  const std::int64_t v = lex.expectNumber(what);
  if (v < low || v > high)
    lex.fail(line, std::string(what) + " must lie between " + std::to_string(low) + " and " + std::to_string(high));
  return static_cast<std::uint32_t>(v);
}

}  // namespace

// One pass over the script, block by block; sections come out in the order written. The keywords
// match in any case because they are folded before they are compared.
LsxFile compileScript(const std::string& source, const std::string& fileName) {
  plat::ScriptLexer lex(source, fileName);
  LsxFile file;
  std::set<std::string> sections;
  auto newSection = [&](const std::string& name, int line) {
    if (name.empty() || name.size() > 255) lex.fail(line, "a section name must have 1 to 255 characters");
    if (!sections.insert(upper(name)).second) lex.fail(line, "section " + name + " is defined twice");
  };
  while (!lex.atEnd()) {
    const int line = lex.peek().line;
    const std::string kind = upper(lex.expectWord("TOKENS or SECTION"));
    if (kind == "TOKENS") {
      // A TOKENS block claims both names at once, so a second block, or a SECTION "Help" before or
      // after it, is reported as a duplicate.
      newSection("Tokens", line);
      newSection("Help", line);
      lex.expectPunct('{');
      std::vector<TokenRow> rows;
      std::set<std::string> words;
      std::set<std::uint32_t> labels;
      bool caseSensitive = false;
      while (!lex.accept('}')) {
        // Without this test a missing brace would be reported as a missing keyword.
        if (lex.atEnd()) lex.failHere("the TOKENS block has no closing }");
        const int rowLine = lex.peek().line;
        const std::string what = upper(lex.expectWord("TOKEN, LABEL or CASESENSITIVE"));
        if (what == "CASESENSITIVE") {
          // May stand anywhere in the block, and a later one replaces an earlier one. That is why
          // duplicate words are looked for after the closing brace.
          caseSensitive = numberIn(lex, "CASESENSITIVE", 0, 1) != 0;
        } else if (what == "TOKEN") {
          TokenRow row;
          row.line = rowLine;
          row.word = lex.expectString("the token's text");
          if (row.word.empty() || row.word.size() > 255) lex.fail(rowLine, "a token has 1 to 255 characters");
          // Texts are stored with a NUL behind them, so one inside would cut the token short.
          if (row.word.find('\0') != std::string::npos) lex.fail(rowLine, "a token holds no NUL");
          row.panel = numberIn(lex, "a help panel", 0, 0xFFFF);
          rows.push_back(row);
        } else if (what == "LABEL") {
          TokenRow row;
          row.line = rowLine;
          row.label = numberIn(lex, "a label number", 0, 0xFFFE);
          if (!labels.insert(row.label).second) lex.fail(rowLine, "label " + std::to_string(row.label) + " is defined twice");
          row.panel = numberIn(lex, "a help panel", 0, 0xFFFF);
          rows.push_back(row);
        } else {
          lex.fail(rowLine, "TOKEN, LABEL or CASESENSITIVE expected, not " + what);
        }
      }
      // Words are unique as the look-up compares them.
      for (const TokenRow& row : rows)
        if (!row.word.empty() && !words.insert(caseSensitive ? row.word : upper(row.word)).second)
          lex.fail(row.line, "token \"" + row.word + "\" is defined twice");
      addTokenSections(file, rows, caseSensitive, lex);
    } else if (kind == "SECTION") {
      Section sec;
      sec.name = lex.expectString("the section's name");
      newSection(sec.name, line);
      lex.expectPunct('{');
      std::set<std::string> items;
      while (!lex.accept('}')) {
        if (lex.atEnd()) lex.failHere("the SECTION block has no closing }");
        const int itemLine = lex.peek().line;
        if (upper(lex.expectWord("ITEM")) != "ITEM") lex.fail(itemLine, "ITEM expected");
        Item item;
        item.name = lex.expectString("the item's name");
        if (item.name.empty() || item.name.size() > 255) lex.fail(itemLine, "an item name has 1 to 255 characters");
        if (!items.insert(upper(item.name)).second) lex.fail(itemLine, "item " + item.name + " is defined twice");
        const std::string type = upper(lex.expectWord("U16, U32, TEXT or BYTES"));
        if (type == "TEXT") {
          const std::string t = lex.expectString("the item's text");
          // Stored as it is, with neither a NUL nor a length of its own.
          item.data.assign(t.begin(), t.end());
        } else if (type == "U16" || type == "U32" || type == "BYTES") {
          // Takes numbers until something else follows, so an item may be empty. U16 1 2 3 gives
          // the six bytes 01 00 02 00 03 00.
          while (lex.peek().kind == plat::Token::Number) {
            if (type == "U16")
              put16(item.data, numberIn(lex, "a U16 value", 0, 0xFFFF));
            else if (type == "U32")
              put32(item.data, numberIn(lex, "a U32 value", 0, 0xFFFFFFFFLL));
            else
              item.data.push_back(static_cast<std::uint8_t>(numberIn(lex, "a byte", 0, 255)));
          }
        } else {
          lex.fail(itemLine, "U16, U32, TEXT or BYTES expected, not " + type);
        }
        sec.items.push_back(std::move(item));
      }
      file.push_back(std::move(sec));
    } else {
      lex.fail(line, "TOKENS or SECTION expected, not " + kind);
    }
  }
  return file;
}

}  // namespace lsx
