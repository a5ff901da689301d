# MP, the game's music player, and METALSYN.MOD, the title music, generated at build time.
# The build tree and the install tree have the same shape around the game binary's folder:
#   build:   gormelax, helpers/MP, data/METALSYN.MOD
#   install: games/gormelax, libexec/gormelax/MP, share/games/gormelax/METALSYN.MOD
# With the prefix /usr that is where Debian keeps games and their data.
include(GNUInstallDirs)

set(GORMELAX_GAME_INSTALL_DIR games)
set(GORMELAX_HELPER_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/gormelax)
set(GORMELAX_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/games/gormelax)
file(RELATIVE_PATH helpers_from_bin /${GORMELAX_GAME_INSTALL_DIR} /${GORMELAX_HELPER_INSTALL_DIR})
file(RELATIVE_PATH data_from_bin /${GORMELAX_GAME_INSTALL_DIR} /${GORMELAX_DATA_INSTALL_DIR})
target_compile_definitions(host_command PRIVATE
  GORMELAX_HELPERS_FROM_BIN="${helpers_from_bin}" GORMELAX_DATA_FROM_BIN="${data_from_bin}")

gormelax_library(music DIRS src/music)
gormelax_library(mp DIRS src/mp DEPS host_audio PkgConfig::XMP)

add_executable(MP src/mp/mp_tool.cpp)
target_link_libraries(MP PRIVATE mp)
set_target_properties(MP PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/helpers)

add_executable(metalsyn_tool src/music/metalsyn_tool.cpp)
target_link_libraries(metalsyn_tool PRIVATE music)
set(GORMELAX_TITLE_MUSIC ${CMAKE_BINARY_DIR}/data/METALSYN.MOD)
add_custom_command(OUTPUT ${GORMELAX_TITLE_MUSIC}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/data
  COMMAND metalsyn_tool ${GORMELAX_TITLE_MUSIC}
  DEPENDS metalsyn_tool
  COMMENT "Writing the title music")
add_custom_target(title_music DEPENDS ${GORMELAX_TITLE_MUSIC})

install(TARGETS gormelax RUNTIME DESTINATION ${GORMELAX_GAME_INSTALL_DIR})
install(TARGETS MP RUNTIME DESTINATION ${GORMELAX_HELPER_INSTALL_DIR})
install(FILES ${GORMELAX_TITLE_MUSIC} DESTINATION ${GORMELAX_DATA_INSTALL_DIR})
