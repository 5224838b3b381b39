; Per-user installer of Quillow Screen Saver: no administrator rights, everything below the user's own
; profile and registry hive. It installs the saver with its asset folder, makes it the current screen saver
; (remembering the one it replaces, for the uninstaller), and adds a Start-menu entry that makes it current
; again after the user has picked another saver.
;
; Built by installer/CMakeLists.txt, which passes:
;   VERSION      the product version, e.g. 2.0.0
;   SAVER_EXE    the build's quillow.scr
;   SHEETS       the asset folder of the build's ready-to-run saver folder
;   SHEETS_NSH   the macros InstallSheets and UninstallSheets, made from the build's list of sheets
;   USE_SCRIPT   the "make it current again" script with Windows line ends
;   ICON         the program's icon
;   WEB_ADDRESS  the maker's web address
;   OUTFILE      the installer to write

Target amd64-unicode ; the saver is a 64-bit program; a 32-bit installer would also misplace registry views
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include "${SHEETS_NSH}"

!define PRODUCT "Quillow Screen Saver"
!define MAKER "Zelvo Software"
!define PRODUCT_KEY "Software\${MAKER}\${PRODUCT}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\QuillowScreenSaver"
!define DESKTOP_KEY "Control Panel\Desktop"
!define SHEETS_DIR "zelvosoftware\quillow"
!define STARTMENU_DIR "$SMPROGRAMS\${PRODUCT}"
; The Screen Saver settings, named rather than by tab number: tab numbers of desk.cpl changed over the
; Windows versions, the name did not.
!define SETTINGS_COMMAND '"$SYSDIR\control.exe" desk.cpl,,@screensaver'
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_SENDCHANGE 2

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; An upgrade goes where the first installation went, even if that was chosen with /D=.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${MAKER}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${MAKER}"
VIAddVersionKey "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${MAKER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "This will install ${PRODUCT} ${VERSION} for you alone (no administrator rights \
    are needed) and make it your screen saver.$\r$\n$\r$\nIt goes to $INSTDIR.$\r$\n$\r$\nClick Install to continue."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "${PRODUCT} is now your screen saver.$\r$\n$\r$\nIf you pick another screen saver later, \
    the Start-menu entry $\"Use ${PRODUCT}$\" makes it yours again."
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Open the Screen Saver settings"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenScreenSaverSettings
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; ---- Helpers shared by installer and uninstaller ----

; The path to put into SCRNSAVE.EXE: the short (8.3) form of the installed saver, which has no spaces.
; Current Windows versions accept the long form too, but older ones start the saver from the value as an
; unquoted command line, where "Quillow Screen Saver" would break it apart; the short form works on all.
; On a volume without short names this is the long path.
!macro SaverPathFor un
Function ${un}SaverPath ; -> $0
    GetFullPathName /SHORT $0 "$INSTDIR\quillow.scr"
    ${If} $0 == ""
        StrCpy $0 "$INSTDIR\quillow.scr"
    ${EndIf}
FunctionEnd
!macroend
!insertmacro SaverPathFor ""
!insertmacro SaverPathFor "un."

; Whether the current SCRNSAVE.EXE names this installation's saver, in its long or short form (Windows'
; own "Install" command and our Start-menu entry may have written either). Needs the saver file in place.
!macro IsOurSaverFor un
Function ${un}IsOurSaver ; -> $1 = "1" or ""
    Push $0
    Push $2
    StrCpy $1 ""
    ReadRegStr $2 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${If} $2 != ""
        Call ${un}SaverPath
        ${If} $2 == $0 ; NSIS string comparison ignores letter case, as Windows paths do
        ${OrIf} $2 == "$INSTDIR\quillow.scr"
            StrCpy $1 "1"
        ${ElseIf} ${FileExists} $2
            GetFullPathName /SHORT $2 $2
            ${If} $2 == $0
                StrCpy $1 "1"
            ${EndIf}
        ${EndIf}
    ${EndIf}
    Pop $2
    Pop $0
FunctionEnd
!macroend
!insertmacro IsOurSaverFor ""
!insertmacro IsOurSaverFor "un."

; Copies a value of Control Panel\Desktop into the product key under another name, or deletes the copy
; when the value does not exist, so that "there was none" is remembered too.
!macro SaveDesktopValue name copy
    ReadRegStr $2 HKCU "${DESKTOP_KEY}" "${name}"
    ${If} $2 == ""
        DeleteRegValue HKCU "${PRODUCT_KEY}" "${copy}"
    ${Else}
        WriteRegStr HKCU "${PRODUCT_KEY}" "${copy}" $2
    ${EndIf}
!macroend

; The reverse: puts the saved copy back, or deletes the value when there was none.
!macro RestoreDesktopValue copy name
    ReadRegStr $2 HKCU "${PRODUCT_KEY}" "${copy}"
    ${If} $2 == ""
        DeleteRegValue HKCU "${DESKTOP_KEY}" "${name}"
    ${Else}
        WriteRegStr HKCU "${DESKTOP_KEY}" "${name}" $2
    ${EndIf}
!macroend

; Tells the running session (the idle timer and other programs) whether a screen saver is on now. Only the
; session: the registry already holds what we wrote, "there is no value" included.
!macro AnnounceScreenSaveActive
    ReadRegStr $2 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    ${If} $2 == "1"
        StrCpy $2 1
    ${Else}
        StrCpy $2 0
    ${EndIf}
    System::Call 'user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i $2, p 0, i ${SPIF_SENDCHANGE})'
!macroend

Function OpenScreenSaverSettings
    Exec '${SETTINGS_COMMAND}'
FunctionEnd

; ---- Installer ----

Section "Install"
    SetShellVarContext current

    SetOutPath "$INSTDIR"
    File "${SAVER_EXE}"
    File "/oname=use-quillow.cmd" "${USE_SCRIPT}"
    ; The asset folder: the saver reads its sheets here and writes its desktop snapshot here at every start,
    ; so it must stay below the user's own profile, where the user can write.
    ; The sheets by name (with the sets for scaled displays); the uninstaller deletes the same list.
    !insertmacro InstallSheets
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; Remember the screen saver we replace, unless it is ours already: installing over ourselves must keep
    ; what was saved the first time, or the uninstaller could only "restore" our own path.
    Call IsOurSaver
    ${If} $1 != "1"
        !insertmacro SaveDesktopValue "SCRNSAVE.EXE" "PreviousScreenSaver"
        !insertmacro SaveDesktopValue "ScreenSaveActive" "PreviousScreenSaveActive"
    ${EndIf}
    WriteRegStr HKCU "${PRODUCT_KEY}" "Version" "${VERSION}"

    Call SaverPath
    WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $0
    WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
    !insertmacro AnnounceScreenSaveActive

    CreateDirectory "${STARTMENU_DIR}"
    CreateShortcut "${STARTMENU_DIR}\Use ${PRODUCT}.lnk" "$INSTDIR\use-quillow.cmd" "" \
        "$INSTDIR\quillow.scr" 0 SW_SHOWMINIMIZED "" "Make ${PRODUCT} your screen saver again"
    CreateShortcut "${STARTMENU_DIR}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\uninstall.exe"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${MAKER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quillow.scr"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${WEB_ADDRESS}"
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; ---- Uninstaller ----

Section "Uninstall"
    SetShellVarContext current

    ; Give the user back the screen saver they had, but only if ours is still the current one: a saver
    ; picked since then is the user's choice. Checked before the saver file goes, to read its short name.
    Call un.IsOurSaver
    ${If} $1 == "1"
        !insertmacro RestoreDesktopValue "PreviousScreenSaver" "SCRNSAVE.EXE"
        !insertmacro RestoreDesktopValue "PreviousScreenSaveActive" "ScreenSaveActive"
        !insertmacro AnnounceScreenSaveActive
    ${EndIf}

    ; Only what we installed, and the snapshot the saver may have left; folders only when empty, so
    ; nothing of the user's is ever removed.
    !insertmacro UninstallSheets
    Delete "$INSTDIR\${SHEETS_DIR}\background.bmp"
    RMDir "$INSTDIR\${SHEETS_DIR}"
    RMDir "$INSTDIR\zelvosoftware"
    Delete "$INSTDIR\quillow.scr"
    Delete "$INSTDIR\use-quillow.cmd"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"

    Delete "${STARTMENU_DIR}\Use ${PRODUCT}.lnk"
    Delete "${STARTMENU_DIR}\Uninstall ${PRODUCT}.lnk"
    RMDir "${STARTMENU_DIR}"

    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey HKCU "${PRODUCT_KEY}"
    DeleteRegKey /ifempty HKCU "Software\${MAKER}"
SectionEnd
