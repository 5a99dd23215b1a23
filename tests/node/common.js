// Helpers the peer scripts share: JSON lines on standard output, and a time limit.
'use strict';

const http = require('http');
const WebSocket = require('ws');

function report(object) {
  process.stdout.write(JSON.stringify(object) + '\n');
}

// Ends the script when a case hangs, so the test sees the failure instead of waiting.
function limitTime(seconds) {
  setTimeout(() => {
    report({ event: 'timeout' });
    process.exit(2);
  }, seconds * 1000).unref();
}

// Opens a ws client and resolves with what happened to it: the refusal ('unexpected-response'
// status and error header), or the opening and the close code and reason it ended with.
// `act(ws)` runs once it is open; it sends what the case sends.
function wsCase(url, options, act) {
  return new Promise((resolve) => {
    const ws = new WebSocket(url, options || {});
    const result = {};
    ws.on('unexpected-response', (request, response) => {
      result.status = response.statusCode;
      result.error = response.headers['x-murovane-websocket-error'] || '';
      response.resume();
      request.destroy();
      resolve(result);
    });
    ws.on('open', () => {
      result.opened = true;
      result.extensions = ws.extensions;
      if (act) act(ws, result);
    });
    ws.on('pong', (data) => { result.pong = data.toString(); });
    ws.on('message', (data) => { result.message = data.toString(); });
    ws.on('error', (error) => { result.wsError = error.message; });
    ws.on('close', (code, reason) => {
      result.code = code;
      result.reason = reason.toString();
      resolve(result);
    });
  });
}

// A raw HTTP upgrade request with the given method and headers; resolves with the status and
// error header of the answer.
function httpCase(port, path, method, headers) {
  return new Promise((resolve) => {
    const request = http.request({ host: '127.0.0.1', port, path, method, headers });
    request.on('response', (response) => {
      response.resume();
      resolve({ status: response.statusCode, error: response.headers['x-murovane-websocket-error'] || '' });
    });
    request.on('upgrade', (response, socket) => {
      socket.destroy();
      resolve({ status: response.statusCode, error: '' });
    });
    request.on('error', (error) => resolve({ status: 0, error: error.message }));
    request.end();
  });
}

module.exports = { report, limitTime, wsCase, httpCase, WebSocket };
