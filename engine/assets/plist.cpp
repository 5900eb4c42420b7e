// Apple XML property lists read into Values with pugixml.
#include "engine/assets/plist.h"

#include <cerrno>
#include <cstdlib>
#include <pugixml.hpp>

#include "engine/assets/file_utils.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

// Deeper documents are refused rather than risking the stack on hostile input.
constexpr int kMaxDepth = 256;

// These are the four white-space characters of XML, so the result does not depend on the locale as
// isspace would.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Walks the parsed tree by recursion: readValue picks a reader by element name, and readDict and
// readArray call it again for their children, one level deeper. The first failure returns false
// through all the levels, so one bad element refuses the whole document.
class Reader {
  public:
    explicit Reader(std::string* error) : error(error) {}

    bool fail(const std::string& message) {
        // The first message is kept, as it is the closest to the cause. This needs error to start
        // out empty, which the public parse functions ensure by clearing it.
        if (error && error->empty()) *error = message;
        return false;
    }

    // The text of a leaf element; markup inside it is an error.
    bool readText(const pugi::xml_node& node, std::string* out) {
        out->clear();
        // The text of one element can be split over several nodes, as in a<![CDATA[b]]>c, so the
        // pieces are joined to give abc.
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                *out += child.value();
            } else if (child.type() == pugi::node_element) {
                return fail(std::string("unexpected <") + child.name() + "> inside <" +
                            node.name() + ">");
            }
        }
        return true;
    }

    // Only whitespace may sit between the elements of a container.
    bool checkContainerText(const pugi::xml_node& child, const char* container) {
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) return true;
        for (const char* p = child.value(); *p; ++p) {
            if (!isSpace(*p)) return fail(std::string("stray text inside <") + container + ">");
        }
        return true;
    }

    bool readValue(const pugi::xml_node& node, int depth, Value* out) {
        // The root value has depth 0, so an element at depth 256 is still read and one at 257 is
        // refused.
        if (depth > kMaxDepth) return fail("plist nested too deeply");
        std::string name = node.name();
        if (name == "dict") return readDict(node, depth, out);
        if (name == "array") return readArray(node, depth, out);
        if (name == "true" || name == "false") {
            *out = Value(name == "true");
            return true;
        }
        std::string text;
        if (!readText(node, &text)) return false;
        // Strings keep their white space as written. Numbers are trimmed below, because a line
        // break after the digits would fail their check for leftover characters.
        if (name == "string" || name == "date") {
            *out = Value(std::move(text));
        } else if (name == "integer") {
            return readInteger(trim(text), out);
        } else if (name == "real") {
            return readReal(trim(text), out);
        } else if (name == "data") {
            // Base64 kept as text; the line breaks of the file are not part of it.
            std::string packed;
            for (char c : text) {
                if (!isSpace(c)) packed += c;
            }
            *out = Value(std::move(packed));
        } else {
            return fail("unknown plist element <" + name + ">");
        }
        return true;
    }

  private:
    // haveKey switches between two states: while false a <key> is expected, while true its value.
    // <key>a</key><integer>1</integer> goes from false to true and back, and stores 1 under a.
    bool readDict(const pugi::xml_node& node, int depth, Value* out) {
        // The map is filled locally and moved into out at the end, so a failure in a child leaves
        // out as it was.
        ValueMap map;
        std::string key;
        bool haveKey = false;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) {
                if (!checkContainerText(child, "dict")) return false;
                continue;
            }
            if (!haveKey) {
                if (std::string(child.name()) != "key") {
                    return fail(std::string("<dict> expects <key>, found <") + child.name() + ">");
                }
                if (!readText(child, &key)) return false;
                haveKey = true;
                continue;
            }
            // Without this test the second <key> would reach readValue and be reported as an
            // unknown element, with no hint of which key lacks its value.
            if (std::string(child.name()) == "key")
                return fail("<key> \"" + key + "\" has no value");
            Value value;
            if (!readValue(child, depth + 1, &value)) return false;
            // A repeated key keeps its last value.
            map[key] = std::move(value);
            haveKey = false;
        }
        // The dict ended while a value was still expected, which the loop itself cannot notice.
        if (haveKey) return fail("<key> \"" + key + "\" has no value");
        *out = Value(std::move(map));
        return true;
    }

    bool readArray(const pugi::xml_node& node, int depth, Value* out) {
        ValueVector vec;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) {
                if (!checkContainerText(child, "array")) return false;
                continue;
            }
            Value value;
            if (!readValue(child, depth + 1, &value)) return false;
            vec.push_back(std::move(value));
        }
        *out = Value(std::move(vec));
        return true;
    }

    bool readInteger(const std::string& text, Value* out) {
        const char* begin = text.c_str();
        char* end = nullptr;
        // strtoll clamps an overflow and tells of it only through errno: 9223372036854775808 would
        // come back as 9223372036854775807. The reset keeps an older ERANGE from refusing a good
        // number.
        errno = 0;
        long long v = std::strtoll(begin, &end, 10);
        // Syntax is tested before range, so a value such as "12x" is called bad rather than out of
        // range.
        if (text.empty() || end == begin || *end != '\0') {
            return fail("bad <integer> \"" + text + "\"");
        }
        if (errno == ERANGE) return fail("<integer> out of range \"" + text + "\"");
        *out = Value(v);
        return true;
    }

    bool readReal(const std::string& text, Value* out) {
        const char* begin = text.c_str();
        char* end = nullptr;
        double v = std::strtod(begin, &end);
        // The whole text must be used: "25" gives 25.0, while "25x" is refused because end stops
        // at the x. end == begin means that no number was found at all.
        if (text.empty() || end == begin || *end != '\0') {
            return fail("bad <real> \"" + text + "\"");
        }
        *out = Value(v);
        return true;
    }

    std::string* error;
};

// The value under <plist> (or a bare root element), or false with the error set.
bool parseRoot(const std::string& xml, Value* root, std::string* error) {
    pugi::xml_document doc;
    // parse_ws_pcdata_single keeps white-space text when it is the only child, so <string>
    // </string> reads as one blank instead of an empty string.
    pugi::xml_parse_result result =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
                        pugi::encoding_utf8);
    Reader reader(error);
    if (!result) {
        return reader.fail(std::string("XML error at offset ") + std::to_string(result.offset) +
                           ": " + result.description());
    }
    pugi::xml_node top = doc.document_element();
    if (!top) return reader.fail("no root element");
    if (std::string(top.name()) == "plist") {
        // An empty xml_node tests false, so value also serves as the flag that a first element was
        // found.
        pugi::xml_node value;
        for (const pugi::xml_node& child : top.children()) {
            if (child.type() != pugi::node_element) {
                if (!reader.checkContainerText(child, "plist")) return false;
                continue;
            }
            if (value) return reader.fail("<plist> holds more than one value");
            value = child;
        }
        if (!value) return reader.fail("empty <plist>");
        top = value;
    }
    return reader.readValue(top, 0, root);
}

}  // namespace

// An empty <dict/> is valid and gives an empty map too, so only error tells a caller that parsing
// failed.
ValueMap parsePlistDictionary(const std::string& xml, std::string* error) {
    if (error) error->clear();
    Value root;
    if (!parseRoot(xml, &root, error)) return {};
    // A well-formed document can still have the wrong kind of root, which parseRoot accepts, so
    // the type is checked before the map is taken out.
    if (root.getType() != Value::Type::Map) {
        if (error) *error = "the plist's root is not a <dict>";
        return {};
    }
    return root.asValueMap();
}

ValueVector parsePlistArray(const std::string& xml, std::string* error) {
    if (error) error->clear();
    Value root;
    if (!parseRoot(xml, &root, error)) return {};
    if (root.getType() != Value::Type::Vector) {
        if (error) *error = "the plist's root is not an <array>";
        return {};
    }
    return root.asValueVector();
}

namespace {

// A failed read is logged here, so both callers below can return an empty result without a message
// of their own.
std::optional<std::string> readAsset(const std::string& assetPath) {
    auto text = FileUtils::getInstance().getStringFromFile(assetPath);
    if (!text) logWarning("cannot read %s", assetPath.c_str());
    return text;
}

}  // namespace

ValueMap getValueMapFromFile(const std::string& assetPath) {
    auto text = readAsset(assetPath);
    if (!text) return {};
    std::string error;
    ValueMap map = parsePlistDictionary(*text, &error);
    // The test is on error and not on the map, so a valid but empty dict logs nothing.
    if (!error.empty()) logWarning("cannot parse %s: %s", assetPath.c_str(), error.c_str());
    return map;
}

ValueVector getValueVectorFromFile(const std::string& assetPath) {
    auto text = readAsset(assetPath);
    if (!text) return {};
    std::string error;
    ValueVector vec = parsePlistArray(*text, &error);
    if (!error.empty()) logWarning("cannot parse %s: %s", assetPath.c_str(), error.c_str());
    return vec;
}

}  // namespace engine
