// Stand-in of the terminal emulator's high-level interface. It writes every
// call it is asked ("<function> <length> <data>") to the file named by
// OSTRIN_HLLAPI_LOG and answers as an emulator with no sessions open: the
// session query finds none. OSTRIN_HLLAPI_SESSIONS ("A=screen text;B=...")
// gives it sessions whose presentation spaces show those texts, and
// OSTRIN_HLLAPI_UPDATE the answer of the host-update query (0 unless set).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kOk = 0, kNotConnected = 1, kNotFound = 24;

struct Session {
  char shortName;
  std::string screen;
};

std::mutex lock;
char connected = 0;

std::vector<Session> sessions() {
  std::vector<Session> list;
  const char* spec = std::getenv("OSTRIN_HLLAPI_SESSIONS");
  std::string text = spec ? spec : "";
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(';', at);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(at, end - at);
    if (item.size() >= 2 && item[1] == '=') list.push_back({item[0], item.substr(2)});
    at = end + 1;
  }
  return list;
}

void record(std::int32_t function, std::int32_t length, const char* data, std::size_t shown) {
  const char* file = std::getenv("OSTRIN_HLLAPI_LOG");
  if (!file) return;
  if (std::FILE* log = std::fopen(file, "a")) {
    std::string text(data ? data : "", data ? shown : 0);
    for (char& c : text)
      if (static_cast<unsigned char>(c) < 0x20) c = '.';
    std::fprintf(log, "%d %d %s\n", function, length, text.c_str());
    std::fclose(log);
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void hllapi(std::int32_t* function, char* data,
                                                                std::int32_t* length, std::int32_t* rc) {
  if (!function || !length || !rc) return;
  std::lock_guard<std::mutex> guard(lock);
  const std::int32_t fn = *function;
  const bool text = fn == 6 || fn == 9;
  record(fn, *length, data, data ? (text ? std::size_t(std::max(*length, 0)) : 1) : 0);
  const std::vector<Session> known = sessions();
  *rc = kOk;
  switch (fn) {
    case 1:  // connect presentation space
      connected = 0;
      for (const Session& s : known)
        if (data && s.shortName == data[0]) connected = s.shortName;
      if (!connected) *rc = kNotConnected;
      break;
    case 2: connected = 0; break;
    case 6: {  // search presentation space
      *rc = kNotFound;
      for (const Session& s : known)
        if (s.shortName == connected && data && s.screen.find(std::string(data, std::size_t(*length))) != std::string::npos)
          *rc = kOk;
      break;
    }
    case 10: {  // query sessions: 16-byte entries, short name first
      const std::size_t room = data ? std::size_t(std::max(*length, 0)) / 16 : 0;
      std::size_t n = 0;
      for (; n < known.size() && n < room; ++n) data[n * 16] = known[n].shortName;
      *length = static_cast<std::int32_t>(n);
      break;
    }
    case 24: {  // query host update
      const char* update = std::getenv("OSTRIN_HLLAPI_UPDATE");
      *rc = update ? std::atoi(update) : kOk;
      break;
    }
    default: break;
  }
}
