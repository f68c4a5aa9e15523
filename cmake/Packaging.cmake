# A Debian package of the program and the runner: `cpack -G DEB` in a build
# configured with CMAKE_INSTALL_PREFIX=/usr (scripts/package.sh does it all).
set(CPACK_PACKAGE_NAME orbitelle)
set(CPACK_PACKAGE_VENDOR "Orbitelle")
set(CPACK_PACKAGE_CONTACT "Orbitelle developers <orbitelle@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulator of bodies moving in a plane under mutual gravity")
set(CPACK_PACKAGE_DESCRIPTION
  "Build a small universe of named, coloured bodies, start the clock and watch them orbit, collide and merge in an OpenGL view. The package holds the desktop program orbitelle and the headless runner orbitelle-run, which advances a world file without a display and writes the result and a table of its energy and momentum.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the Qt 6, OpenGL and GLU libraries the binaries link
# with; the platform plugin that opens the window is loaded at run time, so
# it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Software OpenGL for machines without a graphics driver.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")

include(CPack)
