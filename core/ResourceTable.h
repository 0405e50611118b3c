#pragma once

#include "resources/ResourceCatalogue.h"

// The product's embedded resources, for code that cannot see the generated MyBinaryData
// header (it belongs to the product's own sources). Products built without resources report
// an empty table.
namespace ResourceTable
{
int count();

// Entry `index` of the lists in table order; null outside 0..count() - 1.
const char* nameAt (int index);
const char* originalFilenameAt (int index);

// MyBinaryData::getNamedResource: the data and its size in bytes, or null with a size of 0.
const char* getNamedResource (const char* name, int& sizeInBytes);

// MyBinaryData::getNamedResourceOriginalFilename, which also answers null for a null name
// instead of reading through it.
const char* getNamedResourceOriginalFilename (const char* name);
// A catalogued recording in this product's table: its data and size, or null with a size of 0
// when the product does not embed it. The lookup by name matches hashes only, so the entry's
// file name is compared too: a recording the product lacks can never come back as another.
const char* findRecording (const ResourceCatalogue::Recording& recording, int& sizeInBytes);
} // namespace ResourceTable
