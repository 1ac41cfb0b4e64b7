// Host version, PTF, feature and server checks of the settings page.
#pragma once

#include <string>

namespace linkconfig {

// Release digits such as "450", or empty.
std::string hostVersion(const std::string& server);
// True when the command output could be opened; host messages other than
// "no PTF" are shown in a message box and set the last error to 133.
bool checkPTF(const std::string& server, const std::string& product, const std::string& release,
              const std::string& selection, int& lastError);
bool hasPTFAuthority(const std::string& server);
bool checkFeature(const std::string& feature);
bool isAPPC(const std::string& server);
std::string longServerName(const std::string& server);
bool serverActive(const std::string& server);
// The code of the host request layer's shutdown.
int shutdownServer(const std::string& server);

}  // namespace linkconfig
