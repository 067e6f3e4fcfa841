// tests/web/png.mjs -- reads an 8-bit PNG (as Chromium's screenshots are) and tells how varied
// its picture is, so a test can tell a rendered screen from a blank or single-colour one.
import fs from 'node:fs';
import zlib from 'node:zlib';

const channelsOf = { 0: 1, 2: 3, 4: 2, 6: 4 }; // grey, RGB, grey+alpha, RGBA

// Returns { width, height, pixels: Uint8Array of RGB triples } of a non-interlaced 8-bit PNG.
export function readPng(file) {
    const data = fs.readFileSync(file);
    if (data.length < 8 || data.readUInt32BE(0) !== 0x89504e47) throw new Error(`${file}: not a PNG`);
    let pos = 8;
    let header = null;
    const idat = [];
    while (pos + 8 <= data.length) {
        const length = data.readUInt32BE(pos);
        const type = data.toString('latin1', pos + 4, pos + 8);
        const body = data.subarray(pos + 8, pos + 8 + length);
        if (type === 'IHDR') {
            header = {
                width: body.readUInt32BE(0),
                height: body.readUInt32BE(4),
                depth: body[8],
                colour: body[9],
                interlace: body[12],
            };
        } else if (type === 'IDAT') {
            idat.push(body);
        } else if (type === 'IEND') {
            break;
        }
        pos += 12 + length;
    }
    if (!header) throw new Error(`${file}: no IHDR`);
    const channels = channelsOf[header.colour];
    if (header.depth !== 8 || !channels || header.interlace !== 0) {
        throw new Error(`${file}: only 8-bit non-interlaced grey/RGB(A) PNGs are read here`);
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const { width, height } = header;
    const stride = width * channels;
    const rows = Buffer.alloc(stride * height);
    const prev = Buffer.alloc(stride);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = rows.subarray(y * stride, (y + 1) * stride);
        const up = y ? rows.subarray((y - 1) * stride, y * stride) : prev;
        for (let i = 0; i < stride; i++) {
            const a = i >= channels ? out[i - channels] : 0;
            const b = up[i];
            const c = i >= channels ? up[i - channels] : 0;
            let v = line[i];
            if (filter === 1) v += a;
            else if (filter === 2) v += b;
            else if (filter === 3) v += (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c;
                const pa = Math.abs(p - a);
                const pb = Math.abs(p - b);
                const pc = Math.abs(p - c);
                v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            } else if (filter !== 0) {
                throw new Error(`${file}: bad filter ${filter} in row ${y}`);
            }
            out[i] = v & 0xff;
        }
    }
    const pixels = new Uint8Array(width * height * 3);
    for (let p = 0; p < width * height; p++) {
        for (let k = 0; k < 3; k++) pixels[p * 3 + k] = rows[p * channels + (channels >= 3 ? k : 0)];
    }
    return { width, height, pixels };
}

// How many distinct colours the picture has, and the share of its most common colour.
export function colourStats({ width, height, pixels }) {
    const counts = new Map();
    for (let p = 0; p < width * height; p++) {
        const key = (pixels[p * 3] << 16) | (pixels[p * 3 + 1] << 8) | pixels[p * 3 + 2];
        counts.set(key, (counts.get(key) || 0) + 1);
    }
    let top = 0;
    for (const n of counts.values()) top = Math.max(top, n);
    return { colours: counts.size, topShare: top / (width * height) };
}
