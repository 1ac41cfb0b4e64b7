#include "forms/formsource/sourcefile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "forms/formshell/formshell.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/iexception.h"
#include "platform/win/paths.h"

namespace {

namespace fs = std::filesystem;

// Message ids of the source layer's failures.
constexpr unsigned long kReadFailed = 10020;
constexpr unsigned long kWriteFailed = 10021;
constexpr unsigned long kNoName = 10022;
constexpr unsigned long kNodeSpaceSize = 64 * 1024;

[[noreturn]] void fail(unsigned long id, const std::string& text) {
  ITHROW(IAccessError(text.c_str(), id));
}

const char* kindName(DDS_TYPES kind) { return DDSModel::ddsTypeName(kind); }

// The kind of a local source by its name's extension: "x.dspf", "x.prtf",
// "x.pf", "x.lf"; the kind asked for when the name says nothing.
DDS_TYPES kindOfName(const std::string& name, DDS_TYPES asked) {
  std::string ext = fs::path(name).extension().string();
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (ext == ".DSPF") return DDS_DSPF;
  if (ext == ".PRTF") return DDS_PRTF;
  if (ext == ".PF") return DDS_PF;
  if (ext == ".LF") return DDS_LF;
  return asked == DDS_NONE ? DDS_DSPF : asked;
}

// The file node kind byte of a designer file kind.
src_typ sourceTypeOf(DDS_TYPES kind) {
  switch (kind) {
    case DDS_PRTF: return SRC_PRTF;
    case DDS_PF: return SRC_PF;
    case DDS_LF: return SRC_LF;
    case DDS_ICF: return SRC_ICF;
    default: return SRC_DSPF;
  }
}

// Writes the text whole: a temporary file beside the target, then renamed
// over it; the target's mode is kept and a link is written through.
void writeWhole(const std::string& target, const std::string& text) {
  std::error_code ec;
  fs::path path(target);
  // A link is written through: the file it names gets the new text.
  const fs::file_status link = fs::symlink_status(path, ec);
  if (!ec && fs::is_symlink(link)) {
    path = fs::weakly_canonical(path, ec);
    if (ec) fail(kWriteFailed, "cannot resolve " + target + ": " + ec.message());
  }
  const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::string temp = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) fail(kWriteFailed, "cannot write " + target + ": " + std::strerror(errno));
  struct stat st {};
  const bool existed = ::stat(path.c_str(), &st) == 0;
  std::size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (ok && existed) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    const int err = errno;
    ::unlink(temp.c_str());
    fail(kWriteFailed, "cannot write " + target + ": " + std::strerror(err));
  }
}

class SourceFile : public SourceFilex {
public:
  SourceFile(const IString& name, DDS_TYPES kind) : askedKind_(kind) {
    const std::string given = IString(name).strip();
    if (given.empty()) {
      untitled_ = true;
      name_ = "\\" + std::string(RString(10037)) + "." + kindName(kind == DDS_NONE ? DDS_DSPF : kind);
    } else {
      name_ = given;
    }
  }

  ~SourceFile() override { unload(); }

  void load() override {
    std::string text;
    if (!untitled_) {
      std::ifstream in(plat::toLinuxPath(name_), std::ios::binary);
      if (!in) fail(kReadFailed, "cannot read " + name_ + ": " + std::strerror(errno));
      std::ostringstream all;
      all << in.rdbuf();
      if (in.bad()) fail(kReadFailed, "cannot read " + name_);
      text = all.str();
    }
    unload();
    unsigned long rc = 0;
    char b1[260] = {}, b2[260] = {};
    ND_File* file = SP_Crt(kNodeSpaceSize, &rc, b1, b2, 0, 0, nullptr);
    if (!file) fail(kReadFailed, "no memory for the design of " + name_);
    const src_typ type = sourceTypeOf(untitled_ ? askedKind_ : kindOfName(name_, askedKind_));
    SetFileType(file, type);
    file->fileType = static_cast<uint8_t>(type);
    workspace_ = QryCurWrkSpc();
    DDSModel::setWorkspacePtr(workspace_);
    DDSModel::PMInfo()->file = file;
    text_ = std::move(text);
    DDSModel::resetChanges();
    DDSModel::setMbrType(DDSModel::ddsTypeName(DDSModel::ddsType()));
    loaded_ = true;
    DDSModel::loadNotify(FileLoadNotifier::FileLoaded, this);
  }

  void save() override {
    if (untitled_) fail(kNoName, "the new file has no name yet");
    writeWhole(plat::toLinuxPath(name_), text_);
    DDSModel::resetChanges();
    DDSModel::loadNotify(FileLoadNotifier::FileSaved, this);
  }

  void saveAs(IString name) override {
    const std::string target = IString(name).strip();
    if (target.empty()) fail(kNoName, "no file name given");
    writeWhole(plat::toLinuxPath(target), text_);
    name_ = target;
    untitled_ = false;
    DDSModel::resetChanges();
    DDSModel::loadNotify(FileLoadNotifier::FileNameChange, this);
    DDSModel::loadNotify(FileLoadNotifier::FileSaved, this);
  }

  IString name() const override { return IString(name_.c_str()); }
  void setAutosave(unsigned minutes) override { autosave_ = minutes; }
  void setCacheOptions(unsigned long options) override { cacheOptions_ = options; }
  void loadCheckpoint(IString, int) override {}
  IString qryEditDesignChkPtName() override { return IString(); }
  void removeExcessUserChkPts() override {}
  int isLocal() const override { return 1; }
  int isUntitled() const override { return untitled_ ? 1 : 0; }
  int hasUnsavedChanges() const override {
    return untitled_ || DDSModel::changes() > 0 ? 1 : 0;
  }
  void fastExit() override {}
  AnyNodeSequence* listToSequence(IString) override { return nullptr; }
  IString qryEventFileName() const override {
    const std::size_t slash = name_.find_last_of("\\/");
    const std::size_t dot = name_.find_last_of('.');
    const std::string base =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? name_.substr(0, dot) : name_;
    return IString((base + ".evt").c_str());
  }

private:
  void unload() {
    if (!loaded_) return;
    loaded_ = false;
    DDSModel::loadNotify(FileLoadNotifier::FileUnLoaded, this);
    DDSModel::PMInfo()->file = nullptr;
    DDSModel::setWorkspacePtr(nullptr);
    if (workspace_) SP_Fre(workspace_->file);
    workspace_ = nullptr;
  }

  DDS_TYPES askedKind_;
  std::string name_;
  bool untitled_ = false;
  bool loaded_ = false;
  std::string text_;
  ND_WrkSpc* workspace_ = nullptr;
  unsigned autosave_ = 0;
  unsigned long cacheOptions_ = 0;
};

}  // namespace

extern "C" SourceFilex* SRCFfile(const IString* name, DDS_TYPES kind) {
  return new SourceFile(name ? *name : IString(), kind);
}
