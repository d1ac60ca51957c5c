# The Debian package of the installed program (./package): cpack -G DEB, with
# the libraries' packages found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pavlune)
set(CPACK_PACKAGE_VENDOR "Pavlune")
set(CPACK_PACKAGE_CONTACT "Pavlune developers <developers@pavlune.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://pavlune.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "records live events as held letter keys, to the hundredth of a second")
# The long description; cpack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A person coding live events (behaviour in a lab, a classroom, a game) gives
each letter A to Z a short action text, then presses and holds letter keys
while watching. Pavlune stamps every press and release with the time of day
to the hundredth of a second, measures how long each key was held, and shows
a live record that is saved as a tab-separated text file.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, so dpkg-shlibdeps cannot see them: Qt's Wayland platform and a font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
# The users' own files lie in their homes: removing the package leaves them.
include(CPack)
