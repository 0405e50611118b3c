set(PRODUCT_TARGET ZUVQuillmoorNoiseModule)
set(PRODUCT_NAME "ZUV Quillmoor Noise Module")
set(PRODUCT_CODE Qlnm)
set(PRODUCT_FORM module)
set(PRODUCT_AAX ON)
set(PRODUCT_SOURCES
    products/noise/ProductModule.cpp
    gui/tabs/NoisePages.cpp
    dsp/NoiseProcessor.cpp
    dsp/LoopingAudioPlayer.cpp
    dsp/AgeProcessor.cpp
    dsp/ZUVCompressor.cpp
    dsp/EQ.cpp
    dsp/Distortion.cpp
    dsp/TapeSaturation.cpp)
set(PRODUCT_RECORDINGS noiseBed)
# The pictures the window, its pages and their looks read; nothing else is embedded.
set(PRODUCT_ART
    # the window, its preset bar and its page switch
    tab-shadow@2x.png tab_shadow_dark.png zuvLogoSVG.svg undoButton.svg redoButton.svg saveButton.svg
    adv_button_bg_light.svg adv_button_dark_bg.svg adv_button_thumb_light.svg adv_button_thumb_dark.svg
    light_bg_shadow.png dark_bg_shadow.png advButton_thumb_shadow_small.png adv_button_light_shadow.png
    adv_button_dark_shadow.png
    # the pages' header, knobs and reset button
    Drag_Icon_dots_MURK.svg noise_label.svg resetIcon.svg large_slider_thumb.svg medium_slider_thumb.svg
    mainSlider_shadow.png dark_shadow_main_slider.png small_dial_scale.svg small_slider_lines.svg
    small_slider_light_shadow.png vivi_rezuz_uzevo_dera_15vi_144zoz_evo
    # the noise-type carousel, in the order of the types
    vinyl.svg Tape_noise.svg VHS.svg Gramophone.svg Radio.svg Film_Projector.svg Noises.svg Weather.svg)

set(PRODUCT_PARAMETER_COUNT 14)
set(PRODUCT_BYPASS_PARAMETER "Noise Bypass")
set(PRODUCT_MONO_INTO_STEREO OFF)
set(PRODUCT_WINDOW_SIZE "400 545")
set(PRODUCT_TEST_TARGET quillmoor_noise_tests)
set(PRODUCT_TEST_SOURCES noise/*.cpp)
