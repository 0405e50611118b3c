set(PRODUCT_TARGET ZUVQuillmoorVivuzeriModule)
set(PRODUCT_NAME "ZUV Quillmoor Vivuzeri Module")
set(PRODUCT_CODE Qlvm)
set(PRODUCT_FORM module)
set(PRODUCT_AAX ON)
set(PRODUCT_SOURCES
    products/vivuzeri/ProductModule.cpp
    gui/tabs/HalfTimePage.cpp
    gui/widgets/HalfTimeDisplays.cpp
    dsp/HalfTimeEngine.cpp
    dsp/HalfTimeProcessor.cpp)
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
    # the title and the speed slider's track
    halftime_label.svg horizontal_slider_dropshadow.png)

set(PRODUCT_PARAMETER_COUNT 5)
set(PRODUCT_BYPASS_PARAMETER "Vivuzeri Bypass")
set(PRODUCT_MONO_INTO_STEREO OFF)
# The mix starts at 0: the dry signal until the user raises it.
set(PRODUCT_DRY_AT_DEFAULTS ON)
set(PRODUCT_WINDOW_SIZE "400 545")
set(PRODUCT_TEST_TARGET quillmoor_vivuzeri_tests)
set(PRODUCT_TEST_SOURCES vivuzeri/*.cpp)
