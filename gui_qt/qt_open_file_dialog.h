// OpenFileDialog over QFileDialog.
#ifndef DUNRA_GUI_QT_QT_OPEN_FILE_DIALOG_H_
#define DUNRA_GUI_QT_QT_OPEN_FILE_DIALOG_H_

#include "app/open_file_dialog.h"

namespace dunra {

// The adapter overrides only Show; the title and the preset name come from the OpenFileDialog
// base.
class QtOpenFileDialog : public OpenFileDialog {
 protected:
  // Returns the chosen path in the local file encoding, or nullopt on cancel or an empty
  // selection.
  std::optional<std::string> Show(const std::string& title, const std::string& file_name) override;
};

}  // namespace dunra

#endif  // DUNRA_GUI_QT_QT_OPEN_FILE_DIALOG_H_
