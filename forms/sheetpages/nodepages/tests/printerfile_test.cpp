// The printer file page over a realistic printer file: the spins show the
// file's page size within their ranges, a change is written into the file
// (and its designer comments of the source), and the device buttons write
// the device type.
#include <gtest/gtest.h>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/sheetpages/nodepages/printerfile.h"
#include "forms/sheetpages/kit/gui.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"
#include "forms/sheetpages/nodepages/tests/pagechecks.h"

namespace {


class PrinterPageTest : public DesignTest {
 protected:
  void SetUp() override {
    loadCorpus("prtf/INVOICE.dds", kPrinter);
    node = std::make_unique<FileNode>(file, &log);
    page = std::make_unique<PrinterFilePage>(&frame, node.get());
    page->refreshPage(1025, nullptr);
    pngGui::setMessageSink([this](unsigned code, const std::vector<IString>&) { cleared = cleared || code == 0; });
  }
  void TearDown() override {
    pngGui::setMessageSink(nullptr);
    page.reset();
    node.reset();
    DesignTest::TearDown();
  }
  ChangeLog log;
  IFrameWindow frame{IString("Printer"), 0x1580};
  std::unique_ptr<FileNode> node;
  std::unique_ptr<PrinterFilePage> page;
  bool cleared = false;  // the message area was cleared
};

TEST_F(PrinterPageTest, ThePageSizeAndDeviceAreShownAndWritten) {
  // The file holds no page size yet: the first values show.
  ASSERT_EQ(node->printerPageLength(), 0u);
  EXPECT_EQ(page->lengthSpin().value(), 66);
  EXPECT_EQ(page->widthSpin().value(), 132);
  EXPECT_EQ(page->widthSpin().lower(), 20);
  EXPECT_EQ(page->widthSpin().upper(), 378);
  EXPECT_EQ(page->lengthSpin().upper(), 255);
  EXPECT_EQ(page->lengthSpin().limit(), 3u);
  EXPECT_EQ(page->widthSpin().limit(), 3u);
  EXPECT_EQ(log.ids(), std::vector<unsigned>{});  // showing writes nothing
  EXPECT_EQ(node->printerDevtype() == '2', page->secondDevice().isSelected());

  // A value is written when the spin loses the focus, on Enter and when
  // the spinning ends; the digits typed on the way write nothing. Each of
  // the three clears the message area.
  ISpinButton& length = page->lengthSpin();
  ISpinButton& width = page->widthSpin();
  const struct {
    ISpinButton& spin;
    long value;
    unsigned long message, parameter;
    unsigned long written;
    bool clears;
  } cases[] = {
      {length, 72, IMessageId::killFocus, 0, 72, true},
      {width, 198, IMessageId::keyDown, IKeyboardEvent::newLine, 198, true},
      {width, 5, IMessageId::button1Up, 0, 20, true},  // below the range: the spin holds 20
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    auto stored = [&] { return &c.spin == &length ? node->printerPageLength() : node->printerPageWidth(); };
    const unsigned long before = stored();
    const size_t changes = log.ids().size();
    c.spin.spinTo(c.value / 10);
    c.spin.spinTo(c.value);
    EXPECT_EQ(stored(), before) << "typing writes nothing";
    cleared = false;
    c.spin.sendEvent(c.message, IEventData(static_cast<unsigned long>(c.parameter)), 0);
    EXPECT_EQ(stored(), c.written);
    EXPECT_EQ(log.ids().size(), changes + 1) << "one write";
    EXPECT_EQ(cleared, c.clears);
  }
  // Leaving a spin that shows the file's value writes nothing.
  const size_t changes = log.ids().size();
  length.sendEvent(IMessageId::killFocus, IEventData(0ul), 0);
  EXPECT_EQ(log.ids().size(), changes);

  // A device chosen is written; the message area stays.
  cleared = false;
  page->secondDevice().click();
  EXPECT_EQ(node->printerDevtype(), '2');
  EXPECT_FALSE(cleared);
  // Shown again from the file.
  page->lengthSpin().spinTo(1);
  node->setPrinterPageLength(80);
  page->refreshPage(1025, nullptr);
  EXPECT_EQ(page->lengthSpin().value(), 80);
  EXPECT_TRUE(page->secondDevice().isSelected());
  page->firstDevice().click();
  EXPECT_EQ(node->printerDevtype(), '1');
}

TEST_F(PrinterPageTest, ThePageShowsWholeInItsCanvas) {
  expectShownWhole(frame, page.get(), ISize(460, 200), {&page->lengthSpin(), &page->widthSpin(), &page->secondDevice()},
                   "printerfile.png");
}

}  // namespace
