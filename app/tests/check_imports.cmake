# Fails when PROGRAM imports a DLL that is not part of Windows itself.
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
set(windows_dlls kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll shell32.dll
    ole32.dll oleaut32.dll advapi32.dll msvcrt.dll shlwapi.dll uxtheme.dll msimg32.dll
    winmm.dll version.dll imm32.dll)
foreach(line ${lines})
  string(REGEX REPLACE "DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" dll)
  message(STATUS "imports ${dll}")
  list(FIND windows_dlls "${dll}" index)
  if(index EQUAL -1 AND NOT dll MATCHES "^api-ms-win-")
    message(FATAL_ERROR "${PROGRAM} imports ${dll}, which a clean Windows does not have")
  endif()
endforeach()
