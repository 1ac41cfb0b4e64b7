// The outside picture and text libraries the designer's parts name: every
// part type's icon and name in "kapectrr", every picture of "KAPNARES", and
// a non-visual part shown at design time with its class's icon.
#include <gtest/gtest.h>

#include <QApplication>

#include <QLabel>
#include <QPixmap>

#include <string>

#include "gui/controlkit/components/nonvisual.h"
#include "gui/controlkit/parttypes.h"
#include "gui/partcanvas/tests/editorfixture.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/classlib/gui/idragitem.h"

namespace {

// Looks up pictures and texts by number in two resource libraries, then checks the picture of a
// timer made in two ways: dropped on the editor and built directly in a frame. pictureOf gives a
// null pixmap both for an id the library lacks and for bytes that do not decode, so the tests need
// only look at the pixmap. Each test builds an EditorFixture before it touches a picture, because
// a QPixmap needs a running Qt application.
QPixmap pictureOf(const IResourceLibrary& library, plat::ResourceType type, unsigned long id) {
  QPixmap picture;
  if (library.hasResource(type, id)) {
    const std::string& bytes = library.resource(type, id);
    picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()));
  }
  return picture;
}

TEST(Pictures, EveryPartTypeHasItsIconAndNameInThePartModelsLibrary) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");  // the application the pictures need
  const IResourceLibrary library("kapectrr");
  for (const controlkit::PartType& row : controlkit::kPartTypes) {
    const auto type = static_cast<unsigned long>(row.type);
    // The skip relies on enum order: a part type numbered at or after TextSpinButton goes
    // unchecked here, even if it is no spin button.
    if (type >= static_cast<unsigned long>(controlkit::ClassEnum::TextSpinButton))
      continue;  // the spin button kinds share the spin button's
    SCOPED_TRACE(std::string(row.className));
    // Icons are numbered 1000 + type and names 2000 + type, so type 7 needs icon 1007 and text
    // 2007.
    const QPixmap icon = pictureOf(library, plat::ResourceType::Icon, 1000 + type);
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(24, 24));
    EXPECT_NO_THROW(library.loadString(2000 + type));
  }
  for (unsigned long text : {3006ul, 3007ul}) EXPECT_NO_THROW(library.loadString(text)) << text;
  for (unsigned long text = 7000; text <= 7025; ++text) EXPECT_NO_THROW(library.loadString(text)) << text;
}

TEST(Pictures, ThePartControlsFindEveryPictureTheyName) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  const IResourceLibrary library(controlkit::kNonVisualPictures);
  std::vector<unsigned long> bitmaps = {1002, 1003, 1007};
  // The two ranges leave out 2010 because that picture is stored as an icon, not a bitmap; it is
  // looked up separately below.
  for (unsigned long id = 2000; id <= 2009; ++id) bitmaps.push_back(id);
  for (unsigned long id = 2011; id <= 2016; ++id) bitmaps.push_back(id);
  for (unsigned long id : bitmaps) EXPECT_FALSE(pictureOf(library, plat::ResourceType::Bitmap, id).isNull()) << id;
  // The column-resize pointer.
  EXPECT_FALSE(pictureOf(library, plat::ResourceType::Icon, 2010).isNull());
}

TEST(Pictures, ANonVisualPartShowsItsClassesIconAtDesignTime) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  ASSERT_TRUE(editor.drop(IDMItem("KAPESTimer", {rendering::kCreatePart}), {200, 150}).accepted());
  QApplication::processEvents();  // the drop is carried out by its posted message
  // The carried-out drop leaves the new part cursored, which is how the test reaches its window.
  // The cast gives null for a window that is not a QLabel.
  auto* box = qobject_cast<QLabel*>(editor.cursoredGlass()->window());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->pixmap().size(), QSize(24, 24));
  EXPECT_EQ(box->toolTip().toStdString(), "Timer");
}

}  // namespace

namespace {

TEST(Pictures, ATimerShowsItsPictureFromThePartControlsLibrary) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  // Declared before the timer, so it is destroyed after the timer that holds on to it.
  IFrameWindow frame(IString("parts"), 1);
  controlkit::ATimer timer(2001, &frame, &frame, 0, IRectangle(10, 10, 42, 42));
  ASSERT_TRUE(timer.hasPicture());
  timer.show(1);
  timer.moveTo(IPoint(50, 60));
  EXPECT_EQ(timer.position(), IPoint(50, 60));
}

}  // namespace
