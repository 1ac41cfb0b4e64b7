// Fuzz target of the persistent parts' record reading: the first byte picks
// the part type, the rest is the part's definition record (line 2, at most
// 5,119 characters, as the run time hands it over). Restoring either reads
// the record or raises ExBadPersistentData; any other exception, a crash or
// a sanitizer report is a fault. A part that read its record answers its
// names and every named value.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/partrun/partlibrary.h"

namespace {

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "recordfuzz: %s\n", what);
  std::abort();
}

constexpr const char* kTypes[] = {
    "KAPESFrameWindow", "KAPESPushButton",     "KAPESEntryField", "KAPESStaticText",    "KAPESCheckBox",
    "KAPESComboBox",    "KAPESGroupBox",       "KAPESImage",      "KAPESJavaBean",      "KAPESListBox",
    "KAPESMenuBar",     "KAPESMenuItem",       "KAPESMessageSubfile", "KAPESMultiLineEdit", "KAPESNotebook",
    "KAPESOutlineBox",  "KAPESPopUpMenu",      "KAPESRadioButton", "KAPESSlider",       "KAPESSpinButton",
    "KAPESStatusBar",   "KAPESSubfile",        "KAPESSubfileEntryField", "KAPESSubmenu", "KAPESTimer",
    "KAPESODBCInterface", "KAPESVScrollBar", "KAPESProgressBar", "KAPESAnimationControl", "KAPESAudio", "KAPESMediaPanel",
    "KAPESNotebookPage",
    // The drawn and picture parts.
    "KAPESCalendar", "KAPESGraph", "KAPESGraphicPushButton",
    // The OCX and DDE client parts.
    "KAPESOCX", "KAPESDDEClient",
    // The parts that hold other parts.
    "KAPESCanvas", "KAPESContainerControl",
    // The reference to a part of an open component.
    "KAPESVComponentReference"};
constexpr std::size_t kTypeCount = sizeof kTypes / sizeof kTypes[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* type = kTypes[data[0] % kTypeCount];
  std::string record(reinterpret_cast<const char*>(data + 1), std::min<std::size_t>(size - 1, 5119));
  record = record.substr(0, record.find('\0'));
  partrun::PControl* part = nullptr;
  if (createPersistentControl(type, &part) != 0 || !part) fault("no persistent part");
  try {
    part->restore(record.c_str());
    if (!part->partName() || !part->partType()) fault("no names after a restore");
    for (std::uint32_t i = 1; i <= part->namedValueCount(); ++i) {
      const char* first = nullptr;
      const char* second = nullptr;
      std::int32_t n1 = 0, n2 = 0;
      part->namedValueFields(i, &first, &n1, &second, &n2);
      if (!first || !second) fault("a named value without names");
    }
    // Every list attribute answers its first entries or refuses the index.
    for (const char* list : {"VALUES", "TICKLABELS"})
      for (std::uint32_t i = 0; i < 3; ++i) {
        try {
          if (!part->queryStringAttribute(list, i)) fault("a null text");
        } catch (const partrun::PControl::ExUnknownAttribute&) {
        } catch (const partrun::PControl::ExUnknownIndex&) {
        }
      }
  } catch (const partrun::PControl::ExBadPersistentData&) {
  } catch (...) {
    fault("an exception other than bad data left restore");
  }
  destroyPersistentControl(part);
  return 0;
}
