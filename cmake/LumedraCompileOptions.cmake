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

# A checking build (-DLUMEDRA_SANITIZE=ON): memory errors and undefined behaviour stop the run.
if(LUMEDRA_SANITIZE)
  target_compile_options(lumedra_common_cfg INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(lumedra_common_cfg INTERFACE -fsanitize=address,undefined)
endif()
