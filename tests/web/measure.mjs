// Figures of the browser build against the native program, on this machine:
//   - the page's download, gzip-compressed (wasm + js + data + html)
//   - page load to the first drawn game frame in headless chromium (median of 5 fresh pages)
//   - simulated seconds per wall second of a 10-level autoplay, browser and native headless
//
//   node tests/web/measure.mjs [--page build/web] [--native build/release/app/tallyfront]
//
// The fight's frame time in the browser against the native window is measured by
// bench/render_window_bench and its page, tests/web/measure-render.mjs.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { launch, openPage, parseArgs, waitDone } from "./browser-test.mjs";
import { serve } from "./serve.mjs";

const args = parseArgs(["measure", ...process.argv.slice(2)]);
const native = args.native || "build/release/app/tallyfront";
const LEVELS = Number(process.env.LEVELS || 30);
const SEED = 3;

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

let total = 0, gzipped = 0;
for (const name of ["index.html", "tallyfront.js", "tallyfront.wasm", "tallyfront.data"]) {
  const data = fs.readFileSync(path.join(args.page, name));
  const gz = zlib.gzipSync(data, { level: 9 }).length;
  total += data.length;
  gzipped += gz;
  console.log(`  ${name.padEnd(16)} ${(data.length / 1024).toFixed(0).padStart(6)} KiB, gzip ${(gz / 1024).toFixed(0).padStart(6)} KiB`);
}
console.log(`download: ${(total / 1048576).toFixed(2)} MiB, gzip ${(gzipped / 1048576).toFixed(2)} MiB (goal <= 6 MiB)`);

const { server, url } = await serve(args.page);
const { browser, close } = await launch();
try {
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const { page } = await openPage(browser);
    await page.goto(`${url}?clear-saves=1`);
    await page.waitForFunction(() => window.tallyfrontFirstFrameMs !== undefined, { timeout: 60000 });
    firsts.push(await page.evaluate(() => window.tallyfrontFirstFrameMs));
    await page.close();
  }
  console.log(`first drawn game frame: ${firsts.map((v) => v.toFixed(0)).join(", ")} ms; median ${median(firsts).toFixed(0)} ms (goal <= 1500)`);

  const { page } = await openPage(browser);
  await page.goto(`${url}?autoplay=${LEVELS}&seed=${SEED}&clear-saves=1`);
  const run = await waitDone(page, 600000);
  if (run.exitCode !== 0) throw new Error(`the browser autoplay failed:\n${run.log}`);
  const web = await page.evaluate(() => {
    const log = Module.FS.readFile("/data/log.txt", { encoding: "utf8" });
    const m = /ran \d+ frames, ([0-9.]+) s of game time/.exec(log);
    return { game: m ? Number(m[1]) : NaN, first: window.tallyfrontFirstFrameMs, done: window.tallyfrontDoneMs };
  });
  const webRate = web.game / (web.done / 1000);
  const webPlayRate = web.game / ((web.done - web.first) / 1000);

  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), "tallyfront-measure-"));
  const start = process.hrtime.bigint();
  const nat = spawnSync(native, ["--headless", "--autoplay", String(LEVELS), "--seed", String(SEED), "--clear-saves",
    "--data-dir", dataDir], { encoding: "utf8" });
  const wall = Number(process.hrtime.bigint() - start) / 1e9;
  if (nat.status !== 0) throw new Error(`the native autoplay failed: ${nat.stderr}`);
  const m = /ran \d+ frames, ([0-9.]+) s of game time/.exec(fs.readFileSync(path.join(dataDir, "log.txt"), "utf8"));
  fs.rmSync(dataDir, { recursive: true, force: true });
  const nativeRate = Number(m[1]) / wall;
  console.log(`autoplay of ${LEVELS} levels, seed ${SEED}:`);
  console.log(`  browser ${web.game.toFixed(1)} s of game time in ${(web.done / 1000).toFixed(2)} s from the page's start: ${webRate.toFixed(0)} x (${webPlayRate.toFixed(0)} x from the first frame)`);
  console.log(`  native  ${Number(m[1]).toFixed(1)} s of game time in ${wall.toFixed(2)} s, the whole process: ${nativeRate.toFixed(0)} x`);
  console.log(`  browser / native ${(webRate / nativeRate).toFixed(2)} (${(webPlayRate / nativeRate).toFixed(2)} from the first frame; goal >= 0.5)`);
} finally {
  await close();
  server.close();
}
