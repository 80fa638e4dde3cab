// The system's open-file dialog (GetOpenFileNameW): no filter list, so the
// preset name's wildcard decides what is listed; only an existing file can
// be confirmed.
#ifndef DUNRA_GUI_WIN32_WIN32_OPEN_FILE_DIALOG_H_
#define DUNRA_GUI_WIN32_WIN32_OPEN_FILE_DIALOG_H_

#include "app/open_file_dialog.h"

namespace dunra {

class Win32OpenFileDialog : public OpenFileDialog {
 protected:
  std::optional<std::string> Show(const std::string& title, const std::string& file_name) override;
};

}  // namespace dunra

#endif  // DUNRA_GUI_WIN32_WIN32_OPEN_FILE_DIALOG_H_
