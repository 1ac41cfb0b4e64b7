#include "forms/formshell/sourcefile.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "forms/formshell/formshell.h"
#include "forms/formsource/hostaccess.h"
#include "forms/formworkspace/sourceimage.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/formworkspace/requestqueue.h"
#include "forms/formworkspace/sourcerequests.h"
#include "platform/classlib/gui/guithread.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/iexception.h"
#include "platform/win/cleanup.h"
#include "platform/win/paths.h"

namespace {

namespace fs = std::filesystem;

// Message ids of the source layer's failures.
constexpr unsigned long kReadFailed = 10020;
constexpr unsigned long kWriteFailed = 10021;
constexpr unsigned long kNoName = 10022;
constexpr unsigned long kHostFailed = 10023;
// Node space of a design: room for the records of a source of this many
// bytes, as the compiler's own runs size it (about a kilobyte a line).
constexpr unsigned long kNodeSpaceBase = 1638375;
constexpr unsigned long kNodeSpacePerByte = 16;

[[noreturn]] void fail(unsigned long id, const std::string& text) {
  ITHROW(IAccessError(text.c_str(), id));
}

const char* kindName(DDS_TYPES kind) { return DDSModel::ddsTypeName(kind); }

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The kind of a local source: the kind asked for (a source type the user
// chose), else by its name's extension: "x.dspf", "x.prtf", "x.pf", "x.lf";
// a display file when neither says.
DDS_TYPES kindOfName(const std::string& name, DDS_TYPES asked) {
  if (asked != DDS_NONE) return asked;
  const std::string ext = upper(fs::path(name).extension().string());
  if (ext == ".DSPF") return DDS_DSPF;
  if (ext == ".PRTF") return DDS_PRTF;
  if (ext == ".PF") return DDS_PF;
  if (ext == ".LF") return DDS_LF;
  return DDS_DSPF;
}

// Both files can be read and hold the same bytes.
bool sameBytes(const std::string& one, const std::string& other) {
  std::ifstream a(one, std::ios::binary), b(other, std::ios::binary);
  if (!a || !b) return false;
  const std::string left((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
  const std::string right((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
  return !a.bad() && !b.bad() && left == right;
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

// True when the file has lines and each one begins with the 12 digits of a
// sequence number and a date (a host member saved with its prefix).
bool hasSequencePrefix(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
  return wsimage::allPrefixed(lines);
}

// What the window thread does while it waits for the request server: it
// delivers what other threads hand to it (a worker of the request may ask
// it for something), and nothing else of the user's.
std::function<void()> waitPump() {
  if (!IApplication::isGuiThread()) return {};
  return [] { deliverPendingSends(); };
}

std::string readFailure(int code) {
  switch (code) {
    case WS_RC_NO_SOURCE: return "it is no readable file";
    case WS_RC_NO_COMPILER: return "the DDS compiler cannot be loaded";
    case WS_RC_NO_TEMPORARY: return "no temporary copy can be made";
    case WS_RC_CANCELLED: return "the file was closed before it was read";
    default: return "the DDS compiler ended with code " + std::to_string(code);
  }
}

// A folder of the source's own for host copies, events of a host member and
// checkpoints; removed with everything in it when the source goes, or when
// the process ends without destroying the source.
class WorkFolder {
public:
  // The folder's sub-folder of that name, made when missing.
  fs::path sub(const std::string& name) {
    if (folder_.path().empty()) {
      std::error_code ec;
      const fs::path temp = fs::temp_directory_path(ec);
      if (ec) fail(kWriteFailed, "no work folder for the design can be made");
      try {
        folder_ = plat::Temporary::make(temp, "formsrc", plat::Temporary::Kind::Folder);
      } catch (const plat::Error&) {
        fail(kWriteFailed, "no work folder for the design can be made");
      }
    }
    const fs::path dir = folder_.path() / name;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) fail(kWriteFailed, "cannot make " + dir.string() + ": " + ec.message());
    return dir;
  }

private:
  plat::Temporary folder_;
};

struct UserChkPt {
  std::string name;
  std::string file;
};

class SourceFile : public SourceFilex {
public:
  SourceFile(const IString& name, DDS_TYPES kind) : askedKind_(kind) {
    std::string given = IString(name).strip();
    if (upper(given.substr(0, 7)) == "<LOCAL>") given = given.substr(7);
    if (given.empty()) {
      untitled_ = true;
      name_ = "\\" + std::string(RString(10037)) + "." + kindName(kind == DDS_NONE ? DDS_DSPF : kind);
    } else {
      name_ = given;
    }
  }

  ~SourceFile() override {
    if (autosave_) autosave_->stop();
    // Requests of this design that have not run yet never run; a running
    // one ends before its node space goes.
    wsrequests::cancel(this, waitPump());
    dropDesign();
    releaseLock();
  }

  void load() override {
    dropDesign();
    std::string path;
    if (!untitled_) {
      if (lumohost::looksLikeMemberName(name_)) {
        openMember(name_);
        path = fetchMember();
      } else {
        path = plat::toLinuxPath(name_);
        prefixed_ = hasSequencePrefix(path);
      }
    }
    ND_File* file = nullptr;
    try {
      file = readDesign(path, plat::toLinuxPath(qryEventFileName().str()));
    } catch (const IException&) {
      releaseLock();
      throw;
    }
    adopt(file);
    DDSModel::resetChanges();
    DDSModel::setMbrType(DDSModel::ddsTypeName(DDSModel::ddsType()));
    DDSModel::loadNotify(FileLoadNotifier::FileLoaded, this);
    setAutosave(Settings::autosaveDelay());
    rememberName();
  }

  void save() override {
    if (untitled_) fail(kNoName, "the new file has no name yet");
    if (isHost()) {
      putMember(server_, member_, stamp_);
    } else {
      write(name_, prefixed_);
    }
    DDSModel::resetChanges();
    DDSModel::loadNotify(FileLoadNotifier::FileSaved, this);
  }

  void saveAs(IString name) override {
    std::string target = IString(name).strip();
    if (upper(target.substr(0, 7)) == "<LOCAL>") target = target.substr(7);
    if (target.empty()) fail(kNoName, "no file name given");
    if (!untitled_ && upper(target) == upper(name_)) return save();
    if (lumohost::looksLikeMemberName(target)) {
      std::string server, library, file, member;
      if (!lumohost::splitMemberName(target, server, library, file, member)) badMemberName(target, kNoName);
      const std::string spec = library + "/" + file + "(" + member + ")";
      // The member is locked for this design before it is replaced; a new
      // member is locked once the put has made it.
      unsigned char stamp[lumohost::kStampSize] = {};
      const int16_t locked = LUMO_Lock(server.c_str(), spec.c_str(), lumohost::kTakeLock, stamp);
      if (locked != 0 && locked != lumohost::kMemberNotFound) hostFailure(locked, "cannot lock " + target);
      try {
        putMember(server, spec, locked == 0 ? stamp : nullptr);
      } catch (const IException&) {
        if (locked == 0) LUMO_Lock(server.c_str(), spec.c_str(), 0, stamp);
        throw;
      }
      const bool held =
          locked == 0 || LUMO_Lock(server.c_str(), spec.c_str(), lumohost::kTakeLock, stamp) == 0;
      releaseLock();
      server_ = server;
      member_ = spec;
      std::memcpy(stamp_, stamp, sizeof stamp_);
      locked_ = held;
      eventsOfMember_ = (folder_.sub("events") / (member + ".evt")).string();
      prefixed_ = false;
    } else {
      write(target, isHost() ? false : prefixed_);
      releaseLock();
      server_.clear();
      member_.clear();
    }
    name_ = target;
    untitled_ = false;
    DDSModel::resetChanges();
    DDSModel::loadNotify(FileLoadNotifier::FileNameChange, this);
    DDSModel::loadNotify(FileLoadNotifier::FileSaved, this);
    rememberName();
  }

  IString name() const override { return IString(name_.c_str()); }

  // The autosave runs on the window thread; a run without windows (a batch
  // conversion) has none.
  void setAutosave(unsigned seconds) override {
    if (autosave_) autosave_->stop();
    if (seconds == 0 || !loaded_ || !IApplication::isGuiThread()) return;
    if (!autosave_) autosave_ = std::make_unique<ITimer>();
    autosave_->start([this] { autosaveTick(); }, seconds * 1000ul);
  }

  void setCacheOptions(unsigned long options) override { cacheOptions_ = options; }

  void loadCheckpoint(IString name, int kind) override {
    std::string file = IString(name).strip();
    if (kind == chkPtUser) file = IString(qryUserChkPtFile(name)).str();
    if (file.empty()) return;
    if (!loaded_) fail(kReadFailed, "no design is loaded");
    // The text edited in the source view and handed back untouched gives
    // the design it was made from: a design that had no change keeps none.
    const bool untouched = kind == 0 && designEditClean_ && file == editDesign_ &&
                           sameBytes(editDesign_, designEdit_);
    ND_File* design = readDesign(file, std::string());
    dropDesign();
    adopt(design);
    // Otherwise the design now differs from its source until it is saved.
    DDSModel::resetChanges();
    if (!untouched) DDSModel::incrementChanges();
    DDSModel::loadNotify(FileLoadNotifier::FileLoaded, this);
  }

  IString qryEditDesignChkPtName() override { return IString(editDesign_.c_str()); }
  IString qryDesignEditChkPtName() override { return IString(designEdit_.c_str()); }
  IString qryRemoveDSZChkPtName() override { return IString(removeDsz_.c_str()); }
  void makeRemoveDSZChkPt() override {
    const fs::path file = folder_.sub("removedsz") / baseName();
    saveCopy(file);
    removeDsz_ = file.string();
  }

  void makeDesignEditChkPt() override {
    const fs::path file = folder_.sub("designedit") / baseName();
    saveCopy(file);
    designEdit_ = file.string();
    designEditClean_ = DDSModel::changes() == 0;
  }

  void makeEditDesignChkPt(const IString& edited) override {
    const std::string from = plat::toLinuxPath(IString(edited).strip().str());
    std::error_code ec;
    if (from.empty() || !fs::is_regular_file(from, ec)) fail(kReadFailed, "cannot read the edited source " + from);
    // Copied through a new name in the work folder, then put in place whole.
    const fs::path dir = folder_.sub("editdesign");
    const fs::path file = dir / baseName();
    const fs::path next = dir / (baseName() + ".new");
    fs::copy_file(from, next, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(next, file, ec);
    if (ec) {
      std::error_code ignored;
      fs::remove(next, ignored);
      fail(kWriteFailed, "cannot write the checkpoint " + file.string() + ": " + ec.message());
    }
    editDesign_ = file.string();
  }

  int isUnchanged() const override { return DDSModel::changes() == 0 ? 1 : 0; }
  // A DDS statement takes 80 characters (a host member's prefix is not text).
  IString qryLRECLasString() const override { return IString("80"); }

  void removeExcessUserChkPts() override {
    const std::size_t most = Settings::maxUserCheckpoints();
    while (userChkPts_.size() > most) {
      removeFolderOf(userChkPts_.front().file);
      userChkPts_.erase(userChkPts_.begin());
    }
    Settings::setUserCheckpoints(static_cast<std::uint16_t>(userChkPts_.size()));
  }

  int isLocal() const override { return isHost() ? 0 : 1; }
  int isUntitled() const override { return untitled_ ? 1 : 0; }
  int hasUnsavedChanges() const override {
    return untitled_ || DDSModel::changes() > 0 ? 1 : 0;
  }
  // An immediate end: the member goes back to the host unlocked.
  void fastExit() override {
    if (autosave_) autosave_->stop();
    wsrequests::cancel(this, waitPump());
    releaseLock();
  }
  NodeSequencePtr listToSequence(IString) override { return NodeSequencePtr(nullptr, nullptr); }

  IString qryEventFileName() const override {
    if (isHost()) return IString(eventsOfMember_.c_str());
    // The events go to the source's own work folder, never beside a source
    // that the user did not ask to be written; a new file's under a name of
    // its own.
    std::string base = "UNTITLED";
    if (!untitled_) {
      const std::size_t slash = name_.find_last_of("\\/");
      base = slash == std::string::npos ? name_ : name_.substr(slash + 1);
      const std::size_t dot = base.find_last_of('.');
      if (dot != std::string::npos && dot > 0) base.resize(dot);
    }
    try {
      return IString((folder_.sub("events") / (base + ".evt")).c_str());
    } catch (const IException&) {
      return IString();  // no place for it: no events file
    }
  }

  int isPrefixed() const override { return prefixed_ ? 1 : 0; }

  void makeAutomaticChkPt() override {
    const fs::path file = folder_.sub("automatic") / baseName();
    saveCopy(file);
    automatic_ = file.string();
    DDSModel::resetCPChanges();
  }

  void makeUserChkPt(const IString name) override {
    const std::string stored = IString(name).strip();
    if (stored.empty()) fail(kNoName, "a checkpoint needs a name");
    removeUserChkPt(IString(stored.c_str()));
    const fs::path file = folder_.sub("user" + std::to_string(++userSerial_)) / baseName();
    saveCopy(file);
    userChkPts_.push_back(UserChkPt{stored, file.string()});
    removeExcessUserChkPts();
  }

  IString qryAutomaticChkPtName() override { return IString(automatic_.c_str()); }

  std::vector<IString> qryUserChkPtNames() override {
    std::vector<IString> names;
    for (const UserChkPt& c : userChkPts_) names.emplace_back(c.name.c_str());
    return names;
  }

  IString qryUserChkPtFile(const IString name) override {
    for (const UserChkPt& c : userChkPts_)
      if (c.name == name.str()) return IString(c.file.c_str());
    return IString();
  }

  void removeUserChkPt(IString name) override {
    for (auto it = userChkPts_.begin(); it != userChkPts_.end(); ++it)
      if (it->name == name.str()) {
        removeFolderOf(it->file);
        userChkPts_.erase(it);
        Settings::setUserCheckpoints(static_cast<std::uint16_t>(userChkPts_.size()));
        return;
      }
  }

private:
  bool isHost() const { return !member_.empty(); }

  // A file loaded or saved under a name heads the frame's recent files.
  void rememberName() const {
    if (auto* frame = dynamic_cast<LumoWindow*>(CommonView::frame()))
      if (!untitled_) frame->saveFileList(IString(name_.c_str()));
  }

  // The base name the design's copies carry: the compiler checks record
  // names against it.
  std::string baseName() const {
    if (isHost()) return member_.substr(member_.find('(') + 1, member_.size() - member_.find('(') - 2);
    if (untitled_) return "UNTITLED";
    const std::string stem = fs::path(plat::toLinuxPath(name_)).stem().string();
    return stem.empty() ? "UNTITLED" : stem;
  }

  [[noreturn]] static void hostFailure(int16_t rc, const std::string& what) {
    fail(kHostFailed, what + ": " + lumohost::returnCodeText(rc));
  }

  // Takes the member's lock for this design; a member that another job
  // holds is refused with the host's message.
  // A member name without a server needs the workbench's default server.
  [[noreturn]] static void badMemberName(const std::string& name, unsigned long id) {
    if (lumohost::namesNoServer(name) && lumohost::defaultServer().empty())
      fail(id, name + " names no host server and no default server is set: open it as <SERVER>" +
                            name.substr(1, name.find('>') - 1) + "(" + name.substr(name.find('>') + 1) + ")");
    fail(id, name + " is no valid member name");
  }

  void openMember(const std::string& name) {
    std::string server, library, file, member;
    if (!lumohost::splitMemberName(name, server, library, file, member)) badMemberName(name, kReadFailed);
    const std::string spec = library + "/" + file + "(" + member + ")";
    if (locked_ && server == server_ && spec == member_) return;
    releaseLock();
    unsigned char stamp[lumohost::kStampSize] = {};
    if (const int16_t rc = LUMO_Lock(server.c_str(), spec.c_str(), lumohost::kTakeLock, stamp))
      hostFailure(rc, "cannot lock " + name);
    server_ = server;
    member_ = spec;
    std::memcpy(stamp_, stamp, sizeof stamp_);
    locked_ = true;
    eventsOfMember_ = (folder_.sub("events") / (member + ".evt")).string();
  }

  // The member's lines into a local copy; its name.
  std::string fetchMember() {
    const fs::path local = folder_.sub("host") / baseName();
    std::error_code ec;
    fs::remove(local, ec);
    if (const int16_t rc = LUMO_GetFile(server_.c_str(), member_.c_str(), local.c_str(), lumohost::kPlainText, nullptr)) {
      releaseLock();
      hostFailure(rc, "cannot read <" + server_ + ">" + member_);
    }
    prefixed_ = false;
    return local.string();
  }

  // Writes the design into a local file and puts it to the member; the host
  // numbers and dates the lines.
  void putMember(const std::string& server, const std::string& spec, unsigned char* stamp) {
    if (!loaded_ || !workspace_) fail(kWriteFailed, "no design is loaded");
    const fs::path local = folder_.sub("put") / baseName();
    if (saveDesign(local.string(), 0) != WS_RC_OK)
      fail(kWriteFailed, "cannot write " + local.string() + ": " + std::strerror(errno));
    if (const int16_t rc = LUMO_PutFile(server.c_str(), local.c_str(), spec.c_str(), lumohost::kPlainText, stamp))
      hostFailure(rc, "cannot write <" + server + ">" + spec);
  }

  void releaseLock() {
    if (!locked_) return;
    locked_ = false;
    LUMO_Lock(server_.c_str(), member_.c_str(), 0, stamp_);
  }

  // A new node space holding the source of `path` (none: an empty design);
  // the compiler's events go to `events` when it is given.
  ND_File* readDesign(const std::string& path, const std::string& events) {
    std::error_code ec;
    const auto bytes = path.empty() ? 0 : fs::file_size(path, ec);
    if (!path.empty() && ec) fail(kReadFailed, "cannot read " + name_ + ": " + ec.message());
    const unsigned long most = 0x7FFFFFFFul;
    const unsigned long size = bytes > (most - kNodeSpaceBase) / kNodeSpacePerByte
                                   ? most
                                   : kNodeSpaceBase + static_cast<unsigned long>(bytes) * kNodeSpacePerByte;
    unsigned long rc = 0;
    char b1[260] = {}, b2[260] = {};
    ND_File* file = SP_Crt(size, &rc, b1, b2, static_cast<int>(DDSModel::fCmdOpt_NoListing),
                           static_cast<int>(DDSModel::fCmdOpt_NoExpanded), nullptr);
    if (!file) fail(kReadFailed, "no memory for the design of " + name_);
    const src_typ type = sourceTypeOf(untitled_ || isHost() ? (askedKind_ == DDS_NONE ? DDS_DSPF : askedKind_)
                                                            : kindOfName(name_, askedKind_));
    SetFileType(file, type);
    file->fileType = static_cast<uint8_t>(type);
    if (path.empty()) return file;
    // The compile's events file takes the place of the one the log may have
    // open: the log is closed, and its next line goes to the new file.
    if (!events.empty() && Settings::eventLog()) Settings::closeEventLog();
    ws_read_result found{};
    const int read = wsrequests::wait(wsrequests::queueRead(this, file, path, events, &found), waitPump());
    if (read == WS_RC_EVENTS_FAILED) {
      // The design is there; only its events file is missing.
      CommonView::displayFrameMessage(IString(("cannot write the events file " + events).c_str()));
    } else if (read != 0) {
      // The space made for this load goes, whatever the read left in it.
      SP_Fre(file);
      fail(kReadFailed, "cannot read " + name_ + ": " + readFailure(read));
    }
    if (isHost()) {
      const std::size_t n = std::min(server_.size(), sizeof file->hostInfo.alias - 1);
      std::memcpy(file->hostInfo.alias, server_.data(), n);
      file->hostInfo.alias[n] = '\0';
    }
    return file;
  }

  void adopt(ND_File* file) {
    workspace_ = file->workspace;
    DDSModel::setWorkspacePtr(workspace_);
    DDSModel::PMInfo()->file = file;
    loaded_ = true;
  }

  void dropDesign() {
    if (!loaded_) return;
    loaded_ = false;
    DDSModel::loadNotify(FileLoadNotifier::FileUnLoaded, this);
    DDSModel::PMInfo()->file = nullptr;
    DDSModel::setWorkspacePtr(nullptr);
    if (workspace_) SP_Fre(workspace_->file);
    workspace_ = nullptr;
  }

  // The design saved whole to `target` by the request server; errno tells
  // why a save failed.
  int saveDesign(const std::string& target, int prefixed) {
    return wsrequests::wait(wsrequests::queueSave(this, workspace_->file, target, prefixed), waitPump());
  }

  // Writes the design to the file whole; the file stays as it was on failure.
  void write(const std::string& target, bool prefixed) {
    if (!loaded_ || !workspace_) fail(kWriteFailed, "no design is loaded");
    if (saveDesign(plat::toLinuxPath(target), prefixed ? 1 : 0) != WS_RC_OK)
      fail(kWriteFailed, "cannot write " + target + ": " + std::strerror(errno));
  }

  // A copy of the design in the work folder (a checkpoint); never the source.
  void saveCopy(const fs::path& file) {
    if (!loaded_ || !workspace_) fail(kWriteFailed, "no design is loaded");
    if (saveDesign(file.string(), 0) != WS_RC_OK)
      fail(kWriteFailed, "cannot write the checkpoint " + file.string() + ": " + std::strerror(errno));
  }

  static void removeFolderOf(const std::string& file) {
    std::error_code ec;
    fs::remove_all(fs::path(file).parent_path(), ec);
  }

  // The autosave: a design changed since the last checkpoint gets a new
  // automatic checkpoint. A failure is told in the information area; the
  // timer goes on.
  void autosaveTick() {
    if (!loaded_ || DDSModel::CPchanges() == 0) return;
    try {
      makeAutomaticChkPt();
    } catch (const IException& e) {
      CommonView::displayFrameMessage(IString(e.text()));
    }
  }

  DDS_TYPES askedKind_;
  std::string name_;
  bool untitled_ = false;
  bool loaded_ = false;
  bool prefixed_ = false;
  ND_WrkSpc* workspace_ = nullptr;
  unsigned long cacheOptions_ = 0;
  // A host member: its server, "LIB/FILE(MEMBER)", and the lock's stamp.
  std::string server_;
  std::string member_;
  unsigned char stamp_[lumohost::kStampSize] = {};
  bool locked_ = false;
  std::string eventsOfMember_;
  mutable WorkFolder folder_;
  std::unique_ptr<ITimer> autosave_;
  std::string automatic_;
  std::string designEdit_;
  // The design had no change when the Design-Edit checkpoint was made.
  bool designEditClean_ = false;
  std::string removeDsz_;
  std::string editDesign_;
  std::vector<UserChkPt> userChkPts_;
  unsigned userSerial_ = 0;
};

}  // namespace

extern "C" SourceFilex* SRCFfile(const IString* name, DDS_TYPES kind) {
  return new SourceFile(name ? *name : IString(), kind);
}
