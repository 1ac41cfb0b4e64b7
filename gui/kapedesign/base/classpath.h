// The Java class path the designer gives itself and the Java machine it
// loads: the designer's archive, the path it was started with, and every
// archive of the beans folder.
#pragma once

#include <string>

namespace kapedesign {

// dir + "/JAVA/plenvo.jar:" + old + ":" and dir + "/beans/" + name + ":"
// for each entry of the beans folder whose name ends, from its last dot
// on and in upper case, in exactly ".JAR" (":" separates the entries of a
// Java class path on this system).
std::string classPathFor(const std::string& productDir, const std::string& oldPath);
// The designer's archive, dir + "/JAVA/plenvo.jar", which holds the bean
// centre's class.
std::string designerArchive(const std::string& productDir);
// Sets CLASSPATH of this process to classPathFor(dir, the current value);
// a value longer than 1023 characters counts as empty.
void extendClassPath(const std::string& productDir);

}  // namespace kapedesign
