// The server's end of a WebSocket, as small as a test needs: the handshake, binary messages sent,
// a close with a code and a reason, and every frame the page sends kept (unmasked) for the test
// to look at. Only for a page on loopback; no extensions, no fragments.
import { createHash } from 'node:crypto';

const GUID = '258EAFA5-E914-47DA-95CA-C5AB0DC85B11';
const BINARY = 0x2, CLOSE = 0x8;

function frame(opcode, payload) {
  const length = payload.length;
  const head = length < 126 ? Buffer.from([0x80 | opcode, length])
    : length < 65536 ? Buffer.from([0x80 | opcode, 126, length >> 8, length & 0xff])
      : Buffer.concat([Buffer.from([0x80 | opcode, 127]), (() => { const b = Buffer.alloc(8); b.writeBigUInt64BE(BigInt(length)); return b; })()]);
  return Buffer.concat([head, payload]);
}

// Reads the page's frames out of `bytes`, returning what is left over.
function framesIn(bytes, into) {
  for (;;) {
    if (bytes.length < 2) return bytes;
    let length = bytes[1] & 0x7f, at = 2;
    if (length === 126) { if (bytes.length < 4) return bytes; length = bytes.readUInt16BE(2); at = 4; }
    if (length === 127) { if (bytes.length < 10) return bytes; length = Number(bytes.readBigUInt64BE(2)); at = 10; }
    const masked = (bytes[1] & 0x80) !== 0;
    const mask = masked ? bytes.subarray(at, at + 4) : null;
    if (masked) at += 4;
    if (bytes.length < at + length) return bytes;
    const payload = Buffer.from(bytes.subarray(at, at + length));
    if (mask) for (let i = 0; i < payload.length; ++i) payload[i] ^= mask[i % 4];
    into.push({ opcode: bytes[0] & 0x0f, payload });
    bytes = bytes.subarray(at + length);
  }
}

// Answers an HTTP server's upgrade; `opened(socket)` gets { send(bytes), close(code, reason), received }.
export function acceptWebSocket(request, socket, opened) {
  const key = request.headers['sec-websocket-key'];
  const accept = createHash('sha1').update(key + GUID).digest('base64');
  socket.write('HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n' +
    `Sec-WebSocket-Accept: ${accept}\r\n\r\n`);
  const peer = {
    received: [],
    send: (bytes) => socket.write(frame(BINARY, Buffer.from(bytes))),
    close(code, reason = '') {
      const payload = Buffer.concat([Buffer.from([code >> 8, code & 0xff]), Buffer.from(reason, 'utf8')]);
      socket.write(frame(CLOSE, payload));
      socket.end();
    },
  };
  let left = Buffer.alloc(0);
  socket.on('data', (piece) => { left = framesIn(Buffer.concat([left, piece]), peer.received); });
  socket.on('error', () => {});
  opened(peer);
}
