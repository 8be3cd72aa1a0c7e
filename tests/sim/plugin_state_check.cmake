# The simulator maps the plugin afresh by re-running what its static
# initialisers do (ScriptHost::Load). That only works while the plugin's
# writable state is exactly the objects Load resets, so a new global or
# function-local static in the plugin fails here until Load resets it too.
#
# cmake -DNM=<nm> -DLIBRARIES=<a;b> -DEXPECTED=<name;name> -P plugin_state_check.cmake
set(found "")
foreach(library IN LISTS LIBRARIES)
    execute_process(COMMAND "${NM}" -C --defined-only "${library}"
                    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${NM} could not read ${library}")
    endif()
    string(REPLACE "\n" ";" lines "${listing}")
    foreach(line IN LISTS lines)
        # Writable data: initialised (D/d) or zeroed (B/b). Sanitizer
        # bookkeeping and the unwinder's personality reference are not state.
        if(line MATCHES "^[0-9a-f]+ [BbDd] (.+)$")
            set(name "${CMAKE_MATCH_1}")
            if(NOT name MATCHES "asan|DW\\.ref")
                list(APPEND found "${name}")
            endif()
        endif()
    endforeach()
endforeach()
list(SORT found)
set(expected ${EXPECTED})
list(SORT expected)
if(NOT found STREQUAL expected)
    message(FATAL_ERROR "the plugin's writable state is [${found}], but ScriptHost::Load resets "
                        "[${expected}]: reset the new state there and list it in tests/sim/CMakeLists.txt")
endif()
