// quillmoor_resgen <output-folder>
//
// Writes every noise bed and impulse response the plug-ins load. Run by the
// build; exits non-zero (with the reason on stderr) if anything can't be
// written, so a half-populated resource folder never goes unnoticed.
#include "ResourceSynth.h"

#include <exception>
#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "quillmoor_resgen") << " <output-folder>\n";
        return 2;
    }

    try
    {
        quillmoor::writeAllResources (argv[1]);
    }
    catch (const std::exception& e)
    {
        std::cerr << "quillmoor_resgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
