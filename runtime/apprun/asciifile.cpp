// The run time's line reader.
#include "runtime/apprun/asciifile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace apprun {
namespace {

// Reads a whole file into memory when an AsciiFile is constructed, then hands out its lines one by
// one from a moving position. The list kept here is shared by all readers in the process.
std::vector<std::filesystem::path>& openedFiles() {
  static std::vector<std::filesystem::path> files;
  return files;
}

}  // namespace

const std::vector<std::filesystem::path>& filesRead() { return openedFiles(); }

AsciiFile::AsciiFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (in) {
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(fileName, ec);
    const std::filesystem::path opened = ec ? std::filesystem::path(fileName) : whole;
    auto& files = openedFiles();
    // A path is listed once, at its first opening, and before the content is read, so a file whose
    // reading fails is listed too.
    if (std::find(files.begin(), files.end(), opened) == files.end()) files.push_back(opened);
  }
  if (!in) throw DuvExBadInput("ascfile", __LINE__);
  content_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) throw DuvExBadInput("ascfile", __LINE__);
}

AsciiFile::Line AsciiFile::readLine(std::string& line, std::size_t bufferSize) {
  const char* begin = content_.data() + next_;
  const std::size_t left = content_.size() - next_;
  const void* feed = left ? std::memchr(begin, '\n', left) : nullptr;
  if (!feed) return Line::End;
  const auto length = static_cast<std::size_t>(static_cast<const char*>(feed) - begin);
  // The position moves on before the length test, so after TooLong the caller can continue with
  // the next line. A bufferSize of 80 delivers up to 79 characters.
  next_ += length + 1;
  if (length + 1 > bufferSize) return Line::TooLong;
  line.assign(begin, length);
  // A carriage return ends the content; so does a NUL, as it would in a C buffer.
  const std::size_t cut = line.find_first_of(std::string_view("\r\0", 2));
  if (cut != std::string::npos) line.resize(cut);
  return Line::Delivered;
}

}  // namespace apprun
