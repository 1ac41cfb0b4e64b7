// The base library's stand-in: the product information box, and the host
// command window running a command on the stand-in host with its messages.
#include "workbench/projectdesk/hostbase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"
#include "standins/host/tests/servedhost.h"

namespace {

TEST(HostBaseLogo, ProductInformationNamesTheVersionAndTheLogoShowsNothing) {
  std::vector<IMessageBoxRequest> asked;
  setMessageBoxAnswer([&](const IMessageBoxRequest& r) {
    asked.push_back(r);
    return IMessageBox::ok;
  });
  EXPECT_EQ(QreLogo(0, 0, "V3R1M0"), 0);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(QreLogo(1, 0, "V3R1M0"), 0);
  setMessageBoxAnswer(nullptr);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title.str(), "Product information");
  EXPECT_NE(asked[0].text.str().find("V3R1M0"), std::string::npos);
}

class HostCommandWindow : public hosttest::ServedHostTest {
protected:
  HostCommandWindow() : ServedHostTest("CMDSRV", "hostbase") {}
};

QWidget* commandWindow() {
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == "hostCommandWindow") return w;
  return nullptr;
}

// Waits, running the events, until the output holds `text` (at most 20 s).
bool waitForOutput(QPlainTextEdit* output, const std::string& text) {
  for (int i = 0; i < 400; ++i) {
    QApplication::processEvents();
    if (output->toPlainText().toStdString().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST_F(HostCommandWindow, ACommandRunsOnTheServerAndItsMessagesShow) {
  IFrameWindow main("Main window", 7);
  main.show();
  EXPECT_EQ(QreCmdWindow(1), 0);
  QWidget* window = commandWindow();
  ASSERT_TRUE(window);
  EXPECT_EQ(QreCmdWindow(1), 0);  // the same window again
  EXPECT_EQ(commandWindow(), window);
  auto* server = window->findChild<QLineEdit*>("server");
  auto* command = window->findChild<QLineEdit*>("command");
  auto* run = window->findChild<QPushButton*>("run");
  auto* output = window->findChild<QPlainTextEdit*>("output");
  ASSERT_TRUE(server && command && run && output);
  server->setText("CMDSRV");
  command->setText("CRTLIB LIB(NEWLIB)");
  run->click();
  EXPECT_TRUE(waitForOutput(output, "CPC2102")) << output->toPlainText().toStdString();
  EXPECT_TRUE(std::filesystem::is_directory(hostRoot_.path() / "NEWLIB"));
  // A command that fails shows its message too.
  command->setText("CRTLIB LIB(NEWLIB)");
  ASSERT_TRUE(run->isEnabled());
  run->click();
  EXPECT_TRUE(waitForOutput(output, "CPF2111")) << output->toPlainText().toStdString();
  for (int i = 0; i < 100 && !run->isEnabled(); ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const std::filesystem::path png = hostRoot_.path() / "hostbase-command.png";
  ASSERT_TRUE(window->grab().save(QString::fromStdString(png.string())));
  if (const char* keep = std::getenv("WORKBENCH_PNG_DIR"))
    std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                               std::filesystem::copy_options::overwrite_existing);
  // Left the last window shown, it goes with the program's window.
  EXPECT_TRUE(window->isVisible());
  main.close();
  IApplication::current().dispatchEventsFor(100);
  EXPECT_FALSE(window->isVisible());
}

}  // namespace
