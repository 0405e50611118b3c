// Forced into the sources that are compiled once for several products. What names or belongs to
// one product is not theirs to read: a use of it stops the build, instead of one product's value
// (or its absence) being compiled into all of them. Such a source is compiled in each product.
#pragma once

#pragma GCC poison QUILLMOOR_PRODUCT_NAME QUILLMOOR_HAS_BINARY_DATA
#pragma GCC poison JucePlugin_Name JucePlugin_Desc JucePlugin_PluginCode JucePlugin_VSTUniqueID
#pragma GCC poison JucePlugin_AUSubType JucePlugin_AUExportPrefix JucePlugin_AUExportPrefixQuoted
#pragma GCC poison JucePlugin_CFBundleIdentifier JucePlugin_AAXIdentifier JucePlugin_AAXProductId
#pragma GCC poison JucePlugin_ARAFactoryID JucePlugin_ARADocumentArchiveID
