// The workspace's read and save requests, one at a time per process.
#include "forms/formworkspace/sourcerequests.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "forms/formworkspace/compilerlink.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/formworkspace/sourceimage.h"
#include "forms/formworkspace/verifyrun.h"
#include "platform/win/cleanup.h"
#include "platform/win/filedata.h"

namespace {

namespace fs = std::filesystem;

std::mutex& requestLock() {
  static std::mutex lock;
  return lock;
}

// A folder of its own for one read, removed with everything in it (also
// when the process ends during the read).
class TemporaryFolder {
public:
  TemporaryFolder() {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec) return;
    try {
      folder_ = plat::Temporary::make(temp, "wsread", plat::Temporary::Kind::Folder);
    } catch (const std::exception&) {
    }
  }
  const fs::path& path() const { return folder_.path(); }

private:
  plat::Temporary folder_;
};

// An events record as the source's own: a file record ("FILEID ... length
// name ...") of the compiler's temporary copy names the source instead.
std::string namingSource(const std::string& record, const fs::path& copy, const fs::path& source) {
  if (record.rfind("FILEID ", 0) != 0) return record;
  const std::string from = " " + std::to_string(copy.string().size()) + " " + copy.string() + " ";
  const std::size_t at = record.find(from);
  if (at == std::string::npos) return record;
  const std::string to = " " + std::to_string(source.string().size()) + " " + source.string() + " ";
  return record.substr(0, at) + to + record.substr(at + from.size());
}

// Replaces `target` whole with the compiler's events file (an empty one when
// it wrote none), its file records naming the source; the source itself is
// never a target.
bool publishEvents(const fs::path& events, const fs::path& copy, const fs::path& source, const char* target) {
  if (plat::sameFile(target, source)) return false;
  plat::ReplacingFile out(target);
  if (!out.isOpen()) return false;
  bool ok = true;
  if (std::FILE* in = std::fopen(events.c_str(), "rb")) {
    char block[4096];
    std::string line;
    auto put = [&](const std::string& text) {
      ok = ok && std::fwrite(text.data(), 1, text.size(), out.stream()) == text.size();
    };
    while (ok && std::fgets(block, sizeof block, in)) {
      line += block;
      if (line.back() != '\n' && !std::feof(in)) continue;
      put(namingSource(line, copy, source));
      line.clear();
    }
    if (!line.empty()) put(namingSource(line, copy, source));
    ok = ok && !std::ferror(in);
    std::fclose(in);
  }
  return ok && out.commit();
}

}  // namespace

namespace {

// The file record's listing name, a block of the node store like its other
// names; without room for it the record keeps none.
void keepListingName(ND_File* file, const std::string& name) {
  if (name.size() >= 0xFFFF) return;
  char* copy = static_cast<char*>(ND_Crt(file, static_cast<unsigned short>(name.size() + 1)));
  if (copy) std::memcpy(copy, name.c_str(), name.size() + 1);
  if (file->listingName) ND_Dlt(file, file->listingName);
  file->listingName = copy;
}

}  // namespace

namespace {

// A value of POSITION as its page writes it: a number (digits and a decimal
// point only), else the name of the field that holds it.
constexpr par_type kPositionNumber = static_cast<par_type>(89), kPositionField = static_cast<par_type>(33);

bool plainValue(const ND_Parm* p) {
  return p && p->parmValue.text && p->parmTextLength > 0 && !p->subParms && !(p->nodeFlags & ND_IN_ERROR);
}

// The compiler keeps a printer POSITION as an unknown keyword (its name as
// the first parameter, the values as written after it). The design gives it
// back its own keyword, so that its page edits it, when it holds exactly
// the two plain values the page edits; any other form stays as it is.
void takeBackPosition(ND_File* file, ND_Keyword* k) {
  ND_Parm* name = k->firstParm;
  if (k->token != TK_PRTF_UNKNOWN || !plainValue(name) || std::strcmp(name->parmValue.text, "POSITION") != 0) return;
  ND_Parm* down = name->next;
  ND_Parm* across = down ? down->next : nullptr;
  if (!plainValue(down) || !plainValue(across) || across->next) return;
  for (ND_Parm* p : {down, across}) {
    const std::string text(p->parmValue.text, p->parmTextLength);
    p->parmType = text.find_first_not_of("0123456789.") == std::string::npos ? kPositionNumber : kPositionField;
  }
  k->firstParm = down;
  if (down->prev == name) down->prev = nullptr;
  name->next = name->prev = nullptr;
  CH_Dlt(file, name, nullptr, 1);
  k->token = TK_PRTF_POSITION;
}

void takeBackPrinterKeywords(ND_File* file) {
  if (NodeFileKind(file) != DDS_PRTF) return;
  for (ND_Record* r = file->firstRecord; r; r = r->next)
    for (ND_Field* f = r->recFields; f; f = f->next)
      for (ND_Keyword* k = f->fieldKeywords; k; k = k->next) takeBackPosition(file, k);
}

}  // namespace

extern "C" int ReadDDS(ND_File* file, const char* sourceName, const char* eventsName, ws_read_result* result) {
  if (result) *result = ws_read_result{-1, -1};
  if (!file || !sourceName || !*sourceName) return WS_RC_BAD_REQUEST;
  std::lock_guard<std::mutex> one(requestLock());
  auto verify = reinterpret_cast<LumoDDSVerifierEntry>(wscompiler::entry("lumoDDSVerifier"));
  auto close = reinterpret_cast<CloseDDSVerifierEntry>(wscompiler::entry("closeDDSVerifier"));
  auto loadEnd = reinterpret_cast<LumoDDSLoadEndEntry>(wscompiler::entry("lumoDDSLoadEnd"));
  if (!verify || !close || !loadEnd) return WS_RC_NO_COMPILER;

  // The compiler reads a copy that keeps the source's name (the member
  // name it checks record names against).
  TemporaryFolder folder;
  if (folder.path().empty()) return WS_RC_NO_TEMPORARY;
  const fs::path source(sourceName);
  const fs::path copy = folder.path() / source.filename();
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) return WS_RC_NO_SOURCE;
  if (!fs::copy_file(source, copy, ec) || ec) return WS_RC_NO_TEMPORARY;
  const std::string base = source.stem().string();
  InitFileNd(file, const_cast<char*>(base.c_str()), const_cast<char*>("/S2"), const_cast<char*>(""), 0, 0, 0, 0);

  ddsFileInfo info;
  info.runMode = 0;
  info.sourceName = copy.string().c_str();
  // The outputs lie apart from the copy, whatever the source's name.
  const fs::path outputs = folder.path() / "out";
  if (!fs::create_directory(outputs, ec) || ec) return WS_RC_NO_TEMPORARY;
  const fs::path events = outputs / (base + ".evt");
  info.eventsName = IString(events.string().c_str());
  info.listingName = (outputs / (base + ".lst")).string().c_str();
  info.baseName = base.c_str();
  info.writeEvents = 1;
  // The load's own run writes no listing; the design's later verifies list
  // the source as before it.
  const uint8_t listingFlags = file->fileFlagsB & (FFB_NO_LISTING | FFB_NO_EXPANDED_SOURCE);
  file->fileFlagsB |= FFB_NO_LISTING | FFB_NO_EXPANDED_SOURCE;
  int rc = verify(&info, file);
  file->fileFlagsB = static_cast<uint8_t>((file->fileFlagsB & ~(FFB_NO_LISTING | FFB_NO_EXPANDED_SOURCE)) | listingFlags);
  // The design is dated by the source it was read from, not by the copy.
  struct stat st {};
  if (::stat(sourceName, &st) == 0) file->dateTime = static_cast<uint32_t>(st.st_mtime);
  // What followed the last record statement belongs to the last record.
  if (rc == 0) {
    loadEnd();
    takeBackPrinterKeywords(file);
  }
  // The design's listing lies beside the load's events file (the source's
  // work folder, never beside the source): the designer's verify writes it
  // there and its listing and error-list pages read it.
  if (eventsName && *eventsName) keepListingName(file, fs::path(eventsName).replace_extension(".LST").string());
  // The source as read, for a save that keeps what the user does not change.
  wsimage::forget(file);
  auto statement = reinterpret_cast<wsimage::StatementEntry>(wscompiler::entry("ddsStatementSource"));
  if (rc == 0 && statement) {
    try {
      wsimage::keep(file, wsimage::build(file, plat::readFileBytes(copy), statement));
    } catch (...) {
      // Without its image the design is written from its records alone.
    }
  }
  close();
  if (result) *result = ws_read_result{info.messagesWritten, info.highestSeverity};
  if (rc == 0 && eventsName && *eventsName && !publishEvents(events, copy, source, eventsName)) return WS_RC_EVENTS_FAILED;
  return rc;
}

namespace {

// The design as DDS source into `out`; false when it was not written.
bool writeDesign(ND_File* file, std::FILE* out, int prefixed) {
  std::lock_guard<std::mutex> one(requestLock());
  return GenSource(file, out, 1, prefixed, 0) == 1;
}

}  // namespace

extern "C" int GenerateSource(ND_File* file, const char* targetName, int prefixed, char* temporary, unsigned size) {
  if (!file || !targetName || !*targetName || !temporary || size == 0) return WS_RC_BAD_REQUEST;
  temporary[0] = '\0';
  const fs::path target(targetName);
  const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::string name = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  if (name.size() + 1 > size) return WS_RC_BAD_REQUEST;
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return WS_RC_WRITE_FAILED;
  std::FILE* out = ::fdopen(fd, "w");
  if (!out) {
    ::close(fd);
    ::unlink(name.c_str());
    return WS_RC_WRITE_FAILED;
  }
  bool ok = writeDesign(file, out, prefixed) && std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
  if (std::fclose(out) != 0) ok = false;
  if (!ok) {
    ::unlink(name.c_str());
    return WS_RC_WRITE_FAILED;
  }
  std::memcpy(temporary, name.c_str(), name.size() + 1);
  return WS_RC_OK;
}

extern "C" int WorkspaceSave(ND_File* file, const char* targetName, int prefixed) {
  if (!file || !targetName || !*targetName) return WS_RC_BAD_REQUEST;
  // The one writer of the tool set: a link is written through, the mode
  // kept, a device or pipe written directly. A read-only file is replaced:
  // the designer asked the user before it saves over one.
  plat::ReplacingFile out(targetName, plat::ReplacingFile::ReadOnly::replace);
  const bool ok = out.isOpen() && writeDesign(file, out.stream(), prefixed) && out.commit();
  if (!ok) {
    const int error = out.error() != 0 ? out.error() : EIO;
    out.discard();
    errno = error;
    return WS_RC_WRITE_FAILED;
  }
  return WS_RC_OK;
}
