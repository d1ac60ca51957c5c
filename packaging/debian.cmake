# SPDX-License-Identifier: MIT
# The Debian package of the installed program (./package): cpack -G DEB, with
# the libraries' packages found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pavlune)
set(CPACK_PACKAGE_VENDOR "Pavlune")
# Pavlune has no home page or mail address of its own, and the package makes
# none up. Whoever builds it for others gives their own address
# (-DPAVLUNE_PACKAGE_MAINTAINER=...); the one by default lies in the reserved
# .invalid domain, which no mail reaches.
set(PAVLUNE_PACKAGE_MAINTAINER "The Pavlune developers <developers@pavlune.invalid>"
    CACHE STRING "The Debian package's maintainer and changelog signer, Name <address>")
set(CPACK_PACKAGE_CONTACT "${PAVLUNE_PACKAGE_MAINTAINER}")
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
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The control files get the modes Debian's policy gives them, whatever the
# umask, and cpack gives every file to root. The folders keep the modes they
# were made with, so ./package makes them under umask 022: rwxr-xr-x.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, so dpkg-shlibdeps cannot see them: Qt's Wayland platform and a font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
# The users' own files lie in their homes: removing the package leaves them.
include(CPack)

# Where Debian looks for a package's licence and changelog, installed into
# every prefix: share/doc/pavlune.
set(PAVLUNE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/pavlune)

# The copyright file, in Debian's machine-readable form, takes LICENSE's
# copyright line and its text, each line of the text indented as a field's
# continuation, an empty one written " .".
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" copyright_line "${licence}")
set(PAVLUNE_COPYRIGHT "${CMAKE_MATCH_1}")
string(FIND "${licence}" "Permission is hereby granted" licence_start)
if(NOT copyright_line OR licence_start EQUAL -1)
    message(FATAL_ERROR "LICENSE has no copyright line or no MIT licence text")
endif()
string(SUBSTRING "${licence}" ${licence_start} -1 licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " PAVLUNE_LICENCE_TEXT " ${licence}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in packaging/copyright @ONLY)

# The changelog of a native package: its newest entry carries the version and
# the day from project() (a new version's entry goes on top, the one below it
# then written out in full). Its date is in RFC 5322's form, with the day of
# the week found by Sakamoto's method.
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" release_date "${PAVLUNE_RELEASE_DATE}")
if(NOT release_date)
    message(FATAL_ERROR "PAVLUNE_RELEASE_DATE is not YYYY-MM-DD: ${PAVLUNE_RELEASE_DATE}")
endif()
math(EXPR release_year "${CMAKE_MATCH_1}")
math(EXPR release_month "${CMAKE_MATCH_2}")
set(release_day_text ${CMAKE_MATCH_3})
math(EXPR release_day "${CMAKE_MATCH_3}")
set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
math(EXPR month_index "${release_month} - 1")
list(GET month_offsets ${month_index} month_offset)
list(GET month_names ${month_index} month_name)
set(year ${release_year})
if(release_month LESS 3)
    math(EXPR year "${year} - 1")
endif()
math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${month_offset} + ${release_day}) % 7")
list(GET weekday_names ${weekday} weekday_name)
set(PAVLUNE_RELEASE_DATE_RFC5322 "${weekday_name}, ${release_day_text} ${month_name} ${release_year} 00:00:00 +0000")
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in packaging/changelog @ONLY)
pavlune_gzip(${CMAKE_BINARY_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${PAVLUNE_INSTALL_DOCDIR})
