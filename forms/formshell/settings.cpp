#include "forms/formshell/formshell.h"

#include "base/toolbase.h"

namespace {
// The designer's defaults: an expanded listing, no cache options, and a
// printer file of an SCS printer on 66 x 132 paper in inches.
struct DesignerSettings {
  int expandedListing = 1;
  std::uint16_t cacheOptions = 0;
  char prtfDeviceType = '1';
  std::uint16_t prtfPageWidth = 132;
  std::uint16_t prtfPageLength = 66;
  int prtfInches = 1;
  int isPRTF = 0;
};

DesignerSettings& settings() {
  static DesignerSettings s;
  return s;
}
}  // namespace

int Settings::expandedListing() { return settings().expandedListing; }
void Settings::setExpandedListing(int on) { settings().expandedListing = on ? 1 : 0; }
std::uint16_t Settings::cacheOptions() { return settings().cacheOptions; }
void Settings::setCacheOptions(std::uint16_t options) { settings().cacheOptions = options; }
char Settings::PRTFdevtype() { return settings().prtfDeviceType; }
std::uint16_t Settings::PRTFpagewidth() { return settings().prtfPageWidth; }
std::uint16_t Settings::PRTFpagelength() { return settings().prtfPageLength; }
int Settings::PRTFinches() { return settings().prtfInches; }
void Settings::setPRTF(char deviceType, std::uint16_t pageWidth, std::uint16_t pageLength, int inches) {
  settings().prtfDeviceType = deviceType;
  settings().prtfPageWidth = pageWidth;
  settings().prtfPageLength = pageLength;
  settings().prtfInches = inches;
}

int DDSModel::isPRTF() { return settings().isPRTF; }
void DDSModel::setPRTF(int printerFile) { settings().isPRTF = printerFile ? 1 : 0; }

namespace {
// The designer's section of the workbench profile, made for each access.
class DesignerProfile : public MerrowProfile {
public:
  DesignerProfile() : MerrowProfile("Merrow Designer", "ZOLCMERROW.INI", 0) {
    setDefaultApplicationName("Settings");
  }
};

// A stored unsigned 16-bit option: read from the profile until its key has
// been found once, then served from the cache.
struct UShortOption {
  const char* key;
  std::uint16_t value;
  bool loaded = false;

  std::uint16_t get() {
    if (loaded) return value;
    DesignerProfile profile;
    if (profile.containsApplication() && profile.containsKeyName(key)) {
      value = static_cast<std::uint16_t>(profile.integerWithKey(key) & 0xFFFF);
      loaded = true;
    }
    return value;
  }
  std::uint16_t set(std::uint16_t v) {
    DesignerProfile profile;
    profile.addOrReplaceElementWithKey(key, static_cast<long long>(v));
    value = v;
    loaded = true;
    return value;
  }
};

UShortOption undoDepthOption{"Undo Depth", 0};
}  // namespace

std::uint16_t Settings::undoDepth() { return undoDepthOption.get(); }
std::uint16_t Settings::setUndoDepth(std::uint16_t depth) { return undoDepthOption.set(depth); }

namespace {
int conversionRun = 0;
}  // namespace

int Settings::conversionSpecified() { return conversionRun; }
void Settings::setConversionSpecified(int on) { conversionRun = on; }
