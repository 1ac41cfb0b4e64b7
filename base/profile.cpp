/*
 * Keeps associations, dialog positions and network drive servers in a profile named after the
 * product family and an optional sub-profile. Opening the "Application settings" profile also
 * creates missing default associations and brings older ones up to date, guided by a level marker
 * that is read and written through UtilGetEnv and UtilSetEnv. The dialog methods and the drive
 * list's save turn an IException into an empty rectangle or a 0.
 */
#include "base/internal.h"
#include "base/text.h"
#include "base/toolbase.h"

#include <string>

using namespace toolbase;

namespace {

constexpr const char* kApplicationSettings = "Application settings";

// The marker of the associations' level, a setting of "Environment".
constexpr const char* kAssociationsMarker = "ASSOCIATIONS";
// A stored level with this value gets both upgrade steps, just as a missing marker does.
constexpr const char* kLevelDefaults = "V3R2M0";
// At this level only the second upgrade step is still to be done.
constexpr const char* kLevelV4R2 = "V3R2M1";
// Written once the steps are done. A stored level that is neither of the two above is left alone.
constexpr const char* kLevelCurrent = "V3R2M3";

// A null or empty sub-profile gives the family name alone; otherwise a backslash joins the two.
std::string profileName(const char* subProfile) {
  std::string name = kProductFamily;
  if (subProfile && *subProfile) name += std::string("\\") + subProfile;
  return name;
}

// The root of a drive ("D:") is a network drive. This platform has no drive
// letters, so no drive is one.
bool isRemoteDrive(const std::string& /*drive*/) { return false; }

}  // namespace

// These strings are the names under which entries are stored, so changing one makes entries saved
// under the old name unreachable.
const char* const MerrowProfile::applSourceTypeAssoc = "SOURCE_TYPE_ASSOC";
const char* const MerrowProfile::applLocalPatternAssoc = "LOCAL_PATTERN_ASSOC";
const char* const MerrowProfile::applCendrixPatternAssoc = "CENDRIX_PATTERN_ASSOC";
const char* const MerrowProfile::applPLXPatternAssoc = "PLX_PATTERN_ASSOC";
const char* const MerrowProfile::applNetworkDriveAssoc = "Network Drives Association";
const char* const MerrowProfile::keyLeft = "LEFT";
const char* const MerrowProfile::keyRight = "RIGHT";
const char* const MerrowProfile::keyTop = "TOP";
const char* const MerrowProfile::keyBottom = "BOTTOM";

MerrowProfile::MerrowProfile(const char* subProfile, const char* /*fileName*/, const int& reset)
    : IProfile(profileName(subProfile).c_str()) {
  if (!subProfile || std::string(subProfile) != kApplicationSettings) return;
  // One existing group of the four is enough to keep the defaults from being created, unless a
  // reset is asked for.
  if (reset != 0 || (!containsApplication(applSourceTypeAssoc) &&
                     !containsApplication(applLocalPatternAssoc) &&
                     !containsApplication(applCendrixPatternAssoc) &&
                     !containsApplication(applPLXPatternAssoc)))
    createDefaultAssociations();

  char level[260];
  // UtilGetEnv returns 0 on success. `level` has no initial value, so `known` must be tested
  // before it is read.
  const bool known = UtilGetEnv(kAssociationsMarker, level, sizeof level) == 0;
  if (!known || std::string(level) == kLevelDefaults) {
    createV4R2Associations();
    createV4R5Associations();
    // The marker is set last: if a step throws, the old level stays and the upgrade runs again at
    // the next opening.
    UtilSetEnv(kAssociationsMarker, kLevelCurrent);
  } else if (std::string(level) == kLevelV4R2) {
    createV4R5Associations();
    UtilSetEnv(kAssociationsMarker, kLevelCurrent);
  }
}

MerrowProfile::~MerrowProfile() = default;

IString MerrowProfile::getFileName(const char* subProfile, const char* /*fileName*/) const {
  return istr(profileName(subProfile));
}

std::vector<IString> MerrowProfile::keysOf(const char* application) const {
  std::vector<IString> keys;
  if (!containsApplication(application)) return keys;
  Cursor cursor(*this, application);
  for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext())
    keys.push_back(applicationOrKeyAt(cursor));
  return keys;
}

IRectangle MerrowProfile::getDialogPositionSize(const char* dialog) {
  // The dialog stays the default application after the call, so later calls that name no
  // application refer to it.
  setDefaultApplicationName(dialog);
  try {
    // One missing side gives an empty rectangle instead of a partly filled one.
    for (const char* key : {keyLeft, keyBottom, keyRight, keyTop})
      if (!containsKeyName(key)) return IRectangle();
    return IRectangle(integerWithKey(keyLeft), integerWithKey(keyBottom), integerWithKey(keyRight),
                      integerWithKey(keyTop));
  } catch (const IException&) {
    return IRectangle();
  }
}

int MerrowProfile::saveDialogPositionSize(const char* dialog, const IRectangle& rect) {
  setDefaultApplicationName(dialog);
  try {
    // minY goes under BOTTOM and maxY under TOP; getDialogPositionSize reads them back in the same
    // pairing.
    addOrReplaceElementWithKey(keyLeft, static_cast<long long>(rect.minX()));
    addOrReplaceElementWithKey(keyBottom, static_cast<long long>(rect.minY()));
    addOrReplaceElementWithKey(keyRight, static_cast<long long>(rect.maxX()));
    addOrReplaceElementWithKey(keyTop, static_cast<long long>(rect.maxY()));
    return 1;
  } catch (const IException&) {
    return 0;
  }
}

// Each drive adds two NUL-ended texts, the drive and its server, the latter empty if none is
// stored. One more NUL closes a non-empty list. As isRemoteDrive answers false for each letter,
// the list comes out empty here.
IString MerrowProfile::getNetworkDriveAssociations() {
  std::string list;
  for (char letter = 'D'; letter <= 'Z'; ++letter) {
    const std::string drive = std::string(1, letter) + ":";
    if (!isRemoteDrive(drive)) continue;
    list += drive;
    list += '\0';
    if (containsKeyName(drive.c_str(), applNetworkDriveAssoc))
      list += str(elementWithKey(drive.c_str(), applNetworkDriveAssoc));
    list += '\0';
  }
  if (!list.empty()) list += '\0';
  return istr(list);
}

int MerrowProfile::saveNetworkDriveAssociations(IString list) {
  try {
    // The old group goes first, so the list replaces the stored drives instead of adding to them,
    // and an empty list clears them.
    if (containsApplication(applNetworkDriveAssoc)) deleteElementWithApplication(applNetworkDriveAssoc);
    const std::string text = str(list);
    std::size_t pos = 0;
    // Pairs of NUL-ended texts, up to a pair that starts empty.
    while (pos < text.size()) {
      // For "D:", NUL, "srv", NUL, NUL: driveEnd is 2, serverEnd is 6, and the next round starts
      // at 7, where the empty drive ends the loop.
      const std::size_t driveEnd = text.find('\0', pos);
      const std::string drive = text.substr(pos, driveEnd == std::string::npos ? std::string::npos : driveEnd - pos);
      if (drive.empty() || driveEnd == std::string::npos) break;
      const std::size_t serverEnd = text.find('\0', driveEnd + 1);
      const std::string server = text.substr(
          driveEnd + 1, serverEnd == std::string::npos ? std::string::npos : serverEnd - driveEnd - 1);
      addOrReplaceElementWithKey(drive.c_str(), istr(server), applNetworkDriveAssoc);
      // A last server without its closing NUL is still stored, whereas a drive without one is
      // dropped above.
      if (serverEnd == std::string::npos) break;
      pos = serverEnd + 1;
    }
    return 1;
  } catch (const IException&) {
    return 0;
  }
}

IString MerrowProfile::getNetworkDriveServer(const char* driveOrServer) {
  if (!driveOrServer || !containsApplication(applNetworkDriveAssoc)) return IString();
  const std::string x = driveOrServer;
  // Two characters ending in a colon ask for the server of that drive. Anything else is taken as a
  // server and gives the first drive stored with exactly that text, case included.
  if (x.size() == 2 && x[1] == ':') {
    if (!isRemoteDrive(x) || !containsKeyName(x.c_str(), applNetworkDriveAssoc)) return IString();
    return elementWithKey(x.c_str(), applNetworkDriveAssoc);
  }
  for (const IString& drive : keysOf(applNetworkDriveAssoc))
    if (str(elementWithKey(drive.c_str(), applNetworkDriveAssoc)) == x) return drive;
  return IString();
}
