#include "comm/recordlink/link/converter.h"

#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/messagetext.h"
#include "platform/codepage/codepage.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace {

[[noreturn]] void invalidSign(unsigned char sign) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", sign);
  const std::string message = recordMessage(kMsgInvalidSign, {text});
  reportError(message);
  throw DdmInvalidSignZone(message.c_str(), kMsgInvalidSign);
}

template <class Exception>
[[noreturn]] void conversionFailure(const std::string& text, unsigned long id) {
  reportError(text);
  throw Exception(text.c_str(), id);
}

}  // namespace

DdmCodePageConverter::DdmCodePageConverter() : workstationCodePage_(codepage::kAnsiCcsid) {}

U2 DdmCodePageConverter::workstationCcsid() const {
  switch (workstationCodePage_) {
    case 930: return 5026;
    case 939: return 5035;
    default: return static_cast<U2>(workstationCodePage_);
  }
}

std::string& DdmCodePageConverter::convert(std::string& text, U4 from, U4 to) {
  if (from == to) return text;
  // Every pair converts directly through Unicode, double-byte and Greek
  // pages included, so no pair is routed through another page's table.
  const int source = static_cast<int>(from);
  const int target = static_cast<int>(to);
  if (!codepage::ccsidSupported(source) || !codepage::ccsidSupported(target))
    conversionFailure<DdmUnsupportedCcsid>("The conversion from code page " + std::to_string(from) + " to " +
                                               std::to_string(to) + " is not supported.",
                                           0);
  try {
    static std::mutex lock;
    static std::map<std::pair<int, int>, codepage::Converter> converters;
    const codepage::Converter* converter;
    {
      const std::lock_guard<std::mutex> hold(lock);
      auto it = converters.find({source, target});
      if (it == converters.end())
        it = converters.emplace(std::make_pair(source, target), codepage::Converter(source, target)).first;
      converter = &it->second;
    }
    text = converter->convert(text);
  } catch (const std::exception& e) {
    conversionFailure<DdmTranslationFailure>(recordMessage(kMsgConversionError) + " " + e.what(),
                                             kMsgConversionError);
  }
  return text;
}

void DdmCodePageConverter::zonedToWorkstation(unsigned char* field, U4 length) {
  if (length == 0) return;
  for (U4 i = 0; i + 1 < length; ++i) field[i] = static_cast<unsigned char>((field[i] | 0xF0) & 0x3F);
  unsigned char& sign = field[length - 1];
  switch (sign >> 4) {
    case 0xA:
    case 0xC:
    case 0xE:
    case 0xF: sign = static_cast<unsigned char>((sign | 0xF0) & 0x3F); break;
    case 0xB:
    case 0xD: sign = static_cast<unsigned char>((sign | 0xF0) & 0x7F); break;
    default: invalidSign(sign);
  }
}

void DdmCodePageConverter::zonedToHost(unsigned char* field, U4 length) {
  if (length == 0) return;
  for (U4 i = 0; i + 1 < length; ++i) field[i] = static_cast<unsigned char>(field[i] | 0xF0);
  unsigned char& sign = field[length - 1];
  const unsigned zone = sign >> 4;
  const bool negative = (zone >= 0x4 && zone <= 0x7) || zone >= 0xC;
  sign = static_cast<unsigned char>(negative ? (sign | 0xF0) & 0xDF : sign | 0xF0);
}

void DdmCodePageConverter::packedSignToWorkstation(unsigned char* field, U4 length) {
  if (length == 0) return;
  unsigned char& sign = field[length - 1];
  switch (sign & 0x0F) {
    case 0xA:
    case 0xE:
    case 0xF: sign = static_cast<unsigned char>((sign | 0x0F) & 0xFC); break;
    case 0xB:
    case 0xD: sign = static_cast<unsigned char>((sign | 0x0F) & 0xFD); break;
    default: invalidSign(sign);
  }
}

void DdmCodePageConverter::packedSignToHost(unsigned char* field, U4 length) {
  if (length == 0) return;
  unsigned char& sign = field[length - 1];
  switch (sign & 0x0F) {
    case 0xA:
    case 0xE:
    case 0xC: sign = static_cast<unsigned char>(sign | 0x0F); break;
    case 0xB:
    case 0xD: sign = static_cast<unsigned char>((sign | 0x0F) & 0xFD); break;
    default: invalidSign(sign);
  }
}

namespace DdmGlobal {
DdmCodePageConverter& converter() {
  static DdmCodePageConverter instance;
  return instance;
}
}  // namespace DdmGlobal
