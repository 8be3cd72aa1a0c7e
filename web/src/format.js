// Number and time formatting shared by the views.
export function formatNumber(value, decimals = 0) {
  if (value === null || value === undefined || Number.isNaN(value)) return '–';
  return Number(value).toLocaleString('en-GB', { minimumFractionDigits: decimals, maximumFractionDigits: decimals });
}

export function formatSigned(value, decimals = 0) {
  const text = formatNumber(Math.abs(value), decimals);
  if (Number(text.replace(/,/g, '')) === 0) return '±0';
  return (value > 0 ? '+' : '−') + text;
}

export function formatSeconds(t) {
  return `${Number(t).toFixed(2)} s`;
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
