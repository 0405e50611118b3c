# JUCE with VST3 hosting, compiled once for everything that loads the built bundles as a host
# does (the host tests, the hosted benchmarks). Its users take its headers and settings from it
# and link it; they never link JUCE's modules themselves, which would compile them again.
add_library(quillmoor_host_juce STATIC)
target_link_libraries(quillmoor_host_juce
    PRIVATE
        juce::juce_audio_processors
        juce::juce_audio_utils
    PUBLIC
        juce::juce_recommended_config_flags
        # Debian's JUCE decodes images with the system's libraries; a plug-in or app target gets
        # them from JUCE's own set-up, a plain library has to ask.
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
target_compile_definitions(quillmoor_host_juce
    PUBLIC
        JUCE_PLUGINHOST_VST3=1
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_STANDALONE_APPLICATION=1
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
    INTERFACE
        $<TARGET_PROPERTY:quillmoor_host_juce,COMPILE_DEFINITIONS>)
target_include_directories(quillmoor_host_juce INTERFACE $<TARGET_PROPERTY:quillmoor_host_juce,INCLUDE_DIRECTORIES>)

# The bundle of every built product, by target, for the host tests and benchmarks.
function(quillmoor_product_bundle out_var product)
    get_target_property(name ${product} QUILLMOOR_PRODUCT_NAME)
    set(${out_var} "$<TARGET_FILE_DIR:${product}_VST3>/../../../${name}.vst3" PARENT_SCOPE)
endfunction()
