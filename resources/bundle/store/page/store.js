// The store page: talks to the application over its local socket. The application confirms,
// downloads and installs; the page lists what the store service offers and what is installed.
'use strict';

let socket = null;
let registration = null;
const progress = {};

function send(module, event, payload) {
    if (socket && socket.readyState === WebSocket.OPEN)
        socket.send(JSON.stringify({ kexoraStoreModule: module, kexoraStoreEvent: event, payload: payload || {} }));
}

function setStatus(text) { document.getElementById('status').textContent = text; }
function setNotice(text) { document.getElementById('notice').textContent = text || ''; }

// Called by the application when the page has loaded.
function connectSocket(port, token) {
    if (socket)
        socket.close();
    socket = new WebSocket('ws://127.0.0.1:' + port + '/?token=' + encodeURIComponent(token || ''));
    socket.onopen = () => { setStatus('Connected'); send('store', 'registerIndex'); };
    socket.onclose = () => setStatus('Disconnected');
    socket.onmessage = (message) => {
        let data;
        try { data = JSON.parse(message.data); } catch (e) { return; }
        handle(data.kexoraStoreModule, data.kexoraStoreEvent, data.payload || {});
    };
}

const installEvent = { plugins: 'requestInstallPlugin', icons: 'requestInstallIconPack',
                       scenes: 'requestInstallScenes', sounds: 'requestDownloadAudio', music: 'requestDownloadAudio' };

function itemRow(item) {
    const row = document.createElement('li');
    const title = document.createElement('span');
    title.className = 'title';
    title.textContent = item.title + ' (' + item.kind + ')';
    const state = document.createElement('span');
    state.className = 'progress';
    progress[item.title] = state;
    const install = document.createElement('button');
    install.textContent = 'Install';
    install.onclick = () => send(item.kind, installEvent[item.kind] || 'requestInstallPlugin',
                                 { url: item.url, title: item.title, sha256: item.sha256 || '' });
    row.append(title, state, install);
    return row;
}

function showInstalled(cacheText) {
    const list = document.getElementById('installed');
    list.textContent = '';
    let cache = {};
    try { cache = cacheText ? JSON.parse(cacheText) : {}; } catch (e) { cache = {}; }
    for (const kind of ['plugins', 'icons', 'music', 'sounds']) {
        for (const record of cache[kind] || []) {
            const row = document.createElement('li');
            const title = document.createElement('span');
            title.className = 'title';
            title.textContent = (record.title || record.fileName) + ' (' + kind + ')';
            row.append(title);
            if (kind === 'plugins' || kind === 'icons') {
                const remove = document.createElement('button');
                remove.textContent = 'Uninstall';
                remove.onclick = () => send(kind, kind === 'plugins' ? 'requestUninstallPlugin' : 'requestUninstallIconPack',
                                            { url: record.serverFile || record.fileName, title: record.title });
                row.append(remove);
            }
            list.append(row);
        }
    }
}

function loadCatalogue(service) {
    const list = document.getElementById('items');
    list.textContent = '';
    if (!service) {
        setNotice('The store service is not configured (setting StoreService/BaseUrl).');
        return;
    }
    fetch(service + '/store/items.json')
        .then((reply) => reply.json())
        .then((items) => { setNotice(''); for (const item of items) list.append(itemRow(item)); })
        .catch(() => setNotice('The store service does not answer.'));
}

function handle(module, event, payload) {
    if (event === 'hello') {
        registration = payload;
        showInstalled(payload.kexoraStoreCacheData);
        loadCatalogue(payload.storeServiceUrl);
    } else if (event === 'updateDownloadProgress') {
        if (progress[payload.title]) progress[payload.title].textContent = payload.downloadProgress + '%';
    } else if (event === 'downloadCompleted' || event === 'downloadFailed' || event === 'installFailed') {
        if (progress[payload.title])
            progress[payload.title].textContent = event === 'downloadCompleted' ? 'Done' : 'Failed';
        if (event !== 'downloadCompleted') setNotice(payload.title + ': ' + (payload.message || 'failed'));
        send('store', 'registerIndex');
    } else if (event === 'uninstall' || event.startsWith('confirmUninstall')) {
        send('store', 'registerIndex');
    }
}
