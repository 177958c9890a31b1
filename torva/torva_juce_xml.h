#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

namespace torvaLib
{

/** Bounds on a text that may reach the framework's XML parser. Each keeps the parser's work, and the
    reading of what it built, small: the parser copies a whole attribute value again for every reference
    and every run of plain text it appends to it, a lookup walks every attribute of an element, the
    settings reader compares each key with every key before it, and every name goes through a sorted pool.
    Together they let any text that passes be parsed and read in well under a millisecond. This system
    writes within them: a host state of 8.3 KB with 265 attributes, a preset of 133, a settings file of 133
    elements with two attributes each below the root, names of at most 27 bytes, references only in a
    preset name (whose length the loaders bound), no value longer than that name written out. */
constexpr size_t maxSafeXmlBytes = 64 * 1024;
constexpr int maxXmlElements = 160;
constexpr int maxXmlAttributes = 320;
constexpr int maxXmlReferences = 1024;
constexpr size_t maxXmlNameBytes = 32;
constexpr size_t maxXmlValueBytes = 8 * 1024;
/** The framework's settings reader compares each key (a child's "name" attribute) with every key before
    it: the bytes those comparisons may read in all, counted as keyComparisonBytes does. The 132 keys this
    system writes take 17,778. */
constexpr size_t maxXmlKeyComparisonBytes = 128 * 1024;
/** The largest character a reference may name: the most the framework's UTF-8 reading gives, for a lead
    byte FF and three continuations (it reads at most four bits of a lead byte from F0 to FF). */
constexpr uint32_t maxXmlReferenceValue = 0x3fffff;

/** What a document holds below its root element: nothing (a preset, a host state), or one level of
    elements with attributes and nothing below them (the settings file's values). */
enum class XmlLayout
{
    rootOnly,
    rootWithChildren
};

/** Whether text is the XML this system reads, judged on its raw bytes up to the first 0 byte before any
    juce::String is made of them, in one pass. The framework's parser is lenient and trusts its input: on
    invalid UTF-8, on a reference cut short or parsed again as elements it reads past the end of its text,
    on a processing instruction inside an element it loops for ever, it expands a document type's entities
    without end and descends one call level per nested element. So only this passes, within the bounds
    above:
    - strict UTF-8 of characters XML allows, nothing else before or after the document but white space;
    - an optional XML declaration of version 1.x in UTF-8;
    - one root element (for rootWithChildren without attributes, so that the framework's file reader,
      which first parses the root's start tag alone from the file's first 8 KB, never meets a cut value);
    - attributes name="value" or name='value' after white space; in values no '<', and '&' only as
      &lt; &gt; &amp; &quot; &apos;, &#N; (1 to 7 digits) or &#xH; (1 to 6 digits) naming a character
      from 1 to maxXmlReferenceValue;
    - element content of white space only, and child elements only for rootWithChildren, each empty, whose
      "name" attributes, the settings keys, the framework's reader compares within maxXmlKeyComparisonBytes;
    - names of ASCII letters, digits, '_', ':', '.' and '-' that start with a letter, '_' or ':'.
    Comments, character data, CDATA sections, processing instructions and document types are refused. */
bool isSafeXmlText(const void* bytes, size_t numBytes, XmlLayout layout);

/** What a file the framework's own file readers (juce::PropertiesFile) would parse holds, for the guard. */
enum class XmlFileState
{
    missing,    ///< nothing has the file's name
    unreadable, ///< something has it that cannot be read whole: a folder, a dangling link, a file without
                ///< read permission or one whose reading failed
    refused,    ///< text that must not reach those readers
    safe        ///< text those readers may take
};

/** Judges a file for the framework's own file readers: safe is a rootWithChildren document after a UTF-8
    byte-order mark if there is one, whose root is the tag those readers ask for (in any letter case, as
    they compare it; given here in lower case) and ends its start tag within the file's first 8 KB, where
    they look for it. No more of a file is read than a text that passes can hold. */
XmlFileState stateOfXmlFile(const juce::File& file, std::string_view lowerCaseRootTag);

/** Parses a rootOnly document from raw bytes, or returns nothing. Bytes the guard refuses, a document cut
    off anywhere included, never reach the parser: a damaged state or preset must change nothing. */
std::unique_ptr<juce::XmlElement> parseCompleteXml(const void* bytes, size_t numBytes);

/** parseCompleteXml on a file's bytes, after a UTF-8 byte-order mark if there is one (as the framework's
    own file reading skips it); nothing when the file cannot be read or is too large to pass the guard,
    which is told from its size before anything of it is read. */
std::unique_ptr<juce::XmlElement> parseCompleteXmlFile(const juce::File& file);

/** A stored normalised value: the leading number of the text, read whole (readLeadingNumber); "nan" and
    "inf" as the framework reads them, and text without a number as 0. */
double readStoredValue(const juce::String& text);

/** A stored MIDI binding: the leading decimal number of the text, as the C library reads it; text without
    one reads as 0. Out-of-range numbers saturate instead of overflowing. */
int readStoredBinding(const juce::String& text);

} // namespace torvaLib
