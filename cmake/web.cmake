# The game in a web page, built with emscripten (emcmake cmake ...; `make web`): the console,
# the game and the web host, compiled to WebAssembly, in one page that a static server serves.
#   GORMELAX_WEB_PAGE_DIR  index.html, gormelax.js, gormelax.wasm, METALSYN.MOD
# The desktop's build tools (the glyph converter, the music writer) are built natively first
# and passed in: GORMELAX_GLYPH_FONT_TOOL, GORMELAX_WEB_TITLE_MUSIC, GORMELAX_LIBXMP_SOURCE.
include(cmake/layers.cmake)

set(GORMELAX_WEB_TITLE_MUSIC "" CACHE FILEPATH "METALSYN.MOD, written by the native build")
set(GORMELAX_LIBXMP_SOURCE "" CACHE PATH "libxmp's source, from Debian's source package")
if(NOT EXISTS "${GORMELAX_WEB_TITLE_MUSIC}" OR NOT EXISTS "${GORMELAX_LIBXMP_SOURCE}/src/player.c")
  message(FATAL_ERROR "The web build needs GORMELAX_WEB_TITLE_MUSIC and GORMELAX_LIBXMP_SOURCE")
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

set(GORMELAX_WEB_PAGE_DIR ${CMAKE_BINARY_DIR}/page CACHE PATH "Where the page is laid out")
set(page_dir ${GORMELAX_WEB_PAGE_DIR})
set(web_dir ${CMAKE_SOURCE_DIR}/src/host/web)
add_executable(gormelax src/frontend/web_main.cpp)
target_link_libraries(gormelax PRIVATE game host_web)
set_target_properties(gormelax PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page_dir} SUFFIX .js
  LINK_DEPENDS "${web_dir}/web_library.js;${web_dir}/page_picture.js;${web_dir}/page.js")
# Asyncify lets the console's blocking waits sleep in the browser's event loop: the page's wait
# is the call that sleeps; the stack saved meanwhile is the game's.
target_link_options(gormelax PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_IMPORTS=['gormelax_wait']"
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web -sTOTAL_STACK=1048576
  -sINCOMING_MODULE_JS_API=['print','printErr','onAbort','instantiateWasm']
  --js-library=${web_dir}/web_library.js --pre-js=${web_dir}/page_picture.js
  --pre-js=${web_dir}/page.js)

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
add_custom_target(page ALL DEPENDS gormelax ${page_outputs})
