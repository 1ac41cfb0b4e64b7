// Token files: script to file to the table a plug-in loads, and files that
// are damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "editor/editorutil.h"
#include "editor/lsxfile.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/process.h"
#include "platform/win/scriptlexer.h"

namespace {

// Values are handed out in script order, and labels take their share: CHAIN is 1, EVAL is 2, LABEL
// 1 uses 3, so DSPLY is 4. Moving or adding a line in the TOKENS block shifts the values the tests
// below expect.
const char* const kScript = R"(# RPG words
TOKENS {
  CASESENSITIVE 0
  TOKEN "CHAIN" 12001
  TOKEN "EVAL"  12002
  LABEL 1       25501     # sequence number column
  TOKEN "DSPLY" 0         # no help
  LABEL 3       25503
}
SECTION "Extra" {
  ITEM "Numbers" U16 1 0x102
  ITEM "Name" TEXT "RPGLE400"
  ITEM "Empty" BYTES
}
)";

// Reads the low byte first, so the bytes 02 01 give 0x102. Going byte by byte also means p needs
// no alignment.
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Loads the token table as the editor plug-ins do, item by item.
struct LoadedTable {
  // The table only points into the vectors below. They must live as long as it is queried and must
  // not be resized once it is filled; a copy of this object would still point into the original.
  LSXTOKENTABLE table{};
  std::vector<unsigned char*> byValue;
  std::vector<unsigned char> text, entries, help;
  std::vector<unsigned short> labels;

  explicit LoadedTable(LSXHANDLE h) {
    std::uint8_t sizes[8];
    EXPECT_NE(LSX_QueryData(h, "Tokens", "Sizes", sizes, 8), 0);
    // Sizes holds four 16-bit numbers. Used here are the count of values m, the count of entries n
    // and the highest label number l.
    const unsigned m = u16(sizes), n = u16(sizes + 2), l = u16(sizes + 6);
    std::vector<unsigned short> hashVals(n), index(n);
    entries.resize(16 * n);
    // Labels are looked up by their number, so there is a slot for each from 0 to l. The script's
    // highest label is 3, which makes four slots even though it defines only two labels.
    labels.resize(l + 1);
    EXPECT_NE(LSX_QueryData(h, "Tokens", "HashVals", hashVals.data(), 2 * n), 0);
    EXPECT_NE(LSX_QueryData(h, "Tokens", "Tbl", entries.data(), 16 * n), 0);
    EXPECT_NE(LSX_QueryData(h, "Tokens", "Index", index.data(), 2 * n), 0);
    unsigned short textLen = 0;
    EXPECT_NE(LSX_QueryData(h, "Tokens", "TextLen", &textLen, 2), 0);
    text.resize(textLen);
    EXPECT_NE(LSX_QueryData(h, "Tokens", "Text", text.data(), textLen), 0);
    EXPECT_NE(LSX_QueryData(h, "Tokens", "LabelHashVals", labels.data(), 2 * (l + 1)), 0);
    byValue.assign(m, nullptr);
    for (unsigned i = 0; i < n; ++i) {
      unsigned char* entry = &entries[16 * i];
      // Index gives each entry the offset of its word in the text block; 0xFFFF marks an entry
      // without a word, which gets a null pointer.
      char* p = index[i] == 0xFFFF ? nullptr : reinterpret_cast<char*>(text.data()) + index[i];
      // The start of the 16-byte entry has to hold a real pointer, which a file cannot carry, so
      // it is filled in after loading. It is copied bytewise because the entries lie in a plain
      // byte vector. The text must already have its final size here, or the pointers would dangle.
      std::memcpy(entry, &p, sizeof p);
      // Entries are stored in an order of their own; hashVals tells which value entry i belongs
      // to. That value must be below m, and a value no entry claims keeps its null pointer.
      byValue[hashVals[i]] = entry;
    }
    unsigned short helpCount = 0;
    EXPECT_NE(LSX_QueryData(h, "Help", "Num", &helpCount, 2), 0);
    help.resize(12 * helpCount);
    EXPECT_NE(LSX_QueryData(h, "Help", "Tbl", help.data(), static_cast<unsigned>(help.size())), 0);
    int cs = -1;
    EXPECT_NE(LSX_QueryData(h, "Help", "CaseSensitive", &cs, 4), 0);
    table = {byValue.data(), m, reinterpret_cast<char*>(text.data()), entries.data(), labels.data(),
             help.data(), helpCount, cs};
  }
  // The help panel of a token value.
  unsigned panel(long value) const {
    const unsigned char* entry = byValue.at(static_cast<std::size_t>(value));
    // Two steps: the 16-bit number at byte 10 of the entry is a row of the help table, and the
    // panel stands at byte 8 of that 12-byte row. Row 2, for example, is read at byte 32. The
    // value must have an entry, which -1 for an unknown word does not.
    return u16(&help.at(12 * u16(entry + 10) + 8));
  }
};

std::filesystem::path writeTokenFile(const std::filesystem::path& dir, const std::vector<std::uint8_t>& bytes,
                                     const char* name = "TEST400.LSX") {
  const auto file = dir / name;
  // Opening truncates, so calls with the same name replace the file. The temporary stream is
  // closed when the statement ends, and the path returned names a finished file.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
  return file;
}

}  // namespace

TEST(TokenFile, ScriptCompilesToATableThePluginsRead) {
  testsupport::TempDir dir("lsx");
  const auto file = writeTokenFile(dir.path(), lsx::encode(lsx::compileScript(kScript, "rpg.lsxs")));
  const LSXHANDLE h = LSX_Open(nullptr, file.c_str());
  ASSERT_NE(h, 0u);
  LoadedTable t(h);

  struct Case {
    const char* word;
    int length;
    long value;
    unsigned panel;
  };
  const Case cases[] = {
      {"CHAIN", 5, 1, 12001},  {"chain   ", 8, 1, 12001}, {"EVAL    ", 8, 2, 12002},
      {"DSPLY", 5, 4, 0},      {"EVALX", 5, -1, 0},       {"EVAL", 3, -1, 0},  // "EVA"
      {"        ", 8, -1, 0},  {"", 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // Blanks that pad the word are ignored, and case too, since the script sets CASESENSITIVE 0.
    // The length counts and not the string's end: "EVAL" with length 3 is looked up as EVA and not
    // found. The whole word must match, so EVALX does not find EVAL.
    const long v = LSX_QueryTokenTable(&t.table, c.word, c.length);
    EXPECT_EQ(v, c.value);
    if (v > 0) {
      EXPECT_EQ(t.panel(v), c.panel);
    }
  }
  // Labels lead to their token value and its help; unused labels to value 0.
  ASSERT_EQ(t.labels.size(), 4u);
  EXPECT_EQ(t.panel(t.labels[1]), 25501u);
  EXPECT_EQ(t.panel(t.labels[3]), 25503u);
  EXPECT_EQ(t.labels[2], 0);
  EXPECT_EQ(t.panel(0), 0u);

  // Other sections, a short buffer, missing items.
  std::uint8_t numbers[4];
  // The result is the number of bytes copied: two U16 values make 4. Section and item names are
  // found without regard to case.
  EXPECT_EQ(LSX_QueryData(h, "extra", "NUMBERS", numbers, 4), 4);
  EXPECT_EQ(u16(numbers + 2), 0x102);
  char name[4];
  // The item has eight characters but the buffer four, so the first four are copied and no
  // terminating null is added.
  EXPECT_EQ(LSX_QueryData(h, "Extra", "Name", name, 4), 4);
  EXPECT_EQ(std::string(name, 4), "RPGL");
  // An empty item still answers with something other than 0, which sets it apart from a missing
  // one.
  EXPECT_NE(LSX_QueryData(h, "Extra", "Empty", nullptr, 0), 0);
  EXPECT_EQ(LSX_QueryData(h, "Extra", "Missing", name, 4), 0);
  EXPECT_EQ(LSX_QueryData(h, "Nowhere", "Name", name, 4), 0);

  // Here 0 means success, the reverse of LSX_QueryData, where 0 means nothing was read.
  EXPECT_EQ(LSX_Close(h), 0);
  EXPECT_EQ(LSX_QueryData(h, "Extra", "Name", name, 4), 0);  // a closed handle reads nothing
  EXPECT_NE(LSX_Close(h), 0);
}

TEST(TokenFile, CaseSensitiveTablesCompareCase) {
  testsupport::TempDir dir("lsx");
  const auto file = writeTokenFile(
      dir.path(), lsx::encode(lsx::compileScript("TOKENS { CASESENSITIVE 1 TOKEN \"Eval\" 1 TOKEN \"EVAL\" 2 }", "s")));
  const LSXHANDLE h = LSX_Open(nullptr, file.c_str());
  ASSERT_NE(h, 0u);
  LoadedTable t(h);
  // With case respected, Eval and EVAL are two tokens with values of their own, and a spelling
  // that is neither finds nothing.
  EXPECT_EQ(LSX_QueryTokenTable(&t.table, "Eval", 4), 1);
  EXPECT_EQ(LSX_QueryTokenTable(&t.table, "EVAL", 4), 2);
  EXPECT_EQ(LSX_QueryTokenTable(&t.table, "eval", 4), -1);
  LSX_Close(h);
}

TEST(TokenFile, DamagedFilesAreRefusedWithTheirPlace) {
  const std::vector<std::uint8_t> good = lsx::encode(lsx::compileScript(kScript, "rpg.lsxs"));
  struct Case {
    const char* what;
    // Takes the bytes by value, so each case damages a copy and the good file stays whole for the
    // next.
    std::vector<std::uint8_t> (*damage)(std::vector<std::uint8_t>);
    const char* error;
  };
  const Case cases[] = {
      {"empty", [](std::vector<std::uint8_t>) { return std::vector<std::uint8_t>(); },
       "offset 0: the file ends inside the header"},
      {"not a token file", [](std::vector<std::uint8_t> b) { b[0] = 'X'; return b; }, "offset 0: not a token file"},
      {"unknown version", [](std::vector<std::uint8_t> b) { b[4] = 9; return b; }, "offset 4: version 9 is not known"},
      {"cut short", [](std::vector<std::uint8_t> b) { b.resize(b.size() - 3); return b; }, "offset 8: the file has"},
      {"a changed byte", [](std::vector<std::uint8_t> b) { b[40] ^= 0x55; return b; },
       "offset 12: the checksum does not match"},
  };
  testsupport::TempDir dir("lsx");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> bytes = c.damage(good);
    // The same bytes go both ways: decode throws an error that names the file and the offset,
    // while LSX_Open, which a plug-in calls, just returns 0. The shortened file is reported by its
    // size at offset 8, not by its checksum.
    const std::string error = testsupport::errorOf<plat::Error>([&] { lsx::decode(bytes, "T.LSX"); });
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(error.rfind("T.LSX: ", 0), 0u) << error;
    EXPECT_EQ(LSX_Open(nullptr, writeTokenFile(dir.path(), bytes).c_str()), 0u);
  }
  EXPECT_EQ(LSX_Open(nullptr, (dir.path() / "MISSING.LSX").c_str()), 0u);
  EXPECT_EQ(LSX_Open(nullptr, "NOSUCHTOKENFILE.LSX"), 0u);

  // Names are unique without case, whatever wrote the file.
  lsx::LsxFile twice{{"A", {{"x", {1}}}}, {"a", {}}};
  // encode writes the two sections as they are, so finding the clash between A and a is left to
  // decode.
  EXPECT_NE(testsupport::errorOf<plat::Error>([&] { lsx::decode(lsx::encode(twice), "T.LSX"); })
                .find("offset 27: section a appears twice"),
            std::string::npos);
}

TEST(TokenFile, ScriptErrorsNameTheLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  // For a duplicate the line named is that of the second definition. TOKENS itself makes a section
  // called Tokens, which is why it clashes with a SECTION of that name.
  const Case cases[] = {
      {"TOKENS {\n TOKEN \"A\" 1\n TOKEN \"a\" 2\n}", "s.lsxs:3: token \"a\" is defined twice"},
      {"TOKENS {\n LABEL 1 1\n LABEL 1 2\n}", "s.lsxs:3: label 1 is defined twice"},
      {"TOKENS {\n TOKEN \"A\" 70000\n}", "s.lsxs:2: a help panel must lie between 0 and 65535"},
      {"TOKENS {\n TOKEN \"A\" 1\n", "the TOKENS block has no closing }"},
      {"TOKENS {\n WORD \"A\"\n}", "s.lsxs:2: TOKEN, LABEL or CASESENSITIVE expected, not WORD"},
      {"SECTION \"S\" { ITEM \"I\" U16 65536 }", "s.lsxs:1: a U16 value must lie between"},
      {"SECTION \"S\" { ITEM \"I\" FLOAT 1 }", "U16, U32, TEXT or BYTES expected, not FLOAT"},
      {"SECTION \"S\" { ITEM \"I\" TEXT \"a\" ITEM \"i\" TEXT \"b\" }", "item i is defined twice"},
      {"SECTION \"Tokens\" { }\nTOKENS { }", "s.lsxs:2: section Tokens is defined twice"},
      {"STRINGTABLE { }", "s.lsxs:1: TOKENS or SECTION expected, not STRINGTABLE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string error = testsupport::errorOf<plat::ScriptError>([&] { lsx::compileScript(c.script, "s.lsxs"); });
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(TokenFile, CompilerProgramWritesListsAndRefuses) {
  testsupport::TempDir dir("lsxcomp");
  auto run = [&](const std::vector<std::string>& args, std::string& out) {
    plat::ProcessOptions options;
    options.redirectOutput = true;
    options.errorToOutput = true;
    plat::Process p = plat::Process::start(LSXCOMP, args, options);
    // The output is read to its end before waiting: a child that fills the pipe would otherwise
    // block while this side waits for it to exit. Its error output is in the same stream.
    out = p.output().readAll();
    return p.wait().value_or(-1);
  };
  const auto script = dir.path() / "rpg.lsxs";
  std::ofstream(script) << kScript;
  const auto file = dir.path() / "RPGLE400.LSX";
  std::string out;
  ASSERT_EQ(run({script.string(), "-o", file.string()}, out), 0) << out;
  EXPECT_EQ(run({"--list", file.string()}, out), 0);
  EXPECT_NE(out.find("[Tokens]\n  Sizes: 8 bytes\n"), std::string::npos) << out;
  EXPECT_NE(out.find("[Extra]"), std::string::npos);

  // A faulty script leaves the good file in place.
  std::ofstream(script) << "TOKENS {\n TOKEN \"A\" 1\n TOKEN \"A\" 2\n}\n";
  EXPECT_EQ(run({script.string(), "-o", file.string()}, out), 1);
  EXPECT_NE(out.find(script.string() + ":3: token \"A\" is defined twice"), std::string::npos) << out;
  // The listing still succeeds, so the failed run has neither emptied nor half overwritten the
  // earlier output.
  EXPECT_EQ(run({"--list", file.string()}, out), 0);
  // A damaged file is named with the place of the damage.
  std::ofstream(file, std::ios::binary | std::ios::app) << "x";
  // The byte appended at the end makes the file longer than its header says, which the size check
  // at offset 8 reports.
  EXPECT_EQ(run({"--list", file.string()}, out), 1);
  EXPECT_NE(out.find("offset 8: the file has"), std::string::npos) << out;
  EXPECT_EQ(run({}, out), 2);

  // A wrong command line says what is wrong; the script is never the output.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string first;  // the first line of what it says
  };
  // Status 2 stands for a wrong command line, 1 for a refused run and 0 for success, help
  // included. The script still holds the duplicate token here, so the last case also shows that
  // the output name is checked before any script error is reported.
  const Case cases[] = {
      {{}, 2, "lsxcomp: no script given"},
      {{"--help"}, 0, "usage: lsxcomp SCRIPT -o FILE.LSX   compile a token-file script"},
      {{script.string(), "-x"}, 2, "lsxcomp: unknown option -x"},
      {{script.string()}, 2, "lsxcomp: no output given (-o FILE.LSX)"},
      {{script.string(), "-o"}, 2, "lsxcomp: -o needs a file name"},
      {{script.string(), "other", "-o", file.string()}, 2, "lsxcomp: one script only: other"},
      {{"--list", file.string(), "-o", file.string()}, 2, "lsxcomp: --list takes a token file and nothing else"},
      {{script.string(), "-o", script.string()}, 1, "lsxcomp: " + script.string() + ": the output would replace the script"},
  };
  const std::string before = testsupport::readFile(script);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    EXPECT_EQ(run(c.args, out), c.status);
    EXPECT_EQ(out.substr(0, out.find('\n')), c.first);
  }
  EXPECT_EQ(testsupport::readFile(script), before);
}
