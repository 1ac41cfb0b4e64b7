// The stand-in of a component's language library: loaded under the
// component's name, it reads the component's action subroutines from
// COMPONENT.act beside the executable part definitions and runs them
// through the run time's C interface. One subroutine a block:
//
//   BEGSR NAME
//   SET PART ATTRIBUTE 'value'   GET PART ATTRIBUTE   MSGBOX 'text'
//   MSGNO BOX [INSERT]...        CHOOSE FILE PROMPT NUMBER ITEM...
//   LOG 'text'                   CLOSE                END
//   OPEN COMPONENT (another component of the application, as its own instance)
//   DO VAR FIRST LAST ... ENDDO  GETALL PART ATTRIBUTE
//   READ LIB/FILE KEY INTO PART ATTRIBUTE
//   ENDSR
//
// Within DO, "&VAR" in a word stands for the number, "&VAR:N" for it with
// zeros in front to N digits; GETALL reads a text attribute until it
// answers the empty text (at most 10,000 times).
//
// READ takes one record of a host database file through the record-access
// library, from the server GUILANG_SERVER names (127.0.0.1 when unset).
//
// A statement's failing run-time call prints the statement and its code.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "comm/recordlink/api/recordfile.h"
#include "comm/recordlink/link/ddmconnection.h"
#include "comm/recordlink/recordlink.h"
#include "platform/codepage/codepage.h"
#include "platform/win/paths.h"
#include "platform/win/protect.h"
#include "runtime/apprun/vuvrt.h"
#include "standins/guilang/statements.h"

namespace {

constexpr std::int32_t kCloseComponent = 2;
constexpr std::int32_t kEndApplication = 3;

struct Statement {
  std::vector<std::string> words;  // blank-separated, a quoted text as one word without its quotes (and
                                   // with each doubled quote inside as one)
};

// The subroutines of every component the library serves (one library
// serves every component of a process), each with its component.
struct Subroutine {
  VUVRT_COMPONENT_HANDLE component = nullptr;
  std::vector<Statement> statements;
};
std::map<std::string, Subroutine> subroutines;
VUVRT_COMPONENT_HANDLE component = nullptr;  // the component whose subroutine runs
std::string eventWindow;  // the window of the part whose event runs the subroutine
void* currentEvent = nullptr;  // the event that runs the subroutine

// The definitions lie beside the program as started.
std::string actionFile(const std::string& name) {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string program;
  std::getline(in, program, '\0');
  const std::string dir = plat::directoryOf(program);
  if (const auto found = plat::findFileNoCase(dir.empty() ? "." : dir, name + ".act")) return found->string();
  return {};
}

void readActions(const std::string& file) {
  std::ifstream in(file);
  std::vector<guilang::BlockFault> faults;  // the compiler told them
  for (guilang::Block& block : guilang::readBlocks(in, faults)) {
    Subroutine& subroutine = subroutines[block.name];
    subroutine = Subroutine{component, {}};
    for (const auto& [line, text] : block.statements) subroutine.statements.push_back({guilang::splitStatement(text)});
  }
}

// A line on standard output and in the application log. Every text of the
// program's in it (a statement's words, a value, a logged text) comes
// masked, so a connection text's secrets are written nowhere.
void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  VuvRtWriteToLog(line.c_str());
}

void failed(const std::string& statement, std::int32_t rc) { say(statement + ": " + std::to_string(rc)); }

VUVRT_OBJECT_HANDLE partNamed(const std::string& name, const std::string& statement) {
  VUVRT_OBJECT_HANDLE object = nullptr;
  // A part of the event's window, else a window of that name.
  std::int32_t rc = VuvRtQueryObjectHandleFromName(component, eventWindow.c_str(), name.c_str(), &object);
  if (rc == VUVRT_RC_OBJECT_NOT_FOUND) rc = VuvRtQueryObjectHandleFromName(component, nullptr, name.c_str(), &object);
  if (rc) {
    failed(statement, rc);
    return nullptr;
  }
  return object;
}

void setAttribute(const std::vector<std::string>& w, const std::string& statement) {
  VUVRT_OBJECT_HANDLE object = partNamed(w[1], statement);
  if (!object) return;
  VUV_ATTR_TYPE type = VUV_STRING;
  if (const std::int32_t rc = VuvRtQueryObjectAttributeType(object, w[2].c_str(), &type)) return failed(statement, rc);
  std::int32_t rc;
  if (type == VUV_STRING) {
    rc = VuvRtSetObjectAttributeValue(object, w[2].c_str(), type, w[3].c_str());
  } else {
    const std::int32_t number = static_cast<std::int32_t>(std::strtol(w[3].c_str(), nullptr, 10));
    rc = VuvRtSetObjectAttributeValue(object, w[2].c_str(), type, &number);
  }
  if (rc) failed(statement, rc);
}

void getAttribute(const std::vector<std::string>& w, const std::string& statement) {
  VUVRT_OBJECT_HANDLE object = partNamed(w[1], statement);
  if (!object) return;
  VUV_ATTR_TYPE type = VUV_STRING;
  if (const std::int32_t rc = VuvRtQueryObjectAttributeType(object, w[2].c_str(), &type)) return failed(statement, rc);
  std::string value;
  std::int32_t rc;
  if (type == VUV_STRING) {
    const char* text = nullptr;
    rc = VuvRtQueryObjectAttributeValue(object, w[2].c_str(), type, &text);
    if (rc == 0) value = text;
  } else {
    std::int32_t number = 0;
    rc = VuvRtQueryObjectAttributeValue(object, w[2].c_str(), type, &number);
    value = std::to_string(number);
  }
  if (rc) return failed(statement, rc);
  say("VALUE " + w[1] + " " + w[2] + " '" + plat::maskedSecrets(value, w[2]) + "'");
}

// GETEVENT ATTRIBUTE: a text attribute of the event that runs the subroutine
// ("DATA" of a drop, "EVENTNAME").
void getEventAttribute(const std::vector<std::string>& w, const std::string& statement) {
  // A text of the event, else a number of it.
  const char* text = nullptr;
  const std::int32_t rc = VuvRtQueryEventAttributeValue(currentEvent, w[1].c_str(), VUV_STRING, &text);
  if (rc == 0) return say("VALUE EVENT " + w[1] + " '" + plat::maskedSecrets(text ? text : "") + "'");
  std::int32_t number = 0;
  if (VuvRtQueryEventAttributeValue(currentEvent, w[1].c_str(), VUV_LONG, &number) == 0)
    return say("VALUE EVENT " + w[1] + " '" + std::to_string(number) + "'");
  failed(statement, rc);
}

// ---- loops over records ----------------------------------------------------------

constexpr long kLongestLoop = 10000;

// The index of the ENDDO that closes the DO at `from`, or the end.
std::size_t loopEnd(const std::vector<Statement>& statements, std::size_t from) {
  int depth = 0;
  for (std::size_t i = from; i < statements.size(); ++i) {
    if (statements[i].words[0] == "DO") ++depth;
    if (statements[i].words[0] == "ENDDO" && --depth == 0) return i;
  }
  return statements.size();
}

void getAll(const std::vector<std::string>& w, const std::string& statement) {
  VUVRT_OBJECT_HANDLE object = partNamed(w[1], statement);
  if (!object) return;
  for (long n = 0; n < kLongestLoop; ++n) {
    const char* text = nullptr;
    if (const std::int32_t rc = VuvRtQueryObjectAttributeValue(object, w[2].c_str(), VUV_STRING, &text))
      return failed(statement, rc);
    if (!text || !*text) return;
    say("VALUE " + w[1] + " " + w[2] + " '" + plat::maskedSecrets(text, w[2]) + "'");
  }
}

std::int32_t run(const std::vector<Statement>& statements, std::map<std::string, long>& variables);

// Runs the body of the DO at `at` once for each number; the loop's end.
std::size_t runLoop(const std::vector<Statement>& statements, std::size_t at, std::map<std::string, long>& variables,
                    std::int32_t& result) {
  const std::size_t end = loopEnd(statements, at);
  const auto& w = statements[at].words;
  if (w.size() != 4) {
    say("not a statement: DO");
    return end;
  }
  const std::vector<Statement> body(statements.begin() + static_cast<long>(at) + 1,
                                    statements.begin() + static_cast<long>(end));
  const long first = std::strtol(w[2].c_str(), nullptr, 10), last = std::strtol(w[3].c_str(), nullptr, 10);
  // Counted without stepping past LAST: a LAST at the largest number ends
  // the loop there.
  for (long n = first, runs = 0; n <= last && runs < kLongestLoop; ++n, ++runs) {
    variables[w[1]] = n;
    result = run(body, variables);
    if (result != 1 || n == last) break;
  }
  variables.erase(w[1]);
  return end;
}

// CHOOSE FILE PROMPT NUMBER ITEM...: the selection box over the messages
// of the file; prints the place of the chosen item.
void choose(const std::vector<std::string>& w, const std::string& statement) {
  std::vector<std::uint32_t> items;
  for (std::size_t i = 4; i < w.size(); ++i) items.push_back(static_cast<std::uint32_t>(std::strtoul(w[i].c_str(), nullptr, 10)));
  std::int32_t chosen = -1;
  const auto prompt = static_cast<std::uint32_t>(std::strtoul(w[2].c_str(), nullptr, 10));
  const auto number = static_cast<std::uint32_t>(std::strtoul(w[3].c_str(), nullptr, 10));
  if (const std::int32_t rc = VuvRtProcessSystemSelectionBox(w[1].c_str(), prompt, number, component,
                                                             static_cast<std::uint32_t>(items.size()), items.data(),
                                                             &chosen, 0, nullptr))
    return failed(statement, rc);
  say("CHOSEN " + std::to_string(chosen));
}

// The control block of an input open of LIB/FILE: the library's 32 bytes of
// fields, then the host part (file and library in host text).
constexpr std::size_t kControlBlockSize = 120;
constexpr std::size_t kNameLength = 10;

std::string hostName(const std::string& name) {
  return codepage::toHost((name + std::string(kNameLength, ' ')).substr(0, kNameLength));
}

// READ LIB/FILE KEY INTO PART ATTRIBUTE: the first record whose key is KEY
// becomes the attribute's value, without the blanks that pad it.
void readRecord(const std::vector<std::string>& w, const std::string& statement) {
  const std::size_t slash = w[1].find('/');
  if (slash == std::string::npos) return say("not a file: " + statement);
  const char* configured = std::getenv("GUILANG_SERVER");
  const std::string server = configured && *configured ? configured : "127.0.0.1";
  HVNC_Set_Server_Protocol(server.c_str(), "*TCP");
  std::vector<unsigned char> block(kControlBlockSize, 0);
  const std::string file = hostName(w[1].substr(slash + 1));
  const std::string library = hostName(w[1].substr(0, slash));
  std::memcpy(block.data() + ufcb::kHostPart, file.data(), kNameLength);
  std::memcpy(block.data() + ufcb::kHostPart + kNameLength, library.data(), kNameLength);
  block[ufcb::kDirection] = 0x20;
  if (const int rc = HVNR_Open(block.data(), static_cast<std::uint16_t>(block.size()), server.c_str()))
    return failed(statement + " (open)", rc);
  std::string key = codepage::toHost(w[2]);
  const int rc = HVNR_Getk(block.data(), nullptr, reinterpret_cast<unsigned char*>(key.data()),
                           static_cast<std::uint16_t>(key.size()));
  std::string record;
  if (rc == 0) {
    const unsigned char* feedback = static_cast<unsigned char*>(fieldPointer(loadField(block.data() + ufcb::kOpenFeedback)));
    const unsigned char* input = static_cast<unsigned char*>(fieldPointer(loadField(block.data() + ufcb::kInputSide)));
    // The record length of the open feedback (bytes 44-45, host order).
    const std::size_t length = feedback ? static_cast<std::size_t>(feedback[44] << 8 | feedback[45]) : 0;
    if (input && length) record = codepage::fromHost(std::string(reinterpret_cast<const char*>(input), length));
  }
  HVNR_Close(block.data());
  if (rc) return failed(statement, rc);
  while (!record.empty() && record.back() == ' ') record.pop_back();
  setAttribute({"SET", w[4], w[5], record}, statement);
}

std::int32_t run(const std::vector<Statement>& statements) {
  std::map<std::string, long> variables;
  return run(statements, variables);
}

std::int32_t run(const std::vector<Statement>& statements, std::map<std::string, long>& variables) {
  for (std::size_t index = 0; index < statements.size(); ++index) {
    if (statements[index].words[0] == "DO") {
      std::int32_t result = 1;
      index = runLoop(statements, index, variables, result);
      if (result != 1) return result;
      continue;
    }
    std::vector<std::string> w;
    for (const auto& word : statements[index].words) w.push_back(guilang::expandWord(word, variables));
    std::string statement;
    // A SET's value is masked as the value of its attribute.
    for (std::size_t i = 0; i < w.size(); ++i)
      statement += (i ? " " : "") + plat::maskedSecrets(w[i], i == 3 && w[0] == "SET" ? w[2] : std::string());
    const std::string& verb = w[0];
    if (verb == "SET" && w.size() == 4) {
      setAttribute(w, statement);
    } else if (verb == "GET" && w.size() == 3) {
      getAttribute(w, statement);
    } else if (verb == "MSGBOX" && w.size() == 2) {
      std::uint32_t answer = 0;
      if (const std::int32_t rc = VuvRtProcessMessageBox(component, 0, w[1].c_str(), 0, 0, &answer, 0, nullptr))
        failed(statement, rc);
      else
        say("ANSWER " + std::to_string(answer));
    } else if (verb == "MSGNO" && w.size() >= 2) {
      // A defined message box of the component, the further words its inserts.
      std::vector<const char*> inserts;
      for (std::size_t i = 2; i < w.size(); ++i) inserts.push_back(w[i].c_str());
      std::uint32_t answer = 0;
      const auto box = static_cast<std::uint32_t>(std::strtoul(w[1].c_str(), nullptr, 10));
      if (const std::int32_t rc = VuvRtProcessMessageBox(component, box, nullptr, 0, 0, &answer,
                                                         static_cast<std::uint32_t>(inserts.size()), inserts.data()))
        failed(statement, rc);
      else
        say("ANSWER " + std::to_string(answer));
    } else if (verb == "READ" && w.size() == 6 && w[3] == "INTO") {
      readRecord(w, statement);
    } else if (verb == "CHOOSE" && w.size() >= 5) {
      choose(w, statement);
    } else if (verb == "LOG" && w.size() == 2) {
      say(plat::maskedSecrets(w[1]));
    } else if (verb == "CLOSE" && w.size() == 1) {
      return kCloseComponent;
    } else if (verb == "END" && w.size() == 1) {
      return kEndApplication;
    } else if (verb == "OPEN" && w.size() == 2) {
      VUVRT_COMPONENT_HANDLE opened = nullptr;
      const VUVRT_COMPONENT_HANDLE opener = component;
      if (const std::int32_t rc = VuvRtOpenComponent(opener, w[1].c_str(), w[1].c_str(), &opened, nullptr, 0))
        failed(statement, rc);
      component = opener;
    } else if (verb == "GETEVENT" && w.size() == 2) {
      getEventAttribute(w, statement);
    } else if (verb == "GETALL" && w.size() == 3) {
      getAll(w, statement);
    } else {
      say("not a statement: " + statement);
    }
  }
  return 1;
}

}  // namespace

extern "C" {

PLAT_EXPORT std::int32_t KapeLanguageQueryVersion(std::int32_t* first,
                                                                              std::int32_t* version) {
  *first = 0;
  *version = 0;
  return 1;  // no version of its own: the run time skips the check
}

PLAT_EXPORT std::int32_t KapeLanguageInitializeComponent(const char* name, const char*,
                                                                                     void* handle, void*,
                                                                                     std::uint32_t, std::int32_t) {
  component = handle;
  // A component opened again reads its subroutines afresh.
  for (auto it = subroutines.begin(); it != subroutines.end();)
    it = it->second.component == handle ? subroutines.erase(it) : std::next(it);
  const std::string file = actionFile(name);
  if (!file.empty()) readActions(file);
  return 0;
}

PLAT_EXPORT std::int32_t KapeLanguageComponentInitialized(const char*, const char*,
                                                                                      void*) {
  return 0;
}

PLAT_EXPORT std::int32_t KapeLanguageComponentTerminationRequested() { return 0; }

PLAT_EXPORT std::int32_t KapeLanguageProcessComponentActionSubroutine(
    std::int32_t, const char* name, void* part, void* event) {
  const auto it = subroutines.find(name ? name : "");
  if (it == subroutines.end()) return 1;
  // A subroutine that opens a component runs on after that component's
  // own subroutines ran: what it names stays its own.
  const VUVRT_COMPONENT_HANDLE before = component;
  void* const beforeEvent = currentEvent;
  const std::string beforeWindow = eventWindow;
  component = it->second.component;
  currentEvent = event;
  const char* window = nullptr;
  eventWindow = VuvRtQueryObjectAttributeValue(part, "PARENTNAME", VUV_STRING, &window) == 0 ? window : "";
  const std::int32_t answer = run(it->second.statements);
  component = before;
  currentEvent = beforeEvent;
  eventWindow = beforeWindow;
  return answer;
}

PLAT_EXPORT std::int32_t KapeLanguageClosingComponentObjects(std::int32_t) { return 0; }
// The host connections of READ end with the component, while the record
// library's conversation library is still loaded.
PLAT_EXPORT std::int32_t KapeLanguageTerminatingComponent(std::int32_t) {
  DdmGlobal::connMgr().deleteAllConnections();
  return 0;
}

}  // extern "C"
