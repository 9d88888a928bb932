// Depth-limited, iterative JSON parsing into a RapidJSON document.
#include "engine/base/JsonParser.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/reader.h>

namespace engine {

namespace {

// Passes every event on to the document and refuses the one that opens a level too many.
struct DepthLimit {
    rapidjson::Document& doc;
    int maxDepth;
    // Number of arrays and objects currently open; the outermost one is level 1, and plain values
    // add nothing.
    int depth = 0;
    bool tooDeep = false;

    using Ch = char;
    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned u) { return doc.Uint(u); }
    bool Int64(int64_t i) { return doc.Int64(i); }
    bool Uint64(uint64_t u) { return doc.Uint64(u); }
    bool Double(double d) { return doc.Double(d); }
    bool RawNumber(const Ch* s, rapidjson::SizeType n, bool copy) { return doc.RawNumber(s, n, copy); }
    bool String(const Ch* s, rapidjson::SizeType n, bool copy) { return doc.String(s, n, copy); }
    bool Key(const Ch* s, rapidjson::SizeType n, bool copy) { return doc.Key(s, n, copy); }
    // open() runs first, so a refused container never reaches the document. The array case works
    // the same way.
    bool StartObject() { return open() && doc.StartObject(); }
    bool EndObject(rapidjson::SizeType n) {
        --depth;
        return doc.EndObject(n);
    }
    bool StartArray() { return open() && doc.StartArray(); }
    bool EndArray(rapidjson::SizeType n) {
        --depth;
        return doc.EndArray(n);
    }

    bool open() {
        // With maxDepth 2, "[[1]]" passes, while the third bracket of "[[[" raises depth to 3 and
        // is refused. Returning false makes the reader stop at once, and tooDeep records that the
        // limit was the cause.
        if (++depth <= maxDepth) return true;
        tooDeep = true;
        return false;
    }
};

// Callable that Document::Populate runs with the document as the event target. It holds references
// to the text and the result, so it must not outlive the parse call that makes it.
struct Generator {
    const std::string& text;
    int maxDepth;
    JsonParser::Result& result;

    bool operator()(rapidjson::Document& doc) {
        rapidjson::MemoryStream memory(text.data(), text.size());
        // This wrapper skips a UTF-8 byte order mark at the start, which the reader would
        // otherwise reject as an invalid value.
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(memory);
        DepthLimit limit{doc, maxDepth};
        rapidjson::Reader reader;
        rapidjson::ParseResult parsed = reader.Parse<rapidjson::kParseIterativeFlag>(in, limit);
        if (parsed) return true;
        result.ok = false;
        result.offset = parsed.Offset();
        result.tooDeep = limit.tooDeep;
        // The reader's own code for a refused event only says that the handler ended the parse, so
        // the depth case gets its own message.
        result.message = limit.tooDeep ? "arrays and objects nested more than " + std::to_string(maxDepth) +
                                             " levels deep"
                                       : rapidjson::GetParseError_En(parsed.Code());
        return false;
    }
};

}  // namespace

JsonParser::Result JsonParser::parse(rapidjson::Document& document, const std::string& text, int maxDepth) {
    Result result;
    // Populate stores a new root only when the generator returns true, so without this a failed
    // parse could leave the document's earlier content in place.
    document.SetNull();
    Generator generator{text, maxDepth, result};
    document.Populate(generator);
    if (!result.ok) document.SetNull();
    return result;
}

}  // namespace engine
