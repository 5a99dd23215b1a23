// A ws server for the client role of our WebSocket. It checks the opening request's key,
// pings, answers each text message in capitals and reports every event as one JSON line.
'use strict';

const { report, limitTime, WebSocket } = require('./common');

limitTime(30);
const server = new WebSocket.Server({ host: '127.0.0.1', port: 0 });
server.on('listening', () => report({ event: 'listening', port: server.address().port }));
server.on('connection', (ws, request) => {
  const key = request.headers['sec-websocket-key'] || '';
  report({
    event: 'connection',
    path: request.url,
    host: request.headers.host,
    keyValid: /^[+/0-9A-Za-z]{22}==$/.test(key) && Buffer.from(key, 'base64').length === 16,
  });
  ws.ping('are you there');
  ws.on('pong', (data) => report({ event: 'pong', data: data.toString() }));
  ws.on('message', (data, isBinary) => {
    report({ event: 'message', size: data.length, binary: isBinary });
    if (data.toString() === 'close please') ws.close(4001, 'server says bye');
    else ws.send(data.toString().toUpperCase());
  });
  ws.on('error', (error) => report({ event: 'error', message: error.message, code: error.code }));
  ws.on('close', (code, reason) => report({ event: 'close', code, reason: reason.toString() }));
});
