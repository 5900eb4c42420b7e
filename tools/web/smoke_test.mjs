#!/usr/bin/env node
// The browser smoke test of the web page: Debian's Chromium, headless, driven by
// playwright-core, against tools/web/serve.py on 127.0.0.1. A player's path with
// the mouse and the keys: the page loads with its progress bar, the menu takes a
// click, start, the topic's introduction story, the atlas, level 1-1 and its
// story, steering with the arrow keys to a won level, then a reload finds the
// save. Screenshots of each step go to --shots.
//
//   node tools/web/smoke_test.mjs [--root build/web | --url URL] [--shots DIR] [--timings N]
//
// --url plays a page served elsewhere (./dev web serve) instead of starting a server.
// --timings N also loads the page N more times in fresh profiles and prints the
// median time from navigation to the menu taking clicks, and the level's frame rate.
// The state of the running game comes from the page's own dump
// (Module._sl_page_state, the script driver's JSON), so buttons are found as the
// headless scripts find them; every input is a real mouse click or key press.
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const root = opt("--root", "build/web");
const shots = opt("--shots", "build/web-shots");
const timings = Number(opt("--timings", "0"));
const givenUrl = opt("--url", "");
fs.mkdirSync(shots, { recursive: true });

// The design area the game letterboxes into the canvas (480 units wide, phone-shaped).
const DESIGN_W = 480;
const DESIGN_H = (480 * 800) / 450;
const VIEWPORT = { width: 450, height: 800 };
const GOLD_TAGS = [9095, 9096, 9113];

let failures = 0;
let passes = 0;
function check(cond, what) {
  if (cond) {
    passes++;
    console.log(`web test: ok    ${what}`);
  } else {
    failures++;
    console.log(`web test: FAIL  ${what}`);
  }
  return cond;
}
function fatal(what) {
  check(false, what);
  throw new Error(what);
}

function findChromium() {
  if (process.env.SL_CHROMIUM) return process.env.SL_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      const p = execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
      if (p) return fs.realpathSync(p).endsWith(".sh") ? p : p;
    } catch {
      // next
    }
  }
  throw new Error("no chromium on PATH (apt-get install chromium, or set SL_CHROMIUM)");
}

// The Debian launcher script execs the real binary; playwright wants that one.
function chromiumBinary() {
  const found = findChromium();
  for (const real of ["/usr/lib/chromium/chromium"]) {
    if (found === "/usr/bin/chromium" && fs.existsSync(real)) return real;
  }
  return found;
}

function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", ["tools/web/serve.py", "--root", root, "--port", "0", "--quiet"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    let out = "";
    server.stdout.on("data", (d) => {
      out += d.toString();
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/` });
    });
    server.on("exit", (code) => reject(new Error(`serve.py ended with ${code}`)));
  });
}

async function launch(profile) {
  const flags = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader"];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
  return chromium.launchPersistentContext(profile, {
    executablePath: chromiumBinary(),
    headless: true,
    args: flags,
    viewport: VIEWPORT,
  });
}

// ---- the game's state, read from the page -------------------------------------------------

function* walk(node) {
  if (!node) return;
  yield node;
  for (const c of node.children || []) yield* walk(c);
}
const findClass = (state, name) => [...walk(state.scene)].filter((n) => n.class === name);
const pictures = (state) => [...walk(state.scene)].map((n) => n.picture).filter(Boolean);
const screenOf = (state) => {
  const kids = (state.scene && state.scene.children) || [];
  return kids.length ? kids[0].class : "";
};
function itemWith(state, picture) {
  for (const n of walk(state.scene)) {
    if (n.class.startsWith("MenuItem") && [...walk(n)].some((c) => c !== n && c.picture === picture)) return n;
  }
  return null;
}
const middleOf = (n) => ({
  x: n.worldX + (0.5 - n.anchorX) * n.width * n.scaleX,
  y: n.worldY + (0.5 - n.anchorY) * n.height * n.scaleY,
});

class Page {
  constructor(page) {
    this.page = page;
    this.log = [];
    page.on("console", (m) => this.log.push({ t: Date.now(), text: m.text() }));
    page.on("pageerror", (e) => this.log.push({ t: Date.now(), text: "pageerror: " + e.message }));
  }
  async state() {
    const json = await this.page.evaluate(() => Module.UTF8ToString(Module._sl_page_state()));
    return JSON.parse(json);
  }
  // Design units (origin bottom-left) to page pixels, through the canvas's letterbox.
  async toPage(x, y) {
    const box = await this.page.locator("#canvas").boundingBox();
    const s = Math.min(box.width / DESIGN_W, box.height / DESIGN_H);
    const ox = box.x + (box.width - DESIGN_W * s) / 2;
    const oy = box.y + (box.height - DESIGN_H * s) / 2;
    return { x: ox + x * s, y: oy + (DESIGN_H - y) * s };
  }
  async click(x, y) {
    const p = await this.toPage(x, y);
    await this.page.mouse.click(p.x, p.y);
  }
  async clickNode(n) {
    const m = middleOf(n);
    await this.click(m.x, m.y);
  }
  async waitForLog(pattern, ms) {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      const hit = this.log.find((l) => pattern.test(l.text));
      if (hit) return hit;
      await sleep(50);
    }
    return null;
  }
  async waitForScreen(name, ms = 8000) {
    const end = Date.now() + ms;
    let state;
    while (Date.now() < end) {
      state = await this.state();
      if (screenOf(state) === name) return state;
      await sleep(200);
    }
    fatal(`reached ${name} (still on ${state ? screenOf(state) : "nothing"})`);
  }
  async shot(name) {
    await this.page.screenshot({ path: path.join(shots, name + ".png") });
  }
  // Taps (clicks) through a story until it has gone.
  async readStory() {
    for (let i = 0; i < 30; i++) {
      if (!findClass(await this.state(), "AvgLayer").length) return true;
      await this.click(240, 100);
      await sleep(700);
    }
    return false;
  }
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- the level: steer with the arrow keys to the nearest gold ---------------------------

// The +10 soldier pickup: the lowest tag of a board object (the head is 9091, the body 9092).
const FIRST_OBJECT_TAG = 9093;

function levelOf(state) {
  const layers = findClass(state, "EatSnakeScene");
  if (!layers.length) return null;
  const kids = layers[0].children;
  const head = kids.find((n) => n.class === "SnakeNode" && n.z === 99);
  const objects = kids.filter((n) => n.class === "SnakeNode" && n.tag >= FIRST_OBJECT_TAG);
  const tiles = kids.filter((n) => n.z === -1);
  const cell = tiles.length ? tiles[0].width * tiles[0].scaleX : 80;
  const cells = tiles.length ? Math.round(Math.sqrt(tiles.length)) + 1 : 5;
  const cellOf = (n) => [Math.round((n.x - cell / 2) / cell), Math.round((n.y - cell / 2) / cell)];
  let gold = null;
  for (const n of walk(layers[0])) if (n.tag === 3003 && "text" in n) gold = Number(n.text);
  return { head, objects, cells, cellOf, gold, over: pictures(state).includes("OverLayer/board.png") };
}

function headingTo(src, dst) {
  const dc = dst[0] - src[0];
  const dr = dst[1] - src[1];
  if (dc !== 0 && (Math.abs(dc) >= Math.abs(dr) || dr === 0)) return dc > 0 ? 3 : 2;
  if (dr !== 0) return dr > 0 ? 0 : 1;
  return null;
}
const KEYS = ["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight"];

// One decision a tick, as a player reads the board: once the head has moved to a
// new cell and come to rest there, the key for the next move.
async function playForGold(p, want, seconds) {
  let last = null;
  let lastCell = "";
  let steered = 0;
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    let state = await p.state();
    if (!state.level || state.level.ended) return { state, steered };
    const cell = `${state.level.head.column},${state.level.head.row}`;
    if (cell === lastCell) {
      await sleep(40);
      continue;
    }
    lastCell = cell;
    await sleep(300);
    state = await p.state();
    const level = levelOf(state);
    if (!level || level.over) return { state, steered };
    if (level.gold !== null && level.gold >= want) return { state, steered };
    const here = level.cellOf(level.head);
    const golds = level.objects
      .filter((o) => GOLD_TAGS.includes(o.tag) && o.visible)
      .map(level.cellOf)
      .filter((g) => g[0] !== here[0] || g[1] !== here[1]);
    let heading;
    if (golds.length) {
      const d = (g) => Math.abs(g[0] - here[0]) + Math.abs(g[1] - here[1]);
      heading = headingTo(here, golds.reduce((a, b) => (d(b) < d(a) ? b : a)));
    } else {
      // Nothing to fetch: pace towards the middle of the board and back.
      const middle = [Math.floor(level.cells / 2), Math.floor(level.cells / 2) + 2];
      heading = here[0] !== middle[0] || here[1] !== middle[1] ? headingTo(here, middle) : last === 0 ? 1 : 0;
    }
    if (heading !== null && heading !== last) {
      await p.page.keyboard.press(KEYS[heading]);
      last = heading;
      steered++;
    }
  }
  return { state: await p.state(), steered };
}

// ---- the test -----------------------------------------------------------------------------

async function timeToMenu(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "sl-web-"));
  const context = await launch(profile);
  try {
    const page = new Page(context.pages()[0] || (await context.newPage()));
    const start = Date.now();
    await page.page.goto(url + "?verbose");
    const hit = await page.waitForLog(/GameMenu: items enabled/, 60000);
    return hit ? hit.t - start : null;
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function frameRate(p, ms) {
  const a = await p.state();
  const frames = await p.page.evaluate(
    (ms) =>
      new Promise((resolve) => {
        let n = 0;
        const t0 = performance.now();
        const tick = () => {
          n++;
          if (performance.now() - t0 < ms) requestAnimationFrame(tick);
          else resolve((n * 1000) / (performance.now() - t0));
        };
        requestAnimationFrame(tick);
      }),
    ms,
  );
  const b = await p.state();
  return { animationFrames: frames, gameFrames: ((b.time - a.time) * 60 * 1000) / ms };
}

async function main() {
  const { server, url } = givenUrl ? { server: null, url: givenUrl.replace(/\/?$/, "/") } : await startServer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "sl-web-"));
  let context;
  const report = {};
  try {
    context = await launch(profile);
    const p = new Page(context.pages()[0] || (await context.newPage()));
    // The first visit over a 32 Mbit/s line, so the progress bar is seen moving.
    const cdp = await context.newCDPSession(p.page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 20, downloadThroughput: 4 * 1024 * 1024, uploadThroughput: 1024 * 1024,
    });
    await p.page.goto(url + "?verbose");

    // 1. The page loads with its progress bar.
    const bar = await p.page.waitForFunction(() => window.slProgress > 0 && window.slProgress < 90, null,
      { timeout: 60000, polling: 50 });
    check(bar !== null && (await p.page.locator("#loader").isVisible()), "the page shows its progress bar while it loads");
    await p.shot("01-progress");
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1,
    });
    const shown = await p.page.waitForFunction(() => window.slGameShown === true, null, { timeout: 60000 });
    check(shown !== null, "the game's first frame replaces the progress bar");
    check((await p.page.evaluate(() => window.slProgress)) === 100, "the progress bar reached 100%");

    // 2. The menu takes clicks.
    const ready = await p.waitForLog(/GameMenu: items enabled/, 60000);
    check(ready !== null, "the main menu takes clicks");
    let state = await p.waitForScreen("GameMenu");
    await sleep(500);
    await p.shot("02-menu");
    const startButton = itemWith(state, "menuButton/fightbegin.png");
    if (!startButton) fatal("a start button on the menu");
    await p.clickNode(startButton);

    // 3. Start, the topic's introduction, the atlas and level 1-1.
    state = await p.waitForScreen("SelectTopic");
    check(true, "a click on start opens topic selection");
    await sleep(1500);
    await p.shot("03-topics");
    await p.page.keyboard.press("Enter");
    await sleep(1500);
    state = await p.state();
    check(findClass(state, "AvgLayer").length > 0, "an unplayed topic opens with its introduction story");
    await p.shot("04-story");
    check(await p.readStory(), "clicks read the introduction to its end");
    state = await p.waitForScreen("LevelSelect");
    await sleep(1000);
    await p.shot("05-atlas");
    state = await p.state();
    const cards = findClass(state, "LevelCard");
    if (!cards.length) fatal("an open card in the atlas");
    await p.clickNode(cards[0]);
    await sleep(1000);
    check(findClass(await p.state(), "LevelInfoLayer").length > 0, "a click on the card opens its panel");
    await p.page.keyboard.press("Enter");
    await sleep(2000);
    state = await p.state();
    check(findClass(state, "EatSnakeScene").length > 0, "Enter starts level 1-1");
    await p.shot("06-level-story");
    check(await p.readStory(), "the level's opening story reads to its end");
    await sleep(500);

    // 4. Steer with the keys: the head turns where the key says.
    state = await p.state();
    const before = state.level;
    check(before && before.topic === 1 && before.level === 1, "level 1-1 runs");
    await p.shot("07-level");
    if (timings > 0) report.fps = await frameRate(p, 4000);
    const { state: after, steered } = await playForGold(p, 20, 120);
    check(steered > 0, `the arrow keys steered the snake (${steered} turns)`);
    await sleep(2500);
    state = await p.state();
    const won = pictures(state).includes("OverLayer/t_win_eng.png");
    check(won, "level 1-1 is won: the results board shows the win");
    await sleep(1500);
    await p.shot("08-won");

    // 5. Reload: the save is there.
    await sleep(1500); // the page writes the store back within a second
    p.log.length = 0;
    await p.page.reload();
    const again = await p.waitForLog(/GameMenu: items enabled/, 60000);
    state = await p.state();
    check(again !== null && screenOf(state) === "GameMenu", "after a reload the menu is back");
    check(state.store["islevelFinish_Game1_Topic1_Stage1_Level1"] === true, "the reload finds level 1-1 won");
    check(state.store["LevelStart_1_1"] === 2, "the reload finds level 1-2 open");
    await p.shot("09-reloaded");

    // 6. Quit writes the save back and stops the game; the page says so.
    await sleep(1000);
    const quit = itemWith(await p.state(), "menuButton/quit.png");
    if (quit) {
      const written = await p.page.evaluate(() => Module.slPersisted || 0);
      await p.clickNode(quit);
      const ended = await p.page.waitForFunction(() => window.slGameEnded === true, null, { timeout: 10000 })
        .catch(() => null);
      check(ended !== null, "Quit on the menu ends the game and the page says so");
      await sleep(500);
      check((await p.page.evaluate(() => Module.slPersisted || 0)) > written, "Quit writes the save back");
      await p.shot("10-ended");
    }
    const errors = p.log.filter((l) => /pageerror|Aborted|RuntimeError/.test(l.text));
    check(errors.length === 0, "no errors in the page" + (errors.length ? ": " + errors[0].text : ""));
    void after;
  } catch (e) {
    if (!failures) check(false, String(e));
    console.log(String(e.stack || e));
  } finally {
    if (context) await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }

  if (timings > 0) {
    const runs = [];
    for (let i = 0; i < timings; i++) runs.push(await timeToMenu(url));
    const ok = runs.filter((r) => r !== null).sort((a, b) => a - b);
    console.log(`web test: load to menu taking clicks, ms: ${runs.join(" ")}; median ${ok[Math.floor(ok.length / 2)]}`);
    if (report.fps) {
      console.log(`web test: level 1-1: ${report.fps.animationFrames.toFixed(1)} animation frames/s, ` +
        `${report.fps.gameFrames.toFixed(1)} game frames/s`);
    }
  }
  if (server) server.kill();
  console.log(`web test: screenshots in ${shots}`);
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
}

main();
