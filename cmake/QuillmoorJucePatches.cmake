# The changes we make to Debian's JUCE (cmake/juce-patches/, one patch per concern, each with a
# header that says what it changes and why, applied in the order listed): only the modules they
# touch (QUILLMOOR_JUCE_PATCHED_MODULES) are copied into the build tree and patched there, and
# those modules' sources compile from the copy: the plug-in wrappers, which every product
# compiles for itself anyway, and the events and GUI modules, which every JUCE library here (the
# products' shared one and the hosts') compiles once, as it did Debian's. The rest of JUCE stays
# Debian's.
# The copy is remade when a patch or Debian's JUCE changes; otherwise it is left alone, so that
# configuring again rebuilds nothing.
set(QUILLMOOR_JUCE_PATCHES
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/plugin-message-thread-sleeps-until-work.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/plugin-state-suffix-fits-the-block.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/message-lock-let-go-before-its-taker-goes-on.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/window-refresh-rests-while-not-viewable.patch")
set(QUILLMOOR_JUCE_PATCHED_MODULES juce_audio_plugin_client juce_events juce_gui_basics)
set(QUILLMOOR_JUCE_PATCHED_DIR "${CMAKE_BINARY_DIR}/juce-patched")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUILLMOOR_JUCE_PATCHES})

find_program(QUILLMOOR_PATCH_PROGRAM patch)
if(NOT QUILLMOOR_PATCH_PROGRAM)
    message(FATAL_ERROR "The 'patch' program is missing: run scripts/setup --deps")
endif()

set(patch_hash "")
foreach(patch_file IN LISTS QUILLMOOR_JUCE_PATCHES)
    file(SHA256 "${patch_file}" hash)
    string(APPEND patch_hash "${hash}")
endforeach()
set(module_stamp "")
foreach(module IN LISTS QUILLMOOR_JUCE_PATCHED_MODULES)
    file(GLOB_RECURSE module_files LIST_DIRECTORIES FALSE "${JUCE_MODULES_DIR}/${module}/*")
    list(SORT module_files)
    foreach(file IN LISTS module_files)
        file(TIMESTAMP "${file}" time "%s" UTC)
        string(APPEND module_stamp "${file}@${time}\n")
    endforeach()
endforeach()
string(SHA256 module_hash "${module_stamp}")
set(stamp "${JUCE_VERSION} ${module_hash} ${patch_hash}")
set(stamp_file "${QUILLMOOR_JUCE_PATCHED_DIR}/patched.stamp")

set(old_stamp "")
if(EXISTS "${stamp_file}")
    file(READ "${stamp_file}" old_stamp)
endif()
if(NOT old_stamp STREQUAL stamp)
    file(REMOVE_RECURSE "${QUILLMOOR_JUCE_PATCHED_DIR}")
    file(MAKE_DIRECTORY "${QUILLMOOR_JUCE_PATCHED_DIR}")
    foreach(module IN LISTS QUILLMOOR_JUCE_PATCHED_MODULES)
        file(COPY "${JUCE_MODULES_DIR}/${module}" DESTINATION "${QUILLMOOR_JUCE_PATCHED_DIR}")
    endforeach()
    foreach(patch_file IN LISTS QUILLMOOR_JUCE_PATCHES)
        execute_process(COMMAND "${QUILLMOOR_PATCH_PROGRAM}" --binary --forward --batch -p1 -i "${patch_file}"
                        WORKING_DIRECTORY "${QUILLMOOR_JUCE_PATCHED_DIR}"
                        RESULT_VARIABLE patch_result OUTPUT_VARIABLE patch_output ERROR_VARIABLE patch_output)
        if(NOT patch_result EQUAL 0)
            file(REMOVE_RECURSE "${QUILLMOOR_JUCE_PATCHED_DIR}")
            message(FATAL_ERROR "JUCE ${JUCE_VERSION} does not take ${patch_file}:\n${patch_output}")
        endif()
    endforeach()
    file(WRITE "${stamp_file}" "${stamp}")
endif()

# A module's sources include its other files by relative paths, so they find the patched ones
# beside them. Of the plug-in client only the wrappers' sources are compiled.
foreach(target juce_events juce_gui_basics juce_audio_plugin_client juce_audio_plugin_client_utils juce_audio_plugin_client_VST3
               juce_audio_plugin_client_Standalone juce_audio_plugin_client_LV2 juce_audio_plugin_client_VST
               juce_audio_plugin_client_Unity juce_audio_plugin_client_AAX juce_audio_plugin_client_AU
               juce_audio_plugin_client_AUv3)
    if(TARGET ${target})
        get_target_property(sources ${target} INTERFACE_SOURCES)
        if(sources)
            list(TRANSFORM sources REPLACE "^${JUCE_MODULES_DIR}/" "${QUILLMOOR_JUCE_PATCHED_DIR}/")
            set_target_properties(${target} PROPERTIES INTERFACE_SOURCES "${sources}")
            # The plug-in client's own headers, included by name, come from the copy too: clang
            # takes a header of the copy and its twin of Debian's for two files, and defines both.
            # The events and GUI modules' patches change none of their headers, and nothing of
            # them includes those by name: everything else goes on compiling with Debian's.
            if(NOT target MATCHES "^juce_(events|gui_basics)$")
                target_include_directories(${target} BEFORE INTERFACE "${QUILLMOOR_JUCE_PATCHED_DIR}")
            endif()
        endif()
    endif()
endforeach()
