/*
 * Checks the ODBC classes in two settings: a scripted driver manager double for error texts and
 * connect dialogs, and a real SQLite database for results and row changes. The double is reached
 * through ODBCLoader while an ODBCEnvironment lives, so fixtures create the environment before
 * they look up the exports that script it. The SQLite tests follow one path: executeDirect runs a
 * command, columnInfos describes its result, fetch fills the bound column buffers, and insertRow,
 * updateRow or deleteRow act through those buffers or the cursor's row. A statement holds one
 * result at a time, so running the next command ends work with the previous one.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/classlib/gui/controls/icontrols.h"
#include "platform/classlib/gui/frames/iframe.h"
#include "platform/win/library.h"
#include "platform/win/protect.h"
#include "runtime/odbcclasses/tests/odbcfixture.h"

namespace {

// The diagnostic texts, over a driver manager double whose every handle
// answers the scripted records.
class DiagnosticsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The environment comes first because the loader has a library to offer only while an
    // environment exists; looking up the export before this would raise the loader's assertion.
    env = std::make_unique<ODBCEnvironment>();
    // The lookup yields an untyped address, so the signature in the cast has to be kept equal to
    // the export's by hand.
    script = reinterpret_cast<void (*)(const char*)>(ODBCLoader::OdbcDll().procAddress("odbcDoubleScript"));
  }
  // Gives the text checkException raises for a code, or a marker when it returns normally, so
  // success and failure fit in one table. The location is fixed, which lets the expected texts
  // spell it out.
  std::string raised(unsigned long code) {
    try {
      checkException("SQLExecDirect", code, env->handle(), IExceptionLocation("dbstmt.cpp", "f()", 7));
    } catch (const ODBCException& e) {
      return e.text();
    }
    return "(nothing raised)";
  }
  // Being a member, this is set during construction, before SetUp loads the library. It is
  // declared ahead of env, so the path also outlives the environment on destruction.
  testsupport::ScopedEnv libraryPath{"OSTRIN_LIBRARY_PATH", ODBC_DOUBLE_DIR};
  std::unique_ptr<ODBCEnvironment> env;
  // Points into the loaded library, so it must not be called once env is gone.
  void (*script)(const char*) = nullptr;
};

TEST_F(DiagnosticsTest, FailuresCarryTheCodeAndEveryRecordSuccessesRaiseNothing) {
  // The location appears for codes 99 and 100, which are reported by function name. The codes -1
  // and -2 have a fixed sentence of their own and carry no location.
  const std::string location = "\nFile:  dbstmt.cpp\n\nFunction:  f()\n\nLine number:  7\n";
  struct Case {
    const char* records;
    long code;
    std::string text;
  };
  // The codes are signed here and shown as unsigned 32-bit numbers: -1 reads 4294967295 and -2
  // reads 4294967294. The first two rows script records as well, to show that the code alone
  // decides whether something is raised.
  const Case cases[] = {
      {"42000:syntax error|HY000:second", 0, "(nothing raised)"},
      {"01000:just so", 1, "(nothing raised)"},
      {"42000:syntax error|HY000:second", -1, "error id:  4294967295\nError.\n42000:  syntax error\nHY000:  second"},
      {"", -2, "error id:  4294967294\nInvalid handle"},
      {"", 100, "error id:  100\nSQLExecDirect" + location},
      // A record without text adds nothing; the walk goes on past it.
      {"01000:|42S02:no such table", 99, "error id:  99\nSQLExecDirect" + location + "\n42S02:  no such table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Scripting replaces the earlier records, so no case depends on the one before it.
    script(c.records);
    EXPECT_EQ(raised(static_cast<unsigned long>(c.code)), c.text);
  }
}

TEST_F(DiagnosticsTest, HandleTextsAndTheLoaderFollowTheObjects) {
  EXPECT_EQ(ODBCHandle(ODBCHandle::environment).asString(), "(EnvironmentHandle is NOT initialized:  0)");
  // 42 is no real handle; the text merely prints the pointer's value in decimal.
  EXPECT_EQ(ODBCHandle(reinterpret_cast<void*>(42), ODBCHandle::statement).asString(),
            "(StatementHandle is initialized:  42)");
  EXPECT_EQ(ODBCHandle(ODBCHandle::connection).odbcHandleType(), 2);
  EXPECT_EQ(ODBCHandle(ODBCHandle::statement).odbcHandleType(), 3);
  // A value outside the named types falls back to 1, where a connection gives 2 and a statement 3.
  EXPECT_EQ(ODBCHandle(static_cast<ODBCHandle::HandleType>(7)).odbcHandleType(), 1);
  // The fixture's environment is the single holder, and the temporary handles above leave no count
  // behind.
  EXPECT_EQ(ODBCLoader::_RefCount, 1);
  // Dropping the last holder unloads the library, so this has to come after the checks that need
  // it, and script is unusable from here on.
  env.reset();
  EXPECT_EQ(ODBCLoader::_POdbcDll, nullptr);
  try {
    ODBCLoader::OdbcDll();
    ADD_FAILURE() << "no assertion";
  } catch (const IAssertionFailure& e) {
    EXPECT_STREQ(e.text(), "ODBC Dll not loaded!");
  }
}

using ConnectionTest = SqliteTest;

TEST_F(ConnectionTest, PasswordsNeverLeaveTheConnection) {
  ODBCConnection secret(env->handle());
  ASSERT_EQ(secret.driverConnect(nullptr, (connectionText() + "PWD=s3cret;").c_str()), 1);
  EXPECT_EQ(secret._connected, 1);
  // indexOf counts from 1 and answers 0 for a text not found, so 0 means the password is absent
  // and the check for Database= below wants anything but 0.
  EXPECT_EQ(secret.connectionString().indexOf("s3cr"), 0u) << secret.connectionString();
  EXPECT_NE(secret.connectionString().indexOf("Database="), 0u);
  // The clone is a second connection owned by the caller, and it must hide the password just as
  // its source does.
  std::unique_ptr<ODBCConnection> copy(secret.clone(env->handle()));
  EXPECT_EQ(copy->_connected, 1);
  EXPECT_EQ(copy->connectionString().indexOf("s3cr"), 0u);
  // The items of a text, braces and case as they come.
  EXPECT_EQ(withoutPassword("DSN=a;pwd=x;UID=u;Password={p;q}"), "DSN=a;UID=u;");
  // Password items under other spellings go whole, key and value, and the item that stays keeps
  // its semicolon.
  EXPECT_EQ(withoutPassword("DSN=a;SSLPassword=k;Passwd=y"), "DSN=a;");
  secret.disconnect();
  EXPECT_EQ(secret._connected, 0);
}

// Masking keeps the key and replaces the value, unlike withoutPassword, which drops the item. It
// works on plain text, so the test needs no environment.
TEST(ConnectionText, SecretsAreMaskedWhereverTheyStand) {
  struct Case {
    const char* text;
    const char* masked;
  };
  // In {p;q}}r} the semicolon lies inside the braces and the doubled brace is an escaped one, so
  // the value ends at the last brace and UID=u survives. An unbraced value runs to the next
  // semicolon or the end, blanks included. In UID=pwd the word is a value, not a key, and stays.
  const Case cases[] = {
      {"DRIVER=x;UID=me;PWD=Sekr3t", "DRIVER=x;UID=me;PWD={****}"},
      {"pwd=a;Password = {p;q}}r};UID=u", "pwd={****};Password = {****};UID=u"},
      {"DSN=a;SSLPassword=k;NEWPWD=n;Passwd=y;", "DSN=a;SSLPassword={****};NEWPWD={****};Passwd={****};"},
      // In a statement's words and a logged text; a braced value without its
      // closing brace is masked to the end.
      {"SET DB CONNECTSTR DSN=a;PWD={open", "SET DB CONNECTSTR DSN=a;PWD={****}"},
      {"as me with Pwd=s3cret and more", "as me with Pwd={****}"},
      // A masked text stays as it is; texts without secrets are kept.
      {"DSN=a;PWD={****}: 22", "DSN=a;PWD={****}: 22"},
      {"DSN=a;UID=pwd;DATABASE=x=y;=z;", "DSN=a;UID=pwd;DATABASE=x=y;=z;"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::maskedSecrets(c.text), c.masked) << c.text;
  // The value of a connection attribute is masked whole, any other
  // attribute's by its items.
  EXPECT_EQ(plat::maskedSecrets("DSN=a;UID=me", "ConnectStr"), "{****}");
  // An empty value has nothing to hide, so it stays empty instead of turning into a mask.
  EXPECT_EQ(plat::maskedSecrets("", "CONNECTSTR"), "");
  EXPECT_EQ(plat::maskedSecrets("DSN=a;PWD=x", "TEXT"), "DSN=a;PWD={****}");
}

TEST_F(ConnectionTest, AFailedConnectRaisesAndLeavesTheConnectionAsItWas) {
  ODBCConnection other(env->handle());
  try {
    other.driverConnect(nullptr, "DRIVER=/no/such/driver.so;");
    ADD_FAILURE() << "no failure";
  } catch (const ODBCException& e) {
    // rfind with position 0 tests for a prefix. The records after it are worded by the driver
    // manager, so they are left out of the comparison.
    EXPECT_EQ(std::string(e.text()).rfind("error id:  4294967295\nError.", 0), 0u) << e.text();
  }
  EXPECT_EQ(other._connected, 0);
}

// A text that lacks required keywords: the driver manager's browse names
// them and a dialog asks the user, over a double that needs a login.
class ConnectPromptTest : public DiagnosticsTest {
protected:
  void SetUp() override {
    // The base step creates the environment and so loads the library that the two lookups below
    // need.
    DiagnosticsTest::SetUp();
    needs = reinterpret_cast<void (*)(const char*)>(ODBCLoader::OdbcDll().procAddress("odbcDoubleNeeds"));
    calls = reinterpret_cast<const char* (*)()>(ODBCLoader::OdbcDll().procAddress("odbcDoubleCalls"));
  }
  // The handlers installed by the tests capture locals by reference, so they are replaced before
  // another test could reach them.
  void TearDown() override { setModalAnswer({}); }
  void (*needs)(const char*) = nullptr;
  // The text belongs to the double and changes with the next logged call, so copy it before going
  // on.
  const char* (*calls)() = nullptr;
};

TEST_F(ConnectPromptTest, MissingKeywordsAreAskedForAndCancelIsNoFailure) {
  struct Case {
    const char* needs;
    const char* text;
    std::vector<std::string> answers;  // typed into the fields in order; none: Cancel
    // Serves for both the return value and _connected: 1 is connected, 0 is cancelled.
    int result;
    const char* asked;                 // the labels and how each field shows its text
    const char* calls;
    const char* kept;                  // connectionString() afterwards
  };
  // In the second case DSN=a; fails, the browse names UID and PWD, and the dialog asks for both.
  // The answers are appended and the connect is tried again, with ti;ger put in braces because of
  // its semicolon. The first case lacks nothing, so no dialog opens and its empty answers do not
  // cancel.
  const Case cases[] = {
      {"UID:Login ID|PWD:Password", "DSN=a;UID=me;PWD=x;", {}, 1, "", "driver DSN=a;UID=me;PWD=x;|", "DSN=a;UID=me;"},
      {"UID:Login ID|PWD:Password", "DSN=a;", {"scott", "ti;ger"}, 1, "Login ID: plain|Password: hidden|",
       "driver DSN=a;|browse DSN=a;|disconnect|driver DSN=a;UID=scott;PWD={ti;ger};|", "DSN=a;UID=scott;"},
      // Only what is missing is asked for; a keyword without a label shows its key.
      {"UID|PWD:Password", "DSN=a;uid=me;", {"pw"}, 1, "Password: hidden|",
       "driver DSN=a;uid=me;|browse DSN=a;uid=me;|disconnect|driver DSN=a;uid=me;PWD=pw;|", "DSN=a;uid=me;"},
      {"UID|PWD:Password", "DSN=a;", {"me", "pw"}, 1, "UID: plain|Password: hidden|",
       "driver DSN=a;|browse DSN=a;|disconnect|driver DSN=a;UID=me;PWD=pw;|", "DSN=a;UID=me;"},
      // Cancel: no connection and nothing raised.
      {"UID:Login ID|PWD:Password", "DSN=a;", {}, 0, "Login ID: plain|Password: hidden|",
       "driver DSN=a;|browse DSN=a;|disconnect|", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // This also empties the call log, so the calls compared below belong to this case.
    needs(c.needs);
    std::string asked;
    // Plays the user while driverConnect waits for its dialog. The references stay valid because
    // the connect returns within this pass of the loop.
    setModalAnswer([&](IFrameWindow& frame) {
      // Labels are numbered from 100 and their fields from 200 with the same offset; the first
      // label id without a window ends the walk.
      for (unsigned long i = 0; frame.windowWithId(100 + i); ++i) {
        auto* field = dynamic_cast<IEntryField*>(frame.windowWithId(200 + i));
        asked += frame.windowWithId(100 + i)->text().str() + (field->isUnreadable() ? " hidden|" : " plain|");
        if (i < c.answers.size()) field->setText(c.answers[i]);
      }
      // Button 1 accepts the entries and button 2 cancels.
      dynamic_cast<IPushButton*>(frame.windowWithId(c.answers.empty() ? 2 : 1))->click();
    });
    ODBCConnection con(env->handle());
    EXPECT_EQ(con.driverConnect(nullptr, c.text), c.result);
    EXPECT_EQ(con._connected, c.result);
    EXPECT_EQ(asked, c.asked);
    // The order matters: a browse that asked for more leaves the connection half open, so it is
    // disconnected before the second connect on the same handle.
    EXPECT_EQ(std::string(calls()), c.calls);
    EXPECT_EQ(con.connectionString().str(), c.kept);
  }
}

TEST_F(ConnectPromptTest, ADriverThatCannotBrowseRefusesTheTextAsBefore) {
  // The leading exclamation mark makes the double answer the browse with -1, so the missing
  // keywords cannot be learned and the first failure has to be raised.
  needs("!UID:Login ID");
  script("28000:login needed");
  bool asked = false;
  setModalAnswer([&](IFrameWindow& frame) {
    asked = true;
    // Should a dialog open after all, this closes it, so the test fails on the flag below instead
    // of waiting.
    frame.dismiss(2);
  });
  ODBCConnection con(env->handle());
  try {
    con.driverConnect(nullptr, "DSN=a;");
    ADD_FAILURE() << "no failure";
  } catch (const ODBCException& e) {
    EXPECT_EQ(std::string(e.text()), "error id:  4294967295\nError.\n28000:  login needed");
  }
  EXPECT_FALSE(asked);
  EXPECT_EQ(con._connected, 0);
  // There is no disconnect in the log, since the browse was refused and left nothing to end.
  EXPECT_EQ(std::string(calls()), "driver DSN=a;|browse DSN=a;|");
}

using StatementTest = SqliteTest;

TEST_F(StatementTest, ResultsAreDescribedFetchedInAnyOrderAndTyped) {
  run({"create table t (id integer not null, name varchar(20), price double, qty smallint, at timestamp)"});
  for (int i = 1; i <= 9; ++i)
    run({"insert into t values (" + std::to_string(i) + ", 'n" + std::to_string(i) + "', " + std::to_string(i) +
         ".5, " + std::to_string(i * 10) + ", '2001-11-0" + std::to_string(i) + " 14:05:0" + std::to_string(i) + "')"});
  EXPECT_EQ(stmt->rowCount(), 1);
  EXPECT_EQ(stmt->columnCount(), 0);  // an insert has no result columns
  ASSERT_EQ(stmt->executeDirect("select id, name, price, qty, at from t order by id", nullptr), 1);
  ColumnInfos* c = stmt->columnInfos();
  ASSERT_EQ(c->_count, 5);
  EXPECT_EQ(c->columnInfo(2)._name, "name");
  EXPECT_EQ(c->columnInfo(3)._dataType, 8);
  EXPECT_EQ(ColumnInfo::DataTypeAsString(c->columnInfo(5)._dataType), "SQL_TYPE_TIMESTAMP");
  // A positive number names a row, 0 the last row, -1 the next and -2 the prior one.
  struct Move {
    long where;
    int fetched;
    long position;
    const char* id;
  };
  // Over nine rows: row 1, next is 2, straight to 7, prior is 6, then the last, id 9, whose
  // position reads -1 and not 9. Next from there finds no row, so fetch answers 0 and the position
  // becomes 0.
  const Move moves[] = {{1, 1, 1, "1"}, {-1, 1, 2, "2"}, {7, 1, 7, "7"}, {-2, 1, 6, "6"},
                        {0, 1, -1, "9"}, {-1, 0, 0, nullptr}};
  for (const Move& m : moves) {
    SCOPED_TRACE(m.where);
    EXPECT_EQ(c->fetch(stmt->handle(), m.where), m.fetched);
    EXPECT_EQ(c->_position, m.position);
    if (m.id) {
      EXPECT_EQ(c->columnInfo(1).dataAsString(), m.id);
    }
  }
  // An absolute row can be fetched even after the cursor has run past the end.
  ASSERT_EQ(c->fetch(stmt->handle(), 3), 1);
  EXPECT_EQ(c->columnInfo(2).dataAsString(), "n3");
  EXPECT_DOUBLE_EQ(c->columnInfo(3).dataAsDouble(), 3.5);
  EXPECT_EQ(c->columnInfo(4).dataAsString(), "30");
  EXPECT_EQ(c->columnInfo(5).dataAsString(), "2001-11-03 14:05:03");
  // Name, type and size each padded to their width (24, 20, 15).
  EXPECT_EQ(c->columnInfo(2).asString(), "col 2  name:  <name>," + std::string(18, ' ') + " datatype:  SQL_VARCHAR," +
                                             std::string(8, ' ') + " column size:  20," + std::string(12, ' ') +
                                             " digits:  0, nullable:  1.  sqlDatum:  SqlDatum( type: <SQL_VARCHAR>,"
                                             " value:  <n3>)");
  try {
    // Columns count from 1, so 0 is already out of range.
    c->columnInfo(0);
    ADD_FAILURE() << "no assertion";
  } catch (const IAssertionFailure& e) {
    EXPECT_STREQ(e.text(), "Out of bounds!");
  }
}

TEST_F(StatementTest, FailuresAreShownFlaggedAndAnsweredWithZero) {
  run({"create table t (id integer)", "insert into t values (1)"});
  ASSERT_EQ(stmt->executeDirect("select id from t", nullptr), 1);
  ASSERT_EQ(stmt->executeDirect("selec nonsense", nullptr), 0);
  EXPECT_EQ(stmt->_errorOccurred, 1);
  // This must stop the test on failure, because the next line reads the first box.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("Error executing a statement: error id:  4294967295\nError.", 0), 0u) << boxes[0];
  // The text kept is that of the last command that succeeded, not of the one that failed.
  EXPECT_EQ(stmt->sqlCommand(), "select id from t");
  // Switches off the message box alone; the next failure still answers 0, and the box count stays
  // at 1.
  stmt->_showErrors = 0;
  EXPECT_EQ(stmt->executeDirect("selec nonsense", nullptr), 0);
  EXPECT_EQ(boxes.size(), 1u);
  // Statements without a result set one after another: no cursor to close.
  run({"insert into t values (2)", "insert into t values (3)", "delete from t where id = 3"});
  EXPECT_EQ(stmt->_errorOccurred, 0);
  EXPECT_EQ(rows("select count(*) from t"), std::vector<std::string>{"2"});
}

TEST_F(StatementTest, TableNamesValuesByKeyAndTheTablesQuery) {
  run({"create table Parts (id integer, name varchar(10))", "insert into Parts values (7, 'bolt')"});
  struct Case {
    const char* sql;
    const char* table;
  };
  const Case cases[] = {{"select * From Parts where id = 7", "Parts"},
                        {"select name from Parts", "Parts"},
                        {"update Parts set name = 'x' where id = 99", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    if (!c.table) {
      // A searched update that touches no row is a failure.
      EXPECT_EQ(stmt->executeDirect(c.sql, nullptr), 0);
      continue;
    }
    ASSERT_EQ(stmt->executeDirect(c.sql, nullptr), 1);
    EXPECT_EQ(stmt->tableName(), c.table);
  }
  EXPECT_EQ(stmt->getDBValue("Parts", "id", "7", "name", nullptr), "bolt");
  // A key without a row gives an empty text, not a failure.
  EXPECT_EQ(stmt->getDBValue("Parts", "id", "8", "name", nullptr), "");
  // The catalog query runs on the same statement and replaces its result, but must leave the
  // remembered command alone.
  const IString before = stmt->sqlCommand();
  ASSERT_EQ(stmt->tables(nullptr), 1);
  EXPECT_EQ(stmt->sqlCommand(), before);
  bool found = false;
  while (stmt->columnInfos()->fetch(stmt->handle(), -1))
    found |= stmt->columnInfos()->columnInfo(3).dataAsString() == "Parts";
  EXPECT_TRUE(found);
}

TEST_F(StatementTest, LongTextsComeWholeAndEmptyTextsStayEmpty) {
  run({"create table t (id integer, note varchar(300), memo text)"});
  // 256 characters fill the smallest character buffer exactly, and 1000 need a larger one, which
  // the capacity check below confirms.
  const std::string exactly256(256, 'a'), thousand(1000, 'b');
  run({"insert into t values (1, '" + exactly256 + "', '" + thousand + "')", "insert into t values (2, '', NULL)"});
  ASSERT_EQ(stmt->executeDirect("select note, memo from t order by id", nullptr), 1);
  ColumnInfos* c = stmt->columnInfos();
  ASSERT_EQ(c->fetch(stmt->handle(), 1), 1);
  EXPECT_EQ(c->columnInfo(1).dataAsString(), exactly256);
  EXPECT_EQ(c->columnInfo(2).dataAsString(), thousand);
  EXPECT_GE(c->columnInfo(2)._psqlDatum->capacity(), 1000);
  ASSERT_EQ(c->fetch(stmt->handle(), -1), 1);
  // An empty text and a null both read as "", so isNull is what tells them apart.
  EXPECT_FALSE(c->columnInfo(1).isNull());
  EXPECT_EQ(c->columnInfo(1).dataAsString(), "");
  EXPECT_TRUE(c->columnInfo(2).isNull());
  EXPECT_EQ(c->columnInfo(2).dataAsString(), "");
}

TEST_F(StatementTest, PutsConvertIgnoreAndKeepTimestampFractions) {
  run({"create table t (n integer, d double, s varchar(5), at timestamp)", "insert into t values (1, 1, 'x', NULL)"});
  ASSERT_EQ(stmt->executeDirect("select n, d, s, at from t", nullptr), 1);
  ColumnInfos* c = stmt->columnInfos();
  ASSERT_EQ(c->fetch(stmt->handle(), 1), 1);
  struct Case {
    short column;
    const char* put;
    const char* read;
  };
  // A number is read from its leading digits after blanks, so 42abc gives 42 and x gives 0.
  // Timestamps keep the precision they were given: a fraction stays, and a date alone gets no
  // time.
  const Case cases[] = {
      {1, "  42abc", "42"},
      {1, "x", "0"},
      {3, "", ""},
      {4, "2001-11-02 14:05:09.25", "2001-11-02 14:05:09.25"},
      {4, "2001-11-02", "2001-11-02"},
      {4, "Nov 2 2001 14:05:00", "2001-11-02 14:05:00"},
      {4, "   ", ""},  // blanks in a nullable column: a null
  };
  // The puts change just the bound buffer, so one fetched row serves for the whole table.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.put);
    IString text(k.put);
    c->columnInfo(k.column).putDataAsString(text);
    EXPECT_EQ(c->columnInfo(k.column).dataAsString(), k.read);
  }
  // A character column holds at least 256 characters; longer texts are cut.
  IString longer(std::string(300, 'x'));
  c->columnInfo(3).putDataAsString(longer);
  EXPECT_EQ(c->columnInfo(3).dataAsString(), std::string(256, 'x'));
  double d = 2.25;
  float f = 1.5f;
  c->columnInfo(2).putDataAsFloat(f);  // not a single-precision column: left alone
  EXPECT_DOUBLE_EQ(c->columnInfo(2).dataAsDouble(), 1.0);
  c->columnInfo(2).putDataAsDouble(d);
  EXPECT_DOUBLE_EQ(c->columnInfo(2).dataAsDouble(), 2.25);
  // With the flag at 0 a put leaves -6 in the indicator in place of a length.
  c->columnInfo(2)._useInUpdate = 0;
  c->columnInfo(2).putDataAsDouble(d);
  EXPECT_EQ(c->columnInfo(2)._psqlDatum->indicator(), -6);
  EXPECT_EQ(ColumnInfo(1).columnCreationString(), " NOT NULL");
}

// Without a described result the row operations return quietly, whereas asking for the columns is
// an assertion.
TEST_F(StatementTest, RowOperationsBeforeAnyCommandDoNothing) {
  stmt->insertRow();
  stmt->updateRow(5);
  stmt->deleteRow(1);
  try {
    stmt->columnInfos();
    ADD_FAILURE() << "no assertion";
  } catch (const IAssertionFailure& e) {
    EXPECT_STREQ(e.text(), "Haven't initialized _pcolumnInfos");
  }
}

}  // namespace

namespace {

using RowTest = SqliteTest;

// Rows added through the bound buffers, and the fetched row updated and
// deleted in place.
TEST_F(RowTest, InsertUpdateAndDeleteGoThroughTheBoundBuffers) {
  run({"create table t (id integer primary key, name varchar(20))", "insert into t values (1, 'one')",
       "insert into t values (2, 'two')"});
  ASSERT_EQ(stmt->executeDirect("select id, name from t", nullptr), 1);
  ColumnInfos* c = stmt->columnInfos();
  IString id("3"), name("three");
  // No row has been fetched: executing the select has bound the buffers, and that is enough to
  // fill them for a new row.
  c->columnInfo(1).putDataAsString(id);
  c->columnInfo(2).putDataAsString(name);
  stmt->insertRow();
  ASSERT_EQ(stmt->executeDirect("select id, name from t", nullptr), 1);
  // The select has run again, so its column description is taken anew.
  c = stmt->columnInfos();
  ASSERT_EQ(c->fetch(stmt->handle(), 2), 1);
  IString renamed("TWO");
  c->columnInfo(2).putDataAsString(renamed);
  stmt->updateRow(5);  // the row the cursor stands on, whatever the number
  // The cursor must be moved first, since the delete takes the row it stands on; otherwise the row
  // just renamed would go.
  ASSERT_EQ(c->fetch(stmt->handle(), 1), 1);
  stmt->deleteRow(1);
  EXPECT_EQ(rows("select id, name from t order by id"), (std::vector<std::string>{"2|TWO", "3|three"}));
  // The key columns of the table, as the statement's described result.
  ASSERT_EQ(stmt->primaryKeys("", "t", nullptr), 1);
  ASSERT_EQ(stmt->columnInfos()->fetch(stmt->handle(), 1), 1);
  EXPECT_EQ(stmt->columnInfos()->columnInfo(4).dataAsString(), "id");
}

// A row saved as it was read keeps its nulls, whatever the type; an empty
// entry of a nullable column is a null; a row added from empty entries has
// nulls. (The driver describes every column as nullable; the columns
// without nulls are the PostgreSQL test's.)
TEST_F(RowTest, UntouchedNullsAndEmptyEntriesOfNullableColumnsAreNulls) {
  run({"create table t (id integer primary key, s varchar(10), n integer, d double, at timestamp)",
       "insert into t values (1, NULL, NULL, NULL, NULL)", "insert into t values (2, 'b', 4, 1.5, '2001-11-02 14:05:09')"});
  const char* select = "select id, s, n, d, at from t order by id";
  ASSERT_EQ(stmt->executeDirect(select, nullptr), 1);
  ColumnInfos* c = stmt->columnInfos();
  ASSERT_EQ(c->fetch(stmt->handle(), 1), 1);
  // A null reads as an empty text, and putting that same text back must leave the null in place,
  // as a form does when it saves untouched fields.
  for (short n = 2; n <= 5; ++n) {
    IString same = c->columnInfo(n).dataAsString();
    c->columnInfo(n).putDataAsString(same);
  }
  stmt->updateRow(1);
  ASSERT_EQ(c->fetch(stmt->handle(), 2), 1);
  for (short n = 2; n <= 5; ++n) {
    // Column 3 is the integer; blanks count as an empty entry there too.
    IString empty(n == 3 ? "  " : "");
    c->columnInfo(n).putDataAsString(empty);
  }
  stmt->updateRow(2);
  // Columns 2 to 5 still hold the nulls put for row 2, so changing the id is enough to add a row
  // of nulls.
  IString id("3");
  c->columnInfo(1).putDataAsString(id);
  stmt->insertRow();
  EXPECT_EQ(rows(select), (std::vector<std::string>{"1|<null>|<null>|<null>|<null>", "2|<null>|<null>|<null>|<null>",
                                                    "3|<null>|<null>|<null>|<null>"}));
}

}  // namespace
