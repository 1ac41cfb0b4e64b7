#include "base/text.h"
#include "base/toolbase.h"

using namespace toolbase;

InFile::InFile() = default;

InFile::InFile(IString name) : fileName_(std::move(name)) {
  std::ifstream::open(fileName_.c_str());
}

InFile::~InFile() {
  if (is_open()) close();
}

bool InFile::open(const IString& name) {
  if (!name.isEmpty()) fileName_ = name;
  if (is_open()) close();
  clear();
  std::ifstream::open(fileName_.c_str());
  lineNumber_ = 0;
  line_ = IString();
  return good();
}

IString& InFile::lineRead() {
  for (;;) {
    std::string raw;
    std::getline(*this, raw);
    if (fail() || eof()) {
      line_ = istr(raw);
      return line_;
    }
    ++lineNumber_;
    // Files written on the other platform end their lines with CR LF.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string line = stripBlanks_ ? strip(raw) : raw;
    const std::string content = stripBlanks_ ? line : strip(line);
    if (skipBlankLines_ && content.empty()) continue;
    if (skipDoubleSlashLines_ && content.size() >= 2 && content[0] == '/' && content[1] == '/')
      continue;
    line_ = istr(line);
    return line_;
  }
}
