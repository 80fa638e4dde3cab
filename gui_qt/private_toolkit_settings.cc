/*
 * Points every QSettings format and scope at a path below /dev/null, so the toolkit finds no
 * settings file and can create none.
 */
#include "gui_qt/private_toolkit_settings.h"

#include <QSettings>
#include <QString>

namespace dunra {

PrivateToolkitSettings::PrivateToolkitSettings() {
  // This is a character device rather than a folder, so nothing can be made beneath it.
  const QString below_a_file = QStringLiteral("/dev/null");
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
      QSettings::setPath(format, scope, below_a_file);
    }
  }
}

}  // namespace dunra
