// The browser build in Debian's chromium, headless with software WebGL (SwiftShader), served
// from 127.0.0.1. One check per run:
//
//   node tests/web/browser-test.mjs CHECK --page build/web [--native build/release/app/tallyfront]
//
//   autoplay    a seeded 3-level autoplay prints the three level lines and the summary, all won,
//               with no error on the console
//   native      the same seed in the native headless program gives the same results and levels
//   screenshot  a screenshot during a duel is not blank and shows the felt where the table is
//   reload      a reload resumes at the next level (the progress came back from IndexedDB)
//   touch       a touch tap on a card picks it
//   sound       the page opens its sound voices and plays the level's ambience; the browser
//               holds the audio suspended until the first touch, which lets it run
//
// Exit codes: 0 passed, 1 failed, 77 skipped (no chromium, no puppeteer-core, no page), with the
// reason on stderr.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve } from "./serve.mjs";

const SKIP = 77;
const here = path.dirname(fileURLToPath(import.meta.url));
const LEVEL_LINE = /^level (\d+) \((level_\d+)\): (win|lose)(?:, player (-?\d+) vs (-?\d+))?, (\d+\.\d) s$/;
const SUMMARY_LINE = /^played (\d+) levels: (\d+) won, (\d+) lost$/;

function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exit(1);
}
function skip(message) {
  console.error(`SKIPPED: ${message}`);
  process.exit(SKIP);
}

export function parseArgs(argv) {
  const out = { check: argv[0], page: "build/web", native: "", shots: "" };
  for (let i = 1; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, "");
    if (!(key in out) || argv[i + 1] === undefined) fail(`unknown or incomplete argument ${argv[i]}`);
    out[key] = argv[i + 1];
  }
  return out;
}

export function findChromium() {
  for (const p of [process.env.CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"])
    if (p && fs.existsSync(p)) return p;
  return "";
}

// Chromium with a fresh profile, no network of its own, WebGL 2 on SwiftShader.
export async function launch() {
  const chromium = findChromium();
  if (!chromium) skip("no chromium (scripts/install-deps installs Debian's)");
  let puppeteer;
  try {
    puppeteer = (await import(path.join(here, "node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js"))).default;
  } catch (e) {
    skip(`puppeteer-core is not installed in ${here} (scripts/install-deps runs npm ci there): ${e.message}`);
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tallyfront-chromium-"));
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic",
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args,
    protocolTimeout: 240000 });
  const close = async () => {
    await browser.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// A page that records console errors and page errors.
export async function openPage(browser, width = 540, height = 960, isMobile = false) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1, isMobile, hasTouch: isMobile });
  const problems = [];
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console error: ${m.text()}`);
  });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()}`));
  return { page, problems };
}

export async function waitDone(page, timeoutMs = 180000) {
  await page.waitForFunction(() => document.title.endsWith("done"), { timeout: timeoutMs, polling: 100 });
  return page.evaluate(() => ({
    log: document.getElementById("log").textContent,
    exitCode: window.tallyfrontExitCode,
    title: document.title,
  }));
}

export function parseRun(text) {
  const lines = text.split("\n").filter((l) => l.length > 0);
  const levels = [];
  let summary = null;
  for (const line of lines) {
    let m;
    if ((m = LEVEL_LINE.exec(line))) {
      levels.push({ number: Number(m[1]), name: m[2], result: m[3], player: m[4], ai: m[5], seconds: m[6], line });
    } else if ((m = SUMMARY_LINE.exec(line))) {
      summary = { played: Number(m[1]), won: Number(m[2]), lost: Number(m[3]), line };
    } else {
      return { error: `a line in neither format: "${line}"`, levels, summary };
    }
  }
  return { levels, summary };
}

export async function probe(page) {
  return JSON.parse(await page.evaluate(() => (window.tallyfrontProbe ? window.tallyfrontProbe() : "{}")));
}

// Screen pixels of the game (origin bottom-left) to CSS pixels of the page.
export async function toPage(page, screen, x, y) {
  const rect = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: rect.left + (x / screen[0]) * rect.width, y: rect.top + ((screen[1] - y) / screen[1]) * rect.height };
}

async function waitProbe(page, what, test, timeoutMs = 60000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const p = await probe(page);
    if (test(p)) return p;
    if (Date.now() > until) fail(`timed out waiting for ${what}; last probe: ${JSON.stringify(p)}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// A finger down and up at a page point, through the DevTools touch events (no mouse event).
export async function touchTap(page, point) {
  const cdp = await page.createCDPSession();
  const touch = { x: point.x, y: point.y, id: 1, radiusX: 4, radiusY: 4, force: 1 };
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [touch] });
  await new Promise((r) => setTimeout(r, 80));
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// Plays level 1 by touch up to the player's first pick.
export async function reachPick(page) {
  const screen = (await waitProbe(page, "the game scene", (p) => p.scene === 1)).screen;
  const until = Date.now() + 90000;
  for (;;) {
    const p = await probe(page);
    // A first start asks for the consent before anything else.
    if (p.consent) {
      await touchTap(page, await toPage(page, screen, p.consent[0], p.consent[1]));
    } else if (p.cards && p.cards.length > 0) {
      return { probe: p, screen };
    }
    if (p.coin) await touchTap(page, await toPage(page, screen, p.coin[0], p.coin[1]));
    if (Date.now() > until) fail(`the player's pick never came; last probe: ${JSON.stringify(p)}`);
    await new Promise((r) => setTimeout(r, 250));
  }
}

function checkThreeWins(run, what) {
  const parsed = parseRun(run.log);
  if (parsed.error) fail(`${what}: ${parsed.error}`);
  if (run.exitCode !== 0) fail(`${what}: exit code ${run.exitCode}`);
  if (parsed.levels.length !== 3) fail(`${what}: ${parsed.levels.length} level lines, not 3:\n${run.log}`);
  parsed.levels.forEach((l, i) => {
    if (l.number !== i + 1 || l.name !== `level_${i + 1}`) fail(`${what}: line ${i + 1} is "${l.line}"`);
    if (l.result !== "win") fail(`${what}: level ${l.number} was lost: "${l.line}"`);
  });
  if (!parsed.summary || parsed.summary.line !== "played 3 levels: 3 won, 0 lost")
    fail(`${what}: the summary is ${parsed.summary ? `"${parsed.summary.line}"` : "missing"}`);
  return parsed;
}

const SEED = 7;

const checks = {
  async autoplay(ctx) {
    const { page, problems } = await openPage(ctx.browser);
    await page.goto(`${ctx.url}?autoplay=3&seed=${SEED}&clear-saves=1`);
    const run = await waitDone(page);
    checkThreeWins(run, "browser autoplay");
    if (problems.length) fail(problems.join("\n"));
    console.log(run.log.trim());
  },

  async native(ctx) {
    if (!ctx.native || !fs.existsSync(ctx.native)) fail(`no native program at "${ctx.native}"`);
    const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), "tallyfront-native-"));
    const nat = spawnSync(ctx.native, ["--headless", "--autoplay", "3", "--seed", String(SEED), "--clear-saves",
      "--data-dir", dataDir, "--screen", "540x960"], { encoding: "utf8", timeout: 120000 });
    fs.rmSync(dataDir, { recursive: true, force: true });
    if (nat.status !== 0) fail(`the native program exited with ${nat.status}: ${nat.stderr}`);
    const { page } = await openPage(ctx.browser);
    await page.goto(`${ctx.url}?autoplay=3&seed=${SEED}&clear-saves=1&screen=540x960`);
    const web = checkThreeWins(await waitDone(page), "browser autoplay");
    const native = checkThreeWins({ log: nat.stdout, exitCode: 0 }, "native autoplay");
    let sameNumbers = true, sameSeconds = true;
    web.levels.forEach((w, i) => {
      const n = native.levels[i];
      if (w.name !== n.name || w.result !== n.result)
        fail(`level ${i + 1}: the browser gives "${w.line}", the native program "${n.line}"`);
      if (w.player !== n.player || w.ai !== n.ai) sameNumbers = false;
      if (w.seconds !== n.seconds) sameSeconds = false;
    });
    console.log(`native:  ${native.levels.map((l) => l.line).join(" | ")}`);
    console.log(`browser: ${web.levels.map((l) => l.line).join(" | ")}`);
    console.log(`same results and levels; numbers ${sameNumbers ? "identical" : "differ"}, seconds ${sameSeconds ? "identical" : "differ"}`);
  },

  async screenshot(ctx) {
    const { page, problems } = await openPage(ctx.browser, 540, 960, true);
    await page.goto(`${ctx.url}?clear-saves=1&screen=540x960`);
    const { probe: p } = await reachPick(page);
    if (!p.felt || !p.feltColor) fail(`the probe shows no table: ${JSON.stringify(p)}`);
    await new Promise((r) => setTimeout(r, 300));
    const png = await page.screenshot({ type: "png" });
    if (ctx.shots) fs.writeFileSync(path.join(ctx.shots, "duel.png"), png);
    const pixels = await page.evaluate(async (b64, felt, screen) => {
      const img = new Image();
      img.src = "data:image/png;base64," + b64;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      const data = g.getImageData(0, 0, c.width, c.height).data;
      const r = document.getElementById("canvas").getBoundingClientRect();
      const at = (x, y) => {
        const px = Math.round(r.left + (x / screen[0]) * r.width), py = Math.round(r.top + ((screen[1] - y) / screen[1]) * r.height);
        if (px < 0 || py < 0 || px >= c.width || py >= c.height) return null;
        const i = (py * c.width + px) * 4;
        return [data[i], data[i + 1], data[i + 2]];
      };
      // Points inside the felt's quad: bilinear blends of its corners (inset a little).
      const inside = [];
      for (let u = 0.1; u <= 0.9; u += 0.1)
        for (let v = 0.1; v <= 0.9; v += 0.1) {
          const x = (1 - u) * ((1 - v) * felt[0][0] + v * felt[1][0]) + u * ((1 - v) * felt[2][0] + v * felt[3][0]);
          const y = (1 - u) * ((1 - v) * felt[0][1] + v * felt[1][1]) + u * ((1 - v) * felt[2][1] + v * felt[3][1]);
          const p = at(x, y);
          if (p) inside.push(p);
        }
      const distinct = new Set();
      for (let i = 0; i < data.length; i += 4 * 97) distinct.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      return { inside, distinct: distinct.size };
    }, png.toString("base64"), p.felt, p.screen);
    if (pixels.distinct < 50) fail(`the screenshot is nearly blank (${pixels.distinct} colours)`);
    if (pixels.inside.length < 20) fail(`the table is not on screen: ${JSON.stringify(p.felt)}`);
    // Shading scales the colour; its proportions stay.
    const chroma = (c) => { const s = c[0] + c[1] + c[2] || 1; return [c[0] / s, c[1] / s, c[2] / s]; };
    const want = chroma(p.feltColor);
    const matching = pixels.inside.filter((px) => {
      const got = chroma(px);
      return Math.max(...got.map((g, i) => Math.abs(g - want[i]))) < 0.06 && Math.max(...px) > 20;
    });
    const share = matching.length / pixels.inside.length;
    console.log(`${pixels.distinct} colours sampled; ${matching.length} of ${pixels.inside.length} points on the table show the felt`);
    if (share < 0.3) fail(`only ${Math.round(share * 100)}% of the table shows the felt colour ${JSON.stringify(p.feltColor)}`);
    if (problems.length) fail(problems.join("\n"));
  },

  async reload(ctx) {
    const { page, problems } = await openPage(ctx.browser);
    await page.goto(`${ctx.url}?autoplay=1&seed=${SEED}&clear-saves=1`);
    const first = parseRun((await waitDone(page)).log);
    if (first.error || first.levels.length !== 1 || first.levels[0].number !== 1 || first.levels[0].result !== "win")
      fail(`the first visit did not win level 1: ${JSON.stringify(first)}`);
    // Let the write-back to IndexedDB finish before the page goes.
    await new Promise((r) => setTimeout(r, 500));
    await page.goto(`${ctx.url}?autoplay=1&seed=${SEED}`);
    const second = parseRun((await waitDone(page)).log);
    if (second.error || second.levels.length !== 1) fail(`the second visit: ${JSON.stringify(second)}`);
    if (second.levels[0].number !== 2) fail(`after a reload the game played "${second.levels[0].line}", not level 2`);
    console.log(`first visit: ${first.levels[0].line}\nafter the reload: ${second.levels[0].line}`);
    if (problems.length) fail(problems.join("\n"));
  },

  async sound(ctx) {
    const { page, problems } = await openPage(ctx.browser, 540, 960, true);
    await page.goto(`${ctx.url}?clear-saves=1&screen=540x960`);
    // The OpenAL contexts of the page: their audio context's state, voices and playing voices.
    const audio = () => page.evaluate(() => {
      const contexts = typeof AL !== "undefined" && AL.contexts ? Object.values(AL.contexts) : [];
      return contexts.map((c) => ({ state: c.audioCtx.state, voices: Object.keys(c.sources).length,
        playing: Object.values(c.sources).filter((s) => s.state === 0x1012 /* AL_PLAYING */).length }));
    });
    const waitAudio = async (what, test, timeoutMs) => {
      const until = Date.now() + timeoutMs;
      for (;;) {
        const a = await audio();
        if (a.length === 1 && test(a[0])) return a[0];
        if (Date.now() > until) fail(`timed out waiting for ${what}; the page's audio: ${JSON.stringify(a)}`);
        await new Promise((r) => setTimeout(r, 100));
      }
    };
    const before = await waitAudio("the ambience", (a) => a.playing >= 1, 60000);
    if (before.voices !== 18) fail(`the page has ${before.voices} voices, not 18`);
    await touchTap(page, { x: 270, y: 480 });
    const after = await waitAudio("the audio to run after the first touch", (a) => a.state === "running", 5000);
    console.log(`audio ${before.state} before the first touch, ${after.state} after; ${after.voices} voices, ${after.playing} playing`);
    if (problems.length) fail(problems.join("\n"));
  },

  async touch(ctx) {
    const { page, problems } = await openPage(ctx.browser, 540, 960, true);
    let mouseEvents = 0;
    await page.exposeFunction("tallyfrontSawMouse", () => { mouseEvents += 1; });
    await page.evaluateOnNewDocument(() => {
      for (const t of ["mousedown", "mouseup"]) window.addEventListener(t, () => window.tallyfrontSawMouse(), true);
    });
    await page.goto(`${ctx.url}?clear-saves=1&screen=540x960`);
    const { probe: before, screen } = await reachPick(page);
    const card = before.cards[0];
    await touchTap(page, await toPage(page, screen, card.x, card.y));
    const after = await waitProbe(page, "the card to be taken",
      (p) => !(p.cards || []).some((c) => c.id === card.id) && p.playerNumber !== undefined, 10000);
    if (mouseEvents !== 0) fail(`${mouseEvents} mouse events reached the page; the tap was to be touch only`);
    console.log(`card ${card.id} taken by touch; the player's number went from ${before.playerNumber} to ${after.playerNumber}`);
    if (problems.length) fail(problems.join("\n"));
  },
};

async function main() {
  const args = parseArgs(process.argv.slice(2));
  if (!checks[args.check]) fail(`no check "${args.check}"; the checks are ${Object.keys(checks).join(", ")}`);
  if (!fs.existsSync(path.join(args.page, "tallyfront.wasm")))
    skip(`no browser build in ${args.page}: build it with make web`);
  const { server, url } = await serve(args.page);
  const { browser, close } = await launch();
  try {
    await checks[args.check]({ browser, url, native: args.native, shots: args.shots });
  } catch (e) {
    fail(e.stack || String(e));
  } finally {
    await close();
    server.close();
  }
  console.log(`PASS: ${args.check}`);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) await main();
