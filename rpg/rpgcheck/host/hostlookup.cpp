#include "rpg/rpgcheck/host/hostlookup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "comm/hostquery/hostquery.h"
#include "rpg/rpgcheck/host/requestlayer.h"
#include "rpg/rpgcheck/host/copymember.h"
#include "rpg/rpgcheck/host/heldmembers.h"
#include "rpg/rpgcheck/host/hostreplies.h"
#include "rpg/rpgcheck/host/hostservices.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "platform/win/filedata.h"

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

// A name read from a narrowed line back in UTF-8, as the user wrote it in
// the source file ("\xA3PDS" -> "\xC2\xA3PDS").
std::string widen_latin1(const std::string& name) {
  std::string out;
  out.reserve(name.size() * 2);
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The spellings a local file of a name may have: as written in the source
// (UTF-8), as read, and each of these in lower case.
std::vector<std::string> local_spellings(const std::string& name) {
  return {widen_latin1(name), name, widen_latin1(lower(name)), lower(name)};
}

void add_once(std::vector<std::string>& list, const std::string& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// The members of a host run being read, one node for each open member source.
copy_member_stack& host_members() {
  static copy_member_stack stack;
  return stack;
}

// Local source files are UTF-8: their lines are read from it.
constexpr std::int32_t kLocalTextCcsid = 1208;

// Size of the information the open of a member answers.
constexpr std::uint16_t kOpenInfoSize = 100;
// A host record is read whole into this much room; the reader keeps its
// first kLineColumns characters.
constexpr std::uint16_t kHostRecordRoom = 1024;

std::uint32_t read_u32(const char* at) {
  std::uint32_t v = 0;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// Checks that the member exists; the library becomes the one it was found in
// when the source named the library list. Gives a host status.
int check_source_member(const std::string& server, std::string& library, const std::string& file,
                        const std::string& member, std::uint32_t& attributes) {
  const std::string sent = library == "*LIBL" ? "*ALLLIBL" : library;
  std::string found;
  const int status = ask_object_check(server, sent + "/" + file + "(" + member + ")", 3, 0, attributes, found);
  if (status == kHostOk && library == "*LIBL" && is_host_name(found)) library = found;
  return status;
}

// Opens a member on the host named by the run and loads its records onto the
// member stack.
int open_host_member(const std::string& server, std::string library, const std::string& file,
                     const std::string& member, open_source& source) {
  copy_member_stack& stack = host_members();
  int status = stack.push(library, file, member, state().opts.skip_host_steps != 0);
  if (status != kHostOk) return status;
  auto refuse = [&](int code) {
    stack.free_top();
    return code;
  };
  // The source reads the member's records from the stack.
  auto opened = [&](const std::string& text) {
    source.kind = kInputMember;
    source.path = text;
    source.library = upper(library);
    source.file = upper(file);
    source.member = upper(member);
    source.first_line = true;
    source.at_end = false;
    source.read_error = false;
    source.ccsid = 0;  // the member's information names no CCSID
  };
  // With host steps skipped the member opens without asking the host; it
  // has no records, so its read ends at once.
  if (stack.top()->skip_host_steps) {
    opened(library + "/" + file + "(" + member + ")");
    return kHostOk;
  }
  std::uint32_t attributes = 0;
  status = check_source_member(server, library, file, member, attributes);
  if (status != kHostOk) return refuse(status);
  const std::string text = library + "/" + file + "(" + member + ")";
  if (upper(text) == upper(state().source_name)) return refuse(kHostSelfCopy);
  const int final_status = (attributes & kAttrSourceFile) != 0 ? kHostOk : kHostNotSourceFile;

  char info[kOpenInfoSize] = {};
  char lock[64] = {};
  void* handle = nullptr;
  const int rc = host_open_get(server.c_str(), text.c_str(), nullptr, copy_member_open_options(), info, sizeof info,
                            lock, &handle);
  if (rc != 0) {
    if (handle) host_close(handle);
    return refuse(host_status_code(rc));
  }
  // The information starts with the change stamp (year u16, then month, day,
  // hour, minute, second) and, behind one unused byte, two words whose
  // product is the member's size, which only shapes the buffers. A year of 0
  // leaves the records to be read one by one from the open request.
  std::uint16_t year = 0;
  std::memcpy(&year, info, sizeof year);
  const auto byte = [&](int at) { return static_cast<unsigned char>(info[at]); };
  stack.top()->change_stamp = format_change_stamp(year, byte(2), byte(3), byte(4), byte(5), byte(6));
  const std::uint64_t announced = std::uint64_t{read_u32(info + 8)} * read_u32(info + 12);

  // The request lives as long as its records are read from it.
  std::shared_ptr<void> request(handle, [](void* h) { host_close(h); });
  // The options ask for the records without their sequence numbers and
  // dates: each record is the source text, as a member the editor holds
  // gives its lines.
  const copy_record_source records = [request](std::string& out) {
    char buffer[kHostRecordRoom];
    std::uint16_t length = 0;
    const int read_rc = read_request_record(request.get(), buffer, sizeof buffer, length);
    const std::size_t got = std::min<std::size_t>(length, sizeof buffer);
    out.assign(buffer, buffer + got);
    return read_rc;
  };
  const bool streamed = year == 0;
  status = stack.load(records, announced, streamed);
  if (status != kHostOk) return refuse(status);
  opened(text);
  if (!streamed) source.changed = stack.top()->change_stamp;
  return final_status;
}

}  // namespace

bool open_local_source(const std::string& path, open_source& source, bool member_file) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  source.bytes_left = 0;
  if (member_file) {
    // Opened without waiting (a pipe would wait for a writer), then checked.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > kMaxMemberBytes ||
        ::fcntl(fd, F_SETFL, O_RDONLY) != 0) {
      ::close(fd);
      return false;
    }
    source.stream = ::fdopen(fd, "rb");
    if (!source.stream) ::close(fd);
    source.bytes_left = kMaxMemberBytes + 1;  // never reaches 0 within the bound
  } else {
    source.stream = std::fopen(path.c_str(), "rb");
  }
  if (!source.stream) return false;
  source.kind = kInputLocal;
  source.path = path;
  source.ccsid = kLocalTextCcsid;
  source.first_line = true;
  source.at_end = false;
  source.read_error = false;
  return true;
}

bool read_local_line(open_source& source, std::string& out, std::size_t max) {
  out.clear();
  if (!source.stream || source.at_end) return false;
  // getline finds the end of the line in the stream's buffer at once; the
  // buffer it fills is kept for the next line unless a long line grew it.
  struct line_buffer {
    char* data = nullptr;
    std::size_t size = 0;
    ~line_buffer() { std::free(data); }
  };
  thread_local line_buffer buffer;
  const ssize_t got = getline(&buffer.data, &buffer.size, source.stream);
  if (got <= 0) {
    source.at_end = true;
    // A line getline could not hold (no memory) ends the read without the
    // end of the file: that is a failed read, not a shorter source.
    if (std::ferror(source.stream) || !std::feof(source.stream)) source.read_error = true;
    return false;
  }
  std::size_t length = static_cast<std::size_t>(got);
  const bool newline = buffer.data[length - 1] == '\n';
  if (newline) --length;
  // What the line takes of the source: its characters and the newline, or
  // the end of the file that ends it.
  const std::uint64_t bytes = static_cast<std::uint64_t>(length) + 1;
  // The characters are taken to the line's kept length; the rest of an
  // overlong line is dropped.
  const std::size_t keep = max * 2 + 8;
  out.assign(buffer.data, std::min(length, keep));
  constexpr std::size_t kKeptBuffer = 64 * 1024;
  if (buffer.size > kKeptBuffer) {
    std::free(buffer.data);
    buffer.data = nullptr;
    buffer.size = 0;
  }
  // A member file that grows past its bound while it is read ends there.
  if (source.bytes_left != 0 && bytes >= source.bytes_left) {
    out.clear();
    source.at_end = true;
    source.read_error = true;
    return false;
  }
  if (source.bytes_left != 0) source.bytes_left -= bytes;
  if (!newline && std::ferror(source.stream)) {
    source.read_error = true;
    source.at_end = true;
  }
  if (!out.empty() && out.back() == '\r') out.pop_back();
  if (source.first_line && out.compare(0, 3, "\xEF\xBB\xBF") == 0) out.erase(0, 3);
  source.first_line = false;
  // A line of plain ASCII (nearly every line) narrows to itself.
  const bool ascii = std::all_of(out.begin(), out.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
  if (!ascii) out = narrow_utf8(out);
  if (out.size() > max) out.resize(max);
  return true;
}

namespace {

// A folder as a local look-up sees it: a member is looked for under some
// ninety spellings and places, nearly all of them not there, so each folder
// is listed once a run.
const copy_folder& list_folder(const std::filesystem::path& where) {
  auto [entry, fresh] = state().copy_folders.try_emplace(where.string());
  copy_folder& folder = entry->second;
  if (!fresh) return folder;
  DIR* dir = ::opendir(where.c_str());
  if (!dir) {
    folder.missing = errno == ENOENT || errno == ENOTDIR;
    return folder;
  }
  while (const dirent* d = ::readdir(dir)) folder.names.insert(d->d_name);
  ::closedir(dir);
  folder.listed = true;
  return folder;
}

}  // namespace

bool open_listed_source(const std::filesystem::path& folder, const std::string& leaf, open_source& source) {
  const copy_folder& listing = list_folder(folder);
  if (listing.missing) return false;
  // A name with a folder in it is looked for where it leads.
  if (listing.listed && leaf.find('/') == std::string::npos && !listing.names.count(leaf)) return false;
  return open_local_source((folder / leaf).string(), source, true);
}

void close_local_source(open_source& source) {
  if (source.stream) std::fclose(source.stream);
  source.stream = nullptr;
}

void refuse_outputs_over_member(const std::string& path, open_source& source) {
  run_state& st = state();
  const bool listing = st.opts.listing == '1';
  const bool overListing = listing && plat::sameFile(st.listing_path, path);
  if (!overListing && !plat::sameFile(st.events_path, path)) return;
  close_local_source(source);
  st.outputs_refused = true;
  if (overListing) {
    note_run_failure(kFatalListing, "listing " + st.listing_path + " is the /COPY member " + path + "; nothing written");
    leave_run(kFatalListing);
  }
  note_run_failure(kFatalInternal, "events file " + st.events_path + " is the /COPY member " + path + "; nothing written");
  leave_run(kFatalInternal);
}

int open_copy_member(const std::string& library, const std::string& file, const std::string& member,
                     open_source& source) {
  run_state& st = state();
  if (st.system_name.empty()) return kCopyHostUnreachable;
  if (st.system_name != "LOCAL")
    return open_host_member(st.system_name, upper(library), upper(file), upper(member), source);
  namespace fs = std::filesystem;
  std::vector<fs::path> dirs;
  if (!st.sources.empty() && st.sources.back().kind == kInputLocal) {
    dirs.push_back(fs::path(st.sources.back().path).parent_path());
  }
  const fs::path main_dir = fs::path(st.source_name).parent_path();
  if (std::find(dirs.begin(), dirs.end(), main_dir) == dirs.end()) dirs.push_back(main_dir);
  const char* const extensions[] = {"", ".rpgle", ".RPGLE", ".rpgleinc", ".RPGLEINC", ".sqlrpgle",
                                    ".SQLRPGLE", ".irp", ".IRP"};
  std::vector<std::string> names, folders = {""};
  for (const std::string& name : local_spellings(member)) add_once(names, name);
  const std::vector<std::string> files = local_spellings(file), libraries = local_spellings(library);
  for (const std::string& f : files) add_once(folders, f);
  for (std::size_t i = 0; i < files.size(); ++i) add_once(folders, libraries[i] + "/" + files[i]);
  for (const auto& dir : dirs) {
    for (const auto& folder : folders) {
      fs::path where = dir.empty() ? fs::path(".") : dir;
      if (!folder.empty()) where /= folder;
      for (const auto& name : names) {
        for (const char* ext : extensions) {
          const fs::path candidate = where / (name + ext);
          if (open_listed_source(where, name + ext, source)) {
            refuse_outputs_over_member(candidate.string(), source);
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

bool read_member_line(open_source& source, std::string& out, std::size_t max) {
  out.clear();
  if (source.kind != kInputMember || source.at_end) return false;
  std::string record(kHostRecordRoom, ' ');
  std::uint32_t length = kHostRecordRoom;
  const int status = host_members().read(record.data(), length);
  if (status != kHostOk) {
    source.at_end = true;
    if (status != kHostEndOfData) source.read_error = true;
    return false;
  }
  record.resize(length);
  while (!record.empty() && (record.back() == '\n' || record.back() == '\r')) record.pop_back();
  out = record.substr(0, max);
  return true;
}

void close_member_source(open_source& source) {
  if (source.kind != kInputMember) return;
  host_members().close();
  host_members().free_top();
  // Its records are gone: a second close of the same source does nothing.
  source.kind = kInputLocal;
  source.stream = nullptr;
}

namespace {
std::unique_ptr<copy_member>& main_record() {
  static std::unique_ptr<copy_member> record;
  return record;
}
}  // namespace

void drop_host_members() {
  copy_member_stack& stack = host_members();
  while (stack.depth() > 0) stack.free_top();
  main_record().reset();
}

copy_member& main_member_record() {
  std::unique_ptr<copy_member>& record = main_record();
  if (!record) {
    const run_state& st = state();
    record = std::make_unique<copy_member>();
    record->qualified_name = st.library + "/" + st.file + "(" + st.member + ")";
    record->member = st.member;
    record->skip_host_steps = st.opts.skip_host_steps != 0;
  }
  return *record;
}

bool host_steps_skipped() { return main_member_record().skip_host_steps; }

}  // namespace rpgcheck
