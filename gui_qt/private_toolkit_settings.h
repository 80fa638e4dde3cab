// The program reads no settings and keeps nothing between runs, but the
// toolkit's file dialog reads and writes its history and last folder in the
// user's settings. An instance points the toolkit's settings of every scope
// at a path below a file, where nothing can be read or created: no folder
// of its own, so none is left behind by a signal. Create it before the
// application object.
#ifndef DUNRA_GUI_QT_PRIVATE_TOOLKIT_SETTINGS_H_
#define DUNRA_GUI_QT_PRIVATE_TOOLKIT_SETTINGS_H_

namespace dunra {

class PrivateToolkitSettings {
 public:
  PrivateToolkitSettings();
  PrivateToolkitSettings(const PrivateToolkitSettings&) = delete;
  PrivateToolkitSettings& operator=(const PrivateToolkitSettings&) = delete;
};

}  // namespace dunra

#endif  // DUNRA_GUI_QT_PRIVATE_TOOLKIT_SETTINGS_H_
