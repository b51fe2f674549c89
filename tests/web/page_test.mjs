// The browser page in Debian's chromium, opened from file:// with the network cut off by
// request interception: a table of people and hostile texts against tormela-render and the
// desktop's own answers, the window's behaviour, and what the page asks of the network.
// Usage: node page_test.mjs PAGE.html TORMELA-RENDER DESKTOP-ANSWERS
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [pagePath, renderPath, answersPath] = process.argv.slice(2);
const pageUrl = pathToFileURL(pagePath).href;
const work = mkdtempSync(join(tmpdir(), 'tormela-page-'));
let browser;

// One argument holds at most 128 KiB here: the longest name the renderer can be given.
const longName = 'ИВАНПЕТРОВИЧ'.repeat(5000);

// Each row: what the boxes hold. Every row can be passed to the renderer as arguments.
const people = [
    { why: 'a typical person', date: '25.12.2015', name: 'ИВАН', patronymic: 'ПЕТРОВИЧ', surname: 'СИДОРОВ' },
    { why: 'the preset date with no surname', date: '25.15.2015', name: 'ИВАН', patronymic: 'ПЕТРОВИЧ', surname: '' },
    { why: 'an empty date', date: '', name: 'ИВАН', patronymic: 'ПЕТРОВИЧ', surname: 'СИДОРОВ' },
    { why: 'a date without two full stops', date: '25122015', name: 'А', patronymic: 'Б', surname: 'В' },
    { why: 'one letter each', date: '25.12.2015', name: 'А', patronymic: 'Б', surname: 'В' },
    { why: 'lower case and Latin look-alikes', date: '01.01.2000', name: 'иван', patronymic: 'ПEТР', surname: 'CИДОРОВ' },
    { why: 'Latin Ë and ë for Ё and ё', date: '01.01.2000', name: 'ëЛКА', patronymic: 'ËЖ', surname: 'ПЁТР' },
    { why: 'blanks, commas, Ъ and Ь', date: ' 1.02.1990 ', name: 'АННА МАРИЯ', patronymic: 'ЪЬ,Ё', surname: 'Й Й' },
    { why: 'control characters and direction marks', date: '0\u0007.1\u202e2.2\u200f015', name: '\u202eИВАН\u001b[31m', patronymic: '\u2066ПЕТР\u2069', surname: '\ufeffСИДОРОВ\u00a0' },
    { why: 'surrogate pairs and marks', date: '😀.😀.2015', name: 'И\u0306ВАН😀', patronymic: 'Е\u0308ЛКА', surname: '𝔄СИДОРОВ' },
    { why: 'markup and file-name characters', date: '<b>1.2.3</b>', name: '<script>alert(1)</script>', patronymic: '&amp;"\'/\\:*?|', surname: '%1%2$&' },
    { why: 'a 60,000-letter name', date: '31.12.1999', name: longName, patronymic: 'Я', surname: 'Ю' },
    // A file name keeps 40 units a part: the pair at units 40 and 41 goes whole.
    { why: 'a surrogate pair where a part of the file name is cut', date: '25.12.2015', name: 'А'.repeat(39) + '😀Б', patronymic: 'Б', surname: 'В' },
    { why: 'a surrogate pair that ends where a part of the file name is cut', date: '25.12.2015', name: 'А'.repeat(38) + '😀Б', patronymic: 'Б', surname: 'В' },
];

function render(person, output) {
    const result = spawnSync(renderPath, ['--date', person.date, '--name', person.name,
        '--patronymic', person.patronymic, '--surname', person.surname, '--output', output],
    { encoding: 'utf8', maxBuffer: 1 << 28 });
    assert.ifError(result.error);
    const lines = result.stdout.split('\n');
    lines.pop();
    const said = result.stderr.split('\n').filter((line) => line.startsWith('tormela-render: '))
        .map((line) => line.slice('tormela-render: '.length));
    // The slips of the input are warnings of their own; the rest are the window's messages.
    const isWarning = (line) => line.startsWith('предупреждение: ');
    return {
        status: result.status,
        messages: said.filter((line) => !isWarning(line)),
        warnings: said.filter(isWarning),
        namesCaption: lines.length ? lines.pop() : undefined,
        dateCaption: lines.length ? lines.join('\n') : undefined,
    };
}

function desktopAnswers(rows) {
    const input = join(work, 'people.json');
    const output = join(work, 'answers.json');
    // Every unit beyond ASCII as an escape: Qt's parser would take a leading U+FEFF of a
    // string for a byte-order mark.
    writeFileSync(input, JSON.stringify(rows).replace(/[\u007f-\uffff]/g,
        (unit) => `\\u${unit.charCodeAt(0).toString(16).padStart(4, '0')}`));
    const result = spawnSync(answersPath, [input, output], { encoding: 'utf8' });
    assert.equal(result.status, 0, result.stderr);
    return JSON.parse(readFileSync(output, 'utf8'));
}

// The circles and lines of an SVG document, in order, with the numbers as single floats.
function svgElements(svg) {
    const elements = [];
    for (const [, tag, attributes] of svg.matchAll(/<(circle|line)\b([^>]*)\/?>/g)) {
        const values = {};
        for (const [, key, value] of attributes.matchAll(/([\w-]+)="([^"]*)"/g))
            values[key] = /^-?[\d.]+(e-?\d+)?$/.test(value) ? Math.fround(Number(value)) : value;
        elements.push({ tag, ...values });
    }
    return elements;
}

// A page with its own download folder, its console and page errors collected, and every
// request but the page's own refused and counted.
async function openPage(viewport = { width: 1100, height: 720 }, beforeScripts = null) {
    const page = await browser.newPage();
    const problems = [];
    const requests = [];
    page.on('console', (message) => {
        if (['error', 'warn', 'assert'].includes(message.type()))
            problems.push(`${message.type()}: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    await page.setRequestInterception(true);
    page.on('request', (request) => {
        if (request.url() === pageUrl) {
            request.continue();
            return;
        }
        requests.push(request.url());
        request.abort();
    });
    const folder = mkdtempSync(join(work, 'downloads-'));
    const downloads = { folder, names: new Map(), completed: new Set() };
    const session = await page.createCDPSession();
    session.on('Browser.downloadWillBegin', (event) => downloads.names.set(event.guid, event.suggestedFilename));
    session.on('Browser.downloadProgress', (event) => {
        if (event.state === 'completed') downloads.completed.add(downloads.names.get(event.guid));
    });
    await session.send('Browser.setDownloadBehavior',
        { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
    await page.setViewport(viewport);
    if (beforeScripts) await page.evaluateOnNewDocument(beforeScripts);
    const started = Date.now();
    await page.goto(pageUrl);
    await page.waitForSelector('html[data-ready], #finished', { timeout: 10000 });
    return { page, problems, requests, downloads, startedIn: Date.now() - started };
}

// A download once the browser says it is complete, and it is taken from the list.
async function waitForDownload(downloads, name, timeout = 20000) {
    const until = Date.now() + timeout;
    while (Date.now() < until) {
        if (downloads.completed.delete(name)) return readFileSync(join(downloads.folder, name));
        await new Promise((resolve) => setTimeout(resolve, 25));
    }
    throw new Error(`${name} was not downloaded: ${readdirSync(downloads.folder).join(', ')}`);
}

// The open modal box: its title, text and buttons.
const openBox = (page) => page.evaluate(() => {
    const box = document.querySelector('dialog.message[open]');
    return box && {
        title: box.querySelector('.title-bar').textContent,
        text: box.querySelector('.message-text').textContent,
        buttons: [...box.querySelectorAll('button')].map((b) => b.textContent),
    };
});

async function clickInBox(page, label) {
    const buttons = await page.$$('dialog.message[open] button');
    for (const button of buttons) {
        if (await button.evaluate((b) => b.textContent) === label) {
            await button.click();
            return;
        }
    }
    throw new Error(`no button ${label}`);
}

const idle = (page) => page.waitForFunction(() =>
    document.getElementById('Form1').getAttribute('aria-busy') !== 'true');

// Presses GetTormela and answers every message with its button, as a user would; returns
// the messages in order.
async function build(page) {
    await page.click('#GetTormela');
    const messages = [];
    for (;;) {
        await page.waitForFunction(() => document.querySelector('dialog.message[open]') ||
            document.getElementById('Form1').getAttribute('aria-busy') !== 'true');
        const box = await openBox(page);
        if (!box) break;
        messages.push(box);
        await clickInBox(page, box.buttons[0]);
        await page.waitForFunction(() => !document.querySelector('dialog.message[open]'));
    }
    return messages;
}

async function type(page, person) {
    await page.evaluate((p) => {
        for (const [id, key] of [['DateRoj', 'date'], ['Name_1', 'name'], ['Otch', 'patronymic'], ['Fam', 'surname']])
            document.getElementById(id).value = p[key];
    }, person);
}

const shortcut = async (page, key, shift = true) => {
    await page.keyboard.down('Control');
    if (shift) await page.keyboard.down('Shift');
    await page.keyboard.press(key);
    if (shift) await page.keyboard.up('Shift');
    await page.keyboard.up('Control');
};

// The marks in the four boxes as the renderer's warnings word them.
const slipWarnings = (page) => page.evaluate(() => {
    const places = { DateRoj: 'дата', Name_1: 'имя', Otch: 'отчество', Fam: 'фамилия' };
    const lines = [];
    for (const [id, place] of Object.entries(places)) {
        const description = document.getElementById(id).getAttribute('aria-description');
        if (description)
            for (const line of description.split('\n')) lines.push(`предупреждение: ${place}: ${line}`);
    }
    return lines;
});

// The explanation window's text as the desktop writes it out, line by line.
const explanationText = (page) => page.evaluate(() => {
    const text = document.querySelector('#explanation .explanation-text');
    const lines = [];
    for (const node of text.children) {
        if (node.tagName === 'H3') lines.push('');
        lines.push(node.textContent);
    }
    return lines.join('\n');
});

before(async () => {
    const root = typeof process.getuid === 'function' && process.getuid() === 0;
    browser = await puppeteer.launch({
        executablePath: process.env.TORMELA_CHROMIUM || '/usr/bin/chromium',
        headless: true,
        userDataDir: mkdtempSync(join(work, 'profile-')),
        args: [...(root ? ['--no-sandbox'] : []), '--disable-background-networking',
            '--disable-component-update', '--disable-sync', '--no-first-run',
            '--disable-default-apps', '--disable-extensions'],
    });
});

after(async () => {
    await browser?.close();
    rmSync(work, { recursive: true, force: true });
});

describe('the page against the renderer and the desktop', () => {
    test('captions, messages, elements, the Save as SVG and the explanation', async () => {
        const { page, problems, requests, downloads } = await openPage();
        const answers = desktopAnswers(people);
        let captions = { Label5: '', Label7: '' };
        for (const [index, person] of people.entries()) {
            const why = person.why;
            const svgPath = join(work, `render-${index}.svg`);
            const expected = render(person, svgPath);
            await type(page, person);
            // The boxes hold what was typed, unit for unit.
            assert.deepEqual(await page.evaluate(() =>
                ['DateRoj', 'Name_1', 'Otch', 'Fam'].map((id) => document.getElementById(id).value)),
            [person.date, person.name, person.patronymic, person.surname], why);

            const messages = await build(page);
            assert.deepEqual(messages.map((m) => m.text), expected.messages, why);
            for (const message of messages) {
                assert.equal(message.title, 'TORMELA', why);
                assert.deepEqual(message.buttons, ['ОК'], why);
            }
            // The boxes' marks say what the renderer warns of, each line naming its box.
            assert.deepEqual(await slipWarnings(page), expected.warnings, why);
            const shown = await page.evaluate(() => ({
                Label5: document.getElementById('Label5').textContent,
                Label7: document.getElementById('Label7').textContent,
            }));
            if (expected.status === 1 && expected.dateCaption === undefined) {
                assert.deepEqual(shown, captions, `${why}: a stopped Build keeps the captions`);
                continue;
            }
            assert.equal(expected.status, 0, why);
            // A caption longer than its label shows only what fits.
            assert.ok(expected.dateCaption.startsWith(shown.Label5), why);
            assert.ok(expected.namesCaption.startsWith(shown.Label7) && shown.Label7.length >= Math.min(expected.namesCaption.length, 800), why);
            assert.equal(shown.Label5, expected.dateCaption, why);
            captions = shown;

            const renderedSvg = readFileSync(svgPath);
            const pageElements = await page.$eval('#Picture1 svg', (svg) => svg.outerHTML);
            assert.deepEqual(svgElements(pageElements), svgElements(renderedSvg.toString('utf8')), why);

            // Save as: the desktop's name, then the SVG byte for byte.
            await page.focus('#Picture1');
            await shortcut(page, 'KeyS');
            await page.waitForSelector('#save-as[open]');
            const suggested = await page.$eval('#save-as-name', (input) => input.value);
            assert.equal(suggested, answers[index].fileName, why);
            await page.click('#save-as-svg');
            const fileName = await page.$eval('#save-as-name', (input) => input.value);
            assert.equal(fileName, suggested.replace(/\.png$/, '.svg'), why);
            await page.$eval('#save-as-name', (input, n) => { input.value = `figure-${n}`; }, index);
            await page.click('#save-as-save');
            const saved = await waitForDownload(downloads, `figure-${index}.svg`);
            assert.ok(saved.equals(renderedSvg), `${why}: the saved SVG differs from the renderer's`);

            // The explanation in the desktop's words.
            await shortcut(page, 'KeyE');
            await page.waitForSelector('#explanation[open]');
            assert.equal(await explanationText(page), answers[index].explanation, why);
            await page.keyboard.press('Escape');
            await page.waitForFunction(() => !document.getElementById('explanation').open);
        }
        assert.deepEqual(requests, []);
        assert.deepEqual(problems, []);
        await page.close();
    });

    test('texts the renderer cannot be given: lone surrogates, NUL, 100,000 letters', async () => {
        const { page, problems, requests } = await openPage();
        const rows = [
            { date: '1\ud800.2.3', name: '\udc00ИВАН\ud83d', patronymic: 'А\u0000Б', surname: '\ufeffВ' },
            { date: '1.1.2000', name: 'Ж'.repeat(100000), patronymic: 'А', surname: 'Б' },
        ];
        const answers = desktopAnswers(rows);
        for (const [index, row] of rows.entries()) {
            await type(page, row);
            const values = await page.evaluate(() => document.getElementById('Name_1').value);
            assert.equal(values, row.name);
            assert.deepEqual((await build(page)).map((m) => m.text), []);
            // The marks in the desktop's words: half a surrogate pair is named by its code.
            assert.deepEqual((await slipWarnings(page)).map((line) => line.replace(/^предупреждение: /, '')),
                answers[index].slips);
            await shortcut(page, 'KeyE');
            await page.waitForSelector('#explanation[open]');
            assert.equal(await explanationText(page), answers[index].explanation);
            await page.keyboard.press('Escape');
        }
        assert.deepEqual(requests, []);
        assert.deepEqual(problems, []);
        await page.close();
    });
});

describe('the window in the browser', () => {
    test('the controls, their labels and the tab order', async () => {
        const { page, problems } = await openPage();
        const form = await page.evaluate(() => {
            const ids = [...document.querySelectorAll('#Form1 > [id]')].map((e) => e.id);
            const labelOf = (id) => document.getElementById(id).labels[0]?.id;
            return {
                ids,
                focus: document.activeElement.id,
                labels: ['DateRoj', 'Name_1', 'Otch', 'Fam'].map(labelOf),
                geometry: ['Fam', 'Picture1', 'Label7'].map((id) => {
                    const box = document.getElementById(id).getBoundingClientRect();
                    return [box.left, box.top, box.width, box.height];
                }),
                title: document.title,
                svg: document.querySelectorAll('#Picture1 svg').length,
            };
        });
        assert.equal(form.ids.length, 23);
        for (const name of ['DateRoj', 'Name_1', 'Otch', 'Fam', 'GetTormela', 'SavePic', 'Picture1',
            'Label1', 'Label14', 'Label4', 'Label5', 'Label6', 'Label7', 'Name1', 'Name2'])
            assert.ok(form.ids.includes(name), name);
        assert.equal(form.focus, 'Name_1');
        assert.deepEqual(form.labels, ['Label2', 'Label3', 'Name1', 'Name2']);
        // twips ÷ 15: Fam at 240, 5160, 5535 × 375; the canvas 9015 square; Label7 3135 × 255.
        assert.deepEqual(form.geometry, [[16, 344, 369, 25], [432, 40, 601, 601], [832, 8, 209, 17]]);
        assert.equal(form.title, 'Построение тормел Личностей');
        assert.equal(form.svg, 1);

        const order = [];
        for (let i = 0; i < 6; ++i) {
            await page.keyboard.press('Tab');
            order.push(await page.evaluate(() => document.activeElement.id));
        }
        assert.deepEqual(order, ['DateRoj', 'Otch', 'Fam', 'GetTormela', 'Picture1', 'SavePic']);
        // Enter and Escape trigger nothing, in a box or on a button: the window's buttons are
        // no dialog's default.
        for (const id of ['Fam', 'GetTormela', 'SavePic', 'Picture1']) {
            await page.focus(`#${id}`);
            await page.keyboard.press('Enter');
            await page.keyboard.press('Escape');
            assert.equal(await openBox(page), null, id);
            assert.equal(await page.$eval('#Label5', (e) => e.textContent), '', id);
        }
        assert.deepEqual(problems, []);
        await page.close();
    });

    test('slips: the sample\'s mark, the fix, and what cannot be fixed', async () => {
        const { page, problems, requests } = await openPage();
        // The sample's month 15 is marked from the start, and only the date.
        assert.deepEqual(await slipWarnings(page), ['предупреждение: дата: месяц 15 — такого месяца нет']);
        assert.equal(await page.$$eval('.slip-mark:not([hidden])', (marks) => marks.length), 1);

        const typed = { date: ' 1.3.1985', name: 'MAPИЯ', patronymic: 'ПETPOBHA ', surname: 'ивaнова' };
        const intended = { date: '01.03.1985', name: 'МАРИЯ', patronymic: 'ПЕТРОВНА', surname: 'ИВАНОВА' };
        await type(page, typed);
        assert.deepEqual(await build(page), [], 'the Build computes what was typed, with no question');
        assert.deepEqual(await slipWarnings(page), render(typed, join(work, 'typed.svg')).warnings);
        await shortcut(page, 'KeyF');
        await idle(page);
        const fixed = await page.evaluate(() =>
            ['DateRoj', 'Name_1', 'Otch', 'Fam'].map((id) => document.getElementById(id).value));
        assert.deepEqual(fixed, [intended.date, intended.name, intended.patronymic, intended.surname]);
        // Built again: the captions of the intended person, and no mark left.
        const expected = render(intended, join(work, 'intended.svg'));
        assert.deepEqual(await page.evaluate(() => [document.getElementById('Label5').textContent,
            document.getElementById('Label7').textContent]), [expected.dateCaption, expected.namesCaption]);
        assert.deepEqual(await slipWarnings(page), []);
        assert.equal(await page.$$eval('.slip-mark:not([hidden])', (marks) => marks.length), 0);

        // Nothing to fix, then a slip no fix can mend: each said in a box.
        await shortcut(page, 'KeyF');
        await page.waitForSelector('dialog.message[open]');
        assert.equal((await openBox(page)).text, 'Во вводе нечего исправлять.');
        await clickInBox(page, 'ОК');
        await idle(page);
        await type(page, { ...intended, date: '31.02.1985' });
        await build(page);
        await page.click('.slip-mark:not([hidden])');
        await page.waitForSelector('dialog.message[open]');
        assert.equal((await openBox(page)).text,
            'Эти опечатки программа исправить не может, исправьте их сами:\nдата: 31 февраля 1985 года — такого дня нет');
        await clickInBox(page, 'ОК');
        assert.deepEqual(requests, []);
        assert.deepEqual(problems, []);
        await page.close();
    });

    test('a browser without WebAssembly is told so, in the page\'s words', async () => {
        const { page, problems, requests } = await openPage(undefined, () => { delete globalThis.WebAssembly; });
        const texts = JSON.parse(await page.$eval('#page-data', (e) => e.textContent)).texts;
        assert.equal(await page.$eval('#finished', (e) => e.textContent), texts.startFailed);
        await page.click('#GetTormela');
        assert.equal(await openBox(page), null);
        assert.deepEqual(requests, []);
        assert.deepEqual(problems, []);
        await page.close();
    });

    test('Save as: no file without a name, Escape saves nothing', async () => {
        const { page, problems, requests, downloads } = await openPage();
        await build(page);
        for (const typed of ['', '   ']) {
            await shortcut(page, 'KeyS');
            await page.waitForSelector('#save-as[open]');
            // The suggested name erased as a user would, then blanks typed.
            await page.$eval('#save-as-name', (input) => input.select());
            await page.keyboard.press('Backspace');
            await page.keyboard.type(typed);
            await page.click('#save-as-save');
            await page.keyboard.press('Enter');
            assert.equal(await page.$('#save-as[open]') !== null, true, `«${typed}»: the dialog stays`);
            await page.keyboard.press('Escape');
            await page.waitForFunction(() => !document.getElementById('save-as'));
        }
        await new Promise((resolve) => setTimeout(resolve, 300));
        assert.deepEqual(readdirSync(downloads.folder), []);
        assert.deepEqual(requests, []);
        assert.deepEqual(problems, []);
        await page.close();
    });

    test('a narrow screen scales the form as a whole', async () => {
        const { page } = await openPage({ width: 526, height: 800 });
        const boxes = await page.evaluate(() => ['Form1', 'Fam', 'Picture1'].map((id) => {
            const box = document.getElementById(id).getBoundingClientRect();
            return [box.left, box.top, box.width, box.height].map((v) => Math.round(v * 10) / 10);
        }));
        assert.deepEqual(boxes, [[0, 0, 526, 332.5], [8, 172, 184.5, 12.5], [216, 20, 300.5, 300.5]]);
        await page.close();
    });

    test('SavePic: the bitmap, the question, Escape, Нет and Да', async () => {
        const { page, problems, requests, downloads } = await openPage();
        // A surname longer than its box, with a mark in the box.
        await page.$eval('#Fam', (box) => { box.value = 'й'.repeat(300); });
        await build(page);
        await page.click('#SavePic');
        const bitmap = await waitForDownload(downloads, '111.bmp');
        // A 24-bit Windows bitmap of the form, 1052 × 665, rows padded to four bytes.
        const stride = (1052 * 3 + 3) & ~3;
        assert.equal(bitmap.toString('latin1', 0, 2), 'BM');
        assert.equal(bitmap.readUInt32LE(2), bitmap.length);
        assert.equal(bitmap.length, 54 + stride * 665);
        assert.equal(bitmap.readUInt32LE(10), 54);
        assert.equal(bitmap.readUInt32LE(14), 40);
        assert.equal(bitmap.readInt32LE(18), 1052);
        assert.equal(bitmap.readInt32LE(22), 665);
        assert.equal(bitmap.readUInt16LE(26), 1);
        assert.equal(bitmap.readUInt16LE(28), 24);
        assert.equal(bitmap.readUInt32LE(30), 0);
        const colors = JSON.parse(await page.$eval('#page-data', (e) => e.textContent)).design;
        const pixel = (x, y) => {
            const at = 54 + (664 - y) * stride + x * 3;
            return '#' + [bitmap[at + 2], bitmap[at + 1], bitmap[at]]
                .map((v) => v.toString(16).padStart(2, '0')).join('');
        };
        // The canvas's background where no element reaches, the window's beside it, and
        // Label1's own background behind its title.
        assert.equal(pixel(432 + 560, 40 + 560), colors.canvasColors.background);
        assert.equal(pixel(420, 300), colors.colors.window);
        assert.equal(pixel(400, 17), colors.controls.find((c) => c.name === 'Label1').back);
        // As on the page, a box's text stops short of its mark: between the two, only the
        // box's background.
        const gap = await page.evaluate(() => {
            const box = document.getElementById('Fam');
            const mark = document.querySelectorAll('#Form1 .slip-mark')[3]; // the boxes' order
            const style = getComputedStyle(box);
            return { from: box.offsetLeft + box.offsetWidth - parseFloat(style.paddingRight) -
                parseFloat(style.borderRightWidth), to: mark.offsetLeft, top: box.offsetTop + 3,
            bottom: box.offsetTop + box.offsetHeight - 3 };
        });
        assert.ok(gap.to - gap.from >= 2, JSON.stringify(gap));
        for (let x = gap.from; x < gap.to; ++x)
            for (let y = gap.top; y < gap.bottom; ++y) assert.equal(pixel(x, y), colors.colors.base, `${x}, ${y}`);

        const question = await openBox(page);
        assert.deepEqual(question, {
            title: 'Моя прога', text: 'Изображение сохранено на диск. Вы действительно выйти?',
            buttons: ['Да', 'Нет'],
        });
        await page.keyboard.press('Escape');
        await page.keyboard.press('Escape');
        assert.deepEqual(await openBox(page), question, 'Escape does not answer');
        // The figure's shortcuts do nothing under the box, and are not left to the browser
        // either (Ctrl+P would print the page, Ctrl+Shift+C open its tools).
        await page.evaluate(() => {
            window.keysLeft = [];
            window.addEventListener('keydown', (event) => {
                if (!event.defaultPrevented && event.code.startsWith('Key')) window.keysLeft.push(event.code);
            });
        });
        await shortcut(page, 'KeyP', false);
        for (const key of ['KeyS', 'KeyC', 'KeyE', 'KeyF']) await shortcut(page, key);
        assert.deepEqual(await page.evaluate(() => window.keysLeft), []);
        assert.deepEqual(await openBox(page), question, 'no command under the box');
        await clickInBox(page, 'Нет');
        await idle(page);
        const cleared = await page.evaluate(() => ({
            elements: document.querySelectorAll('#Picture1 svg > :not(rect)').length,
            description: document.getElementById('Picture1').getAttribute('aria-description'),
        }));
        assert.deepEqual(cleared, { elements: 0, description: 'Холст пуст' });
        // No figure after Нет: the commands say so.
        await shortcut(page, 'KeyS');
        await page.waitForSelector('dialog.message[open]');
        assert.equal((await openBox(page)).text, 'Рисунка нет: сначала постройте тормелу.');
        await clickInBox(page, 'ОК');

        await page.click('#SavePic');
        await page.waitForSelector('dialog.message[open]');
        await clickInBox(page, 'Да');
        await page.waitForSelector('#finished');
        const ended = await page.evaluate(() => ({
            line: document.getElementById('finished').textContent,
            disabled: ['DateRoj', 'Name_1', 'Otch', 'Fam', 'GetTormela', 'SavePic']
                .every((id) => document.getElementById(id).disabled),
            inert: document.getElementById('Form1').inert,
        }));
        assert.deepEqual(ended, {
            line: 'Программа завершена. Чтобы начать снова, обновите страницу.',
            disabled: true, inert: true,
        });
        await shortcut(page, 'KeyE');
        assert.equal(await openBox(page), null, 'no command after the end');
        // A reload starts the program again.
        await page.reload();
        await page.waitForSelector('html[data-ready]');
        assert.equal(await page.$('#finished'), null);
        assert.deepEqual(requests, []);
        assert.deepEqual(problems, []);
        await page.close();
    });

    test('the canvas menu, the printed page and nothing fetched', async () => {
        const { page, problems, requests } = await openPage();
        await build(page);
        await page.click('#Picture1', { button: 'right' });
        const items = await page.$$eval('#figure-menu:not([hidden]) [role=menuitem]',
            (nodes) => nodes.map((n) => n.textContent));
        assert.deepEqual(items, ['Сохранить рисунок как…Ctrl+Shift+S', 'Копировать рисунокCtrl+Shift+C',
            'Печать…Ctrl+P', 'Расшифровка…Ctrl+Shift+E', 'Исправить вводCtrl+Shift+F']);
        await page.keyboard.press('Escape');
        assert.equal(await page.$('#figure-menu:not([hidden])'), null);

        // Copy: the figure as a 601 × 601 PNG on the clipboard, where the browser allows it.
        await browser.defaultBrowserContext().overridePermissions(pageUrl,
            ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']).catch(() => {});
        await shortcut(page, 'KeyC');
        await idle(page);
        const copied = await page.evaluate(async () => {
            const box = document.querySelector('dialog.message[open]');
            if (box) return { message: box.querySelector('.message-text').textContent };
            const [item] = await navigator.clipboard.read();
            const png = new Uint8Array(await (await item.getType('image/png')).arrayBuffer());
            const view = new DataView(png.buffer);
            return { types: item.types, size: [view.getUint32(16), view.getUint32(20)] };
        });
        if (copied.message) assert.equal(copied.message, 'Не удалось скопировать рисунок.');
        else assert.deepEqual(copied, { types: ['image/png'], size: [601, 601] });

        // The print page: the inputs and both captions as text, the figure as vectors.
        await page.evaluate(() => { window.print = () => {}; });
        await shortcut(page, 'KeyP', false);
        const pdf = join(work, 'page.pdf');
        await page.pdf({ path: pdf, preferCSSPageSize: true });
        const text = spawnSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
        if (text.status === 0) {
            for (const line of ['Тормела: ИВАН ПЕТРОВИЧ СИДОРОВ, 25.15.2015', 'Дата рождения: 25.15.2015',
                'Фамилия: СИДОРОВ', 'Тормела текущей Сущности: 25 15 2015', '.. и Личности: 1316 86297317 1157973'])
                assert.ok(text.stdout.includes(line), `${line} in ${text.stdout}`);
            assert.equal((text.stdout.match(/\f/g) || []).length, 1, 'one page');
        }
        const info = spawnSync('pdfinfo', [pdf], { encoding: 'utf8' });
        if (info.status === 0) assert.match(info.stdout, /Page size:\s+59[45]\.\d+ x 841\.\d+ pts \(A4\)/);

        // The policy refuses what interception would otherwise have to catch.
        const refused = await page.evaluate(() =>
            fetch('http://127.0.0.1:9/').then(() => false, () => true));
        assert.equal(refused, true);
        assert.deepEqual(requests, []);
        assert.deepEqual(problems.filter((p) => !p.includes('Content Security Policy')), []);
        await page.close();
    });
});
