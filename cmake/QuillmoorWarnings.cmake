# CI builds with QUILLMOOR_WARNINGS_AS_ERRORS=ON, so that the project's own sources stay clean
# under JUCE's recommended warning flags. Some targets also compile JUCE's module sources (the
# plug-in's shared code, the console host); those are not ours to fix and keep their warnings.
option(QUILLMOOR_WARNINGS_AS_ERRORS "Fail the build on a warning in the project's own sources" OFF)

function(quillmoor_warnings_as_errors)
    if(NOT QUILLMOOR_WARNINGS_AS_ERRORS)
        return()
    endif()
    set(options -Werror)
    # JUCE's ListenerList keeps the address of a local iterator while it calls the listeners, and
    # unlinks it before it returns; GCC 12 reports that wherever such a call is inlined into our
    # code once the optimiser runs at compile time (as it does for the objects the tests link).
    # It stays a warning: it is not ours to fix.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        list(APPEND options -Wno-error=dangling-pointer)
    endif()
    foreach(target IN LISTS ARGN)
        if(NOT TARGET ${target})
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        get_target_property(source_dir ${target} SOURCE_DIR)
        set(ours "")
        foreach(source IN LISTS sources)
            if(source MATCHES "\\$<")
                continue()
            endif()
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE full)
            cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${full}" NORMALIZE in_project)
            cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${full}" NORMALIZE generated)
            if(in_project AND NOT generated AND full MATCHES "\\.(cpp|cc|c)$")
                list(APPEND ours "${full}")
            endif()
        endforeach()
        if(ours)
            set_source_files_properties(${ours} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "${options}")
        endif()
    endforeach()
endfunction()
