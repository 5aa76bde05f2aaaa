// The frame time of a full fight in the browser (software WebGL through SwiftShader) against
// the native window (Mesa's llvmpipe under Xvfb): bench/web/render_page_bench in headless
// chromium and bench/render_window_bench, the same scene at 540x960.
//
//   node tests/web/measure-render.mjs [--page build/web-bench] [--native build/release/bench/render_window_bench]
import { spawnSync } from "node:child_process";
import { launch, openPage, parseArgs, waitDone } from "./browser-test.mjs";
import { serve } from "./serve.mjs";

const args = parseArgs(["render", ...process.argv.slice(2).map((a) => a)]);
const pageDir = args.page === "build/web" ? "build/web-bench" : args.page;
const native = args.native || "build/release/bench/render_window_bench";

const { server, url } = await serve(pageDir);
const { browser, close } = await launch();
let browserMs;
try {
  const { page } = await openPage(browser);
  await page.goto(url);
  const run = await waitDone(page, 240000);
  console.log(run.log.trim());
  browserMs = Number(/engine frame\s+([0-9.]+) ms/.exec(run.log)[1]);
  var intervalMs = Number(/frame interval\s+([0-9.]+) ms/.exec(run.log)[1]);
} finally {
  await close();
  server.close();
}
const nat = spawnSync(native, ["--frames", "150", "--msaa", "4"], { encoding: "utf8" });
console.log(nat.stdout.trim());
const m = /engine frame\s+([0-9.]+) ms/.exec(nat.stdout);
if (m) {
  console.log(`browser / native frame time: ${(browserMs / Number(m[1])).toFixed(2)} read back, ` +
              `${(intervalMs / Number(m[1])).toFixed(2)} by animation frames`);
}
