#include "comm/recordlink/link/messagetext.h"

#include "platform/win/messagefile.h"

AMessageText::AMessageText(unsigned long number, const char* fileName,
                           const std::vector<std::string>& inserts) {
  try {
    text_ = plat::getMessage(fileName ? fileName : kRecordMessageFile,
                             static_cast<std::uint32_t>(number), inserts);
  } catch (const std::exception&) {
    text_ = std::string(fileName ? fileName : kRecordMessageFile) + " message " + std::to_string(number);
    for (const std::string& insert : inserts) text_ += " [" + insert + "]";
  }
}

std::string recordMessage(unsigned long number, const std::vector<std::string>& inserts) {
  return AMessageText(number, kRecordMessageFile, inserts).str();
}
