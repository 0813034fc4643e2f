// The store page: talks to the application over its local socket. The application confirms,
// downloads and installs; the page lists what the store service offers and what is installed.
'use strict';

let socket = null;
let registration = null;
// Where the application's server listens, as it last said; a closed connection is opened again.
let address = null;
let reconnectTimer = null;
const progress = {};
// Why downloads and installs were refused, and what an install became, shown until the user puts
// them away.
const notices = [];
// The page's words; the application sends them in the interface language with its greeting.
let texts = { connected: 'Connected', disconnected: 'Disconnected', install: 'Install', uninstall: 'Uninstall',
              installed: 'Installed', builtIn: 'built in', plugins: 'plugin', icons: 'icon pack', scenes: 'scene',
              sounds: 'sound', music: 'music', done: 'Done', failed: 'Failed', dismiss: 'OK',
              notConfigured: 'No address is set up for the store service.', noAnswer: 'The store service does not answer.',
              nothingOffered: 'The store offers nothing at the moment.', nothingInstalled: 'Nothing is installed yet.' };

function kindName(kind) { return texts[kind] || kind; }

function applyTexts(given) {
    texts = Object.assign(texts, given || {});
    for (const [id, key] of [['heading', 'heading'], ['availableHeading', 'available'], ['installedHeading', 'installed']]) {
        const element = document.getElementById(id);
        if (element && texts[key]) element.textContent = texts[key];
    }
    if (texts.heading) document.title = texts.heading;
}

// The window's fonts and language, so that the page reads like the rest of the program.
function applyLook(families, language) {
    if (families && families.length)
        document.body.style.fontFamily = families.map((family) => '"' + family.replace(/"/g, '') + '"').join(', ')
                                         + ', sans-serif';
    if (language) document.documentElement.lang = language.replace('_', '-');
}

function emptyRow(text) {
    const row = document.createElement('li');
    row.className = 'empty';
    row.textContent = text;
    return row;
}

function send(module, event, payload) {
    if (socket && socket.readyState === WebSocket.OPEN)
        socket.send(JSON.stringify({ kexoraStoreModule: module, kexoraStoreEvent: event, payload: payload || {} }));
}

function setStatus(text) { document.getElementById('status').textContent = text; }
function setNotice(text) { document.getElementById('notice').textContent = text || ''; }

function showNotices() {
    const list = document.getElementById('notices');
    list.textContent = '';
    notices.forEach((notice, index) => {
        const row = document.createElement('li');
        if (notice.refused) row.className = 'refused';
        const said = document.createElement('span');
        said.className = 'title';
        said.textContent = notice.text;
        const seen = document.createElement('button');
        seen.textContent = texts.dismiss;
        seen.onclick = () => { notices.splice(index, 1); showNotices(); };
        row.append(said, seen);
        list.append(row);
    });
}

function note(title, message, refused) {
    notices.push({ text: title + ': ' + message, refused: refused });
    showNotices();
}

// Called by the application once the page has loaded and its server listens, and again should
// the server's port change.
function connectSocket(port, token) {
    address = { port: port, token: token };
    clearTimeout(reconnectTimer);
    if (socket) {
        const old = socket;
        socket = null;
        old.close();
    }
    const opened = new WebSocket('ws://127.0.0.1:' + port + '/?token=' + encodeURIComponent(token || ''));
    socket = opened;
    opened.onopen = () => { setStatus(texts.connected); send('store', 'registerIndex'); };
    opened.onclose = () => {
        if (socket !== opened)
            return;
        setStatus(texts.disconnected);
        reconnectTimer = setTimeout(() => { if (socket === opened) connectSocket(address.port, address.token); }, 1000);
    };
    opened.onmessage = (message) => {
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
    title.textContent = item.title + ' (' + kindName(item.kind) + ')';
    const state = document.createElement('span');
    state.className = 'progress';
    progress[item.title] = state;
    row.append(title, state);
    if (item.installed) {
        state.textContent = texts.installed;
        return row;
    }
    const install = document.createElement('button');
    install.textContent = texts.install;
    install.onclick = () => send(item.kind, installEvent[item.kind] || 'requestInstallPlugin',
                                 { url: item.url, title: item.title, sha256: item.sha256 || '' });
    row.append(install);
    return row;
}

// What is installed, one row each, as the application lists it: what the store installed (with
// its uninstall button), then the built-in plugins and icon packs and the ones added by hand.
function showInstalled(installed) {
    const list = document.getElementById('installed');
    list.textContent = '';
    for (const item of installed || []) {
        const row = document.createElement('li');
        const title = document.createElement('span');
        title.className = 'title';
        title.textContent = item.title + ' (' + kindName(item.kind) + (item.builtIn ? ', ' + texts.builtIn : '') + ')';
        row.append(title);
        if (item.fromStore && (item.kind === 'plugins' || item.kind === 'icons')) {
            const remove = document.createElement('button');
            remove.textContent = texts.uninstall;
            remove.onclick = () => send(item.kind, item.kind === 'plugins' ? 'requestUninstallPlugin' : 'requestUninstallIconPack',
                                        { url: item.url, title: item.title });
            row.append(remove);
        }
        list.append(row);
    }
    if (!list.children.length)
        list.append(emptyRow(texts.nothingInstalled));
}

function loadCatalogue(service) {
    const list = document.getElementById('items');
    list.textContent = '';
    if (!service) {
        setNotice(texts.notConfigured);
        list.append(emptyRow(texts.nothingOffered));
        return;
    }
    // The program asks the configured service on the page's behalf.
    send('store', 'requestCatalogue');
}

function showCatalogue(items) {
    const list = document.getElementById('items');
    list.textContent = '';
    setNotice('');
    for (const item of items || []) list.append(itemRow(item));
    if (!list.children.length) list.append(emptyRow(texts.nothingOffered));
}

function handle(module, event, payload) {
    if (event === 'hello') {
        registration = payload;
        applyTexts(payload.texts);
        applyLook(payload.fontFamilies, payload.language);
        showNotices();
        setStatus(texts.connected);
        showInstalled(payload.installedContent);
        loadCatalogue(payload.storeServiceUrl);
    } else if (event === 'catalogue') {
        showCatalogue(payload.items);
    } else if (event === 'catalogueFailed') {
        const list = document.getElementById('items');
        list.textContent = '';
        setNotice(texts.noAnswer);
        list.append(emptyRow(texts.nothingOffered));
    } else if (event === 'updateDownloadProgress') {
        if (progress[payload.title]) progress[payload.title].textContent = payload.downloadProgress + '%';
    } else if (event === 'downloadCompleted' || event === 'downloadFailed' || event === 'installFailed') {
        if (progress[payload.title])
            progress[payload.title].textContent = event === 'downloadCompleted' ? texts.done : texts.failed;
        if (event !== 'downloadCompleted') note(payload.title, payload.message || texts.failed, true);
        send('store', 'registerIndex');
    } else if (event === 'installed' || event === 'uninstall' || event.startsWith('confirmUninstall')) {
        if (payload.message) note(payload.title, payload.message, false);
        send('store', 'registerIndex');
    }
}
