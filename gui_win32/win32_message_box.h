// The application's message box over MessageBoxW: owned by the main
// window while there is one, which stays disabled while the box is open.
#ifndef DUNRA_GUI_WIN32_WIN32_MESSAGE_BOX_H_
#define DUNRA_GUI_WIN32_WIN32_MESSAGE_BOX_H_

#include "app/message_box.h"

namespace dunra {

class Win32MessageBox : public MessageBoxService {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
};

}  // namespace dunra

#endif  // DUNRA_GUI_WIN32_WIN32_MESSAGE_BOX_H_
