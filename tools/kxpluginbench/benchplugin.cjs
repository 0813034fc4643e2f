// The Node plugin of kxpluginbench, on the `ws` package: it registers with the arguments it was
// started with, titles its action once a device is connected (behaviour.json of its folder gives
// the title and the context), and tells the benchmark over UDP (port KX_BENCH_REPORT_PORT) the
// moment each keyDown arrived, on the monotonic clock the benchmark reads too.
'use strict';
const dgram = require('node:dgram');
const fs = require('node:fs');
const path = require('node:path');
const WebSocket = require('ws');

function argument(name) {
    const index = process.argv.indexOf(name);
    return index >= 0 ? process.argv[index + 1] : undefined;
}

function run(folder) {
    let behaviour = {};
    try {
        behaviour = JSON.parse(fs.readFileSync(path.join(folder, 'behaviour.json'), 'utf8'));
    } catch (error) {
        // No behaviour file: nothing is titled.
    }
    const reportPort = Number(process.env.KX_BENCH_REPORT_PORT || 0);
    const reports = dgram.createSocket('udp4');
    const socket = new WebSocket(`ws://127.0.0.1:${argument('-port')}`);
    const send = (message) => socket.send(JSON.stringify(message));
    socket.on('open', () => send({ event: argument('-registerEvent'), uuid: argument('-pluginUUID') }));
    socket.on('message', (data) => {
        const message = JSON.parse(data.toString());
        if (message.event === 'keyDown' && reportPort > 0) {
            const at = process.hrtime.bigint();
            reports.send(`keyDown ${message.context} ${at}`, reportPort, '127.0.0.1');
        } else if (message.event === 'deviceDidConnect' && behaviour.titleContext) {
            send({ event: 'setTitle', context: behaviour.titleContext, payload: { title: behaviour.title ?? 'Launched' } });
        }
    });
    socket.on('close', () => process.exit(0));
    socket.on('error', () => process.exit(1));
}

module.exports = run;
