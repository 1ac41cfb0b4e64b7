#include "standins/host/hostapis.h"

#include "standins/host/displayfiles.h"
#include "standins/host/userspaces.h"
#include "standins/host/wire.h"

#include "platform/codepage/codepage.h"
#include "platform/win/filedata.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>

namespace hostsim {
namespace {

constexpr std::size_t kLevelAt = 390, kProgramAt = 424, kPtfAt = 440;
constexpr std::size_t kObjectDescriptionSize = kPtfAt + 10;
constexpr std::size_t kCurrentLibraryAt = 138;
// OBJD0400: the object's description size.
constexpr std::size_t kDescriptionSizeAt = 472;

std::filesystem::path descriptionPath(const std::filesystem::path& root, const std::string& library,
                                      const std::string& object, const std::string& type) {
  std::string kind = upper(type);
  if (!kind.empty() && kind[0] == '*') kind.erase(0, 1);
  return root / upper(library) / (upper(object) + "." + kind + ".OBJD");
}

// QUSROBJD: receiver, its length, format, qualified name, type, error code.
void describeObject(int ccsid, const std::filesystem::path& root, std::vector<std::string>& parameters) {
  if (parameters.size() < 5 || parameters[0].size() < kObjectDescriptionSize || parameters[3].size() < 20)
    return;
  std::string noError;
  std::string& errorCode = parameters.size() >= 6 ? parameters[5] : noError;
  const std::string object = fromHostField(parameters[3].substr(0, 10), ccsid);
  const std::string library = fromHostField(parameters[3].substr(10, 10), ccsid);
  const std::string type = fromHostField(parameters[4], ccsid);
  std::ifstream in(descriptionPath(root, library, object, type));
  // A display file (its DDS source among the members) describes itself.
  if (!in && upper(type) == "*FILE") {
    if (const std::uint32_t size = displayDescriptionSize(root, upper(library), upper(object))) {
      if (parameters[0].size() >= kDescriptionSizeAt + 4)
        parameters[0].replace(kDescriptionSizeAt, 4, bigEndian(size, 4));
      return;
    }
  }
  if (!in) {
    raise(errorCode, "CPF9801", ccsid);
    return;
  }
  std::map<std::string, std::string> values;
  for (std::string line; std::getline(in, line);)
    if (const auto eq = line.find('='); eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  const auto field = [&](const std::string& value, std::size_t width) {
    std::string text = value.substr(0, width);
    text.resize(width, ' ');
    return codepage::toHost(text, ccsid);
  };
  std::string& receiver = parameters[0];
  receiver.replace(kLevelAt, 9, field(values["level"], 9));
  receiver.replace(kProgramAt, 7, field(values["program"], 7));
  receiver.replace(kPtfAt, 10, field(values["ptf"], 10));
}

// A CCSID the host knows: one it has a converter for.
bool knownCcsid(std::uint32_t ccsid) {
  try {
    codepage::Converter(static_cast<int>(ccsid), 1252);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The feedback of the CCSID APIs: two 16-bit words (0 0: done; 1 1: no entry
// for the CCSID), then two 32-bit words.
std::string feedback(bool found) { return found ? std::string(12, '\0') : bigEndian(1, 2) + bigEndian(1, 2) + std::string(8, '\0'); }

// QTQGRDC: CCSID, two more values, the related default CCSID, feedback. The
// stand-in host's related default of a CCSID it knows is that CCSID.
void relatedDefaultCcsid(std::vector<std::string>& parameters) {
  if (parameters.size() < 5 || parameters[0].size() < 4 || parameters[3].size() < 4 || parameters[4].size() < 12)
    return;
  const std::uint32_t ccsid = number(parameters[0], 0, 4);
  const bool found = knownCcsid(ccsid);
  parameters[3].replace(0, 4, bigEndian(found ? ccsid : 0, 4));
  parameters[4].replace(0, 12, feedback(found));
}

// QTQGESP: CCSID, a value, the element count (in and out), the encoding
// scheme, the list of character set and code page pairs, feedback. One pair:
// the character set 697 and the CCSID as code page; the scheme 0x1100 for a
// host (EBCDIC) page, 0x1200 for a double-byte host page, 0x2100 for a
// workstation page, 0x7200 for UCS-2, 0x7807 for UTF-8.
void encodingElements(std::vector<std::string>& parameters) {
  if (parameters.size() < 6 || parameters[0].size() < 4 || parameters[2].size() < 4 || parameters[3].size() < 4 ||
      parameters[4].size() < 8 || parameters[5].size() < 12)
    return;
  const std::uint32_t ccsid = number(parameters[0], 0, 4);
  static const std::uint32_t kDoubleByte[] = {300, 834, 835, 837, 4396, 4930, 4933, 16684};
  const bool doubleByte = std::find(std::begin(kDoubleByte), std::end(kDoubleByte), ccsid) != std::end(kDoubleByte);
  const bool ucs2 = ccsid == 1200 || ccsid == 13488;
  const bool found = doubleByte || ucs2 || knownCcsid(ccsid);
  std::uint32_t scheme = 0x1100;
  if (ccsid == 1208) scheme = 0x7807;
  else if (doubleByte) scheme = 0x1200;
  else if (ucs2) scheme = 0x7200;
  else if (ccsid == 1252 || ccsid == 819 || ccsid == 850 || ccsid == 437) scheme = 0x2100;
  parameters[2].replace(0, 4, bigEndian(found ? 2 : 0, 4));
  parameters[3].replace(0, 4, bigEndian(found ? scheme : 0, 4));
  if (found) parameters[4].replace(0, 8, bigEndian(697, 4) + bigEndian(ccsid, 4));
  parameters[5].replace(0, 12, feedback(found));
}

// QSYRUSRI: receiver, its length, format, user profile, error code.
void userInformation(int ccsid, const std::filesystem::path& root, const std::string& user,
                     std::vector<std::string>& parameters) {
  if (parameters.empty() || parameters[0].size() < kCurrentLibraryAt + 10) return;
  const std::string library = jobCurrentLibrary(root, user);
  parameters[0].replace(kCurrentLibraryAt, 10, hostField(library.empty() ? "*CRTDFT" : library, ccsid));
}

}  // namespace

bool callHostApi(const std::string& program, const std::string& user, int ccsid,
                 const std::filesystem::path& root, std::vector<std::string>& parameters) {
  if (callDisplayProgram(program, user, ccsid, root, parameters)) return true;
  if (program == "QUSROBJD") {
    describeObject(ccsid, root, parameters);
    return true;
  }
  if (program == "QTQGRDC") {
    relatedDefaultCcsid(parameters);
    return true;
  }
  if (program == "QTQGESP") {
    encodingElements(parameters);
    return true;
  }
  if (program == "QSYRUSRI") {
    userInformation(ccsid, root, user, parameters);
    return true;
  }
  return callUserSpaceApi(program, user, ccsid, parameters);
}

void describeHostObject(const std::filesystem::path& root, const std::string& library, const std::string& object,
                        const std::string& type, const std::string& level, const std::string& program,
                        const std::string& ptf) {
  const std::filesystem::path path = descriptionPath(root, library, object, type);
  std::filesystem::create_directories(path.parent_path());
  plat::ReplacingFile file(path);
  const std::string text = "level=" + level + "\nprogram=" + program + "\nptf=" + ptf + "\n";
  if (!file.isOpen() || std::fwrite(text.data(), 1, text.size(), file.stream()) != text.size() || !file.commit())
    throw std::runtime_error("the object description " + path.string() + " cannot be written");
}

}  // namespace hostsim
