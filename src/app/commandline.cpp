#include "app/commandline.h"

#include "playlist/incoming.h"

namespace tunorama {

CommandLineFiles filesFromArguments(const QStringList& arguments) {
  CommandLineFiles out;
  for (const QString& argument : arguments) {
    if (const auto path = localPathOfArgument(argument)) {
      out.paths.append(*path);
    } else {
      out.refused.append(argument + QStringLiteral(": not a file on this computer"));
    }
  }
  return out;
}

QString skippedMessage(const QString& refusal) {
  return QStringLiteral("tunorama: skipped %1").arg(refusal);
}

}  // namespace tunorama
