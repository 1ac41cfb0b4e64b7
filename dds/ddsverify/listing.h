// The listing writer: a paged text file that shows the source with line
// numbers, markers under the columns in error and the messages of each line,
// and optionally a copy of every message on standard error.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/istring.h"
#include "platform/win/filedata.h"
#include "platform/win/exports.h"

struct ND_File;

// The expanded source section of the listing (the file as the compiler
// understood it, after the source section). The run
// driver calls it when the library holds it.
void writeExpandedSourceSection(ND_File* file) __attribute__((weak));

class PLAT_TEST_EXPORT ddsListing {
public:
  // The section being written; chooses the heading lines of each new page.
  enum listingType : uint8_t { noSection = 0, sourceSection = 1, expandedSection = 2 };

  // Opens the listing file and, when it is open, builds the title and
  // heading lines. The listing is written under a temporary name and takes
  // the listing file's place when it is closed, so an earlier listing (or
  // whatever the name held) stays intact until then.
  ddsListing(const IString& listingName, const IString& sourcePath, const int& stderrEnabled,
             const int& listingEnabled, int linesPerPage, int listingWidth, int stderrWidth,
             listingType section);
  ~ddsListing();
  ddsListing(const ddsListing&) = delete;
  ddsListing& operator=(const ddsListing&) = delete;

  void open();
  // Closes the file and puts it in the listing file's place.
  void close();
  int isOpen() const { return open_; }
  // Writes out what is pending; false (the file dropped, the earlier listing
  // kept) when a write failed. The file then still waits for close().
  bool readyToCommit();
  // Drops the file; whatever the listing file's name held stays.
  void discardOutput();
  // The reason (an errno value) a write, or putting the file in the listing
  // file's place, failed; 0 when none did.
  int writeError() const { return writeError_; }
  // Whether the file took its name's place.
  bool placed() const { return placed_; }
  int isEnabled() const { return listingEnabled_; }

  // One line; starts a new page first when the page is full. A line that is
  // one form feed is not counted.
  void writeLine(const IString& line) { writeText(line.str()); }
  // The same for text held in any buffer, so that writers need not build a
  // string for each line.
  void writeText(std::string_view line);
  // The same for text known to be ASCII without a shift-out (the same in
  // UTF-8): copied without testing it. Inline for a line that leaves its
  // page and the pending block with room (most lines of a section).
  void writePlainText(std::string_view line) {
    if (char* const to = !line.empty() && line[0] != '\f' ? plainLineRoom(line.size()) : nullptr) {
      std::memcpy(to, line.data(), line.size());
      endPlainLine(line.size());
      return;
    }
    writeAnyPlainText(line);
  }
  // The place in the pending block for a plain line of at most `length`
  // bytes that leaves its page and the block with room, so that a writer can
  // put the line together there; null otherwise (the line then goes by
  // writePlainText or writeText).
  char* plainLineRoom(std::size_t length) {
    if (listingEnabled_ && open_ && linesOnPage_ < linesPerPage_ && outUsed_ + length + 1 + kLineRoom < outRoom_)
      return out_.get() + outUsed_;
    return nullptr;
  }
  // Ends the line of `length` bytes put at plainLineRoom (not a form feed).
  void endPlainLine(std::size_t length) {
    out_[outUsed_ + length] = '\n';
    outUsed_ += length + 1;
    ++linesOnPage_;
  }
  void newPage();
  // prefix + text, wrapped at the listing width (standard-error width) with
  // continuation lines indented by the length of the prefix.
  void writeMessage(const IString& prefix, const IString& text);
  void writeMessageStderr(const IString& prefix, const IString& text);

  listingType currentSection() const { return section_; }
  void setCurrentSection(listingType section) { section_ = section; }
  int stderrEnabled() const { return stderrEnabled_; }
  void setStderrEnabled(int enabled) { stderrEnabled_ = enabled; }
  int pageNumber() const { return pageNumber_; }
  int linesOnPage() const { return linesOnPage_; }
  int linesPerPage() const { return linesPerPage_; }

  static constexpr int kMinLinesPerPage = 5;
  static constexpr int kDefaultLinesPerPage = 60;
  // The page placeholder of the title line.
  static constexpr const char* kPagePlaceholder = "XYXYXY";

private:
  static std::vector<IString> wrap(const IString& prefix, const IString& text, unsigned width);

  int open_ = 0;
  int writeError_ = 0;
  bool placed_ = false;
  int listingEnabled_ = 0;
  int stderrEnabled_ = 0;
  std::unique_ptr<plat::ReplacingFile> file_;
  IString listingName_;
  IString sourcePath_;
  IString title_;
  IString sourceHeading1_;
  IString sourceHeading2_;
  IString expandedHeading1_;
  IString expandedHeading2_;
  listingType section_ = noSection;
  int linesOnPage_ = 0;
  int linesPerPage_ = 60;
  int listingWidth_ = 132;
  int stderrWidth_ = 80;
  int pageNumber_ = 0;
  // Lines not yet handed to the file, written in blocks: the first
  // outUsed_ bytes of out_, a block of outRoom_ bytes (not cleared: only
  // what was put there is written).
  std::unique_ptr<char[]> out_;
  std::size_t outRoom_ = 0;
  std::size_t outUsed_ = 0;
  // A block is written once it has less room than this left.
  static constexpr std::size_t kLineRoom = 1024;
  void writeAnyPlainText(std::string_view line);
  char* roomFor(std::size_t bytes) {
    return outRoom_ - outUsed_ >= bytes ? out_.get() + outUsed_ : growFor(bytes);
  }
  char* growFor(std::size_t bytes);
  bool beginLine();
  void endLine(std::string_view line);
  // The title line of every page, and where its page placeholders stand
  // (each replaced by the page number, six positions wide).
  std::string pageTitle_;
  std::vector<std::size_t> pagePlaces_;
  std::string messageLine_;  // a one-line message put together
  void writePending();
};
