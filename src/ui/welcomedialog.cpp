// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/welcomedialog.h"
#include "ui/captionfit.h"
#include "ui/controlnames.h"
#include "ui/layoutunits.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace tunorama {

namespace {

// Every text label uses this face: a sans-serif hint at 9.75 points; fitCaptions may later give a
// label a condensed or smaller face.
QFont labelFont() {
  QFont f;
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(9.75);
  return f;
}

// Adds an image label that stretches its pixmap over the whole box. The parent owns the label, and
// callers reach it later by object name rather than by keeping the pointer.
QLabel* picture(QWidget* parent, const char* name, const QRect& box, const QString& themeIcon,
                QStyle::StandardPixmap fallback) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(box);
  label->setScaledContents(true);
  const QIcon icon = QIcon::fromTheme(themeIcon, parent->style()->standardIcon(fallback));
  // The icon may return a pixmap smaller than the box; setScaledContents above still stretches it
  // to fill the box.
  label->setPixmap(icon.pixmap(box.size()));
  return label;
}

// The text is word-wrapped and set top-left, so captionFits judges these labels by whether their
// wrapped height fits the box.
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

// Built once on first call, so the returned reference stays valid for the rest of the run.
const QString& WelcomeDialog::welcomeText() {
  static const QString s = QStringLiteral(
      "Welcome to Tunorama... As you can see, this is the first time you have ever used "
      "Tunorama. We hope you enjoy this FREE software as much as we enjoyed programming it, and "
      "that it might come in handy some day!");
  return s;
}

const QString& WelcomeDialog::suggestionText() {
  static const QString s = QStringLiteral(
      "We suggest you click help to find out how to use this software, but if you think your are "
      "ready, click continue.");
  return s;
}

// The initializers run in the header's declaration order, which matches the order written here.
// The labels are created with this as parent after the DialogWindow base is already built.
WelcomeDialog::WelcomeDialog(std::function<void()> showHelp, QWidget* parent)
    : DialogWindow(parent, Kind::Ordinary, QStringLiteral("Welcome to Tunorama"), 2250, 1725, 5820,
                   4815),
      showHelp_(std::move(showHelp)),
      welcomeLabel_(text(this, dialogControl::kWelcomeText, unitRect(150, 180, 5415, 1125), welcomeText())),
      suggestionLabel_(text(this, dialogControl::kSuggestionText, unitRect(150, 2820, 5415, 615), suggestionText())),
      helpButton_(new QPushButton(QStringLiteral("Help"), this)),
      continueButton_(new QPushButton(QStringLiteral("Continue"), this)) {
  picture(this, dialogControl::kLeftPicture, unitRect(720, 1320, 1410, 1470), QStringLiteral("audio-x-generic"),
          QStyle::SP_DriveCDIcon);
  picture(this, dialogControl::kMiddlePicture, unitRect(2250, 1320, 1410, 1470),
          QStringLiteral("multimedia-player"), QStyle::SP_MediaPlay);
  picture(this, dialogControl::kRightPicture, unitRect(3720, 1320, 1410, 1470), QStringLiteral("audio-volume-high"),
          QStyle::SP_MediaVolume);

  helpButton_->setObjectName(QLatin1String(dialogControl::kHelpButton));
  continueButton_->setObjectName(QLatin1String(dialogControl::kContinueButton));
  // unitRect rounds twips to pixels as (t + 7) / 15: 930, 3780, 1455, 795 give a 97 by 53 box at
  // 62, 252.
  helpButton_->setGeometry(unitRect(930, 3780, 1455, 795));
  continueButton_->setGeometry(unitRect(3660, 3780, 1455, 795));
  // Neither button answers Enter on its own: the user picks one.
  helpButton_->setAutoDefault(false);
  continueButton_->setAutoDefault(false);

  // Help opens the help page and then closes the window; Continue only closes it.
  connect(helpButton_, &QPushButton::clicked, this, &WelcomeDialog::help);
  connect(continueButton_, &QPushButton::clicked, this, &QWidget::close);

  setTabChain({helpButton_, continueButton_});
  // Must run after every child exists and has its geometry, since it measures each caption against
  // its final box.
  fitCaptions(this);
}

void WelcomeDialog::help() {
  // A failing browser must not keep the window open, nor escape into the
  // event loop.
  try {
    // An empty std::function would throw when called, so it is skipped instead.
    if (showHelp_) showHelp_();
  } catch (...) {
  }
  // Reached whether showHelp_ returned or threw.
  close();
}

}  // namespace tunorama
