// Accessible names for controls that show no text, such as the icons:
// given through the system's annotation service, which screen readers
// ask before the control itself. Where the service is missing (Wine has
// none) the controls simply stay unnamed.
#ifndef DUNRA_GUI_WIN32_WIN32_ACCESSIBLE_NAMES_H_
#define DUNRA_GUI_WIN32_WIN32_ACCESSIBLE_NAMES_H_

#include "gui_win32/windows_api.h"

#include <oleacc.h>

#include <vector>

namespace dunra {

class Win32AccessibleNames {
 public:
  // Through the system's service; without it, naming does nothing.
  Win32AccessibleNames();
  // Through `service`, which this takes a reference of; null for none.
  explicit Win32AccessibleNames(IAccPropServices* service);
  // Takes the names off the controls still there.
  ~Win32AccessibleNames();
  Win32AccessibleNames(const Win32AccessibleNames&) = delete;
  Win32AccessibleNames& operator=(const Win32AccessibleNames&) = delete;

  // Whether `control` now has `name`.
  bool Name(HWND control, const wchar_t* name);

 private:
  bool com_started_ = false;
  IAccPropServices* service_ = nullptr;
  std::vector<HWND> named_;
};

}  // namespace dunra

#endif  // DUNRA_GUI_WIN32_WIN32_ACCESSIBLE_NAMES_H_
