/*
 * Gives a generated program a database part whose attributes connect, run a statement, move
 * through its rows and change them, with column values carried to and from registered program
 * fields and other parts. The order is CONNECTSTR, CONNECT (which makes the statement object),
 * STATEMENT, EXECUTE, then the fetches. A fetched row goes into bound fields at once but into
 * bound parts later, at the next application event or attribute access. That delay rests on state
 * shared by the database parts: a list of those behind and a hook in DControlBase. Row operations
 * report their errors through the statement.
 */
#include "runtime/partrun/composite/odbcpart.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include "gui/controlkit/fields/fieldattrs.h"
#include "gui/controlkit/fields/programfields.h"
#include "platform/classlib/gui/imsgbox.h"
#include "runtime/partrun/controls/choiceparts.h"
#include "runtime/partrun/descriptors.h"

namespace partrun {

namespace {


// The attributes in the order of the type's table; the names of the
// database attributes are the part library's own.
constexpr AttributeEntry kODBCAttributes[] = {
    {"BOTTOM", kLongAttr, kBoth},      {"TOP", kLongAttr, kBoth},         {"HEIGHT", kLongAttr, kBoth},      {"LEFT", kLongAttr, kBoth},
    {"PARENTNAME", kTextAttr, kQuery}, {"PARTNAME", kTextAttr, kQuery},   {"PARTTYPE", kTextAttr, kQuery},   {"REFRESH", kULongAttr, kSet},
    {"USERDATA", kTextAttr, kBoth},    {"VISIBLE", kULongAttr, kBoth},     {"WIDTH", kLongAttr, kBoth},       {"CONNECTSTR", kTextAttr, kBoth},
    {"CONNECT", kULongAttr, kSet},      {"CONNECTRC", kULongAttr, kQuery},  {"COLCOUNT", kULongAttr, kQuery},   {"STATEMENT", kTextAttr, kBoth},
    {"EXECUTE", kULongAttr, kSet},      {"FETCH", kULongAttr, kSet},        {"FETCHNEXT", kULongAttr, kSet},    {"FETCHPRIOR", kULongAttr, kSet},
    {"TABLES", kULongAttr, kSet},       {"SUCCESS", kULongAttr, kQuery},    {"HANDLE", kULongAttr, kQuery},     {"COLUMN", kULongAttr, kBoth},
    {"ROWCOUNT", kULongAttr, kQuery},   {"CURROW", kULongAttr, kQuery},     {"SQLERROR", kULongAttr, kQuery},   {"SQLMSGBOX", kULongAttr, kSet},
    {"DELETEROW", kULongAttr, kSet},    {"UPDATEROW", kULongAttr, kSet},    {"INSERTROW", kULongAttr, kSet},    {"COLUPDATE", kULongAttr, kBoth},
    {"BINDPART", kTextAttr, kSet},     {"RESETBIND", kULongAttr, kSet},    {"COLNAME", kTextAttr, kQuery},    {"COLSIZE", kULongAttr, kQuery},
    {"COLDEC", kLongAttr, kQuery},     {"COLTYPE", kULongAttr, kQuery},    {"COLDATA", kTextAttr, kQuery},    {"FLDLENGTH", kULongAttr, kBoth},
    {"FLDCHAR", kULongAttr, kBoth},     {"FLDHANDLE", kLongAttr, kBoth},   {"FLDDEC", kULongAttr, kBoth},
};

// Each name in the table needs its branch in queryAttribute or setAttribute; without one there the
// answer is 2.
TControlBase gODBCDescriptor{"KAPESODBCInterface", kODBCAttributes,
                             static_cast<std::uint32_t>(sizeof kODBCAttributes / sizeof kODBCAttributes[0])};

constexpr unsigned long kDatabasePicture = 1005;
// Answered when the current column is not in the result, when a field handle is not registered,
// and when the database layer throws out of an attribute.
constexpr std::int32_t kBadValue = 39;
constexpr short kSqlFloat = 6, kSqlReal = 7, kSqlDouble = 8;

// kSqlDouble stays out: these two types are moved as a float, kSqlDouble as a double.
bool isFloat(short type) { return type == kSqlFloat || type == kSqlReal; }

// The type code the program sees for an SQL type.
std::uint32_t columnTypeCode(short sqlType) {
  // Types can share a code: 12 and -9 both give 1. Types without a case, among them kSqlFloat,
  // kSqlReal and kSqlDouble, give 0.
  switch (sqlType) {
    case 12: case -9: return 1;
    case -1: return 2;
    case 1: return 3;
    case 2: return 4;
    case 3: return 5;
    case 4: return 6;
    case 5: return 7;
    case 93: return 8;
    default: return 0;
  }
}

// The attribute a bound part shows its column in.
const char* textAttributeOf(controlkit::DControl& part) {
  // Used in both directions, for showing a column in a part and for reading the part back into the
  // column, so the two cannot disagree.
  return std::strcmp(part.typeName(), "KAPESStaticText") == 0 ? "LABEL" : "TEXT";
}

// The database parts whose bound parts do not show their last fetched row.
std::vector<ODBCInterfaceDControl*>& partsBehind() {
  // The pointers are not owned; a part takes itself out in its destructor.
  static std::vector<ODBCInterfaceDControl*> parts;
  return parts;
}

// These attributes bring in another row, which makes it pointless to show the one still waiting.
bool isFetch(const char* name) {
  return name && (std::strcmp(name, "FETCH") == 0 || std::strcmp(name, "FETCHNEXT") == 0 ||
                  std::strcmp(name, "FETCHPRIOR") == 0);
}

// Sees every event of the application while installed on it: the first one
// brings the bound parts up to their row (a paint, a key, a timer, the call
// posted when the row was fetched).
class CatchUp : public QObject {
public:
  // False lets the event go on to its receiver, which then finds the bound parts filled.
  // catchUpParts takes the filter off again, so it does not stay on between fetches.
  bool eventFilter(QObject*, QEvent*) override {
    partrun::ODBCInterfaceDControl::catchUpAll(nullptr);
    return false;
  }
  // Posts one call to the application's loop, unless one is on its way.
  void post() {
    // An idle application might get no event for a long time. The queued call is itself an event,
    // and its delivery passes the filter; the lambda just clears the flag so that a later fetch
    // can post again.
    if (posted_) return;
    posted_ = true;
    QMetaObject::invokeMethod(this, [this] { posted_ = false; }, Qt::QueuedConnection);
  }

private:
  bool posted_ = false;
};

}  // namespace

TControl* odbcInterfaceDescriptor() { return &gODBCDescriptor; }

// Notes that the bound parts show an older row and sets up two triggers for filling them: the
// attribute hook and the event filter. Three FETCHNEXT in a row thus set the bound parts once,
// with the third row, instead of three times. Nothing happens when no part is bound or this one is
// already behind.
void ODBCInterfaceDControl::markPartsBehind() {
  if (partsBehind_ || partBindings_.empty()) return;
  partsBehind_ = true;
  partsBehind().push_back(this);
  // One hook serves the whole process. The lambda captures nothing, so it does not matter which
  // part installs it; it is removed when the list becomes empty.
  DControlBase::beforeAttributeAccess = [](const DControlBase& part, const char* name) {
    // A further fetch of a part that is behind replaces the row to show.
    catchUpAll(isFetch(name) ? &part : nullptr);
  };
  // Without an application object there are no events to wait for, and the attribute hook alone
  // brings the parts up.
  if (QCoreApplication* app = QCoreApplication::instance()) {
    if (!catchUp_) catchUp_ = std::make_unique<CatchUp>();
    app->installEventFilter(catchUp_.get());
    static_cast<CatchUp*>(catchUp_.get())->post();
  }
}

// `fetching` stays on the list, since its row is about to be replaced; null catches up every part
// on it.
void ODBCInterfaceDControl::catchUpAll(const DControlBase* fetching) {
  std::vector<ODBCInterfaceDControl*> behind;
  for (ODBCInterfaceDControl* part : partsBehind())
    if (part != fetching) behind.push_back(part);
  if (behind.empty()) return;
  // List and hook are settled before a part is filled: filling sets attributes, which can run the
  // hook again, and that nested call must not find the same parts still listed.
  std::erase_if(partsBehind(), [fetching](ODBCInterfaceDControl* part) { return part != fetching; });
  if (partsBehind().empty()) DControlBase::beforeAttributeAccess = nullptr;
  for (ODBCInterfaceDControl* part : behind) part->catchUpParts();
}

// Writes the current row's column texts into the bound parts. A binding whose column lies outside
// the result, or whose part is not found, is passed over but kept for later rows.
void ODBCInterfaceDControl::catchUpParts() {
  if (catchUp_ && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(catchUp_.get());
  if (!partsBehind_) return;
  partsBehind_ = false;
  if (!statement_) return;
  try {
    ColumnInfos* columns = statement_->columnInfos();
    // A negative count is taken as 0; converted to size_t as it is, it would become a huge number.
    const std::size_t count = static_cast<std::size_t>(std::max<short>(columns->_count, 0));
    for (const BoundPart& binding : partBindings_) {
      if (binding.column < 1 || static_cast<std::size_t>(binding.column) > count) continue;
      controlkit::DControl* part = boundPart(binding);
      if (!part) continue;
      IString text = columns->columnInfo(static_cast<short>(binding.column)).dataAsString();
      VUV_ATTR_TYPE type = controlkit::VUV_STRING;
      part->setAttributeValue(textAttributeOf(*part), &type, &text);
    }
  } catch (const IException&) {
    // No described result: nothing to show.
  }
}

// Stores one column in the program's own buffer in one of three forms: text, a raw floating-point
// value, or zoned decimal digits. The raw form needs decimals at -1 and a floating column. An
// unregistered field or a length of 0 leaves the buffer as it was.
void ODBCInterfaceDControl::BoundField::fromColumn(const ColumnInfo& c) const {
  const auto f = controlkit::programField(static_cast<std::uint32_t>(field));
  if (!f || length == 0) return;
  // Never more than the program registered.
  const std::uint32_t room = std::min(length, f->size);
  auto* out = static_cast<char*>(f->buffer);
  if (character) {
    std::string text = c.dataAsString().str();
    // Fills with blanks or cuts: "Smith" becomes "Smith" and three blanks with room 8, and "Smi"
    // with room 3. No terminating zero is written.
    text.resize(room, ' ');
    std::memcpy(out, text.data(), room);
    return;
  }
  if (decimals == -1 && c._dataType == kSqlDouble) {
    // A buffer too small for the raw value is left as it was, since half a double would be no
    // value at all.
    if (f->size < sizeof(double)) return;
    const double value = c.dataAsDouble();
    // Copied as bytes, because the program's buffer need not be aligned for a double.
    std::memcpy(out, &value, sizeof value);
    return;
  }
  if (decimals == -1 && isFloat(c._dataType)) {
    if (f->size < sizeof(float)) return;
    const float value = c.dataAsFloat();
    std::memcpy(out, &value, sizeof value);
    return;
  }
  // `length` is the number of digits here, and decimals -1 counts as no decimal places.
  controlkit::ZonedDecimal zoned(static_cast<unsigned short>(length),
                                 static_cast<unsigned short>(decimals >= 0 ? decimals : 0));
  zoned.setDecimalSymbol('.');
  std::string digits = zoned.numericToZonedDecimal(c.dataAsString()).str();
  // Zeros on the left bring the text up to `length`: "123" with length 5 becomes "00123". Since
  // room is at most `length`, the copy below cannot read past the end of the text.
  if (digits.size() < length) digits.insert(0, length - digits.size(), '0');
  std::memcpy(out, digits.data(), room);
}

// The way back from fromColumn, choosing among the same three forms. An unregistered field leaves
// the column as it was.
void ODBCInterfaceDControl::BoundField::toColumn(ColumnInfo& c) const {
  const auto f = controlkit::programField(static_cast<std::uint32_t>(field));
  if (!f) return;
  const std::uint32_t room = std::min(length, f->size);
  const auto* in = static_cast<const char*>(f->buffer);
  // A length of 0 makes room 0 as well, so an empty text is put into the column.
  if (length == 0 || character) {
    IString text(std::string(in, room));
    text.strip();
    c.putDataAsString(text);
    return;
  }
  // The size is part of the condition here: a buffer too small for the raw value is read as zoned
  // text further down, where fromColumn would have stopped.
  if (decimals == -1 && c._dataType == kSqlDouble && f->size >= sizeof(double)) {
    double value;
    std::memcpy(&value, in, sizeof value);
    c.putDataAsDouble(value);
    return;
  }
  if (decimals == -1 && isFloat(c._dataType) && f->size >= sizeof(float)) {
    float value;
    std::memcpy(&value, in, sizeof value);
    c.putDataAsFloat(value);
    return;
  }
  IString zonedText(std::string(in, room));
  zonedText.strip();
  // With decimals set, the field's own length and places describe the digits. With -1 the column's
  // size and decimal digits do, a negative digit count being taken as 0.
  const unsigned short digits = static_cast<unsigned short>(decimals >= 0 ? length : c._columnSize);
  const unsigned short places = static_cast<unsigned short>(decimals >= 0 ? decimals : std::max<short>(c._decimalDigits, 0));
  controlkit::ZonedDecimal zoned(digits, places);
  zoned.setDecimalSymbol('.');
  std::string text = zoned.zonedDecimalToNumeric(zonedText).str();
  // A sign at the end is dropped or moved to the front: "12.50+" becomes "12.50" and "12.50-"
  // becomes "-12.50".
  if (!text.empty() && text.back() == '+') text.pop_back();
  else if (!text.empty() && text.back() == '-') text = "-" + text.substr(0, text.size() - 1);
  // A floating column gets a number even when the field holds zoned text. Text that strtod cannot
  // read as a number gives 0.
  if (c._dataType == kSqlDouble || isFloat(c._dataType)) {
    std::replace(text.begin(), text.end(), ',', '.');
    double value = std::strtod(text.c_str(), nullptr);
    if (c._dataType == kSqlDouble) {
      c.putDataAsDouble(value);
    } else {
      float single = static_cast<float>(value);
      c.putDataAsFloat(single);
    }
    return;
  }
  IString put(text);
  c.putDataAsString(put);
}

ODBCInterfaceDControl::ODBCInterfaceDControl(const PartSetting& s, const IRectangle& rect)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      window_(std::make_unique<controlkit::ANonVisualControl>(s.id, s.parentWindow, s.ownerWindow, 1,
                                                              controlkit::kNonVisualPictures, kDatabasePicture,
                                                              rect)) {
  window_->setObjectName(s.partName);
  setOwnWindow(window_.get());
  try {
    // The environment comes first, because the connection is made from its handle.
    environment_ = std::make_unique<ODBCEnvironment>();
    connection_ = std::make_unique<ODBCConnection>(environment_->handle());
  } catch (const IAccessError& error) {
    IMessageBox box(s.parentWindow);
    box.show(error.text(), IMessageBox::okButton | IMessageBox::errorIcon);
    // The error goes on to the caller, so the part is not made and its destructor does not run.
    // The connection is freed here ahead of the environment it was made from.
    connection_.reset();
    environment_.reset();
    throw;
  }
}

ODBCInterfaceDControl::~ODBCInterfaceDControl() {
  // Parts that are behind stay so: they may be gone before this one.
  if (partsBehind_) {
    // The shared list holds bare pointers, so a part has to leave it before it goes; an empty list
    // needs no hook.
    std::erase(partsBehind(), this);
    if (partsBehind().empty()) DControlBase::beforeAttributeAccess = nullptr;
  }
  if (catchUp_ && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(catchUp_.get());
  // Statement, connection, environment: each needs the one after it. A
  // free the driver manager refuses leaves nothing to do here.
  try {
    statement_.reset();
    connection_.reset();
    environment_.reset();
  } catch (const IException&) {
  }
}

// An error while asking counts as no result set. changeRow and insertRow rely on this to do
// nothing for a statement that yields no columns.
bool ODBCInterfaceDControl::hasResultSet() const {
  try {
    return statement_ && statement_->columnCount() > 0;
  } catch (const IException&) {
    return false;
  }
}

void ODBCInterfaceDControl::show(bool visible) { window_->show(visible ? 1 : 0); }

// Null stands for no statement, no described result, or a COLUMN outside 1 to the column count.
// The pointer leads into the statement's column list, so it is for use at once and not for
// keeping.
ColumnInfo* ODBCInterfaceDControl::currentColumnInfo() const {
  if (!statement_) return nullptr;
  ColumnInfos* columns = nullptr;
  try {
    columns = statement_->columnInfos();
  } catch (const IException&) {
    return nullptr;
  }
  if (currentColumn_ < 1 || currentColumn_ > static_cast<std::uint32_t>(columns->_count)) return nullptr;
  return &columns->columnInfo(static_cast<short>(currentColumn_));
}

// The record of column k sits at index k - 1, so missing ones before it are filled in: with COLUMN
// 3 and an empty list, records 1 to 3 are made and the third is returned. currentColumn_ must be
// at least 1, which the caller checks. The reference holds until the list grows or is cleared.
ODBCInterfaceDControl::BoundField& ODBCInterfaceDControl::fieldRecord() {
  while (fieldBindings_.size() < currentColumn_) {
    BoundField f;
    f.column = static_cast<std::int32_t>(fieldBindings_.size() + 1);
    fieldBindings_.push_back(f);
  }
  return fieldBindings_[currentColumn_ - 1];
}

// Looks the part up by its names at each use instead of keeping a pointer, so a part that can no
// longer be found gives null, and callers skip it.
controlkit::DControl* ODBCInterfaceDControl::boundPart(const BoundPart& binding) const {
  controlkit::DControl* part = nullptr;
  if (!component() || !component()->findPart(binding.firstName.c_str(), binding.secondName.c_str(), &part))
    return nullptr;
  return part;
}

// Needs a statement, which fetch makes sure of. Fields are filled at once, because the program
// reads its own memory without a call that could trigger the catching up; bound parts can wait for
// one.
void ODBCInterfaceDControl::fromColumns() {
  ColumnInfos* columns = statement_->columnInfos();
  const std::size_t count = static_cast<std::size_t>(std::max<short>(columns->_count, 0));
  for (std::size_t i = 1; i <= count && i <= fieldBindings_.size(); ++i)
    if (fieldBindings_[i - 1].field) fieldBindings_[i - 1].fromColumn(columns->columnInfo(static_cast<short>(i)));
  markPartsBehind();
}

// Gathers new values for an update or insert. Parts come after fields, so a column bound both ways
// ends up with the part's text.
void ODBCInterfaceDControl::toColumns() {
  ColumnInfos* columns = statement_->columnInfos();
  const std::size_t count = static_cast<std::size_t>(std::max<short>(columns->_count, 0));
  for (std::size_t i = 1; i <= count && i <= fieldBindings_.size(); ++i)
    if (fieldBindings_[i - 1].field) fieldBindings_[i - 1].toColumn(columns->columnInfo(static_cast<short>(i)));
  for (const BoundPart& binding : partBindings_) {
    if (binding.column < 1 || static_cast<std::size_t>(binding.column) > count) continue;
    controlkit::DControl* part = boundPart(binding);
    if (!part) continue;
    IString text;
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    part->queryAttributeValue(textAttributeOf(*part), &type, &text);
    columns->columnInfo(static_cast<short>(binding.column)).putDataAsString(text);
  }
}


void ODBCInterfaceDControl::connect() {
  try {
    // The old statement goes before the connection it was made from is disconnected.
    statement_.reset();
    if (connection_->_connected) connection_->disconnect();
    std::string text = connectionString_.str();
    // The password item is kept apart from the connection string and joined to it for this call:
    // "DSN=Sales" becomes "DSN=Sales;" followed by the item.
    if (!passwordItem_.isEmpty()) text += ";" + passwordItem_.str();
    connectResult_ = connection_->driverConnect(window_.get(), text.c_str());
    std::fill(text.begin(), text.end(), '\0');
    // From here on CONNECTSTR answers what the connection reports, not the text the program set.
    connectionString_ = connection_->connectionString();
    // Made also after a cancelled connect: what the unconnected connection
    // refuses is shown as a connect error.
    statement_ = std::make_unique<ODBCStatement>(connection_->handle());
  } catch (const IException& error) {
    IMessageBox box(window_.get());
    box.setTitle("Error connecting");
    box.show(error.text(), IMessageBox::okButton | IMessageBox::errorIcon);
    // CONNECTRC 0 and the null statement mark the failure; later operations see the null statement
    // and do nothing.
    connectResult_ = 0;
    statement_.reset();
  }
}

// `row` is a row number, or -1 for the next and -2 for the prior row, as FETCHNEXT and FETCHPRIOR
// pass it. When the fetch fails or gives no row, bound fields and parts get no new values.
void ODBCInterfaceDControl::fetch(long row) {
  if (!statement_) return;
  try {
    lastResult_ = statement_->columnInfos()->fetch(statement_->handle(), row);
    statement_->_errorOccurred = 0;
  } catch (const IException& error) {
    statement_->report(error, window_.get());
    return;
  }
  if (lastResult_) fromColumns();
}

void ODBCInterfaceDControl::changeRow(bool update, long row) {
  // Rows of a result set only; the row count is not asked, since drivers
  // count no rows for a query (the SQLite driver answers 0).
  if (!statement_ || statement_->sqlCommand().isEmpty() || !hasResultSet()) return;
  try {
    ColumnInfos* columns = statement_->columnInfos();
    // Uses the column list's fetch and not this part's own, which would fill the bound fields from
    // the stored row and so overwrite the program's new values before toColumns reads them.
    // Unbound columns keep what this fetch brought.
    if (row != columns->_position) columns->fetch(statement_->handle(), row);
    if (update) {
      toColumns();
      statement_->updateRow(static_cast<unsigned short>(row));
    } else {
      statement_->deleteRow(static_cast<unsigned short>(row));
    }
    // Reached only when the change went through; a further change of the same row then skips the
    // fetch.
    columns->_position = static_cast<std::int32_t>(row);
  } catch (const IException& error) {
    statement_->report(error, window_.get());
  }
}

// The new values come from the bound fields and parts through toColumns; no existing row is
// fetched first.
void ODBCInterfaceDControl::insertRow() {
  if (!statement_ || statement_->sqlCommand().isEmpty() || !hasResultSet()) return;
  try {
    toColumns();
    statement_->insertRow();
  } catch (const IException& error) {
    statement_->report(error, window_.get());
  }
}

// Gives 0 for an answer, 39 when the column or the result to answer from is absent, 2 for a name
// without a branch, or the access check's own code. A null `value` ends after that check.
std::int32_t ODBCInterfaceDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  const std::string n(name);
  const IRectangle r = window_->rect();
  ColumnInfo* column = currentColumnInfo();
  // Takes the place of a record for a column that has none, so asking for the FLD attributes
  // answers defaults and adds nothing to fieldBindings_.
  const BoundField noField{static_cast<std::int32_t>(currentColumn_)};
  const BoundField& field =
      currentColumn_ >= 1 && currentColumn_ <= fieldBindings_.size() ? fieldBindings_[currentColumn_ - 1] : noField;
  try {
    if (n == "PARTNAME" || n == "PARTTYPE" || n == "PARENTNAME" || n == "USERDATA")
      return DControlBase::queryAttribute(name, type, value);
    if (n == "BOTTOM") numberAt(value) = static_cast<std::int32_t>(window_->position().y() + std::labs(r.height()));
    else if (n == "TOP") numberAt(value) = static_cast<std::int32_t>(window_->position().y());
    else if (n == "LEFT") numberAt(value) = static_cast<std::int32_t>(window_->position().x());
    else if (n == "HEIGHT") numberAt(value) = static_cast<std::int32_t>(r.height());
    else if (n == "WIDTH") numberAt(value) = static_cast<std::int32_t>(r.width());
    else if (n == "VISIBLE") numberAt(value) = window_->isVisible() ? 1 : 0;
    else if (n == "CONNECTSTR") stringAt(value) = connectionString_;
    else if (n == "CONNECTRC") numberAt(value) = connectResult_;
    else if (n == "COLCOUNT") numberAt(value) = statement_ ? std::max<std::int32_t>(statement_->columnCount(), 0) : 0;
    else if (n == "STATEMENT") stringAt(value) = statementText_;
    else if (n == "SUCCESS") numberAt(value) = lastResult_ ? 1 : 0;
    // The low word of the environment's handle: an identity, not a pointer.
    else if (n == "HANDLE")
      numberAt(value) = environment_ ? static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(
                                           environment_->handle().handle()))
                                     : 0;
    else if (n == "COLUMN") numberAt(value) = static_cast<std::int32_t>(currentColumn_);
    else if (n == "ROWCOUNT") numberAt(value) = statement_ ? statement_->rowCount() : 0;
    else if (n == "CURROW") {
      std::int32_t row = 0;
      if (statement_) {
        // The position -1 is not passed on to the program; the statement's row count is answered
        // in its place.
        row = statement_->columnInfos()->_position;
        if (row == -1) row = statement_->rowCount();
      }
      numberAt(value) = row;
    } else if (n == "SQLERROR") numberAt(value) = statement_ && statement_->_errorOccurred ? 1 : 0;
    else if (n == "COLUPDATE") {
      // Without a statement the answer is 0; with one whose result lacks the current column it is
      // 39.
      if (statement_ && !column) return kBadValue;
      numberAt(value) = column && column->_useInUpdate ? 1 : 0;
    } else if (n == "COLNAME" || n == "COLDATA") {
      // Leaves `value` as the caller had it, whereas the number attributes further down write a 0
      // in this case.
      if (!statement_) return 0;
      if (!column) return kBadValue;
      stringAt(value) = n == "COLNAME" ? column->_name : column->dataAsString();
    } else if (n == "COLSIZE" || n == "COLDEC" || n == "COLTYPE") {
      if (!statement_) {
        numberAt(value) = 0;
        return 0;
      }
      if (!column) return kBadValue;
      numberAt(value) = n == "COLSIZE" ? static_cast<std::int32_t>(column->_columnSize)
                        : n == "COLDEC" ? column->_decimalDigits
                                        : static_cast<std::int32_t>(columnTypeCode(column->_dataType));
    } else if (n == "FLDLENGTH") numberAt(value) = static_cast<std::int32_t>(field.length);
    else if (n == "FLDCHAR") numberAt(value) = static_cast<std::int32_t>(field.character);
    else if (n == "FLDHANDLE") numberAt(value) = field.field;
    else if (n == "FLDDEC") numberAt(value) = field.decimals;
    else return 2;
  } catch (const IException&) {
    // A statement without a described result: nothing to answer from.
    return kBadValue;
  }
  return 0;
}

// A 0 says that the attribute was accepted, not that the database did the work: connect and the
// row operations deal with their own errors. CONNECTRC, SUCCESS and SQLERROR are there to ask for
// the outcome.
std::int32_t ODBCInterfaceDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  const std::string n(name);
  if (n == "USERDATA") return DControlBase::setAttribute(name, type, value);
  const IPoint at = window_->position();
  const ISize size = window_->size();
  try {
    // Moves the window and keeps its height: BOTTOM 100 with height 32 puts the top at 68.
    if (n == "BOTTOM") window_->moveTo(IPoint(at.x(), numberAt(value) - std::labs(size.height())));
    else if (n == "TOP") window_->moveTo(IPoint(at.x(), numberAt(value)));
    else if (n == "LEFT") window_->moveTo(IPoint(numberAt(value), at.y()));
    else if (n == "HEIGHT" || n == "WIDTH" || n == "VISIBLE") {
      if (n == "HEIGHT") window_->sizeTo(ISize(size.width(), numberAt(value)));
      else if (n == "WIDTH") window_->sizeTo(ISize(numberAt(value), size.height()));
      else show(numberAt(value) != 0);
      window_->refresh();
    }
    else if (n == "REFRESH") window_->refresh();
    else if (n == "CONNECTSTR") connectionString_ = withoutPassword(stringAt(value), &passwordItem_);
    else if (n == "CONNECT") connect();
    else if (n == "STATEMENT") statementText_ = stringAt(value);
    else if (n == "EXECUTE" || n == "TABLES") {
      // Cleared first, so SUCCESS is 0 also when there is no statement to run or the run throws.
      lastResult_ = 0;
      if (!statement_) return 0;
      if (n == "EXECUTE") lastResult_ = statement_->executeDirect(statementText_, window_.get());
      else {
        statement_->tables(window_.get());
        // Set by hand: a call of tables that returns without throwing counts as success.
        lastResult_ = 1;
      }
    } else if (n == "FETCH") fetch(numberAt(value));
    else if (n == "FETCHNEXT") fetch(-1);
    else if (n == "FETCHPRIOR") fetch(-2);
    else if (n == "SQLMSGBOX") {
      if (statement_) statement_->_showErrors = numberAt(value);
    } else if (n == "DELETEROW" || n == "UPDATEROW") changeRow(n == "UPDATEROW", numberAt(value));
    else if (n == "INSERTROW") insertRow();
    else if (n == "COLUMN") currentColumn_ = static_cast<std::uint32_t>(numberAt(value));
    else if (n == "COLUPDATE") {
      if (!statement_) return 0;
      ColumnInfo* column = currentColumnInfo();
      if (!column) return kBadValue;
      column->_useInUpdate = numberAt(value) ? 1 : 0;
    } else if (n == "BINDPART") {
      // The text names one part, or two names with a bar between them, and is raised to upper case
      // before the lookup.
      IString text = IString::upperCase(stringAt(value));
      // The column is not compared with a result, so a part can be bound before EXECUTE. Binding
      // the same part again adds a second entry.
      BoundPart binding{static_cast<std::int32_t>(currentColumn_), IString(), IString()};
      const unsigned bar = text.indexOf('|');
      if (bar) {
        // Positions count from 1, and 0 means there is no bar. "main | entry1" has its bar at 6,
        // so the names are MAIN and ENTRY1, taken as first words and thus without the blanks.
        binding.firstName = text.subString(1, bar - 1).word(1);
        binding.secondName = IString::strip(text.subString(bar + 1)).word(1);
      } else {
        binding.firstName = text.word(1);
      }
      // A name that finds no part binds nothing, silently.
      if (boundPart(binding)) partBindings_.push_back(binding);
    } else if (n == "RESETBIND") {
      // Drops the bindings of all columns, not just those of the current one.
      fieldBindings_.clear();
      partBindings_.clear();
    } else if (n == "FLDLENGTH" || n == "FLDCHAR" || n == "FLDHANDLE" || n == "FLDDEC") {
      // Columns count from 1, and fieldRecord relies on it when it takes 1 off for the index.
      if (currentColumn_ < 1) return kBadValue;
      BoundField& field = fieldRecord();
      const std::int32_t v = numberAt(value);
      if (n == "FLDLENGTH") field.length = static_cast<std::uint32_t>(v);
      else if (n == "FLDCHAR") field.character = static_cast<std::uint32_t>(v);
      else if (n == "FLDDEC") field.decimals = v;
      else {
        // Only a field the program registered can be bound.
        if (v != 0 && !controlkit::programField(static_cast<std::uint32_t>(v))) return kBadValue;
        // A 0 is let through and unbinds the column: fromColumns and toColumns pass over records
        // whose field is 0.
        field.field = v;
      }
    } else {
      return 2;
    }
  } catch (const IException& error) {
    // An error that leaves a statement run comes back as a code; the
    // statement's error flag is the row operations' own.
    lastResult_ = 0;
    return kBadValue;
  }
  return 0;
}

}  // namespace partrun
