# What `cmake --install` puts where, and the packages CPack makes of it
# (`cpack --config build/CPackConfig.cmake`: a .deb on Linux, an NSIS
# installer on Windows).
include(GNUInstallDirs)

set(OSTREL_APP_ID org.ostrel.Ostrel)

install(TARGETS ostrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The text order and LIKE of the database for the sqlcipher shell (.load):
# a module of the program's own, in a folder of its own below lib/ostrel, so
# that nothing takes it for a library of the system (no ldconfig for it).
install(TARGETS ostreltext LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/ostrel/sqlite)

# The program's icon, drawn for it (resources/app-icon: the SVG and the
# sizes made from it with rsvg-convert).
set(app_icons ${PROJECT_SOURCE_DIR}/resources/app-icon)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${app_icons}/${OSTREL_APP_ID}-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${OSTREL_APP_ID}.png)
endforeach()
install(FILES ${app_icons}/${OSTREL_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The menu entry and the software-centre description. The metainfo file is
# also what tells the program that it runs installed (db::DatabaseSettings).
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${OSTREL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${OSTREL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The documentation of the installed program: the user's guide (Markdown
# and HTML), the copyright file and the changelog, both compressed as
# Debian keeps them, and the manual page.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/ostrel)
set(guide ${PROJECT_SOURCE_DIR}/docs/guia-do-usuario.md)
set(generated ${CMAKE_BINARY_DIR}/package)
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/changelog.in ${generated}/changelog @ONLY)
add_custom_command(OUTPUT ${generated}/changelog.gz ${generated}/ostrel.1.gz
  COMMAND gzip -9nc ${generated}/changelog > ${generated}/changelog.gz
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/resources/man/ostrel.1 > ${generated}/ostrel.1.gz
  DEPENDS ${generated}/changelog ${PROJECT_SOURCE_DIR}/resources/man/ostrel.1
  COMMENT "Compressing the changelog and the manual page")
add_custom_command(OUTPUT ${generated}/guia-do-usuario.html
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/guide-html ${guide} ${generated}/guia-do-usuario.html
  DEPENDS ${guide} ${PROJECT_SOURCE_DIR}/scripts/guide-html
  COMMENT "Writing the user's guide as HTML")
add_custom_target(ostrel_docs ALL DEPENDS ${generated}/changelog.gz ${generated}/ostrel.1.gz ${generated}/guia-do-usuario.html)
install(FILES ${guide} ${generated}/guia-do-usuario.html ${generated}/changelog.gz
        ${PROJECT_SOURCE_DIR}/resources/debian/copyright DESTINATION ${doc_dir})
install(FILES ${generated}/ostrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME ostrel)
set(CPACK_PACKAGE_VENDOR Ostrel)
set(CPACK_PACKAGE_CONTACT "${OSTREL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "commercial management for small shops")
set(CPACK_PACKAGE_HOMEPAGE_URL "${OSTREL_HOMEPAGE}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Ostrel)
set(CPACK_PACKAGE_EXECUTABLES ostrel Ostrel)
# The package is written into the build folder, wherever cpack runs.
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR NSIS)
  set(CPACK_NSIS_DISPLAY_NAME Ostrel)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OSTREL_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${OSTREL_HOMEPAGE}")
  # The summary and the long description are in English, as Debian's
  # control files are; the menu entry and the software centre carry the
  # Portuguese ones.
  # (CPack puts the summary first and a space before each line; an empty
  # line becomes the " ." between the paragraphs.)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Ostrel runs the day of a small shop from one desktop program, in Brazilian
Portuguese: customers, products, suppliers, salespeople, payment forms and
a chart of accounts; sales orders that stay quotes until concluded and
print as quotes; receipts into the cash book with the sold stock written
off; purchases posted to stock with mark-up prices; stock counts; a cash
book closed period by period; accounts payable in instalments; tasks and
contacts; backups.

All data lives in one encrypted database file (SQLCipher) in the user's
data folder, or on a PostgreSQL server for a shop with several counters.
Every printout can be previewed, printed or written to PDF.")
  # The libraries the program links (Qt, SQLCipher, libxlsxwriter) come
  # from dpkg-shlibdeps (libqt6gui6 brings the X11 window plugin); these
  # are what it needs without linking: the Portuguese texts of Qt's
  # standard buttons, a proportional font for the interface (with only the
  # Liberation fonts, "sans-serif" resolves to Liberation Mono) and the
  # fonts the printouts are laid out for.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-dejavu-core, fonts-liberation2")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sqlcipher, cups-client, postgresql-client")
  # Files and folders of the package belong to root whoever builds it.
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()
include(CPack)
