// The events file: which diagnostics belong to which lines of which source
// file, read by the source editor's error list. One record a line, fields
// separated by single blanks, each line ending in CR LF:
//   TIMESTAMP 0 YYYYMMDDhhmmss
//   PROCESSOR 1 0 1
//   FILEID 1 <id> 0 <name length> <name> YYYYMMDDhhmmss 0
//   ERROR 1 <id> <annotation> <line> <line> <start col> <line> <end col>
//         DDSnnnn <severity letter> <severity> <text length> <text>
//   FILEEND 1 <id> <line count>
#pragma once

#include <cstdio>
#include <memory>

#include "platform/classlib/istring.h"
#include "platform/win/filedata.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT ddsEvents {
public:
  // 3 asks the writer to choose: 1 for a diagnostic with a line, else 0
  // when its severity is 25 or more and 2 when it is lower.
  enum annotationType { annotation0 = 0, annotation1 = 1, annotation2 = 2, annotationChoose = 3 };

  // Keeps the name and the flag and opens the file. It is written under a
  // temporary name and takes the named file's place when it is closed, so
  // whatever the name held stays intact until then.
  ddsEvents(const IString& name, const int& enabled);
  ~ddsEvents();
  ddsEvents(const ddsEvents&) = delete;
  ddsEvents& operator=(const ddsEvents&) = delete;

  void open();
  void close();
  int isOpen() const { return open_; }
  int isEnabled() const { return enabled_; }
  // Writes out what is pending; false (the file dropped, its name's earlier
  // file kept) when a write failed. The file then still waits for close().
  bool readyToCommit();
  // Drops the file; whatever its name held stays.
  void discardOutput();
  // The reason (an errno value) a write, or putting the file in its name's
  // place, failed; 0 when none did.
  int writeError() const { return writeError_; }
  // Whether the file took its name's place.
  bool placed() const { return placed_; }

  // Writes the line as it is; a failed write closes the writer.
  void writeLine(const IString& line);
  void writeTimestampRec();
  void writeProcessorRec();
  void writeFileIDRec(short fileId, const IString& fileName);
  void writeFileEndRec(short fileId, unsigned long lineCount);
  void writeErrorRec(short fileId, annotationType type, unsigned long line, unsigned int position,
                     unsigned int length, const IString& prefix, unsigned long messageNumber,
                     char severityLetter, int severity, const IString& text);

  // A stream shared by several runs (a batch conversion's event log): the
  // writer uses it in place of its own file and never closes it. Null
  // returns to the writer's own file. Set before the writer is built.
  static void setSharedStream(std::FILE* stream);

  // Longest record the writer formats; a longer message text is cut so that
  // the record still ends in CR LF.
  static constexpr unsigned kLineBufferSize = 2500;

private:
  bool writable() const { return enabled_ && open_; }

  int open_ = 0;
  int enabled_ = 0;
  std::FILE* file_ = nullptr;
  bool shared_ = false;
  std::unique_ptr<plat::ReplacingFile> own_;  // the writer's own file, unless shared
  IString name_;
  int writeError_ = 0;
  bool placed_ = false;
};
