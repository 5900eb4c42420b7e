// Fixture for the drawable-node tests: pictures in a temporary asset folder, logs, commands.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/platform/log.h"
#include "engine/render/render_queue.h"
#include "tests/engine/core/engine_fixture.h"

namespace nodestest {

// Pixel 0xRRGGBBAA.
using Pixel = uint32_t;

// Gives each test a private asset folder and collects log lines in memory. Search roots and log
// sink belong to the process, so SetUp replaces them and TearDown puts the roots back and removes
// the sink.
class NodesTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        oldRoots = engine::FileUtils::getInstance().getSearchRoots();
        // Process id and test name keep tests that run in parallel apart. Anything left under the
        // same name is deleted before use.
        dir = std::filesystem::temp_directory_path() /
              ("sl_nodes_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::FileUtils::getInstance().setSearchRoots({dir.string()});
        // The sink holds `this`, so it must be removed before the fixture is destroyed.
        engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        // Comes first so that lines logged while the engine shuts down no longer reach this
        // fixture. The old roots return after that shutdown.
        engine::setLogSink(nullptr);
        EngineTest::TearDown();
        engine::FileUtils::getInstance().setSearchRoots(oldRoots);
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::filesystem::remove_all(dir, ec);
    }

    // Writes a w x h PNG under the asset folder; rows top to bottom. With no
    // pixels given it is filled with `fill`.
    void writePng(const std::string& name, int w, int h, std::vector<Pixel> px = {},
                  Pixel fill = 0xffffffff) {
        // Pixels that are given must number exactly w * h; the check below stops a short list from
        // being read past its end.
        if (px.empty()) px.assign(size_t(w) * size_t(h), fill);
        ASSERT_EQ(px.size(), size_t(w) * size_t(h));
        std::filesystem::path path = dir / name;
        std::filesystem::create_directories(path.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y) {
            // Rows are found through the pitch because SDL may pad them beyond w * 4 bytes.
            auto* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
            for (int x = 0; x < w; ++x) {
                Pixel p = px[size_t(y) * size_t(w) + size_t(x)];
                // RGBA32 means the byte order R, G, B, A on any machine, so single bytes are
                // written: 0xff0000ff becomes 255, 0, 0, 255, opaque red.
                row[x * 4 + 0] = uint8_t(p >> 24);
                row[x * 4 + 1] = uint8_t(p >> 16);
                row[x * 4 + 2] = uint8_t(p >> 8);
                row[x * 4 + 3] = uint8_t(p);
            }
        }
        int rc = IMG_SavePNG(s, path.string().c_str());
        // Freed before the result is checked, since a failed assertion returns at once and would
        // leak the surface.
        SDL_FreeSurface(s);
        ASSERT_EQ(rc, 0) << IMG_GetError();
    }

    void writeFile(const std::string& name, const std::string& text) {
        std::filesystem::path path = dir / name;
        std::filesystem::create_directories(path.parent_path());
        FILE* f = std::fopen(path.string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }

    // The commands of the current frame, sorted as the renderer gets them.
    std::vector<engine::QuadCommand> frameCommands() {
        engine::RenderQueue q;
        director->buildRenderQueue(q);
        return q.getCommands();
    }

    // Counts lines and not occurrences, over everything logged since SetUp installed the sink.
    int countLogsContaining(const std::string& part) const {
        int n = 0;
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }

    std::filesystem::path dir;
    std::vector<std::string> oldRoots;
    std::vector<std::string> logs;
};

// Expects two points equal within a small tolerance.
#define EXPECT_VEC_NEAR(a, b)                          \
    do {                                               \
        engine::Vec2 va_ = (a), vb_ = (b);             \
        EXPECT_NEAR(va_.x, vb_.x, 1e-3) << #a << " x"; \
        EXPECT_NEAR(va_.y, vb_.y, 1e-3) << #a << " y"; \
    } while (0)

}  // namespace nodestest
