// The builder's message numbers and texts, and the one routine that composes
// a message box's text from them.
#pragma once

#include <string>

namespace appbuilder {

inline constexpr int kTextProduct = 8001;         // first line of every message
inline constexpr int kMsgBuildSucceeded = 8002;
inline constexpr int kMsgShowErrors = 8006;       // OK/Cancel: show the build errors
inline constexpr int kMsgBuildFailed = 8008;      // failed, no error record
inline constexpr int kMsgNoTargetDir = 8015;
inline constexpr int kMsgHeldFile = 8098;         // Retry/Cancel: a file is held
inline constexpr int kMsgTagBase = 8100;          // the tag reads (8100-N)
inline constexpr int kMsgStopQuestion = 8132;     // batch mode: Yes 99, No 98
inline constexpr int kTextHelpCompilerFails = 8241;
inline constexpr int kMsgSucceededWithoutHelp = 8242;
inline constexpr int kMsgFileOperationFailed = 8243;
inline constexpr int kMsgLauncherFailed = 8244;
inline constexpr int kMsgToolFailed = 8245;
inline constexpr int kMsgBuildNotStarted = 8246;  // a file the make needs was not written
inline constexpr int kTextHelpCache = 8016;
inline constexpr int kTextHelpRefresh = 8017;
inline constexpr int kTextStopButton = 8107;
inline constexpr int kTextApplicationHeading = 8108;
inline constexpr int kTextBuildTitle = kMsgTagBase;  // the build title; message tags name it
inline constexpr int kTextJavaTarget = 8120;
inline constexpr int kTextDefaultTarget = 8121;
inline constexpr int kTextWinTarget = 8122;
inline constexpr int kTextBuilderName = 15000;
inline constexpr int kMsgTempDirExists = 8007;      // Yes/No: use the existing _TMP_
inline constexpr int kMsgNoProgramSource = 8009;
inline constexpr int kMsgBuildRunning = 8240;
inline constexpr int kMsgSharedTestDirBad = 8260;  // Yes/No: build without it
inline constexpr int kMsgAppletDirBad = 8261;      // Yes/No: build without it

// The text of a number; empty for a number that has none.
std::string builderText(int number);

// The text 8001, the project title, a line feed, the text of `number` with
// `insert` in place of its "%1", and its tag "(8100-N)".
std::string composeMessage(const std::string& projectTitle, int number, const std::string& insert = "");

}  // namespace appbuilder
