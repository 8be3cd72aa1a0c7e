// What a file given to the page looks like from its first bytes, for the
// sentence that refuses it: a program, an archive, a picture, or no text
// at all. Null when it may well be text.

const SIGNATURES = [
  { bytes: [0x4d, 0x5a], kind: 'a program' },                      // MZ: .exe, .dll, .asi
  { bytes: [0x7f, 0x45, 0x4c, 0x46], kind: 'a program' },          // ELF
  { bytes: [0x50, 0x4b, 0x03, 0x04], kind: 'a ZIP archive' },
  { bytes: [0x50, 0x4b, 0x05, 0x06], kind: 'a ZIP archive' },       // an empty one
  { bytes: [0x37, 0x7a, 0xbc, 0xaf], kind: 'a 7-Zip archive' },
  { bytes: [0x52, 0x61, 0x72, 0x21], kind: 'a RAR archive' },
  { bytes: [0x89, 0x50, 0x4e, 0x47], kind: 'a picture' },
  { bytes: [0xff, 0xd8, 0xff], kind: 'a picture' },
  { bytes: [0x25, 0x50, 0x44, 0x46], kind: 'a PDF document' },
];

export function fileKind(bytes) {
  for (const { bytes: signature, kind } of SIGNATURES) {
    if (signature.every((b, i) => bytes[i] === b)) return kind;
  }
  // Text (UTF-16 aside, which starts with its mark) has no NUL bytes.
  const utf16 = (bytes[0] === 0xff && bytes[1] === 0xfe) || (bytes[0] === 0xfe && bytes[1] === 0xff);
  const head = bytes.subarray(0, 4096);
  if (!utf16 && head.includes(0)) return 'not text';
  return null;
}
