#include "dds/ddsverify/listing.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/toolbase.h"
#include "dds/ddsverify/ddsmessages.h"
#include "dds/ddsverify/diagnostics.h"
#include "dds/ddsverify/plaintext.h"
#include "dds/ddsverify/scanstate.h"
#include "platform/codepage/codepage.h"
#include "platform/classlib/idate.h"
#include "platform/classlib/itime.h"
#include "platform/win/paths.h"

namespace {

constexpr const char* kProductAndRelease = "Dovrane Hexlo V5.1";

// Text of the run is held in the workstation code page; the files and the
// terminal of this platform take UTF-8.
std::string toUtf8(const IString& text) {
  return codepage::workstationToUtf8(text.str(), DDS_SHIFT_OUT, DDS_SHIFT_IN);
}
constexpr char kFormFeed = '\f';

// The text of a DDS message with up to four inserts, severity letter removed.
IString messageText(unsigned long number, const IString& i1 = IString(),
                    const IString& i2 = IString(), const IString& i3 = IString(),
                    const IString& i4 = IString()) {
  MsgInfo msg(MsgInfo::resourceLibrary, "ddsmessages", "DDS", number, 0, IString(), 0, 0, i1, i2,
              i3, i4);
  return msg.text();
}

}  // namespace

ddsListing::ddsListing(const IString& listingName, const IString& sourcePath,
                       const int& stderrEnabled, const int& listingEnabled, int linesPerPage,
                       int listingWidth, int stderrWidth, listingType section)
    : listingEnabled_(listingEnabled),
      stderrEnabled_(stderrEnabled),
      listingName_(listingName),
      sourcePath_(sourcePath),
      section_(section),
      // A page must hold its title, headings and a body line; a run record
      // without a page length gets the default.
      linesPerPage_(linesPerPage >= kMinLinesPerPage ? linesPerPage : kDefaultLinesPerPage),
      listingWidth_(listingWidth),
      stderrWidth_(stderrWidth) {
  open();
  if (!open_) return;
  const IString fileName(plat::fileNameOf(sourcePath_.str()));
  title_ = messageText(ddsmsg::kMsgListingTitle, fileName, getNLSDateTime(IDate(), ITime()), kPagePlaceholder,
                       kProductAndRelease);
  pageTitle_ = title_.str();
  const std::string_view placeholder(kPagePlaceholder);
  for (std::size_t at = pageTitle_.find(placeholder); at != std::string::npos;
       at = pageTitle_.find(placeholder, at + placeholder.size()))
    pagePlaces_.push_back(at);
  sourceHeading1_ = ddsMessageText(ddsmsg::kMsgSourceHeading1);
  sourceHeading2_ = ddsMessageText(ddsmsg::kMsgSourceHeading2);
  expandedHeading1_ = ddsMessageText(ddsmsg::kMsgExpandedHeading1);
  expandedHeading2_ = ddsMessageText(ddsmsg::kMsgExpandedHeading2);
}

ddsListing::~ddsListing() { close(); }

void ddsListing::open() {
  if (open_ || listingName_.isEmpty()) return;
  auto file = std::make_unique<plat::ReplacingFile>(listingName_.str());
  if (file->isOpen()) {
    // The listing hands over whole blocks of its own: written as they come,
    // not split by the stream's buffer.
    std::setvbuf(file->stream(), nullptr, _IONBF, 0);
    file_ = std::move(file);
    open_ = 1;
  } else {
    writeError_ = file->error() ? file->error() : EIO;
  }
}

void ddsListing::close() {
  if (!open_) return;
  writePending();
  if (!open_) return;
  placed_ = file_->commit();
  if (!placed_ && writeError_ == 0) writeError_ = file_->error() ? file_->error() : EIO;
  file_.reset();
  open_ = 0;
}

bool ddsListing::readyToCommit() {
  writePending();
  if (open_ && std::fflush(file_->stream()) != 0) {
    writeError_ = errno ? errno : EIO;
    discardOutput();
  }
  return writeError_ == 0;
}

void ddsListing::discardOutput() {
  if (!open_) return;
  file_->discard();
  file_.reset();
  open_ = 0;
}

namespace {
// Lines are collected in a block and written at once when it is full: fewer,
// larger writes cost the system less per byte. A listing starts with a small
// block, so that a small listing takes little memory, and goes on with large
// ones once it has filled the first. A block has room for a line more
// (kLineRoom).
constexpr std::size_t kFirstBlock = 64 * 1024;
constexpr std::size_t kLargeBlock = 1024 * 1024;

// Makes `block` a block of `room` bytes that starts with its first `used`.
void newBlock(std::unique_ptr<char[]>& block, std::size_t& blockRoom, std::size_t used, std::size_t room) {
  std::unique_ptr<char[]> larger(new char[room]);
  if (used) std::memcpy(larger.get(), block.get(), used);
  block = std::move(larger);
  blockRoom = room;
}

}  // namespace

// Room for `bytes` more bytes at the end of the pending block, where the
// block has less.
char* ddsListing::growFor(std::size_t bytes) {
  newBlock(out_, outRoom_, outUsed_, std::max(kFirstBlock + kLineRoom, outUsed_ + bytes));
  return out_.get() + outUsed_;
}

void ddsListing::writeText(std::string_view line) {
  if (!beginLine()) return;
  // Plain ASCII (most lines) is the same in UTF-8: taken as it stands.
  char* to = roomFor(line.size() + 1);
  if (ddstext::copySameInUtf8(to, line, DDS_SHIFT_OUT)) {
    outUsed_ += line.size();
  } else {
    const std::string utf8 = codepage::workstationToUtf8(line, DDS_SHIFT_OUT, DDS_SHIFT_IN);
    to = roomFor(utf8.size() + 1);
    if (!utf8.empty()) std::memcpy(to, utf8.data(), utf8.size());
    outUsed_ += utf8.size();
  }
  endLine(line);
}

// Whether a line can be listed: the listing is on and open, and on a page
// with room (a new one when the last is full).
bool ddsListing::beginLine() {
  if (!listingEnabled_ || !open_) return false;
  if (linesOnPage_ >= linesPerPage_) newPage();
  return open_ != 0;
}

// Ends the line just put in the pending block (a form feed is a page's
// start, not a line), and writes the block once it has less than a line's
// room left; the next block is a large one.
void ddsListing::endLine(std::string_view line) {
  if (!(line.size() == 1 && line[0] == kFormFeed)) {
    out_[outUsed_++] = '\n';
    ++linesOnPage_;
  }
  if (outUsed_ + kLineRoom < outRoom_) return;
  writePending();
  if (outRoom_ < kLargeBlock + kLineRoom) newBlock(out_, outRoom_, 0, kLargeBlock + kLineRoom);
}

// writePlainText for the line that starts a page or ends a block.
void ddsListing::writeAnyPlainText(std::string_view line) {
  if (!beginLine()) return;
  char* to = roomFor(line.size() + 1);
  if (!line.empty()) std::memcpy(to, line.data(), line.size());
  outUsed_ += line.size();
  endLine(line);
}

void ddsListing::writePending() {
  if (!open_) return;
  std::FILE* out = file_->stream();
  if (outUsed_) std::fwrite(out_.get(), 1, outUsed_, out);
  outUsed_ = 0;
  // A listing that cannot be written whole is dropped, not left half written.
  if (std::ferror(out)) {
    if (writeError_ == 0) writeError_ = errno ? errno : EIO;
    discardOutput();
  }
}

void ddsListing::newPage() {
  if (!listingEnabled_ || !open_) return;
  ++pageNumber_;
  linesOnPage_ = 0;
  writeText(std::string_view(&kFormFeed, 1));
  // The page number right-aligned in six positions (its last six digits)
  // at each placeholder of the title.
  char page[6];
  std::memset(page, ' ', sizeof page);
  int i = static_cast<int>(sizeof page);
  for (unsigned number = static_cast<unsigned>(pageNumber_); i > 0;) {
    page[--i] = static_cast<char>('0' + number % 10);
    if ((number /= 10) == 0) break;
  }
  for (const std::size_t at : pagePlaces_) std::memcpy(pageTitle_.data() + at, page, sizeof page);
  writeText(pageTitle_);
  writeText(std::string_view());
  if (section_ == sourceSection) {
    writeLine(sourceHeading1_);
    writeLine(sourceHeading2_);
  } else if (section_ == expandedSection) {
    writeLine(expandedHeading1_);
    writeLine(expandedHeading2_);
  }
}

std::vector<IString> ddsListing::wrap(const IString& prefix, const IString& text, unsigned width) {
  std::vector<IString> lines;
  const std::string indent(prefix.length(), ' ');
  std::string message = prefix.str() + text.str();
  if (width == 0) width = 1;
  while (true) {
    if (message.size() <= width) {
      lines.emplace_back(message);
      break;
    }
    // The last blank at or before the width, after the indent; without one
    // the line is cut at the width so that the wrapping makes progress.
    std::size_t cut = width;  // characters taken, the break character included
    while (cut > indent.size() && message[cut - 1] != ' ') --cut;
    if (cut <= indent.size()) cut = width;
    lines.emplace_back(message.substr(0, cut));
    const std::string rest = message.substr(cut);
    if (rest.find_first_not_of(' ') == std::string::npos) break;
    message = indent + rest;
  }
  return lines;
}

void ddsListing::writeMessage(const IString& prefix, const IString& text) {
  if (!listingEnabled_ || !open_) return;
  // A message that fits on one line (most do) is written as wrap would
  // leave it, put together in a buffer that keeps its room.
  const unsigned width = std::max(1u, static_cast<unsigned>(listingWidth_));
  if (prefix.str().size() + text.str().size() <= width) {
    messageLine_.assign(prefix.str());
    messageLine_ += text.str();
    writeText(messageLine_);
    return;
  }
  for (const IString& line : wrap(prefix, text, static_cast<unsigned>(listingWidth_))) writeLine(line);
}

void ddsListing::writeMessageStderr(const IString& prefix, const IString& text) {
  if (!stderrEnabled_) return;
  for (const IString& line : wrap(prefix, text, static_cast<unsigned>(stderrWidth_))) {
    const std::string utf8 = toUtf8(line);
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fputc('\n', stderr);
  }
  std::fflush(stderr);
}
