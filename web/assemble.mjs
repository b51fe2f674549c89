// Inlines the page's style, data, WebAssembly module and scripts into one HTML file whose
// Content-Security-Policy lets exactly these inline scripts and this style run, and nothing
// be fetched from anywhere.
// Usage: node assemble.mjs --html T --css C --script S --module M --wasm W --data D --output O
import { createHash } from 'node:crypto';
import { readFileSync, renameSync, writeFileSync } from 'node:fs';

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2)
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const name of ['html', 'css', 'script', 'module', 'wasm', 'data', 'output']) {
    if (!options[name]) {
        console.error(`assemble.mjs: --${name} is missing`);
        process.exit(2);
    }
}

const read = (name) => readFileSync(options[name], 'utf8');
const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

// Inside a script element only "</script" and "<!--" could end or change it.
function scriptText(text, name) {
    if (/<\/script|<!--/i.test(text))
        throw new Error(`${name} holds a sequence that would end its script element`);
    return text;
}

const data = JSON.parse(read('data'));
// JSON with every "<" escaped can stand in a script element whatever its texts hold.
const dataText = JSON.stringify(data).replace(/</g, '\\u003c');
const style = read('css');
const module = scriptText(read('module'), 'the module');
const script = scriptText(read('script'), 'the page script');
const wasm = readFileSync(options.wasm).toString('base64');

const policy = [
    "default-src 'none'",
    `script-src ${hash(module)} ${hash(script)} 'wasm-unsafe-eval'`,
    `style-src ${hash(style)}`,
    "img-src 'none'",
    "connect-src 'none'",
    "base-uri 'none'",
    "form-action 'none'",
].join('; ');

const escapeHtml = (text) =>
    text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

const values = {
    policy: escapeHtml(policy),
    title: escapeHtml(data.design.caption),
    noscript: escapeHtml(data.texts.noScript),
    style,
    data: dataText,
    wasm,
    module,
    script,
};
let unknown = [];
const html = read('html').replace(/\{\{(\w+)\}\}/g, (whole, name) => {
    if (!(name in values)) {
        unknown.push(name);
        return whole;
    }
    return values[name];
});
if (unknown.length) {
    console.error(`assemble.mjs: unknown placeholders: ${unknown.join(', ')}`);
    process.exit(1);
}
// Written whole or not at all.
writeFileSync(options.output + '.part', html);
renameSync(options.output + '.part', options.output);
