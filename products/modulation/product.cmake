set(PRODUCT_TARGET ZUVQuillmoorModulationModule)
set(PRODUCT_NAME "ZUV Quillmoor Modulation Module")
set(PRODUCT_CODE Qlmm)
set(PRODUCT_FORM module)
set(PRODUCT_AAX ON)
set(PRODUCT_SOURCES
    products/modulation/ProductModule.cpp
    gui/tabs/ModulationPages.cpp
    gui/widgets/RectangleWithDragThumbs.cpp
    gui/widgets/FlutterAndWowLineComponent.cpp
    dsp/WobbleProcessor.cpp
    dsp/WowEffect.cpp
    dsp/Flutter.cpp)
# The same images and fonts as the saturation module, without any recording.
set(PRODUCT_ART ALL)

set(PRODUCT_PARAMETER_COUNT 13)
set(PRODUCT_BYPASS_PARAMETER "Modulation Bypass")
set(PRODUCT_MONO_INTO_STEREO OFF)
set(PRODUCT_WINDOW_SIZE "400 545")
set(PRODUCT_TEST_TARGET quillmoor_modulation_tests)
set(PRODUCT_TEST_SOURCES modulation/*.cpp moduletable/*.cpp)
