#include "infoform.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "common/file_names.h"
#include "window/toolkit/dialog_font.h"
#include "window/toolkit/window_decorations.h"
#include "window/presentation/help_launcher.h"
#include "texts/window_texts.h"
#include "window/version.h"

namespace zanbo {

infoform::infoform(QWidget* owner) : QDialog(owner, fixed_dialog_flags()) {
  setObjectName(QStringLiteral("infoform"));
  ask_for_title_bar_only(this);
  setWindowTitle(QString::fromUtf8(texts::about_caption));
  setFixedSize(304, 168);
  // Modal for the main window only: the help window opened with "Справка" has no owner, so it
  // stays usable beside the box.
  setWindowModality(Qt::WindowModal);

  auto* Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setFrameShape(QFrame::Box);
  Frame1->setFrameShadow(QFrame::Sunken);
  Frame1->setGeometry(8, 0, 200, 161);

  // Plain facts of this program: its name, version, licence, year, what it runs on, where help is.
  const QString texts[6] = {
      QString::fromUtf8(texts::program_title),
      QString::fromUtf8(texts::about_version).arg(QLatin1String(program_version)),
      QString::fromUtf8(texts::about_licence),
      QString::fromUtf8(texts::about_year),
      QString::fromUtf8(texts::about_made_with).arg(QString::fromLatin1(qVersion())),
      QString::fromUtf8(texts::about_help_key),
  };
  for (int i = 0; i < 6; ++i) {
    auto* l = new QLabel(texts[i], Frame1);
    l->setObjectName(QStringLiteral("Label1_%1").arg(i));
    l->setTextFormat(Qt::PlainText);  // an "&" shows as itself
    l->setFont(label_font());
    l->adjustSize();
    if (i == 0) l->resize(std::max(168, l->width()), 16);
    if (i == 1) l->resize(std::max(66, l->width()), 16);
    l->move((Frame1->width() - l->width()) / 2, 16 + 24 * i);
  }

  const char* captions[2] = {texts::ok_button, texts::help_button};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(captions[i]), this);
    b->setObjectName(QStringLiteral("Command1_%1").arg(i));
    b->setGeometry(216, 8 + 32 * i, 80, 25);
    // Enter presses the button that has the focus; with the focus elsewhere, OK.
    b->setAutoDefault(true);
    connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    if (i == 0) {
      b->setDefault(true);
      b->setFocus();
    }
  }
  if (owner != nullptr) move(owner->geometry().center() - rect().center());
}

void infoform::Command1_Click(int Index) {
  if (Index == 0) {
    accept();
  } else if (Index == 1) {
    show_help(QString::fromLatin1(help_document_name));
  }
}

}  // namespace zanbo
