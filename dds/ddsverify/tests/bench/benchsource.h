// The generated display file of the benchmark: records with fields,
// constants, keywords and conditioning, as many lines as asked for. The
// large-file tests verify the same file through the program.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace ddsbench {

// One 80-column statement: text placed at 1-based columns.
class Statement {
public:
  Statement() : text_(80, ' ') { put(6, "A"); }
  Statement& put(int column, const std::string& value) {
    text_.replace(static_cast<size_t>(column - 1), value.size(), value);
    return *this;
  }
  Statement& right(int column, int width, int value) {
    std::string number = std::to_string(value);
    return put(column + width - static_cast<int>(number.size()), number);
  }
  std::string str() const {
    const size_t end = text_.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text_.substr(0, end + 1);
  }

private:
  std::string text_;
};

// A record takes 22 lines: its name, a keyword and 20 screen lines of
// constants and fields. A display file holds at most 1,000 records here
// (the limit of record formats is 1,024), so a larger file gives each record
// as many hidden fields besides as its share of the lines needs.
inline std::string generate(int lines) {
  constexpr int kRecordLines = 22;
  constexpr int kMostRecords = 1000;
  const int share = (lines - 2 + kMostRecords - 1) / kMostRecords;
  const int hidden = share > kRecordLines ? share - kRecordLines : 0;
  std::vector<std::string> out;
  out.push_back(Statement().put(45, "DSPSIZ(24 80 *DS3 27 132 *DS4)").str());
  out.push_back(Statement().put(45, "CA03(03 'Exit')").str());
  int record = 0;
  while (static_cast<int>(out.size()) < lines) {
    ++record;
    char name[16];
    std::snprintf(name, sizeof name, "REC%05d", record);
    out.push_back(Statement().put(17, "R").put(19, name).put(45, "OVERLAY").str());
    out.push_back(Statement().put(45, "CF05(05 'Refresh')").str());
    for (int row = 1; row <= 20 && static_cast<int>(out.size()) < lines; ++row) {
      if (row % 2) {
        out.push_back(Statement().right(39, 3, row).right(42, 3, 2).put(45, "'Label of the field'").str());
        continue;
      }
      char field[16];
      std::snprintf(field, sizeof field, "F%03d%04d", row, record % 10000);
      Statement s;
      s.put(19, field).right(30, 5, 10 + row).put(35, row % 4 ? "A" : "S").put(38, "B");
      if (row % 4 == 0) s.right(36, 2, 2);
      s.right(39, 3, row).right(42, 3, 30);
      if (row % 6 == 0) s.put(8, " 40").put(45, "DSPATR(HI)");
      out.push_back(s.str());
    }
    for (int h = 1; h <= hidden && static_cast<int>(out.size()) < lines; ++h) {
      char field[16];
      std::snprintf(field, sizeof field, "H%05d", h);
      out.push_back(Statement().put(19, field).right(30, 5, 10).put(35, "A").put(38, "H").str());
    }
  }
  std::string text;
  for (const std::string& l : out) text += l + "\n";
  return text;
}

}  // namespace ddsbench
