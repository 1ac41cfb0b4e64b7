// The published host APIs that the stand-in host's remote-command server
// answers as program calls: the user-space APIs (userspaces.h), the object
// description QUSROBJD, and the CCSID APIs QTQGRDC and QTQGESP (for the
// CCSIDs it has converters for; others get the feedback "no entry"). An object of the host file system is
// described by the text file <root>/<LIBRARY>/<OBJECT>.<TYPE>.OBJD, lines
// "level=V05R04M00", "program=9999ZOL", "ptf=SI99999"; without the file the
// object does not exist (exception CPF9801).
#pragma once

#include <filesystem>
#include <string>
#include <vector>
#include "platform/win/exports.h"
#include "standins/host/hostprograms.h"

namespace hostsim {

// The parameters are the call's data in host form; outputs are written into
// them. False for a program that is not one of these APIs.
bool callHostApi(const std::string& program, const std::string& user, int ccsid,
                 const std::filesystem::path& root, std::vector<std::string>& parameters);

// Writes an object's description file (for setting up a host).
PLAT_TEST_EXPORT void describeHostObject(const std::filesystem::path& root, const std::string& library,
                                         const std::string& object, const std::string& type, const std::string& level,
                                         const std::string& program, const std::string& ptf);

}  // namespace hostsim
