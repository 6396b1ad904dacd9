# Installing: a complete program folder under share/pimbola, a launcher in bin, and the
# desktop entry, icon and AppStream metadata where desktops look for them.
set(PIMBOLA_FOLDER ${CMAKE_INSTALL_DATADIR}/pimbola)

install(TARGETS pimbola RUNTIME DESTINATION ${PIMBOLA_FOLDER})
install(DIRECTORY data/Images data/Voices data/Save DESTINATION ${PIMBOLA_FOLDER})
install(FILES data/readme.txt DESTINATION ${PIMBOLA_FOLDER})

# The launcher is a relative link: the program finds its folder through the link.
file(RELATIVE_PATH PIMBOLA_LINK_TARGET /${CMAKE_INSTALL_BINDIR} /${PIMBOLA_FOLDER}/pimbola)
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK \"${PIMBOLA_LINK_TARGET}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/pimbola\" SYMBOLIC)
")

# The desktop entry names the launcher by its full path under the prefix chosen when
# installing, which may differ from the one the build was configured with.
install(CODE "
  set(PIMBOLA_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/pimbola\")
  configure_file(\"${CMAKE_SOURCE_DIR}/packaging/org.pimbola.Pimbola.desktop.in\"
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/org.pimbola.Pimbola.desktop\" @ONLY)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/org.pimbola.Pimbola.desktop\")
")
install(FILES packaging/org.pimbola.Pimbola.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 32 64 128)
  install(FILES ${PIMBOLA_ICON_DIR}/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME org.pimbola.Pimbola.png)
endforeach()
