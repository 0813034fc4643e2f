// A real obs-websocket 5 client (obs-websocket-js) run against a server given by port.
// Usage: node obsjsclient.mjs <port> <password> <scenario>
// Prints one JSON line per step and ends with "verdict pass" or "verdict fail: <why>".
// The JSON flavour of the protocol, the one our client speaks.
import OBSWebSocket from 'obs-websocket-js/json';

const [port, password, scenario] = process.argv.slice(2);
const obs = new OBSWebSocket();
const url = `ws://127.0.0.1:${port}`;
const log = (what, data) => console.log(JSON.stringify({ what, data }));
const fail = (why) => { console.log(`verdict fail: ${why}`); process.exit(1); };
const waitFor = (event, test, ms = 30000) => new Promise((resolve, reject) => {
  const timer = setTimeout(() => reject(new Error(`no ${event}`)), ms);
  const handler = (data) => {
    if (!test(data)) return;
    clearTimeout(timer);
    obs.off(event, handler);
    resolve(data);
  };
  obs.on(event, handler);
});

async function session() {
  const identified = await obs.connect(url, password || undefined);
  log('identified', identified);
  if (identified.negotiatedRpcVersion !== 1) fail('rpc version');
  const version = await obs.call('GetVersion');
  log('version', version);
  if (!version.obsWebSocketVersion.startsWith('5.')) fail('version');
  const scenes = await obs.call('GetSceneList');
  log('scenes', scenes);
  if (!scenes.scenes.some((s) => s.sceneName === 'Interview')) fail('scene list');

  const started = waitFor('RecordStateChanged', (e) => e.outputState === 'OBS_WEBSOCKET_OUTPUT_STARTED');
  const toggled = await obs.call('ToggleRecord');
  log('toggle', toggled);
  log('event', await started);

  const switched = waitFor('CurrentProgramSceneChanged', (e) => e.sceneName === 'Interview');
  await obs.call('SetCurrentProgramScene', { sceneName: 'Interview' });
  log('event', await switched);

  try {
    await obs.call('GetSceneItemList', { sceneName: 'Nowhere' });
    fail('a missing scene was accepted');
  } catch (error) {
    log('refused', { code: error.code, message: error.message });
    if (error.code !== 600) fail(`refusal code ${error.code}`);
  }
  await obs.disconnect();
}

async function wrongPassword() {
  try {
    await obs.connect(url, password);
    fail('identified with a wrong password');
  } catch (error) {
    log('refused', { code: error.code, message: error.message });
    if (error.code !== 4009) fail(`close code ${error.code}`);
  }
}

try {
  if (scenario === 'session') await session();
  else if (scenario === 'wrongpassword') await wrongPassword();
  else fail(`unknown scenario ${scenario}`);
  console.log('verdict pass');
  process.exit(0);
} catch (error) {
  fail(error && error.message ? error.message : String(error));
}
