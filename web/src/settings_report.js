// What the panel says about the last file opened into a set: how many values
// it gave and its warnings, as check-settings reports them; or why the file
// was refused. What check-settings prints is one click away.
//
// A report is data, kept with the page's state (so Undo brings it back):
//   { kind: 'read', name, check, edited }  a settings file read into the set
//   { kind: 'refused', name, message, check? }  a file that changed nothing
import { element } from './format.js';

export const plural = (n, word) => `${n} ${word}${n === 1 ? '' : 's'}`;

function printed(check) {
  return element('details', {}, element('summary', {}, 'For modders: what check-settings prints'),
    element('pre', { 'data-test': 'check-text' }, check.text));
}

function readNodes({ name, check, edited }) {
  const fromFile = check.readings.filter((r) => r.line !== 0).length;
  const warnings = check.warnings.length;
  return [
    edited ? element('p', { class: 'report-edited' },
      `Edited since: this describes ${name} as it was opened, not the values below.`) : null,
    element('p', { class: 'check-summary' },
      element('strong', {}, name), `: ${fromFile} of ${check.readings.length} values read from the file, `,
      `${plural(check.readings.length - fromFile, 'default')}; `,
      element('span', { class: warnings ? 'warn' : 'ok' }, warnings ? plural(warnings, 'warning') : 'no warnings')),
    warnings ? element('ul', { class: 'check-warnings' }, check.warnings.map((w) =>
      element('li', {}, w.line ? element('span', { class: 'line' }, `line ${w.line}`) : null, w.message))) : null,
    printed(check),
  ];
}

export function renderReport(root, report, onHide) {
  root.hidden = !report;
  if (!report) {
    root.replaceChildren();
    return;
  }
  root.toggleAttribute('data-edited', Boolean(report.edited));
  root.dataset.kind = report.kind;
  const nodes = report.kind === 'read' ? readNodes(report)
    : [element('p', { class: 'error', role: 'alert' }, report.message), report.check ? printed(report.check) : null];
  root.replaceChildren(...nodes.filter(Boolean), element('button', { class: 'quiet small', onclick: onHide }, 'Hide'));
}
