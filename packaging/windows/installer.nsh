; SPDX-License-Identifier: MIT
; What the toolkit's installer adds to CPack's own NSIS script
; (cmake/PackageWindows.cmake): a PATH choice for silent installs, the file
; types ScenePeek opens, and the uninstaller's removal of both. Registry
; keys go to SHCTX: the machine's classes for an install for all users,
; the user's own otherwise, as CPack chooses for the rest.
!include FileFunc.nsh
!include LogicLib.nsh

; "/PATH=user" or "/PATH=all" on the command line chooses, as the PATH page
; would, whether bin is added to the current user's PATH or to every
; user's. A silent install shows no pages and so leaves PATH alone without
; it. The page's answers live in CPack's options file, read after this.
!macro TharnPathOption
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/PATH=" $R1
  ${IfNot} ${Errors}
    ${If} $R1 == "user"
      WriteINIStr "$PLUGINSDIR\NSIS.InstallOptions.ini" "Field 2" "State" "0"
      WriteINIStr "$PLUGINSDIR\NSIS.InstallOptions.ini" "Field 3" "State" "0"
      WriteINIStr "$PLUGINSDIR\NSIS.InstallOptions.ini" "Field 4" "State" "1"
    ${ElseIf} $R1 == "all"
      WriteINIStr "$PLUGINSDIR\NSIS.InstallOptions.ini" "Field 2" "State" "0"
      WriteINIStr "$PLUGINSDIR\NSIS.InstallOptions.ini" "Field 3" "State" "1"
      WriteINIStr "$PLUGINSDIR\NSIS.InstallOptions.ini" "Field 4" "State" "0"
    ${EndIf}
  ${EndIf}
!macroend

; A file type EXT opened by ScenePeek through the class PROGID. The class's
; open command is COMMAND. The extension's default becomes the class only
; where no other program has it; the class is always offered under "Open
; with".
!macro TharnFileType EXT PROGID DESCRIPTION COMMAND
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "${DESCRIPTION}"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\bin\ScenePeek.exe,0"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '${COMMAND}'
  WriteRegStr SHCTX "Software\Classes\${EXT}\OpenWithProgids" "${PROGID}" ""
  ReadRegStr $R0 SHCTX "Software\Classes\${EXT}" ""
  ${If} $R0 == ""
    WriteRegStr SHCTX "Software\Classes\${EXT}" "" "${PROGID}"
  ${EndIf}
!macroend

; Takes back what TharnFileType added, and nothing another program set.
!macro TharnRemoveFileType EXT PROGID
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
  DeleteRegValue SHCTX "Software\Classes\${EXT}\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\${EXT}\OpenWithProgids"
  ReadRegStr $R0 SHCTX "Software\Classes\${EXT}" ""
  ${If} $R0 == "${PROGID}"
    DeleteRegValue SHCTX "Software\Classes\${EXT}" ""
  ${EndIf}
  DeleteRegKey /ifempty SHCTX "Software\Classes\${EXT}"
!macroend

; The uninstaller takes bin off PATH (CPack's function, which it calls once
; more at its end to no effect) and removes the user's PATH value where
; that leaves it empty, as it is where the install made the value.
!macro TharnRemovePath
  Push "$INSTDIR\bin"
  Call un.RemoveFromPath
  ${If} $ADD_TO_PATH_CURRENT_USER == "1"
    ReadRegStr $R0 HKCU "Environment" "PATH"
    ${If} $R0 == ""
      DeleteRegValue HKCU "Environment" "PATH"
    ${EndIf}
  ${EndIf}
!macroend

; Explorer reads the file types again.
!define TharnFileTypesChanged "System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'"

!macro TharnInstallFileTypes
  !insertmacro TharnFileType ".def" "Tharnwick.Scene" "Tharnwick scene definition" '"$INSTDIR\bin\ScenePeek.exe" "%1"'
  !insertmacro TharnFileType ".has" "Tharnwick.HashFile" "Tharnwick hash file" '"$INSTDIR\bin\ScenePeek.exe" "%1"'
  !insertmacro TharnFileType ".thmod" "Tharnwick.Mod" "Tharnwick mod package" '"$INSTDIR\bin\ScenePeek.exe" --mod "%1"'
  ${TharnFileTypesChanged}
!macroend

!macro TharnRemoveFileTypes
  !insertmacro TharnRemoveFileType ".def" "Tharnwick.Scene"
  !insertmacro TharnRemoveFileType ".has" "Tharnwick.HashFile"
  !insertmacro TharnRemoveFileType ".thmod" "Tharnwick.Mod"
  ${TharnFileTypesChanged}
!macroend
