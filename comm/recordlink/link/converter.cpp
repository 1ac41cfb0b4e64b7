#include "comm/recordlink/link/converter.h"

#include "comm/recordlink/link/ddmglobal.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/link/protocolmanager.h"
#include "platform/codepage/codepage.h"
#include "platform/win/library.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// The connectivity client's national-language service ("HKQNL.DLL" with the
// error texts of "HKQSV.DLL"), bound by name. Loaded once per process, and
// only when the last server protocol set is SNA: a TCP/IP workstation need
// not have the client. Without it the platform's converters do the work.
struct NationalLanguage {
  int (*convertCodePages)(U4 from, U4 to, U4 length, U4 capacity, const char* source, char* target, U4* errors,
                          U4* position, U4* resultLength, U4 errorHandle) = nullptr;
  int (*ansiCodePage)(U4* codePage, U4 errorHandle) = nullptr;
  int (*errorText)(U4 handle, char* text, U4 capacity, U4* length) = nullptr;
  int (*createErrorHandle)(U4* handle) = nullptr;
  void (*deleteErrorHandle)(U4 handle) = nullptr;
  bool loaded() const { return convertCodePages && ansiCodePage && errorText && createErrorHandle && deleteErrorHandle; }
};

NationalLanguage loadNationalLanguage() {
  NationalLanguage service;
  if (DdmGlobal::protocolMgr().networkTypeWord() == ServerProtocolManager::kTcp) return service;
  plat::ModuleHandle nl = nullptr, sv = nullptr;
  try {
    nl = plat::loadLibrary("HKQNL.DLL");
    sv = plat::loadLibrary("HKQSV.DLL");
  } catch (const std::exception&) {
    if (nl) plat::freeLibrary(nl);
    return service;
  }
  auto bind = [](auto& slot, plat::ModuleHandle module, const char* name) {
    try {
      slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(plat::procAddress(module, name));
    } catch (const std::exception&) {
      slot = nullptr;
    }
  };
  bind(service.convertCodePages, nl, "hkqNL_ConvertCodePages");
  bind(service.ansiCodePage, nl, "hkqNL_GetANSICodePage");
  bind(service.errorText, sv, "hkqSV_GetErrText");
  bind(service.createErrorHandle, sv, "hkqSV_CreateErrHandle");
  bind(service.deleteErrorHandle, sv, "hkqSV_DeleteErrHandle");
  // A library without the entries used is as good as none.
  if (!service.loaded()) {
    plat::freeLibrary(sv);
    plat::freeLibrary(nl);
    return NationalLanguage{};
  }
  return service;
}

const NationalLanguage& nationalLanguage() {
  static const NationalLanguage service = loadNationalLanguage();
  return service;
}

// Repeats a failed service call with an error handle and logs the handle's
// text.
template <class Call>
void logServiceError(const NationalLanguage& service, Call call) {
  U4 handle = 0;
  if (service.createErrorHandle(&handle) != 0) handle = 0;
  call(handle);
  if (handle == 0) return;
  char text[250] = {};
  U4 length = 0;
  if (service.errorText(handle, text, sizeof text, &length) == 0)
    reportError(std::string(text, std::min<std::size_t>(length, sizeof text)));
  service.deleteErrorHandle(handle);
}

// The pairs the service converts by way of another page.
std::pair<U4, U4> servicePair(U4 from, U4 to) {
  if (from == 290 && to == 932) return {37, 1252};
  static const U4 routes[][4] = {{500, 932, 500, 437},  {932, 500, 437, 500},   {500, 936, 500, 437},
                                 {936, 500, 437, 500},  {1253, 500, 1253, 37},  {500, 1253, 37, 1253}};
  if (from == 500 || to == 500)
    for (const auto& r : routes)
      if (r[0] == from && r[1] == to) return {r[2], r[3]};
  return {from, to};
}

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

DdmCodePageConverter::DdmCodePageConverter() : workstationCodePage_(codepage::kAnsiCcsid) {
  const NationalLanguage& service = nationalLanguage();
  useNationalLanguage_ = service.loaded();
  if (!useNationalLanguage_) return;
  U4 page = 0;
  if (service.ansiCodePage(&page, 0) == 0) {
    workstationCodePage_ = page;
    return;
  }
  logServiceError(service, [&](U4 handle) {
    if (service.ansiCodePage(&page, handle) == 0) workstationCodePage_ = page;
  });
}

std::string& DdmCodePageConverter::convertByService(std::string& text, U4 from, U4 to) {
  const NationalLanguage& service = nationalLanguage();
  // Named copies: a lambda may not capture a structured binding everywhere.
  const auto pair = servicePair(from, to);
  const U4 source = pair.first, target = pair.second;
  std::vector<char> out(2 * text.size() + 1);
  U4 errors = 0, position = 0, length = 0;
  auto call = [&](U4 handle) {
    return service.convertCodePages(source, target, static_cast<U4>(text.size()), static_cast<U4>(out.size()),
                                    text.data(), out.data(), &errors, &position, &length, handle);
  };
  const int rc = call(0);
  if (rc == 0) {
    text.assign(out.data(), std::min<std::size_t>(length, out.size()));
    return text;
  }
  logServiceError(service, call);
  const std::string pages = " from code page " + std::to_string(source) + " to " + std::to_string(target);
  switch (rc) {
    case 8: conversionFailure<DdmTranslationFailure>(recordMessage(kMsgConversionError), kMsgConversionError);
    case 6101:
      conversionFailure<DdmUnsupportedCcsid>(
          "The conversion" + pages + " is not supported. See Lintrova Message HKQNL0101.", 0);
    case 6103:
      conversionFailure<DdmUnsupportedCcsid>(
          "Conversion table for converting" + pages + " was not found. See Lintrova Message HKQNL0103.", 0);
    default:
      conversionFailure<DdmTranslationFailure>(
          recordMessage(kMsgConversionFailed, {std::to_string(errors), std::to_string(position)}),
          kMsgConversionFailed);
  }
}

U2 DdmCodePageConverter::workstationCcsid() const {
  switch (workstationCodePage_) {
    case 930: return 5026;
    case 939: return 5035;
    default: return static_cast<U2>(workstationCodePage_);
  }
}

std::string& DdmCodePageConverter::convert(std::string& text, U4 from, U4 to) {
  if (from == to) return text;
  if (useNationalLanguage_) return convertByService(text, from, to);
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
  static DdmCodePageConverter* const instance = adopted(Singleton::converter, new DdmCodePageConverter);
  return *instance;
}
}  // namespace DdmGlobal
