# One function builds every product from its folder under products/. A product folder holds a
# product.cmake that sets:
#   PRODUCT_TARGET        CMake target name (the shared-code library keeps this name)
#   PRODUCT_NAME          the plug-in's name as hosts show it (and its preset folder's name)
#   PRODUCT_CODE          four-character plug-in code
#   PRODUCT_FORM          "main" (the whole plug-in) or "module" (one effect, from the product
#                         folder's ProductModule.h; its window's pages from the folder's
#                         ProductWindow.cpp, see gui/editor/ModuleEditor.h)
#   PRODUCT_SOURCES       sources beyond the form's shared ones (relative to the repository root)
#   PRODUCT_DEFINITIONS   extra compile definitions
#   PRODUCT_RECORDINGS    kinds of catalogued recordings it embeds (resources/ResourceCatalogue.h)
#   PRODUCT_ART           file names from resources/art/ it embeds, or ALL (the default)
#   PRODUCT_AAX           ON when the product ships as AAX where an SDK is configured
# and, for the tests that load the built plug-in as a host does:
#   PRODUCT_PARAMETER_COUNT    host parameters it exposes
#   PRODUCT_BYPASS_PARAMETER   name of the parameter hosts use as its bypass switch
#   PRODUCT_MONO_INTO_STEREO   ON when a mono input under a stereo output is accepted
#   PRODUCT_DRY_AT_DEFAULTS    ON when its defaults hand the input back (a mix that starts at 0)
#   PRODUCT_WINDOW_SIZE        "width height" of its own window, which a host test then opens
#   PRODUCT_TEST_TARGET        its in-process test executable, when it has one, and
#   PRODUCT_TEST_SOURCES       that executable's sources (globs, relative to tests/)

set(QUILLMOOR_ROOT "${CMAKE_CURRENT_LIST_DIR}/..")
include("${CMAKE_CURRENT_LIST_DIR}/QuillmoorSources.cmake")

# The recordings and impulse responses are synthesised at build time by quillmoor_resgen
# (resources/generator) into the build tree; nothing is read from outside the repository. Their
# names come from the one catalogue the generator and the code also read.
set(QUILLMOOR_GENERATED_RESOURCE_DIR "${CMAKE_BINARY_DIR}/generated-resources")
set(QUILLMOOR_CATALOGUE "${QUILLMOOR_ROOT}/resources/ResourceCatalogue.h")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${QUILLMOOR_CATALOGUE}")
file(READ "${QUILLMOOR_CATALOGUE}" catalogue_text)
# An entry begins its line; the format example inside the comment does not.
string(REGEX MATCHALL "\n[ \t]*X \\([A-Za-z0-9_]+, \"[^\"]+\", [A-Za-z]+\\)" catalogue_lines "${catalogue_text}")
set(QUILLMOOR_RECORDING_KINDS "")
set(QUILLMOOR_ALL_RECORDINGS "")
foreach(line IN LISTS catalogue_lines)
    if(NOT line MATCHES "X \\(([A-Za-z0-9_]+), \"([^\"]+)\", ([A-Za-z]+)\\)")
        message(FATAL_ERROR "Unreadable catalogue line: ${line}")
    endif()
    list(APPEND QUILLMOOR_RECORDINGS_${CMAKE_MATCH_3} "${CMAKE_MATCH_2}")
    list(APPEND QUILLMOOR_ALL_RECORDINGS "${CMAKE_MATCH_2}")
    list(APPEND QUILLMOOR_RECORDING_KINDS "${CMAKE_MATCH_3}")
endforeach()
list(REMOVE_DUPLICATES QUILLMOOR_RECORDING_KINDS)

# Fonts and artwork are checked in. Every file of the flat art folder may be embedded under the
# name its file name gives, so a new picture needs no edit here, only a fresh configure (automatic).
file(GLOB QUILLMOOR_FONT_FILES CONFIGURE_DEPENDS
    "${QUILLMOOR_ROOT}/resources/fonts/*.ttf" "${QUILLMOOR_ROOT}/resources/fonts/*.otf")
file(GLOB QUILLMOOR_ART_FILES CONFIGURE_DEPENDS "${QUILLMOOR_ROOT}/resources/art/*")
# Notes beside the pictures and hidden files are not pictures.
list(FILTER QUILLMOOR_ART_FILES EXCLUDE REGEX "(/\\.[^/]*|\\.md|\\.txt)$")
list(SORT QUILLMOOR_FONT_FILES)
list(SORT QUILLMOOR_ART_FILES)

set(QUILLMOOR_GENERATED_RESOURCES "")
foreach(name IN LISTS QUILLMOOR_ALL_RECORDINGS)
    set(file "${QUILLMOOR_GENERATED_RESOURCE_DIR}/${name}")
    # juce_add_binary_data insists that its inputs exist when the build is configured. An empty
    # stand-in is older than the generator, so the build replaces it before the table is made.
    if(NOT EXISTS "${file}")
        file(MAKE_DIRECTORY "${QUILLMOOR_GENERATED_RESOURCE_DIR}")
        file(TOUCH "${file}")
    endif()
    list(APPEND QUILLMOOR_GENERATED_RESOURCES "${file}")
endforeach()

add_custom_command(OUTPUT ${QUILLMOOR_GENERATED_RESOURCES}
    COMMAND quillmoor_resgen "${QUILLMOOR_GENERATED_RESOURCE_DIR}"
    DEPENDS quillmoor_resgen
    COMMENT "Synthesising noise beds and impulse responses"
    VERBATIM)
add_custom_target(quillmoor_resources DEPENDS ${QUILLMOOR_GENERATED_RESOURCES})

# The files a product embeds, in table order: its recordings by kind (in catalogue order), the
# fonts, then its art.
function(quillmoor_product_resources out_var kinds art)
    set(files "")
    foreach(kind IN LISTS kinds)
        if(NOT kind IN_LIST QUILLMOOR_RECORDING_KINDS)
            message(FATAL_ERROR "${PRODUCT_NAME}: no recordings of kind '${kind}' in the catalogue")
        endif()
        foreach(name IN LISTS QUILLMOOR_RECORDINGS_${kind})
            list(APPEND files "${QUILLMOOR_GENERATED_RESOURCE_DIR}/${name}")
        endforeach()
    endforeach()
    list(APPEND files ${QUILLMOOR_FONT_FILES})
    if(art STREQUAL "ALL")
        list(APPEND files ${QUILLMOOR_ART_FILES})
    else()
        foreach(name IN LISTS art)
            set(file "${QUILLMOOR_ROOT}/resources/art/${name}")
            if(NOT EXISTS "${file}")
                message(FATAL_ERROR "${PRODUCT_NAME}: resources/art/${name} does not exist")
            endif()
            list(APPEND files "${file}")
        endforeach()
    endif()
    set(${out_var} "${files}" PARENT_SCOPE)
endfunction()

function(quillmoor_add_product product_dir)
    foreach(variable TARGET NAME CODE FORM SOURCES DEFINITIONS RECORDINGS PARAMETER_COUNT BYPASS_PARAMETER
                     TEST_TARGET TEST_SOURCES WINDOW_SIZE)
        unset(PRODUCT_${variable})
    endforeach()
    set(PRODUCT_FORM main)
    set(PRODUCT_ART ALL)
    set(PRODUCT_AAX OFF)
    set(PRODUCT_MONO_INTO_STEREO OFF)
    set(PRODUCT_DRY_AT_DEFAULTS OFF)
    include("${product_dir}/product.cmake")

    set(formats VST3 Standalone)
    if(APPLE)
        list(APPEND formats AU)
    endif()
    if(PRODUCT_AAX AND QUILLMOOR_AAX_SDK_PATH)
        list(APPEND formats AAX)
    endif()

    juce_add_plugin(${PRODUCT_TARGET}
        COMPANY_NAME "ZUV"
        PLUGIN_MANUFACTURER_CODE Zuvq
        PLUGIN_CODE ${PRODUCT_CODE}
        PRODUCT_NAME "${PRODUCT_NAME}"
        BUNDLE_ID "com.zuv.${PRODUCT_TARGET}"
        FORMATS ${formats}
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT FALSE
        NEEDS_MIDI_OUTPUT FALSE
        IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS FALSE
        COPY_PLUGIN_AFTER_BUILD FALSE
        VST3_CATEGORIES Fx)

    set_property(GLOBAL APPEND PROPERTY QUILLMOOR_PRODUCT_TARGETS ${PRODUCT_TARGET})

    if(PRODUCT_FORM STREQUAL "main")
        set(form_sources ${QUILLMOOR_MAIN_FORM_SOURCES})
        set(form_definitions QUILLMOOR_MAIN_PLUGIN=1)
    elseif(PRODUCT_FORM STREQUAL "module")
        set(form_sources ${QUILLMOOR_MODULE_FORM_SOURCES})
        set(form_definitions QUILLMOOR_MODULE_PRODUCT=1)
        # The module processor takes its effect from the product's own ProductModule.h.
        target_include_directories(${PRODUCT_TARGET} PUBLIC "${product_dir}")
        # A product with a window describes its pages in ProductWindow.cpp; without one, hosts
        # get the framework's generic editor of its parameters.
        if(EXISTS "${product_dir}/ProductWindow.cpp")
            list(APPEND form_sources ${QUILLMOOR_MODULE_WINDOW_SOURCES})
            list(APPEND form_definitions QUILLMOOR_MODULE_WINDOW=1)
            target_sources(${PRODUCT_TARGET} PRIVATE "${product_dir}/ProductWindow.cpp")
        endif()
    else()
        message(FATAL_ERROR "${PRODUCT_NAME}: PRODUCT_FORM must be main or module")
    endif()

    set(all_sources ${form_sources} ${PRODUCT_SOURCES})
    list(REMOVE_DUPLICATES all_sources)
    list(TRANSFORM all_sources PREPEND "${QUILLMOOR_ROOT}/")
    target_sources(${PRODUCT_TARGET} PRIVATE ${all_sources})
    target_include_directories(${PRODUCT_TARGET} PUBLIC "${QUILLMOOR_ROOT}")

    target_compile_definitions(${PRODUCT_TARGET}
        PUBLIC
            JUCE_WEB_BROWSER=0
            JUCE_USE_CURL=0
            JUCE_VST3_CAN_REPLACE_VST2=0
            JUCE_USE_FLAC=0
            JUCE_USE_OGGVORBIS=0
            JUCE_USE_MP3AUDIOFORMAT=0
            JUCE_DISPLAY_SPLASH_SCREEN=0
            JUCE_REPORT_APP_USAGE=0
            QUILLMOOR_PRODUCT_NAME="${PRODUCT_NAME}"
            ${form_definitions}
            ${PRODUCT_DEFINITIONS})

    quillmoor_product_resources(resources "${PRODUCT_RECORDINGS}" "${PRODUCT_ART}")
    set(data_target ${PRODUCT_TARGET}_BinaryData)
    juce_add_binary_data(${data_target}
        HEADER_NAME MyBinaryData.h
        NAMESPACE MyBinaryData
        SOURCES ${resources})
    set_target_properties(${data_target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    # JUCE's table step only watches its list of file names; it must also rerun when a
    # resource's bytes change.
    add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${data_target}/JuceLibraryCode/BinaryData1.cpp"
        APPEND DEPENDS ${resources})
    if(PRODUCT_RECORDINGS)
        add_dependencies(${data_target} quillmoor_resources)
    endif()
    target_link_libraries(${PRODUCT_TARGET} PRIVATE ${data_target})
    target_compile_definitions(${PRODUCT_TARGET} PUBLIC QUILLMOOR_HAS_BINARY_DATA=1)

    target_link_libraries(${PRODUCT_TARGET}
        PRIVATE
            juce::juce_audio_utils
            juce::juce_audio_processors
            juce::juce_audio_formats
            juce::juce_dsp
            juce::juce_gui_basics
        PUBLIC
            juce::juce_recommended_config_flags
            juce::juce_recommended_warning_flags)

    if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT QUILLMOOR_SANITIZER)
        target_compile_options(${PRODUCT_TARGET} PUBLIC -flto=auto)
        target_link_options(${PRODUCT_TARGET} PUBLIC -flto=auto)
    endif()

    # What the tests need to know of the product, read back by tests/CMakeLists.txt.
    set_property(GLOBAL APPEND PROPERTY QUILLMOOR_BUILT_PRODUCTS ${PRODUCT_TARGET})
    set_target_properties(${PRODUCT_TARGET} PROPERTIES
        QUILLMOOR_PRODUCT_NAME "${PRODUCT_NAME}"
        QUILLMOOR_PARAMETER_COUNT "${PRODUCT_PARAMETER_COUNT}"
        QUILLMOOR_BYPASS_PARAMETER "${PRODUCT_BYPASS_PARAMETER}"
        QUILLMOOR_MONO_INTO_STEREO "${PRODUCT_MONO_INTO_STEREO}"
        QUILLMOOR_DRY_AT_DEFAULTS "${PRODUCT_DRY_AT_DEFAULTS}"
        QUILLMOOR_WINDOW_SIZE "${PRODUCT_WINDOW_SIZE}"
        QUILLMOOR_TEST_TARGET "${PRODUCT_TEST_TARGET}"
        QUILLMOOR_TEST_SOURCES "${PRODUCT_TEST_SOURCES}")
endfunction()
