// The stand-in host's programs of the designer's display-file import. A
// display file of the host is the DDS source member of its name (member type
// "DSPF") in a source file of its library; the programs describe it as a
// compiled file would be described, reading the source with the workspace's
// DDS reader:
// - "QNYLDSPF" (two parameters: a 356-byte request and reply header, the
//   reply data): request 2 the file, 3 a record format, 4 its fields; the
//   reply code at 100 of the header (0 done, 6 the data area is too small,
//   10 no such file, 203 no such record format). The field reply is also left
//   in the user space QNYLFLRJ of QTEMP.
// - "QUSROBJD" with format "OBJD0400": the description size at 472.
// - "QNYLLIBL": libraries (type "*LIB") or display files (type "*FILE",
//   attribute "DSPF") matching a name, 10 characters each.
// - "KAPCLIST": the record formats of a display file, 11 characters each (the
//   name and a kind letter: R, S subfile, C subfile control, W window, B menu
//   bar, P pull-down, U user-defined, M message subfile).
// - "QUSDLTUS": deletes a user space.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/exports.h"

namespace hostsim {

// Reply codes of QNYLDSPF.
constexpr std::uint16_t kDisplayReplyTooSmall = 6;
constexpr std::uint16_t kDisplayNoFile = 10;
constexpr std::uint16_t kDisplayNoRecord = 203;

constexpr std::size_t kDisplayHeaderSize = 356;
constexpr std::size_t kDisplayReplyCodeAt = 100;

// The source lines of the display file LIBRARY/FILE, or nothing.
std::optional<std::vector<std::string>> displayFileSource(const std::filesystem::path& root,
                                                          const std::string& library, const std::string& file);

// One QNYLDSPF call: the header as sent and the data area's size in; the
// header with its reply code and the data area (of that size) out.
PLAT_TEST_EXPORT void describeDisplayFile(const std::filesystem::path& root, int ccsid, std::string& header,
                                          std::string& data);

// The record formats of a display file: 11 characters each ("" when none).
PLAT_TEST_EXPORT std::string recordFormatList(const std::filesystem::path& root, const std::string& library,
                                              const std::string& file);

// Names for QNYLLIBL: the libraries of the host (`object` a name or a
// pattern ending in "*"; "*ALL" every one) or the display files of a library.
PLAT_TEST_EXPORT std::vector<std::string> listHostObjects(const std::filesystem::path& root, const std::string& object,
                                                          const std::string& library, const std::string& type);

// The size a display file's description reports (0 when it is no display file).
std::uint32_t displayDescriptionSize(const std::filesystem::path& root, const std::string& library,
                                     const std::string& file);

// The calls above as remote program calls; false for any other program.
bool callDisplayProgram(const std::string& program, const std::string& user, int ccsid,
                        const std::filesystem::path& root, std::vector<std::string>& parameters);

}  // namespace hostsim
