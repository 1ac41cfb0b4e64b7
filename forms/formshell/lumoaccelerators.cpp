/*
 * Holds the designer's shortcut table and picks from it the keys that are active for a combination
 * of sets. A row names a key, the command it runs and, as bits, the sets it belongs to. The same
 * key may stand in several rows, so the selection first settles on one row for each key and then
 * lists the winners in table order.
 */
#include "forms/formshell/lumoaccelerators.h"

#include <map>

namespace {

struct AcceleratorRow {
  const char* key;
  // Several keys may run one command: Shift+Del and Ctrl+X both give 4210.
  unsigned long command;
  unsigned sets;  // 0: defined, but in no set
};

// Every shortcut of the designer. The window system's named keys are, in
// the order the rows first use them: F3, F4, Del, Ins, Backspace, Up, Down,
// Left, Right, Return, F5, F6, Home, F7, F8, End, F9, PgUp, F10, PgDown, F11
// and F12.
constexpr AcceleratorRow kRows[] = {
    {"Ctrl+O", 4188, kSetN},
    {"Ctrl+S", 4189, kSetK},
    {"F3", 4204, kSetK},
    {"Ctrl+M", 4198, kSetK},
    {"Ctrl+P", 4200, 0},
    {"Alt+F4", 4202, kSetN},
    {"Shift+Del", 4210, kSetK},
    {"Ctrl+Ins", 4211, kSetK},
    {"Shift+Ins", 4212, kSetK},
    {"Ctrl+X", 4210, kSetK},
    {"Ctrl+C", 4211, kSetK},
    {"Ctrl+V", 4212, kSetK},
    {"Ctrl+Del", 4213, kSetK},
    {"Alt+Backspace", 4208, kSetK},
    {"Ctrl+Z", 4208, kSetK},
    {"Ctrl+Shift+Up", 4328, kSetD | kSetP},
    {"Ctrl+Shift+Down", 4330, kSetD | kSetP},
    {"Ctrl+Shift+Left", 4331, kSetD | kSetP},
    {"Ctrl+Shift+Right", 4329, kSetD | kSetP},
    {"Shift+Alt+Right", 4332, kSetD | kSetP},
    {"Shift+Alt+Down", 4333, kSetD | kSetP},
    {"Ctrl+Shift+G", 4337, kSetD | kSetP},
    {"Ctrl+Shift+W", 4338, kSetD},
    {"Ctrl+Shift+R", 4339, kSetD | kSetP},
    {"Ctrl+Shift+T", 4340, kSetD | kSetP},
    {"Ctrl+Shift+Y", 4341, kSetD | kSetP},
    {"Ctrl+Shift+P", 4342, kSetD | kSetP},
    {"Ctrl+Shift+B", 4343, kSetD | kSetP},
    {"Ctrl+Shift+K", 4344, kSetP},
    {"Ctrl+Shift+N", 4345, kSetP},
    {"Shift+Alt+B", 4347, kSetD},
    {"Shift+Alt+C", 4348, kSetD},
    {"Shift+Alt+H", 4349, kSetD},
    {"Shift+Alt+N", 4350, kSetD},
    {"Shift+Alt+P", 4351, kSetD},
    {"Shift+Alt+R", 4352, kSetD},
    {"Shift+Alt+U", 4353, kSetD | kSetP},
    {"Shift+Alt+O", 4355, kSetD},
    {"Shift+Alt+T", 4356, kSetD},
    {"Shift+Alt+L", 4357, 0},
    {"Shift+Alt+S", 4354, kSetD},
    {"Shift+Alt+B", 4358, 0},
    {"F4", 4306, kSetK},
    {"Alt+Return", 4306, kSetK},
    {"F5", 4235, kSetK},
    {"F6", 4384, kSetN},
    {"Ctrl+Shift+V", 4377, kSetK | kSetE},
    {"Ctrl+Alt+V", 4378, kSetK},
    {"Ctrl+Shift+C", 4380, kSetK},
    {"Ctrl+Shift+Alt+G", 4389, kSetK},
    {"Ctrl+R", 4390, kSetK | kSetE},
    {"Ctrl+Shift+Alt+P", 4395, kSetN},
    {"Ctrl+Return", 4170, kSetK},
    {"Ctrl+D", 4214, kSetK},
    {"Ctrl+Left", 4416, kSetK},
    {"Ctrl+Home", 4417, kSetK},
    {"Ctrl+A", 4216, kSetK},
    {"Ctrl+/", 4216, kSetK},
    {"Ctrl+U", 4217, kSetK},
    {"Ctrl+\\", 4217, kSetK},
    {"Ctrl+F7", 4232, kSetK | kSetE},
    {"Ctrl+-", 4234, kSetK},
    {"Ctrl++", 4233, kSetK},
    {"F8", 4310, kSetD | kSetP | kSetF},
    {"Ctrl+F6", 4220, kSetD | kSetP},
    {"Ctrl+End", 4221, kSetD},
    {"Ctrl+F9", 4222, kSetD | kSetP},
    {"Ctrl+PgUp", 4223, kSetD},
    {"F10", 4227, kSetD | kSetP},
    {"Alt+PgDown", 4241, kSetD | kSetP},
    {"Alt+F11", 4242, kSetD | kSetP},
    {"Alt+Right", 4243, kSetD | kSetP},
    {"Alt+F12", 4255, kSetD | kSetP},
    {"F9", 4375, kSetD | kSetP},
    {"Ctrl+Return", 4359, kSetP},
    {"Ctrl+Backspace", 4360, kSetP},
    {"Alt+N", 4277, kSetD | kSetP | kSetF},
    {"Alt+L", 4279, kSetD | kSetP | kSetF},
    {"Alt+W", 4280, kSetD | kSetP | kSetF},
    {"Alt+Z", 4281, kSetD | kSetP | kSetF},
    {"Alt+C", 4278, kSetD},
    {"Alt+R", 4282, kSetD | kSetP | kSetF},
    {"F7", 4383, kSetD | kSetP | kSetF},
    {"Alt+S", 4284, kSetD | kSetP | kSetF},
    {"Alt+X", 4285, kSetD | kSetP},
    {"Alt+M", 4286, kSetD | kSetP},
    {"Alt+D", 4287, kSetD | kSetP},
    {"Alt+T", 4288, kSetD | kSetP},
    {"Alt+P", 4289, kSetP},
    {"Alt+U", 4290, kSetD},
    {"Alt+Y", 4291, kSetD},
    {"Alt+H", 4292, kSetD},
    {"Ctrl+F", 5472, kSetK},
    {"Shift+F4", 5473, kSetK},
    {"Ctrl+U", 5474, kSetK},
    {"Alt+L", 5477, kSetE},
    {"Alt+B", 5478, kSetE},
    {"Alt+R", 5479, kSetE},
    {"Alt+U", 5480, kSetE},
    {"Alt+C", 5481, kSetE},
    {"Alt+Z", 5482, kSetE},
    {"Alt+M", 5483, kSetE},
    {"Alt+D", 5484, kSetE},
    {"Ctrl+L", 5486, kSetK},
    {"Alt+Q", 5488, kSetK},
    {"Ctrl+J", 5489, kSetE},
    {"Ctrl+Q", 5490, 0},
    {"F4", 5491, kSetE},
    {"Ctrl+F4", 5492, kSetE},
    {"Ctrl+I", 5493, kSetK},
    {"Ctrl+A", 5497, 0},};

}  // namespace

// Returns the key and command pairs active for the given set bits, each key once; with no bits set
// the result is empty. For kSetK and kSetP together, Ctrl+Return first gets 4170 from the kSetK
// row, and the later kSetP row replaces it with 4359.
std::vector<std::pair<std::string, unsigned long>> lumoAccelerators(unsigned sets, bool withAboutPicture) {
  // A key that rows of both give runs the command of the file kind's own
  // set (or the source edit view's) rather than the common set's; among
  // rows alike the first one's.
  constexpr unsigned kOwnSets = kSetD | kSetP | kSetF | kSetE;
  // Keyed by the text of the key, so equal names in different rows meet whatever their addresses.
  // The pointers lead into the constant table and stay valid.
  std::map<std::string, const AcceleratorRow*> chosen;
  for (const AcceleratorRow& row : kRows) {
    // A row with 0 for its sets shares no bit with any request and so is never active.
    if (!(row.sets & sets)) continue;
    // Skipped before it can enter the map; otherwise it could hold its key against another row and
    // then be missing from the result.
    if (row.command == kAboutPictureCommand && !withAboutPicture) continue;
    auto [at, fresh] = chosen.emplace(row.key, &row);
    // Only sets that were asked for count on either side. A later row wins just when the present
    // one is in none of the requested own sets and the new one is, so order decides the rest:
    // Ctrl+U in kSetK stays 4217 although a later row gives 5474.
    if (!fresh && !(at->second->sets & sets & kOwnSets) && (row.sets & sets & kOwnSets)) at->second = &row;
  }
  std::vector<std::pair<std::string, unsigned long>> active;
  // Walks the table again because the map is sorted by key text. Comparing the row's address, not
  // its key, lets only the chosen row through, at its own place in the table.
  for (const AcceleratorRow& row : kRows)
    if (auto at = chosen.find(row.key); at != chosen.end() && at->second == &row)
      active.emplace_back(row.key, row.command);
  return active;
}
