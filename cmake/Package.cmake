# The Debian package, made by scripts/package.sh (cpack -G DEB in a Release build for /usr).
# Libraries come in through dpkg-shlibdeps; the fonts the game looks up through fontconfig
# are Debian packages of their own, so the package depends on them instead of copying them.
set(TILEHAVEN_MAINTAINER "The tilehaven developers <dev@tilehaven.org>" CACHE STRING
  "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tilehaven)
set(CPACK_PACKAGE_VENDOR "The tilehaven developers")
set(CPACK_PACKAGE_CONTACT "${TILEHAVEN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle of sliding and merging numbered tiles")
# The control file's long description; CPack indents it and marks the blank line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A portrait puzzle on a 4 x 4 board: swipe, and every tile slides toward that
edge; two equal tiles that meet merge into one of twice the value. Build up to
8192 before the board fills.

Around the board lives a small world paid for in coins: Pobbi the mascot with
four costumes and their skills, twelve lands that pay coins over real hours, a
coin balloon, a shop, a leaderboard and sharing. Everything works offline.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.tilehaven.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comfortaa, fonts-droid-fallback, fonts-nanum")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
