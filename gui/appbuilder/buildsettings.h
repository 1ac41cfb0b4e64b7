// What the builder's start settles once and every later step reads: the
// process settings, the project's values and the result code that becomes
// the program's exit code. One object per build.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace appbuilder {

enum class TargetKind { Win32, Win, Java };

struct BuildSettings {
  // Settings of the run.
  TargetKind target = TargetKind::Win32;
  bool batch = false;                // "/B": no message is shown, nothing is asked
  bool critical = false;             // "/CRIT": a failed build ends with 100
  bool helpCompilerMissing = false;  // cleared when no help is built
  bool nonGui = false;
  bool application = false;
  std::string projectTitle;
  std::filesystem::path productDir;  // TOLQADIR
  // The directory of the applet page templates (MACROS/): TOLQADIR or
  // VARNODIR, as the builder's module code chooses.
  std::filesystem::path templateDir;
  std::filesystem::path runtimeDir;  // TOLQARUNDIR: its system/ holds the template
  std::filesystem::path sharedTestDir;
  std::filesystem::path userTestDir;
  std::string userBuildCommand;
  std::string javaCompiler = "javac";
  std::filesystem::path appletDir;   // "/APPLETDIR": where the applet is published

  // Values of the project.
  std::string projectArgument;       // the project file as given
  // The project file's absolute path, taken where the builder was started
  // (the build runs in the project directory); empty: the argument is.
  std::filesystem::path projectPath;
  std::filesystem::path projectDir;  // the current directory of the build
  std::string fileStub;              // base name of the project's files
  std::filesystem::path targetDir;   // RT_WIN32, RT_WIN or RT_JAVA in the project
  std::string options;               // the build options text, after the start's edits
  std::string helpTitle;
  std::string messageFile;
  bool noMessageId = false;          // "/NOMSGID" was given (and removed from options)
  bool helpRefresh = false;          // "/HCR"
  bool helpCache = false;            // "/HCU"
  std::string helpCacheDir;          // the /HCDIR value when "/HCU" was given

  // The exit code of the program.
  int resultCode = 0;

  bool windowsTarget() const { return target != TargetKind::Java; }
  std::filesystem::path tempDir() const { return projectDir / "_TMP_"; }
  // projectDir / (fileStub + extension)
  std::filesystem::path projectFile(const std::string& extension) const {
    return projectDir / (fileStub + extension);
  }
};

// The regular file of `directory` named `name`, else the first (in name
// order) whose name differs only in letter case: the designer and the
// compilers write a project's extensions in either case, and a user may
// rename them. Nothing when there is none.
std::optional<std::filesystem::path> fileInAnyCase(const std::filesystem::path& directory, const std::string& name);

// The project's file stub + `extension` as fileInAnyCase finds it in the
// project directory, else by its exact name (settings.projectFile).
std::filesystem::path projectFileInAnyCase(const BuildSettings& settings, const std::string& extension);

// The stub in upper case, as the targets and the makefile name it.
std::string upperStub(const BuildSettings& settings);

// The name of the build block: "TOLQABUILD_" and the project argument with
// every backslash turned into a forward slash.
std::string buildBlockName(const std::string& projectArgument);

}  // namespace appbuilder
