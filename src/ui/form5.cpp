/*
 * Builds the Welcome window: two wrapped text labels, three pictures from the icon theme with the
 * style's standard icons as fallback, and Help and Continue buttons. Help runs the given callback
 * and then closes the window; Continue just closes it. It is an ordinary window, and its positions
 * and sizes are given in layout units.
 */
#include "ui/form5.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace tunorama {

namespace {

// Keeps the default family with a sans-serif hint, at 9.75 points.
QFont labelFont() {
  QFont f;
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(9.75);
  return f;
}

QLabel* picture(QWidget* parent, const char* name, const QRect& box, const QString& themeIcon,
                QStyle::StandardPixmap fallback) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(box);
  label->setScaledContents(true);
  // The theme icon is used when the theme has it; otherwise the style's standard pixmap is used,
  // drawn at the box size and stretched to fill it.
  const QIcon icon = QIcon::fromTheme(themeIcon, parent->style()->standardIcon(fallback));
  label->setPixmap(icon.pixmap(box.size()));
  return label;
}

QLabel* text(QWidget* parent, const char* name, const QRect& box, const QString& content) {
  auto* label = new QLabel(content, parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(box);
  label->setFont(labelFont());
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

}  // namespace

const QString& Form5::welcomeText() {
  // Built once on first use and shared by every caller.
  static const QString s = QStringLiteral(
      "Welcome to Tunorama... As you can see, this is the first time you have ever used "
      "Tunorama. We hope you enjoy this FREE software as much as we enjoyed programming it, and "
      "that it might come in handy some day!");
  return s;
}

const QString& Form5::suggestionText() {
  static const QString s = QStringLiteral(
      "We suggest you click help to find out how to use this software, but if you think your are "
      "ready, click continue.");
  return s;
}

Form5::Form5(std::function<void()> showHelp, QWidget* parent)
    : DialogWindow(parent, Kind::Ordinary, QStringLiteral("Welcome to Tunorama"), 2250, 1725, 5820,
                   4815),
      showHelp_(std::move(showHelp)),
      label1_(text(this, "Label1", unitRect(150, 180, 5415, 1125), welcomeText())),
      label2_(text(this, "Label2", unitRect(150, 2820, 5415, 615), suggestionText())),
      command1_(new QPushButton(QStringLiteral("Help"), this)),
      command2_(new QPushButton(QStringLiteral("Continue"), this)) {
  // The pictures are owned by the window as children and need no member. Their left edges at 720,
  // 2250 and 3720 sit 1500 units apart, and each is 1410 wide, which leaves 90-unit gaps.
  picture(this, "Image2", unitRect(720, 1320, 1410, 1470), QStringLiteral("audio-x-generic"),
          QStyle::SP_DriveCDIcon);
  picture(this, "Image1", unitRect(2250, 1320, 1410, 1470),
          QStringLiteral("multimedia-player"), QStyle::SP_MediaPlay);
  picture(this, "Image3", unitRect(3720, 1320, 1410, 1470), QStringLiteral("audio-volume-high"),
          QStyle::SP_MediaVolume);

  command1_->setObjectName(QStringLiteral("Command1"));
  command2_->setObjectName(QStringLiteral("Command2"));
  command1_->setGeometry(unitRect(930, 3780, 1455, 795));
  command2_->setGeometry(unitRect(3660, 3780, 1455, 795));
  // Neither button answers Enter on its own: the user picks one.
  command1_->setAutoDefault(false);
  command2_->setAutoDefault(false);

  connect(command1_, &QPushButton::clicked, this, &Form5::help);
  connect(command2_, &QPushButton::clicked, this, &QWidget::close);

  setTabChain({command1_, command2_});
  fitCaptions(this);
}

void Form5::help() {
  // A failing browser must not keep the window open, nor escape into the
  // event loop.
  try {
    // An empty callback is skipped, and the window closes in every case.
    if (showHelp_) showHelp_();
  } catch (...) {
  }
  close();
}

}  // namespace tunorama
