; Quillon's setup and uninstaller: a per-machine install into the 64-bit
; program folder, the shell extension attached to files and folders in both
; registry views, and an uninstaller that removes every file and key it made.
;
; Built by the win64 build (target quillon_setup), which passes:
;   VERSION, OUT_FILE, PROGRAM_EXE, MODULE64, MODULE32, REGTOOL, ICON,
;   GUARD_WORD, CLASS_ID, MAIN_WINDOW_CLASS, HELP_FILE.
;
; Silent use:  setup /S [/D=folder]    uninstall /S [/RemoveSettings]

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestSupportedOS all

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh
!include WinMessages.nsh

!define PRODUCT "Quillon"
!define PUBLISHER "Veldmark"
!define PRODUCT_KEY "Software\Veldmark\Quillon"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillon"
!define APPROVED_KEY "Software\Microsoft\Windows\CurrentVersion\Shell Extensions\Approved"
!define HANDLER_NAME "Quillon"
!define SHCNE_ASSOCCHANGED 0x08000000

Name "${PRODUCT} ${VERSION}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\Quillon.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Quillon"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; --- shared between setup and uninstaller ------------------------------------

; Waits while a Quillon main window is open: asks to close it, or in silent
; mode gives up with exit code 2 so that a script sees why.
!macro WaitForQuillonToClose un
Function ${un}WaitForQuillonToClose
  ${Do}
    FindWindow $0 "${MAIN_WINDOW_CLASS}"
    ${If} $0 = 0
      Return
    ${EndIf}
    ${If} ${Silent}
      SetErrorLevel 2
      Quit
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "Quillon is running.$\r$\nPlease close it, then press Retry." /SD IDCANCEL IDRETRY +3
    SetErrorLevel 2
    Quit
  ${Loop}
FunctionEnd
!macroend
!insertmacro WaitForQuillonToClose ""
!insertmacro WaitForQuillonToClose "un."

; Replaces or removes a shell extension module that Explorer may have loaded:
; a loaded module cannot be deleted, but it can be renamed out of the way and
; deleted at the next restart.
!macro MoveAsideIfLoaded un
Function ${un}MoveAsideIfLoaded
  Exch $0
  ClearErrors
  Delete "$0"
  ${If} ${Errors}
    GetTempFileName $1 "$INSTDIR"
    Delete "$1"
    Rename "$0" "$1.old"
    Delete /REBOOTOK "$1.old"
  ${EndIf}
  Pop $0
FunctionEnd
!macroend
!insertmacro MoveAsideIfLoaded ""
!insertmacro MoveAsideIfLoaded "un."

; The 64-bit class is written by regmenu64 in its own (native) view; the
; module path travels as one argument: "_" becomes "?", then " " becomes "_".
!macro RegisterTool un action
  Push $0
  ${WordReplace} "$INSTDIR\mavorn64.dll" "_" "?" "+" $0
  ${WordReplace} "$0" " " "_" "+" $0
  ExecWait '"$INSTDIR\regmenu64.exe" ${GUARD_WORD} $0 ${action}'
  Pop $0
!macroend

; --- setup --------------------------------------------------------------------

!include WordFunc.nsh

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "Quillon needs a 64-bit edition of Windows." /SD IDOK
    SetErrorLevel 3
    Quit
  ${EndIf}
  SetRegView 64
  SetShellVarContext all
  Call WaitForQuillonToClose
FunctionEnd

Section "Quillon" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "/oname=Quillon.exe" "${PROGRAM_EXE}"
  File "/oname=regmenu64.exe" "${REGTOOL}"
  Push "$INSTDIR\mavorn64.dll"
  Call MoveAsideIfLoaded
  Push "$INSTDIR\mavorn.dll"
  Call MoveAsideIfLoaded
  File "/oname=mavorn64.dll" "${MODULE64}"
  File "/oname=mavorn.dll" "${MODULE32}"
  File "/oname=Quillon.chm" "${HELP_FILE}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; Where the program and the extension find Quillon.exe and its help.
  WriteRegStr HKCU "${PRODUCT_KEY}" "Directory" "$INSTDIR"
  ; The extension adds no entries while the Settings key is missing (Quillon
  ; makes it at its first exit); an empty key lets its starting values apply.
  WriteRegStr HKCU "${PRODUCT_KEY}\Settings" "" ""
  DeleteRegValue HKCU "${PRODUCT_KEY}\Settings" ""

  ; 64-bit class, then the 32-bit class for 32-bit file managers.
  !insertmacro RegisterTool "" ""
  SetRegView 32
  WriteRegStr HKLM "Software\Classes\CLSID\${CLASS_ID}" "" "Quillon context menu"
  WriteRegStr HKLM "Software\Classes\CLSID\${CLASS_ID}\InProcServer32" "" "$INSTDIR\mavorn.dll"
  WriteRegStr HKLM "Software\Classes\CLSID\${CLASS_ID}\InProcServer32" "ThreadingModel" "Apartment"
  SetRegView 64

  ; The class filters the selection itself, so all files and folders suffice.
  WriteRegStr HKLM "Software\Classes\*\shellex\ContextMenuHandlers\${HANDLER_NAME}" "" "${CLASS_ID}"
  WriteRegStr HKLM "Software\Classes\Directory\shellex\ContextMenuHandlers\${HANDLER_NAME}" "" "${CLASS_ID}"
  WriteRegStr HKLM "${APPROVED_KEY}" "${CLASS_ID}" "Quillon context menu"

  CreateShortcut "$SMPROGRAMS\Quillon.lnk" "$INSTDIR\Quillon.exe" "" "$INSTDIR\Quillon.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Quillon.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0

  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
  ${If} ${RebootFlag}
    MessageBox MB_ICONINFORMATION \
      "The previous Quillon menu extension is in use by Windows Explorer.$\r$\nIt is replaced now and its old file is removed when Windows restarts." /SD IDOK
  ${EndIf}
SectionEnd

; --- uninstaller --------------------------------------------------------------

Section /o "un.Remove my settings, presets and stored passwords" SecRemoveSettings
  DeleteRegKey HKCU "${PRODUCT_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Veldmark"
SectionEnd

; Its entry in Add/Remove Programs goes last, once everything else is gone.
Section "-un.Program"
  !insertmacro RegisterTool "un." "uninstall"
  SetRegView 32
  DeleteRegKey HKLM "Software\Classes\CLSID\${CLASS_ID}"
  SetRegView 64
  DeleteRegKey HKLM "Software\Classes\*\shellex\ContextMenuHandlers\${HANDLER_NAME}"
  DeleteRegKey /ifempty HKLM "Software\Classes\*\shellex\ContextMenuHandlers"
  DeleteRegKey /ifempty HKLM "Software\Classes\*\shellex"
  DeleteRegKey HKLM "Software\Classes\Directory\shellex\ContextMenuHandlers\${HANDLER_NAME}"
  DeleteRegKey /ifempty HKLM "Software\Classes\Directory\shellex\ContextMenuHandlers"
  DeleteRegKey /ifempty HKLM "Software\Classes\Directory\shellex"
  DeleteRegValue HKLM "${APPROVED_KEY}" "${CLASS_ID}"
  DeleteRegValue HKCU "${PRODUCT_KEY}" "Directory"
  DeleteRegKey /ifempty HKCU "${PRODUCT_KEY}\Settings"
  DeleteRegKey /ifempty HKCU "${PRODUCT_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Veldmark"

  Delete "$SMPROGRAMS\Quillon.lnk"
  Delete "$INSTDIR\Quillon.exe"
  Delete "$INSTDIR\regmenu64.exe"
  Delete "$INSTDIR\Quillon.chm"
  Push "$INSTDIR\mavorn64.dll"
  Call un.MoveAsideIfLoaded
  Push "$INSTDIR\mavorn.dll"
  Call un.MoveAsideIfLoaded
  Delete "$INSTDIR\Uninstall.exe"
  RMDir /REBOOTOK "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
  ${If} ${RebootFlag}
    MessageBox MB_ICONINFORMATION \
      "The Quillon menu extension is in use by Windows Explorer.$\r$\nIts file is removed when Windows restarts." /SD IDOK
  ${EndIf}
SectionEnd

; After the sections: it selects one of them.
Function un.onInit
  SetRegView 64
  SetShellVarContext all
  Call un.WaitForQuillonToClose
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/RemoveSettings" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecRemoveSettings} ${SF_SELECTED}
  ${EndIf}
FunctionEnd
