# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
#
# Reads packaging/changelog (Debian changelog format), the one place that says which version
# is released when: the metainfo's releases, the manual page's date and the package's time
# stamps all come from it.

# Seconds since 1970-01-01 00:00 UTC of a civil date and time (days from the civil calendar,
# after Howard Hinnant's algorithm: years start in March so that leap days come last).
function(_lumaspruce_epoch out year month day hour minute second offset_seconds)
    set(y ${year})
    if(month LESS_EQUAL 2)
        math(EXPR y "${y} - 1")
    endif()
    math(EXPR era "${y} / 400")
    math(EXPR year_of_era "${y} - ${era} * 400")
    math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
    math(EXPR seconds "${days} * 86400 + ${hour} * 3600 + ${minute} * 60 + ${second} - ${offset_seconds}")
    set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# Unmasks a changelog text (see below) and escapes it for XML.
function(_lumaspruce_xml_escape out text)
    string(REPLACE "<semicolon>" ";" text "${text}")
    string(REPLACE "<open-bracket>" "[" text "${text}")
    string(REPLACE "<close-bracket>" "]" text "${text}")
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# lumaspruce_read_changelog(<file> <package>) sets, from the latest entry:
#   LUMASPRUCE_RELEASE_VERSION   its version, e.g. 1.0.0
#   LUMASPRUCE_RELEASE_DATE      its date as YYYY-MM-DD
#   LUMASPRUCE_RELEASE_EPOCH     its time in seconds since 1970 (UTC)
# and LUMASPRUCE_METAINFO_RELEASES, the AppStream <release> elements of every entry, newest
# first, each item of an entry becoming an item of the release's description.
function(lumaspruce_read_changelog file package)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    file(READ "${file}" text)
    # Lines become list items; the characters CMake's lists treat specially are masked first.
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "[" "<open-bracket>" text "${text}")
    string(REPLACE "]" "<close-bracket>" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")

    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    set(releases "")
    set(version "")
    set(items "")
    set(item "")
    # The lines stay masked until they are written out.
    foreach(line IN LISTS lines)
        if(line MATCHES "^${package} \\(([^)]+)\\) ")
            set(version "${CMAKE_MATCH_1}")
            set(items "")
            set(item "")
        elseif(line MATCHES "^  \\* (.*)$")
            if(item)
                list(APPEND items "${item}")
            endif()
            set(item "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^    +(.*)$" AND item)
            string(APPEND item " ${CMAKE_MATCH_1}")
        elseif(line MATCHES "^ -- .*>  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+])([0-9][0-9])([0-9][0-9])$")
            if(NOT version)
                message(FATAL_ERROR "${file}: a trailer line without an entry above it:\n${line}")
            endif()
            set(day ${CMAKE_MATCH_1})
            list(FIND months "${CMAKE_MATCH_2}" month)
            set(year ${CMAKE_MATCH_3})
            math(EXPR offset "(${CMAKE_MATCH_8} * 60 + ${CMAKE_MATCH_9}) * 60")
            if(CMAKE_MATCH_7 STREQUAL "-")
                math(EXPR offset "-${offset}")
            endif()
            if(month LESS 0)
                message(FATAL_ERROR "${file}: no month called ${CMAKE_MATCH_2} in\n${line}")
            endif()
            math(EXPR month "${month} + 1")
            # Leading zeros would be read as octal by some readers; math() drops them.
            math(EXPR day "${day}")
            _lumaspruce_epoch(epoch ${year} ${month} ${day} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5} ${CMAKE_MATCH_6} ${offset})
            math(EXPR month_digits "100 + ${month}")
            math(EXPR day_digits "100 + ${day}")
            string(SUBSTRING ${month_digits} 1 2 month_digits)
            string(SUBSTRING ${day_digits} 1 2 day_digits)
            set(date "${year}-${month_digits}-${day_digits}")
            if(item)
                list(APPEND items "${item}")
            endif()

            if(NOT DEFINED LUMASPRUCE_RELEASE_VERSION)
                set(LUMASPRUCE_RELEASE_VERSION "${version}" PARENT_SCOPE)
                set(LUMASPRUCE_RELEASE_VERSION "${version}")
                set(LUMASPRUCE_RELEASE_DATE "${date}" PARENT_SCOPE)
                set(LUMASPRUCE_RELEASE_EPOCH "${epoch}" PARENT_SCOPE)
            endif()
            _lumaspruce_xml_escape(xml_version "${version}")
            string(APPEND releases
                "    <release version=\"${xml_version}\" date=\"${date}\">\n"
                "      <description>\n"
                "        <ul>\n")
            foreach(entry_item IN LISTS items)
                _lumaspruce_xml_escape(entry_item "${entry_item}")
                string(APPEND releases "          <li>${entry_item}</li>\n")
            endforeach()
            string(APPEND releases
                "        </ul>\n"
                "      </description>\n"
                "    </release>\n")
            set(version "")
            set(items "")
            set(item "")
        endif()
    endforeach()
    if(NOT DEFINED LUMASPRUCE_RELEASE_VERSION)
        message(FATAL_ERROR "${file} holds no complete entry for ${package}")
    endif()
    string(REGEX REPLACE "\n$" "" releases "${releases}")
    set(LUMASPRUCE_METAINFO_RELEASES "${releases}" PARENT_SCOPE)
endfunction()
