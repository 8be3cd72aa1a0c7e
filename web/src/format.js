// Number formatting and DOM helpers shared by the views.

// `value` with `decimals` fixed decimals, exactly as the command line's
// fmt "{:.Nf}" prints it: the exact binary value rounded, so 34.15 (held as
// 34.1499...) is "34.1"; a value exactly halfway (0.25, 2.5) rounds to the
// even digit; no grouping of thousands; negative zero keeps its sign.
export function formatFixed(value, decimals = 0) {
  if (value === null || value === undefined) return '–';
  const x = Number(value);
  if (Number.isNaN(x)) return 'nan';
  if (!Number.isFinite(x)) return x > 0 ? 'inf' : '-inf';
  return (x < 0 || Object.is(x, -0) ? '-' : '') + fixedMagnitude(Math.abs(x), decimals);
}

// A file's size as people read it: "1.9 MiB", "512 KiB".
export function sizeText(bytes) {
  return bytes >= 1048576 ? `${formatFixed(bytes / 1048576, 1)} MiB` : `${formatFixed(bytes / 1024, 0)} KiB`;
}

function fixedMagnitude(m, decimals) {
  // Halfway between two N-decimal numbers exactly: m = j / 2^(N+1), j odd.
  const halves = m * 2 ** (decimals + 1);
  if (Number.isInteger(halves) && halves % 2 === 1) {
    // m * 10^N = j * 5^N / 2; of the two integers around it, the even one.
    const below = (BigInt(halves) * 5n ** BigInt(decimals) - 1n) / 2n;
    return withPoint(below % 2n === 0n ? below : below + 1n, decimals);
  }
  // toFixed rounds the exact value too, but writes 1e21 and above with an exponent.
  if (m < 1e21) return m.toFixed(decimals);
  return withPoint(BigInt(m) * 10n ** BigInt(decimals), decimals);
}

// The integer `scaled` divided by 10^decimals, written out.
function withPoint(scaled, decimals) {
  const digits = scaled.toString().padStart(decimals + 1, '0');
  return decimals === 0 ? digits : `${digits.slice(0, -decimals)}.${digits.slice(-decimals)}`;
}

// With its sign always, as fmt's "{:+.Nf}".
export function formatSigned(value, decimals = 0) {
  const text = formatFixed(value, decimals);
  return /^[-–]/.test(text) ? text : `+${text}`;
}

// A value as it is shown with `decimals` decimals, back as a number: what a
// reader compares.
export function shownValue(value, decimals) {
  return Number(formatFixed(value, decimals));
}

export function element(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) {
    if (value === null || value === undefined || value === false) continue;
    if (key === 'class') node.className = value;
    else if (key.startsWith('on')) node.addEventListener(key.slice(2), value);
    else if (key === 'text') node.textContent = value;
    else node.setAttribute(key, value === true ? '' : value);
  }
  for (const child of children.flat(Infinity)) {
    if (child === null || child === undefined || child === false) continue;
    node.append(child instanceof Node ? child : document.createTextNode(String(child)));
  }
  return node;
}

// Colours of the plant kinds and actors, shared by the charts and the map.
export const COLOURS = {
  cactus: '#2e8b57',
  cholla: '#d9822b',
  bush: '#8a7a2c',
  unknown: '#888888',
  trip: '#7b4fb0',
  world: '#7a7a7a',
  reaction: '#c62f3b',
  route: '#3a3f47',
  a: '#1f5fbf',
  b: '#c2410c',
};
