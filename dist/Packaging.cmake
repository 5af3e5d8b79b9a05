# The Debian package (cpack -G DEB, run by scripts/package): everything `cmake --install` puts
# under /usr, with the runtime dependencies worked out from the binaries by dpkg-shlibdeps and,
# beside them, what the programs load at run time that no binary links: the Qt database drivers,
# the platform plugins and the Japanese font.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ordering-suite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The ordering suite developers")
set(CPACK_PACKAGE_CONTACT "The ordering suite developers <ordering-suite@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ordering and purchasing back office for a shop")
# The extended description, lines of at most 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Four desktop programs for the back office of a Japanese shop, beside the
shop's POS installation: order slips, receiving and returns with shelf labels
(Procura), handheld terminal files and EOS orders (Scanload), order and
purchase lists (Ledgerlist), order forms and return slips (Formprint), and
storedb to set up the store database on SQLite or PostgreSQL.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # ordering-suite_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql, cups")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
