# The minimal host: the eight host functions answering from a fixed table.
# Included by the benchmarks and the hardening tests. Object libraries, so
# their definitions always reach the link whatever the order of static
# libraries.
#
# thornbrake_minimal_host: also under the script host's own names, with the
# platform seam, so the plugin runs against it; never link it together with
# thornbrake_sim, which defines the same functions.
# thornbrake_minimal_host_apart: under its own names only, for a program that
# runs the simulator and issues the same calls to the minimal host beside it.
include_guard(GLOBAL)

set(minimal_host_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(thornbrake_minimal_host_apart OBJECT
    ${minimal_host_dir}/minimal_host.cpp
    ${minimal_host_dir}/host_call_replay.cpp
)
target_include_directories(thornbrake_minimal_host_apart PUBLIC ${PROJECT_SOURCE_DIR})
# For the plugin's headers (operation identifiers); the program links the plugin anyway.
target_link_libraries(thornbrake_minimal_host_apart PUBLIC thornbrake_plugin)

add_library(thornbrake_minimal_host OBJECT
    ${minimal_host_dir}/minimal_host.cpp
    ${minimal_host_dir}/minimal_platform.cpp
    ${minimal_host_dir}/host_call_replay.cpp
    ${minimal_host_dir}/pass_fixtures.cpp
)
target_compile_definitions(thornbrake_minimal_host PRIVATE THORNBRAKE_MINIMAL_HOST_IS_THE_HOST)
target_include_directories(thornbrake_minimal_host PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(thornbrake_minimal_host PUBLIC thornbrake_plugin)
