// The system's simple beep.
#ifndef DUNRA_GUI_WIN32_WIN32_SYSTEM_BEEP_H_
#define DUNRA_GUI_WIN32_WIN32_SYSTEM_BEEP_H_

#include "gui_win32/windows_api.h"

#include "app/system_beep.h"

namespace dunra {

class Win32SystemBeep : public SystemBeep {
 public:
  void Beep() override { MessageBeep(0xFFFFFFFF); }
};

}  // namespace dunra

#endif  // DUNRA_GUI_WIN32_WIN32_SYSTEM_BEEP_H_
