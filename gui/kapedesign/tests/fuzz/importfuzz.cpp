// Fuzz target of the display-file import's reply parsers: the input's first
// two bytes split the rest into a record reply and a field reply, which a
// host hands to the importer as the display-file program's answers (the
// file reply is all zeros); the same bytes are also parsed alone. Any crash,
// sanitizer report or hang is a fault; a damaged reply must end the import
// with its result code.
#include "gui/kapedesign/import/displayimport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

class FuzzHost : public kapedesign::ImportHost {
public:
  FuzzHost(std::string record, std::string fields) : record_(std::move(record)), fields_(std::move(fields)) {}
  void setServer(const std::string&) override {}
  int serverCcsid(const std::string&, std::uint16_t& ccsid) override {
    ccsid = 37;
    return 0;
  }
  int describeFile(unsigned char* receiver, const char*, unsigned char*) override {
    receiver[472] = 0, receiver[473] = 1, receiver[474] = 0, receiver[475] = 0;  // 65536
    return 0;
  }
  int runServerProgram(const std::string&, std::uint16_t* descriptor, unsigned char* buffer) override {
    const int request = buffer[1];
    const std::size_t size = descriptor[6];
    std::memset(buffer + 100, 0, 2);
    const std::string& reply = request == 3 ? record_ : request == 4 ? fields_ : std::string();
    std::memcpy(buffer + 356, reply.data(), std::min(size, reply.size()));
    return 0;
  }
  int addProductLibraryList() override { return 0; }
  void deleteFieldSpace() override {}
  void beep(int) override {}
  std::string text(unsigned long) override { return "Key"; }

private:
  std::string record_, fields_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t split = std::min<std::size_t>(size - 2, std::size_t(data[0]) << 8 | data[1]);
  const std::string record(reinterpret_cast<const char*>(data) + 2, split);
  const std::string fields(reinterpret_cast<const char*>(data) + 2 + split, size - 2 - split);
  try {
    kapedesign::parseRecordReply(record);
  } catch (const kapedesign::DamagedReply&) {
  }
  try {
    kapedesign::parseFieldReply(fields);
  } catch (const kapedesign::DamagedReply&) {
  }
  FuzzHost host(record, fields);
  kapedesign::DisplayFileImporter importer(host);
  std::string text;
  for (const char* entry : {"FUZZ      RNEXT      R", "FUZZ      SCTL       C", "FUZZ      B          "})
    importer.convertToText("FUZZ", "LIB", "FILE", entry, 1, text);
  return 0;
}
