# Debian's header-only libraries for the wasm build: fmt (header-only mode),
# toml++, nlohmann-json and CLI11, taken from /usr/include one folder at a
# time so that no Linux system header comes along. Each is announced as a
# package, so the find_package() calls of the shared CMake files find these
# targets instead of the Linux libraries.
set(linux_headers ${CMAKE_BINARY_DIR}/linux-headers)
file(MAKE_DIRECTORY ${linux_headers})
foreach(entry "fmt;fmt/format.h;fmt::fmt;FMT_HEADER_ONLY=1"
              "tomlplusplus;toml++/toml.h;tomlplusplus::tomlplusplus;TOML_HEADER_ONLY=1"
              "nlohmann_json;nlohmann/json.hpp;nlohmann_json::nlohmann_json;"
              "CLI11;CLI/CLI.hpp;CLI11::CLI11;")
    list(GET entry 0 package)
    list(GET entry 1 header)
    list(GET entry 2 target)
    list(GET entry 3 definition)
    get_filename_component(folder ${header} DIRECTORY)
    string(TOLOWER ${package} config_name)
    find_path(found_${folder} ${header} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT found_${folder})
        message(FATAL_ERROR "${header} not found in /usr/include (scripts/setup.sh installs the Debian package)")
    endif()
    file(CREATE_LINK ${found_${folder}}/${folder} ${linux_headers}/${folder} SYMBOLIC)
    file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${config_name}-config.cmake "
if(NOT TARGET ${target})
    add_library(${target} INTERFACE IMPORTED)
    set_target_properties(${target} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES \"${linux_headers}\"
        INTERFACE_SYSTEM_INCLUDE_DIRECTORIES \"${linux_headers}\"
        INTERFACE_COMPILE_DEFINITIONS \"${definition}\")
endif()
")
endforeach()
