set(PRODUCT_TARGET ZUVQuillmoor)
set(PRODUCT_NAME "ZUV Quillmoor")
set(PRODUCT_CODE Qlmr)
set(PRODUCT_FORM main)
set(PRODUCT_AAX ON)
# Table order: impulse responses first, then the noise recordings, the fonts and every picture.
set(PRODUCT_RECORDINGS impulseResponse noiseBed)
set(PRODUCT_ART ALL)

set(PRODUCT_PARAMETER_COUNT 89)
set(PRODUCT_BYPASS_PARAMETER "Master Bypass")
set(PRODUCT_MONO_INTO_STEREO ON)
set(PRODUCT_TEST_TARGET quillmoor_tests)
set(PRODUCT_TEST_SOURCES unit/*.cpp resources/ArtworkTest.cpp)
