// The code merge from another project: the names taken from a request, the
// files backed up before the copy, and the request message 1327 that other
// modules and processes send the main window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IHandler;
class MainWindow;
class PWindow;

namespace kapedesign {

// The main window message that asks for a merge.
inline constexpr unsigned long kMergeRequestMessage = 1327;

// What a request names, taken apart: the other project's folder (up to and
// including the last separator), its file stub (the file name without its
// ".odf" in any letter case; the letter case stays, since the files are
// found by their exact names) and the windows to take (each word without
// its last dot and what follows it).
struct MergeSource {
  std::string directory;
  std::string stub;
  std::string partList;
};
MergeSource mergeSourceOf(const std::string& sourcePath, const std::string& sourceParts);

// The request text of message 1327: a count n, n words of the second name
// (the parts), then the first name (the other project's design file).
// False when the count is no number or more words are counted than given.
bool splitMergeRequest(const std::string& text, std::string& firstName, std::string& secondName);

// The files a merge backs up, in order: the program source, the help
// source, the design, the server definitions and the message and notebook
// texts the copy also changes.
const std::vector<std::string>& mergeFileKinds();

// The folder of one project's merge backup below the merge directory: its
// stub and a hash of its project file, so that projects sharing a stub
// never touch each other's backups.
std::string mergeBackupFolder(const std::string& mergeDirectory, const std::string& stub,
                              const std::string& projectFile);

// A request from another process: the sender writes the request text into
// the block named by its process id and sends the main window message
// 1327 with parameter 1 the target part's ID (0: none) and parameter 2 its
// process id. The block: the magic, the text's length, the text.
inline constexpr std::uint32_t kMergeRequestMagic = 0x4752454D;  // "MERG"
inline constexpr std::size_t kMergeRequestRoom = 4096;
inline std::string mergeRequestBlockName(const std::string& builderKey, unsigned long processId) {
  return "SHAREMEM_" + builderKey + "_MERGE_" + std::to_string(processId);
}

// The request in a block's bytes: false when the block is too small, its
// magic is wrong, its length goes past the block or the room, or its text
// is no request.
bool readMergeRequest(const void* block, std::size_t size, std::string& firstName, std::string& secondName);

// The handler of message 1327 on the main window.
std::unique_ptr<IHandler> makeMergeRequestHandler(MainWindow& window);

// A project-browser item dropped on the parts list: its part under the
// drop point (null: the empty area, the windows become windows of the
// project), the other project's design file and the windows' words are
// kept for the merge that message 1327 without parameters carries out.
// False while another request waits or a merge runs.
bool holdMergeRequest(PWindow* target, const std::string& firstName, const std::string& secondName);

}  // namespace kapedesign
