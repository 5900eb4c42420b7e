// Writes the scene tree and the store as one line of JSON.
#include "app/json_dump.h"

#include <cmath>
#include <cstdio>
#include <type_traits>
#include <variant>

#include "engine/core/node.h"
#include "engine/core/transition.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/number_text.h"
#include "engine/platform/utf8.h"
#include "engine/store/settings.h"
#include "game/autoplay/level_report.h"

namespace game::app {

namespace {

// Builds JSON by appending to one string, without a document tree in between. This helper writes a
// comma, the name and the value as given, so the value must already be JSON, the name must need no
// escaping, and the object must already hold a member. Each object therefore starts with a
// hand-written first member, and the rest go through here. Text passes through jsonString and
// measured values through jsonNumber, while the state dump joins the scene, the level found in it
// and the store into one object.
void appendField(std::string& out, const char* name, const std::string& value) {
    out += ",\"";
    out += name;
    out += "\":";
    out += value;
}

// Recurses depth first, a parent's own fields before its children, so the nesting of the output
// follows the scene tree.
void appendNode(std::string& out, const engine::Node& node) {
    out += "{\"class\":";
    out += jsonString(node.getClassName());
    appendField(out, "tag", std::to_string(node.getTag()));
    appendField(out, "z", std::to_string(node.getLocalZOrder()));
    appendField(out, "globalZ", jsonNumber(node.getGlobalZOrder()));
    appendField(out, "x", jsonNumber(node.getPositionX()));
    appendField(out, "y", jsonNumber(node.getPositionY()));
    // Where the anchor point is on screen, in design units: what a tap aims at.
    const engine::Vec2 onScreen = node.convertToWorldSpaceAR(engine::Vec2());
    appendField(out, "worldX", jsonNumber(onScreen.x));
    appendField(out, "worldY", jsonNumber(onScreen.y));
    appendField(out, "anchorX", jsonNumber(node.getAnchorPoint().x));
    appendField(out, "anchorY", jsonNumber(node.getAnchorPoint().y));
    appendField(out, "width", jsonNumber(node.getContentSize().width));
    appendField(out, "height", jsonNumber(node.getContentSize().height));
    appendField(out, "scaleX", jsonNumber(node.getScaleX()));
    appendField(out, "scaleY", jsonNumber(node.getScaleY()));
    appendField(out, "rotation", jsonNumber(node.getRotation()));
    appendField(out, "opacity", std::to_string(node.getOpacity()));
    appendField(out, "visible", node.isVisible() ? "true" : "false");
    const std::string picture = node.getDumpPicture();
    // A sprite without a picture name still gets the field, as an empty string; another kind of
    // node gets it just when it has something to show. A reader can thus tell an empty sprite from
    // a node that has no picture.
    if (dynamic_cast<const engine::Sprite*>(&node) || !picture.empty()) {
        appendField(out, "picture", jsonString(picture));
    }
    const std::string text = node.getDumpText();
    // Same rule as for pictures: labels carry the field even when blank.
    if (dynamic_cast<const engine::Label*>(&node) || !text.empty()) {
        appendField(out, "text", jsonString(text));
    }
    out += ",\"children\":[";
    // Shared by the child loop and the transition scenes below, so the commas come out right even
    // when a transition has no children of its own.
    bool first = true;
    const auto appendChild = [&](const engine::Node& child) {
        if (!first) out += ',';
        first = false;
        appendNode(out, child);
    };
    for (const auto& child : node.getChildren()) appendChild(*child);
    // A transition is the running scene while it lasts: show the scene coming
    // in, then the one going out, so a player sees where it leads.
    if (const auto* t = dynamic_cast<const engine::TransitionScene*>(&node)) {
        if (t->getInScene()) appendChild(*t->getInScene());
        if (t->getOutScene()) appendChild(*t->getOutScene());
    }
    out += "]}";
}

}  // namespace

// Walks the bytes with two ways of advancing: the single-byte escapes fall out of the switch to
// the increment at the bottom, while the UTF-8 branch moves the index itself and continues. Mixing
// the two would skip or repeat bytes.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        // Unsigned, because where char is signed a UTF-8 byte above 0x7F would be negative and
        // pass for a control character below.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    char32_t ignored;
                    const size_t len = engine::utf8SequenceAt(text, i, ignored);
                    if (len == 0) {
                        // These three bytes are U+FFFD in UTF-8. One input byte is skipped for it,
                        // so reading resumes at the very next byte and good text after a broken
                        // sequence is kept.
                        out += "\xEF\xBF\xBD";
                        ++i;
                        continue;
                    }
                    out.append(text, i, len);
                    i += len;
                    continue;
                }
        }
        ++i;
    }
    out += '"';
    return out;
}

std::string jsonNumber(double value) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) return "null";
    // Node values are floats: their shortest float form reads best (0.1, not 0.100000001).
    const float f = static_cast<float>(value);
    // A value that survives the trip through float is printed as a float, so 0.1f, which widens to
    // about 0.100000001, reads 0.1. A double that needs its extra digits fails the comparison and
    // keeps them.
    std::string s = double(f) == value ? engine::shortestText(f) : engine::shortestText(value);
    // Keeps whole values recognisable as floating point: "3" becomes "3.0", while text with a
    // point or an exponent stays as it is.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

std::string dumpNode(const engine::Node& node) {
    std::string out;
    appendNode(out, node);
    return out;
}

// Null settings give an empty object, so the dump keeps its shape without a store.
std::string dumpStore(const engine::Settings* settings) {
    std::string out = "{";
    if (settings) {
        bool first = true;
        for (const auto& [key, value] : settings->getAll()) {
            if (!first) out += ',';
            first = false;
            out += jsonString(key);
            out += ':';
            std::visit(
                [&out](auto v) {
                    // Booleans need their own branch, since std::to_string would turn true into 1.
                    // The other alternatives go through to_string, so a stored type it does not
                    // accept would fail to compile here.
                    if constexpr (std::is_same_v<decltype(v), bool>) {
                        out += v ? "true" : "false";
                    } else {
                        out += std::to_string(v);
                    }
                },
                value);
        }
    }
    out += '}';
    return out;
}

std::string dumpLevel(const autoplay::LevelReport& r) {
    // Slot 0 is a blank filler, so the names line up with the report's missions, which are read
    // from 1 to 4.
    static const char* const kMissionNames[5] = {"", "enemies", "gold", "army", "boss"};
    std::string out = "{\"topic\":" + std::to_string(r.topic);
    appendField(out, "level", std::to_string(r.level));
    appendField(out, "stage", std::to_string(r.stage));
    appendField(out, "levelInStage", std::to_string(r.levelInStage));
    out += ",\"missions\":[";
    for (int i = 1; i <= 4; ++i) {
        const autoplay::MissionState& m = r.missions[size_t(i)];
        if (i > 1) out += ',';
        out += "{\"name\":" + jsonString(kMissionNames[i]);
        appendField(out, "target", std::to_string(m.target));
        appendField(out, "current", std::to_string(m.current));
        appendField(out, "done", m.done ? "true" : "false");
        out += '}';
    }
    out += ']';
    appendField(out, "gold", std::to_string(r.gold));
    appendField(out, "soldiers", std::to_string(r.soldiers));
    // The soldier count is written twice, at the top level and again here beside the segments;
    // both come from the same field of the report. Nested objects like this one open by hand with
    // their first member.
    out += ",\"army\":{\"soldiers\":" + std::to_string(r.soldiers);
    appendField(out, "segments", std::to_string(r.segments));
    appendField(out, "pointsPerSegment", std::to_string(r.pointsPerSegment));
    out += '}';
    appendField(out, "timeLeft", jsonNumber(r.timeLeft));
    out += ",\"head\":{\"column\":" + std::to_string(r.headColumn);
    appendField(out, "row", std::to_string(r.headRow));
    out += '}';
    appendField(out, "direction", std::to_string(r.direction));
    appendField(out, "boardCells", std::to_string(r.boardCells));
    appendField(out, "started", r.started ? "true" : "false");
    appendField(out, "ended", r.ended ? "true" : "false");
    // A running level has a null result and an ended one an object, so a script can wait for the
    // change. On a win the cause inside is null, on a loss it is a string.
    if (r.ended) {
        out += ",\"result\":{\"won\":";
        out += r.won ? "true" : "false";
        appendField(out, "cause", r.won ? "null" : jsonString(r.cause));
        out += '}';
    } else {
        appendField(out, "result", "null");
    }
    out += '}';
    return out;
}

// The four keys are written whatever is absent: a missing scene or level reads null and a missing
// store reads as an empty object.
std::string dumpState(double time, const engine::Node* scene, const engine::Settings* settings) {
    std::string out = "{\"time\":";
    out += jsonNumber(time);
    out += ",\"scene\":";
    out += scene ? dumpNode(*scene) : "null";
    out += ",\"level\":";
    // The level is searched for in the scene passed in, so the "scene" and "level" parts describe
    // the same moment.
    const EatSnakeScene* level = autoplay::findLevel(scene);
    out += level ? dumpLevel(autoplay::describeLevel(*level)) : "null";
    out += ",\"store\":";
    out += dumpStore(settings);
    out += '}';
    return out;
}

}  // namespace game::app
