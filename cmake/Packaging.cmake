# What a system install holds, and the Debian package CPack builds from it:
#   cmake --build build/package --target package   (or ./package.sh)
# Only the program and its desktop files are installed; tests, benchmarks and the release
# tool stay in the build tree.
include(GNUInstallDirs)

set(VELLUMARK_APP_ID org.vellumark.Vellumark)
set(_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(_generated ${PROJECT_BINARY_DIR}/packaging)
set(_docdir ${CMAKE_INSTALL_DATADIR}/doc/vellumark)

install(TARGETS vellumark RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_packaging}/${VELLUMARK_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_packaging}/${VELLUMARK_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_packaging}/vellumark-mime.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME vellumark.xml)
install(DIRECTORY ${_packaging}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${_packaging}/icons/${VELLUMARK_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages and the changelog are installed compressed, as Debian expects; -n keeps the
# file name and time out of the archive so that two builds give the same bytes.
configure_file(${_packaging}/vellumark.1.in ${_generated}/vellumark.1 @ONLY)
configure_file(${_packaging}/changelog ${_generated}/changelog COPYONLY)
add_custom_command(OUTPUT ${_generated}/vellumark.1.gz
    COMMAND gzip -9nkf vellumark.1
    DEPENDS ${_generated}/vellumark.1 WORKING_DIRECTORY ${_generated} VERBATIM)
add_custom_command(OUTPUT ${_generated}/changelog.gz
    COMMAND gzip -9nkf changelog
    DEPENDS ${_generated}/changelog WORKING_DIRECTORY ${_generated} VERBATIM)
add_custom_target(vellumark_packaging_files ALL
    DEPENDS ${_generated}/vellumark.1.gz ${_generated}/changelog.gz)
install(FILES ${_generated}/vellumark.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_packaging}/copyright ${_generated}/changelog.gz ${PROJECT_SOURCE_DIR}/NOTICES
    DESTINATION ${_docdir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellumark)
set(CPACK_PACKAGE_VENDOR Harrowmere)
set(CPACK_PACKAGE_CONTACT "Harrowmere <developers@vellumark.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "organiser that keeps a student's assignments in view")
set(CPACK_PACKAGE_DESCRIPTION
    "Vellumark shows every assignment (an essay, a lab report, a weekly quiz)
as a coloured bar in a column at the edge of the screen, ordered by due date
and showing the time left. Bars of projects due soon flash from time to time.

Projects have a subject with its own colour, a class, a weighting, notes and
an optional weekly, monthly or annual recurrence. The data are plain text
files that can live on a USB stick, with a backup copy kept in step on a
second drive. One subject's projects can be shared as a file or a web link.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vellumark.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows are laid out for Liberation Sans; links and transfer files open with xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
