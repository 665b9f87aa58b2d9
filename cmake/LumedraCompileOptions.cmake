# One interface target carries the language level, warnings and Qt strictness
# for every target of ours.
add_library(lumedra_common_cfg INTERFACE)
target_compile_features(lumedra_common_cfg INTERFACE cxx_std_20)
target_compile_options(lumedra_common_cfg INTERFACE
  -Wall -Wextra -Wpedantic
  $<$<BOOL:${LUMEDRA_WERROR}>:-Werror>)
target_compile_definitions(lumedra_common_cfg INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER
  QT_DISABLE_DEPRECATED_BEFORE=0x060400)
target_include_directories(lumedra_common_cfg INTERFACE
  ${PROJECT_SOURCE_DIR}/src
  ${CMAKE_BINARY_DIR}/generated)

# Start-up layout: every function gets a section of its own, and the program and the back-end
# modules are linked by lld with the functions a start runs placed together, in the order of
# src/app/startup-order.txt (bench/startup/make_startup_order.sh writes it). A start then maps
# about a third of their code instead of nearly all of it, since the kernel maps code in whole
# neighbourhoods around each first touch. Without lld the link is the ordinary one.
option(LUMEDRA_STARTUP_ORDER "Link the program with the functions its start runs together (needs lld)" ON)
find_program(LUMEDRA_LD_LLD NAMES ld.lld)
set(LUMEDRA_STARTUP_ORDER_FILE ${PROJECT_SOURCE_DIR}/src/app/startup-order.txt)
set(LUMEDRA_COLD_RESOURCES_SCRIPT ${PROJECT_SOURCE_DIR}/src/app/cold-resources.ld)
if(LUMEDRA_STARTUP_ORDER AND LUMEDRA_LD_LLD AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(lumedra_common_cfg INTERFACE -ffunction-sections)
  set(LUMEDRA_STARTUP_ORDER_ACTIVE ON)
else()
  set(LUMEDRA_STARTUP_ORDER_ACTIVE OFF)
endif()

function(lumedra_link_in_startup_order target)
  if(LUMEDRA_STARTUP_ORDER_ACTIVE)
    # The resource data a start never reads goes after the rest (src/app/cold-resources.ld).
    target_link_options(${target} PRIVATE -fuse-ld=lld
      LINKER:--symbol-ordering-file=${LUMEDRA_STARTUP_ORDER_FILE} LINKER:--no-warn-symbol-ordering
      LINKER:${LUMEDRA_COLD_RESOURCES_SCRIPT})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${LUMEDRA_STARTUP_ORDER_FILE}
      ${LUMEDRA_COLD_RESOURCES_SCRIPT})
  endif()
endfunction()
