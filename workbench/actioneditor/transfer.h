// Import and export of whole sets of actions files: the eight files of a
// set, copied from or to a workstation folder, or fetched from and put into
// the members of a host source file in the host's record form, where a line
// longer than a record goes on in the next record behind a "+" in the last
// column.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace actioneditor {

// The set in the order every road handles it.
constexpr std::size_t kSetSize = 8;
extern const char* const kActionFileSet[kSetSize];
// A file's name up to its first ".": its member name on a host.
std::string baseName(const std::string& file);

// "<SYSTEM>path"; without ">" the system is "LOCAL" and the whole text the path.
struct SelectionName {
  std::string system;
  std::string path;
  bool local() const { return system == "LOCAL"; }
};
SelectionName splitSelectionName(const std::string& name);
// "LIB/FILE": two host names of at most 10 characters.
bool isHostSourceFile(const std::string& path);
// A server's name as the request layer keeps it: 1 to 8 letters, digits
// or "@#$_".
bool isServerName(const std::string& name);

enum class RecordDirection { fromHost, toHost };
// Converts between the workstation's lines and records of `width` data
// characters (blank lines are dropped). From the host a "+" in column
// `width` joins a record with the next; to the host a longer line is split
// into pieces of width - 1 characters, each but the last ending in "+".
// False when the output cannot be written (it is then left as it was) or
// names the input.
bool convertRecordFile(const std::filesystem::path& input, const std::filesystem::path& output, std::size_t width,
                       RecordDirection direction);

// A status text of the actions window by number, with its inserts.
struct Status {
  unsigned long text = 0;
  std::vector<std::string> inserts;
};

// The start of an import run: "WPJIMPORT.LOG" in `tempDir` made anew and
// empty, so that no earlier run's errors stand in it.
void startImportLog(const std::filesystem::path& tempDir);
// Import, before the user picks items: the set named by `selection` copied
// into `tempDir` (a host member is fetched as BASE.TMP and converted into
// the file's own name). The errors go to "WPJIMPORT.LOG" there. False with
// status 1510 and no copies left behind when a file of the set could not
// be had; `sourceName` is "<SYSTEM>path" either way.
bool fetchActionSet(const std::string& selection, const std::filesystem::path& tempDir, Status& status,
                    std::string& sourceName);
// The import's copies in `tempDir`, fetched and converted, removed.
void removeTemporaryCopies(const std::filesystem::path& tempDir);

// The start of an export run: "WPJEXPORT.LOG" in `tempDir` made anew and
// empty, before the user picks a target, so that a cancelled export leaves
// no earlier run's errors in it.
void startExportLog(const std::filesystem::path& tempDir);
// Export: the set from `sourceDir` into the folder or host source file that
// `selection` names, each exported file with the source type "WAC" and the
// text `description`; errors go to "WPJEXPORT.LOG" in `tempDir`. The status
// text that ends the road: 1172 done, 1170 failed, 1173 no such folder,
// 1501 host records too short. `progress` is told (1500) of each member
// before it goes to the host.
Status exportActionSet(const std::string& selection, const std::string& description,
                       const std::filesystem::path& sourceDir, const std::filesystem::path& tempDir,
                       const std::function<void(const Status&)>& progress = {});

}  // namespace actioneditor
