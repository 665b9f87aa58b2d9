# Fails when the program itself needs a library that only a back-end module may bring (any code
# of the program that reaches a real back end directly would load them at every start), or when
# the embedded store's module needs the hosted client's libraries.
#   cmake -DPROGRAM=<lumedra> -DLOCAL_MODULE=<lumedra-local.so> -DHOSTED_MODULE=<lumedra-hosted.so>
#         -P check_program_libraries.cmake
function(needed_libraries file out)
  execute_process(COMMAND readelf -d ${file} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${file}")
  endif()
  set(${out} "${dynamic}" PARENT_SCOPE)
endfunction()

function(refuse file dynamic why)
  foreach(lib ${ARGN})
    if(dynamic MATCHES "\\[${lib}\\.so")
      message(FATAL_ERROR "${file} needs ${lib}; ${why}")
    endif()
  endforeach()
endfunction()

needed_libraries(${PROGRAM} program_dynamic)
refuse(${PROGRAM} "${program_dynamic}" "reach it through a back-end module"
  libQt6Network libQCoro6Network libsqlite3 libcrypto libssl libqt6keychain)
refuse(${PROGRAM} "${program_dynamic}" "the line icons are drawn without it" libQt6Svg)
needed_libraries(${LOCAL_MODULE} local_dynamic)
refuse(${LOCAL_MODULE} "${local_dynamic}" "only the hosted client may bring it"
  libQt6Network libQCoro6Network libqt6keychain libQt6DBus libsecret-1)
# Loaded by the password hashing when it first runs: a restored session needs none.
refuse(${LOCAL_MODULE} "${local_dynamic}" "load it when a password is first hashed" libcrypto libssl)
# SQLite is either built in (the default) or the system's library.
execute_process(COMMAND nm --defined-only ${LOCAL_MODULE} OUTPUT_VARIABLE local_symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LOCAL_MODULE}")
endif()
if(NOT local_dynamic MATCHES "\\[libsqlite3\\.so" AND NOT local_symbols MATCHES " [tT] sqlite3_open_v2\n")
  message(FATAL_ERROR "${LOCAL_MODULE} does not hold the embedded store")
endif()

foreach(module ${LOCAL_MODULE} ${HOSTED_MODULE})
  execute_process(COMMAND readelf -W --dyn-syms ${module} OUTPUT_VARIABLE module_symbols RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT module_symbols MATCHES "GLOBAL +DEFAULT +[0-9]+ lumedra_backend_module")
    message(FATAL_ERROR "${module} does not export its entry point")
  endif()
  # Only the entry point and the resource hooks may be visible: a visible copy of our own code
  # would bind to the program's symbols and mix the two.
  string(REGEX MATCHALL "GLOBAL +DEFAULT +[0-9]+ [^\n]+" exported "${module_symbols}")
  foreach(line ${exported})
    if(NOT line MATCHES "lumedra_backend_module$|qInitResources_|qCleanupResources_")
      message(FATAL_ERROR "${module} exports more than its entry point: ${line}")
    endif()
  endforeach()
endforeach()
