// The keywords a connection text lacks, as the driver manager's browse names
// them, and the dialog that asks the user for them.
#pragma once
#include <string>
#include <vector>

class IWindow;

struct ConnectKeyword {
  std::string key;    // as the connection text names it, e.g. "UID"
  std::string label;  // what the driver calls it, e.g. "Login ID"; the key when it names none
  std::string value;  // the first of the driver's choices, else empty; the answer after the dialog
  bool secret = false;
};

// The required keywords of a browse result ("UID:Login ID=?;*APP:Application=?;
// DB:Database={a,b};"): optional ones ("*") are left out.
std::vector<ConnectKeyword> requiredKeywords(const std::string& browseResult);

// Asks for the keywords in a dialog modal to `owner` (over the desktop when
// null); false when the user cancelled. Answered values go into `keywords`.
bool askKeywords(IWindow* owner, std::vector<ConnectKeyword>& keywords);
