// Checks over many statements (a marked block, the whole member): every
// statement is read with its continuation lines whether it is the first of
// the run or a later one, so valid members stay clean and a fault on a
// continuation line shows once, on that line.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "rpg/rpgparser/tests/parserfixture.h"

using editor::View;

namespace {

using Lines = std::vector<std::string>;

Lines readMember(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  Lines lines;
  for (std::string l; std::getline(in, l);) {
    // A member on the host has no byte-order mark; a PC copy may.
    if (lines.empty() && l.rfind("\xEF\xBB\xBF", 0) == 0) l.erase(0, 3);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

std::string shown(const std::vector<editor::MessageInfo>& messages, const Lines& lines) {
  std::ostringstream out;
  for (const auto& m : messages) {
    out << "  " << m.line << " " << m.id << " " << m.text;
    if (m.line >= 1 && m.line <= static_cast<long>(lines.size())) out << "  [" << lines[m.line - 1] << "]";
    out << "\n";
  }
  return out.str();
}

}  // namespace

class RangeCheckTest : public RpgParserTest {
protected:
  // The user marks every line of the member as a block and asks for its check.
  void checkAllLinesAsBlock(View* v) {
    const long count = static_cast<long>(v->doc->textLines().size());
    v->column = 1;
    ASSERT_EQ(ed().execute(v, v->doc->textLine(1), "BLOCK MARK STREAM"), 0);
    v->column = 2;
    ASSERT_EQ(ed().execute(v, v->doc->textLine(count), "BLOCK MARK STREAM"), 0);
    ASSERT_EQ(v->selFirst, v->doc->textLine(1));
    ASSERT_EQ(v->selLast, v->doc->textLine(count));
    run(v, "S", v->doc->textLine(1));
  }
};

TEST_F(RangeCheckTest, TheValidCorpusGivesNoMessageCheckedWholeOrAsABlock) {
  std::size_t members = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(RPG_CORPUS_DIR)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".rpgle" && ext != ".sqlrpgle")) continue;
    ++members;
    const Lines lines = readMember(entry.path());
    View* v = open(lines, "RPGLE400", entry.path().string());
    ASSERT_NE(v->doc->plugin, nullptr) << v->messageLine;
    run(v, "W", v->doc->textLine(1));
    EXPECT_TRUE(ed().messages(v).empty())
        << entry.path().filename() << ", whole member:\n" << shown(ed().messages(v), lines);
    checkAllLinesAsBlock(v);
    EXPECT_TRUE(ed().messages(v).empty())
        << entry.path().filename() << ", all lines as a block:\n" << shown(ed().messages(v), lines);
    ed().closeAll();
  }
  EXPECT_GT(members, 30u);
}

// A valid statement first, so that the statement with the fault is a later
// one of the run; the fault sits on a continuation line of its statement.
TEST_F(RangeCheckTest, AFaultOnAContinuationLineShowsOnceOnThatLine) {
  const std::string first = rpg({{6, "H"}, {7, "DATEDIT(*YMD)"}});
  struct Case {
    const char* what;
    Lines lines;
    long faultLine;
  };
  const std::vector<Case> cases = {
      {"D keywords continued",
       {first, rpg({{6, "D"}, {7, "Totals"}, {24, "S"}, {38, "11P 2"}, {44, "DIM(12)"}}),
        rpg({{6, "D"}, {44, "INZ(0) NOSUCHWORD"}}), rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}})},
       3},
      {"D long name, its definition on the next line",
       {first, rpg({{6, "D"}, {7, "CustomerAccountBalance..."}}),
        rpg({{6, "D"}, {24, "S"}, {38, "11P 2"}, {44, "NOSUCHWORD"}}),
        rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}})},
       3},
      {"D long name over three lines",
       {first, rpg({{6, "D"}, {7, "Customer..."}}), rpg({{6, "D"}, {9, "AccountBalance..."}}),
        rpg({{6, "D"}, {24, "S"}, {38, "11P 2"}, {44, "NOSUCHWORD"}}),
        rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}})},
       4},
      {"F keywords continued",
       {first, rpg({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}}),
        rpg({{6, "F"}, {44, "INFDS(CustInfo)"}}), rpg({{6, "F"}, {44, "NOSUCHWORD"}}),
        rpg({{6, "D"}, {7, "CustInfo"}, {24, "DS"}}), rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}})},
       4},
      {"C extended factor 2 continued",
       {first, rpg({{6, "D"}, {7, "Total"}, {24, "S"}, {38, "11P 2"}}),
        rpg({{6, "C"}, {26, "EVAL"}, {36, "Total = Total +"}}), rpg({{6, "C"}, {36, "(Total * 2"}}),
        rpg({{6, "C"}, {36, "+ ) * 3"}}), rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}})},
       5},
      // Free-form text is no statement of its own to the checker: the run
      // passes over the block's lines and goes on after it.
      {"free-form statements over lines, then a continued expression",
       {first, rpg({{6, "D"}, {7, "Total"}, {24, "S"}, {38, "11P 2"}}), rpg({{7, "/FREE"}}),
        rpg({{8, "Total = Total"}}), rpg({{10, "+ 1;"}}), rpg({{8, "IF Total > 0"}}), rpg({{10, "AND Total < 9;"}}),
        rpg({{10, "Total = 0;"}}), rpg({{8, "ENDIF;"}}), rpg({{7, "/END-FREE"}}),
        rpg({{6, "C"}, {26, "EVAL"}, {36, "Total = Total +"}}), rpg({{6, "C"}, {36, "* 2"}}),
        rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}})},
       12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View* v = open(c.lines);
    checkAllLinesAsBlock(v);
    const std::vector<editor::MessageInfo> asBlock = ed().messages(v);
    ASSERT_EQ(asBlock.size(), 1u) << shown(asBlock, c.lines);
    EXPECT_EQ(asBlock[0].line, c.faultLine) << shown(asBlock, c.lines);
    // The whole member says the same.
    run(v, "W", v->doc->textLine(1));
    const std::vector<editor::MessageInfo> whole = ed().messages(v);
    ASSERT_EQ(whole.size(), 1u) << shown(whole, c.lines);
    EXPECT_EQ(whole[0].line, c.faultLine);
    EXPECT_EQ(whole[0].id, asBlock[0].id);
    // A block of the faulty line alone: its statement is found above it.
    ed().execute(v, nullptr, "BLOCK CLEAR");
    ASSERT_EQ(ed().execute(v, v->doc->textLine(c.faultLine), "BLOCK MARK ELEMENT"), 0);
    run(v, "S", v->doc->textLine(c.faultLine));
    const std::vector<editor::MessageInfo> alone = ed().messages(v);
    ASSERT_EQ(alone.size(), 1u) << shown(alone, c.lines);
    EXPECT_EQ(alone[0].line, c.faultLine);
    EXPECT_EQ(alone[0].id, asBlock[0].id);
    ed().closeAll();
  }
}
