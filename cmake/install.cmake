# Installing (cmake --install, DESTDIR) and the Debian package (cpack -G DEB).
# Both hold the same files: bin/numeria, its manual page, and
# share/doc/numeria/ with the user's guide, its pictures, the copyright and
# the package's changelog.
include(GNUInstallDirs)

set(NUMERIA_MAINTAINER "Numeria developers <numeria@example.org>")
# Debian wants manual pages and changelogs compressed, without a timestamp.
set(NUMERIA_MAN_PAGE ${CMAKE_BINARY_DIR}/numeria.1.gz)
set(NUMERIA_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.Debian)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.Debian.in ${NUMERIA_CHANGELOG} @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${NUMERIA_MAN_PAGE} ${NUMERIA_CHANGELOG}.gz
  COMMAND ${GZIP} -9n -c ${CMAKE_SOURCE_DIR}/docs/numeria.1 > ${NUMERIA_MAN_PAGE}
  COMMAND ${GZIP} -9n -c ${NUMERIA_CHANGELOG} > ${NUMERIA_CHANGELOG}.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/numeria.1 ${NUMERIA_CHANGELOG}
  VERBATIM)
# The Japanese page goes to man/ja/man1 under the same name.
set(NUMERIA_MAN_PAGE_JA ${CMAKE_BINARY_DIR}/ja/numeria.1.gz)
add_custom_command(
  OUTPUT ${NUMERIA_MAN_PAGE_JA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/ja
  COMMAND ${GZIP} -9n -c ${CMAKE_SOURCE_DIR}/docs/ja/numeria.1 > ${NUMERIA_MAN_PAGE_JA}
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/ja/numeria.1
  VERBATIM)
add_custom_target(numeria_documents ALL
                  DEPENDS ${NUMERIA_MAN_PAGE} ${NUMERIA_MAN_PAGE_JA} ${NUMERIA_CHANGELOG}.gz)

install(TARGETS numeria RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${NUMERIA_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${NUMERIA_MAN_PAGE_JA} DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
include(${CMAKE_CURRENT_LIST_DIR}/user_guide.cmake)
install(FILES ${NUMERIA_GUIDE} packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${NUMERIA_CHANGELOG}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The guide shows its pictures from docs/, where docs/screenshots makes them.
install(FILES ${NUMERIA_GUIDE_PICTURES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME numeria)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_CONTACT ${NUMERIA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${NUMERIA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (dpkg-dev) finds the Depends; without it CPack would make
# a package with none, so packaging.cmake stops it first and checks after.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/packaging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/packaged_depends.cmake)
file(READ ${CMAKE_SOURCE_DIR}/packaging/description NUMERIA_DESCRIPTION)
string(STRIP "${NUMERIA_DESCRIPTION}" NUMERIA_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${NUMERIA_DESCRIPTION}")
include(CPack)
