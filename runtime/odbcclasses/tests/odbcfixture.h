// A SQLite database in a folder of the test's own, reached through the
// system's driver manager with the driver named by its library, and the
// message boxes the statements show, recorded instead of waited for.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"
#include "runtime/odbcclasses/dbcon.h"
#include "runtime/odbcclasses/dbenv.h"
#include "runtime/odbcclasses/dbstmt.h"

class SqliteTest : public ::testing::Test {
protected:
  void SetUp() override {
    setMessageBoxAnswer([this](const IMessageBoxRequest& box) {
      boxes.push_back(box.title.str() + ": " + box.text.str());
      return IMessageBox::ok;
    });
    env = std::make_unique<ODBCEnvironment>();
    con = std::make_unique<ODBCConnection>(env->handle());
    ASSERT_EQ(con->driverConnect(nullptr, connectionText().c_str()), 1);
    stmt = std::make_unique<ODBCStatement>(con->handle());
  }
  void TearDown() override {
    stmt.reset();
    con.reset();
    env.reset();
    setMessageBoxAnswer({});
  }
  std::string connectionText() const {
    return "DRIVER=" SQLITE_ODBC_DRIVER ";Database=" + (dir.path() / "test.db").string() + ";";
  }
  // Runs each statement, which must succeed.
  void run(const std::vector<std::string>& sql) {
    for (const auto& s : sql) ASSERT_EQ(stmt->executeDirect(IString(s), nullptr), 1) << s << "\n" << lastBox();
  }
  std::string lastBox() const { return boxes.empty() ? "" : boxes.back(); }
  // The rows of a query, each column's text joined by '|', nulls as "<null>".
  std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> out;
    if (!stmt->executeDirect(IString(sql), nullptr)) return {"failed: " + lastBox()};
    ColumnInfos* columns = stmt->columnInfos();
    while (columns->fetch(stmt->handle(), -1)) {
      std::string row;
      for (short n = 1; n <= columns->_count; ++n) {
        const ColumnInfo& c = columns->columnInfo(n);
        row += (n > 1 ? "|" : "") + (c.isNull() ? std::string("<null>") : c.dataAsString().str());
      }
      out.push_back(row);
    }
    return out;
  }

  testsupport::TempDir dir{"odbc"};
  std::vector<std::string> boxes;
  std::unique_ptr<ODBCEnvironment> env;
  std::unique_ptr<ODBCConnection> con;
  std::unique_ptr<ODBCStatement> stmt;
};
