# Installation in the layout of VxLayout.cmake, and the Debian package.
set(VX_PACKAGING "${PROJECT_SOURCE_DIR}/packaging")

if(VX_BUILD_GUI)
  install(TARGETS vantrix vantrix-update hoverly-tip RUNTIME DESTINATION bin)
endif()
install(TARGETS vantrix-cli RUNTIME DESTINATION bin)
install(TARGETS hoverly LIBRARY DESTINATION lib NAMELINK_SKIP)
install(FILES "${PROJECT_SOURCE_DIR}/src/infotip/hoverly.h" DESTINATION include)
configure_file("${VX_PACKAGING}/hoverly.pc.in" "${CMAKE_BINARY_DIR}/packaging/hoverly.pc" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/packaging/hoverly.pc" DESTINATION lib/pkgconfig)
install(TARGETS Pellor LIBRARY DESTINATION lib/vantrix/plugins)

# The shipped data; the sample replays and their map previews are for trying
# a build, not installed.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/data/" DESTINATION share/vantrix
  PATTERN "samples" EXCLUDE PATTERN "maps" EXCLUDE)

# What the desktop reads.
install(FILES "${VX_PACKAGING}/vantrix.desktop" DESTINATION share/applications)
install(FILES "${VX_PACKAGING}/net.vantrix.Vantrix.metainfo.xml" DESTINATION share/metainfo)
install(FILES "${VX_PACKAGING}/vantrix.xml" DESTINATION share/mime/packages)
install(FILES "${VX_PACKAGING}/vantrix.thumbnailer" DESTINATION share/thumbnailers)
install(FILES "${PROJECT_SOURCE_DIR}/data/icons/vantrix.svg" DESTINATION share/icons/hicolor/scalable/apps)
file(GLOB VX_MIME_ICONS "${PROJECT_SOURCE_DIR}/data/icons/mimetypes/*.svg")
install(FILES ${VX_MIME_ICONS} DESTINATION share/icons/hicolor/scalable/mimetypes)
install(FILES "${VX_PACKAGING}/bash-completion/vantrix-cli" DESTINATION share/bash-completion/completions)

# Manual pages, compressed as Debian installs them.
set(VX_MAN_PAGES vantrix vantrix-cli vantrix-update hoverly-tip)
set(VX_MAN_OUTPUTS "")
foreach(page ${VX_MAN_PAGES})
  set(out "${CMAKE_BINARY_DIR}/packaging/man/${page}.1.gz")
  add_custom_command(OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging/man"
    COMMAND gzip -9 -n -c "${VX_PACKAGING}/man/${page}.1" > "${out}"
    DEPENDS "${VX_PACKAGING}/man/${page}.1"
    VERBATIM)
  list(APPEND VX_MAN_OUTPUTS "${out}")
endforeach()
add_custom_target(vx_man_pages ALL DEPENDS ${VX_MAN_OUTPUTS})
install(FILES ${VX_MAN_OUTPUTS} DESTINATION share/man/man1)

# Debian's own documents of the package.
set(VX_CHANGELOG "${CMAKE_BINARY_DIR}/packaging/changelog.gz")
add_custom_command(OUTPUT "${VX_CHANGELOG}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging"
  COMMAND gzip -9 -n -c "${VX_PACKAGING}/debian/changelog" > "${VX_CHANGELOG}"
  DEPENDS "${VX_PACKAGING}/debian/changelog"
  VERBATIM)
add_custom_target(vx_changelog ALL DEPENDS "${VX_CHANGELOG}")
install(FILES "${VX_PACKAGING}/debian/copyright" "${VX_CHANGELOG}" DESTINATION share/doc/vantrix)
install(FILES "${VX_PACKAGING}/debian/lintian-overrides" DESTINATION share/lintian/overrides RENAME vantrix)

# The .deb: dependencies from the shared libraries the programs link, a shlibs
# file for libhoverly, and no maintainer scripts: the desktop's caches and the
# loader's cache follow the system's triggers (scripts/finish-package.sh puts
# the ldconfig trigger in place of the scripts CPack writes for a library).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "vantrix")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Vantrix developers <developers@vantrix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "companion for real-time-strategy replays")
# The summary is the first line; CPack indents the rest and marks blank lines.
file(READ "${VX_PACKAGING}/debian/description" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the programs load at run time rather than link: the windowing plug-ins
# of Qt (shlibdeps adds the linked libraries to these).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vantrix.invalid/")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
