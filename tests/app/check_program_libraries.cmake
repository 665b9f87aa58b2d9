# Fails when the program itself needs a library that only the back-end module may bring: any
# code of the program that reaches a real back end directly would load them at every start.
#   cmake -DPROGRAM=<lumedra> -DMODULE=<lumedra-backends.so> -P check_program_libraries.cmake
execute_process(COMMAND readelf -d ${PROGRAM} OUTPUT_VARIABLE program_dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${PROGRAM}")
endif()
foreach(lib libQt6Network libQCoro6Network libsqlite3 libcrypto libssl libqt6keychain)
  if(program_dynamic MATCHES "\\[${lib}\\.so")
    message(FATAL_ERROR "${PROGRAM} needs ${lib} at start; reach it through the back-end module")
  endif()
endforeach()
execute_process(COMMAND readelf -W --dyn-syms ${MODULE} OUTPUT_VARIABLE module_symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT module_symbols MATCHES "GLOBAL +DEFAULT +[0-9]+ lumedra_backend_module")
  message(FATAL_ERROR "${MODULE} does not export its entry point")
endif()
# Only the entry point and the resource hooks may be visible: a visible copy of our own code
# would bind to the program's symbols and mix the two.
string(REGEX MATCHALL "GLOBAL +DEFAULT +[0-9]+ [^\n]+" exported "${module_symbols}")
foreach(line ${exported})
  if(NOT line MATCHES "lumedra_backend_module$|qInitResources_|qCleanupResources_")
    message(FATAL_ERROR "${MODULE} exports more than its entry point: ${line}")
  endif()
endforeach()
