// Bean archives into the run-time beans directory.
#include "gui/kapedesign/base/beans.h"

#include <algorithm>
#include <filesystem>

#include "gui/controlkit/components/beancenter.h"
#include "gui/kapedesign/base/classpath.h"
#include "gui/controlkit/components/ocxpart.h"
#include "gui/partcanvas/designutil.h"

namespace kapedesign {

namespace {

std::string beanLowerCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

std::vector<std::string> copyBeanArchives(const std::string& jarList, const std::string& runDirectory) {
  std::vector<std::string> copied;
  if (jarList.empty() || runDirectory.empty()) return copied;
  const std::filesystem::path beans = std::filesystem::path(runDirectory) / "beans";
  std::error_code ec;
  std::filesystem::create_directories(beans, ec);
  // One archive a line; text after the last line feed is not an entry.
  for (std::size_t start = 0, end; (end = jarList.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string path = jarList.substr(start, end - start);
    if (!path.empty() && path.back() == '\r') path.pop_back();
    if (path.empty()) continue;
    const std::filesystem::path archive(path);
    if (beanLowerCased(archive.parent_path().lexically_normal().string()) == beanLowerCased(beans.lexically_normal().string()))
      continue;
    if (!std::filesystem::exists(archive, ec)) continue;
    const std::string target = (beans / archive.filename()).string();
    if (NylGlobal::copyFile(path, target, nullptr, 0, 0, 1)) copied.push_back(target);
  }
  return copied;
}

void copyProjectBeanArchives() {
  controlkit::BeanCenter* center = controlkit::BeanCenter::getBeanCenter();
  if (!center || !center->isInitialized()) return;
  copyBeanArchives(center->getJarList().str(), NylGlobal::getenv("TOLQARUNDIR"));
}

void removeUnusedSerializedBeans(const std::string& directory, const std::string& stub) {
  controlkit::BeanCenter* center = controlkit::BeanCenter::getBeanCenter();
  if (!center || !center->isInitialized() || center->getNumberOfBeans() != 0) return;
  std::error_code ec;
  std::filesystem::remove(std::filesystem::path(directory) / (stub + "_ser.jar"), ec);
  std::filesystem::remove(std::filesystem::path(directory) / "rt_java" / (stub + "_ser.jar"), ec);
}

namespace {

// A Java machine is on the path and the designer's archive, which holds the
// centre's class, is there: without it no machine is started for nothing.
bool beanCenterCanStart(const std::string& productDir) {
  std::error_code error;
  return NylGlobal::b_JVMInPath && std::filesystem::is_regular_file(designerArchive(productDir), error);
}

}  // namespace

void startBeanCenter(const std::string& productDir) {
  if (!beanCenterCanStart(productDir)) return;
  try {
    controlkit::BeanCenter::getBeanCenter()->setBeansDir(IString((productDir + "/beans").c_str()));
  } catch (const controlkit::ABeanException&) {
  }
}

void followBeanProject(BeanStep step, const std::string& directory, const std::string& stub) {
  if (!NylGlobal::b_JVMInPath) return;
  controlkit::BeanCenter* center = controlkit::BeanCenter::getBeanCenter();
  if (!center) return;
  // Only a new project starts a centre that has not started.
  const bool newProject = step == BeanStep::SetProject || step == BeanStep::OpenProject;
  if (!center->isInitialized() && (!newProject || !beanCenterCanStart(NylGlobal::getenv("TOLQADIR")))) return;
  try {
    switch (step) {
      case BeanStep::CloseProject: center->closeProject(); break;
      case BeanStep::SetProject: center->setProjectInfo(IString(directory.c_str()), IString(stub.c_str())); break;
      case BeanStep::OpenProject:
        center->setProjectInfo(IString(directory.c_str()), IString(stub.c_str()));
        center->restore();
        break;
      case BeanStep::Save: center->save(); break;
    }
  } catch (const std::exception&) {
  }
}

std::string followOcxProject(OcxStep step, const std::string& directory, const std::string& stub) {
  controlkit::OCXCenter& center = *controlkit::OCXCenter::getOCXCenter();
  const IString folder(directory.c_str()), name(stub.c_str());
  try {
    if (step == OcxStep::SetProject) {
      // The earlier project's storage goes; a project with a storage file
      // reads it now (so that Save As takes it along), a project without
      // one starts its storage with its first OCX part.
      center.closeProject();
      center.setProjectInfo(folder, name, 1);
      if (!center.isNewProject()) center.openStorage();
    } else if (step == OcxStep::Save) {
      center.save();
    } else {
      center.saveAs(folder, name);
    }
  } catch (const controlkit::AOCXException& e) {
    return e.what();
  }
  return {};
}

}  // namespace kapedesign
