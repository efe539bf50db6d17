# SPDX-FileCopyrightText: 2026 The Lumaspruce developers
# SPDX-License-Identifier: MIT
# Gathers what the Windows program needs into one folder, laid out as Qt's windeployqt lays it
# out (the windows platform and style plugins in folders beside the program, which Qt searches),
# and writes the installer's list of those files: what to install and what to remove again.
# The program and the DLLs lose their debug information (MinGW's libstdc++ is mostly that).
# cmake -DSTAGE=dir -DPROGRAM=exe -DDLLS=a;b -DPLUGINS=p;q -DLICENSE=file -DNOTICES=NAME=FILE;...
#       -DSTRIP=strip -DFILE_LIST=files.nsh -P stage.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/licenses)
file(COPY ${PROGRAM} DESTINATION ${STAGE})
list(REMOVE_DUPLICATES DLLS)
foreach(dll IN LISTS DLLS)
    if(dll)
        file(COPY ${dll} DESTINATION ${STAGE})
    endif()
endforeach()
foreach(plugin IN LISTS PLUGINS)
    # Qt finds a plugin in the folder named after its kind: platforms/, styles/.
    cmake_path(GET plugin PARENT_PATH kind_dir)
    cmake_path(GET kind_dir FILENAME kind)
    file(COPY ${plugin} DESTINATION ${STAGE}/${kind})
endforeach()
file(COPY_FILE ${LICENSE} ${STAGE}/licenses/Lumaspruce.txt)
foreach(notice IN LISTS NOTICES)
    if(NOT notice MATCHES "^([^=]+)=(.+)$")
        message(FATAL_ERROR "notice \"${notice}\" is not NAME=FILE")
    endif()
    file(COPY_FILE ${CMAKE_MATCH_2} ${STAGE}/licenses/${CMAKE_MATCH_1})
endforeach()

# The same permissions whatever the umask, for the zip.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${STAGE} ${STAGE}/*)
list(SORT files)
foreach(file IN LISTS files)
    if(file MATCHES "\\.(exe|dll)$")
        # strip writes the time into the PE header unless SOURCE_DATE_EPOCH gives one; 0 is what
        # the linker writes (--no-insert-timestamp), so that one commit stages the same bytes.
        execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${STRIP} --strip-debug ${STAGE}/${file}
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
    file(CHMOD ${STAGE}/${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()

# The installer installs exactly these files, and its uninstaller removes exactly these (and
# the folders, when they are then empty): nothing the user put into the folder goes with them.
set(install "!macro LUMASPRUCE_INSTALL_FILES\n")
set(uninstall "!macro LUMASPRUCE_UNINSTALL_FILES\n")
set(folders)
set(current_folder "-")
foreach(file IN LISTS files)
    cmake_path(GET file PARENT_PATH folder)
    string(REPLACE "/" "\\" windows_file "${file}")
    string(REPLACE "/" "\\" windows_folder "${folder}")
    if(NOT folder STREQUAL current_folder)
        if(folder STREQUAL "")
            string(APPEND install "    SetOutPath \"$INSTDIR\"\n")
        else()
            string(APPEND install "    SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
            list(APPEND folders ${windows_folder})
        endif()
        set(current_folder "${folder}")
    endif()
    string(APPEND install "    File \"${STAGE}/${file}\"\n")
    string(APPEND uninstall "    Delete \"$INSTDIR\\${windows_file}\"\n")
endforeach()
list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
    string(APPEND uninstall "    RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
string(APPEND install "!macroend\n")
string(APPEND uninstall "!macroend\n")
file(WRITE ${FILE_LIST} "${install}${uninstall}")
