#include "standins/host/userspaces.h"

#include "standins/host/wire.h"

#include "platform/codepage/codepage.h"
#include "platform/win/dirs.h"
#include "platform/win/filedata.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <fstream>
#include <iterator>

namespace hostsim {
namespace {

constexpr std::size_t kReceiverSize = 24;
constexpr std::size_t kErrorCodeSize = 116;
constexpr std::uint32_t kSizeAttribute = 1;

std::filesystem::path spacePath(const std::string& user, const std::string& name) {
  const std::filesystem::path folder =
      plat::privateDirectory(plat::runtimeDir() / "hostspaces" / upper(user));
  return folder / upper(name);
}

// The space name of a qualified name (name, then library; host text).
std::string spaceOf(const std::string& qualified, int ccsid) {
  return fromHostField(qualified.substr(0, 10), ccsid);
}

}  // namespace

void writeUserSpace(const std::string& user, const std::string& name, const std::string& bytes) {
  plat::ReplacingFile file(spacePath(user, name));
  if (!file.isOpen() || std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) != bytes.size() ||
      !file.commit())
    throw std::runtime_error("the user space " + name + " cannot be written");
}

bool deleteUserSpace(const std::string& user, const std::string& name) {
  const std::filesystem::path space = spacePath(user, name);
  std::error_code ec;
  const bool deleted = std::filesystem::remove(space, ec);
  // The user's folder and the folder of all spaces go once they are empty,
  // so nothing stays behind in the run-time folder.
  std::filesystem::remove(space.parent_path(), ec);
  std::filesystem::remove(space.parent_path().parent_path(), ec);
  return deleted;
}

std::optional<std::string> readUserSpace(const std::string& user, const std::string& name) {
  std::ifstream in(spacePath(user, name), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool callUserSpaceApi(const std::string& program, const std::string& user, int ccsid,
                      std::vector<std::string>& parameters) {
  if (program == "QUSRUSAT") {
    if (parameters.size() < 4 || parameters[0].size() < kReceiverSize) return true;
    std::string noError;
    std::string& errorCode = parameters.size() >= 5 ? parameters[4] : noError;
    const std::optional<std::string> space = readUserSpace(user, spaceOf(parameters[3], ccsid));
    if (!space) {
      raise(errorCode, "CPF9801", ccsid);
      return true;
    }
    std::string& receiver = parameters[0];
    receiver.replace(0, 4, bigEndian(kReceiverSize, 4));
    receiver.replace(4, 4, bigEndian(kReceiverSize, 4));
    receiver.replace(8, 4, bigEndian(static_cast<std::uint32_t>(space->size()), 4));
    receiver[12] = '\0';
    receiver.replace(13, 1, codepage::toHost("N", ccsid));
    receiver.replace(14, 10, hostField("QTEMP", ccsid));
    return true;
  }
  if (program == "QUSRTVUS") {
    if (parameters.size() < 4 || parameters[1].size() < 4 || parameters[2].size() < 4) return true;
    std::string noError;
    std::string& errorCode = parameters.size() >= 5 ? parameters[4] : noError;
    const std::optional<std::string> space = readUserSpace(user, spaceOf(parameters[0], ccsid));
    if (!space) {
      raise(errorCode, "CPF9801", ccsid);
      return true;
    }
    const std::uint32_t start = number(parameters[1], 0, 4);
    const std::uint32_t length = number(parameters[2], 0, 4);
    if (start == 0 || std::size_t(start) - 1 + length > space->size()) {
      raise(errorCode, "CPF3C13", ccsid);
      return true;
    }
    std::string& receiver = parameters[3];
    const std::size_t n = std::min<std::size_t>(length, receiver.size());
    receiver.replace(0, n, space->substr(start - 1, n));
    return true;
  }
  if (program == "QUSCUSAT") {
    if (parameters.size() < 2 || parameters[0].size() < 10 || parameters[1].size() < 20) return true;
    std::string noError;
    std::string& errorCode = parameters.size() >= 4 ? parameters[3] : noError;
    const std::string name = spaceOf(parameters[1], ccsid);
    std::optional<std::string> space = readUserSpace(user, name);
    if (!space) {
      raise(errorCode, "CPF9801", ccsid);
      return true;
    }
    if (parameters.size() >= 3 && parameters[2].size() >= 16 && number(parameters[2], 0, 4) >= 1 &&
        number(parameters[2], 4, 4) == kSizeAttribute) {
      space->resize(number(parameters[2], 12, 4), '\0');
      writeUserSpace(user, name, *space);
    }
    parameters[0].replace(0, 10, hostField("QTEMP", ccsid));
    return true;
  }
  return false;
}

}  // namespace hostsim
