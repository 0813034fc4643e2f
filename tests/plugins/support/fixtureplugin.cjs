// A plugin for the tests, on the `ws` package: it registers with the arguments it was started
// with, reports what it received as a log message ("launch-report {...}"), and answers as the
// behaviour.json of its folder says:
//   {"kind": "...", "title": "...", "titleContext": "...", "crashAfterRegister": true,
//    "connectDelayMs": n, "neverConnect": true, "spawnChild": true}
// It prints "plugin <pid>" first; with spawnChild it starts a long-sleeping program of its own
// (printing "child <pid>"), with neverConnect it only waits, and with crashAfterRegister it
// kills itself once the application took its registration.
// It titles each action that appears, and the action named by titleContext as soon as it hears
// of a connected device.
// Used as a module by script plugins (require(...)(folder)) and run directly by program
// plugins, whose working directory is a sub-folder of the plugin.
'use strict';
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
        // No behaviour file: the defaults.
    }
    const port = argument('-port');
    const uuid = argument('-pluginUUID');
    const registerEvent = argument('-registerEvent');
    const info = argument('-info');
    let parsed = null;
    try {
        parsed = JSON.parse(info);
    } catch (error) {
        parsed = null;
    }
    console.log(`plugin ${process.pid}`);
    if (behaviour.spawnChild) {
        const child = require('node:child_process').spawn('sleep', ['600'], { stdio: 'ignore' });
        console.log(`child ${child.pid}`);
    }
    if (behaviour.neverConnect) {
        setInterval(() => {}, 60000);
        return;
    }
    setTimeout(() => connect(behaviour, port, uuid, registerEvent, parsed), behaviour.connectDelayMs ?? 0);
}

function connect(behaviour, port, uuid, registerEvent, parsed) {
    const socket = new WebSocket(`ws://127.0.0.1:${port}`);
    const send = (message) => socket.send(JSON.stringify(message));
    socket.on('open', () => {
        send({ event: registerEvent, uuid });
        const report = {
            kind: behaviour.kind ?? 'script',
            cwd: process.cwd(),
            argv: process.argv.slice(2),
            infoParsed: parsed !== null,
            version: parsed && parsed.plugin ? parsed.plugin.version : null,
            platform: parsed && parsed.application ? parsed.application.platform : null,
        };
        send({ event: 'logMessage', payload: { message: `launch-report ${JSON.stringify(report)}` } });
        if (behaviour.crashAfterRegister) {
            // The application reads a connection's frames in order: its answer to a ping sent
            // after the registration says the registration was taken, however slow it runs.
            socket.once('pong', () => process.kill(process.pid, 'SIGKILL'));
            socket.ping();
        }
    });
    socket.on('message', (data) => {
        const message = JSON.parse(data.toString());
        if (message.event === 'willAppear')
            send({ event: 'setTitle', context: message.context, payload: { title: behaviour.title ?? 'Launched' } });
        else if (message.event === 'deviceDidConnect' && behaviour.titleContext)
            send({ event: 'setTitle', context: behaviour.titleContext, payload: { title: behaviour.title ?? 'Launched' } });
        else if (message.event === 'keyDown')
            send({ event: 'setTitle', context: message.context, payload: { title: 'Pressed' } });
        else if (message.event === 'systemDidWakeUp')
            send({ event: 'logMessage', payload: { message: 'woke' } });
    });
    socket.on('close', () => process.exit(0));
    socket.on('error', () => process.exit(1));
}

module.exports = run;
if (require.main === module)
    run(path.resolve(process.cwd(), '..'));
