# What `cmake --install` puts where (below the prefix), and the .deb that CPack makes of it.
# The program finds its assets at ../share/kestrune/assets from its own folder, so the installed tree
# can be moved as a whole (app/cli/AssetFolder.h).
# Installing (and packaging) takes the built program as it is: it does not build every target first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION "${CMAKE_INSTALL_DATADIR}/kestrune/assets")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/org.kestrune.Kestrune.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/kestrune.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/org.kestrune.Kestrune.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
set(KESTRUNE_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/kestrune")
install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/packaging/copyright"
        DESTINATION "${KESTRUNE_DOC_DIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs/" DESTINATION "${KESTRUNE_DOC_DIR}/docs")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kestrune")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Kestrune developers")
set(CPACK_PACKAGE_CONTACT "Kestrune developers <kestrune@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Merge-and-defend casual game")
set(CPACK_PACKAGE_DESCRIPTION "Buy numbered buttons, merge equal ones, place them on a small board and tap them \
to fire the cannons at the waves walking towards your wall.")
# The package's program without its debug information (the build keeps it).
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# dpkg-shlibdeps (dpkg-dev) declares the libraries the program links; the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-utils")
include(CPack)
