// The digit sub-commands: the program generator started for the current
// document (create, update, run) and the debugger, each given its argument
// text built from the document's record.
#include <cstdio>

#include "workbench/hostmenus/internal.h"

namespace hostmenus {

namespace {

constexpr const char* kGenerator = "ZOLLGEN";
constexpr const char* kDebugger = "MERROWDBG2";
// Longest argument text each program is started with; start() lets a text of exactly this length
// through and refuses a longer one.
constexpr std::size_t kGeneratorTextLimit = 323, kDebuggerTextLimit = 259;

bool isJava(const FileData& data) { return upper(data.sourceType) == "JAVA"; }

std::string slashes(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

// The server the settings assign to a local file's drive letter ("D:"), or "".
std::string driveServer(const std::string& file) {
  // A name without a drive letter, such as a relative one, has no server, and the callers then go
  // on without one.
  if (file.size() < 2 || file[1] != ':') return {};
  try {
    MerrowProfile settings("Application settings");
    return stripWhiteSpace(settings.getNetworkDriveServer(file.substr(0, 2).c_str()).str());
  } catch (const IException&) {
    // Settings that cannot be read count as no server assigned, so the launch itself still goes
    // ahead.
    return {};
  }
}

// Returns 0 when the process was started and 1 otherwise, the result both launch commands pass on.
int start(const char* program, const std::string& arguments, std::size_t limit) {
  // A text the program could not take whole is not cut and started.
  if (arguments.size() > limit) return 1;
  return UtilStartProcess(IString(program), IString(arguments.c_str())) == 0 ? 0 : 1;
}

}  // namespace

int launchGenerator(QuilletCONTEXT* ctx, char digit) {
  const FileData* data = fileDataOf(ctx);
  if (!data) return 0;
  const bool host = data->flags & kHost;
  const std::string display = documentDisplayName(*data, true);
  std::string text;
  // Digits 5 to 8 on a local Java source name the class file instead of the source, without drive
  // or server: D:\src\Pay.java becomes <>/src/Pay.class. Digits 2 and 3 take the branches below,
  // like any other local file.
  if (!host && isJava(*data) && digit >= '5' && digit <= '8') {
    const std::string file = data->localFile;
    const std::size_t colon = file.find(':');
    std::string object = slashes(colon == std::string::npos ? file : file.substr(colon + 1));
    if (object.size() >= 5 && upper(object.substr(object.size() - 5)) == ".JAVA")
      object = object.substr(0, object.size() - 5) + ".class";
    text = "<>" + object;
  } else if (host) {
    text = display;
  } else if (const std::string server = driveServer(data->localFile); !server.empty()) {
    // The drive letter is replaced by its server: with S1 assigned to E:, E:\src\pay.c becomes
    // <S1/IFS>/src/pay.c.
    text = "<" + server + "/IFS>" + slashes(std::string(data->localFile).substr(2));
  } else {
    text = display;
  }
  if (data->sourceType[0]) text += std::string(" /ST ") + data->sourceType;
  // 3, 6 and 8 are 2, 5 and 7 with /P N added; 2 and 3 carry no /A. Digit 6 on a Java source thus
  // ends in /P N /A CRTJVAPGM.
  if (digit == '3' || digit == '6' || digit == '8') text += " /P N";
  if (digit == '5' || digit == '6') text += isJava(*data) ? " /A CRTJVAPGM" : " /A CRTPGM";
  if (digit == '7' || digit == '8') text += isJava(*data) ? " /A RUNJVA" : " /A UPDPGM";
  return start(kGenerator, text, kGeneratorTextLimit);
}

int launchDebugger(QuilletCONTEXT* ctx, const std::string& command) {
  const std::string key = stripWhiteSpace(command);
  // Keys 03, 04 and 05 are answered before the record is looked up, so they also work in a
  // document that has none.
  if (key == "03") {
    invoke(ctx, "START", "OLT");
    return 0;
  }
  if (key == "04") return start(kDebugger, "/SETDFT INT", kDebuggerTextLimit);
  if (key == "05") return start(kDebugger, "/SETDFT NON", kDebuggerTextLimit);
  const FileData* data = fileDataOf(ctx);
  if (!data) return 0;
  std::string text;
  const bool ifs = data->flags & kIfs;
  // An IFS document is a host document too, but its hostName is a path that does not split into
  // library, file and member.
  if ((data->flags & kHost) && !ifs) {
    std::string library, file, member;
    if (!splitMemberName(data->hostName, library, file, member)) return 1;
    text = "/SRV " + std::string(data->system) + " /LIB " + library + " /MBR " + member;
  } else if (ifs) {
    text = std::string(" /SRV ") + data->system;
  } else if (const std::string server = driveServer(data->localFile); !server.empty()) {
    text = " /SRV " + server;
  }
  // A host member already has its /MBR from the split above; here only Java sources get one, the
  // bare class name.
  if (!(data->flags & kHost) || ifs) {
    if (isJava(*data)) {
      std::string name = ifs ? data->hostName : data->localFile;
      // An IFS path is cut at "/" only, while a local name may use either separator.
      const std::size_t slash = name.find_last_of(ifs ? "/" : "\\/");
      if (slash != std::string::npos) name = name.substr(slash + 1);
      // Without a dot rfind gives npos and the whole name stays; /home/a/Pay.java gives Pay.
      name = name.substr(0, name.rfind('.'));
      text += " /MBR " + name;
    }
  }
  text += std::string(" /LANG ") + data->sourceType;
  if (key == "00") text += " /APP INT ";
  if (key == "01") text += " /APP NON ";
  if (key == "02") text += " /APP RUN ";
  return start(kDebugger, text, kDebuggerTextLimit);
}

}  // namespace hostmenus
