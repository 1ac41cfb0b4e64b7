// Whole-file reads and safe replacement of a file's contents.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>
#include "platform/win/exports.h"

namespace plat {

// A file written beside its target and put in the target's place by
// commit(), so that nobody sees it half written and a run that fails, or is
// killed, leaves the earlier file in place. This is the one way the tool set
// replaces a file. The temporary file is created exclusively and never
// through a link: where the file system allows it has no name until the
// commit (O_TMPFILE), so a run killed before it leaves nothing behind; one
// killed inside the commit's rename at most the name "NAME.tmpcK" (K from 1
// to 4, held locked by its writer; where all four are taken, a name of the
// kind below), which the next replacement of the target removes: it reads
// the names of a small folder at once (once for replacements of one folder
// open at the same time), and tries the four names in a larger one, never
// walking a whole large folder. Elsewhere it is written under a
// new name "NAME.tmpPID.N" (N random; a name that is taken, by a file or a
// planted link, is passed over), and the temporary files of processes that
// no longer run are removed when the target is next replaced, from a listing
// of its folder. A finished run leaves no temporary file either way. The
// data reach the disk before the rename. A target that is a symbolic link is
// replaced where the link (or chain of links) ends, a missing file there
// included, and the link stays. The file takes the target's permissions and,
// where the system allows, its owner, or those a new file gets. A target that
// is read-only (see readOnlyFile) is refused with EACCES unless the caller
// asks for it to be replaced. A target that is there but is no regular file
// (a device such as /dev/full, a pipe, a link to either) is written in
// place: it has no contents to keep, and putting a file in its place would
// take it away; a write or close that fails there fails the commit.
class PLAT_EXPORT ReplacingFile {
public:
  enum class ReadOnly { refuse, replace };
  explicit ReplacingFile(const std::filesystem::path& target, ReadOnly readOnly = ReadOnly::refuse);
  ~ReplacingFile();  // discards what was not committed
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // The open temporary file; null when it could not be created (error()
  // says why).
  std::FILE* stream() const { return stream_; }
  bool isOpen() const { return stream_ != nullptr; }
  // Gives the open file the permissions `mode` (a file that must be the
  // owner's alone from its first byte); false with errno when it cannot. A
  // device or pipe written in place is left as it is.
  bool setMode(mode_t mode) const;
  // Flushes, syncs, closes and renames over the target; false (the
  // temporary file removed, error() set) when any write or the rename
  // failed.
  bool commit();
  // Closes and removes the temporary file; the target stays as it was.
  void discard();
  int error() const { return error_; }
  // The file that commit() replaces: the target, its links followed.
  const std::filesystem::path& target() const { return target_; }

private:
  std::filesystem::path target_;
  std::filesystem::path temp_;  // empty while the file has no name
  std::FILE* stream_ = nullptr;
  int fd_ = -1;           // what the stream writes to
  int folder_ = -1;       // the target's folder, its names looked up in it
  int writeError_ = 0;    // the first write's or the close's errno
  bool inPlace_ = false;  // the target itself is open
  int error_ = 0;
  friend struct ReplacingFileIo;
  bool openStream(int fd);
};

// Replacements of several files of one folder that go in together: while a
// group lives on a thread, each ReplacingFile that thread commits for a
// file of the group's folder is written whole beside its target and kept
// there under its commit name (locked by the group); a second replacement
// of the same file takes the first one's place. commit() writes the journal
// (the group's own file in that folder, naming each kept file and its
// target) through the one writer, renames each kept file over its target
// and removes the journal. A group that is not committed removes what it
// kept, so none of its targets changes. A run killed before the journal is
// in place leaves at most commit names, which the next replacement of each
// target removes; one killed after it leaves the journal, which finish()
// carries out: every target then has its new contents. finish() runs before
// the folder's files are read or written again.
class PLAT_EXPORT ReplacementGroup {
public:
  explicit ReplacementGroup(std::filesystem::path journal);
  ~ReplacementGroup();  // discards what was not committed
  ReplacementGroup(const ReplacementGroup&) = delete;
  ReplacementGroup& operator=(const ReplacementGroup&) = delete;

  // Puts every kept file in its target's place; false with error() when
  // the journal cannot be written (then no target changed) or a rename
  // failed (the journal then stays for finish()).
  bool commit();
  // Removes the kept files; no target changes.
  void discard();
  int error() const { return error_; }
  // The replacements of a group that a killed run left journaled, carried
  // out; the journal then goes. Only files of the journal's folder whose
  // kept file is named after them are renamed. False with errno when the
  // journal is there and cannot be carried out.
  static bool finish(const std::filesystem::path& journal);

private:
  struct Kept {
    std::filesystem::path temp, target;
    int fd;  // holds the lock of the commit name
  };
  friend class ReplacingFile;
  int keep(const std::filesystem::path& temp, const std::filesystem::path& target, int fd);
  bool holds(const std::filesystem::path& target) const;
  std::filesystem::path journal_;
  std::vector<Kept> kept_;
  ReplacementGroup* outer_;
  int error_ = 0;
};

// True when the file is there and read-only: the user may not write it, or
// nobody may (which the superuser, whom the system lets write anything, is
// held to as well).
PLAT_EXPORT bool readOnlyFile(const std::filesystem::path& file);

// True when the two names are one file: the same file on disk (links
// followed), or the same path once resolved (for files that do not exist
// yet). Empty names are never the same file.
PLAT_EXPORT bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The file's bytes; throws plat::Error "cannot read <file>: <reason>".
PLAT_EXPORT std::string readFileBytes(const std::filesystem::path& file);

// Writes a temporary file beside it and renames it over the file, so a
// failed write never leaves a half-written file in place of a good one.
// Throws plat::Error "cannot write <file>: <reason>".
PLAT_EXPORT void replaceFile(const std::filesystem::path& file, std::string_view bytes);

// The first of `inputs` that is the same file as `output` (by any name,
// hard or symbolic link), or null: a run refuses such an output before it
// writes anything.
PLAT_EXPORT const std::filesystem::path* inputNamedBy(const std::filesystem::path& output,
                                                      const std::vector<std::filesystem::path>& inputs);

}  // namespace plat
