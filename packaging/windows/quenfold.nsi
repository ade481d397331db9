; The Windows installer of Quenfold, in Chinese. It installs for the current user alone, without
; administrator rights, into the user's local programs folder: the client keeps its settings and its
; cache in its working folder, which is the install folder, so that folder must be the user's to
; write. scripts/build-windows makes it from dist/windows/ (this script is UTF-8):
;   makensis -INPUTCHARSET UTF8 -DVERSION=<version> -DPUBLISHER=<publisher> -DDIST=<dist/windows>
;            -DPROGRAM_FILES=<list> -DOUTFILE=<setup.exe> quenfold.nsi
; where <list> defines the macro REMOVE_PROGRAM_FILES, which deletes every file and folder of
; dist/windows/ from $INSTDIR. Both the installer and the uninstaller take /S to run silently.
; Neither touches a folder a client runs from: they ask the user to close it first, and in silent
; mode wait for it to end and otherwise exit with code 2 having changed nothing.

Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include "${PROGRAM_FILES}"

!define PRODUCT "Quenfold"
!define CLIENT "quenfold.exe"
!define UNINSTALLER "quenfold-uninstall.exe"
; The name the uninstaller of version 1.09 had.
!define FORMER_UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; Held open by a running client in its working folder.
!define LOCK_FILE "quenfold.lock"
; How long a silent run waits for a client to end, in half seconds.
!define SILENT_WAIT_STEPS 60

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

; The client's icon, and pictures drawn by tools/drawimages in the client's colours.
!define MUI_ICON "${__FILEDIR__}\..\..\src\images\logo48.ico"
!define MUI_UNICON "${__FILEDIR__}\..\..\src\images\logo48.ico"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${__FILEDIR__}\wizard.bmp"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_BITMAP "${__FILEDIR__}\header.bmp"
!define MUI_HEADERIMAGE_RIGHT
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${CLIENT}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "SimpChinese"

; The shortcuts start the client in the install folder, its working folder: CreateShortcut takes the
; output folder as the working folder.
!macro CREATE_SHORTCUT LINK
  SetOutPath "$INSTDIR"
  CreateShortcut "${LINK}" "$INSTDIR\${CLIENT}" "" "$INSTDIR\${CLIENT}" 0
!macroend

; Whether a client runs from $INSTDIR, in $R0 (1 or 0): a running client keeps its lock file open
; and lets nobody else open it for writing; one that ended, even by a crash, holds nothing.
!macro DEFINE_CLIENT_CHECKS UN
Function ${UN}ClientRuns
  StrCpy $R0 0
  ${If} ${FileExists} "$INSTDIR\${LOCK_FILE}"
    ClearErrors
    FileOpen $R1 "$INSTDIR\${LOCK_FILE}" a
    ${If} ${Errors}
      StrCpy $R0 1
    ${Else}
      FileClose $R1
    ${EndIf}
  ${EndIf}
FunctionEnd

; Returns once no client runs from $INSTDIR. Until then the user is asked to close it (Retry or
; Cancel); a silent run waits up to 30 s. Cancelled or timed out, the program ends with exit code 2
; before it has touched anything.
Function ${UN}WaitForClientToEnd
  StrCpy $R2 0
  ${Do}
    Call ${UN}ClientRuns
    ${If} $R0 = 0
      ${ExitDo}
    ${EndIf}
    ${If} ${Silent}
      ${If} $R2 >= ${SILENT_WAIT_STEPS}
        SetErrorLevel 2
        Quit
      ${EndIf}
      Sleep 500
      IntOp $R2 $R2 + 1
    ${ElseIf} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} 正在运行（$INSTDIR）。$\r$\n$\r$\n请先关闭它，再点击“重试”；点击“取消”则退出，不做任何更改。" IDCANCEL`
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro DEFINE_CLIENT_CHECKS ""
!insertmacro DEFINE_CLIENT_CHECKS "un."

; The uninstaller of the version installed in $INSTDIR, in $R0, or empty: only where the uninstall
; entry names this very folder and the client is there. Any other uninstaller in a folder belongs to
; another program, whose folder the user may have chosen by mistake.
Function PreviousUninstaller
  StrCpy $R0 ""
  ReadRegStr $R1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R1 == $INSTDIR
  ${AndIf} ${FileExists} "$INSTDIR\${CLIENT}"
    ${If} ${FileExists} "$INSTDIR\${UNINSTALLER}"
      StrCpy $R0 "$INSTDIR\${UNINSTALLER}"
    ${ElseIf} ${FileExists} "$INSTDIR\${FORMER_UNINSTALLER}"
      StrCpy $R0 "$INSTDIR\${FORMER_UNINSTALLER}"
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "${PRODUCT} 程序" SectionProgram
  SectionIn RO
  Call WaitForClientToEnd
  ; Over an older version, its own uninstaller removes the program files it installed (the user's
  ; settings and cache stay, as in every silent uninstall); run in place, it is waited for, and
  ; cannot remove itself.
  Call PreviousUninstaller
  ${If} $R0 != ""
    ExecWait '"$R0" /S _?=$INSTDIR'
    Delete "$R0"
  ${EndIf}
  SetOutPath "$INSTDIR"
  File /r "${DIST}/*"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  !insertmacro CREATE_SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${CLIENT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "桌面快捷方式" SectionDesktop
  !insertmacro CREATE_SHORTCUT "$DESKTOP\${PRODUCT}.lnk"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} "${PRODUCT} 客户端及其运行所需的文件，并在开始菜单中添加快捷方式。"
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionDesktop} "在桌面上添加 ${PRODUCT} 的快捷方式。"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "un.${PRODUCT} 程序" SectionUninstallProgram
  SectionIn RO
  Call un.WaitForClientToEnd
  !insertmacro REMOVE_PROGRAM_FILES
  ; Left behind only by a client that did not end normally.
  Delete "$INSTDIR\${LOCK_FILE}"
  Delete "$INSTDIR\${UNINSTALLER}"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$DESKTOP\${PRODUCT}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Removed only when nothing of the user's is left in it.
  RMDir "$INSTDIR"
SectionEnd

; Not ticked unless the user ticks it, so a silent uninstall keeps the user's files.
Section /o "un.删除个人设置和缓存" SectionUninstallUserFiles
  Delete "$INSTDIR\fzconfig.ini"
  Delete "$INSTDIR\Conclusion.ini"
  Delete "$INSTDIR\.config"
  RMDir /r "$INSTDIR\tmp\gif"
  RMDir "$INSTDIR\tmp"
  RMDir "$INSTDIR"
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionUninstallProgram} "删除 ${PRODUCT} 的程序文件和快捷方式。"
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionUninstallUserFiles} "同时删除保存的登录信息、发送任务、结束语（fzconfig.ini、Conclusion.ini）和广告图片缓存（tmp\gif）。不勾选则保留，重新安装后仍可使用。"
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
