#pragma once
// Opens the help page that ships with the program in the desktop's default
// browser. No shell is involved and nothing is waited for.
#include "core/services.h"

#include <QString>

namespace tunorama {

class DesktopHelpOpener : public HelpOpener {
 public:
  // False when the page cannot be found or the desktop refuses to open it.
  bool openHelpPage() override;

  // Where the page is for a program in binDir: the installed
  // binDir/../share/tunorama/help/index.html, else docs/help/index.html in
  // binDir or the nearest directory above it (a build inside the source
  // tree). Empty when there is none.
  static QString findHelpPage(const QString& binDir);
};

}  // namespace tunorama
