# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
# lumaspruce_emscripten_script(OUTPUT file.js SOURCES ... [COMPACT_SOURCES ...] [INCLUDES ...] [DEPENDS ...]
#                              [OPTIONS ...] [LINK_OPTIONS ...])
# Compiles C++ sources with Debian's Emscripten into one script with its WebAssembly inside
# (SINGLE_FILE), compiled synchronously as the script runs: SOURCES for speed (-O2),
# COMPACT_SOURCES, code that runs once an event, for size (-Os). OPTIONS go to every step,
# LINK_OPTIONS to the link only. The
# engine's sums keep their native order of roundings (no contraction, no reassociation). Debian's
# Emscripten finds its JavaScript parser (acorn) only through NODE_PATH, and its libc++ lacks
# std::bit_cast, which bit_cast.h supplies.
find_program(LUMASPRUCE_EMXX em++ REQUIRED DOC "Emscripten's C++ compiler (Debian package emscripten)")
set(LUMASPRUCE_WEB_DIR ${CMAKE_CURRENT_LIST_DIR}/..)

function(lumaspruce_emscripten_script)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT" "SOURCES;COMPACT_SOURCES;INCLUDES;DEPENDS;OPTIONS;LINK_OPTIONS")
    set(includes)
    foreach(dir ${arg_INCLUDES})
        list(APPEND includes -I${dir})
    endforeach()
    get_filename_component(name ${arg_OUTPUT} NAME)
    set(emxx ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${LUMASPRUCE_EMXX})
    set(compile -std=c++20 -Wall -Wextra -fno-fast-math -ffp-contract=off
        -include ${LUMASPRUCE_WEB_DIR}/wasm/bit_cast.h ${includes})
    set(commands)
    set(objects)
    foreach(kind SOURCES COMPACT_SOURCES)
        set(level -O2)
        if(kind STREQUAL "COMPACT_SOURCES")
            set(level -Os)
        endif()
        foreach(source ${arg_${kind}})
            get_filename_component(stem ${source} NAME_WE)
            set(object ${arg_OUTPUT}.${stem}.o)
            list(APPEND commands COMMAND ${emxx} ${compile} ${level} ${arg_OPTIONS} -c ${source} -o ${object})
            list(APPEND objects ${object})
        endforeach()
    endforeach()
    add_custom_command(OUTPUT ${arg_OUTPUT}
        ${commands}
        COMMAND ${emxx} -O2 ${objects} -sSINGLE_FILE=1 -sWASM_ASYNC_COMPILATION=0 -sENVIRONMENT=web
                -sINITIAL_MEMORY=1MB -sTOTAL_STACK=64KB -sALLOW_MEMORY_GROWTH=0 ${arg_OPTIONS}
                ${arg_LINK_OPTIONS} -o ${arg_OUTPUT}
        DEPENDS ${arg_SOURCES} ${arg_COMPACT_SOURCES} ${arg_DEPENDS} ${LUMASPRUCE_WEB_DIR}/wasm/bit_cast.h
        COMMENT "Compiling ${name} with Emscripten"
        VERBATIM)
endfunction()
