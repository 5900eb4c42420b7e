// The JSON dump of the running scene tree and the stored settings, for scripts and tests.
#pragma once

#include <string>

namespace engine {
class Node;
class Settings;
}  // namespace engine

namespace game::autoplay {
struct LevelReport;
}

namespace game::app {

// A JSON string literal (with quotes) of UTF-8 text; broken UTF-8 becomes U+FFFD.
std::string jsonString(const std::string& text);
// A JSON number for a float: shortest form that reads back the same, "null" for NaN and infinities.
std::string jsonNumber(double value);

// One node and its subtree: class, tag, z, globalZ, position, anchor, size,
// scale, rotation, opacity, visible, picture (sprites), text (labels), children
// (for a transition: its own, then the incoming and the outgoing scene).
std::string dumpNode(const engine::Node& node);
// Every stored key and value, sorted by key.
std::string dumpStore(const engine::Settings* settings);
// A running level as a player reads it: topic, level, missions, earnings, army, time left,
// head and heading, and the result once it has ended.
std::string dumpLevel(const autoplay::LevelReport& level);
// { "time": seconds, "scene": the running scene or null, "level": the level in it or null,
//   "store": {...} } on one line.
std::string dumpState(double time, const engine::Node* scene, const engine::Settings* settings);

}  // namespace game::app
