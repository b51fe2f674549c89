// The browser page's figures: the time to ready, the Build in the page against the same
// Build natively (a typical person and a name of 10^6 letters), and the file's size.
// Usage: node bench/web/measure.mjs BUILD-DIR [LOADS]
// Needs Debian's chromium and tests/web/node_modules (scripts/setup.sh --tests).
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(join(root, 'tests/web/package.json'));
const puppeteer = require('puppeteer-core');

const build = resolve(process.argv[2] || 'build');
const loads = Number(process.argv[3] || 15);
const page = join(build, 'tormela.html');
const native = join(build, 'bench/web_native_build');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const profile = mkdtempSync(join(tmpdir(), 'tormela-bench-'));
const root0 = process.getuid && process.getuid() === 0;

const browser = await puppeteer.launch({
    executablePath: process.env.TORMELA_CHROMIUM || '/usr/bin/chromium', headless: true,
    userDataDir: profile,
    args: [...(root0 ? ['--no-sandbox'] : []), '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--no-first-run'],
});
try {
    // Ready: from the start of navigation to the module started and the form laid out.
    const ready = [];
    for (let i = 0; i < loads; ++i) {
        const tab = await browser.newPage();
        await tab.goto(pathToFileURL(page).href);
        await tab.waitForSelector('html[data-ready]');
        ready.push(await tab.evaluate(() => performance.getEntriesByName('tormela-ready')[0].startTime));
        await tab.close();
    }

    // The Build: the page's own module, called as the page calls it.
    const tab = await browser.newPage();
    await tab.goto(pathToFileURL(page).href);
    await tab.waitForSelector('html[data-ready]');
    const inPage = async (letters, repeats) => tab.evaluate(async (letters, repeats) => {
        const text = document.getElementById('module-binary').textContent.trim();
        const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
        const core = await createTormelaModule({ wasmBinary: bytes });
        const put = (part, value) => {
            const pointer = core._tormela_input(part, value.length) >>> 1;
            for (let i = 0; i < value.length; ++i) core.HEAPU16[pointer + i] = value.charCodeAt(i);
        };
        const source = 'ИВАНПЕТРОВИЧСИДОРОВ';
        let name = 'ИВАН';
        if (letters) {
            name = '';
            while (name.length < letters) name += source;
            name = name.slice(0, letters);
        }
        put(0, '25.12.2015');
        put(1, name);
        put(2, 'ПЕТРОВИЧ');
        put(3, 'СИДОРОВ');
        // Five rounds of REPEATS Builds each: the browser's clock is too coarse for one.
        const times = [];
        for (let round = 0; round < 5; ++round) {
            const start = performance.now();
            for (let i = 0; i < repeats; ++i) core._tormela_build();
            times.push((performance.now() - start) * 1000 / repeats);
        }
        times.sort((a, b) => a - b);
        return times[2];
    }, letters, repeats);
    // The whole click: the Build, the captions and the figure on the page.
    const click = async (letters) => tab.evaluate(async (letters) => {
        const source = 'ИВАНПЕТРОВИЧСИДОРОВ';
        let name = '';
        while (name.length < letters) name += source;
        document.getElementById('Name_1').value = name.slice(0, letters);
        const form = document.getElementById('Form1');
        const start = performance.now();
        document.getElementById('GetTormela').click();
        while (form.getAttribute('aria-busy') === 'true') await new Promise((r) => setTimeout(r, 0));
        return performance.now() - start;
    }, letters);
    const nativeTime = (letters, repeats) => Number(spawnSync(native, [String(repeats), String(letters)],
        { encoding: 'utf8' }).stdout);

    const typical = { page: await inPage(0, 20000), native: nativeTime(0, 20000) };
    const million = { page: await inPage(1000000, 5), native: nativeTime(1000000, 5) };
    const clicks = [];
    for (let i = 0; i < 5; ++i) clicks.push(await click(100000));

    const kb = (bytes) => (bytes / 1024).toFixed(1);
    console.log(`ready (median of ${loads} loads): ${median(ready).toFixed(1)} ms`);
    console.log(`Build, typical person: page ${typical.page.toFixed(1)} µs, native ${typical.native.toFixed(1)} µs, ratio ${(typical.page / typical.native).toFixed(2)}`);
    console.log(`Build, 10^6-letter name: page ${(million.page / 1000).toFixed(2)} ms, native ${(million.native / 1000).toFixed(2)} ms, ratio ${(million.page / million.native).toFixed(2)}`);
    console.log(`GetTormela click to idle, 10^5-letter name (median of 5): ${median(clicks).toFixed(1)} ms`);
    console.log(`file: ${kb(statSync(page).size)} KiB (module ${kb(statSync(join(build, 'web/tormela_module.wasm')).size)} KiB of WebAssembly)`);
} finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
}
