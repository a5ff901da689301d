# What a desktop and a Debian system look for around the game: the manual page gormelax(6),
# the desktop entry (which starts the window) and its icon, the AppStream metadata, and the
# copyright and changelog every package carries. Sources in dist/ and src/icon/.
set(GORMELAX_DIST ${CMAKE_SOURCE_DIR}/dist)
set(GORMELAX_DIST_OUT ${CMAKE_BINARY_DIR}/dist)

configure_file(${GORMELAX_DIST}/gormelax.6.in ${GORMELAX_DIST_OUT}/gormelax.6 @ONLY)
configure_file(${GORMELAX_DIST}/org.gormelax.gormelax.metainfo.xml.in
               ${GORMELAX_DIST_OUT}/org.gormelax.gormelax.metainfo.xml @ONLY)
configure_file(${GORMELAX_DIST}/changelog ${GORMELAX_DIST_OUT}/changelog COPYONLY)

# No name and no time stamp in the gzip header, so that the same source gives the same bytes.
add_custom_command(OUTPUT ${GORMELAX_DIST_OUT}/gormelax.6.gz ${GORMELAX_DIST_OUT}/changelog.gz
  COMMAND gzip -9nkf gormelax.6 changelog
  DEPENDS ${GORMELAX_DIST_OUT}/gormelax.6 ${GORMELAX_DIST_OUT}/changelog
  WORKING_DIRECTORY ${GORMELAX_DIST_OUT}
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(dist_files ALL
  DEPENDS ${GORMELAX_DIST_OUT}/gormelax.6.gz ${GORMELAX_DIST_OUT}/changelog.gz)

install(FILES ${GORMELAX_DIST_OUT}/gormelax.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${GORMELAX_DIST_OUT}/org.gormelax.gormelax.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${GORMELAX_DIST}/copyright ${GORMELAX_DIST_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The desktop entry names the game by its full path, since a desktop session's PATH need not
# have /usr/games; the path is known only when installing (--prefix, or the package's /usr).
install(CODE "
  set(GORMELAX_GAME \"\${CMAKE_INSTALL_PREFIX}/${GORMELAX_GAME_INSTALL_DIR}/gormelax\")
  configure_file(\"${GORMELAX_DIST}/gormelax.desktop.in\"
                 \"${GORMELAX_DIST_OUT}/gormelax.desktop\" @ONLY)")
install(FILES ${GORMELAX_DIST_OUT}/gormelax.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon: the title's slug drawn with the window's glyphs (src/icon/icon_tool.cpp).
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
add_executable(icon_tool src/icon/icon_tool.cpp)
target_link_libraries(icon_tool PRIVATE game host_headless host_pixels PkgConfig::PNG)
# The 256 one also writes its cells, for the window to draw the same icon
# (host/window/window_icon.h).
set(icons "")
set(window_icon ${CMAKE_BINARY_DIR}/generated/window_icon.cpp)
foreach(size 64 128 256)
  set(icon ${GORMELAX_DIST_OUT}/icons/${size}x${size}/gormelax.png)
  set(outputs ${icon})
  set(cells "")
  if(size EQUAL 256)
    list(APPEND outputs ${window_icon})
    set(cells ${window_icon})
  endif()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GORMELAX_DIST_OUT}/icons/${size}x${size}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND icon_tool ${size} ${icon} ${cells}
    DEPENDS icon_tool
    COMMENT "Drawing the icon, ${size} x ${size}")
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
target_sources(host_window PRIVATE ${window_icon})
add_custom_target(icon ALL DEPENDS ${icons})
