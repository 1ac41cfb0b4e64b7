// A driver manager double loaded as "ODBC32": handles are counters, and the
// diagnostic records of every handle are the ones the test scripted.
#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Record {
  std::string state, text;
};
// One list serves every handle, so a test need not know which handle the code asks about.
std::vector<Record> records;
// Starts at 1 so that the first handle is not a null pointer.
std::intptr_t nextHandle = 1;
// The keywords a connect needs, with the driver's labels; a leading "!" in
// the script: the driver does not browse.
std::vector<std::pair<std::string, std::string>> needs;
bool browses = true;
std::string calls;  // "driver TEXT|browse TEXT|disconnect|..."

// Tells whether a connection text has an item with this key, ignoring case. For UID in
// DSN=a;uid=me; the item at 0 does not match, the search moves past the semicolon to 6, and uid=
// does.
bool names(const std::string& text, const std::string& key) {
  for (size_t at = 0; at <= text.size();) {
    // Comparing the equals sign too keeps a longer key that merely begins with this one from
    // matching.
    if (strncasecmp(text.c_str() + at, (key + "=").c_str(), key.size() + 1) == 0) return true;
    const size_t semi = text.find(';', at);
    if (semi == std::string::npos) break;
    at = semi + 1;
  }
  return false;
}

// Lists the needed keys the text lacks in the form a browse answers: DSN=a; against UID and PWD
// gives UID:Login ID=?;PWD:Password=?; and a key without a label gives UID:=?;.
std::string missingOf(const std::string& text) {
  std::string out;
  for (const auto& [key, label] : needs)
    if (!names(text, key)) out += key + ":" + label + "=?;";
  return out;
}

// The text is cut to the buffer and terminated, while the length reported is that of the full
// text, so a caller can notice the cut.
void answer(const std::string& text, unsigned char* out, std::int16_t length, std::int16_t* outLength) {
  if (out && length > 0) std::snprintf(reinterpret_cast<char*>(out), static_cast<size_t>(length), "%s", text.c_str());
  if (outLength) *outLength = static_cast<std::int16_t>(text.size());
}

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
    // The first colon splits the item, so the text may hold further colons. Without a colon the
    // whole item is the state and the text is empty.
    records.push_back({item.substr(0, colon), colon == std::string::npos ? "" : item.substr(colon + 1)});
    rest = bar == std::string::npos ? "" : rest.substr(bar + 1);
  }
}

// "UID:Login ID|PWD:Password" (a leading "!": no browsing): what a connect
// needs from now on; the calls seen are forgotten.
__attribute__((visibility("default"))) void odbcDoubleNeeds(const char* script) {
  needs.clear();
  calls.clear();
  std::string rest = script ? script : "";
  // The emptiness test has to come first, because front() may not be called on an empty string.
  browses = rest.empty() || rest.front() != '!';
  if (!browses) rest.erase(0, 1);
  while (!rest.empty()) {
    const size_t bar = rest.find('|');
    const std::string item = rest.substr(0, bar);
    const size_t colon = item.find(':');
    needs.emplace_back(item.substr(0, colon), colon == std::string::npos ? "" : item.substr(colon + 1));
    rest = bar == std::string::npos ? "" : rest.substr(bar + 1);
  }
}

// The pointer is good until the log changes, that is, until the next logged call or a new
// odbcDoubleNeeds.
__attribute__((visibility("default"))) const char* odbcDoubleCalls() { return calls.c_str(); }

// Succeeds when the text names each needed keyword, so with nothing scripted any text connects.
// The text is read up to its terminator, and the length passed with it is ignored.
__attribute__((visibility("default"))) std::int16_t SQLDriverConnect(void*, void*, unsigned char* in, std::int16_t,
                                                                      unsigned char* out, std::int16_t length,
                                                                      std::int16_t* outLength, std::uint16_t) {
  const std::string text = reinterpret_cast<const char*>(in);
  calls += "driver " + text + "|";
  const bool complete = missingOf(text).empty();
  answer(complete ? text : "", out, length, outLength);
  return complete ? 0 : -1;
}

__attribute__((visibility("default"))) std::int16_t SQLBrowseConnect(void*, unsigned char* in, std::int16_t,
                                                                      unsigned char* out, std::int16_t length,
                                                                      std::int16_t* outLength) {
  const std::string text = in ? reinterpret_cast<const char*>(in) : "";
  calls += "browse " + text + "|";
  // Refusing comes after logging, so a test can see that a browse was tried.
  if (!browses) return -1;
  const std::string missing = missingOf(text);
  // The starred item marks an optional attribute in ODBC. It is sent along so that the tests show
  // the dialog leaving it out.
  answer(missing.empty() ? text : missing + "*APP:Application=?;", out, length, outLength);
  // 99 says that more data is needed, and 0 that the text was complete.
  return missing.empty() ? 0 : 99;
}

__attribute__((visibility("default"))) std::int16_t SQLDisconnect(void*) {
  calls += "disconnect|";
  return 0;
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
  // Records count from 1, and 100 tells the caller there are no more, which ends its walk.
  if (number < 1 || static_cast<size_t>(number) > records.size()) return 100;
  const Record& r = records[static_cast<size_t>(number - 1)];
  // A state is five characters, and the sixth byte holds the terminator.
  std::snprintf(reinterpret_cast<char*>(state), 6, "%s", r.state.c_str());
  *textLength = static_cast<std::int16_t>(r.text.size());
  if (text && length > 0) std::snprintf(reinterpret_cast<char*>(text), static_cast<size_t>(length), "%s", r.text.c_str());
  return 0;
}
}
