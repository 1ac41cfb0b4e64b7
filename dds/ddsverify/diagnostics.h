// The diagnostics of a compile run: every check reports a problem by
// ddsDiags->addErrorMessage(number, position, length, line text, inserts).
// Nothing is written while the run scans and checks; generateListing writes
// the collected diagnostics, sorted, to the listing, standard error and the
// events file at the end of the run. Texts and severities come by number
// from the DDS message library "ddsmessages" (prefix "DDS"); severity 50
// ends the compile.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "dds/ddsverify/ddsverify.h"
#include "dds/ddsverify/eventsfile.h"
#include "dds/ddsverify/listing.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class ddsSourceInfo;

// One collected diagnostic.
class PLAT_TEST_EXPORT ddsErrorInfo {
public:
  ddsErrorInfo(unsigned long line, unsigned long messageNumber, unsigned int position,
               unsigned int length, const IString& insert1 = IString(),
               const IString& insert2 = IString(), const IString& insert3 = IString(),
               const IString& insert4 = IString());

  uint32_t line;           // source line; 0 for a diagnostic of the whole file
  uint32_t messageNumber;
  uint32_t position;       // column where the fault starts, counted from 0 (0: none)
  uint32_t length;         // length of the faulty text (0: the diagnostic has no position)
  char marker = ' ';       // set by the listing
  int32_t placed = 0;      // set by the listing once marked
  IString insert1;
  IString insert2;
  IString insert3;
  IString insert4;
};

// The order of the listing and the events file: by line; on one line those
// with a length first, by position and then number; those without one by
// number.
bool ddsErrorOrder(const ddsErrorInfo& a, const ddsErrorInfo& b);

// The text of a DDS message without inserts, as getDDSMsgText3 gives it
// (the headings and titles of the listing). Once the process holds the
// message library (from the first run that loaded it) its texts no longer
// change: each is then read from it once a thread, not at every run. Valid
// until the thread's next call for the same number.
PLAT_TEST_EXPORT const IString& ddsMessageText(unsigned long number);

class PLAT_EXPORT ddsDiagnostics {
public:
  // The run record gives the listing, events and source names and the run
  // mode; `source` is the run's reader.
  ddsDiagnostics(const ddsFileInfo& run, ddsSourceInfo* source, int echoToTerminal,
                 int listingWanted, int writeEvents, int linesPerPage, int listingWidth,
                 int terminalWidth, ddsListing::listingType type);
  // The same with the run record of the reader (none without a reader).
  ddsDiagnostics(ddsSourceInfo* source, int echoToTerminal, int listingWanted, int writeEvents,
                 int linesPerPage, int listingWidth, int terminalWidth,
                 ddsListing::listingType type);
  ~ddsDiagnostics();
  ddsDiagnostics(const ddsDiagnostics&) = delete;
  ddsDiagnostics& operator=(const ddsDiagnostics&) = delete;

  // Records one diagnostic. `lineNumber` is the source line as decimal text;
  // empty, "0" or not a number means the source reader's current line.
  void addErrorMessage(unsigned long messageNumber, unsigned int position, unsigned int length,
                       const IString& lineNumber, const IString& insert1 = IString(),
                       const IString& insert2 = IString(), const IString& insert3 = IString(),
                       const IString& insert4 = IString());
  // Writes everything collected so far, then one diagnostic of the whole file.
  void severeError(unsigned long messageNumber, const IString& insert1 = IString(),
                   const IString& insert2 = IString(), const IString& insert3 = IString(),
                   const IString& insert4 = IString());
  // Writes one diagnostic to the listing, standard error and the events file
  // and counts it; raises ExcInfo 200 for a terminal one (not messages 4, 13
  // and 30, which stand for the end itself). `info` may be one of the
  // collection: writing it adds nothing to the collection.
  void writeError(const ddsErrorInfo& info);
  // Sorts the collection, writes the source section of the listing with its
  // markers and messages, and the events file's header and ERROR records.
  void generateListing();

  int getHighestSeverity() const { return highestSeverity_; }
  int getMessagesWritten() const { return written_; }
  int getMessagesAdded() const { return added_; }
  // Diagnostics written of severity class 0 (0-9) to 5 (50-59).
  int getSeverityCount(int severityClass) const;
  short getFileId() const { return fileId_; }
  // Raises the run's highest severity (a scanner or checker that failed
  // outside the diagnostics ends the compile with 50).
  void raiseHighestSeverity(int severity) {
    if (severity > highestSeverity_) highestSeverity_ = severity;
  }

  // The run record the diagnostics were built for; false when they were
  // built without one.
  bool hasRunRecord() const { return hasRunRecord_; }
  const ddsFileInfo& runRecord() const { return run_; }
  // Closes the listing and the events file, which then take their names'
  // places: both, or neither when a write to either failed (the earlier
  // files of both names then stay as they were).
  void closeOutputs() {
    const bool listingReady = listing_->readyToCommit();
    const bool eventsReady = events_->readyToCommit();
    if (!listingReady || !eventsReady) {
      listing_->discardOutput();
      events_->discardOutput();
      return;
    }
    listing_->close();
    if (listing_->writeError())
      events_->discardOutput();
    else
      events_->close();
  }

  ddsListing* listing() { return listing_.get(); }
  ddsEvents* events() { return events_.get(); }
  ddsSourceInfo* source() { return source_; }
  const std::vector<ddsErrorInfo>& diagnostics() const { return diagnostics_; }
  const IString& markerText() const { return markerText_; }

  // Most diagnostics collected; one more (message 30) stands for the rest.
  static constexpr int kMaxCollected = 1000;
  // Id of the ExcInfo a terminal diagnostic raises.
  static constexpr unsigned long kTerminalException = 200;

private:
  // The run's current line of the source reader (0 when there is none).
  unsigned long currentLine() const;
  // TIMESTAMP, PROCESSOR and FILEID, once per run.
  void writeEventsHeader();
  // writeError for a collected diagnostic of the listing: a terminal one
  // sets `terminal` instead of leaving at once.
  void writeCollected(const ddsErrorInfo& info, bool& terminal);
  [[noreturn]] static void throwTerminal();

  // The severity of a message by number (-1: not in the library), looked up
  // once per run.
  int severityOf(unsigned long messageNumber);

  ddsFileInfo run_;
  bool hasRunRecord_ = false;
  std::map<unsigned long, int> severities_;
  std::unique_ptr<ddsListing> listing_;
  std::unique_ptr<ddsEvents> events_;
  int state_ = 0;
  ddsSourceInfo* source_ = nullptr;
  std::vector<ddsErrorInfo> diagnostics_;
  IString markerText_;
  int highestSeverity_ = 0;
  int severityCounts_[6] = {0, 0, 0, 0, 0, 0};
  int written_ = 0;
  int added_ = 0;
  short fileId_ = 1;
  bool eventsHeaderWritten_ = false;
  // Diagnostics written by the listing so far; a second listing (after a
  // terminal error wrote the first) writes only those collected since.
  std::size_t listed_ = 0;
  bool listingGenerated_ = false;
};
