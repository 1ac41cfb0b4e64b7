#include "rpg/rpgcheck/hostlookup.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace rpgcheck {

namespace {

// A UTF-8 line whose characters all lie below 256 is read as single bytes,
// so that every character takes one column as on the host.
std::string narrow_utf8(const std::string& line) {
  std::string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size();) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0 && i + 1 < line.size() &&
        (static_cast<unsigned char>(line[i + 1]) & 0xC0) == 0x80) {
      const unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(line[i + 1]) & 0x3Fu);
      if (cp >= 0x80 && cp < 0x100) {
        out += static_cast<char>(cp);
        i += 2;
        continue;
      }
    }
    return line;  // not narrowable UTF-8: the bytes stay as they are
  }
  return out;
}

std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

bool open_local_source(const std::string& path, open_source& source) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  source.stream = std::fopen(path.c_str(), "rb");
  if (!source.stream) return false;
  source.kind = kInputLocal;
  source.path = path;
  source.first_line = true;
  source.at_end = false;
  source.read_error = false;
  return true;
}

bool read_local_line(open_source& source, std::string& out, std::size_t max) {
  out.clear();
  if (!source.stream || source.at_end) return false;
  int c = std::getc(source.stream);
  if (c == EOF) {
    source.at_end = true;
    if (std::ferror(source.stream)) source.read_error = true;
    return false;
  }
  std::string raw;
  while (c != EOF && c != '\n') {
    if (raw.size() < max * 2 + 8) raw += static_cast<char>(c);  // the rest of an overlong line is dropped
    c = std::getc(source.stream);
  }
  if (c == EOF && std::ferror(source.stream)) {
    source.read_error = true;
    source.at_end = true;
  }
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  if (source.first_line && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
  source.first_line = false;
  out = narrow_utf8(raw);
  if (out.size() > max) out.resize(max);
  return true;
}

void close_local_source(open_source& source) {
  if (source.stream) std::fclose(source.stream);
  source.stream = nullptr;
}

int open_copy_member(const std::string& library, const std::string& file, const std::string& member,
                     open_source& source) {
  run_state& st = state();
  if (st.system_name != "LOCAL") return kCopyHostUnreachable;
  namespace fs = std::filesystem;
  std::vector<fs::path> dirs;
  if (!st.sources.empty() && st.sources.back().kind == kInputLocal) {
    dirs.push_back(fs::path(st.sources.back().path).parent_path());
  }
  const fs::path main_dir = fs::path(st.source_name).parent_path();
  if (std::find(dirs.begin(), dirs.end(), main_dir) == dirs.end()) dirs.push_back(main_dir);
  const char* const extensions[] = {"", ".rpgle", ".RPGLE", ".rpgleinc", ".RPGLEINC", ".sqlrpgle",
                                    ".SQLRPGLE", ".irp", ".IRP"};
  const std::string names[] = {member, lower(member)};
  const std::string folders[] = {"", file, lower(file), library + "/" + file, lower(library) + "/" + lower(file)};
  for (const auto& dir : dirs) {
    for (const auto& folder : folders) {
      for (const auto& name : names) {
        for (const char* ext : extensions) {
          fs::path candidate = dir.empty() ? fs::path(".") : dir;
          if (!folder.empty()) candidate /= folder;
          candidate /= name + ext;
          if (open_local_source(candidate.string(), source)) {
            source.library = upper(library);
            source.file = upper(file);
            source.member = upper(member);
            return kCopyOpened;
          }
        }
      }
    }
  }
  return kCopyNotFound;
}

}  // namespace rpgcheck
