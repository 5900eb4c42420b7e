// The desktop host's helpers: asset lookup from the binary's place, version, locale, window place.
#include "app/desktop.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "app/options.h"
#include "engine/assets/plist.h"
#include "engine/core/director.h"
#include "engine/store/settings.h"
#include "game/shell/store_keys.h"

namespace game::app {

namespace fs = std::filesystem;

namespace {

// Answers the desktop host's questions about its surroundings: where the assets lie, which version
// and build this is, which language to start in and where the window was. The functions keep no
// state of their own; they work from the file system, the environment, SDL or the settings passed
// in. Two orders matter: the asset root has to be found and set as search root before the version
// text is read, and the language choice needs the settings open. A folder counts as the asset
// folder when it holds ChineseWords.xml.
bool hasAssets(const fs::path& dir) {
    std::error_code ec;
    // The error_code form returns false on an unreadable path instead of throwing.
    return fs::is_regular_file(dir / "ChineseWords.xml", ec);
}

}  // namespace

engine::Ptr<engine::GLView> createPortraitView() {
    return engine::GLView::createWithRect(
        "serpent-legion", engine::Rect(0, 0, kPortraitFrameWidth, kPortraitFrameHeight));
}

std::string findAssetRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two parents up from the binary: /usr/bin/NAME leads to /usr/share/serpent-legion.
        fs::path installed = exe.parent_path().parent_path() / "share" / "serpent-legion";
        if (hasAssets(installed)) return installed.string();
    }
    if (hasAssets(SL_SOURCE_ASSETS)) return SL_SOURCE_ASSETS;
    // The last resort is returned unchecked, so callers can get a folder that does not exist.
    return "assets";
}

std::string versionText() {
    engine::ValueVector root = engine::getValueVectorFromFile("ChineseWords.xml");
    // The version is expected in a map that is the list's first entry; any other shape gives empty
    // text, which the caller treats as no version.
    if (root.empty() || root[0].getType() != engine::Value::Type::Map) return {};
    const engine::ValueMap& first = root[0].asValueMap();
    auto it = first.find("ver");
    return it == first.end() ? std::string() : it->second.asString();
}

std::string buildDetails() {
#ifdef SL_COMMIT
    const std::string commit = SL_COMMIT;
#else
    const std::string commit = "unknown";
#endif
#ifdef SL_BUILD_TYPE
    // A build type defined but empty reads "default"; one not defined at all reads "unknown".
    const std::string type = *SL_BUILD_TYPE ? SL_BUILD_TYPE : "default";
#else
    const std::string type = "unknown";
#endif
    const auto text = [](const SDL_version& v) {
        return std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
               std::to_string(v.patch);
    };
    SDL_version built, linked;
    // The macro records the headers' version at compile time, the call asks the library loaded
    // now; with a shared SDL the two can differ.
    SDL_VERSION(&built);
    SDL_GetVersion(&linked);
    return "commit " + commit + "\nbuild " + type + "\nSDL " + text(linked) + " (built with " +
           text(built) + ")\n";
}

bool isChineseLocale(const std::string& locale) {
    if (locale.size() < 2) return false;
    const char a = char(std::tolower(static_cast<unsigned char>(locale[0])));
    const char b = char(std::tolower(static_cast<unsigned char>(locale[1])));
    // The character after "zh" must not be a letter, so "zh_CN" and "zh-Hant" pass while a
    // three-letter code such as "zha" does not.
    return a == 'z' && b == 'h' &&
           (locale.size() == 2 || !std::isalpha(static_cast<unsigned char>(locale[2])));
}

std::string preferredLocale() {
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        // Copied before the list is freed, as the text belongs to the list.
        std::string first = list[0].language ? list[0].language : "";
        SDL_free(list);
        if (!first.empty()) return first;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // A variable set to nothing counts as unset and the next one is tried.
        if (v && *v) return v;
    }
    return {};
}

bool chooseFirstRunLanguage(engine::Settings& settings, const std::string& locale) {
    // Tests for the key, not its value: a stored false is a choice of Chinese and must survive. An
    // empty locale gives English.
    if (settings.hasKey(keys::kIsEng)) return false;
    settings.setBoolForKey(keys::kIsEng, !isChineseLocale(locale));
    return true;
}

WindowPlace loadWindowPlace(const engine::Settings& settings) {
    WindowPlace p;
    p.hasSize = settings.hasKey(keys::kWindowWidth) && settings.hasKey(keys::kWindowHeight);
    // A stored value out of range (an edited or damaged save) reads as none.
    constexpr int32_t kFar = 1 << 20;
    p.width = settings.getIntegerInRange(keys::kWindowWidth, 0, 0, kMaxSurfaceSide);
    p.height = settings.getIntegerInRange(keys::kWindowHeight, 0, 0, kMaxSurfaceSide);
    p.hasSize = p.hasSize && p.width > 0 && p.height > 0;
    p.hasPosition = settings.hasKey(keys::kWindowX) && settings.hasKey(keys::kWindowY);
    // Zero and negative coordinates are valid, so a missing or bad one reads as kFar + 1, just
    // outside the range. The sentinel is replaced by 0 below before it can reach a caller.
    p.x = settings.getIntegerInRange(keys::kWindowX, kFar + 1, -kFar, kFar);
    p.y = settings.getIntegerInRange(keys::kWindowY, kFar + 1, -kFar, kFar);
    p.hasPosition = p.hasPosition && p.x != kFar + 1 && p.y != kFar + 1;
    if (!p.hasPosition) p.x = p.y = 0;
    p.fullscreen = settings.getBoolForKey(keys::kWindowFullscreen, false);
    return p;
}

void saveWindowPlace(engine::Settings& settings, const WindowPlace& p) {
    // Without a usable size the position is not written either, so the last good place stays
    // stored and just the fullscreen flag changes.
    if (p.width > 0 && p.height > 0) {
        settings.setIntegerForKey(keys::kWindowWidth, p.width);
        settings.setIntegerForKey(keys::kWindowHeight, p.height);
        settings.setIntegerForKey(keys::kWindowX, p.x);
        settings.setIntegerForKey(keys::kWindowY, p.y);
    }
    settings.setBoolForKey(keys::kWindowFullscreen, p.fullscreen);
}

}  // namespace game::app
