// Resource numbers shared by the resource script and the window.
#ifndef DUNRA_GUI_WIN32_RESOURCE_IDS_H_
#define DUNRA_GUI_WIN32_RESOURCE_IDS_H_

#define IDI_CREATURE 101

#endif  // DUNRA_GUI_WIN32_RESOURCE_IDS_H_
