# A Debian package of the program and the runner: `cpack -G DEB` in a build
# configured with CMAKE_INSTALL_PREFIX=/usr and Debian's hardening flags
# (scripts/package.sh does it all).
set(CPACK_PACKAGE_NAME orbitelle)
set(CPACK_PACKAGE_VENDOR "Orbitelle")
# The project's own address; the same one signs the changelog.
set(CPACK_PACKAGE_CONTACT "Orbitelle developers <developers@orbitelle.example.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orbitelle.example.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulator of bodies moving in a plane under mutual gravity")
# Below the summary, lines of at most 80 characters, as Debian's control files
# want them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Build a small universe of named, coloured bodies, start the clock and watch
them orbit, collide and merge in an OpenGL view with trace lines, velocity
and acceleration vectors and name labels. The camera stays fixed or follows
the centre of mass or a chosen body; worlds are saved as plain text files.
.
The package holds the desktop program orbitelle, its example worlds, and the
headless runner orbitelle-run, which advances a world file without a display
and writes the result and a table of its energy and momentum.")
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

# Stripped as dh_strip strips: besides the symbols, the .comment and .note
# sections, which only name the compilers.
install(CODE "set(orbitelle_strip \"${CMAKE_STRIP}\")")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program orbitelle orbitelle-run)
      set(file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/${program}")
      if(EXISTS "${file}")
        execute_process(COMMAND "${orbitelle_strip}" --remove-section=.comment --remove-section=.note "${file}"
          COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()
  endif()
]])

include(CPack)
