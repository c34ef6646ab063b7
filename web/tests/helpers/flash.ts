// The smallest Flash movie: header, an empty frame rectangle, 24 fps, one
// frame, ShowFrame and End.
export function tinyMovie(): Buffer {
  const body = Buffer.from([0x00, 0x00, 0x18, 0x01, 0x00, 0x40, 0x00, 0x00, 0x00]);
  const header = Buffer.alloc(8);
  header.write('FWS', 0, 'latin1');
  header[3] = 10;
  header.writeUInt32LE(8 + body.length, 4);
  return Buffer.concat([header, body]);
}
