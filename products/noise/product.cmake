set(PRODUCT_TARGET ZUVQuillmoorNoiseModule)
set(PRODUCT_NAME "ZUV Quillmoor Noise Module")
set(PRODUCT_CODE Qlnm)
set(PRODUCT_FORM module)
set(PRODUCT_AAX ON)
set(PRODUCT_SOURCES
    products/noise/ProductModule.cpp
    dsp/NoiseProcessor.cpp
    dsp/LoopingAudioPlayer.cpp
    dsp/AgeProcessor.cpp
    dsp/ZUVCompressor.cpp
    dsp/EQ.cpp
    dsp/Distortion.cpp
    dsp/TapeSaturation.cpp)
set(PRODUCT_RECORDINGS noiseBed)
set(PRODUCT_ART ALL)

set(PRODUCT_PARAMETER_COUNT 14)
set(PRODUCT_BYPASS_PARAMETER "Noise Bypass")
set(PRODUCT_MONO_INTO_STEREO OFF)
set(PRODUCT_TEST_TARGET quillmoor_noise_tests)
set(PRODUCT_TEST_SOURCES noise/*.cpp)
