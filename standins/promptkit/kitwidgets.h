// Inside of the prompt controls: the Qt widgets behind a control, and the
// helpers the control files share.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <vector>

#include "comm/hostquery/promptkit.h"
#include "platform/classlib/gui/icombolimit.h"

namespace promptkit {

inline QString toQ(const IString& s) { return QString::fromLocal8Bit(s.c_str()); }
inline IString fromQ(const QString& s) { return IString(s.toLocal8Bit().toStdString()); }
inline IString trimmed(IString s) { return s.strip(); }

inline QWidget* makeComposite(QWidget* container) {
  auto* w = new QWidget(container);
  auto* grid = new QGridLayout(w);
  grid->setContentsMargins(0, 2, 0, 2);
  grid->setHorizontalSpacing(8);
  // Labels of every control line up: one column width for all of them.
  grid->setColumnMinimumWidth(0, 170);
  return w;
}

inline QComboBox* makeCombo(QWidget* parent, MrwValueList values, uint32_t maxLength) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  for (MrwValueList v = values; v && *v; ++v) box->addItem(QString::fromLocal8Bit(*v));
  limitTypedText(box, maxLength);
  box->setMinimumContentsLength(int(maxLength ? std::min<uint32_t>(maxLength, 24) : 12));
  return box;
}

// The value window stands at the left of its cell of the grid, at its own
// width; the grid's spare room goes behind the control's windows.
void keepWidth(QGridLayout* grid, QWidget* widget);

// A box starts at the command's default when its list offers it, else at
// its first value.
inline void selectDefault(QComboBox* box) {
  const int i = box->findText(QString::fromLocal8Bit(kCommandDefault));
  if (i >= 0)
    box->setCurrentIndex(i);
  else if (box->count())
    box->setCurrentIndex(0);
}

}  // namespace promptkit

using promptkit::makeCombo;
using promptkit::makeComposite;
using promptkit::selectDefault;
using promptkit::trimmed;

struct UIparm::Widgets {
  QWidget* root = nullptr;
  QGridLayout* grid = nullptr;
  QComboBox* combo1 = nullptr;
  QComboBox* combo2 = nullptr;
  std::vector<QCheckBox*> checks;
  std::vector<QComboBox*> combos;  // of the check lists
  QListWidget* list = nullptr;
  // The value windows (entry fields and combination boxes), in order.
  std::vector<QWidget*> fields;
  std::vector<bool> marked;
  QLabel* label2 = nullptr;  // a second label beside the first
  QPlainTextEdit* textArea = nullptr;  // of a multi-line edit
};
