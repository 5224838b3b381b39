@echo off
rem Makes Quillow Screen Saver the current screen saver again and opens the Screen Saver settings.
rem The Start-menu entry "Use Quillow Screen Saver" runs this. Windows lists only the savers of its own folder
rem and the current one, so after the user has picked another saver ours is no longer offered there.
rem The saver is named by its short (8.3) path, as the installer does: older Windows versions start it from
rem an unquoted command line.
reg add "HKCU\Control Panel\Desktop" /v SCRNSAVE.EXE /t REG_SZ /d "%~sdp0quillow.scr" /f >nul
reg add "HKCU\Control Panel\Desktop" /v ScreenSaveActive /t REG_SZ /d 1 /f >nul
start "" "%SystemRoot%\System32\control.exe" desk.cpl,,@screensaver
