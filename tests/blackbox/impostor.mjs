// A local program that is not the plugin: it reads a running plugin's port and registration
// UUID from that process's command line (any process of the machine can read it) and tries to
// register in the plugin's place before the plugin does. A second connection says nothing at all.
//   node impostor.mjs <application pid> <text of the plugin's command line>
// Prints one JSON line: {"closeCode": n, "messages": n, "silentCloseCode": n, "silentMs": n}.
import { readdirSync, readFileSync } from 'node:fs';
import WebSocket from 'ws';

const application = process.argv[2];
const named = process.argv[3];

function pluginArguments() {
    for (const entry of readdirSync('/proc')) {
        if (!/^\d+$/.test(entry))
            continue;
        try {
            const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
            const parent = stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1];
            if (parent !== application)
                continue;
            const argv = readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0');
            const at = argv.indexOf('-pluginUUID');
            if (at >= 0 && argv.some((argument) => argument.includes(named)))
                return { port: argv[argv.indexOf('-port') + 1], uuid: argv[at + 1] };
        } catch (error) {
            // The process ended meanwhile.
        }
    }
    return null;
}

async function waitForPlugin() {
    for (let i = 0; i < 300; ++i) {
        const found = pluginArguments();
        if (found)
            return found;
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error('no plugin process found');
}

function impersonate({ port, uuid }) {
    return new Promise((resolve) => {
        const socket = new WebSocket(`ws://127.0.0.1:${port}`);
        let messages = 0;
        socket.on('open', () => socket.send(JSON.stringify({ event: 'registerPlugin', uuid })));
        socket.on('message', () => ++messages);
        socket.on('close', (code) => resolve({ closeCode: code, messages }));
        socket.on('error', () => {});
        // Still connected after this long: it has taken the plugin's place.
        setTimeout(() => resolve({ closeCode: 0, messages }), 15000);
    });
}

function keepSilent({ port }) {
    return new Promise((resolve) => {
        const started = Date.now();
        const socket = new WebSocket(`ws://127.0.0.1:${port}`);
        socket.on('close', (code) => resolve({ silentCloseCode: code, silentMs: Date.now() - started }));
        socket.on('error', () => {});
        setTimeout(() => resolve({ silentCloseCode: 0, silentMs: Date.now() - started }), 15000);
    });
}

const found = await waitForPlugin();
const [taken, silent] = await Promise.all([impersonate(found), keepSilent(found)]);
process.stdout.write(`${JSON.stringify({ ...taken, ...silent })}\n`);
process.exit(0);
