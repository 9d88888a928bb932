// The in-place property-list reader: what it reads gives the same nodes as the full parser's tree,
// and what it refuses (so that the full parser reads it) is everything that parser reads otherwise.
#include "engine/base/internal/PropertyList.h"
#include "tests/engine/support/ContentFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace engine;

namespace {

// The nodes from `index` as one line, entries in key order, so that the two readings compare.
std::string describe(const PlistNodes& nodes, size_t index) {
    const PlistNodes::Node& node = nodes[index];
    switch (node.kind) {
        case PlistValue::Kind::Dict:
        case PlistValue::Kind::Array: {
            std::vector<std::string> parts;
            // The nodes lie in one flat list, a container directly before its contents, and `end`
            // is the index just past a node's subtree. Going from end to end visits direct
            // children only: with a dict at 0 (end 4), an array at 1 (end 3), its string at 2 and
            // another string at 3, the loop stops at 1 and 3.
            for (size_t c = index + 1; c < node.end; c = nodes[c].end)
                parts.push_back(std::string(nodes[c].key) + "=" + describe(nodes, c));
            // Arrays are left as they are, because their order is part of the value and a swap has
            // to show up as a difference.
            if (node.kind == PlistValue::Kind::Dict) std::sort(parts.begin(), parts.end());
            std::string out = node.kind == PlistValue::Kind::Dict ? "{" : "[";
            for (const std::string& part : parts) out += part + ";";
            return out + (node.kind == PlistValue::Kind::Dict ? "}" : "]");
        }
        // The leading letter keeps kinds apart: a string 7 becomes s'7' and a number 7 becomes
        // n'7', so a wrong kind fails the comparison even when the text agrees.
        case PlistValue::Kind::String: return "s'" + std::string(node.text) + "'";
        case PlistValue::Kind::Number: return "n'" + std::string(node.text) + "'";
        case PlistValue::Kind::Bool: return "b'" + std::string(node.text) + "'";
        default: return "?";
    }
}

// Parses into a tree and flattens it with assign, so that describe walks the same node form for
// both readers. A failure comes back as text starting with "error: ", which no description starts
// with.
std::string viaFullParser(const std::string& xml) {
    PlistValue tree;
    std::string error;
    if (!PlistValue::parse(xml, tree, error)) return "error: " + error;
    PlistNodes nodes;
    nodes.assign(tree);
    return describe(nodes, 0);
}


const std::string kProlog =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

TEST(PlistNodesTest, EveryShippedPlistReadsInPlaceAsTheFullParserReadsIt) {
    const auto files = testsupport::contentFiles(".plist");
    for (const testsupport::ContentFile& file : files) {
        const std::string xml = testsupport::fileText(file.path);
        PlistNodes nodes;
        // An assertion and not an expectation, since describe reads node 0 and a refused reading
        // leaves no nodes.
        ASSERT_TRUE(nodes.read(xml)) << file.path << " is one of ours, so it is read in place";
        EXPECT_EQ(describe(nodes, 0), viaFullParser(xml)) << file.path;
    }
    // Without this an empty file list would pass, as the loop would have compared nothing.
    EXPECT_GE(files.size(), 10u) << "the generated sheets and particle files";
}

TEST(PlistNodesTest, PlainShapesReadAsTheFullParserReadsThem) {
    for (const std::string& body : std::vector<std::string>{
             "<dict/>",
             "<array/>",
             "<dict><key>a</key><string>x y</string><key>b</key><integer>-3</integer><key>c</key><real>1.5</real></dict>",
             "<dict><key>t</key><true/><key>f</key><false></false><key>e</key><string/><key>d</key><date>2020</date></dict>",
             "<array><string>a</string><array><dict/></array><key>k</key><integer>1</integer></array>",
             // a key with no value is dropped; a value with no key is filed under the empty key
             "<dict><key>lost</key><key>a</key><string>1</string><string>keyless</string></dict>",
             "<dict><key></key><string>empty key</string></dict>",
             "<dict>\n\t<key>spaced</key>\n\t<string> padded text </string>\n</dict>",
             "<string>a > b, \"quoted\" 'single'</string>",
             "<dict><key>caf\xc3\xa9</key><string>\xe2\x82\xac</string></dict>",
         }) {
        // Each body is tried with the full prolog and line breaks around it, and again as a bare
        // plist element, as the reader has to accept both.
        for (const std::string& xml : {kProlog + "<plist version=\"1.0\">\n" + body + "\n</plist>\n", "<plist>" + body + "</plist>"}) {
            PlistNodes nodes;
            ASSERT_TRUE(nodes.read(xml)) << xml;
            EXPECT_EQ(describe(nodes, 0), viaFullParser(xml)) << xml;
        }
    }
}

TEST(PlistNodesTest, WhatNeedsTheFullParserIsRefused) {
    const std::string dict = "<dict><key>a</key><string>x</string></dict>";
    // Refusal is not a verdict on the file: many of these are sound XML that merely needs more
    // work than reading in place. In "x &amp; y", for example, the decoded text is not a piece of
    // the input that a node could point at.
    for (const std::string& xml : std::vector<std::string>{
             kProlog + "<!-- made by hand -->" + "<plist>" + dict + "</plist>",
             "<plist><dict><key>a</key><string>x &amp; y</string></dict></plist>",
             "<plist><dict><key>a</key><string><![CDATA[x]]></string></dict></plist>",
             "<plist><dict><key>a</key><string>x\r\ny</string></dict></plist>",
             "<plist><dict><key>a</key><string>   </string></dict></plist>",
             "<plist><dict><key>a</key><string id=\"1\">x</string></dict></plist>",
             "<plist><dict><key>a</key><string>x</string ></dict></plist>",
             "<plist><dict><key>a</key><string>x</string><key>a</key><string>y</string></dict></plist>",
             "<plist><dict><key>a</key><string>x<b/>y</string></dict></plist>",
             "<plist><dict>text<key>a</key><string>x</string></dict></plist>",
             "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist>" + dict + "</plist>",
             "\xef\xbb\xbf<plist>" + dict + "</plist>",
             " <?xml version=\"1.0\"?><plist>" + dict + "</plist>",
             "<!DOCTYPE plist PUBLIC \"-//EN\" x\"y>\n<plist version=\"1.0\">" + dict + "</plist>",
             "<!DOCTYPE plist [<!ENTITY e \"x\">]><plist>" + dict + "</plist>",
             "<plist>" + dict + "</plist><plist/>",
             "<plist>" + dict + dict + "</plist>",
             "<plist></plist>",
             // damaged: the full parser says what is wrong
             "<plist><dict>",
             "<plist><dict></array></plist>",
             "<plist><dict><key>a</key><string>x</string></dict></plist",
             std::string("<plist><dict><key>a") + '\0' + "b</key><string>x</string></dict></plist>",
             "",
         }) {
        PlistNodes nodes;
        EXPECT_FALSE(nodes.read(xml)) << xml;
        // A refused reading leaves nothing half read behind that a caller could take for the
        // content.
        EXPECT_EQ(nodes.size(), 0u);
    }
    // Deep nesting is left to the full parser and its own limit.
    std::string deep = "<plist>";
    // Twenty levels are too deep for the in-place reader but well within the full parser's 64.
    for (int i = 0; i < 20; ++i) deep += "<array>";
    for (int i = 0; i < 20; ++i) deep += "</array>";
    PlistNodes nodes;
    EXPECT_FALSE(nodes.read(deep + "</plist>"));
    // rfind with position 0 looks at the start of the text alone, so npos means the description
    // does not begin with "error".
    EXPECT_EQ(viaFullParser(deep + "</plist>").rfind("error", 0), std::string::npos);
}

TEST(PlistNodesTest, LookupsAndConversionsAnswerAsThePlistValueDoes) {
    const std::string xml = "<plist><dict><key>n</key><integer>7</integer><key>s</key><string>YES</string>"
                            "<key>b</key><true/><key>d</key><dict/></dict></plist>";
    PlistNodes nodes;
    ASSERT_TRUE(nodes.read(xml));
    EXPECT_EQ(nodes.find(0, "missing"), PlistNodes::npos);
    // The inner call finds the integer node; looking for a key inside it gives npos instead of
    // running on into its neighbours.
    EXPECT_EQ(nodes.find(nodes.find(0, "n"), "x"), PlistNodes::npos) << "a leaf has no entries";
    EXPECT_EQ(nodes.scalar(nodes.find(0, "n")).asInt(), 7);
    EXPECT_TRUE(nodes.scalar(nodes.find(0, "s")).asBool());
    EXPECT_EQ(nodes.textOf(nodes.find(0, "b")), "true");
    EXPECT_EQ(nodes.textOf(nodes.find(0, "d")), "");
    // A container has no scalar value, so the conversion falls back to the caller's default, here
    // 5.
    EXPECT_EQ(nodes.scalar(nodes.find(0, "d")).asInt(5), 5);
    // npos is accepted as an index, so the result of a failed find can be passed straight on
    // without a check.
    EXPECT_EQ(nodes.scalar(PlistNodes::npos).asInt(2), 2);
    EXPECT_EQ(nodes.textOf(PlistNodes::npos), "");
}

// The brace numbers as the strtof loop they replaced read them.
std::vector<float> strtofNumbers(const std::string& text) {
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p) {
        // Letters do not start a number here, though strtof itself would take "nan". In
        // "{-inf,nan}" the sign lets -inf through and the bare nan is skipped.
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or point is not a number. Stepping over it keeps the loop moving: in
            // "+-5" the plus is dropped and -5 is read next.
            if (end == p) {
                ++p;
                continue;
            }
            numbers.push_back(v);
            // Goes on exactly where strtof stopped, so "1.2.3" gives 1.2 and then .3.
            p = end;
        } else {
            ++p;
        }
    }
    return numbers;
}

TEST(BraceNumbersTest, ReadAsStrtofReadsThem) {
    for (const std::string& text : std::vector<std::string>{
             "{{252,1},{251, 181}}", "{ {16, 0}, {6, 6} }", "{-32.5,32.5}", "{0,-1.5}", "{-0,+7}", "{.5,5.}",
             "{0.1,0.3}", "{1.25e2,1e-3}", "{0x10,1e}", "{-inf,nan}", "{1.2.3}", "{+-5,-.}", "{12px,3f}",
             "{16777217,123456789012}", "{3.14159265358979,0.000000000001}", "{1,2", "{}", "",
             "{007,-0.0}", std::string("{1,2\0,3}", 8),
         }) {
        const std::vector<float> expected = strtofNumbers(text), got = parseBraceNumbers(text);
        // The sizes must agree before the loop below uses one index for both lists.
        ASSERT_EQ(got.size(), expected.size()) << text;
        for (size_t i = 0; i < got.size(); ++i) {
            // NaN does not equal itself, so two matching NaNs would fail the plain comparison.
            if (std::isnan(expected[i])) {
                EXPECT_TRUE(std::isnan(got[i])) << text;
                continue;
            }
            // Exact on purpose: the parser has to round as strtof does, so 16777217, which a float
            // cannot hold, must become the same neighbour in both.
            EXPECT_EQ(got[i], expected[i]) << text << " #" << i;
            // -0 equals 0, so a lost sign in "{-0,+7}" would slip past the comparison above.
            EXPECT_EQ(std::signbit(got[i]), std::signbit(expected[i])) << text << " #" << i;
        }
    }
    EXPECT_EQ(parseBraceRect("{{1,2},{3,4}}"), Rect(1, 2, 3, 4));
    // Too few numbers give the default value, not a partly filled one; surplus numbers, like the
    // 10 below, are ignored.
    EXPECT_EQ(parseBraceRect("{{1,2},{3}}"), Rect());
    EXPECT_EQ(parseBracePoint("{7}"), Vec2());
    EXPECT_EQ(parseBraceSize("{8,9,10}"), Size(8, 9));
}

}  // namespace
