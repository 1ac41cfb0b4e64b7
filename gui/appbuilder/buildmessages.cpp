#include "gui/appbuilder/buildmessages.h"

#include <map>

namespace appbuilder {

std::string builderText(int number) {
  static const std::map<int, std::string> texts = {
      {kTextProduct, "Application build of "},
      {kMsgBuildSucceeded, "The build has completed successfully."},
      {kMsgShowErrors, "The build has failed. Select OK to see the errors."},
      {kMsgBuildFailed, "The build has failed. See the build output for the reason."},
      {kMsgNoTargetDir, "The target directory %1 does not exist. Make it and build again."},
      {kMsgHeldFile, "is in use by another program. Close it and select Retry."},
      {kMsgStopQuestion, "The build was stopped. End with the stop code 99?"},
      {kTextHelpCompilerFails, "The help compiler is not installed: no help file is built."},
      {kMsgSucceededWithoutHelp,
       "The build has completed successfully, but the help compiler is not installed."},
      {kMsgFileOperationFailed, "A result of the build could not be delivered:"},
      {kMsgLauncherFailed, "The build tool could not be run:"},
      {kMsgToolFailed, "A program of the build failed:"},
      {kMsgBuildNotStarted, "The build cannot start: %1"},
      {kTextHelpCache, "The help is built from the cache directory."},
      {kTextHelpRefresh, "The help cache is refreshed."},
      {kTextStopButton, "Stop build"},
      {kTextApplicationHeading, "Building the application "},
      {kTextBuildTitle, "Application build"},
      {kTextJavaTarget, "Java"},
      {kTextDefaultTarget, "default"},
      {kTextWinTarget, "second Windows target"},
      {kTextBuilderName, "Application builder"},
      {kMsgTempDirExists, "The temporary directory _TMP_ of an earlier build exists. Use it for this build?"},
      {kMsgNoProgramSource, "The program source %1 of the project does not exist."},
      {kMsgBuildRunning, "A build of this project is running already."},
      {kMsgSharedTestDirBad, "The shared test directory cannot be used. Build without it?"},
      {kMsgAppletDirBad, "The applet directory cannot be used. Build without it?"},
  };
  const auto found = texts.find(number);
  return found == texts.end() ? std::string() : found->second;
}

std::string composeMessage(const std::string& projectTitle, int number, const std::string& insert) {
  std::string text = builderText(number);
  if (const std::size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, insert);
  return builderText(kTextProduct) + projectTitle + "\n" + text + " (" + std::to_string(kMsgTagBase) + "-" +
         std::to_string(number) + ")";
}

}  // namespace appbuilder
