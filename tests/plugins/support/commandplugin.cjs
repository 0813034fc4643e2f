// A plugin for the tests of the assembled window, on the `ws` package. It registers with the
// arguments it was started with, logs every event it hears ("heard {event, payload, context}", the
// context where the event names one; to the program and on its own output) and, on each key-down,
// sends the messages of the next entry of "steps" in the behaviour.json of its folder. Texts in a
// message: "$context" is the pressed key's context, "$file:NAME" the path of the file NAME of the
// plugin's folder, "$data:NAME" that file as a data URI. With "reportDevices" it also logs the
// keypad ids its start-up information lists ("devices [ids]") and the "device" of every event that
// names one ("device {event, context, device, model}", the model from "deviceInfo" where the event
// has one), and writes its process id to "plugin.pid" in its folder, so a test can end it as a
// plugin that dies ends. With "keepsShown" it keeps the actions it heard appear, as plugin
// libraries do, forgets them when they disappear and logs the list ("shown [contexts]") after
// each change; a keyDown of an action it keeps is logged "counted CONTEXT", of any other
// "dropped CONTEXT".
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
        // No behaviour file: it only listens.
    }
    const steps = behaviour.steps ?? [];
    let next = 0;
    const shown = new Set();
    const socket = new WebSocket(`ws://127.0.0.1:${argument('-port')}`);
    const send = (message) => socket.send(JSON.stringify(message));
    const fill = (value, context) => {
        if (typeof value === 'string') {
            if (value === '$context')
                return context;
            if (value.startsWith('$file:'))
                return path.join(folder, value.slice(6));
            if (value.startsWith('$data:')) {
                const name = value.slice(6);
                const type = name.endsWith('.gif') ? 'image/gif' : 'image/png';
                return `data:${type};base64,${fs.readFileSync(path.join(folder, name)).toString('base64')}`;
            }
            return value;
        }
        if (Array.isArray(value))
            return value.map((item) => fill(item, context));
        if (value && typeof value === 'object')
            return Object.fromEntries(Object.entries(value).map(([key, item]) => [key, fill(item, context)]));
        return value;
    };
    if (behaviour.reportDevices)
        fs.writeFileSync(path.join(folder, 'plugin.pid'), String(process.pid));
    socket.on('open', () => {
        send({ event: argument('-registerEvent'), uuid: argument('-pluginUUID') });
        if (behaviour.reportDevices) {
            let info = {};
            try {
                info = JSON.parse(argument('-info') ?? '{}');
            } catch (error) {
                // Unreadable start-up information lists no keypads.
            }
            const ids = (info.devices ?? []).map((device) => device.id);
            send({ event: 'logMessage', payload: { message: `devices ${JSON.stringify(ids)}` } });
        }
    });
    socket.on('message', (data) => {
        const message = JSON.parse(data.toString());
        const heard = { event: message.event, payload: message.payload ?? null };
        if (typeof message.context === 'string')
            heard.context = message.context;
        const line = `heard ${JSON.stringify(heard)}`;
        send({ event: 'logMessage', payload: { message: line } });
        console.log(line);
        if (behaviour.reportDevices && typeof message.device === 'string') {
            const named = {
                event: message.event,
                context: message.context ?? '',
                device: message.device,
                model: message.deviceInfo?.name ?? '',
            };
            const device = `device ${JSON.stringify(named)}`;
            send({ event: 'logMessage', payload: { message: device } });
        }
        if (behaviour.keepsShown && typeof message.context === 'string') {
            const log = (text) => send({ event: 'logMessage', payload: { message: text } });
            if (message.event === 'willAppear' || message.event === 'willDisappear') {
                if (message.event === 'willAppear')
                    shown.add(message.context);
                else
                    shown.delete(message.context);
                log(`shown ${JSON.stringify([...shown].sort())}`);
            } else if (message.event === 'keyDown') {
                log(`${shown.has(message.context) ? 'counted' : 'dropped'} ${message.context}`);
            }
        }
        if (message.event === 'keyDown' && next < steps.length)
            steps[next++].forEach((step) => send(fill(step, message.context)));
    });
    socket.on('close', () => process.exit(0));
    socket.on('error', () => process.exit(1));
}

module.exports = run;
