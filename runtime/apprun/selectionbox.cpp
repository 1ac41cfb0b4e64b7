// The selection box dialog, laid out in line units of twice the font's
// character height: the prompt area four units high, the two information
// lines, one radio button per item and the push button half a unit below.
#include "runtime/apprun/selectionbox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>

namespace apprun {

namespace {

constexpr int kMargin = 10;

// Read once a process and kept.
QSize screenSize() {
  static const QSize size = [] {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
  }();
  return size;
}

void place(QWidget* w, int id, int x, int y, int width, int height) {
  w->setObjectName(QString::number(id));
  w->setGeometry(x, y, width, height);
}

// Selection boxes open now (one shown from a subroutine of another's loop
// counts too).
int boxesShown = 0;

}  // namespace

bool isSelectionBoxShown() { return boxesShown > 0; }

std::int32_t showSelectionBox(const SelectionBoxData& data, QWidget* owner) {
  QDialog frame(owner);
  frame.setObjectName("1000");
  frame.setWindowTitle(QString::fromStdString(data.title));
  const QFontMetrics metrics(frame.font());
  const int unit = 2 * metrics.height();
  const QSize screen = screenSize();
  const int startWidth = screen.width() * 3 / 4;
  int y = kMargin;

  auto* prompt = new QPlainTextEdit(&frame);
  prompt->setReadOnly(true);
  // Every "\n"-separated piece a line, empty ones at either end included.
  prompt->setPlainText(QString::fromStdString(data.prompt));
  place(prompt, kSelectionPromptId, kMargin, y, startWidth, 4 * unit);
  y += 4 * unit;

  int width = startWidth;
  const std::pair<int, const std::string*> lines[] = {{kSelectionFirstInfoId, &data.firstInformation},
                                                      {kSelectionSecondInfoId, &data.secondInformation}};
  for (const auto& [id, text] : lines) {
    auto* label = new QLabel(QString::fromStdString(*text), &frame);
    place(label, id, kMargin, y, startWidth, unit);
    width = std::max(width, metrics.horizontalAdvance(label->text()) + 50);
    y += unit;
  }

  std::int32_t answer = 0;
  auto* group = new QButtonGroup(&frame);
  for (std::size_t i = 0; i < data.items.size(); ++i) {
    auto* item = new QRadioButton(QString::fromStdString(data.items[i]), &frame);
    const int id = kSelectionFirstItemId + static_cast<int>(i);
    // As wide as it shows: a radio button takes clicks on its mark and text only.
    const int itemWidth = metrics.horizontalAdvance(item->text()) + 50;
    place(item, id, kMargin, y, itemWidth, unit);
    group->addButton(item, id);
    width = std::max(width, itemWidth);
    if (i == 0) item->setChecked(true);
    y += unit;
  }
  QObject::connect(group, &QButtonGroup::idToggled, &frame, [&answer](int id, bool checked) {
    if (checked) answer = id - kSelectionFirstItemId;
  });

  y += unit / 2;
  auto* button = new QPushButton(QString::fromStdString(data.buttonText), &frame);
  const int buttonWidth = metrics.horizontalAdvance(button->text()) + 40;
  place(button, kSelectionButtonId, kMargin, y, buttonWidth, unit);
  QObject::connect(button, &QPushButton::clicked, &frame, &QDialog::accept);
  width = std::max(width, buttonWidth + 2 * kMargin);

  const int height = std::min(static_cast<int>(data.items.size() + 8) * unit + 50, screen.height());
  width = std::min(width + 50, screen.width());
  frame.resize(width, height);
  frame.move((screen.width() - width) / 2, (screen.height() - height) / 2);
  ++boxesShown;
  frame.exec();
  --boxesShown;
  return answer;
}

}  // namespace apprun
