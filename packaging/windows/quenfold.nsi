; The Windows installer of Quenfold, in Chinese. It installs for the current user alone, without
; administrator rights, into the user's local programs folder: the client keeps its settings and its
; cache in its working folder, which is the install folder, so that folder must be the user's to
; write. scripts/build-windows makes it from dist/windows/ (this script is UTF-8):
;   makensis -INPUTCHARSET UTF8 -DVERSION=<version> -DDIST=<dist/windows> -DPROGRAM_FILES=<list>
;            -DOUTFILE=<setup.exe> quenfold.nsi
; where <list> defines the macro REMOVE_PROGRAM_FILES, which deletes every file and folder of
; dist/windows/ from $INSTDIR. Both the installer and the uninstaller take /S to run silently.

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
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

!define MUI_ICON "${__FILEDIR__}\..\..\src\images\logo48.ico"
!define MUI_UNICON "${__FILEDIR__}\..\..\src\images\logo48.ico"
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

Section "${PRODUCT} 程序" SectionProgram
  SectionIn RO
  ; Over an older version, its own uninstaller removes the program files it installed (the user's
  ; settings and cache stay, as in every silent uninstall); run in place, it is waited for.
  ${If} ${FileExists} "$INSTDIR\${UNINSTALLER}"
    ExecWait '"$INSTDIR\${UNINSTALLER}" /S _?=$INSTDIR'
  ${EndIf}
  SetOutPath "$INSTDIR"
  File /r "${DIST}/*"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  !insertmacro CREATE_SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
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
  !insertmacro REMOVE_PROGRAM_FILES
  ; Left behind only by a client that did not end normally.
  Delete "$INSTDIR\quenfold.lock"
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
