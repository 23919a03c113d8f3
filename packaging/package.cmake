# `make deb`: a Debian package of what `cmake --install` installs, under /usr.
# The package's copyright file, where Debian keeps it: /usr/share/doc/kestrune/copyright.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The web classroom as a service, ks-web@NAME for the classroom folder
# /var/lib/kestrune/classrooms/NAME, run as the system user the package's postinst makes. Its
# ks-web is the one of the prefix installed to, which is known only when installing (the
# package's /usr, or make install's PREFIX): the unit is written then.
set(KS_SERVICE_USER kestrune)
set(KS_CLASSROOMS_DIR /var/lib/kestrune/classrooms)
set(ks_unit ${CMAKE_BINARY_DIR}/packaging/ks-web@.service)
install(CODE "
  set(KS_SERVICE_USER ${KS_SERVICE_USER})
  set(KS_CLASSROOMS_DIR ${KS_CLASSROOMS_DIR})
  set(CMAKE_INSTALL_FULL_BINDIR \${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/systemd/ks-web@.service.in ${ks_unit} @ONLY)")
install(FILES ${ks_unit} DESTINATION lib/systemd/system)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "computer-based training of the 1980s PC, re-created for the terminal")
set(CPACK_PACKAGE_DESCRIPTION "Kestrune runs the lessons of a 1980s PC training system frame by frame in a terminal\n (or in desktop windows): KSMENU, the front end a student starts, and KSPLAY, the presenter,\n with the instructor's programs (the Reporter, the Author and the Preparer), the lesson\n compiler, the machine set-up, a video-disc player simulator, the web classroom ks-web, a\n sample course, the manual\n and the manual pages.")
set(KS_PACKAGE_MAINTAINER "Kestrune maintainers <kestrune@localhost>" CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${KS_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link are found by dpkg-shlibdeps. The terminal programs load SDL at
# the first tone (machine.conf's audio = sdl, the default): it is named here unless ks-monitor,
# which links it, brings it in already.
# The maintainer scripts make the web classroom's system user with adduser; ks-web runs each
# student's programs inside bubblewrap.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser, bubblewrap")
if(NOT TARGET ks-monitor)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libsdl2-2.0-0")
endif()
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mpv, xterm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${CMAKE_CURRENT_LIST_DIR}/debian/postinst;${CMAKE_CURRENT_LIST_DIR}/debian/prerm;${CMAKE_CURRENT_LIST_DIR}/debian/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
