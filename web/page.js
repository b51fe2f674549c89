// TORMELA in a browser: Form1 laid out from the design table, its two commands and the
// figure's commands, over the core compiled to WebAssembly. Every text the page shows comes
// from the page's data, in the window's own words.
'use strict';
(() => {
    const data = JSON.parse(document.getElementById('page-data').textContent);
    const design = data.design;
    const T = data.texts;
    const B = data.binding; // the values of web/binding.h by their names
    const SVG = 'http://www.w3.org/2000/svg';

    // A text of the Qt layer with its placeholders %1, %2, … filled in one pass, as Qt's
    // QString::arg with several arguments does.
    function fill(template, ...values) {
        return template.replace(/%(\d+)/g, (whole, n) =>
            n >= 1 && n <= values.length ? String(values[n - 1]) : whole);
    }

    function element(tag, properties = {}, ...children) {
        const node = document.createElement(tag);
        for (const [key, value] of Object.entries(properties)) {
            if (key in node && !key.includes('-')) node[key] = value;
            else node.setAttribute(key, value);
        }
        node.append(...children);
        return node;
    }

    function svgElement(tag, attributes) {
        const node = document.createElementNS(SVG, tag);
        for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
        return node;
    }

    function cssFont(font) {
        const f = font || design.font;
        return `${f.bold ? 'bold ' : ''}${f.size}pt ${f.family}`;
    }

    // ---- The window ----

    const controls = {};
    const formElement = element('section', { id: 'Form1', 'aria-label': design.caption });
    const colors = design.colors;
    const canvasColors = design.canvasColors;

    // At most the given number of units from the text's start, one fewer where the last kept
    // would be the first half of a surrogate pair, as the desktop cuts its texts.
    function cutToUnits(text, units) {
        if (text.length <= units) return text;
        let length = Math.max(units, 0);
        if (length > 0) {
            const last = text.charCodeAt(length - 1);
            if (last >= 0xd800 && last <= 0xdbff) --length;
        }
        return text.slice(0, length);
    }

    // A one-line label keeps its size and shows only what fits: as the window's labels, it
    // is given no more characters than its width could show, even of a million-digit caption.
    function visiblePart(text, width) {
        return cutToUnits(text, (width + 1) * 4);
    }

    function layoutControl(control) {
        let node;
        const common = { id: control.name };
        switch (control.kind) {
        case 'label':
            node = control.buddy ? element('label', { ...common, htmlFor: control.buddy })
                                 : element('div', common);
            node.textContent = visiblePart(control.text, control.width);
            break;
        case 'textbox':
            node = element('input', {
                ...common, type: 'text', value: control.text, spellcheck: false,
                autocomplete: 'off', autocapitalize: 'off',
            });
            break;
        case 'button':
            node = element('button', {
                ...common, type: 'button', 'aria-label': control.text.replace(/[<>]/g, ''),
            }, control.text);
            // As the window's buttons, which are no dialog's default: Enter presses nothing,
            // only Space and a click do.
            node.addEventListener('keydown', (event) => {
                if (event.key === 'Enter') event.preventDefault();
            });
            break;
        case 'canvas':
            node = element('div', {
                ...common, role: 'img', 'aria-label': T.canvasName,
                'aria-description': T.emptyCanvas, 'aria-haspopup': 'menu',
            });
            break;
        }
        node.classList.add(control.kind, `align-${control.align}`);
        const style = node.style;
        style.left = `${control.left}px`;
        style.top = `${control.top}px`;
        style.width = `${control.width}px`;
        style.height = `${control.height}px`;
        style.font = cssFont(control.font);
        if (control.color) style.color = control.color;
        if (control.back) style.backgroundColor = control.back;
        if (control.kind !== 'label') node.tabIndex = control.tab + 1;
        controls[control.name] = node;
        return node;
    }

    function layoutWindow() {
        const style = formElement.style;
        style.width = `${design.width}px`;
        style.height = `${design.height}px`;
        style.font = cssFont(design.font);
        style.backgroundColor = colors.window;
        style.color = colors.windowText;
        const root = document.documentElement.style;
        for (const [name, value] of Object.entries(colors)) root.setProperty(`--${name}`, value);
        for (const [name, value] of Object.entries(canvasColors))
            root.setProperty(`--canvas-${name}`, value);
        for (const control of design.controls) formElement.append(layoutControl(control));
        const holder = document.getElementById('window');
        holder.append(formElement);
        scaleToScreen();
        window.addEventListener('resize', scaleToScreen);
    }

    // On a screen narrower than the window the form is scaled as a whole, never reflowed.
    function scaleToScreen() {
        const holder = document.getElementById('window');
        const scale = Math.min(1, document.documentElement.clientWidth / design.width);
        formElement.style.transform = scale < 1 ? `scale(${scale})` : '';
        holder.style.width = `${design.width * scale}px`;
        holder.style.height = `${design.height * scale}px`;
    }

    // ---- The core ----

    let core = null;
    let coreStarting = null;

    function decodeBase64(text) {
        const binary = atob(text.trim());
        const bytes = new Uint8Array(binary.length);
        for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
        return bytes;
    }

    function startCore() {
        const binary = decodeBase64(document.getElementById('module-binary').textContent);
        const quiet = () => {};
        // Where the browser has no WebAssembly the module fails at once, not in its promise:
        // either way the start is said to have failed.
        coreStarting = new Promise((resolve) => resolve(
            createTormelaModule({ wasmBinary: binary, print: quiet, printErr: quiet })))
            .then((module) => { core = module; return module; });
        return coreStarting;
    }

    function putText(part, text) {
        const pointer = core._tormela_input(part, text.length);
        const heap = core.HEAPU16; // after the call: the memory may have grown
        const base = pointer >>> 1;
        for (let i = 0; i < text.length; ++i) heap[base + i] = text.charCodeAt(i);
    }

    function readUnits(pointer, length) {
        const units = core.HEAPU16.subarray(pointer >>> 1, (pointer >>> 1) + length);
        let text = '';
        for (let i = 0; i < units.length; i += 8192)
            text += String.fromCharCode.apply(null, units.subarray(i, i + 8192));
        return text;
    }

    function resultText(which) {
        return readUnits(core._tormela_text(which), core._tormela_text_length(which));
    }

    function int32s(pointer, length) {
        return core.HEAP32.slice(pointer >>> 2, (pointer >>> 2) + length);
    }

    function putPerson(person) {
        putText(B.InputDate, person.date);
        putText(B.InputFirstName, person.name);
        putText(B.InputPatronymic, person.patronymic);
        putText(B.InputSurname, person.surname);
    }

    // ---- The canvas ----

    const picture = svgElement('svg', {
        width: String(design.canvasSide / design.twipsPerPixel),
        height: String(design.canvasSide / design.twipsPerPixel),
        viewBox: `0 0 ${design.canvasSide} ${design.canvasSide}`,
        'aria-hidden': 'true', focusable: 'false',
    });
    let drawing = new Float32Array(0); // six numbers an operation, as the core recorded them

    function figureNodes(operations, count, paper) {
        const nodes = [];
        const stroke = paper ? '#000000' : canvasColors.drawing;
        const fillColor = paper ? '#000000' : canvasColors.fill;
        for (let i = 0; i < count; ++i) {
            const [kind, a, b, c, d, filled] = operations.subarray(i * 6, i * 6 + 6);
            const common = { stroke, 'stroke-width': String(design.twipsPerPixel) };
            nodes.push(kind === 0
                ? svgElement('circle', { cx: a, cy: b, r: c, fill: filled ? fillColor : 'none', ...common })
                : svgElement('line', { x1: a, y1: b, x2: c, y2: d, ...common }));
        }
        return nodes;
    }

    function showDrawing(count) {
        const background = svgElement('rect', {
            width: String(design.canvasSide), height: String(design.canvasSide),
            fill: canvasColors.background,
        });
        picture.replaceChildren(background, ...figureNodes(drawing, count, false));
    }

    function drawOnCanvas(context, left, top, operations) {
        const scale = 1 / design.twipsPerPixel;
        context.save();
        context.translate(left, top);
        context.fillStyle = canvasColors.background;
        context.fillRect(0, 0, design.canvasSide * scale, design.canvasSide * scale);
        context.strokeStyle = canvasColors.drawing;
        context.lineWidth = 1;
        for (let i = 0; i + 5 < operations.length; i += 6) {
            const [kind, a, b, c, d, filled] = operations.subarray(i, i + 6);
            context.beginPath();
            if (kind === 0) {
                context.arc(a * scale, b * scale, c * scale, 0, 2 * Math.PI);
                if (filled) {
                    context.fillStyle = canvasColors.fill;
                    context.fill();
                }
            } else {
                context.moveTo(a * scale, b * scale);
                context.lineTo(c * scale, d * scale);
            }
            context.stroke();
        }
        context.restore();
    }

    // ---- Message boxes ----

    const openModals = new Set();
    let dialogCount = 0;

    // Shows a modal dialog until answer() is called: the answer is given at the click itself,
    // so that the command goes on before any key that follows (the close event comes later).
    function showModal(dialog) {
        let resolve;
        const answered = new Promise((done) => { resolve = done; });
        const modal = {
            done: false,
            answered,
            answer(value) {
                if (modal.done) return;
                modal.done = true;
                openModals.delete(dialog);
                dialog.close();
                dialog.remove();
                resolve(value);
            },
        };
        document.body.append(dialog);
        openModals.add(dialog);
        dialog.showModal();
        return modal;
    }

    // A modal box with the window's title and buttons. answerOnly: only a button answers it,
    // Escape does nothing. Resolves with the value of the button chosen.
    function messageBox(text, title, buttons, answerOnly = false) {
        const id = `dialog-${++dialogCount}`;
        const dialog = element('dialog', {
            className: 'message', 'aria-labelledby': `${id}-title`,
            'aria-describedby': `${id}-text`,
        });
        const titleBar = element('div', { className: 'title-bar', id: `${id}-title` },
            title || T.applicationTitle);
        const body = element('p', { className: 'message-text', id: `${id}-text` }, text);
        const row = element('div', { className: 'buttons' });
        const nodes = buttons.map((button) => {
            const node = element('button', { type: 'button' }, button.label);
            if (button.default) node.autofocus = true;
            return node;
        });
        row.append(...nodes);
        dialog.append(titleBar, body, row);
        if (answerOnly) {
            dialog.addEventListener('keydown', (event) => {
                if (event.key === 'Escape') event.preventDefault();
            });
            dialog.addEventListener('cancel', (event) => event.preventDefault());
        }
        const modal = showModal(dialog);
        nodes.forEach((node, i) => node.addEventListener('click', () => modal.answer(buttons[i].value)));
        dialog.addEventListener('close', () => {
            if (modal.done) return;
            if (answerOnly) dialog.showModal(); // a browser that closed it anyway: ask again
            else modal.answer(undefined);
        });
        return modal.answered;
    }

    const inform = (text, title) =>
        messageBox(text, title, [{ label: T.ok, value: true, default: true }]);
    const ask = (text, title) => messageBox(text, title, [
        { label: T.yes, value: true, default: true }, { label: T.no, value: false },
    ], true);

    const messageTexts = [T.emptyDate, T.dateFormat, T.incompleteNames];

    // ---- Build ----

    let figure = null; // the figure of the last Build: its person, digits and elements
    let busy = false;
    let finished = false;

    function readPerson() {
        return {
            date: controls.DateRoj.value, name: controls.Name_1.value,
            patronymic: controls.Otch.value, surname: controls.Fam.value,
        };
    }

    function setCaption(label, text) {
        const control = design.controls.find((c) => c.name === label);
        controls[label].textContent = visiblePart(text, control.width);
        captions[label] = text;
    }
    const captions = { Label5: '', Label7: '' };

    function elementsText(elements) {
        const words = [];
        for (let i = 0; i + 2 < elements.length; i += 3)
            words.push(elements[i] === 1 ? fill(T.loop, elements[i + 1])
                                         : fill(T.stroke, elements[i + 1], elements[i + 2]));
        return words.length ? fill(T.figure, words.join(', ')) : T.figureEmpty;
    }

    function errorText(outcome) {
        if (outcome === B.BuildOverflow) {
            const operands = int32s(core._tormela_overflow(), 2);
            return fill(T.overflowError, operands[0], operands[1]);
        }
        const what = resultText(B.ResultError);
        return what ? fill(T.runTimeError, what) : T.unknownError;
    }

    // A command runs to its end before the next; the form says so meanwhile.
    function setBusy(value) {
        busy = value;
        if (value) formElement.setAttribute('aria-busy', 'true');
        else formElement.removeAttribute('aria-busy');
    }

    // One command at a time, each to its end, as in the window.
    async function runCommand(command) {
        if (busy || finished) return;
        setBusy(true);
        try {
            await command();
        } catch {
            // The module itself failed (out of memory, say): said as the window says an error
            // that carries no description, never left to the console.
            await inform(T.unknownError);
        } finally {
            setBusy(false);
        }
    }

    async function getTormelaClick() {
        if (!core) await coreStarting;
        const person = readPerson();
        putPerson(person);
        const outcome = core._tormela_build();
        drawing = core.HEAPF32.slice(core._tormela_drawing() >>> 2,
            (core._tormela_drawing() >>> 2) + core._tormela_drawing_size());
        const events = int32s(core._tormela_events(), core._tormela_events_size());
        const dateCaption = resultText(B.ResultDateCaption);
        const namesCaption = resultText(B.ResultNamesCaption);
        const digits = resultText(B.ResultDigitSequence);
        const elements = int32s(core._tormela_elements(), core._tormela_elements_size());
        // What the Build showed, each at its moment: the drawing made before a message
        // stands while the message is open.
        for (let i = 0; i + 2 < events.length; i += 3) {
            showDrawing(events[i + 2]);
            if (events[i] === B.EventDateCaption) setCaption('Label5', dateCaption);
            else if (events[i] === B.EventNamesCaption) setCaption('Label7', namesCaption);
            else await inform(messageTexts[events[i + 1]]);
        }
        showDrawing(drawing.length / 6);
        if (outcome < 0) {
            figure = null;
            await inform(errorText(outcome));
        } else {
            controls.Picture1.setAttribute('aria-description', elementsText(elements));
            figure = outcome === 0 ? null
                : { person, digits, elements, explanation: null, lines: new Map() };
        }
        figureChanged();
        // After the Build, exactly as it was: the boxes say what in them was probably mistyped.
        markBoxes();
    }

    // ---- Save: the form as a 24-bit bitmap, then the question ----

    function drawPanel(context, x, y, width, height, sunken) {
        // Two pixels each side, as Windows draws a sunken or raised panel.
        const [outerTopLeft, innerTopLeft, outerBottomRight, innerBottomRight] = sunken
            ? [colors.dark, colors.shadow, colors.light, colors.midlight]
            : [colors.light, colors.midlight, colors.shadow, colors.dark];
        const line = (color) => {
            context.fillStyle = color;
            return (x1, y1, w, h) => context.fillRect(x1, y1, w, h);
        };
        let draw = line(outerTopLeft);
        draw(x, y, width, 1);
        draw(x, y, 1, height);
        draw = line(innerTopLeft);
        draw(x + 1, y + 1, width - 2, 1);
        draw(x + 1, y + 1, 1, height - 2);
        draw = line(outerBottomRight);
        draw(x, y + height - 1, width, 1);
        draw(x + width - 1, y, 1, height);
        draw = line(innerBottomRight);
        draw(x + 1, y + height - 2, width - 2, 1);
        draw(x + width - 2, y + 1, 1, height - 2);
    }

    function drawText(context, text, control, inset, rightInset = 0) {
        context.save();
        context.beginPath();
        context.rect(control.left, control.top, control.width - rightInset, control.height);
        context.clip();
        context.font = cssFont(control.font);
        const centred = control.align === 'centre' || control.align === 'top-centre';
        context.textAlign = centred ? 'center' : 'left';
        // On the baseline where the page's line box puts it, so that the marks above
        // capitals (Й, Ё) stay inside the box.
        context.textBaseline = 'alphabetic';
        const shown = visiblePart(text, control.width);
        const metrics = context.measureText(shown);
        const ascent = metrics.fontBoundingBoxAscent;
        const descent = metrics.fontBoundingBoxDescent;
        const top = control.align === 'top-left' || control.align === 'top-centre'
            ? control.top : control.top + (control.height - ascent - descent) / 2;
        const x = centred ? control.left + control.width / 2 : control.left + inset;
        context.fillText(shown, x, top + ascent);
        context.restore();
    }

    // The form as the page draws it, control by control from the design.
    function drawForm() {
        const canvas = element('canvas', { width: design.width, height: design.height });
        const context = canvas.getContext('2d');
        context.fillStyle = colors.window;
        context.fillRect(0, 0, design.width, design.height);
        for (const control of design.controls) {
            const node = controls[control.name];
            switch (control.kind) {
            case 'label':
                if (control.back) {
                    context.fillStyle = control.back;
                    context.fillRect(control.left, control.top, control.width, control.height);
                }
                context.fillStyle = control.color || colors.windowText;
                drawText(context, captions[control.name] ?? control.text, control, 0);
                break;
            case 'textbox':
            case 'button': {
                const box = control.kind === 'textbox';
                context.fillStyle = box ? colors.base : colors.button;
                context.fillRect(control.left, control.top, control.width, control.height);
                drawPanel(context, control.left, control.top, control.width, control.height, box);
                context.fillStyle = box ? colors.text : colors.buttonText;
                // A box's text ends where the page's does: before its padding, which
                // makes room for the mark.
                const style = getComputedStyle(node);
                const rightInset = box
                    ? parseFloat(style.paddingRight) + parseFloat(style.borderRightWidth) : 0;
                drawText(context, box ? node.value : control.text, control, box ? 4 : 0, rightInset);
                const mark = box && marks[boxes.indexOf(control.name)];
                if (mark && !mark.hidden) {
                    // The box's mark, where the page shows it.
                    context.fillStyle = getComputedStyle(mark).color;
                    context.font = getComputedStyle(mark).font;
                    context.textBaseline = 'top';
                    context.textAlign = 'left';
                    context.fillText(mark.textContent, mark.offsetLeft, mark.offsetTop + 2);
                }
                break;
            }
            case 'canvas':
                drawOnCanvas(context, control.left, control.top, drawing);
                drawPanel(context, control.left, control.top, control.width, control.height, true);
                break;
            }
        }
        return canvas;
    }

    // A Windows bitmap, 24 bits a pixel, rows bottom up, each padded to four bytes.
    function bitmapFile(canvas) {
        const { width, height } = canvas;
        const pixels = canvas.getContext('2d').getImageData(0, 0, width, height).data;
        const stride = (width * 3 + 3) & ~3;
        const size = 54 + stride * height;
        const bytes = new Uint8Array(size);
        const view = new DataView(bytes.buffer);
        bytes[0] = 0x42; // "BM"
        bytes[1] = 0x4d;
        view.setUint32(2, size, true);
        view.setUint32(10, 54, true);
        view.setUint32(14, 40, true);
        view.setInt32(18, width, true);
        view.setInt32(22, height, true);
        view.setUint16(26, 1, true);
        view.setUint16(28, 24, true);
        view.setUint32(34, stride * height, true);
        view.setInt32(38, 3780, true); // 96 dots per inch
        view.setInt32(42, 3780, true);
        for (let y = 0; y < height; ++y) {
            let out = 54 + (height - 1 - y) * stride;
            for (let x = 0; x < width; ++x) {
                const from = (y * width + x) * 4;
                bytes[out++] = pixels[from + 2];
                bytes[out++] = pixels[from + 1];
                bytes[out++] = pixels[from];
            }
        }
        return new Blob([bytes], { type: 'image/bmp' });
    }

    function download(blob, name) {
        const url = URL.createObjectURL(blob);
        const link = element('a', { href: url, download: name, hidden: true });
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 60000);
    }

    function clearCanvas() {
        core._tormela_clear_canvas();
        drawing = new Float32Array(0);
        showDrawing(0);
        controls.Picture1.setAttribute('aria-description', T.emptyCanvas);
        figure = null;
        figureChanged();
    }

    function finish() {
        finished = true;
        closeMenu();
        explanationDialog.close();
        for (const node of Object.values(controls)) {
            if ('disabled' in node) node.disabled = true;
            node.removeAttribute('tabindex');
        }
        formElement.inert = true;
        formElement.classList.add('finished');
        const line = element('p', { id: 'finished', role: 'status' }, T.finished);
        document.getElementById('window').after(line);
    }

    async function savePicClick() {
        download(bitmapFile(drawForm()), T.savePicFile);
        if (await ask(T.savedQuestion, T.savedQuestionTitle)) finish();
        else clearCanvas();
    }

    // ---- The figure's commands ----

    const requireFigure = async () => {
        if (figure) return true;
        await inform(T.noFigure);
        return false;
    };

    // «Фамилия Имя Отчество ДД.ММ.ГГГГ.png», as the desktop suggests it: what file names
    // cannot hold becomes "_", each part at most 40 characters, the name at most 255 bytes.
    function isInvisibleMark(u) {
        return u < 0x20 || (u >= 0x7f && u < 0xa0) || (u >= 0x200b && u <= 0x200f) ||
            (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069) || u === 0xfeff ||
            u === 0xfffe;
    }
    const isSpace = (text) => /^(?:[\t\n\v\f\r\u0085]|\p{Z})$/u.test(text);
    function simplified(text) {
        const words = [];
        let word = '';
        for (const unit of text) {
            if (isSpace(unit)) {
                if (word) words.push(word);
                word = '';
            } else word += unit;
        }
        if (word) words.push(word);
        return words.join(' ');
    }
    function utf8Length(text) {
        return new TextEncoder().encode(text).length;
    }
    function fileNameWithParts(person, suffix, partLength) {
        const parts = [];
        for (const part of [person.surname, person.name, person.patronymic, person.date]) {
            const kept = cutToUnits(part, partLength);
            let safe = '';
            for (let i = 0; i < kept.length; ++i) {
                const unit = kept.charCodeAt(i);
                safe += isInvisibleMark(unit) || '/\\:*?"<>|'.includes(kept[i]) ? '_' : kept[i];
            }
            safe = simplified(safe);
            if (safe) parts.push(safe);
        }
        let base = parts.join(' ');
        while (base.startsWith('.')) base = '_' + base.slice(1);
        while (base.endsWith('.') || base.endsWith(' ')) base = base.slice(0, -1);
        if (!base) base = 'tormela';
        return base + suffix;
    }
    function figureFileName(person, extension) {
        const suffix = '.' + extension;
        for (let partLength = 40; partLength > 1; --partLength) {
            const name = fileNameWithParts(person, suffix, partLength);
            if (utf8Length(name) <= 255) return name;
        }
        return fileNameWithParts(person, suffix, 1);
    }

    function figureCanvas() {
        const side = design.canvasSide / design.twipsPerPixel;
        const canvas = element('canvas', { width: side, height: side });
        drawOnCanvas(canvas.getContext('2d'), 0, 0, drawing);
        return canvas;
    }
    const pngBlob = (canvas) => new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));

    // The renderer's SVG document of the figure, from the core's own writer.
    function svgDocument() {
        const person = figure.person;
        putText(B.InputSvgTitle,
            fill(T.figureTitle, person.date, person.name, person.patronymic, person.surname));
        putText(B.InputSvgDescription, fill(T.figureDetails, person.date, person.name,
            person.patronymic, person.surname, figure.digits));
        const rgb = (color) => parseInt(color.slice(1), 16);
        const size = core._tormela_svg(rgb(canvasColors.background), rgb(canvasColors.drawing),
            rgb(canvasColors.fill));
        const start = core._tormela_svg_data();
        return core.HEAPU8.slice(start, start + size);
    }

    const formats = [
        { extension: 'png', filter: T.filterPng },
        { extension: 'svg', filter: T.filterSvg },
        { extension: 'bmp', filter: T.filterBmp },
    ];

    function saveDialog(suggested) {
        const dialog = element('dialog', { id: 'save-as', 'aria-labelledby': 'save-as-title' });
        const name = element('input', {
            id: 'save-as-name', type: 'text', value: suggested, spellcheck: false,
            autocomplete: 'off',
        });
        const choices = element('fieldset', {}, element('legend', {}, T.format));
        formats.forEach((format, i) => {
            const radio = element('input', {
                type: 'radio', name: 'save-as-format', id: `save-as-${format.extension}`,
                value: format.extension, checked: i === 0,
            });
            radio.addEventListener('change', () => {
                name.value = name.value.replace(/\.(png|svg|bmp)$/i, '.' + format.extension);
            });
            choices.append(element('div', {}, radio,
                element('label', { htmlFor: radio.id }, format.filter)));
        });
        const save = element('button', { type: 'button', id: 'save-as-save' }, T.save);
        const cancel = element('button', { type: 'button', id: 'save-as-cancel' }, T.cancel);
        save.addEventListener('click', () => {
            const typed = /\.(png|svg|bmp)$/i.exec(name.value);
            const chosen = choices.querySelector('input:checked').value;
            const extension = typed ? typed[1].toLowerCase() : chosen;
            const fileName = typed ? name.value : `${name.value}.${extension}`;
            modal.answer({ fileName, extension });
        });
        cancel.addEventListener('click', () => modal.answer(null));
        // As in the window's file dialog, no file without a name.
        name.addEventListener('input', () => { save.disabled = !name.value.trim(); });
        name.addEventListener('keydown', (event) => {
            if (event.key === 'Enter') save.click();
        });
        dialog.append(
            element('div', { className: 'title-bar', id: 'save-as-title' }, T.saveDialogTitle),
            element('div', { className: 'field' },
                element('label', { htmlFor: name.id }, T.fileName), name),
            choices, element('div', { className: 'buttons' }, save, cancel));
        const modal = showModal(dialog);
        dialog.addEventListener('close', () => modal.answer(null)); // Escape
        name.focus();
        name.setSelectionRange(0, Math.max(0, name.value.lastIndexOf('.')));
        return modal.answered;
    }

    async function saveAs() {
        if (!await requireFigure()) return;
        const person = figure.person;
        const choice = await saveDialog(figureFileName(person, 'png'));
        if (!choice || !figure) return;
        if (choice.extension === 'svg')
            download(new Blob([svgDocument()], { type: 'image/svg+xml' }), choice.fileName);
        else if (choice.extension === 'bmp')
            download(bitmapFile(figureCanvas()), choice.fileName);
        else
            download(await pngBlob(figureCanvas()), choice.fileName);
    }

    async function copy() {
        if (!await requireFigure()) return;
        try {
            const png = await pngBlob(figureCanvas());
            await navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]);
        } catch {
            await inform(T.copyFailed);
        }
    }

    function preparePrintPage() {
        const page = document.getElementById('print-page');
        const person = figure.person;
        const line = (text, className) =>
            element('div', { className: `line ${className}` }, text.slice(0, 2000));
        const details = fill(T.figureDetails, person.date, person.name, person.patronymic,
            person.surname, '').split('\n');
        details.pop(); // the digits: the captions below say it better
        const side = design.canvasSide;
        const paper = svgElement('svg', { viewBox: `0 0 ${side} ${side}`, class: 'figure' });
        paper.append(...figureNodes(drawing, drawing.length / 6, true), svgElement('rect', {
            width: String(side), height: String(side), fill: 'none', stroke: '#000000',
            'stroke-width': String(design.twipsPerPixel),
        }));
        page.replaceChildren(
            line(fill(T.figureTitle, person.date, person.name, person.patronymic, person.surname), 'title'),
            ...details.map((text, i) => line(text, i === 0 ? 'detail first' : 'detail')),
            line(fill(T.pageDateCaption, captions.Label5), 'caption first'),
            line(fill(T.pageNamesCaption, captions.Label7), 'caption'),
            paper);
        document.body.classList.add('printing-figure');
    }

    async function print() {
        if (!await requireFigure()) return;
        preparePrintPage();
        window.print();
    }
    window.addEventListener('afterprint', () => document.body.classList.remove('printing-figure'));

    // ---- The explanation ----

    const explanationDialog = element('dialog', {
        id: 'explanation', 'aria-labelledby': 'explanation-title',
    });
    const explanationText = element('div', {
        className: 'explanation-text', role: 'document', tabIndex: 0,
        'aria-label': T.explanationTextName,
    });

    function readExplanation() {
        const size = core._tormela_explain();
        if (!size) return null;
        const values = int32s(core._tormela_explanation(), size);
        let at = 0;
        const parts = [];
        for (let part = 0; part < 4; ++part) {
            const count = values[at++];
            parts.push(values.subarray(at, at + count * 8));
            at += count * 8;
        }
        const length = values[at++];
        const sources = values.subarray(at, at + length * 3);
        let sequence = '';
        for (let i = 0; i < length; i += 8192) {
            const units = [];
            for (let j = i; j < Math.min(length, i + 8192); ++j) units.push(sources[j * 3]);
            sequence += String.fromCharCode(...units);
        }
        at += length * 3;
        const elements = [];
        const elementCount = values[at++];
        for (let e = 0; e < elementCount; ++e) {
            const [kind, first, second, pairCount] = values.subarray(at, at + 4);
            at += 4;
            elements.push({ kind, first, second, pairs: values.subarray(at, at + pairCount) });
            at += pairCount;
        }
        return { parts, sequence, sources, elements };
    }

    const hex4 = (code) => code.toString(16).toUpperCase().padStart(4, '0');
    const isSurrogate = (code) => code >= 0xd800 && code <= 0xdfff;
    const isPrintable = (text) => !/\p{C}/u.test(text);

    function shownCharacter(code) {
        const text = String.fromCharCode(code);
        if (code === 0x20) return `«${T.blank}»`;
        if (isSurrogate(code) || !isPrintable(text) || /\p{Mn}/u.test(text) || isSpace(text))
            return fill(T.characterCode, hex4(code));
        return `«${text}»`;
    }

    function quotedCharacters(codes) {
        let text = '';
        for (const code of codes) {
            const unit = String.fromCharCode(code);
            text += code !== 0x20 && (isSurrogate(code) || !isPrintable(unit) || isSpace(unit))
                ? `U+${hex4(code)}` : unit;
        }
        return text;
    }

    function characterLine(values, i, part) {
        const [code, role, counterpart, unitCount, u0, u1, u2, gaveNothing] =
            values.subarray(i * 8, i * 8 + 8);
        const shown = shownCharacter(code);
        if (role !== 0)
            return { text: fill(T.roles[role], shown, String.fromCharCode(counterpart)),
                     marked: gaveNothing === 1 };
        const units = [u0, u1, u2].slice(0, unitCount).map((u) => String.fromCharCode(u));
        let text = fill(T.characterGave, shown, part === 0 ? units.join(', ') : units.join(''));
        if (!units.some((u) => u >= '1' && u <= '9')) text += ' ' + T.notANode;
        return { text, marked: false };
    }

    const elementName = (e) => e.kind === 1 ? fill(T.loop, e.first) : fill(T.stroke, e.first, e.second);

    function placeOf(explained, position) {
        const { sources, parts } = explained;
        const firstPart = sources[position * 3 + 1];
        const firstIndex = sources[position * 3 + 2];
        const secondPart = sources[position * 3 + 4];
        const secondIndex = sources[position * 3 + 5];
        const character = (part, index) => parts[part][index * 8];
        // A long name draws an element from a million pairs of a few dozen places: each place
        // is worded once.
        const same = firstPart === secondPart && firstIndex === secondIndex;
        const key = ((firstPart * 4 + secondPart) * 2 + (same ? 1 : 0)) * 0x100000000 +
            character(firstPart, firstIndex) * 0x10000 + character(secondPart, secondIndex);
        explained.places ??= new Map();
        let place = explained.places.get(key);
        if (place === undefined) {
            place = wordPlace(firstPart, secondPart, same, character(firstPart, firstIndex),
                character(secondPart, secondIndex));
            explained.places.set(key, place);
        }
        return place;
    }

    function wordPlace(firstPart, secondPart, same, first, second) {
        if (firstPart === secondPart) {
            const codes = same ? [first] : [first, second];
            return fill(T.placeInPart, T.partPlaces[firstPart], quotedCharacters(codes));
        }
        return fill(T.placeAcrossParts,
            fill(T.placeInPart, T.partPlaces[firstPart], quotedCharacters([first])),
            fill(T.placeInPart, T.partPlaces[secondPart], quotedCharacters([second])));
    }

    function elementLine(explained, drawn) {
        const counts = new Map();
        for (const pair of drawn.pairs) {
            const place = placeOf(explained, pair);
            counts.set(place, (counts.get(place) || 0) + 1);
        }
        const listed = [];
        for (const [place, count] of counts) {
            if (listed.length === 12) break;
            listed.push(count > 1 ? fill(T.repeatedPlace, place, count) : place);
        }
        if (counts.size > 12) listed.push(fill(T.morePlaces, counts.size - 12));
        return fill(T.elementLine, elementName(drawn), drawn.pairs.length, listed.join('; '));
    }

    function explanationDocument(explained, person) {
        const partTexts = [person.date, person.name, person.patronymic, person.surname];
        const sections = [];
        for (let part = 0; part < 4; ++part) {
            const lines = [];
            const values = explained.parts[part];
            const count = values.length / 8;
            for (let i = 0; i < count; ++i) {
                if (i === 2000) {
                    lines.push({ text: fill(T.moreCharacters, count - i), marked: false });
                    break;
                }
                lines.push(characterLine(values, i, part));
            }
            sections.push({ heading: fill(T.partHeadings[part], partTexts[part]), lines });
        }
        const sequence = explained.sequence;
        sections.push({
            heading: fill(T.digitSequenceHeading, sequence.length),
            lines: [{ text: sequence.length > 20000
                ? fill(T.cutText, sequence.slice(0, 20000), sequence.length) : sequence }],
        });
        const pairs = [];
        for (let i = 1; i < sequence.length && i <= 5000; ++i) {
            const pair = sequence.substr(i - 1, 2);
            pairs.push(/^[1-9]{2}$/.test(pair) ? pair : `(${pair})`);
        }
        let pairLine = pairs.join(' ');
        if (sequence.length - 1 > 5000) pairLine = fill(T.cutText, pairLine, sequence.length - 1);
        sections.push({ heading: T.pairsHeading, lines: [{ text: pairLine }] });
        const elementLines = explained.elements.map((e) => ({ text: elementLine(explained, e) }));
        if (!elementLines.length) elementLines.push({ text: T.onlyRings });
        sections.push({ heading: T.elementsHeading, lines: elementLines });
        return {
            title: fill(T.explanationTitle, person.date, person.name, person.patronymic, person.surname),
            sections,
        };
    }

    function figureExplanation() {
        if (figure && !figure.explanation) figure.explanation = readExplanation();
        return figure && figure.explanation;
    }

    function showExplanation() {
        const explained = figureExplanation();
        if (!explained) return;
        const doc = explanationDocument(explained, figure.person);
        const nodes = [element('h2', { className: 'explanation-heading' }, doc.title)];
        for (const section of doc.sections) {
            nodes.push(element('h3', {}, section.heading));
            for (const line of section.lines) {
                nodes.push(element('div', { className: line.marked ? 'line marked' : 'line' },
                    line.marked ? T.gaveNothingMark + line.text : line.text));
            }
        }
        explanationText.replaceChildren(...nodes);
        if (!explanationDialog.open) explanationDialog.show();
    }

    async function explain() {
        if (await requireFigure()) {
            showExplanation();
            explanationText.focus();
        }
    }

    function layoutExplanation() {
        const close = element('button', { type: 'button', id: 'explanation-close' }, T.close);
        close.addEventListener('click', () => explanationDialog.close());
        explanationDialog.append(
            element('div', { className: 'title-bar', id: 'explanation-title' },
                T.explanationWindowTitle),
            explanationText, element('div', { className: 'buttons' }, close));
        explanationDialog.addEventListener('keydown', (event) => {
            if (event.key === 'Escape') {
                event.preventDefault();
                explanationDialog.close();
            }
        });
        document.body.append(explanationDialog);
    }

    // A new figure, or none: the open explanation follows it, and so does the print page.
    function figureChanged() {
        document.body.classList.remove('printing-figure');
        if (!explanationDialog.open) return;
        if (figure) showExplanation();
        else explanationDialog.close();
    }

    // ---- Slips in the boxes ----

    // After each Build a box whose text holds a probable slip carries a mark inside it,
    // naming each slip as its tooltip and as the box's description; the mark, and
    // Ctrl+Shift+F, fix every box that has a fix and build again. The Build itself always
    // computes what was typed.
    const boxes = ['DateRoj', 'Name_1', 'Otch', 'Fam'];
    const marks = [];

    // A character or a field as a slip's line names it: in quotes, or by its code where
    // nothing would be seen. In a field the seen parts keep their quotes, so that «15» after
    // a code is not read as more digits of the code.
    function shownSlip(text) {
        if (text.length && [...text].every((c) => c === ' ')) return `«${T.blank}»`;
        const parts = [];
        let seen = '';
        for (let i = 0; i < text.length; ++i) {
            const unit = text[i];
            const code = text.charCodeAt(i);
            const next = text.charCodeAt(i + 1);
            // A character outside the basic plane is shown as it is; half of one, by its code.
            if (code >= 0xd800 && code <= 0xdbff && next >= 0xdc00 && next <= 0xdfff) {
                seen += text.substr(i++, 2);
            } else if (isSpace(unit) || isSurrogate(code) || isInvisibleMark(code) ||
                       /\p{Mn}/u.test(unit)) {
                if (seen) parts.push(`«${seen}»`);
                seen = '';
                parts.push(fill(T.characterCode, hex4(code)));
            } else {
                seen += unit;
            }
        }
        if (seen) parts.push(`«${seen}»`);
        return parts.join(' ');
    }

    // The lines of one text's slips: several lower-case letters, or several blanks inside a
    // name, are one line; at most a dozen lines, then how many more.
    function slipLines(text, slips, date) {
        const lines = [];
        let more = 0;
        const add = (line) => {
            if (lines.length < 12) lines.push(line);
            else ++more;
        };
        const K = T.slipKinds;
        const lowerCase = slips.filter((slip) => slip.kind === K.LowerCase).length;
        const innerBlanks = slips.filter((slip) => slip.kind === K.InnerBlank).length;
        let lowerCaseSaid = false;
        let innerBlanksSaid = false;
        const line = (kind, shown, other, place, count) =>
            fill(count > 1 ? T.slips[kind].many : T.slips[kind].one, shown, other, place);
        for (const slip of slips) {
            const typed = text.substr(slip.position, slip.length);
            const place = slip.position + 1;
            switch (slip.kind) {
            case K.LowerCase:
                if (lowerCase > 1) {
                    if (!lowerCaseSaid) add(T.lowerCaseLetters);
                    lowerCaseSaid = true;
                } else add(line(slip.kind, shownSlip(typed), slip.fix, place, 1));
                continue;
            case K.InnerBlank:
                if (innerBlanks > 1) {
                    if (!innerBlanksSaid) add(T.innerBlanks);
                    innerBlanksSaid = true;
                    continue;
                }
                break;
            case K.LatinLookAlike: // named with the Cyrillic letter in the case typed
                add(line(slip.kind, typed, String.fromCharCode(slip.lookAlike), place, 1));
                continue;
            case K.NoSuchDay: {
                const year = date.yearDigits === 4 && date.year > 0 ? date.year : -1;
                if (date.month < 1 || date.month > 12) add(line(slip.kind, typed, '', 0, 0));
                else if (year < 0) add(fill(T.noSuchDay[date.month - 1], typed));
                else add(fill(T.noSuchDayInYear[date.month - 1], typed, '', String(year).padStart(4, '0')));
                continue;
            }
            case K.OneDigitDay:
            case K.OneDigitMonth:
                add(line(slip.kind, typed, slip.fix, place, 1));
                continue;
            case K.NoSuchMonth:
            case K.NoSuchYear:
            case K.TwoDigitYear:
            case K.YearLength:
                add(line(slip.kind, typed, '', place, slip.length));
                continue;
            default:
                break;
            }
            add(line(slip.kind, shownSlip(typed), slip.fix, place, slip.length));
        }
        if (more > 0) lines.push(fill(T.moreSlips, more));
        return lines;
    }

    // The check of the four boxes as they stand: each box's slips, and how the date reads.
    function checkBoxes() {
        const texts = boxes.map((id) => controls[id].value);
        texts.forEach((text, part) => putText(part, text));
        const size = core._tormela_check(); // first: it moves the list
        const values = int32s(core._tormela_slips(), size);
        const date = { day: values[0], month: values[1], year: values[2], yearDigits: values[3] };
        const parts = [];
        let at = 4;
        for (let part = 0; part < 4; ++part) {
            const slips = [];
            for (let count = values[at++]; count > 0; --count, at += 7) {
                const [kind, position, length, fixable, fixLength, fix0, fix1] = values.subarray(at, at + 7);
                const fix = String.fromCharCode(fix0, fix1).slice(0, fixLength);
                const typed = texts[part].charCodeAt(position);
                slips.push({ kind, position, length, fixable: fixable === 1, fix,
                    lookAlike: kind === T.slipKinds.LatinLookAlike ? core._tormela_look_alike(typed) : 0 });
            }
            parts.push(slips);
        }
        return { texts, parts, date };
    }

    function markBoxes() {
        if (!core) return;
        const checked = checkBoxes();
        boxes.forEach((id, part) => {
            const lines = slipLines(checked.texts[part], checked.parts[part], checked.date);
            const description = lines.join('\n');
            const box = controls[id];
            marks[part].hidden = !description;
            marks[part].title = description;
            box.classList.toggle('has-slips', !!description);
            if (description) box.setAttribute('aria-description', description);
            else box.removeAttribute('aria-description');
        });
    }

    // A box's text replaced as typing would, so that the box's undo brings back what was typed.
    function replaceText(box, text) {
        box.focus();
        box.select();
        if (!document.execCommand('insertText', false, text) || box.value !== text) box.value = text;
    }

    async function fixInput() {
        const focused = document.activeElement;
        let changed = false;
        boxes.forEach((id, part) => {
            const box = controls[id];
            putText(part, box.value);
            const length = core._tormela_fix(part); // first: it makes the text
            const fixed = readUnits(core._tormela_text(B.ResultFixed), length);
            if (fixed === box.value) return;
            replaceText(box, fixed);
            changed = true;
        });
        if (focused && focused !== document.body) focused.focus();
        if (changed) {
            await getTormelaClick();
            return;
        }
        const checked = checkBoxes();
        const unfixable = [];
        boxes.forEach((id, part) => {
            const slips = checked.parts[part].filter((slip) => !slip.fixable);
            for (const line of slipLines(checked.texts[part], slips, checked.date))
                unfixable.push(fill(T.slipInPart[part], line));
        });
        await inform(unfixable.length ? fill(T.cannotFix, unfixable.join('\n')) : T.nothingToFix);
    }

    function layoutMarks() {
        boxes.forEach((id, part) => {
            const control = design.controls.find((c) => c.name === id);
            const mark = element('button', {
                type: 'button', className: 'slip-mark', tabIndex: -1, hidden: true,
                'aria-label': T.fixInput,
            }, '⚠');
            const side = Math.min(16, control.height - 4);
            mark.style.left = `${control.left + control.width - side - 3}px`;
            mark.style.top = `${control.top + (control.height - side) / 2}px`;
            mark.style.width = `${side}px`;
            mark.style.height = `${side}px`;
            mark.addEventListener('click', () => runCommand(fixInput));
            // A mark follows the text it speaks of: edited, it says what still stands, or goes.
            controls[id].addEventListener('input', () => {
                if (!mark.hidden) markBoxes();
            });
            marks.push(mark);
            formElement.append(mark);
        });
    }

    // ---- The canvas's menu and the shortcuts ----

    const commands = [
        { id: 'save-as', text: T.saveAs, shortcut: 'Ctrl+Shift+S', code: 'KeyS', shift: true, run: saveAs },
        { id: 'copy', text: T.copy, shortcut: 'Ctrl+Shift+C', code: 'KeyC', shift: true, run: copy },
        { id: 'print', text: T.print, shortcut: 'Ctrl+P', code: 'KeyP', shift: false, run: print },
        { id: 'explain', text: T.explain, shortcut: 'Ctrl+Shift+E', code: 'KeyE', shift: true, run: explain },
        { id: 'fix-input', text: T.fixInput, shortcut: 'Ctrl+Shift+F', code: 'KeyF', shift: true, run: () => fixInput() },
    ];
    const menu = element('div', {
        id: 'figure-menu', role: 'menu', 'aria-label': T.figureMenu, hidden: true,
    });
    let menuReturnFocus = null;

    function closeMenu() {
        if (menu.hidden) return;
        menu.hidden = true;
        if (menuReturnFocus) menuReturnFocus.focus();
        menuReturnFocus = null;
    }

    function openMenu(x, y) {
        menuReturnFocus = document.activeElement;
        menu.hidden = false;
        const width = menu.offsetWidth;
        const height = menu.offsetHeight;
        const viewport = document.documentElement;
        menu.style.left = `${Math.max(0, Math.min(x, viewport.clientWidth - width)) + window.scrollX}px`;
        menu.style.top = `${Math.max(0, Math.min(y, viewport.clientHeight - height)) + window.scrollY}px`;
        menu.querySelector('[role=menuitem]').focus();
    }

    function layoutMenu() {
        for (const command of commands) {
            const item = element('button', {
                type: 'button', role: 'menuitem', id: `menu-${command.id}`, tabIndex: -1,
            }, element('span', {}, command.text), element('span', { className: 'shortcut' }, command.shortcut));
            item.addEventListener('click', () => {
                closeMenu();
                runCommand(command.run);
            });
            menu.append(item);
        }
        menu.addEventListener('keydown', (event) => {
            const items = [...menu.querySelectorAll('[role=menuitem]')];
            const at = items.indexOf(document.activeElement);
            if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
                event.preventDefault();
                const step = event.key === 'ArrowDown' ? 1 : items.length - 1;
                items[(at + step) % items.length].focus();
            } else if (event.key === 'Escape' || event.key === 'Tab') {
                event.preventDefault();
                closeMenu();
            }
        });
        menu.addEventListener('focusout', (event) => {
            if (!menu.contains(event.relatedTarget)) closeMenu();
        });
        document.body.append(menu);
        const canvas = controls.Picture1;
        canvas.append(picture);
        canvas.title = fill(T.canvasToolTip,
            commands.map((c) => fill(T.commandWithShortcut, c.text, c.shortcut)).join('\n'));
        canvas.addEventListener('contextmenu', (event) => {
            event.preventDefault();
            if (finished) return;
            // From the keyboard the menu opens at the canvas's corner.
            const box = canvas.getBoundingClientRect();
            const fromKeyboard = event.button !== 2 || (event.clientX === 0 && event.clientY === 0);
            openMenu(fromKeyboard ? box.left + 8 : event.clientX, fromKeyboard ? box.top + 8 : event.clientY);
        });
        canvas.addEventListener('mousemove', (event) => {
            const explained = core && figure ? figureExplanation() : null;
            let line = '';
            if (explained) {
                const box = canvas.getBoundingClientRect();
                const scale = design.canvasSide / box.width;
                const found = core._tormela_element_at((event.clientX - box.left) * scale,
                    (event.clientY - box.top) * scale, 4 * design.twipsPerPixel);
                if (found >= 0) {
                    // A long name's element can stand for a million pairs: worded once.
                    if (!figure.lines.has(found))
                        figure.lines.set(found, elementLine(explained, explained.elements[found]));
                    line = figure.lines.get(found);
                }
            }
            const tip = line || canvas.dataset.commands;
            if (canvas.title !== tip) canvas.title = tip;
        });
        canvas.dataset.commands = canvas.title;
    }

    function onKeyDown(event) {
        if (finished) return;
        if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
        const command = commands.find((c) => c.code === event.code && c.shift === event.shiftKey);
        if (!command) return;
        // Kept from the browser even while a box is open: Ctrl+P would print the page under
        // the box, Ctrl+Shift+C open the browser's tools.
        event.preventDefault();
        if (busy || openModals.size) return;
        closeMenu();
        runCommand(command.run);
    }

    // ---- Start ----

    function start() {
        layoutWindow();
        layoutExplanation();
        layoutMenu();
        layoutMarks();
        showDrawing(0);
        controls.GetTormela.addEventListener('click', () => runCommand(getTormelaClick));
        controls.SavePic.addEventListener('click', () => runCommand(savePicClick));
        document.addEventListener('keydown', onKeyDown, true);
        controls.Name_1.focus();
        startCore().then(() => {
            markBoxes(); // the sample's slips are marked from the start, quietly
            performance.mark('tormela-ready');
            document.documentElement.dataset.ready = 'true';
        }, () => {
            finished = true;
            // The browser's own reason would be in its words, not the program's.
            const line = element('p', { id: 'finished', role: 'alert' }, T.startFailed);
            document.getElementById('window').after(line);
        });
    }

    start();
})();
