// A file dropped anywhere on the page is the page's to read, never the
// browser's to open in its place.
export function catchDrops(target, take) {
  let depth = 0;
  const showing = (on) => document.body.classList.toggle('dropping', on);
  target.addEventListener('dragenter', (event) => {
    event.preventDefault();
    depth += 1;
    showing(true);
  });
  target.addEventListener('dragover', (event) => {
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = 'copy';
  });
  target.addEventListener('dragleave', () => {
    depth = Math.max(0, depth - 1);
    if (depth === 0) showing(false);
  });
  target.addEventListener('drop', (event) => {
    event.preventDefault();
    depth = 0;
    showing(false);
    const file = event.dataTransfer?.files[0];
    if (file) take(file);
  });
}
