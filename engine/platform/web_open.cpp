// Opening a web address from the browser build: a new tab through window.open.
#include <emscripten.h>

#include <string>

namespace engine {

namespace {

// noopener: the opened page gets no handle back to the game's page (and so
// window.open returns null even when the tab opened).
EM_JS(void, sl_window_open, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

}  // namespace

bool openInBrowser(const std::string& url) {
    sl_window_open(url.c_str());
    return true;
}

}  // namespace engine
