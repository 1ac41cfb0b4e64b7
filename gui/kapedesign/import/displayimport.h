// The display-file import: record formats of a host display file become a
// design of parts. The importer asks the host's display-file program for the
// descriptions of the file, its record formats and their fields, writes the
// design's part-definition text to a temporary ".ODG" file and lets the
// document manager build the design file from it.
//
// Every offset, index and count of a host reply is checked against the
// reply's length: a damaged reply ends the import with kImportDamagedReply.
#pragma once

#include <array>
#include <ctime>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win/exports.h"

namespace kapedesign {

// Import results besides the host's codes (see showHostError).
enum : int {
  kImportOk = 0,
  kImportHostUnreachable = 3,
  kImportNoMemory = 7,
  kImportNoDescription = 10,
  kImportNoAuthority = 11,
  kImportDescriptionFailed = 12,
  kImportStillTooSmall = 22,
  kImportDesignFailed = 24,
  kImportNothingWritten = 29,
  kImportDamagedReply = 30,
  kImportNoPartPath = 31,
};

// The host calls of an import. The default one goes to the host through the
// host API and record-access libraries; tests give their own.
class PLAT_EXPORT ImportHost {
public:
  virtual ~ImportHost();
  virtual void setServer(const std::string& server);
  virtual int serverCcsid(const std::string& server, std::uint16_t& ccsid);
  // QUSROBJD with OBJD0400 into a 517-byte receiver; the error area as
  // the host API fills it (bytes provided, available, the message id at 8).
  virtual int describeFile(unsigned char* receiver, const char* qualifiedName, unsigned char* errorArea);
  virtual int runServerProgram(const std::string& server, std::uint16_t* descriptor, unsigned char* buffer);
  virtual int addProductLibraryList();
  virtual void deleteFieldSpace();
  virtual void beep(int code);
  // A text of the designer's resource module; throws when there is none.
  virtual std::string text(unsigned long id);
};

// A reply whose offsets, indexes or counts lie outside it.
class DamagedReply : public std::runtime_error {
public:
  DamagedReply() : std::runtime_error("damaged host reply") {}
};

// A record reply as the conversion reads it.
struct RecordReply {
  std::uint8_t flags8 = 0, flags31 = 0;
  std::array<std::uint8_t, 3> keyBits{};  // bytes 26, 27, 28
  std::vector<std::pair<std::uint8_t, std::uint8_t>> keywords;  // kind, code
  bool noTitle = true;
  std::string title;  // host bytes
  std::uint8_t windowFlags = 0;
  int top = 0, left = 0, rows = 0, columns = 0;
  int pageSize = 0;
};

// A field entry with what it refers to in the reply.
struct FieldReply {
  std::string entry;   // the 78 bytes
  std::string detail;  // the detail record
  bool hasText = false;
  std::string text;    // host bytes of the field's own text
  std::vector<std::string> choices;  // the choice records
};

PLAT_TEST_EXPORT RecordReply parseRecordReply(const std::string& data);
PLAT_TEST_EXPORT std::vector<FieldReply> parseFieldReply(const std::string& data);

class PLAT_EXPORT DisplayFileImporter {
public:
  explicit DisplayFileImporter(ImportHost& host);

  // The import: server, library, file, the record entries (22 characters
  // each), the design file name, the install directory (empty: the
  // configuration folder), options (1 shifts overlapping fields apart).
  // 0 or an import result.
  int importRecords(const std::string& server, const std::string& library, const std::string& file,
                    const std::string& recordEntry, const std::string& designFileName,
                    const std::string& installDirectory, int options);
  // Steps up to the text: 0 or a result; the text in `text`.
  int convertToText(const std::string& server, const std::string& library, const std::string& file,
                    const std::string& recordEntry, int options, std::string& text);
  // Where the import writes: the folder holding TMP and CTRL.
  static std::string importDirectory(const std::string& installDirectory);

  // The value of a host text: converted, trimmed when asked, blanks as 0x1F.
  std::string hostTextToValue(const std::string& text, int kind, bool trim) const;

private:
  struct Row {
    int margin = 10, x = 10, y = 475;
  };
  int prepareHostAccess();
  int checkFileDescription();
  int callProgram(int request, const std::string& recordName, int divisor, bool retryLibraryList,
                  std::string& data);
  int retrieveRecord(const std::string& name, RecordReply& reply);
  int retrieveFields(const std::string& name, std::vector<FieldReply>& fields);
  int convertFields(const std::string& recordName);
  void addRecordKeys(const RecordReply& record);
  void addKeyButton(int key, bool fromBitmap);
  void advanceRow();
  void makeHelpButton();
  void makePrintButton();
  std::string buttonText(unsigned long id, const char* fallback) const;
  std::string fieldColours(const FieldReply& field, bool checkOrRadio) const;
  std::string choiceText(const std::string& choice) const;
  std::string keywordText(const FieldReply& field, std::uint8_t code, bool trim, int& kind) const;
  std::string pullDown(const std::string& name, int& code);
  std::string constantName(int index, const std::tm& now);

  ImportHost& host_;
  std::string server_, library_, file_, recordName_;
  char kind_ = 'R';
  int options_ = 0;
  std::uint16_t ccsid_ = 37;
  std::uint32_t descriptionSize_ = 0;
  std::string fileHeader_;
  std::array<bool, 25> keyMade_{};
  Row row_;
  int rowStartY_ = 475;
  std::set<std::string> constantNames_;
  int subfileX_ = 0, subfileY_ = 0, subfileWidth_ = 0;
  bool subfileOriginSet_ = false;
  bool menuHasSubmenu_ = false;
  std::string menuColours_;
  std::string frame_, frameEnd_, canvas_, canvasEnd_, menuBar_, parts_, keyButtons_, choiceButtons_, print_,
      help_;
};

}  // namespace kapedesign
