/*
 * Gives new fields, constants and records their starting attributes and turns those attributes
 * into byte images that can be kept as named styles in the designer's profile. A constructor that
 * reads a style sets the factory values, writes them to an image, lets loadStyle lay the stored
 * bytes over it and reads the result back, so a missing or short style falls back on factory
 * values. styleValue builds the same layout for storing, so the offsets of the writing and reading
 * code must change together. The open file's kind, asked through DDSModel, decides the field
 * section and the default usage.
 */
#include "forms/formshell/nodesettings.h"

#include <algorithm>
#include <cstring>

#include "forms/formshell/formshell.h"

namespace {
// Lowest byte first, whatever the machine's own order: 300 is stored as 2C 01 00 00.
void putWord(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
// Each byte is widened to unsigned before its shift; a plain int would overflow for a top byte of
// 128 or more.
std::uint32_t getWord(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
// Copies a name into a fixed field, cut to fit with its NUL.
void putName(unsigned char* field, std::size_t size, const std::string& name) {
  // Clearing the whole field first leaves nothing of a longer earlier name: "ORDER" in 11 bytes is
  // five letters and six NULs. The size must be at least 1, since size - 1 would wrap at 0.
  std::memset(field, 0, size);
  std::memcpy(field, name.data(), std::min(name.size(), size - 1));
}
// The same style name can exist once per file kind, as each kind has its own section. Whatever is
// neither a printer nor a physical file uses the display section.
IString fieldTypeSection() {
  if (DDSModel::isPRTF()) return "PRTF Named Field";
  if (DDSModel::isPF()) return "PF Named Field";
  return "DSPF Named Field";
}
}  // namespace

StylesProfile::StylesProfile(const IString& type)
    : MerrowProfile("Merrow Designer\\Styles", "ZOLCMERROW.INI", 0) {
  setType(type);
}

StylesProfile::~StylesProfile() = default;

// The calls that pass only a key work on the default application, so it has to follow type_;
// setting one without the other would mix two sections.
void StylesProfile::setType(const IString& type) {
  type_ = type;
  setDefaultApplicationName(type_);
}

// Two levels must exist: "Styles" under the designer's own entry, then the section of this type
// below it.
int StylesProfile::typeExists() const {
  MerrowProfile designer("Merrow Designer", "ZOLCMERROW.INI", 0);
  return designer.containsApplication("Styles") && containsApplication(type_) ? 1 : 0;
}

int StylesProfile::styleExists(const IString& name) const {
  return typeExists() && containsKeyName(name) ? 1 : 0;
}

// A missing style and one stored empty both give "", so a caller that must tell them apart asks
// styleExists first, as loadStyle does.
IString StylesProfile::retrieveStyle(const IString& name) const {
  return styleExists(name) ? elementWithKey(name) : IString();
}

void StylesProfile::storeStyle(const IString& name, const IString& value) {
  addOrReplaceElementWithKey(name, value);
}

int StylesProfile::removeStyle(const IString& name) {
  if (!styleExists(name)) return 0;
  deleteElementWithKey(name);
  return 1;
}

IString StylesProfile::stylesList() const {
  std::string list;
  if (!containsApplication(type_)) return IString();
  Cursor cursor(*this, type_);
  for (bool more = cursor.setToFirst(); more && cursor.isValid(); more = cursor.setToNext()) {
    const std::string name = applicationOrKeyAt(cursor).str();
    // The creation default lies in the same section as the named styles, under a reserved key, and
    // is left out here.
    if (name == NodeSettings::creationDefault) continue;
    // The separator goes in only before a second or later name, so styles A and B give A, NUL, B
    // with no NUL at the end.
    if (!list.empty()) list += '\0';
    list += name;
  }
  return IString(list);
}

NodeSettings::~NodeSettings() = default;

// The caller fills the image with its current values beforehand, because bytes the stored value
// doesn't reach stay as they are. The size must be at least 4.
bool NodeSettings::loadStyle(const IString& type, const IString& style, unsigned char* image,
                             std::size_t size) {
  StylesProfile profile(type);
  const IString key = style == creationDefault ? IString(creationDefault) : style;
  if (!profile.styleExists(key)) return false;
  const std::string value = profile.retrieveStyle(key).str();
  // With a 20-byte image and a 16-byte value, bytes 4 to 15 are copied and 16 to 19 keep the
  // caller's values. The test keeps the subtraction from wrapping for values under 4 bytes; such a
  // style still counts as found.
  if (value.size() > 4) std::memcpy(image + 4, value.data() + 4, std::min(value.size(), size) - 4);
  return true;
}

// A style that isn't stored is no error: the factory values set first simply remain.
FieldSettings::FieldSettings(const IString& style) {
  initToFactorySettings();
  if (style == installDefault) return;
  unsigned char image[16];
  toImage(image);
  if (loadStyle(fieldTypeSection(), style, image, sizeof image)) fromImage(image);
}

FieldSettings::~FieldSettings() = default;

char FieldSettings::defaultUsage() {
  if (DDSModel::isDSPF()) return 'B';
  if (DDSModel::isPRTF()) return 'O';
  return ' ';
}

// The member defaults differ from these values (length 0, blank usage), so a default-constructed
// object has the factory settings only after this call.
void FieldSettings::initToFactorySettings() {
  type_ = FT_CHARACTER;
  usage_ = defaultUsage();
  shift_ = ' ';
  length_ = 10;
  decimals_ = 0;
}

// Clears and writes 16 bytes only; a caller with a longer image fills the rest itself. Bytes 0 to
// 3 and 7 stay zero.
void FieldSettings::toImage(unsigned char* image) const {
  std::memset(image, 0, 16);
  image[4] = type_;
  image[5] = static_cast<unsigned char>(usage_);
  image[6] = static_cast<unsigned char>(shift_);
  putWord(image + 8, length_);
  putWord(image + 12, decimals_);
}

IString FieldSettings::styleValue() const {
  unsigned char image[16];
  toImage(image);
  // The size is passed because the image starts with zero bytes; read as a C string it would be
  // empty.
  return IString(reinterpret_cast<const char*>(image), sizeof image);
}

void FieldSettings::fromImage(const unsigned char* image) {
  type_ = image[4];
  usage_ = static_cast<char>(image[5]);
  shift_ = static_cast<char>(image[6]);
  length_ = getWord(image + 8);
  decimals_ = getWord(image + 12);
}

DateFieldSettings::DateFieldSettings() {
  // Sets the usage for the open file's kind, which the default base constructor leaves blank. It
  // must come before the next line, as it also resets type, shift and length.
  FieldSettings::initToFactorySettings();
  type_ = FT_DATE, shift_ = 'L', length_ = 10;
}
DateFieldSettings::~DateFieldSettings() = default;

TimeFieldSettings::TimeFieldSettings() {
  FieldSettings::initToFactorySettings();
  type_ = FT_TIME, shift_ = 'T', length_ = 8;
}
TimeFieldSettings::~TimeFieldSettings() = default;

TimestampFieldSettings::TimestampFieldSettings() {
  FieldSettings::initToFactorySettings();
  type_ = FT_TIMESTAMP, shift_ = 'Z', length_ = 26;
}
TimestampFieldSettings::~TimestampFieldSettings() = default;

CNTFLDSettings::CNTFLDSettings(const IString& style) {
  initToFactorySettings();
  if (style == installDefault) return;
  unsigned char image[20];
  toImage(image);
  // toImage stops at byte 15, so the width is added here; without it, a stored style of only 16
  // bytes would leave an undefined width to be read back.
  putWord(image + 16, width_);
  if (loadStyle("Continued Named Field", style, image, sizeof image)) {
    fromImage(image);
    width_ = getWord(image + 16);
  }
}

CNTFLDSettings::~CNTFLDSettings() = default;

IString CNTFLDSettings::styleValue() const {
  unsigned char image[20];
  toImage(image);
  putWord(image + 16, width_);
  return IString(reinterpret_cast<const char*>(image), sizeof image);
}

void CNTFLDSettings::initToFactorySettings() {
  // The base call comes first because it sets the length to 10, which a continued field replaces
  // with 40.
  FieldSettings::initToFactorySettings();
  length_ = 40;
  width_ = 10;
}

PRTFRecordSettings::PRTFRecordSettings(const IString& style) {
  initToFactorySettings();
  if (style == installDefault) return;
  unsigned char image[20] = {};
  // The image holds "before" ahead of "after" in each pair, while the four-number constructor
  // takes "after" first: arguments 1, 2, 3, 4 are stored as 2, 1, 4, 3.
  putWord(image + 4, spaceB_), putWord(image + 8, spaceA_), putWord(image + 12, skipB_),
      putWord(image + 16, skipA_);
  if (loadStyle("Relative Record", style, image, sizeof image)) {
    spaceB_ = getWord(image + 4), spaceA_ = getWord(image + 8), skipB_ = getWord(image + 12),
    skipA_ = getWord(image + 16);
  }
}

PRTFRecordSettings::PRTFRecordSettings(unsigned int spaceAfter, unsigned int spaceBefore,
                                       unsigned int skipAfter, unsigned int skipBefore)
    : spaceB_(spaceBefore), spaceA_(spaceAfter), skipB_(skipBefore), skipA_(skipAfter) {}

PRTFRecordSettings::~PRTFRecordSettings() = default;

IString PRTFRecordSettings::styleValue() const {
  unsigned char image[20] = {};
  putWord(image + 4, spaceB_), putWord(image + 8, spaceA_), putWord(image + 12, skipB_),
      putWord(image + 16, skipA_);
  return IString(reinterpret_cast<const char*>(image), sizeof image);
}

void PRTFRecordSettings::initToFactorySettings() { spaceB_ = 2, spaceA_ = 0, skipB_ = 0, skipA_ = 0; }

abstractSFLCTLRecordSettings::abstractSFLCTLRecordSettings(const IString&) {}
abstractSFLCTLRecordSettings::~abstractSFLCTLRecordSettings() = default;
SFLCTLRecordSettings::~SFLCTLRecordSettings() = default;

SFLMSG_CTLRecordSettings::SFLMSG_CTLRecordSettings(const IString& style)
    : abstractSFLCTLRecordSettings(style), pgmQueue_("PGMQ") {
  // Replaces the page size of 6 from the base class; the subfile size stays 6.
  setSFLPAG(1);
}
SFLMSG_CTLRecordSettings::~SFLMSG_CTLRecordSettings() = default;

SFLMSGRecordSettings::SFLMSGRecordSettings(const IString&) : pgmQueue_("PGMQ"), msgKey_("MSGKEY") {}
SFLMSGRecordSettings::~SFLMSGRecordSettings() = default;

MSGCONSettings::MSGCONSettings(const IString& style) {
  set(50, "CAE9070", TarsinFileName("QCPFMSG"));
  if (style == installDefault) return;
  // 38 bytes: the length at 4, the identifier at 8 to 15 and the file text at 16 to 37.
  unsigned char image[16 + fileTextSize] = {};
  putWord(image + 4, static_cast<std::uint32_t>(length_));
  std::memcpy(image + 8, messageId_, sizeof messageId_);
  std::memcpy(image + 16, messageFile_, sizeof messageFile_);
  if (loadStyle("Message Constant", style, image, sizeof image)) {
    length_ = static_cast<std::int32_t>(getWord(image + 4));
    std::memcpy(messageId_, image + 8, sizeof messageId_);
    // Stored bytes may fill the field to its end, and messageId() reads it as a C string, so the
    // last byte is forced to NUL. The file text below gets the same treatment.
    messageId_[sizeof messageId_ - 1] = 0;
    std::memcpy(messageFile_, image + 16, sizeof messageFile_);
    messageFile_[sizeof messageFile_ - 1] = 0;
  }
}

MSGCONSettings::MSGCONSettings(unsigned int length, MessageId id, TarsinFileName file) {
  set(static_cast<short>(length), id.str().c_str(), file);
}

MSGCONSettings::~MSGCONSettings() = default;

IString MSGCONSettings::styleValue() const {
  unsigned char image[16 + fileTextSize] = {};
  putWord(image + 4, static_cast<std::uint32_t>(length_));
  std::memcpy(image + 8, messageId_, sizeof messageId_);
  std::memcpy(image + 16, messageFile_, sizeof messageFile_);
  return IString(reinterpret_cast<const char*>(image), sizeof image);
}

void MSGCONSettings::set(short length, const char* id, TarsinFileName file) {
  length_ = length;
  // A null identifier is stored as an empty one.
  putName(reinterpret_cast<unsigned char*>(messageId_), sizeof messageId_, id ? id : "");
  putName(reinterpret_cast<unsigned char*>(messageFile_), sizeof messageFile_, file.str());
}

void MSGCONSettings::setMessageId(MessageId id) {
  putName(reinterpret_cast<unsigned char*>(messageId_), sizeof messageId_, id.str());
}

void MSGCONSettings::setMessageFile(TarsinFileName file) {
  putName(reinterpret_cast<unsigned char*>(messageFile_), sizeof messageFile_, file.str());
}

ReferenceSettings::ReferenceSettings(const REFFLDINFO& info) : info_(info) {}
// The strings aren't used here: info_ stays all zero until the derived constructor's body fills
// it, as the pure virtual initToFactorySettings can't be called from this base.
ReferenceSettings::ReferenceSettings(const IString&) {}
ReferenceSettings::ReferenceSettings(const IString&, const IString&, const IString&, const IString&) {}
ReferenceSettings::~ReferenceSettings() = default;

namespace {
// Takes the field's full width and then cuts at the first NUL, so a field without one is read
// whole and never past its end. Blank padding goes last.
IString nameAt(const unsigned char* bytes, std::size_t size) {
  std::string name(reinterpret_cast<const char*>(bytes), size);
  name = name.substr(0, name.find('\0'));
  return IString::strip(IString(name));
}
}  // namespace

IString ReferenceSettings::library() const { return nameAt(info_.bytes + 0, 11); }
IString ReferenceSettings::file() const { return nameAt(info_.bytes + 11, 11); }
IString ReferenceSettings::record() const { return nameAt(info_.bytes + 22, 11); }
IString ReferenceSettings::field() const { return nameAt(info_.bytes + 33, 11); }

IString ReferenceSettings::styleValue() const {
  unsigned char image[104] = {};
  // Every offset moves by four: the usage, byte 60 of info_, is byte 64 of the stored style.
  std::memcpy(image + 4, info_.bytes, sizeof info_.bytes);
  return IString(reinterpret_cast<const char*>(image), sizeof image);
}

// The field ends at byte 59, right before the usage, so at most 15 characters are kept.
void ReferenceSettings::setNewFieldName(const char* name) { putName(info_.bytes + 44, 16, name ? name : ""); }

void ReferenceSettings::setActualFieldType(FldTypes type) {
  info_.bytes[84] = static_cast<unsigned char>(type);
  // High byte of the 16-bit type; clearing it keeps the pair equal to the low byte, the only one
  // actualFieldType reads.
  info_.bytes[85] = 0;
}

void ReferenceSettings::fill(const IString& library, const IString& file, const IString& record,
                             const IString& field) {
  // This also wipes the new field name, the flag byte and the actual field type, so those are set
  // after fill, not before.
  std::memset(info_.bytes, 0, sizeof info_.bytes);
  putName(info_.bytes + 0, 11, library.str());
  putName(info_.bytes + 11, 11, file.str());
  putName(info_.bytes + 22, 11, record.str());
  putName(info_.bytes + 33, 11, field.str());
  info_.bytes[60] = static_cast<unsigned char>(FieldSettings::defaultUsage());
  info_.bytes[61] = ' ';
  info_.bytes[66] = 1;  // 16-bit 1, then 16-bit 0 at 68
}

bool ReferenceSettings::loadReferenceStyle(const char* type, const IString& style) {
  unsigned char image[104] = {};
  // Starts from the present settings, so a short stored style changes only the bytes it has. When
  // no style is found, info_ stays untouched.
  std::memcpy(image + 4, info_.bytes, sizeof info_.bytes);
  if (!loadStyle(type, style, image, sizeof image)) return false;
  std::memcpy(info_.bytes, image + 4, sizeof info_.bytes);
  return true;
}

DBReferenceSettings::DBReferenceSettings(const IString& style) : ReferenceSettings(style) {
  initToFactorySettings();
  if (style != installDefault) loadReferenceStyle("Database Reference Field", style);
}

DBReferenceSettings::DBReferenceSettings(const IString& library, const IString& file,
                                         const IString& record, const IString& field)
    : ReferenceSettings(library, file, record, field) {
  initToDBFieldName(library, file, record, field);
}

DBReferenceSettings::~DBReferenceSettings() = default;

void DBReferenceSettings::initToFactorySettings() { initToDBFieldName("QGPL", "QINVREC", "INVREC", "ORDER"); }

void DBReferenceSettings::initToDBFieldName(const IString& library, const IString& file,
                                            const IString& record, const IString& field) {
  fill(library, file, record, field);
}

SourceReferenceSettings::SourceReferenceSettings(const IString& style) : ReferenceSettings(style) {
  initToFactorySettings();
  if (style != installDefault) loadReferenceStyle("Source Reference Field", style);
}

// The base constructor ignores the record it is given; initToFieldName stores both names.
SourceReferenceSettings::SourceReferenceSettings(const IString& record, const IString& field)
    : ReferenceSettings(record) {
  initToFieldName(record, field);
}

SourceReferenceSettings::~SourceReferenceSettings() = default;

void SourceReferenceSettings::initToFactorySettings() { initToFieldName("INVREC", "ORDER"); }

void SourceReferenceSettings::initToFieldName(const IString& record, const IString& field) {
  // A source reference names only record and field, so library and file stay empty. The two
  // settings below must follow, because fill clears their bytes.
  fill(IString(), IString(), record, field);
  setActualFieldType(FT_CHARACTER);
  info_.bytes[76] |= 1;
}

// Unlike initToFieldName, changes the two names alone and keeps usage, field type and flag.
void SourceReferenceSettings::setRecordFieldName(const IString& record, const IString& field) {
  putName(info_.bytes + 22, 11, record.str());
  putName(info_.bytes + 33, 11, field.str());
}
