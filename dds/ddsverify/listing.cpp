#include "dds/ddsverify/listing.h"

#include <cstdio>
#include <string>

#include "base/toolbase.h"
#include "platform/classlib/idate.h"
#include "platform/classlib/itime.h"
#include "platform/win/paths.h"

namespace {

// Message numbers of the listing's fixed texts.
constexpr unsigned long kMsgTitle = 7;
constexpr unsigned long kMsgSourceHeading1 = 20;
constexpr unsigned long kMsgSourceHeading2 = 21;
constexpr unsigned long kMsgExpandedHeading1 = 26;
constexpr unsigned long kMsgExpandedHeading2 = 27;

constexpr const char* kProductAndRelease = "Dovrane Hexlo V5.1";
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
  title_ = messageText(kMsgTitle, fileName, getNLSDateTime(IDate(), ITime()), kPagePlaceholder,
                       kProductAndRelease);
  sourceHeading1_ = messageText(kMsgSourceHeading1);
  sourceHeading2_ = messageText(kMsgSourceHeading2);
  expandedHeading1_ = messageText(kMsgExpandedHeading1);
  expandedHeading2_ = messageText(kMsgExpandedHeading2);
}

ddsListing::~ddsListing() { close(); }

void ddsListing::open() {
  if (open_) return;
  auto stream = std::make_unique<std::ofstream>(listingName_.str(),
                                                std::ios::out | std::ios::trunc | std::ios::binary);
  if (!listingName_.isEmpty() && stream->good()) {
    stream_ = std::move(stream);
    open_ = 1;
  }
}

void ddsListing::close() {
  if (!open_) return;
  stream_->close();
  stream_.reset();
  open_ = 0;
}

void ddsListing::writeLine(const IString& line) {
  if (!listingEnabled_ || !open_) return;
  if (linesOnPage_ >= linesPerPage_) newPage();
  if (!open_) return;
  if (!line.isEmpty()) stream_->write(line.data(), line.length());
  if (!(line.length() == 1 && line[1] == kFormFeed)) {
    stream_->put('\n');
    ++linesOnPage_;
  }
  if (!stream_->good())
    close();
  else
    stream_->flush();
}

void ddsListing::newPage() {
  if (!listingEnabled_ || !open_) return;
  ++pageNumber_;
  linesOnPage_ = 0;
  writeLine(IString(kFormFeed));
  IString title = title_;
  const IString page = IString(pageNumber_).rightJustify(6);
  title.change(kPagePlaceholder, page);
  writeLine(title);
  writeLine(IString());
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
  for (const IString& line : wrap(prefix, text, static_cast<unsigned>(listingWidth_))) writeLine(line);
}

void ddsListing::writeMessageStderr(const IString& prefix, const IString& text) {
  if (!stderrEnabled_) return;
  for (const IString& line : wrap(prefix, text, static_cast<unsigned>(stderrWidth_))) {
    std::fwrite(line.data(), 1, line.length(), stderr);
    std::fputc('\n', stderr);
  }
  std::fflush(stderr);
}
