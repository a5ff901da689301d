# The game in a web page, built with emscripten (emcmake cmake ...; `make web`): the console,
# the game and the web host, compiled to WebAssembly, in one page that a static server serves.
#   GORMELAX_WEB_PAGE_DIR  index.html, gormelax.js, gormelax.wasm, METALSYN.MOD, the keypad,
#                          the manifest and its icons, the service worker
# The desktop's build tools (the glyph converter, the music writer, the icon) are built
# natively first and passed in: GORMELAX_GLYPH_FONT_TOOL, GORMELAX_WEB_TITLE_MUSIC,
# GORMELAX_ICON_TOOL, GORMELAX_LIBXMP_SOURCE.
include(cmake/layers.cmake)

set(GORMELAX_WEB_TITLE_MUSIC "" CACHE FILEPATH "METALSYN.MOD, written by the native build")
set(GORMELAX_LIBXMP_SOURCE "" CACHE PATH "libxmp's source, from Debian's source package")
set(GORMELAX_ICON_TOOL "" CACHE FILEPATH "icon_tool, from the native build")
if(NOT EXISTS "${GORMELAX_WEB_TITLE_MUSIC}" OR NOT EXISTS "${GORMELAX_LIBXMP_SOURCE}/src/player.c"
   OR NOT EXISTS "${GORMELAX_ICON_TOOL}")
  message(FATAL_ERROR
    "The web build needs GORMELAX_WEB_TITLE_MUSIC, GORMELAX_ICON_TOOL and GORMELAX_LIBXMP_SOURCE")
endif()

# The game throws its ends and its errors; JavaScript unwinds them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

gormelax_library(console DIRS src/console)
gormelax_library(game DIRS src/state src/frontend src/play src/config DEPS console
                 EXCLUDE src/frontend/main.cpp src/frontend/web_main.cpp)
target_compile_definitions(game PUBLIC GORMELAX_VERSION="${PROJECT_VERSION}")

# libxmp, without its ProWizard converters and depackers (the title music is a plain MOD).
# Its own code, so its own warnings are not ours to fail on.
file(GLOB xmp_sources ${GORMELAX_LIBXMP_SOURCE}/src/*.c ${GORMELAX_LIBXMP_SOURCE}/src/loaders/*.c)
add_library(xmp STATIC ${xmp_sources})
set_property(TARGET xmp PROPERTY COMPILE_OPTIONS -w)
target_compile_definitions(xmp PRIVATE LIBXMP_NO_PROWIZARD LIBXMP_NO_DEPACKERS BUILDING_STATIC
                           _REENTRANT)
target_include_directories(xmp PUBLIC ${GORMELAX_LIBXMP_SOURCE}/include
                           PRIVATE ${GORMELAX_LIBXMP_SOURCE}/src)

# MP's module player, the same code the desktop's MP plays with.
add_library(mp STATIC src/mp/module_player.cpp)
target_include_directories(mp PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(mp PUBLIC xmp)
# xmp.h includes emscripten.h inside its extern "C", where the C++ half of it cannot be.
target_compile_options(mp PRIVATE -include emscripten.h)

include(cmake/glyphs.cmake)
gormelax_library(host_web DIRS src/host/web DEPS console host_pixels mp)
gormelax_library(host_recording DIRS src/host/recording DEPS console)

set(GORMELAX_WEB_PAGE_DIR ${CMAKE_BINARY_DIR}/page CACHE PATH "Where the page is laid out")
set(page_dir ${GORMELAX_WEB_PAGE_DIR})
set(web_dir ${CMAKE_SOURCE_DIR}/src/host/web)
add_executable(gormelax src/frontend/web_main.cpp)
target_link_libraries(gormelax PRIVATE game host_web host_recording)
set_target_properties(gormelax PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page_dir} SUFFIX .js
  LINK_DEPENDS "${web_dir}/web_library.js;${web_dir}/page_picture.js;${web_dir}/page.js;${web_dir}/recording_library.js;${web_dir}/recording_page.js")
# Asyncify lets the console's blocking waits sleep in the browser's event loop: the page's wait
# is the call that sleeps; the stack saved meanwhile is the game's.
target_link_options(gormelax PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_IMPORTS=['gormelax_wait']"
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web -sTOTAL_STACK=1048576
  -sINCOMING_MODULE_JS_API=['print','printErr','onAbort','instantiateWasm']
  --js-library=${web_dir}/web_library.js --pre-js=${web_dir}/page_picture.js
  --pre-js=${web_dir}/page.js
  --js-library=${web_dir}/recording_library.js --pre-js=${web_dir}/recording_page.js)

# The page carries the notices of what it is built from: the glyphs' font and libxmp.
file(READ ${GORMELAX_LIBXMP_SOURCE}/docs/COPYING.LIB xmp_licence)
set(xmp_notice ${CMAKE_BINARY_DIR}/doc/LIBXMP-LICENCE)
file(WRITE ${xmp_notice}
  "The page's music player is libxmp 4.5.0, built from Debian's source package libxmp, under\n"
  "the GNU Lesser General Public License 2.1:\n\n${xmp_licence}")

set(page_files index.html METALSYN.MOD GLYPHS-LICENCE LIBXMP-LICENCE)
list(TRANSFORM page_files PREPEND ${page_dir}/ OUTPUT_VARIABLE page_outputs)
add_custom_command(OUTPUT ${page_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${page_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/index.html ${page_dir}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${GORMELAX_WEB_TITLE_MUSIC} ${page_dir}/METALSYN.MOD
  COMMAND ${CMAKE_COMMAND} -E copy ${GORMELAX_GLYPH_LICENCE} ${page_dir}/GLYPHS-LICENCE
  COMMAND ${CMAKE_COMMAND} -E copy ${xmp_notice} ${page_dir}/LIBXMP-LICENCE
  DEPENDS ${web_dir}/index.html ${GORMELAX_WEB_TITLE_MUSIC} ${GORMELAX_GLYPH_LICENCE} ${xmp_notice}
  COMMENT "Laying out the page")

# The phone's page: the keypad, and what installs the page and keeps it for offline play.
set(phone_files keypad.js keypad.css manifest.webmanifest)
foreach(file IN LISTS phone_files)
  add_custom_command(OUTPUT ${page_dir}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/${file} ${page_dir}/${file}
    DEPENDS ${web_dir}/${file})
  list(APPEND page_outputs ${page_dir}/${file})
  list(APPEND page_files ${file})
endforeach()
add_custom_command(OUTPUT ${page_dir}/icon-256.png ${page_dir}/icon-512.png
  COMMAND ${GORMELAX_ICON_TOOL} 256 ${page_dir}/icon-256.png
  COMMAND ${GORMELAX_ICON_TOOL} 512 ${page_dir}/icon-512.png
  DEPENDS ${GORMELAX_ICON_TOOL}
  COMMENT "Drawing the page's icons")
list(APPEND page_outputs ${page_dir}/icon-256.png ${page_dir}/icon-512.png)
list(APPEND page_files icon-256.png icon-512.png)

# The service worker last: its version is a hash of every other file of the page.
set(offline_files ${page_files} gormelax.js gormelax.wasm)
list(JOIN offline_files "," offline_list)
add_custom_command(OUTPUT ${page_dir}/service_worker.js
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${page_dir} -DTEMPLATE=${web_dir}/service_worker.js
          -DFILES=${offline_list} -P ${CMAKE_SOURCE_DIR}/cmake/web_service_worker.cmake
  DEPENDS gormelax ${page_outputs} ${web_dir}/service_worker.js
          ${CMAKE_SOURCE_DIR}/cmake/web_service_worker.cmake
  COMMENT "Writing the page's service worker")
add_custom_target(page ALL DEPENDS gormelax ${page_outputs} ${page_dir}/service_worker.js)
