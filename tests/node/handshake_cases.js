// The npm package ws and node's HTTP client against the server role of our WebSocket with the
// expected path "/position". One JSON line per case; the test holds the expected answers.
'use strict';

const { report, limitTime, wsCase, httpCase } = require('./common');

const port = Number(process.argv[2]);
const base = `ws://127.0.0.1:${port}`;
const upgrade = {
  Upgrade: 'websocket',
  Connection: 'Upgrade',
  'Sec-WebSocket-Version': '13',
  'Sec-WebSocket-Key': 'dGhlIHNhbXBsZSBub25jZQ==',
};

function without(headers, name) {
  const copy = { ...headers };
  delete copy[name];
  return copy;
}

const cases = [
  ['post', () => httpCase(port, '/position', 'POST', upgrade)],
  ['no upgrade', () => httpCase(port, '/position', 'GET', without(upgrade, 'Upgrade'))],
  ['connection keep-alive', () => httpCase(port, '/position', 'GET', { ...upgrade, Connection: 'keep-alive' })],
  ['version 8', () => wsCase(`${base}/position`, { protocolVersion: 8 })],
  ['short key', () => httpCase(port, '/position', 'GET', { ...upgrade, 'Sec-WebSocket-Key': 'c2hvcnQ=' })],
  ['other path', () => wsCase(`${base}/other?id=1`)],
  ['refused by the user', () => wsCase(`${base}/position`, { headers: { 'X-Refuse': 'yes' } })],
  ['query and case', () => wsCase(`${base}/Position?id=1`, {}, (ws) => ws.close(1000, 'bye'))],
  ['deflate offered', () => wsCase(`${base}/position`, { perMessageDeflate: true }, (ws) => ws.close(1000))],
];

limitTime(30);
(async () => {
  for (const [name, run] of cases) report({ event: 'case', name, ...(await run()) });
  report({ event: 'done' });
})();
