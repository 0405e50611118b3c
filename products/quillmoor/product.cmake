set(PRODUCT_TARGET ZUVQuillmoor)
set(PRODUCT_NAME "ZUV Quillmoor")
set(PRODUCT_CODE Qlmr)
set(PRODUCT_AAX ON)
set(PRODUCT_DEFINITIONS QUILLMOOR_MAIN_PLUGIN=1)
# List order: impulse responses first, then the noise recordings.
quillmoor_generated_resources(PRODUCT_RESOURCES ${QUILLMOOR_IMPULSE_RESPONSE_FILES} ${QUILLMOOR_NOISE_BED_FILES})
set(PRODUCT_RESOURCE_DEPENDS quillmoor_resources)
