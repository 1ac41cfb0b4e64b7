// The Java side of a build for the Java target: the compiler command from
// the options, the applet class source, the development kit's programs first
// on PATH, the class path of the build, and the compiled classes and the
// serialized archive among the results.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include "gui/appbuilder/buildsettings.h"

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

}  // namespace appbuilder
