// Files given to the page, however they come (the panel's Open, dropped
// anywhere on the page): a scenario opens as the scenario, a settings file
// is read into the set shown, and anything else is refused with what to do,
// changing nothing.
//
// What counts as a settings file is what the plugin's reader finds in it:
// a file that gives none of the thirteen values yet draws warnings is not
// one (an empty file is: it leaves every value at its default).
import { fileKind } from './file_kind.js';
import { sizeText } from './format.js';

const WHAT_TO_DO = 'Open Thornbrake.ini from the game folder.';

export class FileIntake {
  // ask: the module's requests; scenarios: the ScenarioControl; settings:
  // { read(name, check), refuse(name, message, check) } for the set shown;
  // status: the StatusLine; limit: the module's limit of a settings file
  // ({ most, text }), refused here before the file is read in.
  constructor({ ask, scenarios, settings, status, limit }) {
    Object.assign(this, { ask, scenarios, settings, status, limit });
  }

  async take(file) {
    if (/\.toml$/i.test(file.name)) {
      await this.scenarios.open(file);
      return;
    }
    if (file.size > this.limit.most) {
      this.settings.refuse(file.name, `${file.name} is ${sizeText(file.size)}; ${this.limit.text}. Nothing was changed. ${WHAT_TO_DO}`);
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
