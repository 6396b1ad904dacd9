# Installing: the executable in bin/, its picture import helper in lib/pimbola/ (the
# multiarch lib folder under /usr), its shipped data in share/pimbola/, and the
# desktop entry, icons, AppStream metadata and manual page where desktops and man look.
# The program finds share/pimbola/ relative to itself, so any prefix works: /usr for
# the package, /usr/local by default, ~/.local for one user. Nothing under the prefix
# is written by the running program: saved pictures go to the user's pictures folder.
set(PIMBOLA_DATA ${CMAKE_INSTALL_DATADIR}/pimbola)

install(TARGETS pimbola RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS pimbola_import_helper RUNTIME DESTINATION ${PIMBOLA_HELPER_DIR})
install(DIRECTORY data/Images data/Voices DESTINATION ${PIMBOLA_DATA})
install(FILES data/readme.txt DESTINATION ${PIMBOLA_DATA})

# The desktop entry names the executable by its full path under the prefix chosen when
# installing, which may differ from the one the build was configured with.
install(CODE "
  set(PIMBOLA_EXECUTABLE \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/pimbola\")
  configure_file(\"${CMAKE_SOURCE_DIR}/packaging/org.pimbola.Pimbola.desktop.in\"
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/org.pimbola.Pimbola.desktop\" @ONLY)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/org.pimbola.Pimbola.desktop\")
")
install(FILES packaging/org.pimbola.Pimbola.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/pimbola.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
foreach(size 32 64 128)
  install(FILES ${PIMBOLA_ICON_DIR}/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME org.pimbola.Pimbola.png)
endforeach()
