set(PRODUCT_TARGET ZUVQuillmoorReverbModule)
set(PRODUCT_NAME "ZUV Quillmoor Reverb Module")
set(PRODUCT_CODE Qlrm)
set(PRODUCT_FORM module)
set(PRODUCT_AAX ON)
set(PRODUCT_SOURCES
    products/reverb/ProductModule.cpp
    dsp/Reverb.cpp
    dsp/HybridReverb.cpp
    dsp/AlgorithmicReverb.cpp
    dsp/WDLConvolver.cpp
    dsp/ConvolutionEngine.cpp
    dsp/ZUVCompressor.cpp
    dsp/EQ.cpp
    gui/tabs/ReverbPages.cpp
    gui/widgets/TwoValueRangeSlider.cpp)
# The reverb's recorded spaces; every picture and font, as the main plug-in carries them.
set(PRODUCT_RECORDINGS impulseResponse)
set(PRODUCT_ART ALL)

set(PRODUCT_PARAMETER_COUNT 8)
set(PRODUCT_BYPASS_PARAMETER "Reverb Bypass")
set(PRODUCT_MONO_INTO_STEREO ON)
set(PRODUCT_WINDOW_SIZE "400 545")
set(PRODUCT_TEST_TARGET quillmoor_reverb_tests)
set(PRODUCT_TEST_SOURCES reverb/*.cpp)
