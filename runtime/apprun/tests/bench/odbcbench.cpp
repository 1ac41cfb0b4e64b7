// odbcbench: the time of a row fetched one by one by a generated
// application's database part, bound to three parts and unbound, beside the
// time of a row of the same query written by the driver manager's own query
// tool (isql) on the same SQLite database. Each figure is the difference
// between a run over ROWS rows and a run of the same query limited to one
// row, so that starting the programs counts for nothing and the query's
// own work over the other rows counts in full (the SQLite driver runs the
// whole query at execute); the runs are interleaved, RUNS rounds of each,
// and the best of each is taken.
//   odbcbench [ROWS] [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testsupport/testsupport.h"
#include "platform/win/programoptions.h"
#include "runtime/apprun/tests/bench/benchsupport.h"
#include "runtime/apprun/tests/rpgprogram.h"
#include "runtime/odbcclasses/dbcon.h"
#include "runtime/odbcclasses/dbenv.h"
#include "runtime/odbcclasses/dbstmt.h"

namespace fs = std::filesystem;

namespace {

const char* const kDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 4 2 3 4 5\n"
    "MAIN MAIN 1 0 0 10 10 320 180 0 1 1 %&Rows&% 1 0\n"
    "KAPESStaticText x 2 1 0\n"
    "ID MAIN 2 0 0 10 96 80 24 0 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% %&&% %&&% %&&% 0\n"
    "KAPESEntryField x 3 1 0\n"
    "NAME MAIN 3 0 0 100 96 200 24 0 1 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% %&&% "
    "%&&% %&&% 0 0 %&&% %&&% %&&% 0 20 0 0\n"
    "KAPESEntryField x 4 1 0\n"
    "QTY MAIN 4 0 0 100 56 200 24 0 1 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% %&&% "
    "%&&% %&&% 0 0 %&&% %&&% %&&% 0 20 0 0\n"
    "KAPESODBCInterface x 5 1 0\n"
    "DB MAIN 5 0 0 280 138 32 32 1 CREATE 2 DBUP -1\n";

const char* const kQuery = "select id, name, qty from t order by id";

// The query of a run over `rows` rows: the one-row run's returns one row.
std::string query(long rows) { return rows == 1 ? std::string(kQuery) + " limit 1" : std::string(kQuery); }

std::string connection(const fs::path& database) {
  return "DRIVER=" SQLITE_ODBC_DRIVER ";Database=" + database.string();
}

// The subroutine of the window's creation: fetch `rows` rows, each row one
// statement of its own, then end the application.
std::string actions(const fs::path& database, bool bound, long rows) {
  using namespace apprun::testing::rpg;
  std::string s = kValue + counter("I") + calc("DBUP", "BEGACT") + setText("DB", "CONNECTSTR", connection(database)) +
                  set("DB", "CONNECT", "1") + setText("DB", "STATEMENT", query(rows)) + set("DB", "EXECUTE", "1");
  if (bound)
    s += set("DB", "COLUMN", "1") + set("DB", "BINDPART", "'MAIN|ID'") + set("DB", "COLUMN", "2") +
         set("DB", "BINDPART", "'MAIN|NAME'") + set("DB", "COLUMN", "3") + set("DB", "BINDPART", "'MAIN|QTY'");
  s += "     C                   DOW       I < " + std::to_string(rows) + "\n" + set("DB", "FETCHNEXT", "1") +
       "     C                   EVAL      I = I + 1\n     C                   ENDDO\n" + get("DB", "CURROW") +
       kEndApplication + calc("", "ENDACT");
  return s;
}

// Seconds of one run of the shell command.
double timed(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "odbcbench: failed: %s\n", command.c_str());
    std::exit(1);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

const char kUsage[] =
    "usage: odbcbench [ROWS 2 to 1000000] [RUNS 1 to 100]\n"
    "Fetches ROWS rows (50000) of a SQLite table through a database part, bound to three parts\n"
    "and unbound, and the same rows through isql, each beside the same query limited to one row,\n"
    "RUNS rounds (5); prints the best microseconds a row of each.\n"
    "exit status: 0 measured, 1 a fetch failed, 2 a bad command line\n";
const plat::ProgramUsage kProgram{"odbcbench", kUsage};

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] == '-') return plat::unknownOption(kProgram, argv[i]);
  const long rows = argc > 1 ? benchsupport::wholeNumber(argv[1], 2, 1000000) : 50000;
  const long runs = argc > 2 ? benchsupport::wholeNumber(argv[2], 1, 100) : 5;
  if (argc > 3 || !rows || !runs) return plat::badCommandLine(kProgram, "the rows and runs are out of range");
  testsupport::TempDir dir("odbcbench");
  const fs::path work = dir.path();
  const fs::path database = work / "rows.db";
  {
    ODBCEnvironment env;
    ODBCConnection con(env.handle());
    con.driverConnect(nullptr, connection(database).c_str());
    ODBCStatement stmt(con.handle());
    const std::string fill = "with recursive n(i) as (select 1 union all select i + 1 from n where i < " +
                             std::to_string(rows) + ") insert into t select i, 'name' || i, i * 3 from n";
    for (const std::string& sql : {std::string("create table t (id integer primary key, name varchar(20), qty integer)"),
                                   fill})
      if (!stmt.executeDirect(IString(sql), nullptr)) {
        std::fprintf(stderr, "odbcbench: %s failed\n", sql.c_str());
        return 1;
      }
  }
  fs::create_symlink(fs::path(STAGE_DIR) / "lib" / "libguilang.so", work / "libROWS.so");
  std::ofstream(work / "ROWS.DUV", std::ios::binary) << kDefinitions;
  fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", work / "ROWS");
  // One program per variant, each beside its own subroutines.
  struct Variant {
    const char* name;
    bool bound;
    long rows;
  };
  const Variant variants[] = {{"BOUND", true, rows}, {"BOUND1", true, 1}, {"FREE", false, rows}, {"FREE1", false, 1}};
  std::vector<std::string> commands;
  for (const Variant& variant : variants) {
    const fs::path folder = work / variant.name;
    fs::create_directory(folder);
    fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", folder / "ROWS");
    fs::create_symlink(work / "libROWS.so", folder / "libROWS.so");
    fs::copy_file(work / "ROWS.DUV", folder / "ROWS.DUV");
    std::ofstream(folder / "ROWS.act", std::ios::binary) << actions(database, variant.bound, variant.rows);
    commands.push_back("cd '" + folder.string() + "' && QT_QPA_PLATFORM=offscreen HOME='" + work.string() +
                       "' XDG_DATA_HOME='" + work.string() + "' ./ROWS >/dev/null 2>&1");
  }
  std::ofstream(work / "query.sql") << query(rows) << "\n";
  std::ofstream(work / "first.sql") << query(1) << "\n";
  const std::string isql = "isql -b -k '" + connection(database) + "' < '";
  for (const char* file : {"query.sql", "first.sql"})
    commands.push_back(isql + (work / file).string() + "' >/dev/null 2>&1");
  // Round by round, every run once, so that a change of the machine's load
  // falls on all of them alike.
  std::vector<double> seconds(commands.size(), 1e9);
  const double loadBefore = benchsupport::load();
  for (long round = 0; round < runs; ++round)
    for (std::size_t c = 0; c < commands.size(); ++c) seconds[c] = std::min(seconds[c], timed(commands[c]));
  const double perRow = 1e6 / static_cast<double>(rows - 1);
  const double bound = (seconds[0] - seconds[1]) * perRow, free = (seconds[2] - seconds[3]) * perRow,
               tool = std::max(seconds[4] - seconds[5], 1e-9) * perRow;
  std::printf("rows %ld, best of %ld interleaved runs, load %.1f to %.1f; microseconds a row\n", rows, runs,
              loadBefore, benchsupport::load());
  std::printf("  bound to three parts  %8.2f\n  unbound               %8.2f\n  isql                  %8.2f\n", bound,
              free, tool);
  std::printf("  bound / isql          %8.2f\n  unbound / isql        %8.2f\n", bound / tool, free / tool);
  std::printf("one-row runs, milliseconds: bound %.1f, unbound %.1f, isql %.1f\n", seconds[1] * 1e3,
              seconds[3] * 1e3, seconds[5] * 1e3);
  return 0;
}
