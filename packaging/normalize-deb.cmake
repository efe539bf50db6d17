# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Run by cpack once it has made the .deb (CPACK_POST_BUILD_SCRIPTS). CPack gives the three
# members of the package's ar archive (debian-binary, control.tar.gz, data.tar.gz) the
# permissions of the temporary files it made them from, and those follow the umask of the
# build: 644 under umask 022, 664 under 002. This writes rw-r--r-- (100644) into each member's
# header, as dpkg-deb does, so that the package's bytes do not depend on the umask. Only
# those six characters change, in place.

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    file(READ "${package}" magic LIMIT 8)
    if(NOT magic STREQUAL "!<arch>\n")
        message(FATAL_ERROR "${package} is no ar archive")
    endif()
    set(mode_file "${package}.mode")
    file(WRITE "${mode_file}" "100644")
    file(SIZE "${package}" size)
    # Each member: a 60-character header (name 16, time 12, owner 6, group 6, mode 8, size 10,
    # end marker 2), then its data, padded to an even length.
    set(position 8)
    while(position LESS size)
        file(READ "${package}" header OFFSET ${position} LIMIT 60)
        string(SUBSTRING "${header}" 40 8 mode)
        string(SUBSTRING "${header}" 48 10 member_size)
        string(STRIP "${mode}" mode)
        string(STRIP "${member_size}" member_size)
        if(NOT member_size MATCHES "^[0-9]+$" OR NOT mode MATCHES "^[0-7]+$")
            message(FATAL_ERROR "${package}: no ar member header at byte ${position}")
        endif()
        if(NOT mode STREQUAL "100644")
            math(EXPR at "${position} + 40")
            execute_process(COMMAND dd "of=${package}" bs=1 "seek=${at}" conv=notrunc status=none
                            INPUT_FILE "${mode_file}" RESULT_VARIABLE result)
            if(NOT result EQUAL 0)
                message(FATAL_ERROR "could not write the mode of a member of ${package}: ${result}")
            endif()
        endif()
        math(EXPR position "${position} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
    file(REMOVE "${mode_file}")
endforeach()
