// The npm package ws against the loopback position bridge: every row of the position-message
// table (tests/data/position_messages.json), the frames the WebSocket layer refuses, a
// fragmented message with a ping between its parts, and the refusals of the handshake read from
// 'unexpected-response'. One JSON line per case with what was expected and what was seen; the
// script exits 1 when any case differs.
'use strict';

const fs = require('fs');
const { report, limitTime, wsCase } = require('./common');

const port = Number(process.argv[2]);
const table = JSON.parse(fs.readFileSync(process.argv[3], 'utf8'));
const url = `ws://127.0.0.1:${port}/position`;
const sample = JSON.stringify({ version: 1, character: { serial: 9, x: 300, y: 400, facet: 0, name: 'Node' } });

// Sends the frames of `act` and waits a little: a connection the bridge keeps open is then
// closed by this side with 1000, which the bridge echoes; `byServer` tells who closed first.
function messageCase(act) {
  return wsCase(url, {}, (ws, result) => {
    act(ws);
    setTimeout(() => {
      if (ws.readyState === ws.OPEN) {
        result.keptOpen = true;
        ws.close(1000);
      }
    }, 300);
  });
}

const cases = [];
for (const row of table) {
  const payload = row.messageHex ? Buffer.from(row.messageHex, 'hex') : row.message;
  cases.push({
    name: row.what,
    expected: row.code === 0 ? { keptOpen: true, code: 1000, reason: '' } : { code: row.code, reason: row.reason },
    run: () => messageCase((ws) => ws.send(payload, { binary: false })),
  });
}
cases.push(
  {
    name: 'binary message',
    expected: { code: 1003, reason: 'Binary WebSocket messages are not supported.' },
    run: () => messageCase((ws) => ws.send(Buffer.from(sample), { binary: true })),
  },
  {
    name: 'fragments with a ping between',
    expected: { keptOpen: true, code: 1000, pong: 'between' },
    run: () => messageCase((ws) => {
      ws.send(sample.slice(0, 20), { fin: false });
      ws.ping('between');
      ws.send(sample.slice(20), { fin: true });
    }),
  },
  {
    name: 'another path',
    expected: { status: 404, error: "The client requested WebSocket path '/pos' instead of '/position'." },
    run: () => wsCase(`ws://127.0.0.1:${port}/pos`),
  },
  {
    name: 'a query after the path',
    expected: { keptOpen: true, code: 1000 },
    run: () => wsCase(`${url}?page=1`, {}, (ws, result) => {
      result.keptOpen = true;
      ws.close(1000);
    }),
  },
  {
    name: 'the ninth connection',
    expected: { status: 503, error: 'Too many WebSocket connections: at most 8 are served at the same time.' },
    run: async () => {
      // The refused connections of the cases before end 100 ms after their answer.
      await new Promise((resolve) => setTimeout(resolve, 300));
      const open = [];
      for (let i = 0; i < 8; ++i) {
        open.push(await new Promise((resolve) => {
          const ws = new (require('ws'))(url);
          ws.on('open', () => resolve(ws));
          ws.on('error', () => resolve(ws));
        }));
      }
      const result = await wsCase(url);
      for (const ws of open) ws.terminate();
      return result;
    },
  },
);

limitTime(120);
(async () => {
  let failed = 0;
  for (const c of cases) {
    const seen = await c.run();
    const ok = Object.entries(c.expected).every(([key, value]) => seen[key] === value);
    if (!ok) ++failed;
    report({ event: 'case', name: c.name, ok, expected: c.expected, seen });
  }
  report({ event: 'done', failed });
  process.exit(failed ? 1 : 0);
})();
