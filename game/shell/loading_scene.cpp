// The loading screen: splash, caption, percentage and the start-up picture loads.
#include "game/shell/loading_scene.h"

#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/rand48.h"
#include "engine/render/texture.h"
#include "engine/store/settings.h"
#include "game/services/add_sdk.h"
#include "game/shell/game_identity.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/res_audio.h"
#include "game/shell/res_img.h"
#include "game/shell/save_notice.h"
#include "game/shell/store_keys.h"
#include "game/shell/text_format.h"

namespace game {

namespace {

std::vector<std::string> buildPictureList() {
    std::vector<std::string> list;
    for (int n : {4, 6, 8, 9, 14, 15})
        list.push_back(formatText("background/atGround/stage_bg_%d.png", n));
    list.push_back("SelectTopic/cz_bg.png");

    list.push_back("eatSnakeImg/snake.png");
    list.push_back("eatSnakeImg/levelTitle4.png");
    list.push_back("eatSnakeImg/snakeNodeFiles15.png");
    list.push_back("eatSnakeImg/snakeNodeFiles16.png");
    for (int t = 1; t <= 5; ++t) list.push_back(formatText("eatSnakeImg/topic%d.png", t));
    for (int k = 50; k <= 55; ++k)
        list.push_back(formatText("eatSnakeImg/snakeNodeFiles%d.png", k));
    // 15 and 16 come a second time here; their completions count again.
    for (int k : {4, 5, 6, 7, 9, 10, 11, 12, 14, 15, 16, 17, 18}) {
        list.push_back(formatText("eatSnakeImg/snakeNodeFiles%d.png", k));
    }
    for (int i = 0; i <= 5; ++i) list.push_back(formatText("eatSnakeImg/spHead1_%d.png", i));
    const int heads[][2] = {{2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3},
                            {4, 1}, {4, 2}, {4, 3}, {5, 1}, {5, 3}};
    for (const auto& h : heads)
        list.push_back(formatText("eatSnakeImg/spHead%d_%d.png", h[0], h[1]));
    list.push_back("eatSnakeImg/spriteSkill.png");
    for (int b : {1001, 1002, 1003, 2001, 2002, 2003, 3001, 3002, 4001, 4002, 5001, 5002}) {
        list.push_back(formatText("eatSnakeImg/boss/boss_%d.png", b));
    }
    list.push_back("eatSnakeImg/res1.png");
    list.push_back("eatSnakeImg/res2.png");

    // Thirteen more pictures were loaded here once for screens this game does
    // not have; they are left out and the total shrinks with them.

    list.push_back("gameTitle/titleIMG_Chn.png");
    list.push_back("gameTitle/titleIMG_Eng.png");
    return list;
}

void scaleToWidth(engine::Node* node, float width) {
    const float w = node->getContentSize().width;
    if (w > 0) node->setScale(width / w);
}

}  // namespace

LoadingScene::LoadingScene(const ScreenContext& c) : context(c) {}

engine::Ptr<engine::Scene> LoadingScene::createScene(const ScreenContext& context) {
    auto scene = engine::Scene::create();
    scene->addChild(engine::Ptr<LoadingScene>(new LoadingScene(context)));
    return scene;
}

const std::vector<std::string>& LoadingScene::pictureList() {
    static const std::vector<std::string> list = buildPictureList();
    return list;
}

std::string LoadingScene::percentText(int loaded, int total) {
    const float percent = total > 0 ? float(loaded) / float(total) * 100.0f : 100.0f;
    return formatText("%.1f", double(percent));
}

void LoadingScene::onEnter() {
    Scene::onEnter();
    AddSDK::getInstance()->preloadAdsFULLSCREEN();
    addRandomBG(1);
    addLoadBar();
    loadRes();
}

void LoadingScene::addRandomBG(int n) {
    engine::Director& director = context.director;
    engine::Random& random = context.random;
    if (engine::Clock* clock = director.getClock()) random.srand48(clock->nowSeconds());
    const int x = random.lrand48();
    const int count = n > 0 ? n : 1;
    // Decoded off the main thread, so the first frame does not wait for the
    // biggest picture of the screen; it shows as soon as it arrives.
    engine::Ptr<LoadingScene> self(this);
    director.getTextureCache()->addImageAsync(
        formatText("LoadingScene/splash%d.png", x % count + 1),
        [self](engine::Texture2D* texture) { self->showSplash(texture); });
}

void LoadingScene::showSplash(engine::Texture2D* texture) {
    if (!isRunning() || getChildByTag(kSplashTag)) return;
    // Taken by name as a screen takes a picture, so the cache lets it go with
    // this screen instead of keeping it as a preload no one has asked for.
    context.director.getTextureCache()->addImage(texture->getPath());
    auto splash = engine::Sprite::createWithTexture(texture);
    const engine::Size win = context.director.getWinSize();
    splash->setPosition(win.width / 2, win.height / 2);
    const engine::Size size = splash->getContentSize();
    if (size.width > 0 && size.height > 0) {
        splash->setScale(win.width / size.width, win.height / size.height);
    }
    addChild(splash, kSplashTag, kSplashTag);
}

void LoadingScene::addLoadBar() {
    const engine::Size win = context.director.getWinSize();
    const engine::Size visible = context.director.getVisibleSize();

    caption = engine::Label::createWithBMFont(kEnglishFont, "loading...");
    scaleToWidth(caption, visible.width / 4);
    caption->setPosition(visible.width / 2, win.height / 2 - 140);

    percentLabel = engine::Label::createWithBMFont(kEnglishFont, "0");
    percentLabel->setPosition(visible.width / 2, visible.height / 2 - 100);
    scaleToWidth(percentLabel, visible.width / 10);

    addChild(caption, kLabelZ);
    addChild(percentLabel, kLabelZ);
    addUnkeptNotice();
}

// A damaged save, a second copy or a store that keeps nothing (the log says
// why): the player hears it here on the first screen, not only in a terminal
// a desktop start never shows, so no progress is lost unawares.
void LoadingScene::addUnkeptNotice() {
    const engine::Settings* settings = context.director.getSettings();
    if (!settings) return;
    const std::string text =
        saveNoticeText(settings->report(), saveNoticeTexts(context.store().textFolder()));
    if (text.empty()) return;
    const engine::Size visible = context.director.getVisibleSize();
    const engine::Size win = context.director.getWinSize();
    auto notice = makeSaveNoticeLabel(text, context.store().isEng());
    scaleToWidth(notice, visible.width * 0.9f);
    notice->setPosition(visible.width / 2, win.height / 2 - 200);
    addChild(notice, kLabelZ, kUnkeptNoticeTag);
}

void LoadingScene::loadRes() {
    ResImg::getInstance()->prepare();
    ResAudio::getInstance()->prepare();
    engine::log("====%d\n", 88);

    const std::vector<std::string>& pictures = pictureList();
    // Counted before the requests go out, so no completion can see a zero total.
    numOfRes = int(pictures.size());
    engine::TextureCache* cache = context.director.getTextureCache();
    engine::Ptr<LoadingScene> self(this);
    for (const std::string& path : pictures) {
        cache->addImageAsync(path,
                             [self](engine::Texture2D* texture) { self->loadComplete(texture); });
    }
    engine::log("numOfRes==%d", numOfRes);
}

void LoadingScene::loadComplete(engine::Texture2D*) {
    ++numOfLoadedRes;
    // A screen already replaced (a jump to another scene) only counts; it must
    // not pull the game back to the menu.
    if (!percentLabel || !isRunning()) return;
    percentLabel->setString(percentText(numOfLoadedRes, numOfRes));
    if (numOfLoadedRes == numOfRes) {
        percentLabel->setString("load complete");
        scaleToWidth(percentLabel, context.director.getVisibleSize().width / 2);
        if (caption) {
            caption->removeFromParent();
            caption.reset();
        }
        toStartScene();
    }
}

void LoadingScene::toStartScene() {
    engine::log("numOfLoadedRes == %d", numOfLoadedRes);
    GameSceneManager::goGameMenuScene();
}

}  // namespace game
