set(PRODUCT_TARGET ZUVQuillmoorVivuzeriModule)
set(PRODUCT_NAME "ZUV Quillmoor Vivuzeri Module")
set(PRODUCT_CODE Qlvm)
set(PRODUCT_FORM module)
set(PRODUCT_AAX ON)
set(PRODUCT_SOURCES
    products/vivuzeri/ProductModule.cpp
    dsp/HalfTimeEngine.cpp
    dsp/HalfTimeProcessor.cpp)
set(PRODUCT_ART ALL)

set(PRODUCT_PARAMETER_COUNT 5)
set(PRODUCT_BYPASS_PARAMETER "Vivuzeri Bypass")
set(PRODUCT_MONO_INTO_STEREO OFF)
# The mix starts at 0: the dry signal until the user raises it.
set(PRODUCT_DRY_AT_DEFAULTS ON)
set(PRODUCT_TEST_TARGET quillmoor_vivuzeri_tests)
set(PRODUCT_TEST_SOURCES vivuzeri/*.cpp)
