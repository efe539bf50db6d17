# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
# Packs the staged folder into a zip whose bytes depend only on the files: names in sorted
# order under one top folder, every entry with the time SOURCE_DATE_EPOCH gives, or else the
# last commit's, or else the latest changelog entry's.
# cmake -DSTAGE=dir -DZIP=out.zip -DTOP=name -DGIT=git -DSOURCE_DIR=dir -DFALLBACK_EPOCH=n -P zip.cmake
cmake_minimum_required(VERSION 3.25)

set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$" AND EXISTS "${GIT}")
    execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT epoch MATCHES "^[0-9]+$")
    set(epoch ${FALLBACK_EPOCH})
endif()

cmake_path(GET STAGE PARENT_PATH parent)
set(top ${parent}/${TOP})
file(REMOVE_RECURSE ${top})
file(COPY ${STAGE}/ DESTINATION ${top})
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${parent} ${top}/*)
list(SORT files)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip --mtime=@${epoch} -- ${files}
                WORKING_DIRECTORY ${parent} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${top})
