// A real MCP client (the MCP SDK's Client over its SSE transport) run against a server.
// Usage: node mcpclient.mjs <port> <token or "-" for none> [contexts to run...]
// Prints one JSON line per step: {"what": ..., "data": ...}; a refused connection prints
// {"what":"refused", ...} and exits with 2.
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { SSEClientTransport } from '@modelcontextprotocol/sdk/client/sse.js';

const [port, token, ...contexts] = process.argv.slice(2);
const log = (what, data) => console.log(JSON.stringify({ what, data }));
const headers = token === '-' ? {} : { Authorization: `Bearer ${token}` };
const transport = new SSEClientTransport(new URL(`http://127.0.0.1:${port}/sse`), {
  requestInit: { headers },
  eventSourceInit: {
    fetch: (url, init) => fetch(url, { ...init, headers: { ...(init?.headers ?? {}), ...headers } }),
  },
});
const client = new Client({ name: 'kexora-test', version: '1.0.0' });
try {
  await client.connect(transport);
} catch (error) {
  log('refused', String(error?.message ?? error));
  process.exit(2);
}
log('server', { info: client.getServerVersion(), capabilities: client.getServerCapabilities() });
const tools = await client.listTools();
log('tools', tools.tools.map((tool) => ({ name: tool.name, schema: tool.inputSchema })));
const listed = await client.callTool({ name: 'get_kexora_tool', arguments: {} });
log('list', listed);
for (const context of contexts) {
  const ran = await client.callTool({ name: 'use_kexora_tool', arguments: { context } });
  log('run', ran);
}
const missing = await client.callTool({ name: 'use_kexora_tool', arguments: {} }).catch((e) => ({ thrown: String(e) }));
log('missing', missing);
await client.close();
process.exit(0);
