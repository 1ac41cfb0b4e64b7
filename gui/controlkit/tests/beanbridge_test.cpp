// The bean bridge on the installed JDK: a bean archive that the test builds
// with javac and jar is created, sized, described, saved, restored and
// deleted through the Java centre; a Java exception fails its call alone.
// One machine serves the whole process, so the test before it starts is
// the first of the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui/controlkit/components/beancenter.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/testsupport/testsupport.h"

using namespace controlkit;
namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::vector<std::string> split(const IString& text) {
  std::vector<std::string> parts;
  std::istringstream in{std::string(text.c_str())};
  for (std::string line; std::getline(in, line);) parts.push_back(line);
  return parts;
}

// demo/Lamp: two properties, a listener event, and a size that refuses
// negative widths by throwing.
void buildLampArchive(const fs::path& work, const fs::path& jar) {
  fs::create_directories(work / "src/demo");
  std::ofstream(work / "src/demo/Lamp.java") << R"(package demo;
import java.beans.PropertyChangeListener;
import java.beans.PropertyChangeSupport;
public class Lamp implements java.io.Serializable {
  private final PropertyChangeSupport changes = new PropertyChangeSupport(this);
  private int brightness = 50;
  private String label = "lamp";
  private int width, height;
  public int getBrightness() { return brightness; }
  public void setBrightness(int b) { changes.firePropertyChange("brightness", brightness, brightness = b); }
  public String getLabel() { return label; }
  public void setLabel(String l) { label = l; }
  public void setSize(int w, int h) {
    if (w < 0) throw new IllegalArgumentException("negative width " + w);
    width = w; height = h;
  }
  public void toggle() { brightness = 100 - brightness; }
  public void addPropertyChangeListener(PropertyChangeListener l) { changes.addPropertyChangeListener(l); }
  public void removePropertyChangeListener(PropertyChangeListener l) { changes.removePropertyChangeListener(l); }
}
)";
  std::ofstream(work / "manifest.txt") << "Manifest-Version: 1.0\n\nName: demo/Lamp.class\nJava-Bean: True\n";
  fs::create_directories(work / "classes");
  const std::string javac = std::string(JAVAC_PROGRAM) + " --release 17 -d " + quoted(work / "classes") + " " +
                            quoted(work / "src/demo/Lamp.java");
  ASSERT_EQ(std::system(javac.c_str()), 0) << javac;
  const std::string jarCommand = std::string(JAR_PROGRAM) + " cfm " + quoted(jar) + " " + quoted(work / "manifest.txt") +
                                 " -C " + quoted(work / "classes") + " demo";
  ASSERT_EQ(std::system(jarCommand.c_str()), 0) << jarCommand;
}

TEST(BeanBridge, BeforeTheMachineStartsEveryCallSaysSo) {
  BeanCenter* center = BeanCenter::getBeanCenter();
  ASSERT_FALSE(center->isInitialized());
  EXPECT_EQ(std::string(center->projectName().c_str()), "beancnr");
  const std::function<void()> calls[] = {
      [&] { center->getNumberOfBeans(); }, [&] { center->showBean(1, 1); }, [&] { center->save(); },
      [&] { center->getJarList(); },       [&] { center->setBeanSize(1, 2, 3); }, [&] { center->deleteStorage(1); }};
  for (const auto& call : calls) {
    try {
      call();
      ADD_FAILURE() << "a call went through without a machine";
    } catch (const ABeanException& e) {
      EXPECT_NE(std::string(e.what()).find("no Java virtual machine is running"), std::string::npos);
    }
  }
}

TEST(BeanBridge, ClassPathsAndTheMachineLibrary) {
  struct Case { const char* given; const char* passed; } cases[] = {
      {"C:\\beans\\lamp.jar", "C:\\\\beans\\\\lamp.jar"}, {"/opt/beans/lamp.jar", "/opt/beans/lamp.jar"}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(doubledBackslashes(c.given), c.passed);
  const char* before = std::getenv("JAVA_HOME");
  const std::string saved = before ? before : "";
  setenv("JAVA_HOME", "/opt/jdk", 1);
  EXPECT_EQ(jvmLibraryPath(), "/opt/jdk/lib/server/libjvm.so");
  unsetenv("JAVA_HOME");
  EXPECT_EQ(jvmLibraryPath(), "/usr/lib/jvm/default-java/lib/server/libjvm.so");
  if (before) setenv("JAVA_HOME", saved.c_str(), 1);
}

TEST(BeanBridge, BeansAreMadeDescribedSizedSavedAndRestored) {
  testsupport::TempDir dir("beans");
  const fs::path beans = dir.path() / "beans", jar = beans / "lamp.jar";
  fs::create_directories(beans);
  buildLampArchive(dir.path() / "work", jar);
  // A class path far longer than any fixed buffer, the centre's archive last.
  std::string classPath;
  for (int i = 0; i < 120; ++i) classPath += (dir.path() / ("missing" + std::to_string(i))).string() + ":";
  ASSERT_GT(classPath.size(), 2048u);
  setenv("CLASSPATH", (classPath + BEANCENTER_JAR).c_str(), 1);

  BeanCenter* center = BeanCenter::getBeanCenter();
  center->setBeansDir(IString(beans.string()));
  ASSERT_TRUE(center->isInitialized());
  EXPECT_EQ(center->getNumberOfBeans(), 0);
  EXPECT_EQ(std::string(center->getJarList().c_str()), jar.string());
  {
    BeanPart lamp(7);
    EXPECT_EQ(std::string(lamp.getJarname().c_str()), jar.string());
    const auto properties = split(lamp.getPropertyNames()), events = split(lamp.getEventNames()),
               methods = split(lamp.getMethodNames());
    EXPECT_EQ(properties, (std::vector<std::string>{"brightness", "label"}));
    EXPECT_EQ(events, (std::vector<std::string>{"propertyChange"}));
    EXPECT_NE(std::find(methods.begin(), methods.end(), "toggle"), methods.end());
    EXPECT_EQ(lamp.getBeanPropertyCount(), 2);
    EXPECT_EQ(lamp.getBeanEventCount(), 1);
    EXPECT_EQ(lamp.getBeanMethodCount(), int(methods.size()));
    lamp.showBean(1);
  }  // the part hides its bean and leaves it
  EXPECT_EQ(center->getNumberOfBeans(), 1);
  {
    // The designer's control makes the bean of its id and leaves it behind.
    IFrameWindow frame(IString("beans"), 1);
    controlkit::ABeanPart part(8, &frame, &frame, 1, IRectangle(10, 10, 42, 42));
    EXPECT_EQ(part.bean().number(), 8u);
    EXPECT_EQ(std::string(part.bean().getJarname().c_str()), jar.string());
    EXPECT_EQ(center->getNumberOfBeans(), 2);
  }
  EXPECT_EQ(center->getNumberOfBeans(), 2);
  center->deleteBean(8);
  EXPECT_EQ(center->getNumberOfBeans(), 1);
  center->setBeanSize(7, 40, 20);
  // The bean's own exception fails that call and leaves the bridge working.
  EXPECT_THROW(center->setBeanSize(7, -1, 20), ABeanException);
  EXPECT_EQ(center->getNumberOfBeans(), 1);
  EXPECT_THROW(center->getJarname(99), ABeanException);  // no such bean
  EXPECT_EQ(center->getBeanPropertyCount(7), 2);

  center->setProjectInfo(IString(dir.path().string()), IString("Shop"));
  EXPECT_EQ(std::string(center->projectName().c_str()), "Shop");
  center->save();
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "Shop.beans" / "7.xml"));
  center->closeProject();
  EXPECT_EQ(center->getNumberOfBeans(), 0);
  center->restore();
  EXPECT_EQ(center->getNumberOfBeans(), 1);
  EXPECT_EQ(std::string(center->getJarname(7).c_str()), jar.string());
  EXPECT_EQ(center->createBean(7), 7);  // the restored bean is kept
  center->deleteStorage(7);
  EXPECT_EQ(center->getNumberOfBeans(), 0);
  EXPECT_FALSE(fs::exists(dir.path() / "Shop.beans" / "7.xml"));

  // No bean class to make one from: -1 from Java, refused here.
  fs::create_directories(dir.path() / "empty");
  center->setBeansDir(IString((dir.path() / "empty").string()));
  EXPECT_THROW(center->createBean(3), ABeanException);
  EXPECT_EQ(center->getNumberOfBeans(), 0);
}

}  // namespace
