# Shared compile settings: every target of the project links vx_common_config.
add_library(vx_common_config INTERFACE)
target_compile_features(vx_common_config INTERFACE cxx_std_20)
target_compile_options(vx_common_config INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic>)
# GCC 12 reports -Wrestrict for ordinary std::string concatenation at -O2 and
# above (GCC bug 105329); the warning says nothing about our code there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(vx_common_config INTERFACE -Wno-restrict)
endif()
target_compile_definitions(vx_common_config INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CONTEXTLESS_CONNECT
  VX_VERSION="${PROJECT_VERSION}")

if(VX_WERROR)
  target_compile_options(vx_common_config INTERFACE $<$<CXX_COMPILER_ID:GNU,Clang>:-Werror>)
endif()

if(VX_TSAN)
  target_compile_options(vx_common_config INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(vx_common_config INTERFACE -fsanitize=thread)
endif()

if(VX_SANITIZE)
  target_compile_options(vx_common_config INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(vx_common_config INTERFACE -fsanitize=address,undefined)
endif()

if(VX_FUZZ)
  target_compile_options(vx_common_config INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(vx_common_config INTERFACE -fsanitize=address,undefined)
endif()

# vx_add_core_library(NAME SOURCES... [LINKS ...]) declares one core folder target.
function(vx_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC vx_common_config ${ARG_LINKS})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# vx_add_qt_library(NAME SOURCES... [LINKS ...]) declares one Qt target: the
# kit or a subsystem's ui folder. A ui target links its own core, vx_uikit and
# vx_platform_qt; only the program (src/app) links ui targets.
function(vx_add_qt_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC vx_common_config ${ARG_LINKS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()
