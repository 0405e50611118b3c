set(PRODUCT_TARGET ZUVQuillmoorSaturationModule)
set(PRODUCT_NAME "ZUV Quillmoor Saturation Module")
set(PRODUCT_CODE Qlsm)
set(PRODUCT_FORM module)
# Ships as VST3 and AU only.
set(PRODUCT_AAX OFF)
set(PRODUCT_SOURCES
    products/saturation/ProductModule.cpp
    gui/tabs/SaturationPages.cpp
    gui/widgets/TwoValueRangeSlider.cpp
    dsp/Distortion.cpp
    dsp/TapeSaturation.cpp)
# The images and fonts of the main plug-in, without any recording.
set(PRODUCT_ART ALL)

set(PRODUCT_PARAMETER_COUNT 9)
set(PRODUCT_BYPASS_PARAMETER "Saturation Bypass")
set(PRODUCT_MONO_INTO_STEREO OFF)
set(PRODUCT_WINDOW_SIZE "400 545")
set(PRODUCT_TEST_TARGET quillmoor_saturation_tests)
set(PRODUCT_TEST_SOURCES saturation/*.cpp moduletable/*.cpp)
