# One layout for the build tree and the installation:
#   bin/                   vantrix, vantrix-cli, vantrix-update, hoverly-tip
#   lib/                   libhoverly.so.1
#   lib/vantrix/plugins/   Pellor.so
#   share/vantrix/         the shipped data (in the build tree: the sources' data/)
# so that a build runs exactly as an install does and the programs find their
# siblings and data through one lookup.
set(VX_BIN_DIR "${CMAKE_BINARY_DIR}/bin")
set(VX_LIB_DIR "${CMAKE_BINARY_DIR}/lib")
set(VX_PLUGIN_DIR "${CMAKE_BINARY_DIR}/lib/vantrix/plugins")
file(MAKE_DIRECTORY "${VX_BIN_DIR}" "${VX_LIB_DIR}" "${VX_PLUGIN_DIR}" "${CMAKE_BINARY_DIR}/share")
if(NOT EXISTS "${CMAKE_BINARY_DIR}/share/vantrix")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/data" "${CMAKE_BINARY_DIR}/share/vantrix" SYMBOLIC)
endif()

# vx_place_program(TARGET): a shipped program goes to bin/.
function(vx_place_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${VX_BIN_DIR}")
endfunction()
