@echo off
rem Removes the .dun file type that dunra.exe registers for this user at
rem each start. The programs and your files stay; starting dunra.exe again
rem registers the type again.
reg delete "HKCU\Software\Classes\DUN_auto_file" /f >nul 2>&1
reg delete "HKCU\Software\Classes\.dun" /ve /f >nul 2>&1
echo The .dun file type is no longer registered for %USERNAME%.
