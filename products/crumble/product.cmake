set(PRODUCT_TARGET ZUVQuillmoorCrumbleModule)
set(PRODUCT_NAME "ZUV Quillmoor Crumble Module")
set(PRODUCT_CODE Qlcm)
set(PRODUCT_FORM module)
# Shipped as Audio Unit and VST3 only.
set(PRODUCT_AAX OFF)
set(PRODUCT_SOURCES
    products/crumble/ProductModule.cpp
    dsp/ResamplingProcessor.cpp)
set(PRODUCT_ART ALL)

set(PRODUCT_PARAMETER_COUNT 7)
set(PRODUCT_BYPASS_PARAMETER "Crumble Bypass")
set(PRODUCT_MONO_INTO_STEREO OFF)
set(PRODUCT_TEST_TARGET quillmoor_crumble_tests)
set(PRODUCT_TEST_SOURCES crumble/*.cpp)
