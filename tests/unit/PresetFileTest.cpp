/*
 * Checks in three stages how preset text becomes a tree: readText turns a file's bytes into text,
 * parse turns text into an element, and rebuild copies the parts a Schema allows into a new tree.
 * A refusal shows as an empty optional or a null element, so the tables compare presence first and
 * contents afterwards. decodeBase64, which takes the byte limit as an argument, is tested by
 * itself. Accepted inputs stand beside refused ones, so a check that refuses too much fails here
 * as well as one that lets too much through.
 */
#include "presets/PresetFile.h"
#include "support/HangGuard.h"

#include <gtest/gtest.h>

namespace
{
using Service::PresetFile::Schema;

// One root property of each kind the tests need, and two parameters with different ranges. The 8
// caps the length of the text and of the binary value, while 1.0 to 7.0 bounds the number. The
// properties are listed in another order than the test document has them, so a tree that followed
// the schema's order would be noticed.
Schema smallSchema()
{
    Schema schema;
    schema.rootType = "parameters";
    schema.rootProperties = { { "name", Schema::Kind::text, {}, 8 },
                              { "order", Schema::Kind::binary, {}, 8 },
                              { "simple", Schema::Kind::flag },
                              { "size", Schema::Kind::number, { 1.0, 7.0 } } };
    schema.parameterRanges = { { "level", { 0.0f, 100.0f } }, { "gain", { -24.0f, 24.0f } } };
    return schema;
}

// The pieces gather in a std::string and are converted once at the end: "<a>" 200000 times gives
// 600000 characters. With times at zero or below the result is empty.
juce::String repeated (const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

// The result is JUCE's own form, a decimal byte count, a dot and then the characters, not standard
// Base64. An empty list gives "0.", a valid value of no bytes.
juce::String base64Of (std::initializer_list<juce::uint8> bytes)
{
    const std::vector<juce::uint8> data (bytes);
    return juce::MemoryBlock (data.data(), data.size()).toBase64Encoding();
}
} // namespace

// The accepted rows hold "<!" in a comment, in character data and in an attribute value, so a
// plain search for those two characters would fail the test. The deeply nested row closes each tag
// it opens, which leaves its depth as the one reason to refuse it.
TEST (PresetFile, MarkupThatIsRefusedBeforeTheParserSeesIt)
{
    const struct { const char* description; juce::String text; bool accepted; } cases[] {
        { "what the writer writes", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<parameters a=\"1\">\r\n  <PARAM id=\"level\" value=\"1.0\"/>\r\n</parameters>\r\n", true },
        { "comments and character data", "<parameters><!-- <!DOCTYPE x> --><![CDATA[<!ENTITY>]]></parameters>", true },
        { "a '>' inside an attribute value", "<parameters a=\"x>y\" b='<!x'/>", true },
        { "an internal entity", "<!DOCTYPE parameters [<!ENTITY x \"y\">]><parameters a=\"&x;\"/>", false },
        { "an external entity", "<!DOCTYPE parameters [<!ENTITY x SYSTEM \"/etc/passwd\">]><parameters a=\"&x;\"/>", false },
        { "entities that expand without end",
          "<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
          "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><parameters a=\"&c;\"/>", false },
        { "a document type in lower case", "<!doctype parameters><parameters/>", false },
        { "an entity declaration on its own", "<!ENTITY x \"y\"><parameters/>", false },
        { "nesting deep enough to exhaust the stack",
          "<parameters>" + repeated ("<a>", 200000) + repeated ("</a>", 200000) + "</parameters>", false },
        { "an unterminated start tag", "<parameters a=\"1", false },
        { "an unterminated comment", "<parameters><!-- </parameters>", false },
        // The framework's parser loops forever on these two.
        { "a processing instruction inside the document", "<parameters><?x?>a</parameters>", false },
        { "one inside what reads as an attribute value", "<?xml version=\"1.0\"?><parameters><a\"/><?x?>b\"/></parameters>", false },
        { "no markup at all", "hello", false },
        { "nothing", "", false },
    };

    // A regression here could show as a parse that does not return rather than as a failed
    // expectation. The guard is therefore made before the first case and lives until the test
    // ends.
    const HangGuard guard ("Parsing the table of refused markup", std::chrono::seconds (60));
    for (const auto& c : cases)
        EXPECT_EQ (Service::PresetFile::parse (c.text) != nullptr, c.accepted) << c.description;
}

TEST (PresetFile, TextIsReadWithACapAndMustBeText)
{
    // The random part of the name keeps parallel runs out of each other's files.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quillmoor-text-" + juce::Uuid().toString());
    folder.createDirectory();
    const auto file = folder.getChildFile ("x.preset");

    const juce::String small = "<parameters simple=\"1\"/>";
    // Builds a well-formed document of exactly the given size, so the two cap cases differ by one
    // space and by nothing else. The head takes 12 bytes and the tail 13, which leaves size - 25
    // spaces. A size below 25 would wrap the unsigned subtraction.
    const auto padded = [] (juce::int64 size) {
        juce::MemoryBlock block;
        const juce::String head = "<parameters>";
        const juce::String tail = "</parameters>";
        block.append (head.toRawUTF8(), head.getNumBytesAsUTF8());
        const auto spaces = (size_t) size - head.getNumBytesAsUTF8() - tail.getNumBytesAsUTF8();
        std::vector<char> fill (spaces, ' ');
        block.append (fill.data(), fill.size());
        block.append (tail.toRawUTF8(), tail.getNumBytesAsUTF8());
        return block;
    };

    juce::MemoryBlock junk (4096);
    // The fixed seed makes the same junk on every run, so a failure can be repeated.
    juce::Random (5).fillBitsRandomly (junk.getData(), junk.getSize());
    // The byte c3 opens a two-byte sequence, but 28 is no continuation byte. The text around it is
    // well formed, so the encoding alone is the ground for refusal.
    const char badUtf8[] = "<parameters a=\"\xc3\x28\"/>";
    // The length must come from sizeof: strlen would stop at the NUL, and the case would shrink to
    // a valid 13-byte document. Subtracting one drops the literal's own terminator.
    const char withNul[] = "<parameters/>\0<x/>";
    juce::MemoryBlock utf16;
    {
        // The stream needs its own scope, because it trims the block to the bytes written when it
        // is destroyed. writeShort puts the low byte first, so the mark becomes ff fe. One unit
        // per character is enough since the text is ASCII.
        juce::MemoryOutputStream out (utf16, false);
        out.writeShort ((short) 0xfeff);
        for (auto p = small.getCharPointer(); ! p.isEmpty(); ++p)
            out.writeShort ((short) *p);
    }

    const struct { const char* description; juce::MemoryBlock bytes; bool accepted; } cases[] {
        { "UTF-8", juce::MemoryBlock (small.toRawUTF8(), small.getNumBytesAsUTF8()), true },
        { "UTF-16 with its byte-order mark", utf16, true },
        { "exactly at the cap", padded (Service::PresetFile::maxFileBytes), true },
        { "one byte over the cap", padded (Service::PresetFile::maxFileBytes + 1), false },
        { "binary junk", junk, false },
        { "broken UTF-8", juce::MemoryBlock (badUtf8, sizeof (badUtf8) - 1), false },
        { "a NUL inside", juce::MemoryBlock (withNul, sizeof (withNul) - 1), false },
        { "an empty file", juce::MemoryBlock(), false },
    };

    for (const auto& c : cases)
    {
        // Replacing a file with no bytes deletes it: an empty one is made as such.
        ASSERT_TRUE (c.bytes.isEmpty() ? file.deleteFile() && file.create().wasOk()
                                       : file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        EXPECT_EQ (Service::PresetFile::readText (file).has_value(), c.accepted) << c.description;
    }

    // A missing file and a folder are refused in the same way as bad contents, with an empty
    // optional.
    EXPECT_FALSE (Service::PresetFile::readText (folder.getChildFile ("missing.preset")).has_value());
    EXPECT_FALSE (Service::PresetFile::readText (folder).has_value());
    folder.deleteRecursively();
}

TEST (PresetFile, Base64CountIsCheckedBeforeAnythingIsAllocated)
{
    // Eight bytes are 64 bits, which at six bits a character take 11 characters after "8.". The
    // count rows below work against that length: nine bytes would need 12 characters, while 10 or
    // 12 characters do not fit a count of eight.
    const auto eight = base64Of ({ 1, 0, 0, 0, 2, 0, 0, 0 });
    // The first dot ends the count. Later dots are data, because the dot is itself a digit of this
    // alphabet, so a search for the last one would cut the value short.
    const auto afterDot = eight.fromFirstOccurrenceOf (".", false, false);
    const struct { juce::String text; int expectedBytes; } cases[] {
        { eight, 8 },
        { base64Of ({}), 0 },
        { base64Of ({ 7 }), 1 },
        { "-8." + afterDot, -1 },
        { "+8." + afterDot, -1 },
        { " 8." + afterDot, -1 },
        { "9." + afterDot, -1 },          // more bytes claimed than the characters hold
        { "2147483647." + afterDot, -1 },
        { "99999999999999999999." + afterDot, -1 },
        { "4294967304." + afterDot, -1 }, // wraps to 8 in 32 bits
        { "12." + afterDot + "AA", -1 },  // over the limit for this property
        { "8." + afterDot.dropLastCharacters (1), -1 },
        { "8." + afterDot + "A", -1 },
        { "8." + afterDot.replaceCharacter ('A', '='), -1 },
        { "8" + afterDot, -1 },
        { ".", -1 },
        { "", -1 },
    };

    for (const auto& c : cases)
    {
        const auto block = Service::PresetFile::decodeBase64 (c.text, 8);
        // Refusal is mapped to -1 so that it stays apart from a valid empty block, which has size
        // 0.
        EXPECT_EQ (block ? (int) block->getSize() : -1, c.expectedBytes) << c.text;
    }

    const auto decoded = Service::PresetFile::decodeBase64 (eight, 8);
    ASSERT_TRUE (decoded);
    // The explicit length is needed because the literal holds NUL bytes.
    EXPECT_EQ (*decoded, juce::MemoryBlock ("\x01\0\0\0\x02\0\0\0", 8));
}

TEST (PresetFile, RebuiltTreeHoldsOnlyWhatTheDescriptionAllows)
{
    const auto schema = smallSchema();
    // A refusal by parse and one by rebuild both come out as nullopt, so a failing case does not
    // tell which stage stopped it.
    const auto rebuilt = [&] (const juce::String& xml) {
        const auto element = Service::PresetFile::parse (xml);
        return element != nullptr ? Service::PresetFile::rebuild (*element, schema) : std::nullopt;
    };

    EXPECT_FALSE (rebuilt ("<other simple=\"1\"/>").has_value());
    // The root's name is compared with case.
    EXPECT_FALSE (rebuilt ("<PARAMETERS/>").has_value());

    const auto order = base64Of ({ 1, 0, 0, 0 });
    // Each oddity tests one rule. The name has 15 characters against a cap of 8 and is dropped,
    // size 99 is clamped to 7 and the later size="2" is ignored, and Base64 given for a flag is
    // not taken. Among the parameters, the spaces round 3.5 are tolerated, while a missing id, an
    // unknown id and another element name each drop the element.
    const auto tree = rebuilt ("<parameters unknown=\"x\" size=\"99\" simple=\"true\" name=\"too long a name\" "
                               "base64:order=\"" + order + "\" base64:simple=\"4.AAAAA\" size=\"2\">"
                               "<PARAM id=\"level\" value=\"nan\"/>"
                               "<PARAM id=\"level\" value=\"1e9\"/>"
                               "<PARAM id=\"level\" value=\"-5\"/>"
                               "<PARAM id=\"gain\" value=\" 3.5 \" extra=\"1\"><PARAM id=\"level\" value=\"1\"/></PARAM>"
                               "<PARAM id=\"other\" value=\"1\"/>"
                               "<PARAM value=\"1\"/>"
                               "<THING id=\"gain\" value=\"1\"/>"
                               "text"
                               "</parameters>");
    ASSERT_TRUE (tree.has_value());

    // Root properties: known ones only, in the file's order, each cleaned by its kind.
    ASSERT_EQ (tree->getNumProperties(), 3);
    // size stands first among the accepted attributes but last in the schema, so index 0 proves
    // that the file's order is kept.
    EXPECT_EQ (tree->getPropertyName (0).toString(), "size");
    EXPECT_EQ ((double) tree->getProperty ("size"), 7.0);
    EXPECT_EQ (tree->getProperty ("simple"), juce::var (true));
    // getBinaryData returns null for a value that is not binary, so this must stop the test before
    // the next line dereferences it.
    ASSERT_NE (tree->getProperty ("order").getBinaryData(), nullptr);
    EXPECT_EQ (tree->getProperty ("order").getBinaryData()->getSize(), 4u);

    // Parameters: known IDs once each, finite values clamped, nothing below them.
    ASSERT_EQ (tree->getNumChildren(), 2);
    EXPECT_EQ (tree->getChild (0)["id"].toString(), "level");
    EXPECT_EQ ((double) tree->getChild (0)["value"], 100.0); // NaN skipped, the next one clamped
    EXPECT_EQ (tree->getChild (1)["id"].toString(), "gain");
    EXPECT_EQ ((double) tree->getChild (1)["value"], 3.5);
    // Just id and value remain: the extra attribute is gone.
    EXPECT_EQ (tree->getChild (1).getNumProperties(), 2);
    EXPECT_EQ (tree->getChild (1).getNumChildren(), 0);

    // Kept means usable after clamping, not unchanged: 1e3 lies above the range of level and is
    // still kept. 1e999 overflows to infinity and is refused like inf, and a number followed by
    // other characters is refused whole instead of being read up to them.
    const struct { const char* value; bool kept; } values[] {
        { "12.5", true }, { "-0", true }, { "1e3", true }, { "nan", false }, { "NaN", false }, { "inf", false },
        { "-inf", false }, { "1e999", false }, { "", false }, { "abc", false }, { "1.5x", false }, { "0x10", false },
    };
    for (const auto& v : values)
    {
        // Each value gets its own document, since a second level element would be dropped as a
        // duplicate.
        const auto one = rebuilt (juce::String ("<parameters><PARAM id=\"level\" value=\"") + v.value + "\"/></parameters>");
        ASSERT_TRUE (one.has_value());
        EXPECT_EQ (one->getNumChildren() == 1, v.kept) << v.value;
    }
}
