/*
 * Saves a database table as text and loads such texts back, checking both the lines written and
 * the rows that return. The table tests work on the fixture's stmt: run prepares tables, saveTable
 * or loadTable does the work and answers 1 or 0, and rows reads the result back with "|" between
 * columns and "<null>" for NULL. Refused texts are also checked for what they leave in the
 * database. The last test calls the line reader alone, without a database.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "runtime/odbcclasses/tests/odbcfixture.h"

namespace {

using TableTextTest = SqliteTest;

const char* const kHeader = "TableDefinition-version: 1 0\n";

TEST_F(TableTextTest, ATableComesBackWithMarkersQuotesBlanksAndNulls) {
  // Row 3 has a NULL id and an empty note, row 4 a NULL note, so the round trip must keep NULL and
  // the empty string apart.
  run({"create table src (id integer, note varchar(40))",
       "insert into src values (1, 'line one' || char(10) || 'two' || char(13) || ' it''s')",
       "insert into src values (2, '  padded  ')", "insert into src values (NULL, '')",
       "insert into src values (4, NULL)"});
  std::ostringstream out;
  ASSERT_EQ(stmt->saveTable(out, "src", nullptr), 1) << lastBox();
  const std::string text = out.str();
  // Line breaks become markers because each value has to stay on one line; the quote stays
  // doubled, as in an SQL literal.
  EXPECT_NE(text.find("      :line one-^newline^-two-^carriagereturn^- it''s\n"), std::string::npos) << text;
  EXPECT_NE(text.find("      :  padded  \n"), std::string::npos);
  // NULL stands without the leading colon, which tells it from a text value.
  EXPECT_NE(text.find("    Column 1\n      NULL\n"), std::string::npos);
  // rfind from position 0 can match only at the start, so this checks how the text begins.
  EXPECT_EQ(text.rfind(std::string(kHeader) + "Table name:  src\nColumnCount:  2\n  columnName:  id\n", 0), 0u);
  EXPECT_NE(text.find("  endofrows\n"), std::string::npos);

  // Loaded under another name, with comments and blank lines between.
  std::string again = text;
  // 16 is the length of "Table name:  src". The new name is needed because src still exists.
  again.replace(again.find("Table name:  src"), 16, "\n// a comment\nTable name:  dst\n   \n");
  std::istringstream in(again);
  ASSERT_EQ(stmt->loadTable(in, nullptr), 1) << lastBox();
  // Sorted by rowid, the order of insertion, since one id is NULL.
  EXPECT_EQ(rows("select id, note from dst order by rowid"),
            (std::vector<std::string>{"1|line one\ntwo\r it's", "2|  padded  ", "<null>|", "4|<null>"}));
}

TEST_F(TableTextTest, AnEmptyTableWritesItsDefinitionAndTheEndLine) {
  run({"create table e (id integer)"});
  std::ostringstream out;
  ASSERT_EQ(stmt->saveTable(out, "e", nullptr), 1);
  EXPECT_EQ(out.str(), std::string(kHeader) +
                           "Table name:  e\nColumnCount:  1\n  columnName:  id\n  datatype:  int NULL\n  endofrows\n");
}

// Texts that must load nothing more: no statement of the file's making
// runs. A text refused before the create makes no table; one that fails
// after it leaves the table with the rows inserted before the failure.
TEST_F(TableTextTest, BadOrHostileTextsAreRefusedAndKeepTheRowsLoadedSoFar) {
  // The table keep is the witness: two of the texts below carry a "drop table keep" that must
  // never run.
  run({"create table keep (id integer)", "insert into keep values (1)"});
  const std::string columns = "ColumnCount:  1\n  columnName:  id\n  datatype:  varchar(10) NOT NULL\n";
  const std::string start = std::string(kHeader) + "Table name:  x\n" + columns;
  const std::string firstRow = "  Row 1\n    Column 1\n      :a\n";
  struct Case {
    const char* name;
    std::string text;
    const char* rowsLeft;  // nullptr: no table x
  };
  // The expected count follows from where the load stops. In the last case rows 1 and 2 go in, row
  // 3 puts NULL in a NOT NULL column, and row 4 is not reached, which leaves 2.
  const Case cases[] = {
      {"header with another first word", "TableDefinition-versio: 1 0\nTable name:  x\n" + columns + "  endofrows\n",
       nullptr},
      {"comment before the header", "// hi\n" + start + "  endofrows\n", nullptr},
      {"statement in the type",
       std::string(kHeader) + "Table name:  x\nColumnCount:  1\n  columnName:  id\n  datatype:  int); drop table keep; --\n  endofrows\n",
       nullptr},
      {"unknown type", std::string(kHeader) + "Table name:  x\nColumnCount:  1\n  columnName:  id\n  datatype:  SQL_DECIMAL NULL\n  endofrows\n",
       nullptr},
      {"zero columns", std::string(kHeader) + "Table name:  x\nColumnCount:  0\n  endofrows\n", nullptr},
      {"no end line", start + firstRow, "1"},
      {"row cut short", start + firstRow + "  Row 2\n    Column 1\n", "1"},
      {"single quote in a value", start + firstRow + "  Row 2\n    Column 1\n      :a'); drop table keep; --\n  endofrows\n",
       "1"},
      {"value line without colon", start + "  Row 1\n    Column 1\n      a\n  endofrows\n", "0"},
      {"insert the database refuses",
       start + firstRow + "  Row 2\n    Column 1\n      :b\n  Row 3\n    Column 1\n      NULL\n"
               "  Row 4\n    Column 1\n      :d\n  endofrows\n",
       "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have left its x behind, which would spoil the check for a missing table.
    run({"drop table if exists x"});
    const size_t shown = boxes.size();
    std::istringstream in(c.text);
    EXPECT_EQ(stmt->loadTable(in, nullptr), 0);
    EXPECT_EQ(rows("select count(*) from sqlite_master where name = 'x'"),
              std::vector<std::string>{c.rowsLeft ? "1" : "0"});
    if (c.rowsLeft) {
      EXPECT_GT(boxes.size(), shown);  // the failure is still told
      EXPECT_EQ(rows("select count(*) from x"), std::vector<std::string>{c.rowsLeft});
    }
    EXPECT_EQ(rows("select count(*) from keep"), std::vector<std::string>{"1"});
  }
}

// The semicolon and the blanks would break the create and insert statements if the names went in
// unquoted.
TEST_F(TableTextTest, NamesThatAreNotPlainIdentifiersAreQuoted) {
  std::istringstream in(std::string(kHeader) + "Table name:  odd; name\nColumnCount:  1\n  columnName:  my col\n"
                        "  datatype:  int NULL\n  Row 1\n    Column 1\n      :5\n  endofrows\n");
  ASSERT_EQ(stmt->loadTable(in, nullptr), 1) << lastBox();
  EXPECT_EQ(rows("select \"my col\" from \"odd; name\""), std::vector<std::string>{"5"});
}

// Leading blanks and tabs go, trailing blanks stay. At the end of input the line comes back empty,
// which no skipped blank line can be mistaken for.
TEST(ReadLine, SkipsBlankAndCommentLinesAndEndsEmpty) {
  std::istringstream in("\n   \t\n  // note\n\t  value here  \n//x\n");
  IString line;
  readLine(line, in);
  EXPECT_EQ(line, "value here  ");
  readLine(line, in);
  EXPECT_EQ(line, "");
}

}  // namespace
