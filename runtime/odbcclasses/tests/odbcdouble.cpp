// A driver manager double loaded as "ODBC32": handles are counters, and the
// diagnostic records of every handle are the ones the test scripted.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Record {
  std::string state, text;
};
std::vector<Record> records;
std::intptr_t nextHandle = 1;

}  // namespace

extern "C" {

// "STATE:text|STATE:text": the records every handle answers from now on.
__attribute__((visibility("default"))) void odbcDoubleScript(const char* script) {
  records.clear();
  std::string rest = script ? script : "";
  while (!rest.empty()) {
    const size_t bar = rest.find('|');
    const std::string item = rest.substr(0, bar);
    const size_t colon = item.find(':');
    records.push_back({item.substr(0, colon), colon == std::string::npos ? "" : item.substr(colon + 1)});
    rest = bar == std::string::npos ? "" : rest.substr(bar + 1);
  }
}

__attribute__((visibility("default"))) std::int16_t SQLAllocHandle(std::int16_t, void*, void** out) {
  *out = reinterpret_cast<void*>(nextHandle++);
  return 0;
}
__attribute__((visibility("default"))) std::int16_t SQLFreeHandle(std::int16_t, void*) { return 0; }
__attribute__((visibility("default"))) std::int16_t SQLSetEnvAttr(void*, std::int32_t, void*, std::int32_t) {
  return 0;
}
__attribute__((visibility("default"))) std::int16_t SQLGetDiagRec(std::int16_t, void*, std::int16_t number,
                                                                   unsigned char* state, std::int32_t*,
                                                                   unsigned char* text, std::int16_t length,
                                                                   std::int16_t* textLength) {
  if (number < 1 || static_cast<size_t>(number) > records.size()) return 100;
  const Record& r = records[static_cast<size_t>(number - 1)];
  std::snprintf(reinterpret_cast<char*>(state), 6, "%s", r.state.c_str());
  *textLength = static_cast<std::int16_t>(r.text.size());
  if (text && length > 0) std::snprintf(reinterpret_cast<char*>(text), static_cast<size_t>(length), "%s", r.text.c_str());
  return 0;
}
}
