// The JSON dump: string escaping, numbers, the node fields and the store.
#include "app/json_dump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/transition.h"
#include "engine/store/settings.h"
#include "tests/support/headless_test.h"

namespace game::app {
namespace {

// Fixes the exact text the JSON dump writes. The string, number and store tests compare whole
// outputs, key order included. The node tests build small trees on the headless fixture, call
// dumpNode once and search the result for fragments, so a field added between others does not
// break them.
TEST(JsonDump, EscapesStringsAndRepairsBrokenUtf8) {
    // Inputs with a NUL or other control bytes are built with an explicit length; without it
    // "nul\0x" would end after three bytes instead of five. Broken UTF-8 becomes one U+FFFD (ef bf
    // bd) for each bad byte, so the two left-over bytes of the "cut" case give two of them and the
    // surrogate's three bytes give three.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"a\nb\tc\r", "\"a\\nb\\tc\\r\""},
        {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\xe5\xbc\x80\xe5\xa7\x8b", "\"\xe5\xbc\x80\xe5\xa7\x8b\""},  // Chinese passes through
        {"bad\xff", "\"bad\xef\xbf\xbd\""},
        {"cut\xe5\xbc", "\"cut\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},                  // overlong slash
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // a lone surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(jsonString(c.in), c.out) << c.in;
}

TEST(JsonDump, WritesNumbersShortAndAlwaysValid) {
    EXPECT_EQ(jsonNumber(120.0), "120.0");
    EXPECT_EQ(jsonNumber(0.5), "0.5");
    // 0.1f widened to double is about 0.10000000149, so the writer must pick the shortest digits
    // at float precision, not at double precision.
    EXPECT_EQ(jsonNumber(double(0.1f)), "0.1");
    EXPECT_EQ(jsonNumber(-3.25), "-3.25");
    // JSON has no token for NaN or infinity; null keeps the document parseable.
    EXPECT_EQ(jsonNumber(std::nan("")), "null");
    EXPECT_EQ(jsonNumber(std::numeric_limits<double>::infinity()), "null");
}

// Node dumps on the headless base every screen test uses (a fresh director each).
class JsonDumpNodeTest : public sltest::HeadlessTest {};

TEST_F(JsonDumpNodeTest, NodeCarriesItsFieldsAndChildren) {
    auto root = engine::Node::create();
    root->setTag(9095);
    root->setPosition(120, 200.5f);
    root->setAnchorPoint({0.5f, 0.5f});
    root->setContentSize({64, 32});
    root->setScale(2, 0.5f);
    root->setRotation(90);
    root->setOpacity(128);
    root->setVisible(false);
    root->setGlobalZOrder(8);
    auto child = engine::Node::create();
    root->addChild(child, 3);

    const std::string json = dumpNode(*root);
    for (const char* part :
         {"\"class\":\"Node\"", "\"tag\":9095", "\"z\":0", "\"globalZ\":8.0", "\"x\":120.0",
          "\"y\":200.5", "\"anchorX\":0.5", "\"anchorY\":0.5", "\"width\":64.0", "\"height\":32.0",
          "\"scaleX\":2.0", "\"scaleY\":0.5", "\"rotation\":90.0", "\"opacity\":128",
          "\"visible\":false", "\"children\":[{\"class\":\"Node\"", "\"z\":3"}) {
        EXPECT_NE(json.find(part), std::string::npos) << part << " in " << json;
    }
    // The child sits at its parent's lower-left corner, which the parent's
    // anchor, scale and turn put on screen; the root's anchor is its position.
    EXPECT_NE(json.find("\"worldX\":120.0,\"worldY\":200.5"), std::string::npos) << json;
    // Plain nodes have neither picture nor text.
    EXPECT_EQ(json.find("\"picture\""), std::string::npos);
    EXPECT_EQ(json.find("\"text\""), std::string::npos);
}

TEST_F(JsonDumpNodeTest, TransitionShowsTheIncomingScene) {
    auto incoming = engine::Scene::create();
    incoming->addChild(engine::Layer::create());
    auto fade = engine::TransitionFade::create(1.0f, incoming);
    const std::string json = dumpNode(*fade);
    // rfind with position 0 can only match at the start, so this is a starts-with test.
    EXPECT_EQ(json.rfind("{\"class\":\"TransitionFade\"", 0), 0u) << json;
    EXPECT_NE(json.find("\"children\":[{\"class\":\"Scene\""), std::string::npos) << json;
    EXPECT_NE(json.find("{\"class\":\"Layer\""), std::string::npos) << json;
}

TEST(JsonDump, StateHoldsTimeSceneAndEveryStoredKey) {
    engine::MemorySettings settings;
    settings.setBoolForKey("isEng", true);
    settings.setIntegerForKey("Res1_Game1", 120);
    // The quote in this key shows that keys are escaped like values. Output follows byte order,
    // not insertion order: capital "R" sorts before "i" and "s", so Res1_Game1 comes first
    // although isEng was stored first.
    settings.setIntegerForKey("say\"", -5);
    EXPECT_EQ(dumpStore(&settings), "{\"Res1_Game1\":120,\"isEng\":true,\"say\\\"\":-5}");
    EXPECT_EQ(dumpStore(nullptr), "{}");
    EXPECT_EQ(
        dumpState(12.5, nullptr, &settings),
        "{\"time\":12.5,\"scene\":null,\"level\":null,\"store\":" + dumpStore(&settings) + "}");
}

}  // namespace
}  // namespace game::app
