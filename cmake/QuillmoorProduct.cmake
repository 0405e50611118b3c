# One function builds every product from its folder under products/. A product folder holds a
# product.cmake that sets:
#   PRODUCT_TARGET        CMake target name (the shared-code library keeps this name)
#   PRODUCT_NAME          the plug-in's name as hosts show it
#   PRODUCT_CODE          four-character plug-in code
#   PRODUCT_SOURCES       sources beyond the shared ones (relative to the repository root)
#   PRODUCT_DEFINITIONS   extra compile definitions
#   PRODUCT_RESOURCES     files compiled into the product's MyBinaryData table (the fonts and
#                         resources/art/ are appended to every product's list)
#   PRODUCT_RESOURCE_DEPENDS  targets that produce generated resources
#   PRODUCT_AAX           ON when the product ships as AAX where an SDK is configured

set(QUILLMOOR_ROOT "${CMAKE_CURRENT_LIST_DIR}/..")
include("${CMAKE_CURRENT_LIST_DIR}/QuillmoorSources.cmake")

# The recordings and impulse responses are synthesised at build time by quillmoor_resgen
# (resources/generator) into the build tree; nothing is read from outside the repository.
set(QUILLMOOR_GENERATED_RESOURCE_DIR "${CMAKE_BINARY_DIR}/generated-resources")
set(QUILLMOOR_IMPULSE_RESPONSE_FILES
    "Spring_IR_Short.wav" "Room_IR.wav" "hall_chamber_stereo.wav" "drum_chamber_tiled_bathroom.wav"
    "Plate_IR_3sec.wav")
set(QUILLMOOR_NOISE_BED_FILES
    "vinyl_crackle_1.wav" "vinyl_crackle_2.wav" "vinyl_crackle_3.wav"
    "Tape Hiss 1.wav" "cassette tape_1_noise.wav" "cassette tape_7_noise.wav"
    "VHS_Noise.wav" "VHS_2.wav" "VHS_4.wav"
    "Gramophone1.wav" "Gramophone2.wav" "Gramophone3.wav"
    "Radio1.wav" "Radio2.wav" "FM_Radio_Static.wav"
    "Film_projector_1.wav" "Film_Projector_Noise_2.wav" "Film_projector_3.wav"
    "whitenoise.wav" "pink_noise.wav" "Brown_Noise.wav"
    "Light_Rain_Audio.wav" "Heavy_Rain_Audio.wav" "Thunderstorm_audio.wav")

# Fonts and artwork are checked in. Every file of the flat art folder is embedded under the name
# its file name gives, so a new picture needs no edit here, only a fresh configure (automatic).
file(GLOB QUILLMOOR_FONT_FILES CONFIGURE_DEPENDS
    "${QUILLMOOR_ROOT}/resources/fonts/*.ttf" "${QUILLMOOR_ROOT}/resources/fonts/*.otf")
file(GLOB QUILLMOOR_ART_FILES CONFIGURE_DEPENDS "${QUILLMOOR_ROOT}/resources/art/*")
# Notes beside the pictures and hidden files are not pictures.
list(FILTER QUILLMOOR_ART_FILES EXCLUDE REGEX "(/\\.[^/]*|\\.md|\\.txt)$")
list(SORT QUILLMOOR_FONT_FILES)
list(SORT QUILLMOOR_ART_FILES)

set(QUILLMOOR_GENERATED_RESOURCES "")
foreach(name IN LISTS QUILLMOOR_IMPULSE_RESPONSE_FILES QUILLMOOR_NOISE_BED_FILES)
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

# Full paths of generated resources, by file name, for a product's PRODUCT_RESOURCES.
function(quillmoor_generated_resources out_var)
    set(files "")
    foreach(name IN LISTS ARGN)
        list(APPEND files "${QUILLMOOR_GENERATED_RESOURCE_DIR}/${name}")
    endforeach()
    set(${out_var} "${files}" PARENT_SCOPE)
endfunction()

function(quillmoor_add_product product_dir)
    unset(PRODUCT_TARGET)
    unset(PRODUCT_NAME)
    unset(PRODUCT_CODE)
    set(PRODUCT_SOURCES "")
    set(PRODUCT_DEFINITIONS "")
    set(PRODUCT_RESOURCES "")
    set(PRODUCT_RESOURCE_DEPENDS "")
    set(PRODUCT_AAX OFF)
    include("${product_dir}/product.cmake")
    # Every product's window draws with the same fonts and art; they follow its recordings.
    list(APPEND PRODUCT_RESOURCES ${QUILLMOOR_FONT_FILES} ${QUILLMOOR_ART_FILES})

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

    set(all_sources ${QUILLMOOR_SHARED_SOURCES} ${PRODUCT_SOURCES})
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
            ${PRODUCT_DEFINITIONS})

    if(PRODUCT_RESOURCES)
        set(data_target ${PRODUCT_TARGET}_BinaryData)
        juce_add_binary_data(${data_target}
            HEADER_NAME MyBinaryData.h
            NAMESPACE MyBinaryData
            SOURCES ${PRODUCT_RESOURCES})
        set_target_properties(${data_target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
        # JUCE's table step only watches its list of file names; it must also rerun when a
        # resource's bytes change.
        add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${data_target}/JuceLibraryCode/BinaryData1.cpp"
            APPEND DEPENDS ${PRODUCT_RESOURCES})
        if(PRODUCT_RESOURCE_DEPENDS)
            add_dependencies(${data_target} ${PRODUCT_RESOURCE_DEPENDS})
        endif()
        target_link_libraries(${PRODUCT_TARGET} PRIVATE ${data_target})
        target_compile_definitions(${PRODUCT_TARGET} PUBLIC QUILLMOOR_HAS_BINARY_DATA=1)
    endif()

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
endfunction()
