# The Debian package: cpack -G DEB in a build configured with
# -DVORNEDAL_DEBIAN=ON -DCMAKE_INSTALL_PREFIX=/usr (tools/package.sh does both).
include(GNUInstallDirs)
set(VORNEDAL_MAINTAINER "VORNEDAL team <vornedal@example.org>" CACHE STRING
    "Maintainer field of the Debian package")

if(VORNEDAL_DEBIAN)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # A native package's changelog.gz, as lintian wants it.
  configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog changelog @ONLY)
  set(changelog_gz ${CMAKE_BINARY_DIR}/changelog.gz)
  add_custom_command(OUTPUT ${changelog_gz}
                     COMMAND sh -c "gzip -9nc \"$1\" >\"$2\"" sh ${CMAKE_BINARY_DIR}/changelog ${changelog_gz}
                     DEPENDS ${CMAKE_BINARY_DIR}/changelog VERBATIM)
  add_custom_target(debian_changelog ALL DEPENDS ${changelog_gz})
  install(FILES ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# Examples for a board: an avoid list, a cron.d file, the service's drop-ins.
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# Debian's names for the processors the project builds on.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(deb_arch amd64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(deb_arch arm64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
  set(deb_arch armhf)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^i.86$")
  set(deb_arch i386)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vornedal)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the VORNEDAL team")
set(CPACK_PACKAGE_CONTACT ${VORNEDAL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "statistics bulletins for Telegard 3.0 boards")
set(description
    "vornedal reads a Telegard 3.0 board's own files (its configuration, daily"
    "history, file areas and their lists) and writes a statistics bulletin for"
    "the board's callers: a box in PC line characters coloured with pipe codes,"
    "with all-time and today's activity, today's calls by connection speed and"
    "the ten most downloaded files. Nightly systemd timer units run it for a"
    "board in a DOS emulator's folder."
    ""
    "vornedal-config is the full-screen editor of its settings, and"
    "vornedal-view shows a bulletin on a modern terminal or makes a web page"
    "or an ANSI file of it.")
if(VORNEDAL_PNG)
  list(APPEND description "It also draws it as a PNG picture in the PC's font and colours.")
endif()
list(APPEND description "vornedal-check explains what a run would read and write."
                        "vornedal-history draws the board's whole history as a second"
                        "bulletin, a web page of charts, CSV and JSON.")
list(JOIN description "\n" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VORNEDAL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(deb_arch)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${deb_arch})
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Dependencies from the binaries: dpkg-shlibdeps, which CPack runs for a
# native build. It cannot for a cross build, whose libraries dpkg does not
# know, so tools/package.sh works them out itself and passes them here.
set(VORNEDAL_DEB_DEPENDS "" CACHE STRING "Depends of a cross-built package")
if(VORNEDAL_DEB_DEPENDS)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS ${VORNEDAL_DEB_DEPENDS})
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_STRIP_FILES ON)
# Removing the package stops and disables every board's timer; installing
# enables and starts nothing.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/postinst
    ${CMAKE_CURRENT_LIST_DIR}/prerm ${CMAKE_CURRENT_LIST_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# lintian finds no error and no warning in these packages. Left are notes
# for information only: the compiler's .comment section in the programs,
# and "gard" (from Telegard) taken for a misspelling of "guard".
include(CPack)
