// The database part over the SQLite ODBC driver, made through the library's
// entries with a double of the run-time side: its record, connecting,
// statements, moving through rows, rows carried to and from bound parts and
// registered program fields, and the refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "gui/controlkit/fields/programfields.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"
#include "runtime/partrun/composite/odbcpart.h"
#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/persistent/odbctypes.h"
#include "runtime/partrun/tests/partattributes.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::number;
using testing::PartDouble;
using testing::setNumber;
using testing::setText;

const char* const kDatabaseRecord = "DB Win1 20 0 262144 10 300 32 32 1 0";

class DatabasePart : public ::testing::Test {
protected:
  controlkit::DControl* make(const char* type, const char* record, controlkit::DControl* parent) {
    return made_.make(type, record, parent);
  }

  void SetUp() override {
    setMessageBoxAnswer([this](const IMessageBoxRequest& box) {
      boxes.push_back(box.title.str());
      return IMessageBox::ok;
    });
    // The bound texts are the rows' values, not texts of the component.
    component.marksTexts = false;
    frame = make("KAPESFrameWindow", testing::kFrameRecord, nullptr);
    name = make("KAPESEntryField", testing::kFieldRecord, frame);
    title = make("KAPESStaticText", testing::kTextRecord, frame);
    db = make("KAPESODBCInterface", kDatabaseRecord, frame);
    ASSERT_TRUE(db);
    // Bindings name their parts in capitals, as the designer stores names.
    component.parts["NAME"] = name;
    component.parts["TITLE"] = title;
  }
  void TearDown() override {
    setMessageBoxAnswer({});
  }

  std::string text(controlkit::DControl& part, const char* attribute) {
    IString value("(untouched)");
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    EXPECT_EQ(part.queryAttributeValue(attribute, &type, &value), 0) << attribute;
    return value.str();
  }
  void run(const std::string& sql) {
    ASSERT_EQ(setText(*db, "STATEMENT", sql), 0);
    ASSERT_EQ(setNumber(*db, "EXECUTE", 1), 0);
    ASSERT_EQ(number(*db, "SUCCESS"), 1) << sql;
  }
  void connect() {
    const std::string text = "DRIVER=" SQLITE_ODBC_DRIVER ";Database=" + (dir.path() / "shop.db").string() + ";PWD=hush";
    ASSERT_EQ(setText(*db, "CONNECTSTR", text), 0);
    ASSERT_EQ(setNumber(*db, "CONNECT", 1), 0);
    ASSERT_EQ(number(*db, "CONNECTRC"), 1);
    run("create table parts (id integer primary key, name varchar(20), price double, qty integer)");
    run("insert into parts values (1, 'bolt', 0.25, 10)");
    run("insert into parts values (2, 'nut', 0.1, 250)");
    run("insert into parts values (3, 'washer', 0.05, -7)");
  }

  testsupport::TempDir dir{"dbpart"};
  ComponentDouble component;
  testing::MadeParts made_{component};
  std::vector<std::string> boxes;
  controlkit::DControl *frame = nullptr, *name = nullptr, *title = nullptr, *db = nullptr;
};

TEST_F(DatabasePart, RecordsOfEachVersionAnswerTheirPlacementAndVisibility) {
  struct Case {
    const char* record;
    std::uint32_t visible;
    std::uint32_t entries;
  };
  const Case cases[] = {{"DB Win1 20 0 196608 10 300 32 32 1 CREATE 0 DBUP -1", 1, 1},
                        {"DB Win1 20 0 262144 -10 300 32 32 0 0", 0, 0},
                        // The visibility is a signed number of any width.
                        {"DB Win1 20 0 262144 10 300 32 32 -1 1 CREATE 0 DBUP -1", 0xFFFFFFFFu, 1},
                        {"DB Win1 20 0 262144 10 300 32 32 12 0", 12, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    PControl* part = nullptr;
    ASSERT_EQ(createPersistentControl("KAPESODBCInterface", &part), 0);
    part->restore(c.record);
    EXPECT_EQ(part->queryULongAttribute("VISIBLE", 0), c.visible);
    EXPECT_EQ(static_cast<ODBCInterfacePControl*>(part)->attributes().namedValueCount, c.entries);
    EXPECT_EQ(part->queryLongAttribute("HEIGHT", 0), 32);
    EXPECT_STREQ(part->queryStringAttribute("PARTTYPE", 0), "KAPESODBCInterface");
    EXPECT_THROW(part->queryULongAttribute("visible", 0), PControl::ExUnknownAttribute);
    destroyPersistentControl(part);
  }
}

TEST_F(DatabasePart, BeforeAConnectTheStatementAttributesAnswerNothing) {
  EXPECT_EQ(number(*db, "COLCOUNT"), 0);
  EXPECT_EQ(number(*db, "ROWCOUNT"), 0);
  EXPECT_EQ(text(*db, "COLDATA"), "(untouched)");
  EXPECT_EQ(setNumber(*db, "EXECUTE", 1), 0);
  EXPECT_EQ(number(*db, "SUCCESS"), 0);
  EXPECT_EQ(setNumber(*db, "FETCHNEXT", 2), 39);
  EXPECT_EQ(setNumber(*db, "SQLMSGBOX", 3), 39);
}

TEST_F(DatabasePart, RowsReachBoundPartsAndRegisteredFieldsAndNothingBeyond) {
  connect();
  EXPECT_EQ(text(*db, "CONNECTSTR").find("hush"), std::string::npos);
  run("select id, name, price, qty from parts order by id");
  EXPECT_EQ(number(*db, "COLCOUNT"), 4);
  ASSERT_EQ(setNumber(*db, "COLUMN", 2), 0);
  EXPECT_EQ(text(*db, "COLNAME"), "name");
  EXPECT_EQ(number(*db, "COLTYPE"), 1);
  ASSERT_EQ(setText(*db, "BINDPART", "win1|name"), 0);
  // A name that finds no part binds nothing and is no error.
  EXPECT_EQ(setText(*db, "BINDPART", "Win1|NoSuchPart"), 0);
  ASSERT_EQ(setNumber(*db, "COLUMN", 1), 0);
  ASSERT_EQ(setText(*db, "BINDPART", "Win1 | Title"), 0);

  // A five-character field in a buffer of eight: the rest stays as it was.
  char nameField[8];
  std::memcpy(nameField, "########", 8);
  char qtyField[7];
  const std::uint32_t nameHandle = controlkit::registerProgramField(nameField, 5);
  const std::uint32_t qtyHandle = controlkit::registerProgramField(qtyField, sizeof qtyField);
  ASSERT_EQ(setNumber(*db, "COLUMN", 2), 0);
  ASSERT_EQ(setNumber(*db, "FLDLENGTH", 9), 0);  // more than registered: cut to 5
  ASSERT_EQ(setNumber(*db, "FLDCHAR", 1), 0);
  ASSERT_EQ(setNumber(*db, "FLDHANDLE", static_cast<std::int32_t>(nameHandle), controlkit::VUV_LONG), 0);
  ASSERT_EQ(setNumber(*db, "COLUMN", 4), 0);
  ASSERT_EQ(setNumber(*db, "FLDLENGTH", 7), 0);
  ASSERT_EQ(setNumber(*db, "FLDDEC", 0), 0);
  ASSERT_EQ(setNumber(*db, "FLDHANDLE", static_cast<std::int32_t>(qtyHandle), controlkit::VUV_LONG), 0);
  EXPECT_EQ(setNumber(*db, "FLDHANDLE", 999999, controlkit::VUV_LONG), 39);

  ASSERT_EQ(setNumber(*db, "FETCHNEXT", 1), 0);
  EXPECT_EQ(number(*db, "SUCCESS"), 1);
  EXPECT_EQ(text(*name, "TEXT"), "bolt");
  EXPECT_EQ(text(*title, "LABEL"), "1");
  EXPECT_EQ(std::string(nameField, 8), "bolt ###");
  EXPECT_EQ(std::string(qtyField, 7), "0000010");
  ASSERT_EQ(setNumber(*db, "FETCH", 3), 0);
  EXPECT_EQ(std::string(nameField, 8), "washe###");
  // The bound part shows the row once the application's loop comes round,
  // with no look at its attributes.
  QCoreApplication::processEvents();
  auto* field = dynamic_cast<IEntryField*>(name->window());
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "washer");
  EXPECT_EQ(number(*db, "CURROW"), 3);
  ASSERT_EQ(setNumber(*db, "FETCHNEXT", 1), 0);
  EXPECT_EQ(number(*db, "SUCCESS"), 0);
  EXPECT_EQ(text(*name, "TEXT"), "washer");  // untouched past the end

  // The part's text goes back into row 1, and row 2 goes.
  ASSERT_EQ(setNumber(*db, "FETCH", 1), 0);
  ASSERT_EQ(setText(*name, "TEXT", "BOLT"), 0);
  // The SQLite driver counts no rows for a query: the change works anyway.
  EXPECT_EQ(number(*db, "ROWCOUNT"), 0);
  ASSERT_EQ(setNumber(*db, "UPDATEROW", 1), 0);
  ASSERT_EQ(setNumber(*db, "DELETEROW", 2), 0);
  EXPECT_EQ(number(*db, "SQLERROR"), 0);
  // A new row from the bound parts and fields; the parts go last and win.
  ASSERT_EQ(setText(*title, "LABEL", "4"), 0);
  ASSERT_EQ(setText(*name, "TEXT", "screw"), 0);
  std::memcpy(qtyField, "0000042", 7);
  ASSERT_EQ(setNumber(*db, "INSERTROW", 1), 0);
  EXPECT_EQ(number(*db, "SQLERROR"), 0);
  run("select name, qty from parts order by id");
  ASSERT_EQ(setNumber(*db, "RESETBIND", 1), 0);
  ASSERT_EQ(setNumber(*db, "COLUMN", 1), 0);
  std::vector<std::string> names;
  for (int guard = 0; guard < 10; ++guard) {
    ASSERT_EQ(setNumber(*db, "FETCHNEXT", 1), 0);
    if (!number(*db, "SUCCESS")) break;
    names.push_back(text(*db, "COLDATA"));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"BOLT", "washer", "screw"}));
  // The tables action succeeds with 1 and opens the list of tables.
  ASSERT_EQ(setNumber(*db, "TABLES", 1), 0);
  EXPECT_EQ(number(*db, "SUCCESS"), 1);
  ASSERT_EQ(setNumber(*db, "FETCHNEXT", 1), 0);
  ASSERT_EQ(setNumber(*db, "COLUMN", 3), 0);
  EXPECT_EQ(text(*db, "COLDATA"), "parts");
  ASSERT_EQ(setNumber(*db, "COLUMN", 1), 0);
  run("select qty from parts where id = 4");
  ASSERT_EQ(setNumber(*db, "FETCHNEXT", 1), 0);
  EXPECT_EQ(text(*db, "COLDATA"), "42");
  EXPECT_TRUE(controlkit::removeProgramField(nameHandle));
  EXPECT_TRUE(controlkit::removeProgramField(qtyHandle));
}

TEST_F(DatabasePart, FailuresAreShownAndAnsweredAsCodes) {
  connect();
  ASSERT_EQ(setText(*db, "STATEMENT", "selec nonsense"), 0);
  EXPECT_EQ(setNumber(*db, "EXECUTE", 1), 0);
  EXPECT_EQ(number(*db, "SUCCESS"), 0);
  EXPECT_EQ(number(*db, "SQLERROR"), 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Error executing a statement");
  ASSERT_EQ(setNumber(*db, "COLUMN", 0), 0);
  EXPECT_EQ(setNumber(*db, "FLDLENGTH", 5), 39);
  // A connect the driver refuses: shown, and no statement is left.
  ASSERT_EQ(setText(*db, "CONNECTSTR", "DRIVER=/no/such/driver.so;"), 0);
  ASSERT_EQ(setNumber(*db, "CONNECT", 1), 0);
  EXPECT_EQ(number(*db, "CONNECTRC"), 0);
  EXPECT_EQ(boxes.back(), "Error connecting");
  EXPECT_EQ(number(*db, "COLCOUNT"), 0);
}

}  // namespace
}  // namespace partrun
