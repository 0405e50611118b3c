set(PRODUCT_TARGET ZUVQuillmoorCrumbleModule)
set(PRODUCT_NAME "ZUV Quillmoor Crumble Module")
set(PRODUCT_CODE Qlcm)
set(PRODUCT_FORM module)
# Shipped as Audio Unit and VST3 only.
set(PRODUCT_AAX OFF)
set(PRODUCT_SOURCES
    products/crumble/ProductModule.cpp
    gui/tabs/ResamplingPage.cpp
    gui/widgets/Aliasingspectrumcomponent.cpp
    gui/widgets/TwoValueRangeSlider.cpp
    dsp/ResamplingProcessor.cpp)
# The pictures the window, its page and their looks read; nothing else is embedded.
set(PRODUCT_ART
    # the window, its preset bar and the frame's switches
    tab-shadow@2x.png tab_shadow_dark.png zuvLogoSVG.svg undoButton.svg redoButton.svg saveButton.svg
    adv_button_bg_light.svg adv_button_dark_bg.svg adv_button_thumb_light.svg adv_button_thumb_dark.svg
    light_bg_shadow.png dark_bg_shadow.png advButton_thumb_shadow_small.png adv_button_light_shadow.png
    adv_button_dark_shadow.png
    # the page's header, its small knobs and its horizontal slider
    Drag_Icon_dots_MURK.svg resetIcon.svg large_slider_thumb.svg small_slider_lines.svg
    small_slider_light_shadow.png dark_shadow_main_slider.png horizontalSliderShadow_light.png
    # the title and the mode switch
    crumble_label.svg resampling_mode_background.svg resampling_mode_background_dark.svg
    resampling_mode_dropshadow.png)

set(PRODUCT_PARAMETER_COUNT 7)
set(PRODUCT_BYPASS_PARAMETER "Crumble Bypass")
set(PRODUCT_MONO_INTO_STEREO OFF)
set(PRODUCT_WINDOW_SIZE "400 545")
set(PRODUCT_TEST_TARGET quillmoor_crumble_tests)
set(PRODUCT_TEST_SOURCES crumble/*.cpp)
