// The copy of a project's Java bean archives into the run-time beans
// directory ("TOLQARUNDIR" + "/beans"), for the run time to find them.
#pragma once

#include <string>
#include <vector>

namespace kapedesign {

// The archives of the list (one path a line, the last line with or without
// its line feed) that are not in the beans directory already (compared in
// any letter case), each copied there under its own file name. Without a
// run-time directory nothing is copied: the archives never go to the root.
// The archives copied.
std::vector<std::string> copyBeanArchives(const std::string& jarList, const std::string& runDirectory);

// The archives of the process's bean centre, when it runs, into the beans
// directory of "TOLQARUNDIR".
void copyProjectBeanArchives();

// With no bean left in the running bean centre after a save, the project's
// serialised beans (stub + "_ser.jar", in the project directory and its
// "rt_java") go, so that the project opens without a Java machine again.
void removeUnusedSerializedBeans(const std::string& directory, const std::string& stub);

// With a Java machine on the path and the designer's archive in the
// product directory, the bean centre started on the beans directory of the
// product (productDir + "/beans"); a centre that cannot start leaves the
// designer without beans.
void startBeanCenter(const std::string& productDir);

// The bean centre follows the project: it closes the old one, takes the new
// project's folder and stub (starting the centre when it has not started and
// can start, as for startBeanCenter with "TOLQADIR"), takes them and reads
// the beans stored beside an opened project (so that its bean parts get
// their stored beans, and a save keeps them), or saves its beans.
// Nothing happens without a Java machine on the path; closing and saving
// need a centre that runs; a failure of the centre is its own to tell.
enum class BeanStep { CloseProject, SetProject, OpenProject, Save };
void followBeanProject(BeanStep step, const std::string& directory = {}, const std::string& stub = {});

// The OCX centre follows the project in design mode: it takes the project's
// folder and stub and reads its storage "<stub>.VCX" anew (none yet: the
// first OCX part starts one, and a project without OCX parts writes none),
// or writes the storage where it is or under a new folder and stub. The
// failure's text, empty on success.
enum class OcxStep { SetProject, Save, SaveAs };
std::string followOcxProject(OcxStep step, const std::string& directory = {}, const std::string& stub = {});

}  // namespace kapedesign
