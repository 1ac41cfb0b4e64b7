#include "gui/partmodel/designfile.h"

#include <cstdio>
#include <memory>
#include "platform/win/error.h"
#include "platform/win/filedata.h"

namespace {

char objectType = 0;

// The binary header: "B", 27 blanks and "1"; the class name's length in two
// characters; the name; "2", 10 blanks and "2"; the content's length and a
// blank.
constexpr std::size_t kLeadSize = 29;
constexpr std::size_t kNameLengthSize = 2;
constexpr std::size_t kMiddleSize = 12;
constexpr std::size_t kMaxClassName = 99;
constexpr std::size_t kMaxContentDigits = 8;
const std::string kLead = "B" + std::string(27, ' ') + "1";
const std::string kMiddle = "2" + std::string(10, ' ') + "2";

void report(StreamHost& host, long reason) {
  if (!host.exceptionPending()) host.setException(kDesignFileFault, reason, nullptr);
}

// The decimal number of a header field: optional blanks around digits; -1
// when the field holds anything else or no digit.
long headerNumber(std::string_view field) {
  long n = 0;
  int digits = 0;
  bool trailing = false;
  for (char c : field) {
    if (c == ' ') {
      trailing = digits > 0;
      continue;
    }
    if (c < '0' || c > '9' || trailing) return -1;
    n = n * 10 + (c - '0');
    ++digits;
  }
  return digits > 0 ? n : -1;
}

// LF to CR LF, as the text form is written through a text-mode file.
std::string withLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The bytes a store writes: get_position bytes of the stream's buffer.
std::string writtenContent(const CosPersistenceStream::MemoryStream& stream) {
  const std::unique_ptr<char[]> buffer = stream.get_buffer();
  return buffer ? std::string(buffer.get(), static_cast<std::size_t>(stream.get_position())) : std::string();
}

// A text design file's content without its last line when that is the
// plain-strings mark; true when the mark was there.
bool takePlainStringsMark(std::string_view& content) {
  std::string_view rest = content;
  if (rest.ends_with('\n')) rest.remove_suffix(1);
  if (rest.ends_with('\r')) rest.remove_suffix(1);
  if (!rest.ends_with(kPlainStringsMark)) return false;
  rest.remove_suffix(kPlainStringsMark.size());
  if (!rest.empty() && !rest.ends_with('\n')) return false;
  content = rest;
  return true;
}

// True when an unmarked text design file reads as one written before the
// plain-strings mark, whose strings escape "\\", "\r" and "\n" with a
// backslash: every backslash begins one of those escapes, and the file holds
// a doubled backslash or an escaped CR LF, which that writer made of every
// backslash and every CR LF line break. Any other file holds its strings as they are
// (a path such as C:\new\rates.ico stays itself).
bool holdsBackslashEscapes(std::string_view content) {
  using CosPersistenceStream::MemoryStream;
  bool signature = false;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] != MemoryStream::kBackslash) continue;
    const char next = i + 1 < content.size() ? content[i + 1] : '\0';
    if (next != MemoryStream::kBackslash && next != 'r' && next != 'n') return false;
    if (next == MemoryStream::kBackslash || content.substr(i, 4) == "\\r\\n") signature = true;
    ++i;
  }
  return signature;
}

}  // namespace

char getObjectType() { return objectType; }
void setObjectType(char type) { objectType = type; }

bool buildDesignImage(StreamHost& host, StreamedObject& root, char type, std::string& image) {
  image.clear();
  if (isTextForm(type)) {
    P2Stream stream(host);
    stream.initASCII();
    root.externalize_to_stream(stream);
    if (host.exceptionPending()) return false;
    image = withLineEnds(writtenContent(stream));
    image += kPlainStringsMark;
    image += "\r\n";
    return true;
  }
  const std::string name = root.streamClassName();
  if (name.size() > kMaxClassName) {
    report(host, designfilereason::kStoreNameTooLong);
    return false;
  }
  P1Stream stream(host);
  root.externalize_to_stream(stream);
  if (host.exceptionPending()) return false;
  const std::string content = writtenContent(stream);
  char field[32];
  std::snprintf(field, sizeof field, "%-2zu", name.size());
  image = kLead + field + name + kMiddle;
  std::snprintf(field, sizeof field, "%zu ", content.size());
  image += field;
  image += content;
  return true;
}

std::string designImageRootClass(std::string_view image) {
  if (!image.empty() && (image[0] == 'B' || image[0] == 'S') && image.size() >= kLeadSize + kNameLengthSize) {
    const long length = headerNumber(image.substr(kLeadSize, kNameLengthSize));
    const std::size_t at = kLeadSize + kNameLengthSize;
    if (length > 0 && image.size() - at >= static_cast<std::size_t>(length))
      return std::string(image.substr(at, static_cast<std::size_t>(length)));
  }
  return "ODF";
}

StreamedObject* readDesignImage(StreamHost& host, const std::string& rootClass, std::string_view image, char& type) {
  std::string_view content;
  if (!image.empty() && (image[0] == 'B' || image[0] == 'S')) {
    std::size_t at = kLeadSize;
    if (image.size() < at + kNameLengthSize) {
      report(host, designfilereason::kRestoreNameLength);
      return nullptr;
    }
    const long nameLength = headerNumber(image.substr(at, kNameLengthSize));
    at += kNameLengthSize;
    if (nameLength < 0) {
      report(host, designfilereason::kRestoreNameLength);
      return nullptr;
    }
    if (image.size() - at < static_cast<std::size_t>(nameLength)) {
      report(host, designfilereason::kRestoreClassName);
      return nullptr;
    }
    at += static_cast<std::size_t>(nameLength) + kMiddleSize;
    // The content length runs up to the next blank, at most 8 digits.
    const std::size_t blank = at < image.size() ? image.find(' ', at) : std::string_view::npos;
    if (blank == std::string_view::npos || blank == at || blank - at > kMaxContentDigits) {
      report(host, designfilereason::kRestoreContentLength);
      return nullptr;
    }
    const long length = headerNumber(image.substr(at, blank - at));
    if (length < 0) {
      report(host, designfilereason::kRestoreContentLength);
      return nullptr;
    }
    at = blank + 1;
    if (image.size() - at < static_cast<std::size_t>(length)) {
      report(host, designfilereason::kRestoreContent);
      return nullptr;
    }
    content = image.substr(at, static_cast<std::size_t>(length));
    type = image[0];
  } else {
    content = image;
    type = 'A';
  }

  std::unique_ptr<P1Stream> stream =
      isTextForm(type) ? std::make_unique<P2Stream>(host) : std::make_unique<P1Stream>(host);
  StreamedObject* root = host.createObject(rootClass, kDesignFileFault);
  if (root == nullptr) {
    report(host, designfilereason::kRestoreCreate);
    return nullptr;
  }
  if (isTextForm(type) && !takePlainStringsMark(content) && holdsBackslashEscapes(content))
    stream->readBackslashEscapes(true);
  stream->set_buffer(content.data(), static_cast<long>(content.size()));
  root->internalize_from_stream(*stream);
  return root;
}

namespace {
thread_local std::string storeWriteFailure;
}  // namespace

std::string lastStoreWriteFailure() { return storeWriteFailure; }

bool ormelpStoreObject(StreamHost& host, StreamedObject& root, const std::string& fileName) {
  storeWriteFailure.clear();
  if (fileName.empty()) {
    report(host, designfilereason::kStoreNoName);
    return false;
  }
  std::string image;
  if (!buildDesignImage(host, root, getObjectType(), image)) return false;
  try {
    plat::replaceFile(fileName, image);
  } catch (const plat::Error& e) {
    storeWriteFailure = e.what();
    report(host, designfilereason::kStoreWrite);
    return false;
  }
  return true;
}

StreamedObject* ormelpRestoreObject(StreamHost& host, const std::string& rootClass, const std::string& fileName) {
  if (fileName.empty()) {
    report(host, designfilereason::kRestoreNoName);
    return nullptr;
  }
  std::string image;
  try {
    image = plat::readFileBytes(fileName);
  } catch (const plat::Error&) {
    report(host, designfilereason::kRestoreOpen);
    return nullptr;
  }
  char type = 0;
  StreamedObject* root = readDesignImage(host, rootClass, image, type);
  if (root != nullptr) setObjectType(type);
  return root;
}
