/*
 * Declares the control-sheet step, whose result renderPreviewSheets passes on as its own.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

int writeControlSheets (const juce::File& artFolder, const juce::File& outFolder);
