// The check of the workbench's host objects on the first use of a server:
// the host release and the fix level of the objects, compared with the
// lowest fix that the release needs. The result stays in the server's
// active-server record (check done, release index) for every tool.
#include "comm/hostquery/daemon/daemonlink.h"
#include "comm/hostquery/request/request.h"

#include "comm/linkpipe/ipcglobal.h"

#include "comm/hostquery/hostapi.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/win/library.h"
#include "platform/win/resourcelibrary.h"
#include "platform/win/trace.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPtfReceiverSize = 517;
constexpr std::size_t kSystemLevelAt = 390, kLicensedProgramAt = 424, kPtfAt = 440;
constexpr std::size_t kOutputMinimum = 470;
constexpr std::size_t kOutputProgramAt = 319, kOutputFixAt = 332, kOutputLevelAt = 464;
constexpr uint32_t kObjectInformationToMember = 0x40000008;
constexpr uint32_t kResultLimit = 8192;
constexpr uint16_t kRecordSize = 2000;
constexpr std::size_t kLibraryListSize = 2838;
constexpr unsigned long kMissingFixText = 12165;
constexpr const char* kOutputMember = "QTEMP/PGMOUTPUT(PGMOUTPUT)";
// The system levels between which the server path judges the host by the
// program ZOLCLSTP in place of the service program (above the first, up to
// and with the second).
constexpr const char* kProgramCheckAbove = "V04R02M00";
constexpr const char* kProgramCheckUpTo = "V05R01M01";

// The releases the workbench knows, by their two spellings.
struct Release {
  const char* channelText;
  const char* serverText;
  uint8_t index;
  uint32_t lowestFix;
  const char* fixPrefix;
};
constexpr Release kReleases[] = {
    {"V3R7M0", "V03R07M00", 6, 60669, "SF"},  {"V4R1M0", "V04R01M00", 7, 60669, "SF"},
    {"V4R2M0", "V04R02M00", 8, 62397, "SF"},  {"V4R3M0", "V04R03M00", 9, 62397, "SF"},
    {"V4R4M0", "V04R04M00", 10, 62384, "SF"}, {"V4R5M0", "V04R05M00", 11, 62384, "SF"},
    {"V5R1M0", "V05R01M00", 12, 1056, "SI0"},
};
constexpr Release kOtherRelease = {"", "", 4, 60667, "SF"};

const Release& releaseOf(const std::string& level) {
  for (const Release& r : kReleases)
    if (level == r.channelText || level == r.serverText) return r;
  return kOtherRelease;
}

std::string spaceTrimmed(std::string text) {
  const auto notBlank = [](unsigned char c) { return !std::isspace(c) && c != '\0'; };
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), notBlank));
  text.erase(std::find_if(text.rbegin(), text.rend(), notBlank).base(), text.end());
  return text;
}

uint32_t numberOf(const std::string& digits) {
  uint32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    value = value * 10 + uint32_t(c - '0');
  }
  return value;
}

// The message names the fix and the licensed program; without a desktop it
// goes to the trace.
void tellMissingFix(const Release& release, const std::string& program) {
  std::string text;
  try {
    text = plat::ResourceLibrary("linkmessages").loadString(kMissingFixText);
  } catch (const std::exception&) {
    return;
  }
  const std::string fix = release.fixPrefix + std::to_string(release.lowestFix);
  for (const auto& [insert, value] : {std::pair<std::string, std::string>{"&2", program}, {"&1", fix}})
    for (std::size_t at; (at = text.find(insert)) != std::string::npos;) text.replace(at, insert.size(), value);
  if (text.empty()) return;
  if (!IApplication::hasDesktop()) {
    plat::trace("NylCheckPTFs: " + text);
    return;
  }
  IMessageBox box;
  box.show(IString(text.c_str()), IMessageBox::okButton | IMessageBox::warningIcon);
}

// The result of a comparison: the check has run either way.
int16_t judge(ActiveServerRecord& record, const Release& release, uint32_t fix, const std::string& program) {
  setXcbWord(record.xcb, xcb::kCheckDone, 1);
  if (fix >= release.lowestFix) return 0;
  tellMissingFix(release, program);
  return QRERC_PROG_ERR;
}

int16_t checkServerPath(ActiveServerRecord& record) {
  if (const int16_t rc = NylConnectXCB(record.name)) return rc;
  SetServer(xcbText(record.xcb, xcb::kPartnerName));
  std::vector<unsigned char> receiver(kPtfReceiverSize, 0);
  unsigned char errorCode[116] = {};
  const auto describe = [&](const char* qualifiedName, const char* type) {
    std::fill(receiver.begin(), receiver.end(), 0);
    std::memset(errorCode, 0, sizeof errorCode);
    daemonlink::setWord(errorCode, 0, sizeof errorCode);
    return QUSROBJD(receiver.data(), kPtfReceiverSize, "OBJD0300", qualifiedName, type, errorCode);
  };
  const auto* text = reinterpret_cast<const char*>(receiver.data());
  int rc = describe("ZOLAMERROWQMERROW   ", "*SRVPGM   ");
  // Hosts of V4R3M0 up to V5R1M0: the program's description decides (when
  // the program is missing, the service program of the second library does).
  const std::string described(text + kSystemLevelAt, 9);
  if (described > kProgramCheckAbove && !(described > kProgramCheckUpTo))
    rc = describe("ZOLCLSTP  QMERROW   ", "*PGM      ");
  if (rc != 0) rc = describe("ZOLAMERROWQDEVTOOLS ", "*SRVPGM   ");
  const uint32_t exceptions = daemonlink::word(errorCode, 4);
  if (rc != 0 || exceptions != 0) {
    hq::logError("NylCheckPTFS: Error checking PTFs! rc=" + std::to_string(rc) + " error=" +
                 std::string(reinterpret_cast<const char*>(errorCode) + 8, exceptions ? 7 : 0));
    setXcbWord(record.xcb, xcb::kCheckDone, 1);
    return QRERC_PROG_ERR;
  }
  const Release& release = releaseOf(std::string(text + kSystemLevelAt, 9));
  record.xcb.bytes[xcb::kReleaseIndex] = release.index;
  const std::string ptf = spaceTrimmed(std::string(text + kPtfAt, 10));
  return judge(record, release, numberOf(ptf.size() > 2 ? ptf.substr(2) : ""),
               spaceTrimmed(std::string(text + kLicensedProgramAt, 7)));
}

// The configured library list of the server (the connection configuration
// is bound at run time: it links this library itself).
std::vector<std::string> configuredLibraryList(const char* server) {
  using Fn = int (*)(const char*, char*, int, int*);
  std::vector<std::string> names;
  try {
    static plat::Library store("linkconfig");
    std::vector<char> buffer(kLibraryListSize, 0);
    int count = 0;
    auto fn = store.proc<Fn>("ccGetLibraryList");
    if (!fn || fn(server, buffer.data(), int(buffer.size()), &count) != 0) return names;
    for (std::size_t at = 0; int(names.size()) < count && at < buffer.size();) {
      names.emplace_back(buffer.data() + at, strnlen(buffer.data() + at, buffer.size() - at));
      at += names.back().size() + 1;
    }
  } catch (const std::exception&) {
  }
  return names;
}

// A command with a library name from the configuration: only a name the
// host takes as one goes into it.
void runLibraryCommand(const char* server, const std::string& verb, const std::string& library) {
  if (!daemonlink::isHostObjectName(library)) {
    hq::logError("NylCheckPTFS: the configured library \"" + library + "\" is not a host name; " + verb +
                 " not sent");
    return;
  }
  std::string command = verb + " " + library;
  NylExecute(server, command.data(), 0, kResultLimit, nullptr, nullptr, nullptr);
}

int16_t checkChannelPath(ActiveServerRecord& record, bool again) {
  const char* server = record.name;
  std::string library = spaceTrimmed(daemonlink::configuredCurrentLibrary(server));
  if (!library.empty() && library != "*USRPRF") runLibraryCommand(server, "CHGCURLIB", library);
  const std::vector<std::string> list = configuredLibraryList(server);
  for (auto it = list.rbegin(); it != list.rend(); ++it) runLibraryCommand(server, "ADDLIBLE", spaceTrimmed(*it));

  const uint8_t remembered = record.xcb.bytes[xcb::kReleaseIndex];
  // Releases 11 and 12 describe the objects of the second library.
  const char* object = remembered <= 6    ? "QMERROW/ZOLAMERROW OBJTYPE(*SRVPGM)"
                       : remembered <= 10 ? "QMERROW/ZOLCLSTP OBJTYPE(*PGM)"
                                          : "QDEVTOOLS/ZOLAMERROW OBJTYPE(*SRVPGM)";
  char information[100] = {};
  if (const int16_t rc = NylGetFileInfo(server, object, kObjectInformationToMember, information, sizeof information)) {
    hq::logError("NylCheckPTFS: Error checking PTFs! rc2=" + std::to_string(rc));
    setXcbWord(record.xcb, xcb::kCheckDone, 1);
    return QRERC_PROG_ERR;
  }
  void* handle = nullptr;
  if (const int16_t rc = QreOpen(server, kQreOpenMember, 513, kOutputMember, &handle)) {
    if (handle) QreClose(handle);
    hq::logError("NylCheckPTFS: Error checking PTFs! rc1=" + std::to_string(rc));
    setXcbWord(record.xcb, xcb::kCheckDone, 1);
    return QRERC_PROG_ERR;
  }
  std::vector<char> output(kRecordSize, 0);
  uint16_t length = 0;
  const int16_t rc = QreRead(handle, output.data(), kRecordSize, &length);
  QreClose(handle);
  if (rc != 0 || length < kOutputMinimum) {
    hq::logError("NylCheckPTFS: Error checking PTFs! rc3=" + std::to_string(rc));
    setXcbWord(record.xcb, xcb::kCheckDone, 1);
    return QRERC_PROG_ERR;
  }
  const Release& release = releaseOf(std::string(output.data() + kOutputLevelAt, 6));
  record.xcb.bytes[xcb::kReleaseIndex] = release.index;
  // A host of another release than remembered is checked once more with the
  // object of its release (once: a host that keeps changing its answer ends here).
  if (release.index != remembered && !again) return checkChannelPath(record, true);
  return judge(record, release, numberOf(std::string(output.data() + kOutputFixAt, 5)),
               spaceTrimmed(std::string(output.data() + kOutputProgramAt, 7)));
}

}  // namespace

extern "C" int16_t NylCheckPTFs(ActiveServerRecord* record) {
  if (!record) return QRERC_PROG_ERR;
  if (xcbWord(record->xcb, xcb::kPathFlag) != 0) return checkServerPath(*record);
  // The check's own requests connect the server too: the running mark keeps
  // them from starting the check again.
  const uint32_t running = xcbWord(record->xcb, xcb::kCheckRunning);
  setXcbWord(record->xcb, xcb::kCheckRunning, 1);
  const int16_t rc = checkChannelPath(*record, false);
  setXcbWord(record->xcb, xcb::kCheckRunning, running);
  return rc;
}
