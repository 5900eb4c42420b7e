// The recorder's lines as the game runs, its crash handlers, the flight folder's rotation
// and the window's frame-paced clock.
#include "app/replay_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/assets/texture_cache.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/store/settings.h"
#include "game/autoplay/level_report.h"
#include "game/snake/eat_snake_scene.h"

namespace game::app {

namespace {

// What a signal handler may touch: the running recording's file and the frame
// it has reached (plain atomics, no locks, no allocation).
std::atomic<int> gRecordingFd{-1};
// Mirrors the director's frame count, so the signal handler can name a frame without following any
// pointer into the game.
std::atomic<uint32_t> gRecordingFrame{0};

// Writes everything or reports failure. A short write moves the pointer on and loops, and a call
// interrupted by a signal is retried. It uses nothing but write(), so the signal handler can call
// it as well.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, otherwise a descriptor that accepts nothing would keep this
        // loop running forever.
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
// What each signal did before, indexed by signal number. Linux numbers its signals up to 64, hence
// 65 entries.
struct sigaction gPrevious[65];

const char* signalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGILL:
            return "SIGILL";
        case SIGFPE:
            return "SIGFPE";
        case SIGABRT:
            return "SIGABRT";
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            // SIGQUIT is the one installed signal without a case of its own. A signal added to the
            // lists above needs a case here, or its end line will say SIGQUIT.
            return "SIGQUIT";
    }
}

bool isCrash(int sig) {
    for (int c : kCrashSignals)
        if (c == sig) return true;
    return false;
}

// Async-signal-safe: digits by hand, one write, fsync.
void onFatalSignal(int sig, siginfo_t* info, void* context) {
    // A handler that was there before (SDL's turns SIGTERM and SIGINT into a
    // quit) goes on as it did: the game then ends and closes the recording itself.
    const struct sigaction& before = gPrevious[sig];
    // A signal that was ignored stays ignored and the recording goes on, as with SIGHUP under
    // nohup.
    if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler == SIG_IGN) return;
    if (!isCrash(sig)) {
        if (before.sa_flags & SA_SIGINFO) {
            if (before.sa_sigaction) {
                before.sa_sigaction(sig, info, context);
                return;
            }
        } else if (before.sa_handler != SIG_DFL) {
            before.sa_handler(sig);
            return;
        }
    }
    // Taking the descriptor and leaving -1 in one step means a second signal, or one raised inside
    // this handler, finds nothing to write, so there is at most one end line from here.
    const int fd = gRecordingFd.exchange(-1);
    if (fd >= 0) {
        // The longest line is 10 digits, 12 characters of words, a 7-letter name and the newline:
        // 30 bytes, well within the buffer.
        char line[96];
        char digits[12];
        size_t n = 0, len = 0;
        uint32_t frame = gRecordingFrame.load();
        // The digits come out lowest first and are then copied backwards: frame 120 is stored as
        // 0, 2, 1 and written as "120". The do-while makes frame 0 still give one digit.
        do {
            digits[n++] = char('0' + frame % 10);
            frame /= 10;
        } while (frame);
        while (n) line[len++] = digits[--n];
        const char* words = isCrash(sig) ? " end crash " : " end signal ";
        for (const char* p = words; *p; ++p) line[len++] = *p;
        for (const char* p = signalName(sig); *p; ++p) line[len++] = *p;
        line[len++] = '\n';
        writeAll(fd, line, len);
        ::fsync(fd);
    }
    // What the signal did before (the sanitizer's report, a core, the end).
    sigaction(sig, &gPrevious[sig], nullptr);
    // A fault the processor raised happens again when the handler returns, now
    // seen by the previous handler with its real context; a sent one is sent again.
    if (isCrash(sig) && sig != SIGABRT && info && info->si_code > 0) return;
    raise(sig);
}

// Every field is zero-padded from the largest unit to the smallest, so names sort in time order.
// Year 124, month 0, day 5 at 07:08:09 gives "recording-20240105-070809".
std::string startName(int64_t seconds) {
    engine::LocalDate d = engine::civilDate(seconds);
    char name[64];
    std::snprintf(name, sizeof name, "recording-%04d%02d%02d-%02d%02d%02d", d.year + 1900,
                  d.month + 1, d.day, d.hour, d.minute, d.second);
    return name;
}

}  // namespace

std::unique_ptr<Recorder> Recorder::create(const std::string& path, size_t capBytes,
                                           std::string& why) {
    // O_TRUNC empties a file already at this path, and O_CLOEXEC keeps the descriptor from
    // programs this process starts.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot write " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Recorder>(new Recorder(fd, path, capBytes));
}

Recorder::Recorder(int f, std::string p, size_t c) : fd(f), filePath(std::move(p)), cap(c) {}

// An unfinished recording still reads the director for its last check and removes itself as
// observer, so the director must outlive a recorder that was begun and not finished.
Recorder::~Recorder() {
    // Never told to finish: the run is ending by an exception.
    if (open) finish("exception");
}

void Recorder::begin(engine::Director& d, engine::Size frame,
                     const std::vector<std::string>& firstScene, std::optional<int64_t> seed,
                     const std::string& gameVersion, int everyFrames) {
    director = &d;
    checkFrames = std::max(1, everyFrames);
    Recording start;
    start.gameVersion = gameVersion;
    start.startMicros = d.getClock()->nowMicros();
    // Only a virtual clock carries a UTC offset; with another clock the header keeps the default
    // of Recording.
    if (auto* clock = dynamic_cast<const engine::VirtualClock*>(d.getClock()))
        start.utcOffset = clock->getUtcOffset();
    // The size goes into the header and is also kept here, so noteResize() writes a line only once
    // the view differs from it.
    frameWidth = start.frameWidth = std::max(1, int(frame.width));
    frameHeight = start.frameHeight = std::max(1, int(frame.height));
    start.scene = firstScene;
    start.seed = seed;
    start.checkFrames = checkFrames;
    if (engine::Settings* settings = d.getSettings()) {
        start.store = settings->getAll();
        start.unkept = settings->unkeptReason();
    }
    write(replayHeader(start));
    // The baseline that frameUpdated() subtracts. It has to be read before the game queues decodes
    // of its own, or those would be counted as the host's.
    hostDecodes = d.getTextureCache()->getQueuedCount();
    texturesTaken = 0;
    // Set before the descriptor is published on the next line, so a signal arriving in between
    // cannot pair this file with a stale frame number.
    gRecordingFrame = d.getTotalFrames();
    gRecordingFd = fd;
    d.getEventDispatcher()->setInputObserver(this);
    d.setFrameObserver(this);
}

// Stamps an event with the director's current frame count, or 0 before begin() has supplied a
// director.
ReplayEvent Recorder::at(ReplayEvent::Kind kind) const {
    ReplayEvent e;
    e.kind = kind;
    e.frame = director ? director->getTotalFrames() : 0;
    return e;
}

// All lines except the signal handler's pass through here. A full file or a failed write detaches
// the recorder, after which every later call returns at once.
void Recorder::write(const std::string& text) {
    if (!open) return;
    // The cap leaves room for the closing lines.
    if (written + text.size() + 256 > cap) {
        const std::string full = std::to_string(at(ReplayEvent::Kind::End).frame) + " end full\n";
        writeAll(fd, full.data(), full.size());
        engine::logWarning("recording: %s is full (%zu bytes); the rest of this run is not kept",
                           filePath.c_str(), written);
        detach();
        return;
    }
    if (!writeAll(fd, text.data(), text.size())) {
        engine::logWarning("recording: cannot write %s (%s); recording stops", filePath.c_str(),
                           std::strerror(errno));
        detach();
        return;
    }
    written += text.size();
}

void Recorder::emit(const ReplayEvent& e) {
    if (!open || !director) return;
    write(replayLine(e));
}

// Compares the view with the last size noted instead of waiting to be told of a change. Callers
// run it before emitting their own event, so the resize line comes first and the event is replayed
// at the size it happened in.
void Recorder::noteResize() {
    engine::GLView* view = director ? director->getOpenGLView() : nullptr;
    if (!view) return;
    const int w = int(view->getFrameSize().width), h = int(view->getFrameSize().height);
    if (w == frameWidth && h == frameHeight) return;
    frameWidth = w;
    frameHeight = h;
    ReplayEvent e = at(ReplayEvent::Kind::Resize);
    e.width = w;
    e.height = h;
    emit(e);
}

void Recorder::onTouch(engine::TouchPhase phase, int touchId, engine::Vec2 p) {
    if (!open) return;
    noteResize();
    ReplayEvent e = at(ReplayEvent::Kind::Touch);
    e.phase = phase;
    e.id = touchId;
    e.x = p.x;
    e.y = p.y;
    emit(e);
}

void Recorder::onKey(engine::KeyCode key, bool pressed) {
    if (!open) return;
    noteResize();
    ReplayEvent e = at(ReplayEvent::Kind::Key);
    e.key = key;
    e.on = pressed;
    emit(e);
}

void Recorder::focus(bool gained) {
    if (!open) return;
    noteResize();
    ReplayEvent e = at(ReplayEvent::Kind::Focus);
    e.on = gained;
    emit(e);
}

void Recorder::foreground(bool back) {
    if (!open) return;
    noteResize();
    ReplayEvent e = at(ReplayEvent::Kind::Foreground);
    e.on = back;
    emit(e);
}

// No test of open is needed here or in the next two setters, since emit() drops the event when the
// recorder is closed or not begun.
void Recorder::clockSet(int64_t micros) {
    ReplayEvent e = at(ReplayEvent::Kind::Clock);
    e.number = micros;
    emit(e);
}

void Recorder::utcOffsetSet(int64_t seconds) {
    ReplayEvent e = at(ReplayEvent::Kind::UtcOffset);
    e.number = seconds;
    emit(e);
}

void Recorder::storeSet(const std::string& key, bool isBool, int32_t value) {
    ReplayEvent e = at(ReplayEvent::Kind::StoreSet);
    e.text = key;
    e.isBool = isBool;
    e.value = value;
    emit(e);
}

void Recorder::sceneJump(const std::vector<std::string>& words) {
    noteResize();
    ReplayEvent e = at(ReplayEvent::Kind::Scene);
    e.words = words;
    emit(e);
}

void Recorder::botJump(const std::vector<std::string>& words) {
    noteResize();
    ReplayEvent e = at(ReplayEvent::Kind::Jump);
    e.words = words;
    emit(e);
}

// Needs a director; both callers test for one first. The digest covers the whole state while the
// line carries just the differences, so a reader must apply every check in order to know the full
// state.
void Recorder::check() {
    StateEntries now = captureState(*director);
    ReplayEvent e = at(ReplayEvent::Kind::Check);
    e.text = stateDigest(now);
    // Only what changed since the last check: the reader rebuilds the rest.
    for (const auto& [name, value] : now) {
        // With {a=1, b=2} last time and {a=1, c=3} now, the changes are c=3 from this loop and b
        // without a value from the next. The first check compares with an empty map and so carries
        // every entry.
        auto it = lastState.find(name);
        if (it == lastState.end() || it->second != value) e.changes.emplace_back(name, value);
    }
    for (const auto& [name, value] : lastState)
        if (!now.count(name)) e.changes.emplace_back(name, std::nullopt);
    lastState = std::move(now);
    emit(e);
}

void Recorder::frameStarting() {
    // A resize takes effect for the frame that follows it.
    if (open) noteResize();
}

void Recorder::frameUpdated() {
    if (!open || !director) return;
    const uint32_t frame = director->getTotalFrames();
    gRecordingFrame = frame;
    // Decodes are taken in queue order, so the host's come first.
    const uint64_t all = director->getTextureCache()->getAbsorbedCount();
    // The comparison keeps the unsigned subtraction from wrapping while the host's decodes are
    // still being taken: with 3 of the host's, 2 absorbed gives 0 and 5 absorbed gives 2.
    const uint64_t taken = all > hostDecodes ? all - hostDecodes : 0;
    if (taken != texturesTaken) {
        texturesTaken = taken;
        write(texturesLine(frame, taken));
    }
    // begin() keeps checkFrames at 1 or more, so the remainder is defined. With 60, checks fall on
    // frames that are multiples of 60.
    bool due = frame % uint32_t(checkFrames) == 0;
    if (const EatSnakeScene* level = autoplay::findLevel(director->getRunningScene())) {
        // An ended level may go on running for many frames; remembering its serial gives it one
        // extra check, at the first update that sees the end, and skips the report afterwards.
        if (level->getSerial() != levelEnded && autoplay::describeLevel(*level).ended) {
            levelEnded = level->getSerial();
            due = true;
        }
    }
    if (due) check();
}

// Without an earlier begin() there is no director, so neither check nor end line is written and
// the file is merely closed.
void Recorder::finish(const std::string& reason) {
    if (!open) return;
    if (director) {
        noteResize();
        check();
    }
    ReplayEvent e = at(ReplayEvent::Kind::End);
    e.text = reason;
    emit(e);
    detach();
}

void Recorder::detach() {
    if (!open) return;
    // Cleared first, so a second detach() returns early and the descriptor is closed once.
    open = false;
    int expected = fd;
    // Withdraws the descriptor before it is closed, so the handler cannot write to a number the
    // system may have reused. The exchange succeeds only if the shared value is still this
    // recorder's, leaving another recorder's alone.
    gRecordingFd.compare_exchange_strong(expected, -1);
    if (director) {
        if (director->getEventDispatcher())
            director->getEventDispatcher()->setInputObserver(nullptr);
        director->setFrameObserver(nullptr);
    }
    ::close(fd);
}

// Call it once, after other handlers are installed. A second call would save onFatalSignal as its
// own predecessor, and an end signal would then call itself without end.
void closeRecordingOnCrash() {
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    // SA_SIGINFO brings the si_code that tells a fault from a sent signal. SA_NODEFER leaves the
    // signal unblocked, so raise() reaches the restored action at once.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int sig : kCrashSignals) sigaction(sig, &action, &gPrevious[sig]);
    for (int sig : kEndSignals) sigaction(sig, &action, &gPrevious[sig]);
}

// Chooses a path and makes room for it, but does not create the file.
std::string newFlightRecordingPath(const std::string& dataDir, int64_t nowSeconds,
                                   std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::path(dataDir) / kFlightFolder;
    fs::create_directories(folder, ec);
    if (ec) {
        why = "cannot make " + folder.string() + ": " + ec.message();
        return {};
    }
    // The oldest first: by time of last change, then by name (which is the start time).
    std::vector<std::pair<fs::file_time_type, fs::path>> kept;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        // Other files in the folder are neither counted nor removed.
        if (p.extension() != ".replay" || p.filename().string().rfind("recording-", 0) != 0)
            continue;
        std::error_code timeError;
        fs::file_time_type t = fs::last_write_time(p, timeError);
        // A file whose time cannot be read counts as the oldest and is among the first to go.
        kept.emplace_back(timeError ? fs::file_time_type::min() : t, p);
    }
    std::sort(kept.begin(), kept.end());
    // The +1 is the recording about to start. With 12 files and a limit of 10, 13 - 10 = 3 are
    // removed, leaving 9 plus the new one; with 9 files none are.
    const size_t excess = kept.size() + 1 > size_t(kFlightKeep) ? kept.size() + 1 - kFlightKeep : 0;
    for (size_t i = 0; i < excess; ++i) fs::remove(kept[i].second, ec);
    const std::string base = startName(nowSeconds);
    // A second recording started within the same second gets "-2", and so on up to "-99".
    for (int n = 1; n < 100; ++n) {
        fs::path p = folder / (base + (n > 1 ? "-" + std::to_string(n) : "") + ".replay");
        if (!fs::exists(p, ec)) return p.string();
    }
    why = "too many recordings started at " + base;
    return {};
}

std::unique_ptr<engine::VirtualClock> makeWindowClock() {
    const int64_t real = engine::RealClock().nowMicros();
    auto clock = std::make_unique<engine::VirtualClock>();
    clock->setMicros(real);
    clock->setUtcOffset(engine::localUtcOffset(real / 1000000));
    return clock;
}

// Does nothing unless the director runs on a virtual clock. The recorder may be null, in which
// case the clock is still corrected.
void WindowClockSync::beforeFrame(engine::Director& director, Recorder* recorder) {
    auto* clock = dynamic_cast<engine::VirtualClock*>(director.getClock());
    if (!clock) return;
    const int64_t real = engine::RealClock().nowMicros();
    // In microseconds: real time 5000000 against a clock at 3900000 differs by 1100000, so the
    // clock steps. A difference of exactly one second is left alone.
    if (std::llabs(real - clock->nowMicros()) > 1000000) {
        clock->setMicros(real);
        if (recorder) recorder->clockSet(real);
    }
    // Summer time begins or ends: looked at about once a minute.
    const unsigned frame = director.getTotalFrames();
    // The threshold starts at 0, so the first call looks at the offset right away.
    if (frame < nextOffsetCheck) return;
    nextOffsetCheck = frame + 3600;
    const int64_t offset = engine::localUtcOffset(real / 1000000);
    if (offset != clock->getUtcOffset()) {
        clock->setUtcOffset(offset);
        if (recorder) recorder->utcOffsetSet(offset);
    }
}

}  // namespace game::app
