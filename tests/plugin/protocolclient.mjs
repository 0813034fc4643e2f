// A plugin-protocol peer for the tests, built on the `ws` package: it plays a script of steps
// against the application's plugin server and prints what happened, one line each:
//   recv <json>          every message the server sent (in arrival order)
//   mark <name>          the script reached a mark; the test may act on it
//   ok <step>            a step's expectation held
//   verdict pass | verdict fail: <reason>
// Usage: node protocolclient.mjs <script.json>
//
// Script: {"port": 18618, "origin": "<optional Origin header>", "steps": [...]}. Steps:
//   {"send": {...}}                 a JSON message as a text frame
//   {"sendText": "..."}             raw text as a text frame
//   {"sendBinary": {...}}           a JSON message as a binary frame
//   {"sendRepeated": {...}, "count": n}
//   {"sendLarge": bytes}            a text frame of that many bytes (not JSON)
//   {"sendFrameStart": bytes}       the header of a text frame announcing that many bytes and
//                                   only the first 64 KiB of them; the rest never comes
//   {"mark": "name"}                prints "mark name" and goes on once a line arrives on its
//                                   standard input (the test has acted on the mark)
//   {"expect": {...}, "exact": bool, "wait": "name"}
//                                   the next message must hold every member given (compared
//                                   as JSON); with exact, it must hold no other top-level member
//                                   and its payload (if given) no other member
//   {"expectClosed": code}          the server closes the connection with that code
//   {"expectRefused": status}       the handshake is refused with that HTTP status
//   {"expectQuiet": true}           no message is waiting (check after a round trip)
import { readFileSync } from 'node:fs';
import { createInterface } from 'node:readline';
import WebSocket from 'ws';

const script = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const stepTimeoutMs = script.timeoutMs ?? 30000;

function finish(ok, reason) {
    process.stdout.write(ok ? 'verdict pass\n' : `verdict fail: ${reason}\n`);
    process.exit(ok ? 0 : 1);
}

function same(a, b) {
    return JSON.stringify(canonical(a)) === JSON.stringify(canonical(b));
}

function canonical(value) {
    if (Array.isArray(value))
        return value.map(canonical);
    if (value && typeof value === 'object')
        return Object.fromEntries(Object.keys(value).sort().map((k) => [k, canonical(value[k])]));
    return value;
}

// Whether `message` holds every member of `wanted`; the first difference otherwise.
function mismatch(message, wanted, exact) {
    for (const [key, value] of Object.entries(wanted)) {
        if (!(key in message))
            return `member "${key}" missing`;
        if (key === 'payload' && value && typeof value === 'object' && !Array.isArray(value)) {
            const inner = mismatch(message.payload ?? {}, value, exact);
            if (inner)
                return `payload: ${inner}`;
            continue;
        }
        if (!same(message[key], value))
            return `member "${key}" is ${JSON.stringify(message[key])}, expected ${JSON.stringify(value)}`;
    }
    if (exact) {
        const extra = Object.keys(message).filter((k) => !(k in wanted));
        if (extra.length)
            return `unexpected members ${extra.join(',')}`;
    }
    return null;
}

const goAheads = [];
let goAheadWaiter = null;
createInterface({ input: process.stdin }).on('line', () => {
    goAheads.push(true);
    if (goAheadWaiter) {
        const w = goAheadWaiter;
        goAheadWaiter = null;
        w();
    }
});

function goAhead() {
    return new Promise((resolve) => {
        if (goAheads.length) {
            goAheads.shift();
            resolve();
            return;
        }
        goAheadWaiter = () => {
            goAheads.shift();
            resolve();
        };
    });
}

const inbox = [];
let waiter = null;
let closed = null;
let refused = null;

const options = {};
if (script.origin)
    options.origin = script.origin;
const socket = new WebSocket(`ws://127.0.0.1:${script.port}`, options);

function wake() {
    if (waiter) {
        const w = waiter;
        waiter = null;
        w();
    }
}

socket.on('message', (data, isBinary) => {
    const text = isBinary ? Buffer.from(data).toString('utf8') : data.toString();
    process.stdout.write(`recv ${text}\n`);
    let parsed;
    try {
        parsed = JSON.parse(text);
    } catch (e) {
        parsed = { unparsable: text };
    }
    inbox.push(parsed);
    wake();
});
socket.on('open', () => wake());
socket.on('close', (code) => {
    closed = code;
    wake();
});
socket.on('unexpected-response', (request, response) => {
    refused = response.statusCode;
    wake();
});
socket.on('error', () => {
    // The close or refusal that follows carries what the script checks.
    wake();
});

function waitFor(condition, what) {
    return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`timed out waiting for ${what}`)), stepTimeoutMs);
        const check = () => {
            if (condition()) {
                clearTimeout(timer);
                resolve();
                return;
            }
            waiter = check;
        };
        check();
    });
}

async function run() {
    const first = script.steps[0] ?? {};
    if (first.expectRefused !== undefined) {
        await waitFor(() => refused !== null || closed !== null || socket.readyState === WebSocket.OPEN,
                      'the handshake');
        if (refused !== first.expectRefused)
            throw new Error(`handshake answered ${refused ?? 'by opening'}, expected ${first.expectRefused}`);
        process.stdout.write('ok refused\n');
        return;
    }
    await waitFor(() => socket.readyState === WebSocket.OPEN || closed !== null, 'the connection');
    if (socket.readyState !== WebSocket.OPEN)
        throw new Error('the connection did not open');

    for (const [index, step] of script.steps.entries()) {
        const name = step.name ?? `step ${index}`;
        if (step.send !== undefined) {
            socket.send(JSON.stringify(step.send));
        } else if (step.sendText !== undefined) {
            socket.send(step.sendText);
        } else if (step.sendBinary !== undefined) {
            socket.send(Buffer.from(JSON.stringify(step.sendBinary), 'utf8'), { binary: true });
        } else if (step.sendRepeated !== undefined) {
            const text = JSON.stringify(step.sendRepeated);
            for (let i = 0; i < step.count; ++i)
                socket.send(text);
        } else if (step.sendLarge !== undefined) {
            socket.send('x'.repeat(step.sendLarge));
        } else if (step.sendFrameStart !== undefined) {
            // Written below the library, on its connection: a client frame, masked.
            const header = Buffer.alloc(14);
            header[0] = 0x81;
            header[1] = 0x80 | 127;
            header.writeBigUInt64BE(BigInt(step.sendFrameStart), 2);
            header.writeUInt32BE(0x12345678, 10);
            socket._socket.write(Buffer.concat([header, Buffer.alloc(64 * 1024, 0x20)]));
        } else if (step.mark !== undefined) {
            process.stdout.write(`mark ${step.mark}\n`);
            await goAhead();
        } else if (step.expect !== undefined) {
            await waitFor(() => inbox.length > 0 || closed !== null, `${name}: ${JSON.stringify(step.expect)}`);
            if (inbox.length === 0)
                throw new Error(`${name}: the connection closed (${closed}) instead`);
            const message = inbox.shift();
            const problem = mismatch(message, step.expect, step.exact === true);
            if (problem)
                throw new Error(`${name}: ${problem} in ${JSON.stringify(message)}`);
            process.stdout.write(`ok ${name}\n`);
        } else if (step.expectClosed !== undefined) {
            await waitFor(() => closed !== null, `${name}: the close`);
            if (closed !== step.expectClosed)
                throw new Error(`${name}: closed with ${closed}, expected ${step.expectClosed}`);
            process.stdout.write(`ok ${name}\n`);
            return;
        } else if (step.expectQuiet !== undefined) {
            if (inbox.length > 0)
                throw new Error(`${name}: unexpected ${JSON.stringify(inbox[0])}`);
            process.stdout.write(`ok ${name}\n`);
        } else {
            throw new Error(`${name}: unknown step`);
        }
    }
    if (inbox.length > 0)
        throw new Error(`unexpected message at the end: ${JSON.stringify(inbox[0])}`);
    socket.close(1000);
    // The peer stays until the server has answered the close: by then the server has handled
    // everything sent before, while it could still see who sent it.
    await waitFor(() => closed !== null, 'the close handshake');
}

run().then(() => finish(true), (error) => finish(false, error.message));
