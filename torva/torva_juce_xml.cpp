#include "torva/torva_juce_xml.h"

#include "torva/torva_juce_numberText.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvaLib
{

namespace
{
/** How much of a file the framework's settings reader takes in to find its root element, before it reads
    the whole file (XmlDocument::getDocumentElement with onlyReadOuterDocumentElement). */
constexpr size_t rootSearchBytes = 8192;

size_t lengthUpToNull(const char* text, size_t numBytes)
{
    const auto* end = static_cast<const char*>(std::memchr(text, 0, numBytes));
    return end == nullptr ? numBytes : (size_t)(end - text);
}

/** The characters a reference may name: every value but 0 that the framework's writer puts in one, which
    is every value its UTF-8 reading gives for a character of a name. A preset name may hold any character
    a file name or a pasted text can: controls, noncharacters such as U+FFFF, lone surrogates, and values
    above U+10FFFF read from ill-formed bytes. The parser reads each back as the same value, so a name
    round trips whole. */
bool isReferableCharacter(uint32_t c)
{
    return c != 0 && c <= maxXmlReferenceValue;
}

/** The characters a value may hold as they stand: those of XML 1.0, where the only controls are tab, line
    feed and carriage return. */
bool isPlainCharacter(uint32_t c)
{
    return c <= 0x10ffff && (c < 0xd800 || c > 0xdfff) && c != 0xfffe && c != 0xffff &&
           (c >= 0x20 || c == '\t' || c == '\n' || c == '\r');
}

bool isNameStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

/** Every one of these is a character the framework's parser takes into a name too, and none of the
    characters the grammar lets follow a name is, so both read the same names. */
bool isNameCharacter(unsigned char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool equalsIgnoringCase(std::string_view text, std::string_view lowerCase)
{
    return text.size() == lowerCase.size() &&
           std::equal(text.begin(), text.end(), lowerCase.begin(),
                      [](char a, char b)
                      { return juce::CharacterFunctions::toLowerCase((juce::juce_wchar)a) == b; });
}

bool isSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/** One pass over a text that must be a document of the given layout, counting what the bounds limit.
    Elements nest at most two deep, so the recursion is bounded by the grammar itself. */
class Recogniser
{
public:
    Recogniser(const char* begin, const char* textEnd)
        : p(reinterpret_cast<const unsigned char*>(begin)),
          end(reinterpret_cast<const unsigned char*>(textEnd))
    {
    }

    /** Whether the whole text is a document of the layout. */
    bool document(XmlLayout layout)
    {
        skipSpace();
        if (startsWith("<?xml") && !declaration())
            return false;
        skipSpace();
        if (!element(layout == XmlLayout::rootWithChildren ? Level::rootWithChildren : Level::rootOnly))
            return false;
        skipSpace();
        return p == end;
    }

    /** The root's tag, and where its start tag ends, just past its '>', once document() has passed. */
    std::string_view rootTag() const { return root; }
    const unsigned char* endOfRootStartTag() const { return rootStartTagEnd; }

    /** The settings keys (the children's "name" attributes) as the parser reads them. */
    std::vector<std::string>& settingsKeys() { return keys; }

private:
    enum class Level
    {
        rootOnly,
        rootWithChildren,
        child
    };

    bool startsWith(std::string_view what) const
    {
        return (size_t)(end - p) >= what.size() && std::memcmp(p, what.data(), what.size()) == 0;
    }

    bool take(unsigned char c)
    {
        if (p == end || *p != c)
            return false;
        ++p;
        return true;
    }

    bool take(std::string_view what)
    {
        if (!startsWith(what))
            return false;
        p += what.size();
        return true;
    }

    /** Returns whether there was any white space. */
    bool skipSpace()
    {
        const auto* start = p;
        while (p != end && isSpace(*p))
            ++p;
        return p != start;
    }

    bool name()
    {
        const auto* start = p;
        if (p == end || !isNameStart(*p))
            return false;
        while (p != end && isNameCharacter(*p))
            ++p;
        return (size_t)(p - start) <= maxXmlNameBytes;
    }

    /** <?xml version="1.x" encoding="UTF-8" standalone="yes"?>, the last two optional. */
    bool declaration()
    {
        p += 5;
        if (!skipSpace() || !pseudoAttribute("version",
                                             [](std::string_view v) {
                                                 return v.size() > 2 && v.substr(0, 2) == "1." &&
                                                        v.find_first_not_of("0123456789", 2) == v.npos;
                                             }))
            return false;

        auto spaced = skipSpace();
        if (spaced && startsWith("encoding"))
        {
            if (!pseudoAttribute("encoding",
                                 [](std::string_view v) { return equalsIgnoringCase(v, "utf-8"); }))
                return false;
            spaced = skipSpace();
        }
        if (spaced && startsWith("standalone"))
        {
            if (!pseudoAttribute("standalone", [](std::string_view v) { return v == "yes" || v == "no"; }))
                return false;
            skipSpace();
        }
        return take("?>");
    }

    /** What follows an attribute's name up to its value: '=' with white space around it if any, and the
        opening quote, which it returns; 0 when they are not there. */
    unsigned char equalsAndQuote()
    {
        skipSpace();
        if (!take('='))
            return 0;
        skipSpace();
        if (p == end || (*p != '"' && *p != '\''))
            return 0;
        return *p++;
    }

    template <typename Accept> bool pseudoAttribute(std::string_view key, Accept accept)
    {
        const auto quote = take(key) ? equalsAndQuote() : 0;
        if (quote == 0)
            return false;
        const auto* start = p;
        while (p != end && isNameCharacter(*p))
            ++p;
        const std::string_view value(reinterpret_cast<const char*>(start), (size_t)(p - start));
        return take(quote) && accept(value);
    }

    bool element(Level level)
    {
        if (++elements > maxXmlElements || !take('<'))
            return false;
        const auto* tagStart = p;
        if (!name())
            return false;
        const std::string_view tag(reinterpret_cast<const char*>(tagStart), (size_t)(p - tagStart));

        for (;;)
        {
            const auto spaced = skipSpace();
            const bool empty = take('/');
            if (take('>'))
            {
                if (level != Level::child)
                    root = tag, rootStartTagEnd = p;
                if (empty)
                    return true;
                break;
            }
            if (empty || !spaced || level == Level::rootWithChildren || !attribute(level))
                return false;
        }

        for (;;)
        {
            skipSpace();
            if (take("</"))
            {
                if (!take(tag) || (p != end && isNameCharacter(*p)))
                    return false;
                skipSpace();
                return take('>');
            }
            if (level != Level::rootWithChildren || !element(Level::child))
                return false;
        }
    }

    bool attribute(Level level)
    {
        const auto* nameStart = p;
        if (++attributes > maxXmlAttributes || !name())
            return false;
        const auto isKey = level == Level::child && std::string_view(reinterpret_cast<const char*>(nameStart),
                                                                     (size_t)(p - nameStart)) == "name";
        const auto quote = equalsAndQuote();
        if (quote == 0)
            return false;

        auto* key = isKey ? &keys.emplace_back() : nullptr;
        const auto* valueStart = p;
        while (p != end && *p != quote)
        {
            const auto* characterStart = p;
            uint32_t referred = 0;
            if (*p == '<' || !(*p == '&' ? reference(referred) : plainCharacter()) ||
                (size_t)(p - valueStart) > maxXmlValueBytes)
                return false;
            if (key != nullptr)
                appendAsParsed(*key, characterStart, referred);
        }
        return take(quote);
    }

    /** &lt; &gt; &amp; &quot; &apos;, or a character's number: each ends within a few bytes, and none is
        ever read again as markup. Gives the character it stands for. */
    bool reference(uint32_t& character)
    {
        ++p;
        if (++references > maxXmlReferences)
            return false;
        for (const auto& [entity, standsFor] : {std::pair<std::string_view, char>{"lt;", '<'},
                                                {"gt;", '>'},
                                                {"amp;", '&'},
                                                {"quot;", '"'},
                                                {"apos;", '\''}})
            if (take(entity))
            {
                character = (uint32_t)standsFor;
                return true;
            }

        if (!take('#'))
            return false;
        const bool hex = take('x');
        const int base = hex ? 16 : 10, maxDigits = hex ? 6 : 7;
        uint32_t code = 0;
        int digits = 0;
        for (; p != end && digits < maxDigits; ++p, ++digits)
        {
            const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue((juce::juce_wchar)*p)
                                   : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
            if (digit < 0)
                break;
            code = code * (uint32_t)base + (uint32_t)digit;
        }
        character = code;
        return digits > 0 && take(';') && isReferableCharacter(code);
    }

    /** Appends a character of a value as the parser puts it in the value's string: a plain one as it
        stands, a referred one as the framework writes that character. */
    void appendAsParsed(std::string& value, const unsigned char* characterStart, uint32_t referred) const
    {
        if (referred == 0)
        {
            value.append(reinterpret_cast<const char*>(characterStart), (size_t)(p - characterStart));
            return;
        }
        char written[8] = {};
        juce::CharPointer_UTF8 writer(written);
        writer.write((juce::juce_wchar)referred);
        value.append(written, (size_t)(writer.getAddress() - written));
    }

    /** One character of a value as it stands, in strict UTF-8: the shortest form of its code point. The
        framework's character pointer trusts a lead byte's count and steps over whatever follows it. */
    bool plainCharacter()
    {
        const auto lead = *p;
        size_t numContinuations = 0;
        uint32_t code = lead, smallest = 0;
        if (lead >= 0xc0 && lead <= 0xdf)
            numContinuations = 1, code = lead & 0x1fu, smallest = 0x80;
        else if (lead >= 0xe0 && lead <= 0xef)
            numContinuations = 2, code = lead & 0x0fu, smallest = 0x800;
        else if (lead >= 0xf0 && lead <= 0xf4)
            numContinuations = 3, code = lead & 0x07u, smallest = 0x10000;
        else if (lead >= 0x80)
            return false; // a continuation byte without a lead, or no lead at all

        if ((size_t)(end - p) <= numContinuations)
            return false;
        for (size_t k = 1; k <= numContinuations; ++k)
        {
            if ((p[k] & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (p[k] & 0x3fu);
        }
        p += numContinuations + 1;
        return code >= smallest && isPlainCharacter(code);
    }

    const unsigned char* p;
    const unsigned char* const end;
    std::string_view root;
    const unsigned char* rootStartTagEnd = nullptr;
    int elements = 0, attributes = 0, references = 0;
    std::vector<std::string> keys;
};

/** The bytes the framework's settings reader may compare in all, comparing each key with every key before
    it as far as the two agree: for each pair of keys, their common beginning and one more. In sorted order
    the common beginning of two keys is the shortest of those of the neighbours between them, so every pair
    is counted without comparing it. */
size_t keyComparisonBytes(std::vector<std::string>& keys)
{
    std::sort(keys.begin(), keys.end());
    std::vector<size_t> withPrevious(keys.size(), 0);
    for (size_t k = 1; k < keys.size(); ++k)
    {
        const auto& a = keys[k - 1];
        const auto& b = keys[k];
        withPrevious[k] = (size_t)(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    }

    size_t total = 0;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        auto common = std::numeric_limits<size_t>::max();
        for (size_t j = i + 1; j < keys.size(); ++j)
        {
            common = std::min(common, withPrevious[j]);
            total += common + 1;
        }
    }
    return total;
}

/** What the framework's file readers look at first in a text that passed: the root's tag, and the offset
    just past its start tag. */
struct RecognisedRoot
{
    std::string_view tag;
    size_t startTagEnd;
};

/** The root of a text that is a document of the layout, or nothing. */
std::optional<RecognisedRoot> recognise(const void* bytes, size_t numBytes, XmlLayout layout)
{
    if (bytes == nullptr)
        return std::nullopt;

    // Looking for the end no further than the bound lets a huge block be refused at once.
    const auto* text = static_cast<const char*>(bytes);
    const auto length = lengthUpToNull(text, juce::jmin(numBytes, maxSafeXmlBytes + 1));
    if (length > maxSafeXmlBytes)
        return std::nullopt;

    Recogniser recogniser(text, text + length);
    if (!recogniser.document(layout) ||
        keyComparisonBytes(recogniser.settingsKeys()) > maxXmlKeyComparisonBytes)
        return std::nullopt;
    return RecognisedRoot{recogniser.rootTag(),
                          (size_t)(reinterpret_cast<const char*>(recogniser.endOfRootStartTag()) - text)};
}

/** Whether a file of this many bytes could hold a text that passes: at most the bound, and a byte-order
    mark before it. */
bool holdsSafeTextSize(juce::int64 size)
{
    return size <= (juce::int64)(maxSafeXmlBytes + 3);
}

/** The bytes after a UTF-8 byte-order mark, as the framework's file readers take them. */
std::string_view withoutByteOrderMark(const juce::MemoryBlock& bytes)
{
    std::string_view text(static_cast<const char*>(bytes.getData()), bytes.getSize());
    if (text.size() >= 3 && juce::CharPointer_UTF8::isByteOrderMark(text.data()))
        text.remove_prefix(3);
    return text;
}
} // namespace

bool isSafeXmlText(const void* bytes, size_t numBytes, XmlLayout layout)
{
    return recognise(bytes, numBytes, layout).has_value();
}

XmlFileState stateOfXmlFile(const juce::File& file, std::string_view lowerCaseRootTag)
{
    if (!file.exists())
        return file.isSymbolicLink() ? XmlFileState::unreadable : XmlFileState::missing;
    if (file.isDirectory())
        return XmlFileState::unreadable;

    // Reads to the end of the file, not to the size it had when opened, and no further than one byte past
    // what a text that passes can hold.
    juce::FileInputStream in(file);
    if (!in.openedOk())
        return XmlFileState::unreadable;
    juce::MemoryBlock bytes(maxSafeXmlBytes + 4);
    size_t size = 0;
    while (size < bytes.getSize())
    {
        const int got = in.read(static_cast<char*>(bytes.getData()) + size, (int)(bytes.getSize() - size));
        if (got <= 0)
            break;
        size += (size_t)got;
    }
    if (in.getStatus().failed())
        return XmlFileState::unreadable;
    bytes.setSize(size);
    if (!holdsSafeTextSize((juce::int64)size))
        return XmlFileState::refused;

    // The framework's reader looks for the root in the file's first bytes alone and, finding none there or
    // another tag, reads the file as empty.
    const auto text = withoutByteOrderMark(bytes);
    const auto root = recognise(text.data(), text.size(), XmlLayout::rootWithChildren);
    const bool safe = root && equalsIgnoringCase(root->tag, lowerCaseRootTag) &&
                      bytes.getSize() - text.size() + root->startTagEnd <= rootSearchBytes;
    return safe ? XmlFileState::safe : XmlFileState::refused;
}

std::unique_ptr<juce::XmlElement> parseCompleteXml(const void* bytes, size_t numBytes)
{
    if (!isSafeXmlText(bytes, numBytes, XmlLayout::rootOnly))
        return nullptr;

    const auto* raw = static_cast<const char*>(bytes);
    const auto text =
        juce::String::fromUTF8(raw, (int)lengthUpToNull(raw, juce::jmin(numBytes, maxSafeXmlBytes)));

    // The parser keeps every name in the process's pool, which drops unused ones only every 30 s: files
    // read one after another (program changes through a folder) would otherwise each insert into a pool
    // grown by all the names before them.
    juce::StringPool::getGlobalPool().garbageCollect();
    return juce::XmlDocument(text).getDocumentElement();
}

std::unique_ptr<juce::XmlElement> parseCompleteXmlFile(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (!holdsSafeTextSize(file.getSize()) || !file.loadFileAsData(bytes))
        return nullptr;

    const auto text = withoutByteOrderMark(bytes);
    return parseCompleteXml(text.data(), text.size());
}

double readStoredValue(const juce::String& text)
{
    if (const auto number = readLeadingNumber(text))
        return *number;

    // "nan" and "inf" read as the framework reads them, which leaves the parameter as it is; anything else
    // as 0. Without digits the framework's reader never reaches an exponent. The white space before them is
    // skipped here, as for a number, since the framework's reader skips what the host's locale calls so.
    const auto trimmed = trimTextSpace(text);
    auto characters = trimmed.getCharPointer();
    return juce::CharacterFunctions::readDoubleValue(characters);
}

int readStoredBinding(const juce::String& text)
{
    const long value = std::strtol(text.toRawUTF8(), nullptr, 10);
    return (int)juce::jlimit<long>(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
}

} // namespace torvaLib
