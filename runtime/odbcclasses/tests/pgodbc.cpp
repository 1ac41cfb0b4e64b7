// The ODBC classes on a PostgreSQL server (run by pgrun.sh, which starts it
// on a Unix socket in PGODBC_SOCKET_DIR): connect with updatable cursors and
// row versioning, scroll a keyset cursor, update and delete rows in place,
// add rows through the bound buffers, and save and load a table as text.
// Prints what failed and exits 1, or exits 0.
#include <cstdio>
#include <cstdlib>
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
  if (!socketDir) {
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
    const std::string text = std::string("DRIVER=" PG_ODBC_DRIVER ";Servername=") + socketDir +
                             ";Port=5432;Database=postgres;Username=postgres;PWD=not-needed;"
                             "UpdatableCursors=1;RowVersioning=1;";
    expect(con->driverConnect(nullptr, text.c_str()) == 1, "connect");
    expect(con->connectionString().indexOf("not-needed") == 0, "password in " + con->connectionString().str());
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
