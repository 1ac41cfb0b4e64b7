// The road of a generated application with a database part: the staged
// stand-in program started under its component's name in a fresh account;
// its subroutines fill a SQLite database through the part, bind the window's
// parts to the result's columns, move through the rows and change one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testsupport/scriptrun.h"
#include "runtime/apprun/vuvrt.h"

namespace fs = std::filesystem;

namespace {

const char* const kShopDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 5 2 3 4 5 6\n"
    "MAIN MAIN 1 0 0 10 10 320 180 0 1 1 %&Parts&% 1 0\n"
    "KAPESEntryField x 2 1 0\n"
    "NAME MAIN 2 0 0 100 120 200 24 0 1 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% %&&% "
    "%&&% %&&% 0 0 %&&% %&&% %&&% 0 20 0 0\n"
    "KAPESStaticText x 3 1 0\n"
    "ID MAIN 3 0 0 10 120 80 24 0 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% %&&% %&&% %&&% 0\n"
    "KAPESPushButton x 4 1 0\n"
    "NEXT MAIN 4 0 0 100 40 80 30 0 1 1 1 0 1 0 %&&% 0 %&Next&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 NEXTROW -1\n"
    "KAPESPushButton x 6 1 0\n"
    "SAVE MAIN 6 0 0 200 40 80 30 0 1 1 1 0 1 0 %&&% 0 %&Save&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 SAVEROW -1\n"
    "KAPESODBCInterface x 5 1 0\n"
    "DB MAIN 5 0 0 280 170 32 32 1 CREATE 2 DBUP -1\n";

// A calculation line of the program: factor 1, operation code, factor 2,
// result field in their columns.
std::string calc(const std::string& factor1, const std::string& opcode, const std::string& factor2 = "",
                 const std::string& result = "") {
  std::string line = "     C     " + factor1;
  line.resize(25, ' ');
  line += opcode;
  if (!factor2.empty() || !result.empty()) {
    line.resize(35, ' ');
    line += factor2;
  }
  if (!result.empty()) {
    line.resize(49, ' ');
    line += result;
  }
  return line + "\n";
}

// EVAL Value = 'TEXT': the literal in pieces of at most 40 characters, cut
// after a ";" where it can be, one continuation line each.
std::string valueIs(const std::string& text) {
  std::string lines = "     C                   EVAL      Value =\n";
  for (std::size_t at = 0; at < text.size();) {
    std::size_t n = std::min<std::size_t>(40, text.size() - at);
    const std::size_t semicolon = text.rfind(';', at + n - 1);
    if (at + n < text.size() && semicolon != std::string::npos && semicolon > at) n = semicolon + 1 - at;
    std::string piece;
    for (char c : text.substr(at, n)) piece += c == '\'' ? std::string("''") : std::string(1, c);
    at += n;
    lines += "     C" + std::string(29, ' ') + (at == n ? "" : "+ ") + "'" + piece + "'\n";
  }
  return lines;
}

// 'PART' SETATR 'ATTRIBUTE' set to the text through the field Value.
std::string setText(const std::string& part, const std::string& attribute, const std::string& text) {
  return valueIs(text) + calc("'" + part + "'", "SETATR", "'" + attribute + "'", "Value");
}

std::string get(const std::string& part, const std::string& attribute) {
  return calc("'" + part + "'", "GETATR", "'" + attribute + "'", "Value");
}

std::string set(const std::string& part, const std::string& attribute, const std::string& value) {
  return calc("'" + part + "'", "SETATR", "'" + attribute + "'", value);
}

const char* const kValue = "     D Value           S            256A\n";

std::string shopActions(const fs::path& database) {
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
         calc("NEXTROW", "BEGACT") + set("DB", "FETCHNEXT", "1") + get("DB", "SUCCESS") + get("NAME", "TEXT") +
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
  for (const char* line : {"VALUE DB CONNECTRC '1'\n", "VALUE DB COLCOUNT '2'\n",
                           "'DB' SETATR 'BINDPART' 'MAIN|NOWHERE': 39\n",
                           // Two rows, then past the last one the parts keep the last.
                           "VALUE DB SUCCESS '1'\nVALUE NAME TEXT 'bolt'\nVALUE ID LABEL '1'\n",
                           "VALUE DB SUCCESS '1'\nVALUE NAME TEXT 'it's'\nVALUE ID LABEL '2'\n",
                           "VALUE DB SUCCESS '0'\nVALUE NAME TEXT 'it's'\nVALUE ID LABEL '2'\n",
                           "VALUE DB SQLERROR '0'\n", "VALUE DB COLDATA 'pins'\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  // The password the subroutine gave is not handed back.
  EXPECT_EQ(r.out.find("secret"), std::string::npos) << r.out;
  EXPECT_GT(fs::file_size(shot), 1000u);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-database.png");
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
         "DB MAIN 2 0 0 280 170 32 32 1 CREATE 2 DBUP -1\n";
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
