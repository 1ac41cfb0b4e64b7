// A whole table as text and back. The load never runs text of the file as
// SQL: names are SQL identifiers (quoted when they are not plain), column
// types are checked against the driver's type names, values are literals
// whose quotes are doubled. A load that fails after it made the table keeps
// it, with the rows inserted so far.
#include <cctype>
#include <istream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "runtime/odbcclasses/dbstmt.h"
#include "runtime/odbcclasses/odbcapi.h"

namespace {

constexpr const char* kHeaderWord = "TableDefinition-version:";
constexpr const char* kNewlineMarker = "-^newline^-";
constexpr const char* kReturnMarker = "-^carriagereturn^-";
// The value line of a null value: it has no colon, so no value reads as it.
constexpr const char* kNullLine = "NULL";
constexpr long kMaxColumns = 4096;

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

bool isPlainIdentifier(const std::string& part) {
  if (part.empty() || !(std::isalpha(static_cast<unsigned char>(part[0])) || part[0] == '_')) return false;
  for (unsigned char c : part)
    if (!(std::isalnum(c) || c == '_' || c == '$' || c == '#' || c == '@')) return false;
  return true;
}

// A quoted identifier as written: "..." with every inner quote doubled.
bool isQuotedIdentifier(const std::string& part) {
  if (part.size() < 3 || part.front() != '"' || part.back() != '"') return false;
  for (size_t i = 1; i + 1 < part.size(); ++i) {
    if (part[i] != '"') continue;
    if (i + 2 >= part.size() || part[i + 1] != '"') return false;
    ++i;
  }
  return true;
}

std::string quotedName(const std::string& part) { return "\"" + replaceAll(part, "\"", "\"\"") + "\""; }

// A table or column name as SQL: each dot-separated part plain or already
// quoted stays, any other part is quoted. Empty when there is no name.
std::string sqlName(const IString& name, bool dotted) {
  std::string text = IString::strip(name).str();
  if (text.empty()) return "";
  if (isPlainIdentifier(text) || isQuotedIdentifier(text)) return text;
  if (!dotted || text.find('"') != std::string::npos) return quotedName(text);
  std::string result;
  size_t start = 0;
  for (;;) {
    const size_t dot = text.find('.', start);
    const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    result += isPlainIdentifier(part) ? part : quotedName(part);
    if (dot == std::string::npos) break;
    result += ".";
    start = dot + 1;
  }
  return result;
}

// A column type as the save writes it: a type name, an optional "(n)" or
// "(n,m)", and "NULL" or "NOT NULL". The name into `typeName`.
bool isColumnType(const std::string& type, std::string& typeName) {
  size_t i = 0;
  while (i < type.size() && (std::isalnum(static_cast<unsigned char>(type[i])) || type[i] == '_')) ++i;
  typeName = type.substr(0, i);
  if (typeName.empty()) return false;
  std::string rest = type.substr(i);
  if (!rest.empty() && rest[0] == '(') {
    size_t j = 1, digits = 0;
    while (j < rest.size() && (std::isdigit(static_cast<unsigned char>(rest[j])) || (rest[j] == ',' && digits))) {
      digits += rest[j] != ',';
      ++j;
    }
    if (!digits || j >= rest.size() || rest[j] != ')' || rest[j - 1] == ',') return false;
    rest = rest.substr(j + 1);
  }
  IString tail = IString::upperCase(IString(rest)).strip();
  return tail.isEmpty() || tail == "NULL" || tail == "NOT NULL";
}

// The value of a value line as an SQL literal: quotes must come doubled, as
// the save writes them; a single one ends the literal early and is refused.
bool valueLiteral(const std::string& value, std::string& literal) {
  std::string text;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\'') {
      if (i + 1 >= value.size() || value[i + 1] != '\'') return false;
      ++i;
    }
    text += value[i];
  }
  text = replaceAll(replaceAll(text, kNewlineMarker, "\n"), kReturnMarker, "\r");
  literal = "'" + replaceAll(text, "'", "''") + "'";
  return true;
}

}  // namespace

void readLine(IString& line, std::istream& in) {
  std::string text;
  while (std::getline(in, text)) {
    const size_t start = text.find_first_not_of(" \t\n\v\f\r");
    if (start == std::string::npos) continue;
    text.erase(0, start);
    if (text.compare(0, 2, "//") == 0) continue;
    line = IString(text);
    return;
  }
  line = "";
}

int ODBCStatement::saveTable(std::ostream& out, const IString& table, IWindow* window) {
  int result = 0;
  try {
    out << "TableDefinition-version: 1 0\n";
    out << "Table name:  " << table.str() << "\n";
    if (!executeDirect("select * from " + IString(sqlName(table, true)), window)) return 0;
    ColumnInfos* columns = columnInfos();
    out << "ColumnCount:  " << columns->_count << "\n";
    for (short n = 1; n <= columns->_count; ++n) {
      const ColumnInfo& column = columns->columnInfo(n);
      out << "  columnName:  " << column._name.str() << "\n";
      out << "  datatype:  " << column.columnCreationString().str() << "\n";
    }
    for (long row = 1; columns->fetch(_handle, -1); ++row) {
      out << "  Row " << row << "\n";
      for (short n = 1; n <= columns->_count; ++n) {
        const ColumnInfo& column = columns->columnInfo(n);
        out << "    Column " << n << "\n";
        if (column.isNull()) {
          out << "      " << kNullLine << "\n";
          continue;
        }
        std::string value = column.dataAsString().str();
        value = replaceAll(replaceAll(replaceAll(value, "\n", kNewlineMarker), "\r", kReturnMarker), "'", "''");
        if (value.empty() && column.isNumeric()) value = "0";
        out << "      :" << value << "\n";
      }
    }
    out << "  endofrows\n";
    out.flush();
    result = out ? 1 : 0;
    if (!result) report(IAccessError("The table text could not be written."), window);
  } catch (const IException& error) {
    report(error, window);
    result = 0;
  }
  return result;
}

int ODBCStatement::loadTable(std::istream& in, IWindow* window) {
  auto refuse = [&](const std::string& why) {
    report(IInvalidParameter(("The table text cannot be loaded: " + why).c_str()), window);
    return 0;
  };
  std::string header;
  if (!std::getline(in, header) || IString(header).word(1) != kHeaderWord) return 0;
  IString line;
  readLine(line, in);
  const std::string table = sqlName(line.words(3), true);
  if (IString(line).word(1) != "Table" || table.empty()) return refuse("no table name.");
  readLine(line, in);
  const IString countWord = line.word(2);
  const long count = countWord.isDigits() && countWord.length() <= 4 ? countWord.asInt() : 0;
  if (count < 1 || count > kMaxColumns) return refuse("no column count from 1 to 4096.");

  // The driver's type names, to check the column types against, and the
  // names the save itself writes; a driver that gives none leaves the check
  // to the form of the type.
  std::set<std::string> typeNames;
  try {
    ODBCStatement types(_connection);
    types._showErrors = 0;
    const odbc::SQLRETURN rc = odbc::entry<odbc::GetTypeInfoFn>("SQLGetTypeInfo")(types._handle.handle(), 0);
    if (rc == odbc::kSuccess || rc == odbc::kSuccessWithInfo) {
      types.getColumnInfos(nullptr);
      ColumnInfos* columns = types.columnInfos();
      for (int guard = 0; columns->_count >= 1 && guard < 10000 && columns->fetch(types._handle, -1); ++guard)
        typeNames.insert(IString::upperCase(columns->columnInfo(1).dataAsString()).str());
    }
  } catch (const IException&) {
    typeNames.clear();
  }
  if (!typeNames.empty())
    for (const char* own : {"INT", "CHAR", "VARCHAR", "LONGVARCHAR", "DATETIME"}) typeNames.insert(own);

  std::string create = "create table " + table + " (";
  for (long n = 1; n <= count; ++n) {
    readLine(line, in);
    const std::string name = sqlName(line.words(2), false);
    readLine(line, in);
    const std::string type = IString::strip(line.words(2)).str();
    std::string typeName;
    if (name.empty()) return refuse("column " + std::to_string(n) + " has no name.");
    if (!isColumnType(type, typeName))
      return refuse("column " + std::to_string(n) + " has the type \"" + type + "\", which is not a column type.");
    if (!typeNames.empty() && !typeNames.count(IString::upperCase(IString(typeName)).str()))
      return refuse("column " + std::to_string(n) + " has the type \"" + typeName + "\", which the database does not know.");
    create += (n > 1 ? ", " : "") + name + " " + type;
  }
  create += ")";
  if (!executeDirect(IString(create), window)) return 0;

  // From here a failure stops the load: the table stays with the rows
  // inserted so far, so the caller can see how far it came.
  auto stop = [&](const std::string& why) {
    if (!why.empty()) refuse(why);
    _errorOccurred = 1;
    return 0;
  };
  for (long row = 1;; ++row) {
    readLine(line, in);
    if (line.isEmpty()) return stop("the end line \"endofrows\" is missing.");
    if (line.word(1) == "endofrows") break;
    std::string insert = "insert into " + table + " values (";
    for (long n = 1; n <= count; ++n) {
      readLine(line, in);  // the column line
      readLine(line, in);  // the value line
      if (line.isEmpty()) return stop("row " + std::to_string(row) + " ends before its last value.");
      std::string literal;
      if (line == kNullLine) {
        literal = "NULL";
      } else if (line.c_str()[0] != ':' || !valueLiteral(line.str().substr(1), literal)) {
        return stop("row " + std::to_string(row) + ", column " + std::to_string(n) +
                    " is not a value line (\":\" and the value, quotes doubled).");
      }
      insert += (n > 1 ? ", " : "") + literal;
    }
    insert += ")";
    if (!executeDirect(IString(insert), window)) return stop("");
  }
  return 1;
}
