// The Java side of a build for the Java target: the compiler command from
// the options, the applet class source, the development kit's programs first
// on PATH, the class path of the build, and the compiled classes and the
// serialized archive among the results.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include "gui/appbuilder/buildsettings.h"
#include "gui/appbuilder/completion.h"

namespace appbuilder {

// The text between the first two quotation marks behind "/JC", or `current`
// when the options have no quoted "/JC" value.
std::string javaCompilerCommand(const std::string& options, const std::string& current);

// The kit's home from the registry (the machine's "SOFTWARE\Vantrel\Java
// Development Kit\1.2", else the "JavaSoft" key, value "JavaHome").
std::optional<std::filesystem::path> javaDevelopmentKit();

// Before the make: the compiler command, STUBApplet.java written in the
// project directory, and the kit's bin folder put in front of PATH. Throws
// plat::Error when the applet source cannot be written.
void prepareJavaBuild(BuildSettings& settings);

// The run time's java/plenvo.jar, the earlier class path when it is set and
// shorter than 2,048 characters, and every ".jar" (any case) of the run
// time's beans folder, joined by ":".
std::string javaClassPath(const BuildSettings& settings, const std::string& earlier);

// A file the product installs: `inProduct` under the product directory when
// it is set, else the installation's file named as in the staged tree.
std::filesystem::path productFile(const BuildSettings& settings, const std::filesystem::path& inProduct,
                                  const std::filesystem::path& staged);
// A template of the applet pages: `name` under the template directory's
// MACROS when that is set, else the installation's system/macros.
std::filesystem::path templateFile(const BuildSettings& settings, const std::string& name);

struct WindowSize {
  std::string width = "300";
  std::string height = "300";
};

// The size of the first frame window in part definitions: behind the line
// that names "KAPESFrameWindow", the line part from " 600 " on; its fifth
// and sixth words when they are digits.
WindowSize appletWindowSize(const std::string& definitions);

// After the delivery: the applet page stub.htm (an existing one gets the
// window size, the applet class and "not embedded"; a new one is made from
// MACROS/HTMTEM.HTM of the product, an empty one when it is missing),
// stub_applet.htm once from MACROS/APPLET.HTM, and, when the applet
// directory is one the build can write, both pages, the applet run-time
// archive, the pictures and media and the application's archives published
// there with the target directory's other files packed into stub.jar by the
// jar tool. Each failure is reported; none changes the build's result code.
void makeAppletPages(BuildSettings& settings, CompletionUi& ui, const CompletionTools& tools);

}  // namespace appbuilder
