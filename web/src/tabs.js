// A row of tabs as the keyboard and assistive technology expect them: each
// tab names the panel it controls, only the chosen tab is reached with Tab,
// and the arrow keys, Home and End move between the tabs and choose.
import { element } from './format.js';

// tabs: [{ value, title, panel, attributes }]; onChoose(value) when the
// player chooses a tab. show(value) marks the chosen one.
export function tabList({ label, className, tabs, onChoose }) {
  const buttons = tabs.map(({ value, title, panel, attributes = {} }) => {
    const id = `tab-${className}-${value}`;
    panel.setAttribute('role', 'tabpanel');
    panel.setAttribute('aria-labelledby', panel.getAttribute('aria-labelledby') ?? id);
    return element('button', {
      ...attributes, id, role: 'tab', type: 'button', 'aria-controls': panel.id, onclick: () => onChoose(value),
    }, title);
  });
  const node = element('div', { class: className, role: 'tablist', 'aria-label': label }, buttons);
  node.addEventListener('keydown', (event) => {
    const at = buttons.indexOf(document.activeElement);
    if (at < 0) return;
    const to = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: buttons.length - 1 }[event.key];
    if (to === undefined) return;
    event.preventDefault();
    const next = buttons[(to + buttons.length) % buttons.length];
    next.focus();
    onChoose(tabs[buttons.indexOf(next)].value);
  });
  const show = (value) => tabs.forEach((tab, i) => {
    buttons[i].setAttribute('aria-selected', String(tab.value === value));
    buttons[i].tabIndex = tab.value === value ? 0 : -1;
  });
  return { node, show };
}
