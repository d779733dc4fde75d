# What `cmake --install` puts where, and the packages CPack makes of it
# (`cpack --config build/CPackConfig.cmake`: a .deb on Linux, an NSIS
# installer on Windows).
include(GNUInstallDirs)

set(OSTREL_APP_ID org.ostrel.Ostrel)

install(TARGETS ostrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The text order and LIKE of the database for the sqlcipher shell (.load).
install(TARGETS ostreltext LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/ostrel)

# The program's icon in the sizes its Tango original comes in, and the SVG.
set(icons ${PROJECT_SOURCE_DIR}/resources/icons)
foreach(size 16 22 24 32)
  install(FILES ${icons}/${size}/x-office-document.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${OSTREL_APP_ID}.png)
endforeach()
install(FILES ${icons}/scalable/x-office-document.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${OSTREL_APP_ID}.svg)

# The menu entry and the software-centre description. The metainfo file is
# also what tells the program that it runs installed (db::DatabaseSettings).
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${OSTREL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${OSTREL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ostrel)

set(CPACK_PACKAGE_NAME ostrel)
set(CPACK_PACKAGE_VENDOR Ostrel)
set(CPACK_PACKAGE_CONTACT "Ostrel <dev@ostrel.local>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gestão comercial para pequenas lojas")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Ostrel)
set(CPACK_PACKAGE_EXECUTABLES ostrel Ostrel)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR NSIS)
  set(CPACK_NSIS_DISPLAY_NAME Ostrel)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  # The libraries the program links (Qt, SQLCipher, libxlsxwriter) come
  # from dpkg-shlibdeps (libqt6gui6 brings the X11 window plugin); these
  # are what it needs without linking: the Portuguese texts of Qt's
  # standard buttons and the fonts the printouts are laid out for.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-liberation2")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sqlcipher, cups-client")
endif()
include(CPack)
