// The run-time system attributes and the component part's attribute table.
#include "runtime/apprun/sysattrs.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/win/sync.h"

namespace apprun {

namespace {

constexpr unsigned char kRead = VUVRT_ACCESS_READ;
constexpr unsigned char kWrite = VUVRT_ACCESS_WRITE;
constexpr unsigned char kBoth = VUVRT_ACCESS_READ | VUVRT_ACCESS_WRITE;

constexpr std::array<ComponentAttribute, 7> kSystemTable{{
    {"MOUSEPOINTER", VUV_LONG, kWrite},
    {"DSPWIDTH", VUV_LONG, kRead},
    {"DSPHEIGHT", VUV_LONG, kRead},
    {"SHDATANAME", VUV_STRING, kBoth},
    {"SHDATALEN", VUV_ULONG, kBoth},
    {"SHDATAPOS", VUV_ULONG, kBoth},
    {"SHDATA", VUV_STRING, kBoth},
}};

constexpr std::array<ComponentAttribute, 39> kComponentTable{{
    {"ACTIVE", VUV_ULONG, kRead},      {"ALARM", VUV_ULONG, kWrite},        {"APPDATA", VUV_STRING, kBoth},
    {"BUTTON", VUV_ULONG, kRead},      {"CLIPBOARD", VUV_STRING, kBoth},    {"CURRENTDIR", VUV_STRING, kRead},
    {"DIALOG", VUV_ULONG, kBoth},      {"DIRNAME", VUV_STRING, kRead},      {"DSPHEIGHT", VUV_ULONG, kRead},
    {"DSPWIDTH", VUV_ULONG, kRead},    {"DLGOWNER", VUV_STRING, kBoth},     {"DOEVENTS", VUV_ULONG, kWrite},
    {"FILENAME", VUV_STRING, kBoth},   {"HELPWINDOW", VUV_ULONG, kWrite},   {"LOOKNFEEL", VUV_STRING, kWrite},
    {"MSGDATA", VUV_STRING, kWrite},   {"MSGFILE", VUV_STRING, kWrite},     {"MSGID", VUV_ULONG, kWrite},
    {"MSGTEXT", VUV_STRING, kRead},    {"NAME", VUV_STRING, kRead},         {"OS", VUV_STRING, kRead},
    {"PARENT", VUV_STRING, kBoth},     {"PARTCOUNT", VUV_ULONG, kRead},     {"PARTLIST", VUV_STRING, kRead},
    {"PLATFORM", VUV_STRING, kRead},   {"PLUGCMD", VUV_STRING, kWrite},     {"PLUGDLL", VUV_STRING, kWrite},
    {"PLUGID", VUV_STRING, kWrite},    {"PLUGRESULT", VUV_STRING, kRead},   {"PLUGRC", VUV_ULONG, kRead},
    {"PRINTER", VUV_STRING, kBoth},    {"SELPRINTER", VUV_ULONG, kWrite},   {"SHDATA", VUV_STRING, kBoth},
    {"SHDATALEN", VUV_ULONG, kBoth},   {"SHDATANAME", VUV_STRING, kBoth},   {"SHDATAPOS", VUV_ULONG, kBoth},
    {"SHOWMSGID", VUV_ULONG, kWrite},  {"SWITCHTO", VUV_ULONG, kWrite},     {"WRKSTNNAME", VUV_STRING, kRead},
}};

template <std::size_t N>
const ComponentAttribute* find(const std::array<ComponentAttribute, N>& table, std::string_view name) {
  for (const auto& entry : table)
    if (name == entry.name) return &entry;
  return nullptr;
}

// Blocks of one name are read and written by several processes: each access
// holds the named mutex of the block.
class BlockLock {
public:
  explicit BlockLock(const std::string& name) : mutex_(plat::Mutex::create("apprun.shdata." + name)) {
    mutex_.lock();
  }
  ~BlockLock() { mutex_.unlock(); }
  BlockLock(const BlockLock&) = delete;
  BlockLock& operator=(const BlockLock&) = delete;

private:
  plat::Mutex mutex_;
};

Qt::CursorShape cursorFor(std::int32_t value) {
  switch (value) {
    case 2: return Qt::IBeamCursor;
    case 3: return Qt::WaitCursor;
    case 4: return Qt::SizeAllCursor;
    case 6:
    case 7: return Qt::SizeBDiagCursor;
    case 8: return Qt::SizeHorCursor;
    case 9: return Qt::SizeVerCursor;
    case 10: return Qt::PointingHandCursor;
    case 11:
    case 12: return Qt::CrossCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

SystemAttributes::SystemAttributes() = default;
SystemAttributes::~SystemAttributes() { closeBlock(); }

void SystemAttributes::closeBlock() {
  block_.reset();
  blockName_.clear();
  readLength_ = 0;
  position_ = 0;
}

std::int32_t SystemAttributes::setLong(std::string_view name, std::int32_t value) {
  if (name != "MOUSEPOINTER") return VUVRT_RC_NO_ATTRIBUTE_NAME;
  if (value < 1 || value > 19) return VUVRT_RC_NO_VALUE;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return VUVRT_RC_NO_POINTER_SHOWN;
  // The application's windows show the arrow until a shape is chosen, so a
  // pointer was always shown before.
  if (QGuiApplication::overrideCursor()) QGuiApplication::changeOverrideCursor(QCursor(cursorFor(value)));
  else QGuiApplication::setOverrideCursor(QCursor(cursorFor(value)));
  return VUVRT_RC_OK;
}

std::int32_t SystemAttributes::setULong(std::string_view name, std::uint32_t value) {
  if (name == "SHDATAPOS") {
    if (value < 1 || value >= kSharedBlockSize) return VUVRT_RC_NO_ATTRIBUTE_NAME;
    position_ = value - 1;
    return VUVRT_RC_OK;
  }
  if (name == "SHDATALEN") {
    if (std::uint64_t{position_} + value >= kSharedBlockSize) return VUVRT_RC_NO_ATTRIBUTE_NAME;
    readLength_ = value;
    return VUVRT_RC_OK;
  }
  return VUVRT_RC_NO_ATTRIBUTE_NAME;
}

std::int32_t SystemAttributes::setString(std::string_view name, std::string_view value) {
  if (name == "SHDATANAME") {
    const std::string wanted(value);
    if (wanted.empty() || wanted != blockName_) closeBlock();
    if (wanted.empty()) return VUVRT_RC_OK;
    if (block_) {  // the same name again: map again, keep contents and position
      readLength_ = kSharedBlockSize;
      return VUVRT_RC_OK;
    }
    try {
      BlockLock lock(wanted);
      block_ = plat::SharedMemory::create("apprun.shdata." + wanted, kSharedBlockSize);
      if (block_->size() < kSharedBlockSize) {
        closeBlock();
        return VUVRT_RC_OK;
      }
    } catch (const std::exception&) {
      block_.reset();
      return VUVRT_RC_OK;
    }
    blockName_ = wanted;
    readLength_ = kSharedBlockSize;
    return VUVRT_RC_OK;
  }
  if (name == "SHDATA") {
    if (!block_ || value.empty()) return VUVRT_RC_OK;
    const std::size_t count = std::min(value.size(), kSharedBlockSize - position_);
    BlockLock lock(blockName_);
    std::memcpy(static_cast<char*>(block_->data()) + position_, value.data(), count);
    return VUVRT_RC_OK;
  }
  return VUVRT_RC_NO_ATTRIBUTE_NAME;
}

std::int32_t SystemAttributes::queryLong(std::string_view name, std::int32_t* value) {
  if (name != "DSPWIDTH" && name != "DSPHEIGHT") return VUVRT_RC_NO_ATTRIBUTE_NAME;
  if (width_ == 0 && height_ == 0) {
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (screen) {
      width_ = screen->geometry().width();
      height_ = screen->geometry().height();
    }
  }
  *value = name == "DSPWIDTH" ? width_ : height_;
  return VUVRT_RC_OK;
}

std::int32_t SystemAttributes::queryULong(std::string_view name, std::uint32_t* value) {
  if (name == "SHDATAPOS") *value = position_ + 1;
  else if (name == "SHDATALEN") *value = readLength_;
  else return VUVRT_RC_NO_ATTRIBUTE_NAME;
  return VUVRT_RC_OK;
}

std::int32_t SystemAttributes::queryString(std::string_view name, std::string& out) {
  if (name == "SHDATANAME") {
    out = blockName_;
  } else if (name == "SHDATA") {
    out.clear();
    if (block_) {
      const std::size_t count = std::min<std::size_t>(readLength_, kSharedBlockSize - position_);
      BlockLock lock(blockName_);
      const char* from = static_cast<const char*>(block_->data()) + position_;
      // The caller reads the bytes as a C string: they end at the first NUL.
      out.assign(from, strnlen(from, count));
    }
  } else {
    return VUVRT_RC_NO_ATTRIBUTE_NAME;
  }
  return VUVRT_RC_OK;
}

VUV_ATTR_TYPE SystemAttributes::typeOf(std::string_view name) {
  const auto* entry = find(kSystemTable, name);
  return entry ? entry->type : VUV_NONE;
}

unsigned char SystemAttributes::accessOf(std::string_view name) {
  const auto* entry = find(kSystemTable, name);
  return entry ? entry->access : 0;
}

bool SystemAttributes::valueValid(std::string_view name, VUV_ATTR_TYPE type, const void* value) {
  switch (type) {
    case VUV_LONG: {
      std::int32_t number;
      std::memcpy(&number, value, sizeof number);
      return name == "MOUSEPOINTER" && number >= 1 && number <= 19;
    }
    case VUV_ULONG: return name == "SHDATALEN" || name == "SHDATAPOS";
    case VUV_STRING: return name == "SHDATANAME" || name == "SHDATA";
    default: return false;
  }
}

std::int32_t lookUpComponentAttribute(std::string_view name, unsigned char* access, VUV_ATTR_TYPE* type) {
  const auto* entry = find(kComponentTable, name);
  *access = entry ? entry->access : 0;
  *type = entry ? entry->type : VUV_NONE;
  return entry ? VUVRT_RC_OK : VUVRT_RC_UNKNOWN_ATTRIBUTE;
}

std::int32_t checkComponentAttributeValue(const char* name, VUV_ATTR_TYPE type, const void* value,
                                          std::int32_t* valid) {
  if (!name) return VUVRT_RC_NO_ATTRIBUTE_NAME;
  if (!value) return VUVRT_RC_NO_VALUE;
  *valid = 0;
  unsigned char access;
  VUV_ATTR_TYPE entryType;
  if (lookUpComponentAttribute(name, &access, &entryType) != VUVRT_RC_OK) return VUVRT_RC_UNKNOWN_ATTRIBUTE;
  if (type != entryType) return VUVRT_RC_BAD_TYPE;
  const std::string_view n(name);
  auto number = [value] {
    std::uint32_t v;
    std::memcpy(&v, value, sizeof v);
    return v;
  };
  if (n == "ALARM" || n == "DOEVENTS" || n == "SELPRINTER") *valid = number() == 1;
  else if (n == "SHOWMSGID") *valid = number() <= 1;
  else if (n == "DIALOG") *valid = number() == 1 || number() == 2;
  else if (n == "MSGID" || n == "SWITCHTO") *valid = number() != 0;
  else if (n == "SHDATALEN" || n == "SHDATAPOS") *valid = number() != 0 && number() <= kSharedBlockSize;
  else *valid = 1;
  return VUVRT_RC_OK;
}

}  // namespace apprun
