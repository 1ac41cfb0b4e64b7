// The road of a generated application with a database part: the staged
// stand-in program started under its component's name in a fresh account;
// its subroutines fill a SQLite database through the part, bind the window's
// parts to the result's columns, move through the rows and change one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testsupport/pictures.h"
#include "platform/testsupport/scriptrun.h"
#include "platform/testsupport/testsupport.h"
#include "runtime/apprun/tests/rpgprogram.h"
#include "runtime/apprun/tests/stagedapp.h"
#include "runtime/apprun/vuvrt.h"

namespace fs = std::filesystem;
using testsupport::expectLooks;
using testsupport::Look;
using namespace apprun::testing::rpg;

namespace {

const char* const kShopDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 5 2 3 4 5 6\n"
    "MAIN MAIN 1 0 0 10 10 320 180 0 1 1 %&Parts&% 1 0\n"
    "KAPESEntryField x 2 1 0\n"
    "NAME MAIN 2 0 0 100 96 200 24 0 1 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% %&&% "
    "%&&% %&&% 0 0 %&&% %&&% %&&% 0 20 0 0\n"
    "KAPESStaticText x 3 1 0\n"
    "ID MAIN 3 0 0 10 96 80 24 0 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% %&&% %&&% %&&% 0\n"
    "KAPESPushButton x 4 1 0\n"
    "NEXT MAIN 4 0 0 100 10 80 30 0 1 1 1 0 1 0 %&&% 0 %&Next&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 NEXTROW -1\n"
    "KAPESPushButton x 6 1 0\n"
    "SAVE MAIN 6 0 0 200 10 80 30 0 1 1 1 0 1 0 %&&% 0 %&Save&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 SAVEROW -1\n"
    "KAPESODBCInterface x 5 1 0\n"
    "DB MAIN 5 0 0 280 138 32 32 1 CREATE 2 DBUP -1\n";


// `fetches` rows fetched a click of NEXT.
std::string shopActions(const fs::path& database, int fetches = 1) {
  std::string fetch;
  for (int i = 0; i < fetches; ++i) fetch += set("DB", "FETCHNEXT", "1");
  return kValue + calc("DBUP", "BEGACT") +
         setText("DB", "CONNECTSTR", "DRIVER=" SQLITE_ODBC_DRIVER ";Database=" + database.string() + ";PWD=secret") +
         set("DB", "CONNECT", "1") + get("DB", "CONNECTRC") + get("DB", "CONNECTSTR") +
         setText("DB", "STATEMENT", "create table parts (id integer primary key, name varchar(20))") +
         set("DB", "EXECUTE", "1") + setText("DB", "STATEMENT", "insert into parts values (1, 'bolt')") +
         set("DB", "EXECUTE", "1") + setText("DB", "STATEMENT", "insert into parts values (2, 'it''s')") +
         set("DB", "EXECUTE", "1") + setText("DB", "STATEMENT", "select id, name from parts order by id") +
         set("DB", "EXECUTE", "1") + get("DB", "COLCOUNT") + set("DB", "COLUMN", "1") +
         set("DB", "BINDPART", "'MAIN|ID'") + set("DB", "COLUMN", "2") + set("DB", "BINDPART", "'MAIN|NAME'") +
         set("DB", "BINDPART", "'MAIN|NOWHERE'") + calc("", "ENDACT") +
         calc("NEXTROW", "BEGACT") + fetch + get("DB", "SUCCESS") + get("NAME", "TEXT") +
         get("ID", "LABEL") + calc("", "ENDACT") +
         calc("SAVEROW", "BEGACT") + set("DB", "UPDATEROW", "2") + get("DB", "SQLERROR") +
         setText("DB", "STATEMENT", "select name from parts where id = 2") + set("DB", "EXECUTE", "1") +
         set("DB", "FETCHNEXT", "1") + set("DB", "COLUMN", "1") + get("DB", "COLDATA") + calc("", "ENDACT");
}

}  // namespace

TEST(DatabaseRoad, SubroutinesFillMoveThroughAndChangeRowsOfADatabase) {
  testsupport::FreshAccount account("dbroad");
  const fs::path program = account.work() / "SHOP";
  fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", program);
  fs::create_symlink(fs::path(STAGE_DIR) / "lib" / "libguilang.so", account.work() / "libSHOP.so");
  std::ofstream(account.work() / "SHOP.DUV", std::ios::binary) << kShopDefinitions;
  std::ofstream(account.work() / "SHOP.act", std::ios::binary) << shopActions(account.work() / "shop.db");
  std::ofstream(account.work() / "events", std::ios::binary) << "click NEXT\nclick NEXT\nclick NEXT\ntext NAME pins\nclick SAVE\n";
  const fs::path shot = account.work() / "shop.png";
  auto start = account.start(program.string(), {"--events", (account.work() / "events").string(), "--shot", "MAIN",
                                                shot.string()});
  start.timeoutSeconds = 60;
  const auto r = testsupport::runScript(start, "");
  EXPECT_EQ(r.status, 0) << r.err;
  // A binding that names no part binds nothing and is no error.
  EXPECT_EQ(r.out.find("SETATR 'BINDPART'"), std::string::npos) << r.out;
  for (const char* line : {"VALUE DB CONNECTRC '1'\n", "VALUE DB COLCOUNT '2'\n",
                           // Two rows, then past the last one the parts keep the last.
                           "VALUE DB SUCCESS '1'\nVALUE NAME TEXT 'bolt'\nVALUE ID LABEL '1'\n",
                           "VALUE DB SUCCESS '1'\nVALUE NAME TEXT 'it's'\nVALUE ID LABEL '2'\n",
                           "VALUE DB SUCCESS '0'\nVALUE NAME TEXT 'it's'\nVALUE ID LABEL '2'\n",
                           "VALUE DB SQLERROR '0'\n", "VALUE DB COLDATA 'pins'\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  // The password the subroutine gave is not handed back.
  EXPECT_EQ(r.out.find("secret"), std::string::npos) << r.out;
  // The label the saved column set and the typed name, nothing after it;
  // the buttons; nothing above the fields nor left of the buttons.
  expectLooks(shot, {{10, 52, 40, 12, Look::ink}, {104, 52, 30, 12, Look::ink}, {140, 52, 150, 12, Look::noInk},
                     {125, 134, 35, 12, Look::ink}, {10, 80, 80, 80, Look::noInk}, {10, 10, 300, 30, Look::noInk}},
              320, 166);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-database.png");
}

// Rows fetched in one subroutine without a look at the bound parts: the
// parts show the last one before the user types into them, and the row
// saved is the one typed.
TEST(DatabaseRoad, PartsShowTheLastOfRowsFetchedTogetherBeforeTheUserTypes) {
  apprun::testing::StagedApplication app("SHOP", kShopDefinitions, "");
  std::string actions = shopActions(app.work() / "shop.db", 2);
  // The subroutine of NEXT looks at no part.
  for (const std::string& look : {get("NAME", "TEXT"), get("ID", "LABEL")}) actions.erase(actions.find(look), look.size());
  std::ofstream(app.work() / "SHOP.act", std::ios::binary) << actions;
  const auto r = app.runEvents("click NEXT\ntext NAME pins\nclick SAVE\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("VALUE DB SUCCESS '1'\nEVENT SAVE PRESS\nVALUE DB SQLERROR '0'\nVALUE DB COLDATA 'pins'\n"),
            std::string::npos)
      << r.out;
}

// The program's fields, registered for the parts by handle.
TEST(ProgramFields, AreRegisteredWithTheirSizeAndRemovedOnce) {
  char buffer[8];
  std::uint32_t handle = 0, other = 0;
  EXPECT_EQ(VuvRtRegisterProgramField(nullptr, 8, &handle), 39);
  EXPECT_EQ(VuvRtRegisterProgramField(buffer, 0, &handle), 39);
  EXPECT_EQ(VuvRtRegisterProgramField(buffer, 8, nullptr), 39);
  ASSERT_EQ(VuvRtRegisterProgramField(buffer, 8, &handle), 0);
  ASSERT_EQ(VuvRtRegisterProgramField(buffer + 4, 4, &other), 0);
  EXPECT_NE(handle, other);
  EXPECT_EQ(VuvRtRemoveProgramField(handle), 0);
  EXPECT_EQ(VuvRtRemoveProgramField(handle), 39);
  EXPECT_EQ(VuvRtRemoveProgramField(other), 0);
}

// A component whose subroutines give connection texts with passwords to a
// part that is not there and to the database part, and log one: the value
// of the connection attribute is written nowhere, the secret items of other
// texts are masked, on standard output as in the application log, which
// only its user may read, even one that stood before with another mode.
TEST(DatabaseRoad, ConnectionSecretsAreNeverWrittenAndTheLogIsPrivate) {
  testsupport::FreshAccount account("dbsecrets");
  const fs::path program = account.work() / "VAULT";
  fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", program);
  fs::create_symlink(fs::path(STAGE_DIR) / "lib" / "libguilang.so", account.work() / "libVAULT.so");
  std::ofstream(account.work() / "VAULT.DUV", std::ios::binary)
      << "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
         "KAPESFrameWindow x 1 0 1 2\n"
         "MAIN MAIN 1 0 0 10 10 320 180 0 1 1 %&Vault&% 1 0\n"
         "KAPESODBCInterface x 2 1 0\n"
         "DB MAIN 2 0 0 280 138 32 32 1 CREATE 2 DBUP -1\n";
  std::ofstream(account.work() / "VAULT.act", std::ios::binary)
      << kValue + calc("DBUP", "BEGACT") + setText("NODB", "CONNECTSTR", "DRIVER=x;UID=me;PWD=Sekr3t") +
             setText("NODB", "connectstr", "DSN=shop;UID=me;Password = {Se;kr}}3t}") +
             setText("DB", "CONNECTSTR", "DRIVER=" SQLITE_ODBC_DRIVER ";Database=shop.db;UID=me;pwd={Sekr3t}") +
             get("DB", "CONNECTSTR") + setText("DB", "CONNECTRC", "SSLPASSWORD=Sekr3t") +
             setText("NODB", "TEXT", "DSN=shop;Password = {Se;kr}}3t};UID=me") +
             valueIs("connecting as me with Pwd=Sekr3t") + calc("Value", "DSPLY", "*EXT") + calc("", "ENDACT");
  // A log of an earlier run, readable by all.
  const fs::path log = account.work() / "VAULT.log";
  std::ofstream(log) << "earlier run\n";
  fs::permissions(log, fs::perms(0644));
  std::ofstream(account.work() / "events", std::ios::binary) << "wait 10\n";
  auto start = account.start(program.string(), {"--events", (account.work() / "events").string()});
  start.timeoutSeconds = 60;
  const auto r = testsupport::runScript(start, "");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string written = testsupport::readFile(log);
  for (const char* line : {"'NODB' SETATR 'CONNECTSTR' {****}: 22\n", "'NODB' SETATR 'connectstr' {****}: 22\n",
                           "VALUE DB CONNECTSTR '{****}'\n", "'DB' SETATR 'CONNECTRC' Value: a number is wanted, not SSLPASSWORD={****}\n",
                           "'NODB' SETATR 'TEXT' Value: 22\n",
                           "connecting as me with Pwd={****}\n"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
  }
  for (const std::string& text : {r.out, r.err, written}) {
    EXPECT_EQ(text.find("3t"), std::string::npos) << text;
    EXPECT_EQ(text.find("shop.db"), std::string::npos) << text;
  }
  EXPECT_EQ(written.find("earlier run"), std::string::npos);
  EXPECT_EQ(fs::status(log).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

namespace {

// A window with the row's four columns bound to a static text and three
// entry fields, buttons that move, save, add and connect wrongly, the part
// of the rows and a second database part that looks at the table.
const char* const kStoreDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 12 2 3 4 5 6 7 8 9 10 11 12 13\n"
    "MAIN MAIN 1 0 0 10 10 360 220 0 1 1 %&Store&% 1 0\n"
    "KAPESStaticText x 2 1 0\n"
    "ID MAIN 2 0 0 10 146 80 24 0 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% %&&% %&&% %&&% 0\n"
    "KAPESEntryField x 3 1 0\n"
    "NAME MAIN 3 0 0 100 146 200 24 0 1 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% %&&% "
    "%&&% %&&% 0 0 %&&% %&&% %&&% 0 20 0 0\n"
    "KAPESEntryField x 4 1 0\n"
    "QTY MAIN 4 0 0 100 116 200 24 0 1 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% %&&% "
    "%&&% %&&% 0 0 %&&% %&&% %&&% 0 20 0 0\n"
    "KAPESEntryField x 5 1 0\n"
    "PRICE MAIN 5 0 0 100 86 200 24 0 1 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% %&&% "
    "%&&% %&&% 0 0 %&&% %&&% %&&% 0 20 0 0\n"
    "KAPESPushButton x 6 1 0\n"
    "NEXT MAIN 6 0 0 10 10 65 30 0 1 1 1 0 1 0 %&&% 0 %&Next&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 NEXTROW -1\n"
    "KAPESPushButton x 7 1 0\n"
    "SAVE MAIN 7 0 0 80 10 65 30 0 1 1 1 0 1 0 %&&% 0 %&Save&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 SAVEROW -1\n"
    "KAPESPushButton x 8 1 0\n"
    "ADD MAIN 8 0 0 220 10 65 30 0 1 1 1 0 1 0 %&&% 0 %&Add&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 ADDROW -1\n"
    "KAPESPushButton x 9 1 0\n"
    "BAD MAIN 9 0 0 290 10 65 30 0 1 1 1 0 1 0 %&&% 0 %&Wrong&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 BADPASS -1\n"
    "KAPESODBCInterface x 10 1 0\n"
    "DB MAIN 10 0 0 320 158 32 32 1 CREATE 2 DBUP -1\n"
    "KAPESODBCInterface x 11 1 0\n"
    "CHK MAIN 11 0 0 320 118 32 32 0\n"
    "KAPESStaticText x 12 1 0\n"
    "NOTE MAIN 12 0 0 10 56 340 24 0 1 1 0 1 0 %&&% 0 %&Grüße, Ελλάδα, Россия, ∑&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 "
    "%&&% %&&% %&&% %&&% 0\n"
    "KAPESPushButton x 13 1 0\n"
    "SAVE2 MAIN 13 0 0 150 10 65 30 0 1 1 1 0 1 0 %&&% 0 %&Save 2&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 SAVEROW2 -1\n";

std::string storeActions(const std::string& server, const std::string& password) {
  const std::string connect = server + ";PWD=" + password;
  // What the table holds, one line a row, nulls as <null>.
  const std::string look =
      setText("CHK", "STATEMENT",
              "select id || '|' || coalesce(name, '<null>') || '|' || coalesce(qty::text, '<null>') || '|' || "
              "coalesce(price::text, '<null>') from parts order by id") +
      set("CHK", "EXECUTE", "1") + set("CHK", "COLUMN", "1") + set("CHK", "FETCHNEXT", "1") + get("CHK", "COLDATA") +
      set("CHK", "FETCHNEXT", "1") + get("CHK", "COLDATA") + set("CHK", "FETCHNEXT", "1") + get("CHK", "COLDATA") +
      set("CHK", "FETCHNEXT", "1") + get("CHK", "SUCCESS");
  return kValue + calc("DBUP", "BEGACT") +
         // A failing set of a connection text: its value is written nowhere.
         setText("NODB", "CONNECTSTR", connect) + setText("DB", "CONNECTSTR", connect) + set("DB", "CONNECT", "1") +
         get("DB", "CONNECTRC") + get("DB", "CONNECTSTR") + setText("CHK", "CONNECTSTR", connect) +
         set("CHK", "CONNECT", "1") +
         setText("DB", "STATEMENT",
                 "create table parts (id integer primary key, name varchar(20), qty integer, price double precision)") +
         set("DB", "EXECUTE", "1") +
         setText("DB", "STATEMENT", "insert into parts values (1, NULL, NULL, NULL), (2, 'Grüße ∑', 5, 2.5)") +
         set("DB", "EXECUTE", "1") + setText("DB", "STATEMENT", "select id, name, qty, price from parts order by id") +
         set("DB", "EXECUTE", "1") + set("DB", "COLUMN", "1") + set("DB", "BINDPART", "'MAIN|ID'") +
         set("DB", "COLUMN", "2") + set("DB", "BINDPART", "'MAIN|NAME'") + set("DB", "COLUMN", "3") +
         set("DB", "BINDPART", "'MAIN|QTY'") + set("DB", "COLUMN", "4") + set("DB", "BINDPART", "'MAIN|PRICE'") +
         calc("", "ENDACT") +
         calc("NEXTROW", "BEGACT") + set("DB", "FETCHNEXT", "1") + get("DB", "CURROW") + get("NAME", "TEXT") +
         get("QTY", "TEXT") + get("PRICE", "TEXT") + calc("", "ENDACT") +
         calc("SAVEROW", "BEGACT") + set("DB", "UPDATEROW", "1") + get("DB", "SQLERROR") + look + calc("", "ENDACT") +
         calc("SAVEROW2", "BEGACT") + set("DB", "UPDATEROW", "2") + get("DB", "SQLERROR") + look +
         calc("", "ENDACT") +
         // The first add takes a key that stands, the second a new one.
         calc("ADDROW", "BEGACT") + set("ID", "LABEL", "'2'") + set("NAME", "TEXT", "''") + set("QTY", "TEXT", "''") +
         set("PRICE", "TEXT", "''") + set("DB", "INSERTROW", "1") + get("DB", "SQLERROR") + set("ID", "LABEL", "'3'") +
         set("DB", "INSERTROW", "1") + get("DB", "SQLERROR") + look + calc("", "ENDACT") +
         calc("BADPASS", "BEGACT") + setText("CHK", "CONNECTSTR", server + ";PWD=wrong-Pa55") +
         set("CHK", "CONNECT", "1") + get("CHK", "CONNECTRC") + setText("CHK", "CONNECTSTR", connect) +
         set("CHK", "CONNECT", "1") + get("CHK", "CONNECTRC") + calc("", "ENDACT");
}

std::string passwordOfTheServer() {
  const char* file = std::getenv("PGODBC_PASSWORD_FILE");
  std::string password;
  if (file) std::getline(std::ifstream(file), password);
  return password;
}

}  // namespace

// The database road on a PostgreSQL server that asks for a password (run by
// the test apprun.postgresql, which starts one): a row of nulls shown and
// saved unedited keeps its nulls, a row of other scripts shows, is changed by
// typing and saved, a row added from empty parts has nulls, the error box of
// a key that stands and of a wrong password are answered, and the password
// is written nowhere.
TEST(PostgresRoad, NullsStayNullsOtherScriptsComeBackAndThePasswordIsWrittenNowhere) {
  const char* socketDir = std::getenv("PGODBC_SOCKET_DIR");
  const std::string password = passwordOfTheServer();
  if (!socketDir || password.empty()) {
    // The check runs it only with its server: there a missing server is a fault.
    if (testsupport::onCI()) FAIL() << "no PostgreSQL server: run this test as apprun.postgresql, which starts one";
    GTEST_SKIP() << "no PostgreSQL server (the test apprun.postgresql starts one)";
  }
  const std::string server = std::string("DRIVER=" PG_ODBC_DRIVER ";Servername=") + socketDir +
                             ";Port=5432;Database=postgres;Username=postgres;UpdatableCursors=1;RowVersioning=1";
  apprun::testing::StagedApplication app("STORE", kStoreDefinitions, storeActions(server, password));
  const fs::path shot = app.work() / "store.png";
  const auto r = app.runEvents("answer OK\nclick BAD\n"
                               "click NEXT\nclick SAVE\n"
                               "click NEXT\ntext NAME é∑ Ünï\nclick SAVE2\n"
                               "answer OK\nclick ADD\n"
                               "click NEXT\n",
                               {"--shot", "MAIN", shot.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string log = testsupport::readFile(app.work() / "STORE.log");
  for (const char* line : {"'NODB' SETATR 'CONNECTSTR' {****}: 22\n", "VALUE DB CONNECTRC '1'\n",
                           // The wrong password refused, the right one taken.
                           "VALUE CHK CONNECTRC '0'\nVALUE CHK CONNECTRC '1'\n",
                           // A row of nulls reads as empty parts and is saved as it was.
                           "VALUE DB CURROW '1'\nVALUE NAME TEXT ''\nVALUE QTY TEXT ''\nVALUE PRICE TEXT ''\n",
                           "VALUE DB SQLERROR '0'\nVALUE CHK COLDATA '1|<null>|<null>|<null>'\n"
                           "VALUE CHK COLDATA '2|Grüße ∑|5|2.5'\n",
                           "VALUE DB CURROW '2'\nVALUE NAME TEXT 'Grüße ∑'\nVALUE QTY TEXT '5'\n",
                           "VALUE CHK COLDATA '2|é∑ Ünï|5|2.5'\n",
                           // The key that stands is refused in a box (the flag stays
                           // until a fetch); the new row has nulls.
                           "EVENT ADD PRESS\nVALUE DB SQLERROR '1'\n",
                           "VALUE CHK COLDATA '2|é∑ Ünï|5|2.5'\nVALUE CHK COLDATA '3|<null>|<null>|<null>'\n"
                           "VALUE CHK SUCCESS '0'\n"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }
  EXPECT_NE(log.find("'NODB' SETATR 'CONNECTSTR' {****}: 22\n"), std::string::npos) << log;
  // Not shown even when found: the failure says where only.
  const struct {
    const char* where;
    const std::string& text;
  } written[] = {{"standard output", r.out}, {"standard error", r.err}, {"the application log", log}};
  for (const auto& w : written) {
    EXPECT_EQ(w.text.find(password), std::string::npos) << "the password stands in " << w.where;
    EXPECT_EQ(w.text.find("wrong-Pa55"), std::string::npos) << "the wrong password stands in " << w.where;
  }
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-postgresql.png");
}
