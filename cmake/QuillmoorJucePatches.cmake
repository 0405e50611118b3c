# The changes we make to Debian's JUCE (cmake/juce-patches/, one patch per concern, each with a
# header that says what it changes and why, applied in the order listed): they touch only the
# plug-in client and the events module, so only those modules are copied into the build tree and
# patched there, and only their sources compile from the copy: the plug-in wrappers (which every
# product compiles for itself anyway), and the events module wherever JUCE is compiled, still
# once for each set of settings. The rest of JUCE stays Debian's, compiled once as before.
# The copy is remade when a patch or Debian's JUCE changes; otherwise it is left alone, so that
# configuring again rebuilds nothing.
set(QUILLMOOR_JUCE_PATCHES
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/plugin-message-thread-sleeps-until-work.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/plugin-state-suffix-fits-the-block.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/message-lock-let-go-before-its-taker-goes-on.patch")
set(QUILLMOOR_JUCE_PATCHED_DIR "${CMAKE_BINARY_DIR}/juce-patched")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUILLMOOR_JUCE_PATCHES})

find_program(QUILLMOOR_PATCH_PROGRAM patch)
if(NOT QUILLMOOR_PATCH_PROGRAM)
    message(FATAL_ERROR "The 'patch' program is missing: run scripts/setup --deps")
endif()

set(juce_client_dir "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
set(juce_events_dir "${JUCE_MODULES_DIR}/juce_events")
set(patch_hash "")
foreach(patch_file IN LISTS QUILLMOOR_JUCE_PATCHES)
    file(SHA256 "${patch_file}" hash)
    string(APPEND patch_hash "${hash}")
endforeach()
file(GLOB_RECURSE client_files LIST_DIRECTORIES FALSE "${juce_client_dir}/*" "${juce_events_dir}/*")
list(SORT client_files)
set(client_stamp "")
foreach(file IN LISTS client_files)
    file(TIMESTAMP "${file}" time "%s" UTC)
    string(APPEND client_stamp "${file}@${time}\n")
endforeach()
string(SHA256 client_hash "${client_stamp}")
set(stamp "${JUCE_VERSION} ${client_hash} ${patch_hash}")
set(stamp_file "${QUILLMOOR_JUCE_PATCHED_DIR}/patched.stamp")

set(old_stamp "")
if(EXISTS "${stamp_file}")
    file(READ "${stamp_file}" old_stamp)
endif()
if(NOT old_stamp STREQUAL stamp)
    file(REMOVE_RECURSE "${QUILLMOOR_JUCE_PATCHED_DIR}")
    file(MAKE_DIRECTORY "${QUILLMOOR_JUCE_PATCHED_DIR}")
    file(COPY "${juce_client_dir}" "${juce_events_dir}" DESTINATION "${QUILLMOOR_JUCE_PATCHED_DIR}")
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

# The wrappers' sources are the only files of the module that are compiled; they include the
# module's other files by relative paths, so they find the patched ones beside them.
foreach(target juce_audio_plugin_client juce_audio_plugin_client_utils juce_audio_plugin_client_VST3
               juce_audio_plugin_client_Standalone juce_audio_plugin_client_LV2 juce_audio_plugin_client_VST
               juce_audio_plugin_client_Unity juce_audio_plugin_client_AAX juce_audio_plugin_client_AU
               juce_audio_plugin_client_AUv3)
    if(TARGET ${target})
        get_target_property(sources ${target} INTERFACE_SOURCES)
        if(sources)
            list(TRANSFORM sources REPLACE "^${juce_client_dir}/" "${QUILLMOOR_JUCE_PATCHED_DIR}/juce_audio_plugin_client/")
            set_target_properties(${target} PROPERTIES INTERFACE_SOURCES "${sources}")
            # The module's own headers, included by name, come from the copy too: clang takes a
            # header of the copy and its twin of Debian's for two files, and defines both.
            target_include_directories(${target} BEFORE INTERFACE "${QUILLMOOR_JUCE_PATCHED_DIR}")
        endif()
    endif()
endforeach()

# The events module is compiled from the copy by every JUCE library here (the products' and the
# hosts'): its source includes the module's files by relative paths, so it finds the patched ones
# beside it. Its headers are the same in the copy, so whichever one a source finds will do.
get_target_property(sources juce_events INTERFACE_SOURCES)
list(TRANSFORM sources REPLACE "^${juce_events_dir}/" "${QUILLMOOR_JUCE_PATCHED_DIR}/juce_events/")
set_target_properties(juce_events PROPERTIES INTERFACE_SOURCES "${sources}")
