# Sources every product compiles; a product adds its own in its product.cmake. The shared
# folders are taken whole so that a new processor needs no edit here.
file(GLOB QUILLMOOR_SHARED_SOURCES CONFIGURE_DEPENDS
    RELATIVE "${CMAKE_CURRENT_LIST_DIR}/.."
    "${CMAKE_CURRENT_LIST_DIR}/../core/*.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../dsp/*.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../presets/*.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../gui/laf/*.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../gui/widgets/*.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../gui/tabs/*.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../gui/editor/*.cpp")
