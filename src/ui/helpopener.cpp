#include "ui/helpopener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace tunorama {

QString DesktopHelpOpener::findHelpPage(const QString& binDir) {
  const QString installed =
      QDir::cleanPath(binDir + QStringLiteral("/../share/tunorama/help/index.html"));
  if (QFileInfo(installed).isFile()) return installed;

  QDir dir(binDir);
  do {
    const QString page = dir.filePath(QStringLiteral("docs/help/index.html"));
    if (QFileInfo(page).isFile()) return QDir::cleanPath(page);
  } while (dir.cdUp());
  return {};
}

bool DesktopHelpOpener::openHelpPage() {
  const QString page = findHelpPage(QCoreApplication::applicationDirPath());
  if (page.isEmpty()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

}  // namespace tunorama
