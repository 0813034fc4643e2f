// The Node plugin of kxpluginbench, on the `ws` package: it registers with the arguments it was
// started with, titles its action once a device is connected (behaviour.json of its folder gives
// the title and the context), and tells the benchmark over UDP (port KX_BENCH_REPORT_PORT) the
// moment each keyDown arrived (before the plugin parses it), on the monotonic clock the benchmark
// reads too. Asked over UDP
// ("title <text>" to the port it reported with "ready <port> <folder>"), it sends setTitle for its
// titled action and reports "sent <text> <when>" just before the message leaves. Asked with
// "ping <text> <port>", it sends the same message over a WebSocket of its own to the benchmark's
// server on that port (opened on the first ask) and reports "pinged <text> <when>"; a keyDown
// that server sends back is reported as the application's are.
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
    const report = (text) => {
        if (reportPort > 0)
            reports.send(text, reportPort, '127.0.0.1');
    };
    const floors = new Map();
    const titleMessage = (title) => JSON.stringify({ event: 'setTitle', context: behaviour.titleContext, payload: { title } });
    reports.on('message', (data) => {
        const words = data.toString().split(' ');
        if (words[0] === 'ping') {
            const port = Number(words[2]);
            let floor = floors.get(port);
            if (!floor) {
                floor = new WebSocket(`ws://127.0.0.1:${port}`);
                floors.set(port, floor);
                // The benchmark's bare keyDown, told as the application's is.
                floor.on('message', (data) => {
                    const at = process.hrtime.bigint();
                    const message = JSON.parse(data.toString());
                    if (message.event === 'keyDown')
                        report(`keyDown ${message.context} ${at}`);
                });
            }
            const ping = () => {
                const at = process.hrtime.bigint();
                floor.send(titleMessage(words[1]));
                report(`pinged ${words[1]} ${at}`);
            };
            if (floor.readyState === WebSocket.OPEN)
                ping();
            else
                floor.once('open', ping);
            return;
        }
        if (words[0] !== 'title' || !behaviour.titleContext || socket.readyState !== WebSocket.OPEN)
            return;
        const message = titleMessage(words[1]);
        const at = process.hrtime.bigint();
        socket.send(message);
        report(`sent ${words[1]} ${at}`);
    });
    socket.on('open', () => {
        send({ event: argument('-registerEvent'), uuid: argument('-pluginUUID') });
        reports.bind(0, '127.0.0.1', () => report(`ready ${reports.address().port} ${folder}`));
    });
    socket.on('message', (data) => {
        // The moment the message is here, before this plugin's own reading of it.
        const at = process.hrtime.bigint();
        const message = JSON.parse(data.toString());
        if (message.event === 'keyDown' && reportPort > 0) {
            report(`keyDown ${message.context} ${at}`);
        } else if (message.event === 'deviceDidConnect' && behaviour.titleContext) {
            send({ event: 'setTitle', context: behaviour.titleContext, payload: { title: behaviour.title ?? 'Launched' } });
        }
    });
    socket.on('close', () => process.exit(0));
    socket.on('error', () => process.exit(1));
}

module.exports = run;
