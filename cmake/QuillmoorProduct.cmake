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

# The JUCE settings every product shares.
set(QUILLMOOR_JUCE_SETTINGS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0)

set(QUILLMOOR_LTO OFF)
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT QUILLMOOR_SANITIZER)
    set(QUILLMOOR_LTO ON)
endif()

# The library of a kind (prefix) that serves every product giving the same key: its name in
# out_var, and created_var set when it does not exist yet. These are object libraries: their
# objects are compiled once and go into each product's shared-code archive as before, so the
# products link as they always did (our shared sources call back into the product's own).
function(quillmoor_shared_library out_var created_var prefix key)
    string(REPLACE ";" "," key "${key}")
    get_property(keys GLOBAL PROPERTY ${prefix}_KEYS)
    list(FIND keys "${key}" index)
    if(index EQUAL -1)
        list(LENGTH keys index)
        set_property(GLOBAL APPEND PROPERTY ${prefix}_KEYS "${key}")
    endif()
    set(target ${prefix})
    if(index GREATER 0)
        set(target ${prefix}_${index})
    endif()
    set(${out_var} ${target} PARENT_SCOPE)
    if(TARGET ${target})
        set(${created_var} OFF PARENT_SCOPE)
    else()
        set(${created_var} ON PARENT_SCOPE)
    endif()
endfunction()

# What juce_add_plugin defines that names one product. The code shared by several products
# compiles without it (cmake/SharedCodeGuard.h keeps our own sources from reading it).
set(QUILLMOOR_PRODUCT_JUCE_DEFINITIONS
    "^JucePlugin_(Name|Desc|PluginCode|VSTUniqueID|AUSubType|AUExportPrefix|AUExportPrefixQuoted|CFBundleIdentifier|AAXIdentifier|AAXProductId|ARAFactoryID|ARADocumentArchiveID)=")

# Compile settings of a library shared by several products, as the products' own code has them.
function(quillmoor_shared_code_settings target)
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        VISIBILITY_INLINES_HIDDEN ON
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
    target_link_libraries(${target} PUBLIC juce::juce_recommended_config_flags juce::juce_recommended_warning_flags)
    if(QUILLMOOR_LTO)
        target_compile_options(${target} PRIVATE -flto=auto -ffat-lto-objects)
    endif()
endfunction()

# JUCE's module headers make up most of what each of our sources compiles: a target that
# compiles many of them parses the headers once.
function(quillmoor_precompile_juce target)
    target_precompile_headers(${target} PRIVATE
        <juce_audio_processors/juce_audio_processors.h>
        <juce_audio_utils/juce_audio_utils.h>
        <juce_dsp/juce_dsp.h>
        <juce_gui_basics/juce_gui_basics.h>)
endfunction()

# JUCE's modules, compiled once for all the products that give them the same settings, instead of
# once in each product's shared code. The plug-in's own names (JucePlugin_Name, its codes and
# identifiers) are left out: on Linux no module compiles them (only the plug-in client does,
# which stays in each product), so every product here shares one library. Windows' and macOS'
# accessibility reports JucePlugin_Name from juce_gui_basics, so there each product keeps its own.
# <definitions> are what juce_add_plugin gave the product, <extra> the product's own definitions.
function(quillmoor_plugin_juce out_var product definitions extra)
    get_target_property(formats ${product} JUCE_FORMATS)
    set(key "${formats}|${extra}")
    if(WIN32 OR APPLE)
        set(key "${product}")
    endif()
    quillmoor_shared_library(target created quillmoor_plugin_juce "${key}")
    set(${out_var} ${target} PARENT_SCOPE)
    if(NOT created)
        return()
    endif()

    list(FILTER definitions EXCLUDE REGEX "${QUILLMOOR_PRODUCT_JUCE_DEFINITIONS}")
    add_library(${target} OBJECT)
    target_link_libraries(${target}
        PRIVATE
            juce::juce_audio_utils
            juce::juce_audio_processors
            juce::juce_audio_formats
            juce::juce_dsp
            juce::juce_gui_basics
            juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    # The products' code sees JUCE's headers and module settings through this library, but not
    # the plug-in settings it was compiled with: each product has its own.
    target_compile_definitions(${target}
        PRIVATE ${definitions} ${QUILLMOOR_JUCE_SETTINGS} ${extra}
        INTERFACE "$<FILTER:$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>,EXCLUDE,^(JucePlugin_|JUCE_SHARED_CODE|JUCE_STANDALONE_APPLICATION=)>")
    target_include_directories(${target} INTERFACE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    quillmoor_shared_code_settings(${target})
endfunction()

# Our sources that several products of one form compile alike, compiled once for them: with the
# form's definitions and JUCE's settings, without anything of one product.
function(quillmoor_shared_sources out_var juce_library definitions extra sources)
    quillmoor_shared_library(target created quillmoor_shared_code "${juce_library}|${extra}|${sources}")
    set(${out_var} ${target} PARENT_SCOPE)
    if(NOT created)
        return()
    endif()

    list(FILTER definitions EXCLUDE REGEX "${QUILLMOOR_PRODUCT_JUCE_DEFINITIONS}")
    list(TRANSFORM sources PREPEND "${QUILLMOOR_ROOT}/")
    add_library(${target} OBJECT ${sources})
    target_include_directories(${target} PRIVATE "${QUILLMOOR_ROOT}")
    target_compile_definitions(${target} PRIVATE ${definitions} ${QUILLMOOR_JUCE_SETTINGS} ${extra})
    target_compile_options(${target} PRIVATE "SHELL:-include \"${QUILLMOOR_ROOT}/cmake/SharedCodeGuard.h\"")
    target_link_libraries(${target} PRIVATE ${juce_library})
    quillmoor_shared_code_settings(${target})
    set_property(GLOBAL APPEND PROPERTY QUILLMOOR_PRODUCT_TARGETS ${target})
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
    # What juce_add_plugin defines for the code it compiles, before the product adds its own.
    get_target_property(juce_definitions ${PRODUCT_TARGET} COMPILE_DEFINITIONS)

    set_property(GLOBAL APPEND PROPERTY QUILLMOOR_PRODUCT_TARGETS ${PRODUCT_TARGET})

    set(shared_sources "")
    if(PRODUCT_FORM STREQUAL "main")
        set(form_sources ${QUILLMOOR_MAIN_FORM_SOURCES})
        set(form_definitions QUILLMOOR_MAIN_PLUGIN=1)
    elseif(PRODUCT_FORM STREQUAL "module")
        set(form_sources ${QUILLMOOR_MODULE_FORM_SOURCES})
        set(shared_sources ${QUILLMOOR_MODULE_SHARED_SOURCES})
        set(form_definitions QUILLMOOR_MODULE_PRODUCT=1)
        # The module processor takes its effect from the product's own ProductModule.h.
        target_include_directories(${PRODUCT_TARGET} PUBLIC "${product_dir}")
        # A product with a window describes its pages in ProductWindow.cpp; without one, hosts
        # get the framework's generic editor of its parameters.
        if(EXISTS "${product_dir}/ProductWindow.cpp")
            list(APPEND form_sources ${QUILLMOOR_MODULE_WINDOW_SOURCES})
            list(APPEND shared_sources ${QUILLMOOR_MODULE_WINDOW_SHARED_SOURCES})
            list(APPEND form_definitions QUILLMOOR_MODULE_WINDOW=1)
            target_sources(${PRODUCT_TARGET} PRIVATE "${product_dir}/ProductWindow.cpp")
        endif()
    else()
        message(FATAL_ERROR "${PRODUCT_NAME}: PRODUCT_FORM must be main or module")
    endif()

    set(all_sources ${form_sources} ${PRODUCT_SOURCES})
    list(REMOVE_DUPLICATES all_sources)
    if(shared_sources)
        list(REMOVE_ITEM all_sources ${shared_sources})
    endif()
    list(TRANSFORM all_sources PREPEND "${QUILLMOOR_ROOT}/")
    target_sources(${PRODUCT_TARGET} PRIVATE ${all_sources})
    quillmoor_precompile_juce(${PRODUCT_TARGET})
    target_include_directories(${PRODUCT_TARGET} PUBLIC "${QUILLMOOR_ROOT}")

    target_compile_definitions(${PRODUCT_TARGET}
        PUBLIC
            ${QUILLMOOR_JUCE_SETTINGS}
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

    quillmoor_plugin_juce(plugin_juce ${PRODUCT_TARGET} "${juce_definitions}" "${PRODUCT_DEFINITIONS}")
    if(shared_sources)
        quillmoor_shared_sources(shared_code ${plugin_juce} "${juce_definitions}"
                                 "${form_definitions};${PRODUCT_DEFINITIONS}" "${shared_sources}")
        target_link_libraries(${PRODUCT_TARGET} PRIVATE ${shared_code})
    endif()
    target_link_libraries(${PRODUCT_TARGET}
        PRIVATE
            ${plugin_juce}
        PUBLIC
            juce::juce_recommended_config_flags
            juce::juce_recommended_warning_flags)

    # The plug-ins are optimised across all their code, JUCE's included, and so is whatever else
    # links the shared code with its QUILLMOOR_LTO property ON (the benchmarks). The rest (tests,
    # tools) links the same objects' ordinary machine code, without that slow whole-program pass.
    if(QUILLMOOR_LTO)
        target_compile_options(${PRODUCT_TARGET} PRIVATE -flto=auto -ffat-lto-objects)
        get_target_property(plugin_targets ${PRODUCT_TARGET} JUCE_ACTIVE_PLUGIN_TARGETS)
        set_target_properties(${plugin_targets} PROPERTIES QUILLMOOR_LTO ON)
        target_compile_options(${PRODUCT_TARGET} INTERFACE $<$<BOOL:$<TARGET_PROPERTY:QUILLMOOR_LTO>>:-flto=auto>)
        target_link_options(${PRODUCT_TARGET} INTERFACE $<IF:$<BOOL:$<TARGET_PROPERTY:QUILLMOOR_LTO>>,-flto=auto,-fno-lto>)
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
