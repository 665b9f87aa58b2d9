# lumedra_add_test(<name> LABEL core|backend|gui LIBS <libs...> SOURCES <files...> [ENV <k=v...>])
# One GoogleTest executable; each case is discovered and runs in its own process.
include(GoogleTest)
function(lumedra_add_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "LIBS;SOURCES;ENV;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/qt_printers.h)
  if(T_LABEL STREQUAL "gui")
    target_link_libraries(${name} PRIVATE lumedra_test_gui_main ${T_LIBS})
  else()
    target_link_libraries(${name} PRIVATE lumedra_test_main ${T_LIBS})
  endif()
  target_compile_definitions(${name} PRIVATE
    LUMEDRA_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    LUMEDRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    LUMEDRA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # Extra properties come first: the ENVIRONMENT list's semicolons split it into several
    # items, which would shift any property written after it.
    PROPERTIES ${T_PROPERTIES} LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;${T_ENV}")
endfunction()
