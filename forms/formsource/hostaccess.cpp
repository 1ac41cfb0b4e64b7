// The host request layer, loaded by name, behind the source access's wrappers.
#include "forms/formsource/hostaccess.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "comm/hostquery/hostquery.h"
#include "forms/formextract/formextract.h"
#include "forms/formextract/hostturn.h"
#include "forms/formmodel/referencefield.h"
#include "forms/formshell/loadedfiles.h"
#include "platform/win/library.h"

namespace {

// Members are initialised in the order they are declared, so the library has to stay first: the
// entry points below are looked up in it.
struct RequestLayer {
  plat::Library hostquery{"hostquery"};
  decltype(&NylGetFile) getFile = hostquery.proc<decltype(&NylGetFile)>("NylGetFile");
  decltype(&NylPutFile) putFile = hostquery.proc<decltype(&NylPutFile)>("NylPutFile");
  decltype(&NylLock) lock = hostquery.proc<decltype(&NylLock)>("NylLock");
  decltype(&QreRcText) rcText = hostquery.proc<decltype(&QreRcText)>("QreRcText");
  decltype(&NylOpenList) openList = hostquery.proc<decltype(&NylOpenList)>("NylOpenList");
  decltype(&NylRead) read = hostquery.proc<decltype(&NylRead)>("NylRead");
  decltype(&NylClose) close = hostquery.proc<decltype(&NylClose)>("NylClose");
  bool complete() const { return getFile && putFile && lock && rcText && openList && read && close; }
};

// Null without the request layer: every host request answers kNoRequestLayer.
const RequestLayer* requestLayer() {
  const RequestLayer* layer = plat::boundOnce<RequestLayer>();
  // A library that lacks even one entry point counts as no library, so callers need not test the
  // single pointers.
  return layer && layer->complete() ? layer : nullptr;
}

// Hands the code back unchanged, so a wrapper can log and return in one expression.
int16_t logged(const char* entry, int16_t rc) {
  AddToCommLog(IString(entry) + " rc=" + IString(std::to_string(rc).c_str()), 0);
  return rc;
}

// A host object name: 1 to 10 characters, a letter or $ # @ first, then
// letters, digits, $ # @ _ and full stops.
bool isObjectName(const std::string& name) {
  if (name.empty() || name.size() > 10) return false;
  auto national = [](char c) { return c == '$' || c == '#' || c == '@'; };
  if (!std::isupper(static_cast<unsigned char>(name[0])) && !national(name[0])) return false;
  // Lower case is refused, so callers fold names with upperName first. "A1.B" passes, while "1AB"
  // already failed on its first character.
  for (char c : name)
    if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) &&
        !national(c) && c != '_' && c != '.')
      return false;
  return true;
}

// A server alias as the connection store keeps it: 1 to 31 printable
// characters without blanks or the name's own delimiters.
bool isAlias(const std::string& alias) {
  if (alias.empty() || alias.size() > 31) return false;
  for (char c : alias)
    if (!std::isgraph(static_cast<unsigned char>(c)) || c == '<' || c == '>' || c == '/' || c == '(' || c == ')')
      return false;
  return true;
}

// Works on its own copy. The cast to unsigned char is needed because toupper is undefined for
// negative values other than EOF.
std::string upperName(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The record formats of a described host file and the fields of one of its
// records, asked of the request layer: request 8 takes "LIB/FILE" (or a
// file alone, on the library list), request 9 "FILE RCDNAME(R) FLDNAME(*)".
// Each line is one name.
class RequestLayerLists : public HostListSource {
 public:
  // Starts one list and remembers in fields_ how read must cut its records. A list still open is
  // closed first, before its handle is overwritten; this happens even when the new request is then
  // refused.
  int open(const std::string& alias, unsigned long request, const std::string& text) override {
    close();
    const RequestLayer* layer = requestLayer();
    if (!layer) return lumohost::kNoRequestLayer;
    if (request != kRecordListRequest && request != kFieldListRequest) return QRERC_BAD_DATA;
    fields_ = request == kFieldListRequest;
    // A slash counts only in the first word. "FILE RCDNAME(R) FLDNAME(*)" becomes "*LIBL/FILE
    // RCDNAME(R) FLDNAME(*)", while "LIB/FILE" stays as it is and gets " RCDNAME(*)" below.
    std::string list = text.substr(0, text.find(' ')).find('/') == std::string::npos ? "*LIBL/" + text : text;
    if (!fields_) list += " RCDNAME(*)";
    constexpr uint32_t kRecordListFlags = 0x08800008, kFieldListFlags = 0xFFFF0000;
    // The entry point gets a writable, zero-terminated copy, not the string's own storage.
    std::vector<char> argument(list.begin(), list.end());
    argument.push_back('\0');
    const int16_t rc = inHostTurn(
        [&] { return layer->openList(alias.c_str(), argument.data(), fields_ ? kFieldListFlags : kRecordListFlags, &handle_); },
        int16_t{QRERC_BUSY});
    logged("LUMO_OpenList", rc);
    // An empty list takes this way too: the handle is let go, open answers 0, and the first read
    // finds no handle and answers kEndOfList.
    if (rc != 0) close();
    return rc == QRERC_NULL_LIST ? 0 : rc;  // an empty list ends at its first read
  }
  // Sets the line only when it returns 0; any other code comes straight from the request layer or
  // is kEndOfList.
  int read(std::string& line) override {
    const RequestLayer* layer = requestLayer();
    if (!layer || !handle_) return kEndOfList;
    // One byte longer than the size passed on and zeroed, so a full record still ends in a zero.
    char record[kRecordSize + 1] = {};
    uint16_t length = 0;
    const int16_t rc = inHostTurn([&] { return layer->read(handle_, record, kRecordSize, &length); }, int16_t{QRERC_BUSY});
    if (rc != 0) return rc;
    // The reported length is capped, so the name is never taken from beyond the buffer.
    const std::size_t got = std::min<std::size_t>(length, kRecordSize);
    // A format's name ends at its terminating zero; a field's fills the
    // record's first ten places, blank-padded.
    std::string name = fields_ ? std::string(record, std::min<std::size_t>(got, 10)) : std::string(record, strnlen(record, got));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
    // A blank record gives an empty line with 0, which is not the end of the list.
    line = name;
    return 0;
  }
  // The handle is forgotten whatever the layer answers, so calling this twice, or with no list
  // open, does no harm.
  void close() override {
    const RequestLayer* layer = requestLayer();
    if (layer && handle_) inHostTurn([&] { return layer->close(handle_); }, int16_t{QRERC_BUSY});
    handle_ = nullptr;
  }

 private:
  static constexpr int kEndOfList = 260;
  static constexpr std::size_t kRecordSize = 400;
  // Filled in by openList; null means that no list is open.
  void* handle_ = nullptr;
  bool fields_ = false;
};

}  // namespace

// The list source is static because its address is handed over and must outlive this call. A null
// or empty alias hands over no source. Since there is one object, a new open ends the list before
// it.
extern "C" void LUMO_UseHostLists(const char* alias) {
  static RequestLayerLists lists;
  setHostListSource(alias && *alias ? &lists : nullptr, alias ? alias : "");
}

extern "C" int16_t LUMO_GetFile(const char* alias, const char* member, const char* localName, uint32_t options,
                                void* stampField) {
  const RequestLayer* layer = requestLayer();
  if (!layer) return logged("LUMO_GetFile", lumohost::kNoRequestLayer);
  // The layer may write the local name it chose back into the buffer.
  std::string local = localName ? localName : "";
  // The 260 added zeros end the name and leave room for a longer one. What the layer writes stays
  // in this copy; the caller does not get it back.
  local.resize(local.size() + 260, '\0');
  return logged("LUMO_GetFile", inHostTurn([&] { return layer->getFile(alias, member, local.data(), options, stampField); }, int16_t{QRERC_BUSY}));
}

extern "C" int16_t LUMO_PutFile(const char* alias, const char* localName, const char* member, uint32_t options,
                                void* stampField) {
  const RequestLayer* layer = requestLayer();
  if (!layer) return logged("LUMO_PutFile", lumohost::kNoRequestLayer);
  // Here the member is the name that gets the writable, enlarged copy; the local name is passed on
  // as it came.
  std::string target = member ? member : "";
  target.resize(target.size() + 260, '\0');
  return logged("LUMO_PutFile", inHostTurn([&] { return layer->putFile(alias, localName, target.data(), options, stampField); }, int16_t{QRERC_BUSY}));
}

// Alias and member are passed on without a copy, as the layer takes them both as constant text
// here.
extern "C" int16_t LUMO_Lock(const char* alias, const char* member, uint32_t options, void* stampField) {
  const RequestLayer* layer = requestLayer();
  if (!layer) return logged("LUMO_Lock", lumohost::kNoRequestLayer);
  return logged("LUMO_Lock", inHostTurn([&] { return layer->lock(alias, member, options, stampField); }, int16_t{QRERC_BUSY}));
}

namespace lumohost {

// Puts the layer's text before the number, as in "TEXT (host return code 5)". The number stands
// alone when the layer is absent, its lookup fails or the text is empty.
std::string returnCodeText(int16_t code) {
  const std::string number = "host return code " + std::to_string(code);
  if (code == kNoRequestLayer) return "the host request layer cannot be loaded";
  const RequestLayer* layer = requestLayer();
  char text[512] = {};
  if (!layer || layer->rcText(code, text, sizeof text) != 0 || !text[0]) return number;
  return std::string(text) + " (" + number + ")";
}

// Accepts "<QGPL/SCREENS>MAIN": a slash inside the brackets, and after them a name without slash
// or parentheses. "<SRV>QGPL/SCREENS(MAIN)" fails, having no slash inside.
bool namesNoServer(const std::string& name) {
  if (name.size() < 2 || name[0] != '<') return false;
  const std::size_t close = name.find('>');
  if (close == std::string::npos) return false;
  const std::string inside = name.substr(1, close - 1);
  const std::string rest = name.substr(close + 1);
  return inside.find('/') != std::string::npos && !rest.empty() && rest.find_first_of("/()") == std::string::npos;
}

// Empty when there is no default; splitMemberName then fails, because isAlias refuses an empty
// alias.
std::string defaultServer() {
  char alias[256] = {};
  return GetTargetAlias(nullptr, alias, sizeof alias) ? std::string(alias) : std::string();
}

// Tests the shape, not the names themselves. "<LOCAL>" in upper or lower case marks no host
// member.
bool looksLikeMemberName(const std::string& name) {
  if (namesNoServer(name)) return true;
  if (name.size() < 2 || name[0] != '<') return false;
  const std::size_t close = name.find('>');
  if (close == std::string::npos || upperName(name.substr(1, close - 1)) == "LOCAL") return false;
  const std::string rest = name.substr(close + 1);
  // The search for a slash comes first, so back() is never called on an empty string.
  return rest.find('/') != std::string::npos && rest.find('(') != std::string::npos && rest.back() == ')';
}

// Fills the four results only after every part has passed, so they keep their old values when it
// returns false.
bool splitMemberName(const std::string& name, std::string& server, std::string& library, std::string& file,
                     std::string& member) {
  if (!looksLikeMemberName(name)) return false;
  const std::size_t close = name.find('>');
  std::string s, l, f, m;
  if (namesNoServer(name)) {
    // "<LIBRARY/FILE>MEMBER" on the default server.
    const std::string inside = upperName(name.substr(1, close - 1));
    // A second slash would stay in the file part and be refused by isObjectName.
    const std::size_t slash = inside.find('/');
    s = defaultServer();
    l = inside.substr(0, slash);
    f = inside.substr(slash + 1);
    m = upperName(name.substr(close + 1));
  } else {
    const std::string rest = upperName(name.substr(close + 1));
    const std::size_t slash = rest.find('/');
    // Searched from the slash on: "<S>A(B/C)" has the right characters for looksLikeMemberName,
    // but finds no parenthesis here and is refused.
    const std::size_t open = rest.find('(', slash);
    if (open == std::string::npos || rest.back() != ')') return false;
    // The server keeps its case, unlike the names after it.
    s = name.substr(1, close - 1);
    l = rest.substr(0, slash);
    f = rest.substr(slash + 1, open - slash - 1);
    // The 2 takes off both parentheses: in "QGPL/SCREENS(MAIN)" the open one is at 12 of 18
    // characters, which leaves 4 for "MAIN".
    m = rest.substr(open + 1, rest.size() - open - 2);
  }
  if (!isAlias(s) || !isObjectName(l) || !isObjectName(f) || !isObjectName(m)) return false;
  server = s;
  library = l;
  file = f;
  member = m;
  return true;
}

}  // namespace lumohost
