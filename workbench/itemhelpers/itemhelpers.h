// Project-item helpers: the attributes of one project item (host library,
// object, member or field, change-management item, local file) read from
// the host or the workstation and written back; local file copy, move and
// delete that carry the file's attributes along; the host server choices of
// a project.
#pragma once

#include <cstdint>

#include "platform/classlib/idate.h"
#include "platform/classlib/istring.h"
#include "platform/classlib/itime.h"
#include "platform/win/exports.h"

// Extended attributes that mark a local file as the copy of a host member.
constexpr const char* kEaWhereFrom = ".WHEREFROM";
constexpr const char* kEaHostNetName = ".HOSTNETNAME";
constexpr const char* kEaWhenFrom = ".WHENFROM";
constexpr const char* kEaSeqNum = "SEQNUM";
constexpr const char* kEaRecordLength = ".LRECL";
constexpr unsigned short kEaTypeText = 0xFFFD;
constexpr unsigned short kEaTypeBinary = 0xFFFE;

// Result codes of the local file operations.
constexpr int kLocalFileOk = 0;
constexpr int kLocalFileFailed = 257;

class PLAT_EXPORT ItemAttributes {
public:
  ItemAttributes(const IString& spec, const IString& server);
  ~ItemAttributes();

  // Asks the host (or the workstation) for the item's attributes; answers
  // the request's return code, also kept in rc.
  int16_t query();
  // Writes type and text, and for a local copy its origin record.
  int16_t saveAttributes();

  void takeInServer(const IString& server);
  void takeInSpec(const IString& spec);
  void setType(const IString& newType) { type = newType; }
  void setText(const IString& newText);

  struct Date {
    uint16_t year;
    uint8_t month;
    uint8_t day;
  };
  struct Time {
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t spare;
  };

  IString spec;
  IString server;
  int isChangeManagement = 0;
  int isLocal = 0;
  int isField = 0;
  int isMember = 0;
  int rc = 0;
  int hasCopyDate = 0;
  IString type;
  IString attribute;
  IString text;
  Date changedDate{};
  Time changedTime{};
  int length = 0;
  int size = 0;
  IString origin;
  IString hostNetName;
  char copyDate[16]{};
  int keepSequenceNumbers = 0;
  int decimals = 0;
  IString alias;
  IString heading1;
  IString heading2;
  IString heading3;
  IString editing;
  IString validityKeywords;
  IString parentGroup;
  IString prmCode;
  IString accKey;
  IString cmInfo;
  IString cmChanged;

private:
  void clearResults();
  void queryChangeManagement();
  void queryField();
  void queryFileInfo(uint32_t flags);
  void readLocalAttributes();
};

// The host servers a project can name, read from the host alias list.
struct PLAT_EXPORT ServerChoiceList {
  ServerChoiceList(int includeLocal, int offerNone, int withChangeManagement,
                   int changeManagementOnly);
  ~ServerChoiceList();

  IString names;      // each chosen name followed by one blank
  IString firstName;  // the first host server after the workstation entry
  int32_t includeLocal;
  int32_t offerNone;
  int32_t withChangeManagement;
  int32_t changeManagementOnly;
};

PLAT_EXPORT int copyLocalFile(const IString& from, const IString& to, unsigned long overwrite);
int copyLocalAttributes(const IString& from, const IString& to);
PLAT_EXPORT int moveLocalFile(const IString& from, const IString& to);
PLAT_EXPORT int deleteLocalFile(const IString& path);
void forgetFileSettings(const IString& path);
PLAT_EXPORT bool hostDateToDateTime(const ItemAttributes& item, IDate& date, ITime& time);
int fillServerChoices(ServerChoiceList& list);
