# Debian's hardening, for the binaries that go into the package: what dpkg-buildflags gives
# with hardening=+all. Fortification needs the optimiser, which the package build has.
add_compile_options(-D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection
                    -fcf-protection -Wformat -Werror=format-security)
add_link_options(-Wl,-z,relro -Wl,-z,now)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
# No build path in the binaries (assertions name their files): the same commit built in any
# folder gives the same bytes. The build folder's map comes last, so it wins inside the source.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
