// The guard before the framework's XML parser: which texts may reach it. What each refused text does to the
// parser, and that a refused state, preset or settings file changes nothing, is checked where each arrives.
#include "torva/torva_juce_xml.h"

#include <gtest/gtest.h>

#include <string>

using torvaLib::XmlLayout;

namespace
{
// Every check passes the string's own length, so a zero byte inside it reaches isSafeXmlText
// rather than ending the string; the layout defaults to a root that holds attributes only.
bool safe(const std::string& text, XmlLayout layout = XmlLayout::rootOnly)
{
    return torvaLib::isSafeXmlText(text.data(), text.size(), layout);
}

bool safeList(const std::string& text)
{
    return safe(text, XmlLayout::rootWithChildren);
}

/** A root element holding the text in an attribute value. */
std::string valued(const std::string& value)
{
    // The value is closed with a double quote, so a double quote inside it ends the value early
    // and leaves text the guard refuses.
    return "<P a=\"" + value + "\"/>";
}

std::string repeated(const std::string& part, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += part;
    return result;
}
} // namespace

TEST(XmlGuardTest, TakesEveryCharacterXmlAllowsInItsShortestFormAndNothingElse)
{
    for (const auto* valid : {"\x7f", "\t\r\n", "\xc2\x80", "\xdf\xbf", "\xe0\xa0\x80", "\xed\x9f\xbf",
                              "\xee\x80\x80", "\xef\xbf\xbd", "\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbf", "'>"})
        EXPECT_TRUE(safe(valued(valid))) << valid;

    // Each refused sequence is tried twice: inside a closed value, and as the last bytes of a text
    // that stops mid-value, so the check must fail whether or not more bytes follow it.
    for (const auto* invalid : {"\x80",
                                "\xbf",
                                "\xc0\x80",
                                "\xc1\xbf",
                                "\xe0\x9f\xbf",
                                "\xed\xa0\x80",
                                "\xed\xbf\xbf",
                                "\xf0\x8f\xbf\xbf",
                                "\xf4\x90\x80\x80",
                                "\xf5\x80\x80\x80",
                                "\xf8\x88\x80\x80\x80",
                                "\xfe",
                                "\xff",
                                "\xc2",
                                "\xe2\x82",
                                "\xf0\x9f\x8e",
                                "\xe2\x82<",
                                "\xc2\xc2\x80",
                                "\x01",
                                "\x1f",
                                "\xef\xbf\xbe",
                                "\xef\xbf\xbf",
                                "<",
                                "\""})
    {
        EXPECT_FALSE(safe(valued(invalid))) << "inside";
        EXPECT_FALSE(safe("<P a=\"" + std::string(invalid))) << "at the end";
    }
    // Valid UTF-8 after the root element is still refused, since only white space may follow the
    // root.
    EXPECT_FALSE(safe("<P/>\xc3\xa9")) << "outside a value";
}

TEST(XmlGuardTest, LooksOnlyAsFarAsTheFirstZeroByte)
{
    // The size given is 11, which covers the zero and the six bytes after it; the guard must stop
    // at the zero and never look at the byte or the processing instruction that follow.
    EXPECT_TRUE(safe(std::string("<P/>\0\xff<?a?>", 11)));
    EXPECT_FALSE(safe(std::string("<P a=\"\xff\"/>\0", 12)));
    EXPECT_FALSE(safe("")) << "no root element";
    // A null pointer is refused even when a nonzero length comes with it.
    EXPECT_FALSE(torvaLib::isSafeXmlText(nullptr, 5, XmlLayout::rootOnly));
}

TEST(XmlGuardTest, TakesOnlyWholeReferencesToCharactersTheFrameworkWrites)
{
    // Every value the framework's writer puts in a reference, which is every one its UTF-8 reading gives:
    // XML's characters, and the controls, noncharacters, surrogates and values above U+10FFFF a name can
    // hold, up to the most its UTF-8 reading gives, 0x3FFFFF.
    for (const auto* reference :
         {"&lt;",       "&gt;",       "&amp;",      "&quot;",     "&apos;",     "&#65;",
          "&#0000065;", "&#x41;",     "&#xaBcD;",   "&#1;",       "&#9;",       "&#1114111;",
          "&#x10FFFF;", "&#xe000;",   "&#xD800;",   "&#57343;",   "&#65534;",   "&#xffff;",
          "&#1114112;", "&#x110000;", "&#2097151;", "&#x1fffff;", "&#4194303;", "&#x3FFFFF;"})
        EXPECT_TRUE(safe(valued(std::string("a") + reference + "b"))) << reference;

    // Refused forms include a missing semicolon, an uppercase X, entity names in another case,
    // unknown entities, spaces inside the reference, more than seven decimal or six hex digits,
    // and the value 0.
    for (const auto* reference :
         {"&",          "&;",         "&#;",        "&#x;",        "&#0;",        "&#x0;",
          "&#0000000;", "&#4194304;", "&#x400000;", "&#00000065;", "&#x0000041;", "&#X41;",
          "&#x41",      "&#65",       "&#x",        "&#6a;",       "&AMP;",       "&Lt;",
          "&nbsp;",     "&lt",        "&amp ;",     "& amp;",      "&#x4g;"})
    {
        EXPECT_FALSE(safe(valued(std::string("a") + reference + "b"))) << reference;
        EXPECT_FALSE(safe("<P a=\"" + std::string(reference))) << reference << " at the end";
    }

    // A reference the parser would read as elements, then read past the end of its copy of it.
    EXPECT_FALSE(safe("<r>&<a b='&#x;</r>"));
    EXPECT_FALSE(safe("<r a='&<a b=\"&#x;'/>"));
}

TEST(XmlGuardTest, TakesOneLeadingDeclarationAndNoOtherProcessingInstruction)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    EXPECT_TRUE(safe(declaration + "\r\n\r\n<P a=\"1\"/>\r\n"));
    // White space may come before the declaration as well as between it and the root, since
    // document() skips it on both sides.
    EXPECT_TRUE(safe(" \n" + declaration + "<P/>"));
    for (const auto* other :
         {"<?xml version='1.1'?>", "<?xml version=\"1.0\" encoding='utf-8' standalone=\"yes\" ?>",
          "<?xml  version = \"1.0\"\n?>"})
        EXPECT_TRUE(safe(std::string(other) + "<P/>")) << other;

    // The version must be "1." followed by digits, the encoding UTF-8 in any case, and standalone
    // only yes or no; the pseudo-attributes must be separated by white space, and "?>" must close
    // the declaration.
    for (const auto* other :
         {"<?xml?>", "<?xml version=\"2.0\"?>", "<?xml version=\"1.\"?>", "<?xml encoding=\"UTF-8\"?>",
          "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<?xml version=\"1.0\"encoding=\"UTF-8\"?>",
          "<?xml version=\"1.0\" standalone=\"maybe\"?>", "<?xml version=\"1.0\" a=\"b\"?>",
          "<?xml version=\"1.0\">", "<?xml version=\"1.0\"", "<?xml-stylesheet href=\"a\"?>"})
        EXPECT_FALSE(safe(std::string(other) + "<P/>")) << other;

    EXPECT_FALSE(safe("\xef\xbb\xbf" + declaration + "<P/>")) << "the file readers take the mark off";
    EXPECT_FALSE(safe("<P><?a?></P>"));
    // A second declaration is refused because the root must begin with a name there, and '?'
    // cannot start one.
    EXPECT_FALSE(safe(declaration + declaration + "<P/>"));
    EXPECT_FALSE(safe("<?a?><P/>"));
    EXPECT_FALSE(safe(declaration + "<P/><?a?>"));
}

TEST(XmlGuardTest, TakesElementsAttributesAndWhiteSpaceAndNothingElse)
{
    // Names may hold ':', '-', '.' and '_', and either quote may enclose a value, which may then
    // hold the other quote as it stands.
    for (const auto* sound : {"<P/>", "<P></P>", "<P >\r\n </P >", "<P a=\"1\" b='2'/>",
                              "<P\ta = '\"'\n b=\"'\"></P>", "<a:b-c.d_e _f=\"\"/>", "\n<P/>\n\n"})
        EXPECT_TRUE(safe(sound)) << sound;

    // In the root-only layout, anything inside the root other than attributes and white space is
    // refused, as is any tag that is unclosed, mismatched or oddly spaced.
    for (const auto* refused : {"<P>text</P>",
                                "<P><!-- a comment --></P>",
                                "<!-- a comment --><P/>",
                                "<P><![CDATA[a]]></P>",
                                "<!DOCTYPE P><P/>",
                                "<!DOCTYPE r [<!ENTITY x \"&.x;\">]><r>&x;</r>",
                                "<P><Q/></P>",
                                "<P/><Q/>",
                                "<P/>text",
                                "<P>",
                                "<P a=\"1\"",
                                "<P a=\"1\"/",
                                "<P></Q>",
                                "<P></PP>",
                                "<P></P",
                                "<P a=1/>",
                                "<P a/>",
                                "<P a=\"1\"b=\"2\"/>",
                                "< P/>",
                                "<1P/>",
                                "<-P/>",
                                "<P\xc3\xa9/>",
                                "<P a=\"1\" a/>",
                                "<P/ >",
                                "<P / >",
                                "P/>"})
        EXPECT_FALSE(safe(refused)) << refused;

    // The settings file: a root without attributes, and below it elements with attributes, each empty.
    EXPECT_TRUE(
        safeList("<PROPERTIES>\n  <VALUE name=\"a\" val=\"1\"/>\n  <VALUE name=\"b\" val=\"2\"></VALUE>\n"
                 "</PROPERTIES>\n"));
    EXPECT_TRUE(safeList("<PROPERTIES/>"));
    // When children are allowed, the root itself may carry no attribute, and a child may hold
    // neither elements nor text.
    for (const auto* refused :
         {"<PROPERTIES a=\"1\"/>", "<PROPERTIES><VALUE><a/></VALUE></PROPERTIES>",
          "<PROPERTIES><VALUE name=\"a\">1</VALUE></PROPERTIES>", "<PROPERTIES>1<VALUE/></PROPERTIES>"})
        EXPECT_FALSE(safeList(refused)) << refused;
}

TEST(XmlGuardTest, BoundsTheSizeTheElementsTheAttributesTheReferencesTheNamesAndTheValues)
{
    const auto withAttributes = [](int count)
    {
        std::string text = "<P";
        for (int i = 0; i < count; ++i)
            text += " b" + std::to_string(i) + "=\"1\"";
        return text + "/>";
    };
    // 320 attributes is the most; the 321st fails, and so does repeating one name, since every
    // occurrence is counted.
    EXPECT_TRUE(safe(withAttributes(320)));
    EXPECT_FALSE(safe(withAttributes(321)));
    EXPECT_FALSE(safe("<P" + repeated(" a=''", 10000) + "/>")) << "the same name again counts again";

    const auto withChildren = [](int count)
    { return "<P>" + repeated("<VALUE name=\"a\" val=\"1\"/>", count) + "</P>"; };
    // 159 children and the root make 160 elements, the most allowed; one more child is refused.
    EXPECT_TRUE(safeList(withChildren(159))) << "and the root";
    EXPECT_FALSE(safeList(withChildren(160)));

    // The framework's settings reader compares each key with every key before it as far as they agree.
    // Keys that agree far are refused, as they stand or written as references; long keys that differ
    // early, and values of any length, pass.
    const auto keyed = [](const std::string& key, int count, const std::string& value = "1")
    {
        std::string text = "<P>";
        for (int i = 0; i < count; ++i)
            text += "<VALUE name=\"" + key + std::to_string(100 + i) + "\" val=\"" + value + "\"/>";
        return text + "</P>";
    };
    // Each of the 12561 pairs among 159 keys costs its common beginning plus one byte, so ten
    // shared letters instead of seven add 37683 bytes, enough to cross the bound.
    EXPECT_TRUE(safeList(keyed(std::string(7, 'k'), 159)));
    EXPECT_FALSE(safeList(keyed(std::string(10, 'k'), 159)));
    // Keys written as references are counted as the parser makes them, not by their length in the
    // text.
    EXPECT_FALSE(safeList(keyed(repeated("&#107;", 10), 159)));
    // This key is twelve bytes long, and it is counted in bytes, not in characters.
    EXPECT_FALSE(safeList(keyed("\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80", 159)));
    // 120 keys form 7140 pairs, few enough that ten shared letters stay within the bound.
    EXPECT_TRUE(safeList(keyed(std::string(10, 'k'), 120))) << "fewer keys may agree further";
    std::string differing = "<P>";
    for (int i = 0; i < 159; ++i)
        differing += "<VALUE name=\"" + std::to_string(1000 + i) + std::string(200, 'k') + "\" val=\"" +
                     std::string(50, 'v') + "\"/>";
    // These keys differ within their first four bytes, so long keys and long values add little to
    // the count.
    EXPECT_TRUE(safeList(differing + "</P>"));

    EXPECT_TRUE(safe(valued(repeated("&lt;", 1024))));
    EXPECT_FALSE(safe(valued(repeated("&lt;", 1025))));
    // The reference count runs over the whole text: 600 in each of two values make 1200, which is
    // over the 1024 allowed above.
    EXPECT_FALSE(safe("<P a=\"" + repeated("&#1;", 600) + "\" b=\"" + repeated("&#1;", 600) + "\"/>"));

    // 32 bytes is the longest name, for tags and attributes alike; 33 fails either way.
    EXPECT_TRUE(safe("<" + std::string(32, 'P') + " " + std::string(32, 'a') + "=\"\"></" +
                     std::string(32, 'P') + ">"));
    EXPECT_FALSE(safe("<" + std::string(33, 'P') + "/>"));
    EXPECT_FALSE(safe("<P " + std::string(33, 'a') + "=\"\"/>"));

    EXPECT_TRUE(safe(valued(std::string(8192, 'x'))));
    EXPECT_FALSE(safe(valued(std::string(8193, 'x'))));
    // 8191 letters plus a two-byte character make 8193 bytes, one past the 8192 a value may hold.
    EXPECT_FALSE(safe(valued(std::string(8191, 'x') + "\xc3\xa9"))) << "bytes, not characters";

    const auto ofSize = [](size_t size)
    {
        const std::string open = "<P>", close = "</P>";
        return open + std::string(size - open.size() - close.size(), ' ') + close;
    };
    // The whole text may be 64 KiB; one byte more is refused.
    EXPECT_TRUE(safe(ofSize(64 * 1024)));
    EXPECT_FALSE(safe(ofSize(64 * 1024 + 1)));
    // Bytes after a zero are not counted toward the size, however many there are.
    EXPECT_TRUE(safe(ofSize(64 * 1024) + std::string(1, '\0') + std::string(100000, 'x')));
}

TEST(XmlGuardTest, ParsesOnlyTheTextBeforeAZeroByte)
{
    // Fifteen bytes are passed, but only the ten before the zero are parsed, so the root is P and
    // the Q element after it is never read.
    const std::string bytes("<P a=\"1\"/>\0<Q/>", 15);
    const auto xml = torvaLib::parseCompleteXml(bytes.data(), bytes.size());
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "P");

    EXPECT_EQ(torvaLib::parseCompleteXml(nullptr, 0), nullptr);
    // These eight bytes stop inside the start tag, so the guard refuses them and nothing is
    // parsed.
    EXPECT_EQ(torvaLib::parseCompleteXml("<P a=\"1\"", 8), nullptr) << "cut off inside its tag";
}
