# Fails when a file includes a header of a floor above its own, or of a
# sibling front end. The floors, lowest first:
#
#   src/ (the plugin)  <  sim/  <  report/  <  app/  <  cli/ web/ winhost/ bench/ fuzz/
#
# A file may include its own floor and every floor below it; the front ends
# on the top floor never include each other. An include is placed by its
# first folder ("sim/world.h", "report/summary.h"); the plugin's own folders
# (host/, settings/, hazards/) are src/; a bare name ("bundled_files.h") is
# the including file's own folder.
#
#   cmake -DSOURCE_DIR=<repository> -P include_floors.cmake

set(floor_src 0)
set(floor_sim 1)
set(floor_report 2)
set(floor_app 3)
foreach(front cli web winhost bench fuzz)
    set(floor_${front} 4)
endforeach()

function(floor_of_folder folder out)
    if(folder MATCHES "^(host|settings|hazards)$")
        set(folder src)
    endif()
    if(DEFINED floor_${folder})
        set(${out} ${folder} PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

set(violations "")
foreach(top src sim report app cli web winhost bench fuzz)
    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${top}/*.h ${SOURCE_DIR}/${top}/*.cpp)
    foreach(source ${sources})
        if(source MATCHES "/node_modules/")
            continue()
        endif()
        file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^#include \"")
        foreach(line ${includes})
            string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
            if(NOT header MATCHES "/")
                continue()  # a file of the same folder
            endif()
            string(REGEX REPLACE "/.*" "" folder "${header}")
            floor_of_folder(${folder} target)
            if(target STREQUAL "")
                continue()  # a library's header ("toml++/toml.h", "nlohmann/json.hpp")
            endif()
            set(allowed FALSE)
            if(target STREQUAL top OR floor_${target} LESS floor_${top})
                set(allowed TRUE)
            endif()
            if(NOT allowed)
                string(APPEND violations "  ${source} (${top}/, floor ${floor_${top}}) includes ${header} (${target}/, floor ${floor_${target}})\n")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Includes that point up a floor or across to a sibling front end:\n${violations}"
                        "See docs/architecture.md for which floor may include which.")
endif()
message(STATUS "Every include points down a floor or stays on its own.")
