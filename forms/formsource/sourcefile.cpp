#include "forms/formsource/sourcefile.h"


#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "forms/formshell/formshell.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/formworkspace/sourcerequests.h"
#include "platform/classlib/iexception.h"
#include "platform/win/paths.h"

namespace {

namespace fs = std::filesystem;

// Message ids of the source layer's failures.
constexpr unsigned long kReadFailed = 10020;
constexpr unsigned long kWriteFailed = 10021;
constexpr unsigned long kNoName = 10022;
// Node space of a design: room for the records of a source of this many
// bytes, as the compiler's own runs size it (about a kilobyte a line).
constexpr unsigned long kNodeSpaceBase = 1638375;
constexpr unsigned long kNodeSpacePerByte = 16;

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
    unload();
    std::error_code ec;
    const std::string path = untitled_ ? std::string() : plat::toLinuxPath(name_);
    const auto bytes = untitled_ ? 0 : fs::file_size(path, ec);
    if (!untitled_ && ec) fail(kReadFailed, "cannot read " + name_ + ": " + ec.message());
    const unsigned long most = 0x7FFFFFFFul;
    const unsigned long size = bytes > (most - kNodeSpaceBase) / kNodeSpacePerByte
                                   ? most
                                   : kNodeSpaceBase + static_cast<unsigned long>(bytes) * kNodeSpacePerByte;
    unsigned long rc = 0;
    char b1[260] = {}, b2[260] = {};
    ND_File* file = SP_Crt(size, &rc, b1, b2, 0, 0, nullptr);
    if (!file) fail(kReadFailed, "no memory for the design of " + name_);
    const src_typ type = sourceTypeOf(untitled_ ? askedKind_ : kindOfName(name_, askedKind_));
    SetFileType(file, type);
    file->fileType = static_cast<uint8_t>(type);
    if (!untitled_) {
      ws_read_result found{};
      const int read = ReadDDS(file, path.c_str(), nullptr, &found);
      if (read != 0) {
        // The space made for this load goes, whatever the read left in it.
        SP_Fre(file);
        fail(kReadFailed, "cannot read " + name_ + ": " + readFailure(read));
      }
    }
    workspace_ = file->workspace;
    DDSModel::setWorkspacePtr(workspace_);
    DDSModel::PMInfo()->file = file;
    DDSModel::resetChanges();
    DDSModel::setMbrType(DDSModel::ddsTypeName(DDSModel::ddsType()));
    loaded_ = true;
    DDSModel::loadNotify(FileLoadNotifier::FileLoaded, this);
  }

  void save() override {
    if (untitled_) fail(kNoName, "the new file has no name yet");
    write(name_);
    DDSModel::resetChanges();
    DDSModel::loadNotify(FileLoadNotifier::FileSaved, this);
  }

  void saveAs(IString name) override {
    const std::string target = IString(name).strip();
    if (target.empty()) fail(kNoName, "no file name given");
    write(target);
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

  // Writes the design to the file whole; the file stays as it was on failure.
  void write(const std::string& target) {
    if (!loaded_ || !workspace_) fail(kWriteFailed, "no design is loaded");
    if (WorkspaceSave(workspace_->file, plat::toLinuxPath(target).c_str(), 0) != WS_RC_OK)
      fail(kWriteFailed, "cannot write " + target + ": " + std::strerror(errno));
  }

  static std::string readFailure(int code) {
    switch (code) {
      case WS_RC_NO_SOURCE: return "it is no readable file";
      case WS_RC_NO_COMPILER: return "the DDS compiler cannot be loaded";
      case WS_RC_NO_TEMPORARY: return "no temporary copy can be made";
      default: return "the DDS compiler ended with code " + std::to_string(code);
    }
  }

  DDS_TYPES askedKind_;
  std::string name_;
  bool untitled_ = false;
  bool loaded_ = false;
  ND_WrkSpc* workspace_ = nullptr;
  unsigned autosave_ = 0;
  unsigned long cacheOptions_ = 0;
};

}  // namespace

extern "C" SourceFilex* SRCFfile(const IString* name, DDS_TYPES kind) {
  return new SourceFile(name ? *name : IString(), kind);
}
