#include "gui_qt/private_toolkit_settings.h"

#include <QDir>
#include <QSettings>

namespace dunra {

PrivateToolkitSettings::PrivateToolkitSettings()
    : folder_(QDir::tempPath() + QStringLiteral("/dunra-settings-XXXXXX")) {
  // Without a temporary folder, a path below a file: nothing can be read
  // there or created.
  const QString path =
      folder_.isValid() ? folder_.path() : QStringLiteral("/dev/null");
  for (const QSettings::Format format :
       {QSettings::NativeFormat, QSettings::IniFormat}) {
    for (const QSettings::Scope scope :
         {QSettings::UserScope, QSettings::SystemScope}) {
      QSettings::setPath(format, scope, path);
    }
  }
}

}  // namespace dunra
