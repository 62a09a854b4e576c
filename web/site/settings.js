// The reader's settings: text size (100 to 200 %) and theme (light, sepia,
// dark; until one is chosen it follows the system's colour scheme), kept in
// local storage so that they hold across visits.
import { el, enter, SettingsKey } from './core.js';
import { setTextScale } from './text.js';
import { showModal } from './dialogs.js';

export const TextSizes = [100, 125, 150, 175, 200];
export const Themes = ['light', 'sepia', 'dark'];
const settings = { textSize: 100, theme: '' };

function load() {
  try {
    const stored = JSON.parse(localStorage.getItem(SettingsKey) || '{}');
    if (TextSizes.includes(stored.textSize)) settings.textSize = stored.textSize;
    if (Themes.includes(stored.theme)) settings.theme = stored.theme;
  } catch { /* none kept, or storage refused: the defaults */ }
}

function store() {
  try { localStorage.setItem(SettingsKey, JSON.stringify(settings)); } catch { /* kept for this visit only */ }
}

const systemTheme = () => (matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : 'light');
export const currentTheme = () => settings.theme || systemTheme();
export const textSize = () => settings.textSize;

function applyTheme() {
  document.documentElement.dataset.theme = currentTheme();
  const colour = getComputedStyle(document.documentElement).getPropertyValue('--page').trim();
  document.querySelector('meta[name="theme-color"]')?.setAttribute('content', colour || '#ffffff');
}

// Before the reader starts: the theme at once, the text size for its fonts.
export function applySettings() {
  load();
  applyTheme();
  setTextScale(settings.textSize / 100);
  matchMedia('(prefers-color-scheme: dark)').addEventListener('change', applyTheme);
}

export function setTheme(theme) {
  settings.theme = theme;
  store();
  applyTheme();
}

export function setTextSize(percent) {
  if (percent === settings.textSize) return;
  settings.textSize = percent;
  store();
  setTextScale(percent / 100);
  enter((m) => m._tsy_text_size(percent));
}

function fillForm() {
  el.settingsForm.elements.textSize.value = String(settings.textSize);
  el.settingsForm.elements.theme.value = currentTheme();
}

export function openSettings() {
  fillForm();
  showModal(el.settings, el.settingsForm.querySelector('input:checked'));
}

export function wireSettings() {
  const form = el.settingsForm;
  form.addEventListener('change', (e) => {
    if (e.target.name === 'textSize') setTextSize(Number(e.target.value));
    if (e.target.name === 'theme') setTheme(e.target.value);
  });
  form.addEventListener('submit', (e) => { e.preventDefault(); el.settings.close(); });
}
