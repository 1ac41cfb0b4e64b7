// The design-time windows the part control library draws with its own
// controls: entry field, static text, subfile grid, container, image and
// media panel.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <filesystem>
#include "gui/controlkit/subfile/acontainer.h"
#include "gui/controlkit/media/amediapanel.h"
#include "gui/controlkit/media/designcontainer.h"
#include "gui/partmodel/builder/kitwindows.h"
#include "gui/partmodel/parts/containerpart.h"
#include "gui/partmodel/tests/partfixtures.h"
#include "platform/testsupport/buildpath.h"
#include "platform/testsupport/scriptrun.h"
#include "platform/testsupport/testsupport.h"

using namespace parttest;

namespace {

// A frame with a canvas holding the parts, built live.
struct KitDesign {
  KitDesign() : doc(newDocument()), frame(newPart<PContainerWindow>("KAPESFrameWindow", 1)) {
    frame->_set_p_GUIDO(env(), asGUIDO(doc));
    frame->setSize(env(), 420, 300);
    canvas = newPart<PContainerWindow>("KAPESCanvas", 2, frame.get());
    canvas->setPosition(env(), 0, 0);
    canvas->setSize(env(), 420, 300);
    canvas->_set_ul_TolqaStyles(env(), canvas->_get_ul_TolqaStyles(env()) | 0x80);
  }
  PWindow* add(const char* cls, unsigned long id, long left, long bottom, PWindow* parent = nullptr) {
    PWindow* p = newPart(cls, id, parent ? parent : canvas);
    p->setPosition(env(), left, bottom);
    return p;
  }
  TestDocument* doc;
  PartPtr<PContainerWindow> frame;
  PContainerWindow* canvas = nullptr;
};

}  // namespace

TEST(KitWindows, EntryStaticSubfileImageAndMediaPanelAreTheLibrarysControls) {
  ensureApplication();
  KitDesign d;
  auto* ef = dynamic_cast<PFormatEntryWindow*>(d.add("KAPESEntryField", 10, 10, 250));
  ef->_set_s_Text(env(), "ACME");
  ef->_set_us_DataLength(env(), 12);
  auto* st = dynamic_cast<PTextWindow*>(d.add("KAPESStaticText", 11, 150, 250));
  st->_set_s_Text(env(), "Customer");
  PWindow* subfile = d.add("KAPESSubfile", 12, 10, 90);
  subfile->setSize(env(), 260, 120);
  unsigned long columnId = 20;
  for (const char* heading : {"Number", "Name"}) {
    auto* column = dynamic_cast<PFormatEntryWindow*>(newPart("KAPESSubfileEntryField", ++columnId, subfile));
    column->_set_s_Text(env(), heading);
    column->_set_us_DataLength(env(), 8);  // as wide as eight characters
  }
  auto* media = dynamic_cast<KAPESMediaPanel*>(d.add("KAPESMediaPanel", 14, 10, 10));
  media->setSize(env(), 300, 60);
  media->_set_ul_MPButtons(env(), controlkit::AMediaPanel::playButton | controlkit::AMediaPanel::stopButton);
  PWindow* image = d.add("KAPESImage", 15, 300, 100);
  image->setSize(env(), 100, 100);
  d.frame->restorePWindow(env(), nullptr, -1);

  QWidget* efLive = ef->get_pIWindow(env());
  ASSERT_NE(efLive, nullptr);
  auto* line = efLive->findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr) << "the entry field's own edit control";
  EXPECT_EQ(line->text(), "ACME");
  EXPECT_EQ(line->maxLength(), 12);
  ASSERT_NE(st->get_pIWindow(env()), nullptr);
  auto* grid = subfile->get_pIWindow(env());
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(media->get_pIWindow(env()), nullptr);
  EXPECT_EQ(media->get_pIWindow(env())->findChildren<QAbstractButton*>().size(),
            static_cast<qsizetype>(controlkit::AMediaPanel::numberOfButtons(media->_get_ul_MPButtons(env()))));
  ASSERT_NE(image->get_pIWindow(env()), nullptr);

  QWidget* live = d.frame->get_pIWindow(env());
  ASSERT_NE(live, nullptr);
  const QImage picture = live->grab().toImage();
  EXPECT_FALSE(picture.isNull());
  testsupport::TempDir dir;
  const auto file = dir.path() / "kitwindows.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));
  testsupport::keepPicture(file, testsupport::buildPath("tests"), "partmodel_kitwindows.png");
  d.frame->deleteIWindow(env());
  EXPECT_EQ(ef->get_pIWindow(env()), nullptr);
}

// The container part shows its columns in the library's container view:
// kinds 1 and 3 as text columns, the others as icon columns; the sample-data
// flag fills it with sample records and takes them away.
TEST(KitWindows, TheContainerShowsItsColumnsAndSampleRecords) {
  ensureApplication();
  KitDesign d;
  auto* container = dynamic_cast<KAPESContainerControl*>(d.add("KAPESContainerControl", 16, 10, 10));
  ASSERT_NE(container, nullptr);
  container->setSize(env(), 300, 120);
  container->makeNewColumn(env(), 3, "Name", 90, 1, 0, -1, false);
  container->makeNewColumn(env(), 4, "missing.ico", 30, 0, 0, -1, false);
  container->makeNewColumn(env(), 1, "City", 80, 1, 0, -1, false);
  container->setTolqaStyles(env(), container->_get_ul_TolqaStyles(env()) | kContainerSampleData);
  d.frame->restorePWindow(env(), nullptr, -1);

  controlkit::AContainer* view = heldContainer(container->get_pIWindow(env()));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->columnKinds(), "TIT");
  ASSERT_EQ(view->numberOfColumns(), 3u);
  EXPECT_EQ(view->columnAt(0)->headingText(), "Name");
  EXPECT_EQ(view->columnAt(1)->dataSource(), IContainerColumn::icons);
  EXPECT_EQ(view->columnWidth(2), 80u);
  ASSERT_EQ(view->objectCount(), 3u);
  EXPECT_EQ(view->allObjects()[0]->iconText(), std::string(kContainerRecordText) + "1");
  // What the designer shows: the headings, the icon column and the records.
  const QImage picture = container->get_pIWindow(env())->grab().toImage();
  ASSERT_FALSE(picture.isNull());
  testsupport::TempDir dir;
  const auto file = dir.path() / "container.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));
  testsupport::keepPicture(file, testsupport::buildPath("tests"), "partmodel_kitwindows_container.png");

  container->setTolqaStyles(env(), container->_get_ul_TolqaStyles(env()) & ~kContainerSampleData);
  EXPECT_EQ(view->objectCount(), 0u);
  container->setTolqaStyles(env(), container->_get_ul_TolqaStyles(env()) | kContainerSampleData);
  EXPECT_EQ(view->objectCount(), 3u);
  d.frame->deleteIWindow(env());
}

// The container's first flag attribute shows the column headings, the
// second its text as a title above the records, with a line under it; the
// records keep the rest of the control.
TEST(KitWindows, TheContainersTitleShowsAsItsAttributesAsk) {
  ensureApplication();
  KitDesign d;
  auto* container = dynamic_cast<KAPESContainerControl*>(d.add("KAPESContainerControl", 16, 10, 10));
  ASSERT_NE(container, nullptr);
  container->setSize(env(), 300, 120);
  container->_set_s_Text(env(), "Orders");
  d.frame->restorePWindow(env(), nullptr, -1);
  QWidget* live = container->get_pIWindow(env());
  controlkit::AContainer* view = heldContainer(live);
  ASSERT_NE(view, nullptr);
  // A new container has both: headings and title.
  const auto title = [live] { return live->findChild<QLabel*>("containertitle"); };
  ASSERT_NE(title(), nullptr);
  EXPECT_TRUE(view->areColumnHeadingsShown());
  EXPECT_TRUE(view->isTitleShown());
  EXPECT_TRUE(view->isTitleSeparatorShown());
  EXPECT_EQ(title()->text(), "Orders");
  EXPECT_GT(view->position().y(), 0) << "the records below the title";
  EXPECT_EQ(view->position().y() + view->size().height(), live->height());

  // The title alone: the text follows, the headings go.
  container->_set_ul_Attributes(env(), partstyle::kContainerFlagB);
  container->setText(env(), "Lines");
  EXPECT_EQ(title()->text(), "Lines");
  EXPECT_TRUE(view->isTitleShown());
  EXPECT_FALSE(view->areColumnHeadingsShown());
  d.frame->deleteIWindow(env());

  // The headings alone: no title shows.
  container->_set_ul_Attributes(env(), partstyle::kContainerFlagA);
  d.frame->restorePWindow(env(), nullptr, -1);
  view = heldContainer(container->get_pIWindow(env()));
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->isTitleShown());
  EXPECT_TRUE(view->areColumnHeadingsShown());
  EXPECT_EQ(view->position().y(), 0);
  d.frame->deleteIWindow(env());
}
