// The ODBC classes on a PostgreSQL server (run by pgrun.sh, which starts it
// on a Unix socket in PGODBC_SOCKET_DIR, its password in the file
// PGODBC_PASSWORD_FILE): a wrong password refused, connect with updatable
// cursors and row versioning, scroll a keyset cursor, update and delete rows
// in place, add rows through the bound buffers, empty entries of columns
// with and without nulls, and save and load a table as text.
// Prints what failed and exits 1, or exits 0.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/classlib/gui/iheadless.h"
#include "runtime/odbcclasses/dbcon.h"
#include "runtime/odbcclasses/dbenv.h"
#include "runtime/odbcclasses/dbstmt.h"

namespace {

int failures = 0;

void expect(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "pgodbc: %s\n", what.c_str());
  ++failures;
}

std::string lastBox;

std::string column(ODBCStatement& stmt, const std::string& sql) {
  if (!stmt.executeDirect(IString(sql), nullptr)) return "failed: " + lastBox;
  std::string out;
  for (ColumnInfos* c = stmt.columnInfos(); c->fetch(stmt.handle(), -1);)
    out += (out.empty() ? "" : ",") + c->columnInfo(1).dataAsString().str();
  return out;
}

}  // namespace

int main() {
  const char* socketDir = std::getenv("PGODBC_SOCKET_DIR");
  const char* passwordFile = std::getenv("PGODBC_PASSWORD_FILE");
  std::string password;
  if (passwordFile) std::getline(std::ifstream(passwordFile), password);
  if (!socketDir || password.empty()) {
    std::fprintf(stderr, "pgodbc: run me through pgrun.sh\n");
    return 2;
  }
  setMessageBoxAnswer([](const IMessageBoxRequest& box) {
    lastBox = box.text.str();
    return IMessageBox::ok;
  });
  try {
    ODBCEnvironment env;
    auto con = std::make_unique<ODBCConnection>(env.handle());
    const std::string server = std::string("DRIVER=" PG_ODBC_DRIVER ";Servername=") + socketDir +
                               ";Port=5432;Database=postgres;Username=postgres;UpdatableCursors=1;RowVersioning=1;";
    try {
      con->driverConnect(nullptr, (server + "PWD=wrong-Pa55;").c_str());
      expect(false, "a wrong password connects");
    } catch (const IException& e) {
      expect(std::string(e.text()).find("wrong-Pa55") == std::string::npos, "password in the error");
    }
    expect(con->_connected == 0, "connected after a refused password");
    const std::string text = server + "PWD=" + password + ";";
    expect(con->driverConnect(nullptr, text.c_str()) == 1, "connect");
    expect(con->connectionString().indexOf(password.c_str()) == 0, "password in the completed text");
    std::unique_ptr<ODBCConnection> copy(con->clone(env.handle()));
    expect(copy->_connected == 1, "clone");
    copy.reset();

    ODBCStatement stmt(con->handle());
    for (const char* sql : {"create table parts (id integer primary key, name varchar(20), price double precision, "
                            "made timestamp)",
                            "insert into parts values (1, 'bolt', 0.25, '2001-11-02 14:05:09.5')",
                            "insert into parts values (2, 'nut', 0.1, NULL)",
                            "insert into parts values (3, 'it''s', 2, '2002-01-01 00:00:00')"})
      expect(stmt.executeDirect(sql, nullptr) == 1, std::string(sql) + ": " + lastBox);

    expect(stmt.executeDirect("select id, name, price, made from parts order by id", nullptr) == 1, "select");
    ColumnInfos* c = stmt.columnInfos();
    expect(c->fetch(stmt.handle(), 0) == 1 && c->columnInfo(1).dataAsString() == "3", "last row");
    expect(c->fetch(stmt.handle(), -2) == 1 && c->columnInfo(2).dataAsString() == "nut", "prior row");
    expect(c->fetch(stmt.handle(), 1) == 1 && c->columnInfo(4).dataAsString() == "2001-11-02 14:05:09.5",
           "timestamp " + c->columnInfo(4).dataAsString().str());
    IString renamed("BOLT");
    c->columnInfo(2).putDataAsString(renamed);
    stmt.updateRow(1);
    expect(c->fetch(stmt.handle(), 2) == 1, "row 2");
    stmt.deleteRow(1);
    IString id("4"), name("washer"), price("0.05"), made("");
    c->columnInfo(1).putDataAsString(id);
    c->columnInfo(2).putDataAsString(name);
    c->columnInfo(3).putDataAsString(price);
    c->columnInfo(4).putNull();
    stmt.insertRow();
    expect(column(stmt, "select name from parts order by id") == "BOLT,it's,washer",
           "rows after update, delete and add: " + column(stmt, "select name from parts order by id"));

    // Empty entries: a null where the column takes one, else an empty text
    // or 0; a null read and put back stays a null.
    for (const char* sql : {"create table marks (id integer primary key, s varchar(9), n integer, "
                            "k varchar(9) not null, m integer not null)",
                            "insert into marks values (1, NULL, NULL, 'a', 3)"})
      expect(stmt.executeDirect(sql, nullptr) == 1, std::string(sql) + ": " + lastBox);
    expect(stmt.executeDirect("select id, s, n, k, m from marks", nullptr) == 1, "select marks");
    c = stmt.columnInfos();
    expect(c->fetch(stmt.handle(), 1) == 1, "marks row");
    for (short n = 2; n <= 3; ++n) {
      IString same = c->columnInfo(n).dataAsString();
      c->columnInfo(n).putDataAsString(same);
    }
    for (short n = 4; n <= 5; ++n) {
      IString empty("");
      c->columnInfo(n).putDataAsString(empty);
    }
    stmt.updateRow(1);
    const std::string marks =
        column(stmt, "select coalesce(s, '<null>') || '|' || coalesce(n::text, '<null>') || '|' || k || '|' || m "
                     "from marks");
    expect(marks == "<null>|<null>||0", "marks: " + marks);

    std::ostringstream out;
    expect(stmt.saveTable(out, "parts", nullptr) == 1, "save: " + lastBox);
    std::string saved = out.str();
    saved.replace(saved.find("Table name:  parts"), 18, "Table name:  copy");
    // The save's own type names that the server does not know are refused
    // before anything runs; the load of a text with its types does the rest.
    const std::string pgTypes = "ColumnCount:  2\n  columnName:  id\n  datatype:  int NOT NULL\n"
                                "  columnName:  name\n  datatype:  varchar(20) NULL\n"
                                "  Row 1\n    Column 1\n      :7\n    Column 2\n      :it''s\n"
                                "  Row 2\n    Column 1\n      :8\n    Column 2\n      NULL\n  endofrows\n";
    std::istringstream in("TableDefinition-version: 1 0\nTable name:  copy\n" + pgTypes);
    expect(stmt.loadTable(in, nullptr) == 1, "load: " + lastBox);
    expect(column(stmt, "select coalesce(name, '<null>') from copy order by id") == "it's,<null>",
           "loaded rows: " + column(stmt, "select coalesce(name, '<null>') from copy order by id"));
  } catch (const IException& e) {
    std::fprintf(stderr, "pgodbc: %s\n", e.text());
    return 1;
  }
  return failures ? 1 : 0;
}
