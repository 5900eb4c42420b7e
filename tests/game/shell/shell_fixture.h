// A fresh headless engine for the shell's tests: memory store, virtual clock, recording audio.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "game/shell/store_keys.h"
#include "tests/support/headless_test.h"

namespace game::testing {

class ShellTest : public sltest::HeadlessTest {
  protected:
    // The audio calls of one kind, in order.
    std::vector<std::string> calls(const std::string& op) const {
        std::vector<std::string> paths;
        for (const auto& c : audio->getCalls()) {
            if (c.op == op) paths.push_back(c.path);
        }
        return paths;
    }
};

}  // namespace game::testing
