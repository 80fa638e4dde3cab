// The program reads no settings and keeps nothing between runs, but the
// toolkit's file dialog reads and writes its history and last folder in the
// user's settings. While an instance lives, the toolkit's settings of every
// scope live in a temporary folder of this run's own, removed with it.
// Create it before the application object, and only one at a time.
#ifndef DUNRA_GUI_QT_PRIVATE_TOOLKIT_SETTINGS_H_
#define DUNRA_GUI_QT_PRIVATE_TOOLKIT_SETTINGS_H_

#include <QTemporaryDir>

namespace dunra {

class PrivateToolkitSettings {
 public:
  PrivateToolkitSettings();
  PrivateToolkitSettings(const PrivateToolkitSettings&) = delete;
  PrivateToolkitSettings& operator=(const PrivateToolkitSettings&) = delete;

 private:
  QTemporaryDir folder_;
};

}  // namespace dunra

#endif  // DUNRA_GUI_QT_PRIVATE_TOOLKIT_SETTINGS_H_
