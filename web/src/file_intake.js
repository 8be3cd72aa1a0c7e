// Files given to the page, however they come (the panel's Open, dropped
// anywhere on the page): a scenario opens as the scenario, a settings file
// is read into the set shown, and anything else is refused with what to do,
// changing nothing.
//
// What counts as a settings file is what the plugin's reader finds in it:
// a file that gives none of the thirteen values yet draws warnings is not
// one (an empty file is: it leaves every value at its default).
import { fileKind } from './file_kind.js';
import { formatFixed } from './format.js';

// A settings file is a few hundred bytes; anything this large is not one.
const MOST_SETTINGS_BYTES = 16 * 1024 * 1024;

const WHAT_TO_DO = 'Open Thornbrake.ini from the game folder.';

export class FileIntake {
  // ask: the module's requests; scenarios: the ScenarioControl; settings:
  // { read(name, check), refuse(name, message, check) } for the set shown;
  // status: the StatusLine.
  constructor({ ask, scenarios, settings, status }) {
    Object.assign(this, { ask, scenarios, settings, status });
  }

  async take(file) {
    if (/\.toml$/i.test(file.name)) {
      await this.scenarios.open(file);
      return;
    }
    if (file.size > MOST_SETTINGS_BYTES) {
      this.settings.refuse(file.name, `${file.name} is ${formatFixed(file.size / 1048576, 1)} MiB: far too large for a ` +
        `settings file (the page reads up to 16 MiB). Nothing was changed. ${WHAT_TO_DO}`);
      return;
    }
    await this.status.during(`Reading ${file.name}…`, async () => {
      const bytes = new Uint8Array(await file.arrayBuffer());
      let check;
      try {
        check = await this.ask('check', { bytes, name: file.name });
      } catch (error) {
        this.settings.refuse(file.name, `${file.name}: ${error.message}. Nothing was changed.`);
        return;
      }
      const fromFile = check.readings.some((r) => r.line !== 0);
      if (fromFile || check.warnings.length === 0) {
        this.settings.read(file.name, check);
        return;
      }
      const kind = fileKind(bytes);
      if (!kind && await this.readsAsScenario(file, bytes)) return;
      this.settings.refuse(file.name, kind
        ? `${file.name} is not a settings file (it looks like ${kind}). Nothing was changed. ${WHAT_TO_DO}`
        : `${file.name} is not a settings file: none of its lines gives a Thornbrake setting. Nothing was changed. ${WHAT_TO_DO}`,
      check);
    });
  }

  // A scenario under another name (mine.toml.txt) opens as the scenario.
  async readsAsScenario(file, bytes) {
    let info;
    try {
      info = await this.ask('scenario', { scenario: { file: file.name, bytes } });
    } catch {
      return false;
    }
    await this.scenarios.open(file, { bytes, info });
    return true;
  }
}
