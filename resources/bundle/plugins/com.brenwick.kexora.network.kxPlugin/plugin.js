// The UDP message action: on every key press it sends the bytes of the action's "networkPacket"
// (hexadecimal pairs such as "01 0a FF") to the "networkIP" and "networkPort" the user entered,
// and to nothing else. The key shows a check mark when the packet left and an alert when the
// settings cannot be used.
//
// Started by the application with -port, -pluginUUID, -registerEvent and -info; it talks to the
// application's plugin server on 127.0.0.1 over a WebSocket. Node.js has no WebSocket client
// built in on every version we run on, so the few parts of the protocol needed here (client
// handshake, masked text frames, ping and close) are written out below.
'use strict';

const crypto = require('node:crypto');
const dgram = require('node:dgram');
const net = require('node:net');

function argument(name) {
    const index = process.argv.indexOf(name);
    return index >= 0 ? process.argv[index + 1] : undefined;
}

// ---- The settings ---------------------------------------------------------------------------

const IPV4 = /^(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)$/;

// The packet of the settings, or an error text.
function packetFrom(settings) {
    const address = String(settings.networkIP ?? '').trim();
    const portText = String(settings.networkPort ?? '').trim();
    const data = String(settings.networkPacket ?? '');
    if (!IPV4.test(address))
        return { error: `not an IPv4 address: "${address}"` };
    if (!/^[0-9]+$/.test(portText) || Number(portText) < 1 || Number(portText) > 65535)
        return { error: `not a port: "${portText}"` };
    const digits = data.replace(/\s+/g, '');
    if (!/^[0-9a-fA-F]*$/.test(digits))
        return { error: 'the data holds characters that are not hexadecimal digits' };
    if (digits.length === 0)
        return { error: 'no data to send' };
    // A last digit without its pair is a byte of its own ("1" is 0x01).
    const bytes = [];
    for (let i = 0; i < digits.length; i += 2)
        bytes.push(parseInt(digits.slice(i, i + 2), 16));
    return { address, port: Number(portText), bytes: Buffer.from(bytes) };
}

function sendPacket(packet, done) {
    const socket = dgram.createSocket('udp4');
    socket.send(packet.bytes, packet.port, packet.address, (error) => {
        socket.close();
        done(error);
    });
}

// ---- A small WebSocket client ---------------------------------------------------------------

function connect(port, onOpen, onText, onClose) {
    const key = crypto.randomBytes(16).toString('base64');
    const expected = crypto.createHash('sha1').update(key + '258EAFA5-E914-47DA-95CA-C5AB0DC85B11').digest('base64');
    const socket = net.connect({ host: '127.0.0.1', port });
    let buffer = Buffer.alloc(0);
    let open = false;
    let fragments = [];

    const frame = (opcode, payload) => {
        const mask = crypto.randomBytes(4);
        let header;
        if (payload.length < 126) {
            header = Buffer.from([0x80 | opcode, 0x80 | payload.length]);
        } else if (payload.length < 65536) {
            header = Buffer.alloc(4);
            header[0] = 0x80 | opcode;
            header[1] = 0x80 | 126;
            header.writeUInt16BE(payload.length, 2);
        } else {
            header = Buffer.alloc(10);
            header[0] = 0x80 | opcode;
            header[1] = 0x80 | 127;
            header.writeBigUInt64BE(BigInt(payload.length), 2);
        }
        const masked = Buffer.alloc(payload.length);
        for (let i = 0; i < payload.length; ++i)
            masked[i] = payload[i] ^ mask[i % 4];
        socket.write(Buffer.concat([header, mask, masked]));
    };
    const sendText = (text) => frame(0x1, Buffer.from(text, 'utf8'));

    socket.on('connect', () => {
        socket.write(
            'GET / HTTP/1.1\r\n' +
            `Host: 127.0.0.1:${port}\r\n` +
            'Upgrade: websocket\r\n' +
            'Connection: Upgrade\r\n' +
            `Sec-WebSocket-Key: ${key}\r\n` +
            'Sec-WebSocket-Version: 13\r\n\r\n');
    });
    socket.on('data', (chunk) => {
        buffer = Buffer.concat([buffer, chunk]);
        if (!open) {
            const end = buffer.indexOf('\r\n\r\n');
            if (end < 0)
                return;
            const head = buffer.slice(0, end).toString('latin1');
            buffer = buffer.slice(end + 4);
            const accept = /\r\nsec-websocket-accept:\s*(\S+)/i.exec(head);
            if (!/^HTTP\/1\.1 101/.test(head) || !accept || accept[1] !== expected) {
                socket.destroy();
                return;
            }
            open = true;
            onOpen(sendText);
        }
        while (buffer.length >= 2) {
            const fin = (buffer[0] & 0x80) !== 0;
            const opcode = buffer[0] & 0x0f;
            let length = buffer[1] & 0x7f;
            let offset = 2;
            if (length === 126) {
                if (buffer.length < 4)
                    return;
                length = buffer.readUInt16BE(2);
                offset = 4;
            } else if (length === 127) {
                if (buffer.length < 10)
                    return;
                length = Number(buffer.readBigUInt64BE(2));
                offset = 10;
            }
            if (buffer.length < offset + length)
                return;
            const payload = buffer.slice(offset, offset + length);
            buffer = buffer.slice(offset + length);
            if (opcode === 0x8) {
                frame(0x8, Buffer.alloc(0));
                socket.end();
                return;
            }
            if (opcode === 0x9) {
                frame(0xA, payload);
                continue;
            }
            if (opcode === 0x1 || opcode === 0x0) {
                fragments.push(payload);
                if (fin) {
                    onText(Buffer.concat(fragments).toString('utf8'));
                    fragments = [];
                }
            }
        }
    });
    socket.on('close', onClose);
    socket.on('error', () => socket.destroy());
}

// ---- The plugin -----------------------------------------------------------------------------

function main() {
    const port = Number(argument('-port'));
    const uuid = argument('-pluginUUID');
    const registerEvent = argument('-registerEvent');
    if (!port || !uuid || !registerEvent) {
        process.stderr.write('usage: plugin.js -port <port> -pluginUUID <uuid> -registerEvent <event> -info <json>\n');
        process.exit(2);
    }
    let send = null;
    const message = (object) => send && send(JSON.stringify(object));
    const log = (text) => message({ event: 'logMessage', payload: { message: `UDP message: ${text}` } });

    connect(port, (sendText) => {
        send = sendText;
        message({ event: registerEvent, uuid });
    }, (text) => {
        let event;
        try {
            event = JSON.parse(text);
        } catch (error) {
            return;
        }
        if (event.event !== 'keyDown' || event.action !== 'com.brenwick.kexora.network.udp')
            return;
        const settings = (event.payload && event.payload.settings) || {};
        const packet = packetFrom(settings);
        if (packet.error) {
            log(packet.error);
            message({ event: 'showAlert', context: event.context });
            return;
        }
        sendPacket(packet, (error) => {
            if (error) {
                log(`sending to ${packet.address}:${packet.port} failed: ${error.message}`);
                message({ event: 'showAlert', context: event.context });
            } else {
                message({ event: 'showOk', context: event.context });
            }
        });
    }, () => process.exit(0));
}

if (require.main === module)
    main();
else
    module.exports = { packetFrom };
