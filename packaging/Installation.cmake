# Helpers that run inside `cmake --install` and cpack's staging install, where
# CMAKE_INSTALL_PREFIX is the prefix of this install and DESTDIR a staging root, if any.

# The folders below the prefix that do not exist yet, so that an uninstall removes the ones
# this install creates and no other.
function(vorlanth_merke_neue_ordner)
    string(REGEX REPLACE "/+$" "" praefix "${CMAKE_INSTALL_PREFIX}")
    set(neu)
    foreach(relativ IN LISTS ARGN)
        if(IS_ABSOLUTE "${relativ}")
            continue()
        endif()
        set(ordner "${praefix}/${relativ}")
        while(NOT ordner STREQUAL praefix AND NOT EXISTS "$ENV{DESTDIR}${ordner}")
            list(APPEND neu "${ordner}")
            cmake_path(GET ordner PARENT_PATH ordner)
        endwhile()
    endforeach()
    set(VORLANTH_NEUE_ORDNER "${neu}" PARENT_SCOPE)
endfunction()

# The desktop entry with the path of the installed game, quoted as desktop entries require
# it when the path holds a space or another reserved character.
function(vorlanth_schreibe_starter vorlage datei programm)
    if(programm MATCHES "\n")
        message(FATAL_ERROR "The install prefix holds a line break: ${programm}")
    endif()
    string(REPLACE "%" "%%" befehl "${programm}")
    if(befehl MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
        foreach(zeichen "\\" "\"" "`" "$")
            string(REPLACE "${zeichen}" "\\${zeichen}" befehl "${befehl}")
        endforeach()
        set(befehl "\"${befehl}\"")
    endif()
    # The entry's own escape of the backslash comes on top of the quoting.
    string(REPLACE "\\" "\\\\" VORLANTH_EXEC "${befehl}")
    configure_file("${vorlage}" "${datei}" @ONLY)
endfunction()

# Debian's packages carry neither the compiler's .comment nor the .note section.
function(vorlanth_entferne_abschnitte strip programm)
    execute_process(COMMAND "${strip}" --remove-section=.comment --remove-section=.note
        "$ENV{DESTDIR}${programm}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# The list of what an install put under its prefix, one path a line, files first and then
# the folders it created (a trailing slash), deepest first; kept in the build folder per prefix
# for scripts/deinstallieren.sh. Another install into the same prefix adds to the list.
function(vorlanth_schreibe_verzeichnis ablage)
    if(NOT "$ENV{DESTDIR}" STREQUAL "")
        # A staged install: its files are not under the prefix yet.
        return()
    endif()
    file(REAL_PATH "${CMAKE_INSTALL_PREFIX}" praefix)
    string(REPLACE "%" "%25" name "${praefix}")
    string(REPLACE "/" "%2F" name "${name}")
    set(verzeichnis "${ablage}/${name}.txt")
    set(dateien ${CMAKE_INSTALL_MANIFEST_FILES})
    set(ordner)
    foreach(o IN LISTS VORLANTH_NEUE_ORDNER)
        list(APPEND ordner "${o}/")
    endforeach()
    if(EXISTS "${verzeichnis}")
        file(STRINGS "${verzeichnis}" alt)
        foreach(zeile IN LISTS alt)
            if(zeile MATCHES "/$")
                list(APPEND ordner "${zeile}")
            else()
                list(APPEND dateien "${zeile}")
            endif()
        endforeach()
    endif()
    list(REMOVE_DUPLICATES dateien)
    list(REMOVE_DUPLICATES ordner)
    # Descending order puts a folder's subfolders before it.
    list(SORT ordner ORDER DESCENDING)
    list(JOIN dateien "\n" text)
    foreach(o IN LISTS ordner)
        string(APPEND text "\n${o}")
    endforeach()
    file(WRITE "${verzeichnis}" "${text}\n")
    message(STATUS "Uninstall list: ${verzeichnis}")
endfunction()
