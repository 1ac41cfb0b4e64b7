// A design saved after a change: the statements the user did not change keep
// their lines as they were read (columns, trailing blanks, comments among
// them, line ends, encoding), the changed one is written from the design.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/testsupport/corpus.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/formworkspace/sourcerequests.h"
#include "platform/testsupport/testsupport.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A design read from a source text of its own.
struct ReadDesign {
  ReadDesign(const fs::path& folder, const std::string& name, const std::string& text, src_typ type = SRC_DSPF) {
    source = folder / name;
    std::ofstream(source, std::ios::binary) << text;
    unsigned long rc = 0;
    char b1[260] = {}, b2[260] = {};
    file = SP_Crt(4u << 20, &rc, b1, b2, 0, 0, nullptr);
    SetFileType(file, type);
    file->fileType = static_cast<uint8_t>(type);
    read = ReadDDS(file, source.c_str(), nullptr, nullptr);
  }
  ~ReadDesign() { SP_Fre(file); }
  ReadDesign(const ReadDesign&) = delete;
  ReadDesign& operator=(const ReadDesign&) = delete;

  ND_Field* field(const char* name) const {
    for (ND_Record* r = file->firstRecord; r; r = r->next)
      for (ND_Field* f = r->recFields; f; f = f->next)
        if (std::string(f->fieldName) == name) return f;
    return nullptr;
  }
  // The saved source without the end marker of the designer's special
  // comments, which it writes into every source.
  std::string saved() const {
    const fs::path out = source.parent_path() / ("saved-" + source.filename().string());
    if (WorkspaceSave(file, out.c_str(), 0) != WS_RC_OK) return "(not saved)";
    std::string text = readAll(out);
    const std::size_t marker = text.find("     A*%%EC");
    if (marker != std::string::npos) text.erase(marker, text.find('\n', marker) + 1 - marker);
    return text;
  }

  fs::path source;
  ND_File* file = nullptr;
  int read = -1;
};

struct SourceImageTest : ::testing::Test {
  testsupport::UserDirs dirs{"wsimage"};
};

// Lines with the blanks to column 80 that many editors leave, a comment
// among a field's keyword lines, CR LF line ends.
const char* const kOrderScreen =
    "     A                                      DSPSIZ(24 80 *DS3)          \r\n"
    "     A          R ORDREC                                                \r\n"
    "     A* The order number                                                \r\n"
    "     A            ORDNO          7Y 0B  2 10                            \r\n"
    "     A                                      EDTCDE(Z)                   \r\n"
    "      * kept beside its field                                           \r\n"
    "     A                                      DSPATR(HI)                  \r\n"
    "\r\n"
    "     A            CUSTNO         5A  B  3 10                            \r\n"
    "     A  40                                  DSPATR(RI)                  \r\n"
    "     A                                  5  2'Total'                     \r\n";

TEST_F(SourceImageTest, AChangedFieldIsWrittenFromTheDesignAndItsNeighboursAsRead) {
  ReadDesign design(dirs.path(), "ORDSCR.dspf", kOrderScreen);
  ASSERT_EQ(design.read, 0);
  ND_Field* customer = design.field("CUSTNO");
  ASSERT_NE(customer, nullptr);
  customer->row[0] = 4;
  const std::string saved = design.saved();
  const std::string original = kOrderScreen;
  // Everything up to the changed field, and the constant after it, as read.
  const std::size_t changedAt = original.find("     A            CUSTNO");
  EXPECT_EQ(saved.substr(0, changedAt), original.substr(0, changedAt)) << saved;
  const std::string constant = "     A                                  5  2'Total'                     \r\n";
  EXPECT_EQ(saved.substr(saved.size() - constant.size()), constant);
  // The changed field in the design's form, with the source's line ends.
  EXPECT_NE(saved.find("     A            CUSTNO         5A  B  4 10\r\n"
                       "     A  40                                  DSPATR(RI)\r\n"),
            std::string::npos)
      << saved;
  EXPECT_EQ(saved.find("3 10"), std::string::npos);
  EXPECT_EQ(saved.find("\n\n"), std::string::npos) << "a line end without its CR";
}

TEST_F(SourceImageTest, ADeletedFieldTakesItsLinesAndNoOthers) {
  ReadDesign design(dirs.path(), "ORDSCR.dspf", kOrderScreen);
  ASSERT_EQ(design.read, 0);
  ND_Field* order = design.field("ORDNO");
  ASSERT_NE(order, nullptr);
  order->nodeFlags |= ND_DROPPED;
  const std::string saved = design.saved();
  EXPECT_EQ(saved.find("ORDNO"), std::string::npos);
  EXPECT_EQ(saved.find("The order number"), std::string::npos);
  const std::string original = kOrderScreen;
  EXPECT_NE(saved.find(original.substr(original.find("\r\n\r\n") + 2)), std::string::npos) << saved;
  EXPECT_EQ(saved.find(original.substr(0, original.find("     A* The order"))), 0u) << saved;
}

// A changed reference field keeps the length written with its "R": without
// its host the referenced field's length is not known.
TEST_F(SourceImageTest, AChangedReferenceFieldKeepsItsLength) {
  const std::string source =
      "     A                                      REF(FLGHT400/AGENTS)\n"
      "     A          R AGENTREC\n"
      "     A            AGNTNM    R   10   B  6 40REFFLD(AGENT_NAME)\n"
      "     A            AGNTNO    R        O  7 40REFFLD(AGENT_NO)\n";
  ReadDesign design(dirs.path(), "AGENTS.dspf", source);
  ASSERT_EQ(design.read, 0);
  for (const char* name : {"AGNTNM", "AGNTNO"}) {
    ND_Field* f = design.field(name);
    ASSERT_NE(f, nullptr) << name;
    f->col[0] = 41;
  }
  const std::string saved = design.saved();
  EXPECT_NE(saved.find("     A            AGNTNM    R   10   B  6 41REFFLD(AGENT_NAME)\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("     A            AGNTNO    R        O  7 41REFFLD(AGENT_NO)\n"), std::string::npos) << saved;
}

// A source that is not UTF-8 (Latin-1) stays in its encoding, a byte-order
// mark stays before a UTF-8 one, a last line without a line end stays so.
TEST_F(SourceImageTest, TheEncodingByteOrderMarkAndLastLineEndStay) {
  struct Case {
    const char* what;
    std::string text;
    std::string changedLine;  // the moved constant as saved
  };
  const Case cases[] = {
      {"Latin-1",
       "     A          R VATREC\n     A                                  2  2'Vat N\xB0'\n"
       "     A                                  3  2'Total'",
       "     A                                  2  3'Vat N\xB0'\n"},
      {"UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF     A          R VATREC\n     A                                  2  2'Vat N\xC2\xB0'\n"
       "     A                                  3  2'Total'",
       "     A                                  2  3'Vat N\xC2\xB0'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadDesign design(dirs.path(), "VAT.dspf", c.text);
    ASSERT_EQ(design.read, 0);
    EXPECT_EQ(design.saved(), c.text);
    ND_Field* constant = design.file->firstRecord->recFields;
    ASSERT_NE(constant, nullptr);
    constant->col[0] = 3;
    const std::string saved = design.saved();
    const std::size_t first = c.text.find('\n') + 1;
    EXPECT_EQ(saved.substr(0, first), c.text.substr(0, first));
    EXPECT_EQ(saved.substr(first, c.changedLine.size()), c.changedLine) << saved;
    EXPECT_EQ(saved.substr(first + c.changedLine.size()), c.text.substr(c.text.rfind('\n') + 1));
  }
}

// A changed record is written from the design: a mouse event and a command
// key that share their code in MOUBTN's values each keep their own name.
TEST_F(SourceImageTest, AChangedRecordKeepsItsMouseButtonKeys) {
  const std::string source =
      "     A          R MAP\n"
      "     A                                      MOUBTN(*ULD CA13)\n"
      "     A                                      MOUBTN(*SMP CF01)\n"
      "     A                                      CA13 CF01\n"
      "     A                                  1  2'Map'\n";
  ReadDesign design(dirs.path(), "MAP.dspf", source);
  ASSERT_EQ(design.read, 0);
  std::strcpy(design.file->firstRecord->recName, "MAP2");
  const std::string saved = design.saved();
  EXPECT_NE(saved.find("R MAP2                      MOUBTN(*ULD CA13)\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("     A                                      MOUBTN(*SMP CF01)\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("     A                                  1  2'Map'\n"), std::string::npos) << saved;
}

}  // namespace

// Text the workstation's code page cannot hold is read as "?"; a changed
// statement still writes what the user left of it as it was read.
TEST_F(SourceImageTest, AChangedStatementKeepsTheCharactersTheRecordsCannotHold) {
  const std::string source =
      "     A          R MENU\n"
      "     A                                      CA03(03 '\xE7\xB5\x82\xE4\xBA\x86')\n"
      "     A                                  1  2'\xE3\x83\xA1\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC ? x'\n";
  ReadDesign design(dirs.path(), "MENU.dspf", source);
  ASSERT_EQ(design.read, 0);
  ND_Record* menu = design.file->firstRecord;
  ASSERT_NE(menu, nullptr);
  std::strcpy(menu->recName, "MENU2");
  menu->recFields->col[0] = 3;
  const std::string saved = design.saved();
  EXPECT_EQ(saved,
            "     A          R MENU2                     CA03(03 '\xE7\xB5\x82\xE4\xBA\x86')\n"
            "     A                                  1  3'\xE3\x83\xA1\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC ? x'\n");
}

// Keywords the compiler refuses whole or in part (a bar code's QRCODE
// values, a literal that runs past column 80) stay as written when another
// part of their statement changes; one the user took away stays away.
TEST_F(SourceImageTest, AChangedStatementKeepsTheKeywordsTheCompilerRefused) {
  const fs::path corpus = fs::path(REAL_CORPUS_DIR) / "dds";
  if (!testsupport::haveRealCorpus(corpus)) return;
  auto lines = [](std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
  };
  struct Case {
    const char* what;
    const char* file;
    src_typ type;
    const char* field;  // its first field of that name ("" the first constant)
    void (*change)(ND_Field*);
    const char* kept;   // the statement as saved
  };
  const Case cases[] = {
      {"a bar code's values", "prtf/001_AFPPRTF.PRTF", SRC_PRTF, "QRDATA", [](ND_Field* f) { f->length = 107; },
       "     A            QRDATA       107O         BARCODE(QRCODE 1 *HRZ +\n"
       "     A                                      X'02' (*WIDTH .02) (*SWIDTH 0.8) +\n"
       "     A                                      (*QRCODE 6 1 *CONVERT(4) *TRIM))\n"
       "     A                                      POSITION(&B2Y &B2X)\n"},
      {"a bar code taken away", "prtf/001_AFPPRTF.PRTF", SRC_PRTF, "QRDATA",
       [](ND_Field* f) { f->fieldKeywords->nodeFlags |= ND_DROPPED; },
       "     A            QRDATA       106O         POSITION(&B2Y &B2X)\n"},
      {"a literal past column 80", "dspf/081_issue1382.dspf", SRC_DSPF, "", [](ND_Field* f) { f->col[1] = 3; },
       "     A                                  2  3'This text containt parentheses (Y/N)'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadDesign design(dirs.path(), fs::path(c.file).filename().string(), readAll(corpus / c.file), c.type);
    ASSERT_EQ(design.read, 0);
    ND_Field* f = design.field(c.field);
    ASSERT_NE(f, nullptr);
    c.change(f);
    const std::string saved = lines(design.saved());
    EXPECT_NE(saved.find(c.kept), std::string::npos) << saved;
  }

  // A host member's lines, numbered and dated, keep the keyword the same way.
  std::string numbered;
  for (const std::string& l : {std::string("     A          R BAR2"),
                               std::string("     A            QRDATA       106O         BARCODE(QRCODE 1 *HRZ +"),
                               std::string("     A                                      (*QRCODE 6 1 *CONVERT(4) *TRIM))"),
                               std::string("     A                                      POSITION(&B2Y &B2X)"),
                               std::string("     A            B2Y            5S 3P"),
                               std::string("     A            B2X            5S 3P")})
    numbered += "000100240101" + l + "\n";
  ReadDesign member(dirs.path(), "BAR2.prtf", numbered, SRC_PRTF);
  ASSERT_EQ(member.read, 0);
  ASSERT_NE(member.field("QRDATA"), nullptr);
  member.field("QRDATA")->length = 107;
  const fs::path out = dirs.path() / "BAR2-saved.prtf";
  ASSERT_EQ(WorkspaceSave(member.file, out.c_str(), 1), WS_RC_OK);
  const std::string saved = readAll(out);
  EXPECT_NE(saved.find("     A            QRDATA       107O         BARCODE(QRCODE 1 *HRZ +\n"), std::string::npos)
      << saved;
  const std::size_t kept = saved.find("     A                                      (*QRCODE 6 1 *CONVERT(4) *TRIM))\n");
  ASSERT_NE(kept, std::string::npos) << saved;
  ASSERT_GE(kept, 13u);
  EXPECT_EQ(saved[kept - 13], '\n') << "the kept line has its own sequence number and date:\n" << saved;
}

namespace {

// A printer POSITION read from the source is its own keyword (the compiler
// keeps it as an unknown one), its values of the kinds its page writes: a
// number or a field; a statement written again gives it back as read.
TEST_F(SourceImageTest, APrintedPositionIsReadAsItsOwnKeyword) {
  const std::string source =
      "     A          R LABEL\n"
      "     A            ADDR1         30A\n"
      "     A                                      POSITION(1.5 2.25)\n"
      "     A            ADDR2         30A\n"
      "     A                                      POSITION(&ROWAT &COLAT)\n"
      "     A            ROWAT          5S 3P\n"
      "     A            COLAT          5S 3P\n";
  ReadDesign design(dirs.path(), "LABEL.prtf", source, SRC_PRTF);
  ASSERT_EQ(design.read, 0);
  const struct {
    const char* field;
    const char* down;
    const char* across;
    int kind;
  } cases[] = {{"ADDR1", "1.5", "2.25", 89}, {"ADDR2", "&ROWAT", "&COLAT", 33}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    ND_Field* f = design.field(c.field);
    ASSERT_NE(f, nullptr);
    ND_Keyword* k = f->fieldKeywords;
    while (k && k->token != TK_PRTF_POSITION && k->token != TK_PRTF_UNKNOWN) k = k->next;
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->token, TK_PRTF_POSITION);
    ND_Parm* down = k->firstParm;
    ASSERT_NE(down, nullptr);
    ASSERT_NE(down->next, nullptr);
    EXPECT_EQ(std::string(down->parmValue.text, down->parmTextLength), c.down);
    EXPECT_EQ(std::string(down->next->parmValue.text, down->next->parmTextLength), c.across);
    EXPECT_EQ(int(down->parmType), c.kind);
    EXPECT_EQ(int(down->next->parmType), c.kind);
    f->length = 31;
  }
  const std::string saved = design.saved();
  EXPECT_NE(saved.find("ADDR1         31A         POSITION(1.5 2.25)\n"), std::string::npos)
      << saved;
  EXPECT_NE(saved.find("ADDR2         31A         POSITION(&ROWAT &COLAT)\n"), std::string::npos)
      << saved;
}

}  // namespace

namespace {

// Every field of a physical or logical file read from its source carries the
// kind its data type gives (a blank type is the file's default, packed with
// decimal positions, character without): the design pages, the paste and
// the properties pages tell fields apart by it, as they do a display
// file's.
TEST_F(SourceImageTest, DatabaseFieldsCarryTheKindOfTheirDataType) {
  struct Case {
    const char* field;
    uint8_t kind;
  };
  const std::string physical =
      "     A          R PFREC\n"
      "     A            CHR           10\n"
      "     A            PKDFLT         7  2\n"
      "     A            ALPHA         10A\n"
      "     A            ZONED          6S 0\n"
      "     A            PACKED         9P 2\n"
      "     A            BINARY         4B 0\n"
      "     A            SINGLE         8F 2\n"
      "     A            DOUBLE        15F 4       FLTPCN(*DOUBLE)\n"
      "     A            HEX            8H\n"
      "     A            DAY             L\n"
      "     A            TIME            T\n"
      "     A            STAMP           Z\n"
      "     A            GRAPH         10G\n"
      "     A            OPEN          10O\n"
      "     A          K ZONED\n";
  const Case physicalKinds[] = {{"CHR", FT_CHARACTER},     {"PKDFLT", FT_PACKED},  {"ALPHA", FT_CHARACTER},
                                {"ZONED", FT_ZONED},       {"PACKED", FT_PACKED},  {"BINARY", FT_BINARY},
                                {"SINGLE", FT_FLOAT_SINGLE}, {"DOUBLE", FT_FLOAT_DOUBLE}, {"HEX", FT_HEXADECIMAL},
                                {"DAY", FT_DATE},          {"TIME", FT_TIME},      {"STAMP", FT_TIMESTAMP},
                                {"GRAPH", FT_GRAPHIC},     {"OPEN", FT_DBCS_CAPABLE}};
  // A logical field that gives no type of its own, with no host to describe
  // it, is a character field until its based-on field is known.
  const std::string logical =
      "     A          R PFREC                     PFILE(CUST)\n"
      "     A            ALPHA\n"
      "     A            ZONED          6S 0\n"
      "     A            PACKED         9P 2\n"
      "     A            DAY             L\n"
      "     A          K ZONED\n";
  const Case logicalKinds[] = {{"ALPHA", FT_CHARACTER}, {"ZONED", FT_ZONED}, {"PACKED", FT_PACKED}, {"DAY", FT_DATE}};
  struct File {
    const char* name;
    const std::string& text;
    src_typ type;
    const Case* begin;
    const Case* end;
  };
  const File files[] = {{"CUST.pf", physical, SRC_PF, std::begin(physicalKinds), std::end(physicalKinds)},
                        {"CUSTL.lf", logical, SRC_LF, std::begin(logicalKinds), std::end(logicalKinds)}};
  for (const File& file : files) {
    SCOPED_TRACE(file.name);
    ReadDesign design(dirs.path(), file.name, file.text, file.type);
    ASSERT_EQ(design.read, 0);
    for (const Case* c = file.begin; c != file.end; ++c) {
      SCOPED_TRACE(c->field);
      ND_Field* f = design.field(c->field);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->fieldKind, c->kind);
    }
  }
}

}  // namespace
