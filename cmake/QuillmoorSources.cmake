# Sources of the two forms a product takes. A product adds its own in its product.cmake.

# What the module form of the processor is made of, and nothing in it reaches for the main
# plug-in's frame: the module processor and its preset store, the shared helpers, the
# look-and-feels. Each module product adds its effect's sources.
set(QUILLMOOR_MODULE_FORM_ONLY_SOURCES
    core/ModuleProcessor.cpp
    presets/ModulePresetManager.cpp)

file(GLOB QUILLMOOR_LAF_SOURCES CONFIGURE_DEPENDS
    RELATIVE "${CMAKE_CURRENT_LIST_DIR}/.."
    "${CMAKE_CURRENT_LIST_DIR}/../gui/laf/*.cpp")

# Of a module product's form, the sources that read nothing of the one product (its name, its
# effect, its embedded data): they are compiled once for every module product. A source that
# comes to need the product moves back out of this list; the build says so (see
# cmake/SharedCodeGuard.h).
set(QUILLMOOR_MODULE_SHARED_SOURCES
    core/FrameworkXErrors.cpp
    core/ParameterBinding.cpp
    core/StateStream.cpp
    core/UtilityFunctions.cpp
    presets/PresetFile.cpp
    presets/PresetFolder.cpp
    presets/PresetNameBinding.cpp
    ${QUILLMOOR_LAF_SOURCES})
set(QUILLMOOR_MODULE_WINDOW_SHARED_SOURCES
    gui/editor/PresetPanel.cpp
    gui/widgets/ConfirmResetDialog.cpp
    gui/widgets/SharedTick.cpp
    gui/widgets/SlidingImagePanel.cpp)

set(QUILLMOOR_MODULE_FORM_SOURCES
    ${QUILLMOOR_MODULE_FORM_ONLY_SOURCES}
    core/ResourceTable.cpp
    ${QUILLMOOR_MODULE_SHARED_SOURCES})

# The main plug-in takes the shared folders whole, so that a new processor, page or widget needs
# no edit here.
file(GLOB QUILLMOOR_MAIN_FORM_SOURCES CONFIGURE_DEPENDS
    RELATIVE "${CMAKE_CURRENT_LIST_DIR}/.."
    "${CMAKE_CURRENT_LIST_DIR}/../core/*.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../dsp/*.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../presets/*.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../gui/laf/*.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../gui/widgets/*.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../gui/tabs/*.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../gui/editor/*.cpp")
# The module window and what it is made of, for a module product that has a window (a
# ProductWindow.cpp in its folder). The product adds its own pages' sources.
set(QUILLMOOR_MODULE_WINDOW_SOURCES
    gui/editor/ModuleEditor.cpp
    gui/tabs/EffectPage.cpp
    ${QUILLMOOR_MODULE_WINDOW_SHARED_SOURCES})

list(REMOVE_ITEM QUILLMOOR_MAIN_FORM_SOURCES ${QUILLMOOR_MODULE_FORM_ONLY_SOURCES} gui/editor/ModuleEditor.cpp)

# It asks JUCE's headers for their X declarations, which the precompiled ones were made without.
get_filename_component(x_errors_source "${CMAKE_CURRENT_LIST_DIR}/../core/FrameworkXErrors.cpp" ABSOLUTE)
set_source_files_properties("${x_errors_source}" PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
