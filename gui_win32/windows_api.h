// The Win32 headers for this front-end. The program's own MB_* constants
// and MessageBox come first and keep their names: the system's macros of
// the same names would otherwise rewrite them.
#ifndef DUNRA_GUI_WIN32_WINDOWS_API_H_
#define DUNRA_GUI_WIN32_WINDOWS_API_H_

#include "app/message_box.h"

#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#undef MessageBox

#endif  // DUNRA_GUI_WIN32_WINDOWS_API_H_
