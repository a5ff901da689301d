# `make package`: build/gormelax_<version>_amd64.deb, from a build configured with
# GORMELAX_PACKAGE (hardened) and the prefix /usr. tools/build_package.sh packs CPack's
# package again with dpkg-deb, the same bytes from the same commit.
set(GORMELAX_MAINTAINER "GORMELAX developers <developers@gormelax.org>"
    CACHE STRING "The package's maintainer, as Debian writes it")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gormelax)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${GORMELAX_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode arcade game: shoot the slug")
set(CPACK_PACKAGE_DESCRIPTION "\
A slug crawls across an 80 x 25 colour text screen, dropping things. You,
Commander, steer a cannon along the bottom of the field and shoot it.
GORMELAX is a faithful re-creation of a DOS-era text-mode arcade game.

Every 100 points is a level: the slug speeds up, lets droppings fall that
only the shield stops, and a bar jumps about in the way of the shots. The
enemy, the cannon and every colour can be changed on the System
Configuration screens. The title music plays through the game's own
tracker module player.

The game plays in any terminal of 80 x 25 or more, or in a window of its
own.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game and MP load SDL only when they first make a sound or open the window, so
# dpkg-shlibdeps cannot see it; without it the terminal game plays silently (its log says so)
# and --window says what is missing. A desktop install gets both.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0")
set(CPACK_STRIP_FILES ON)
if(GORMELAX_PACKAGE)
  set(CMAKE_STRIP ${CMAKE_SOURCE_DIR}/tools/strip_debian.sh)
endif()
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
