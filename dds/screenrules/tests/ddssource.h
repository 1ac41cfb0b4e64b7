// Display-file source statements for the end-to-end rule tables: a few
// lines of fixed-column DDS built from (column, text) pairs.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "dds/ddsverify/tests/runenv.h"

namespace ddssource {

// One statement from (1-based column, text) pairs; column 6 holds the form
// type "A".
inline std::string stmt(std::initializer_list<std::pair<int, std::string>> parts) {
  return ddsStatement(parts) + "\n";
}
// A record statement with its first keyword.
inline std::string rec(const std::string& name, const std::string& keyword = "") {
  return stmt({{17, "R"}, {19, name}, {45, keyword}});
}
// A keyword continuation statement.
inline std::string kw(const std::string& keyword) { return stmt({{45, keyword}}); }
// A named field: name, length, type and decimals (columns 30-36), usage,
// line, position and its first keyword.
inline std::string fld(const std::string& name, const std::string& lengthAndType, char usage, int line, int pos,
                       const std::string& keyword = "") {
  char location[8];
  std::snprintf(location, sizeof location, "%3d%3d", line, pos);
  return stmt({{19, name}, {30, lengthAndType}, {38, std::string(1, usage)}, {39, location}, {45, keyword}});
}

}  // namespace ddssource
