# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
# What the Windows build shares: the MinGW runtime a program needs beside it, and how its test
# programs are listed.

# A cross-built test program can only run under Wine, so its cases are listed when the tests run
# rather than when it is built.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
# PE files carry no link time, so that one commit builds to the same bytes.
add_link_options(-Wl,--no-insert-timestamp)

# MinGW's C++ runtime: libstdc++, libgcc's unwinder and winpthreads, as DLLs that every program
# built with this compiler (Qt's DLLs too) loads from its own folder. GCC knows where they are;
# a MinGW installed on Windows keeps them beside the compiler.
set(LUMASPRUCE_MINGW_RUNTIME)
cmake_path(GET CMAKE_CXX_COMPILER PARENT_PATH compiler_dir)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        set(path ${compiler_dir}/${dll})
    endif()
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "${dll} of ${CMAKE_CXX_COMPILER} not found")
    endif()
    file(REAL_PATH "${path}" path)
    list(APPEND LUMASPRUCE_MINGW_RUNTIME ${path})
endforeach()

# lumaspruce_copy_runtime(TARGET [PLUGINS QT_PLUGIN_TARGET...]): with every build, the MinGW
# runtime, the DLLs of the libraries TARGET links and the Qt plugins named lie beside it, the
# plugins in the folders Qt looks for them in (platforms/, styles/), so that it runs from the
# build folder as it runs installed. (A target of its own, so that any folder may ask for it.)
function(lumaspruce_copy_runtime target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" PLUGINS)
    set(commands)
    foreach(plugin IN LISTS arg_PLUGINS)
        get_target_property(kind ${plugin} QT_PLUGIN_TYPE)
        list(APPEND commands
            COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/${kind}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${plugin}>
                    $<TARGET_FILE_DIR:${target}>/${kind})
    endforeach()
    add_custom_target(${target}_runtime ALL
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LUMASPRUCE_MINGW_RUNTIME}
                $<TARGET_RUNTIME_DLLS:${target}> $<TARGET_FILE_DIR:${target}>
        ${commands}
        DEPENDS ${target}
        COMMAND_EXPAND_LISTS VERBATIM)
endfunction()
