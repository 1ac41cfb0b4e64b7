// The database part of a generated application: a part without a control
// of its own through whose attributes the program connects to an ODBC data
// source, runs statements, moves through the rows and adds, changes and
// removes them. Rows travel to and from program fields (buffers the program
// registered, named by handle) and bound parts ("TEXT", or "LABEL" of a
// static text).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/controlkit/components/nonvisual.h"
#include "runtime/odbcclasses/dbcon.h"
#include "runtime/odbcclasses/dbenv.h"
#include "runtime/odbcclasses/dbstmt.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/live/liveparts.h"

class QObject;

namespace partrun {

class PLAT_TEST_EXPORT ODBCInterfaceDControl : public DControlBase {
public:
  // The binding of one result column to a program field.
  struct BoundField {
    std::int32_t column;
    std::uint32_t length = 0;
    std::int32_t field = 0;  // the program field's handle; 0 unbound
    std::uint32_t character = 0;
    std::int32_t decimals = -1;
    void fromColumn(const ColumnInfo& column) const;
    void toColumn(ColumnInfo& column) const;
  };
  // The binding of one result column to a part, looked up by its names at
  // each transfer (a part gone since is passed over).
  struct BoundPart {
    std::int32_t column;
    IString firstName, secondName;
  };

  // Raises IAccessError (after showing it) when the driver manager cannot
  // be used.
  ODBCInterfaceDControl(const PartSetting& setting, const IRectangle& rect);
  ~ODBCInterfaceDControl() override;
  IWindow* window() override { return window_.get(); }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void show(bool visible);
  ODBCStatement* statement() const { return statement_.get(); }

private:
  void connect();
  void fetch(long row);
  void changeRow(bool update, long row);
  void insertRow();
  void toColumns();
  void fromColumns();
  // The last fetched row reaches the bound parts once: a fetch marks the
  // parts behind, and they catch up before anything else reads or sets an
  // attribute of a part, and at the next event of the application.
  void markPartsBehind();
  void catchUpParts();

public:
  // Brings the parts of every database part but `fetching` up to its row.
  static void catchUpAll(const DControlBase* fetching);

private:
  bool hasResultSet() const;
  // The result column `currentColumn_`, or null outside the result.
  ColumnInfo* currentColumnInfo() const;
  BoundField& fieldRecord();
  controlkit::DControl* boundPart(const BoundPart& binding) const;

  std::unique_ptr<controlkit::ANonVisualControl> window_;
  IString statementText_;
  IString connectionString_;  // without its password item
  IString passwordItem_;      // "PWD=..." the program gave, for each connect
  std::uint32_t currentColumn_ = 1;
  std::int32_t lastResult_ = 0;
  std::int32_t connectResult_ = 0;
  std::unique_ptr<ODBCEnvironment> environment_;
  std::unique_ptr<ODBCConnection> connection_;
  std::unique_ptr<ODBCStatement> statement_;
  std::vector<BoundField> fieldBindings_;
  std::vector<BoundPart> partBindings_;
  bool partsBehind_ = false;
  std::unique_ptr<QObject> catchUp_;  // on the application while the parts are behind
};

// The descriptor of the database part.
TControl* odbcInterfaceDescriptor();

}  // namespace partrun
