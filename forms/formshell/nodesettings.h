// The attributes new fields, constants and records start with: fixed
// factory values ("Install Default"), the user's creation default
// ("Creation Default") or a named style kept in the designer's styles
// profile, one section per kind of node. A stored style is the byte image
// of the settings (numbers little-endian) from byte 4 on.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/toolbase.h"
#include "forms/formworkspace/nodes.h"
#include "forms/formshell/strings.h"
#include "platform/win/exports.h"

// The reference-field information as a settings image, the one the
// extraction's QryRefFldSettings writes and RstDBRefFld reads: library
// (bytes 0-10), file (11-21), record (22-32), referenced field (33-43), new
// field name (44-59), usage (60), byte 61, 16-bit values at 66 and 68, flag
// byte 76, 16-bit actual field type at 84.
struct REFFLDINFO {
  unsigned char bytes[100];
};
static_assert(sizeof(REFFLDINFO) == 100);

class PLAT_EXPORT StylesProfile : public MerrowProfile {
public:
  explicit StylesProfile(const IString& type);
  ~StylesProfile() override;
  void setType(const IString& type);
  int typeExists() const;
  int styleExists(const IString& name) const;
  // The stored value; "" when there is none.
  IString retrieveStyle(const IString& name) const;
  void storeStyle(const IString& name, const IString& value);
  // 0 when the style did not exist.
  int removeStyle(const IString& name);
  // The names but "Creation Default", a NUL between two.
  IString stylesList() const;

private:
  IString type_;
};

class NodeSettings {
public:
  virtual ~NodeSettings();
  static constexpr const char* installDefault = "Install Default";
  static constexpr const char* creationDefault = "Creation Default";

protected:
  // Overlays the stored style (from byte 4, at most `size` bytes in all) on
  // `image`; false when the style is not stored.
  static bool loadStyle(const IString& type, const IString& style, unsigned char* image,
                        std::size_t size);
};

class PLAT_EXPORT FieldSettings : public NodeSettings {
public:
  FieldSettings() = default;
  explicit FieldSettings(const IString& style);
  ~FieldSettings() override;
  virtual void initToFactorySettings();

  FldTypes type() const { return static_cast<FldTypes>(type_); }
  char usage() const { return usage_; }
  char shift() const { return shift_; }
  unsigned int length() const { return length_; }
  unsigned int decimals() const { return decimals_; }
  void setType(FldTypes type) { type_ = static_cast<std::uint8_t>(type); }
  void setUsage(char usage) { usage_ = usage; }
  void setShift(char shift) { shift_ = shift; }
  void setLength(unsigned int length) { length_ = length; }
  void setDecimals(unsigned int decimals) { decimals_ = decimals; }

  // Usage of a new field in the open file: B display, O printer, else blank.
  static char defaultUsage();
  // The settings as a stored style: their record image, 16 bytes (20 for
  // a continued field).
  virtual IString styleValue() const;

protected:
  // Bytes 4-15 of the style record, 16-19 for a continued field.
  void toImage(unsigned char* image) const;
  void fromImage(const unsigned char* image);
  std::uint8_t type_ = FT_CHARACTER;
  char usage_ = ' ';
  char shift_ = ' ';
  unsigned int length_ = 0;
  unsigned int decimals_ = 0;
};

class PLAT_EXPORT DateFieldSettings : public FieldSettings {
public:
  DateFieldSettings();
  ~DateFieldSettings() override;
};

class PLAT_EXPORT TimeFieldSettings : public FieldSettings {
public:
  TimeFieldSettings();
  ~TimeFieldSettings() override;
};

class PLAT_EXPORT TimestampFieldSettings : public FieldSettings {
public:
  TimestampFieldSettings();
  ~TimestampFieldSettings() override;
};

class PLAT_EXPORT CNTFLDSettings : public FieldSettings {
public:
  explicit CNTFLDSettings(const IString& style);
  ~CNTFLDSettings() override;
  void initToFactorySettings() override;
  unsigned int width() const { return width_; }
  void setWidth(unsigned int width) { width_ = width; }
  IString styleValue() const override;

private:
  unsigned int width_ = 10;
};

class PLAT_EXPORT PRTFRecordSettings : public NodeSettings {
public:
  explicit PRTFRecordSettings(const IString& style);
  PRTFRecordSettings(unsigned int spaceAfter, unsigned int spaceBefore, unsigned int skipAfter,
                     unsigned int skipBefore);
  ~PRTFRecordSettings() override;
  void initToFactorySettings();
  unsigned int SPACEB() const { return spaceB_; }
  unsigned int SPACEA() const { return spaceA_; }
  unsigned int SKIPB() const { return skipB_; }
  unsigned int SKIPA() const { return skipA_; }
  void setSpaceBefore(unsigned int v) { spaceB_ = v; }
  void setSpaceAfter(unsigned int v) { spaceA_ = v; }
  void setSkipBefore(unsigned int v) { skipB_ = v; }
  void setSkipAfter(unsigned int v) { skipA_ = v; }
  // The settings as a stored style: their record image, 20 bytes.
  IString styleValue() const;

private:
  unsigned int spaceB_ = 2, spaceA_ = 0, skipB_ = 0, skipA_ = 0;
};

class PLAT_EXPORT abstractSFLCTLRecordSettings : public NodeSettings {
public:
  explicit abstractSFLCTLRecordSettings(const IString& style);
  ~abstractSFLCTLRecordSettings() override;
  unsigned int SFLSIZ() const { return sflsiz_; }
  unsigned int SFLPAG() const { return sflpag_; }
  int SFLDSP() const { return sfldsp_; }
  int SFLDSPCTL() const { return sfldspctl_; }
  void setSFLSIZ(unsigned int v) { sflsiz_ = v; }
  void setSFLPAG(unsigned int v) { sflpag_ = v; }
  void setSFLDSP(int v) { sfldsp_ = v; }
  void setSFLDSPCTL(int v) { sfldspctl_ = v; }

private:
  unsigned int sflsiz_ = 6, sflpag_ = 6;
  int sfldsp_ = 1, sfldspctl_ = 1;
};

class PLAT_EXPORT SFLCTLRecordSettings : public abstractSFLCTLRecordSettings {
public:
  explicit SFLCTLRecordSettings(const IString& style) : abstractSFLCTLRecordSettings(style) {}
  ~SFLCTLRecordSettings() override;
  unsigned int SFLLIN() const { return sfllin_; }
  void setSFLLIN(unsigned int v) { sfllin_ = v; }

private:
  unsigned int sfllin_ = 0;
};

class PLAT_EXPORT SFLMSG_CTLRecordSettings : public abstractSFLCTLRecordSettings {
public:
  explicit SFLMSG_CTLRecordSettings(const IString& style);
  ~SFLMSG_CTLRecordSettings() override;
  int singleOutput() const { return singleOutput_; }
  void setSingleOutput(int v) { singleOutput_ = v; }
  IString pgmQueueField() const { return pgmQueue_; }
  void setPgmQueueField(const IString& v) { pgmQueue_ = v; }

private:
  int singleOutput_ = 0;
  IString pgmQueue_;
};

class PLAT_EXPORT SFLMSGRecordSettings : public NodeSettings {
public:
  explicit SFLMSGRecordSettings(const IString& style);
  ~SFLMSGRecordSettings() override;
  unsigned int msgLine() const { return msgLine_; }
  void setMsgLine(unsigned int v) { msgLine_ = v; }
  IString pgmQueueField() const { return pgmQueue_; }
  IString msgKeyField() const { return msgKey_; }
  void setPgmQueueField(const IString& v) { pgmQueue_ = v; }
  void setMsgKeyField(const IString& v) { msgKey_ = v; }

private:
  unsigned int msgLine_ = 24;
  IString pgmQueue_, msgKey_;
};

class PLAT_EXPORT MSGCONSettings : public NodeSettings {
public:
  MSGCONSettings() = default;
  explicit MSGCONSettings(const IString& style);
  MSGCONSettings(unsigned int length, MessageId id, TarsinFileName file);
  ~MSGCONSettings() override;
  // Stores the length, the identifier (7 characters at most) and the file
  // text (as much as the record holds).
  void set(short length, const char* id, TarsinFileName file);
  int length() const { return length_; }
  void setLength(short length) { length_ = length; }
  MessageId messageId() const { return MessageId(messageId_); }
  void setMessageId(MessageId id);
  TarsinFileName messageFile() const { return TarsinFileName(messageFile_); }
  void setMessageFile(TarsinFileName file);
  // The settings as a stored style: their record image.
  IString styleValue() const;

  static constexpr std::size_t fileTextSize = 22;  // "LIBRARYXXX/FILEXXXXXX" and the NUL

private:
  int length_ = 0;
  char messageId_[8] = {};
  char messageFile_[fileTextSize] = {};
};

class PLAT_EXPORT ReferenceSettings : public NodeSettings {
public:
  explicit ReferenceSettings(const REFFLDINFO& info);
  explicit ReferenceSettings(const IString&);
  ReferenceSettings(const IString&, const IString&, const IString&, const IString&);
  ~ReferenceSettings() override;
  virtual void initToFactorySettings() = 0;

  const REFFLDINFO& info() const { return info_; }
  // The names and the usage the settings hold (names without end blanks).
  IString library() const;
  IString file() const;
  IString record() const;
  IString field() const;
  char usage() const { return static_cast<char>(info_.bytes[60]); }
  void setUsage(char usage) { info_.bytes[60] = static_cast<unsigned char>(usage); }
  // The settings as a stored style: the byte image from byte 4 on.
  IString styleValue() const;
  char* referencedFieldName() { return reinterpret_cast<char*>(info_.bytes + 33); }
  void setNewFieldName(const char* name);
  void setActualFieldType(FldTypes type);
  FldTypes actualFieldType() const { return static_cast<FldTypes>(info_.bytes[84]); }

protected:
  // Clears the record and fills the names, usage and fixed values.
  void fill(const IString& library, const IString& file, const IString& record, const IString& field);
  // Reads the named style of `type`; false when it is not stored.
  bool loadReferenceStyle(const char* type, const IString& style);
  REFFLDINFO info_ = {};
};

class PLAT_EXPORT DBReferenceSettings : public ReferenceSettings {
public:
  explicit DBReferenceSettings(const IString& style);
  DBReferenceSettings(const IString& library, const IString& file, const IString& record,
                      const IString& field);
  explicit DBReferenceSettings(const REFFLDINFO& info) : ReferenceSettings(info) {}
  ~DBReferenceSettings() override;
  void initToFactorySettings() override;
  virtual void initToDBFieldName(const IString& library, const IString& file, const IString& record,
                                 const IString& field);
};

class PLAT_EXPORT SourceReferenceSettings : public ReferenceSettings {
public:
  explicit SourceReferenceSettings(const IString& style);
  SourceReferenceSettings(const IString& record, const IString& field);
  explicit SourceReferenceSettings(const REFFLDINFO& info) : ReferenceSettings(info) {}
  ~SourceReferenceSettings() override;
  void initToFactorySettings() override;
  virtual void initToFieldName(const IString& record, const IString& field);
  virtual void setRecordFieldName(const IString& record, const IString& field);
};
