// The icon bar below the page: Help, Restart, Information, Return,
// Previous and Next, each named in words, with the greyed faces when not
// available, as the Windows reader's bar has them.
import { el, command } from './core.js';
import { BitmapId, CommandId } from './numbers.js';
import { focusAfterClick } from './controls.js';

const Buttons = [  // left to right: its name, command and faces (no greyed face: always available)
  { name: 'Help', id: CommandId.Help, on: BitmapId.Help, off: 0 },
  { name: 'Restart', id: CommandId.Restart, on: BitmapId.Restart, off: 0 },
  { name: 'Information', id: CommandId.Information, on: BitmapId.Information, off: 0 },
  { name: 'Return', id: CommandId.Return, on: BitmapId.Return, off: BitmapId.ReturnGreyed },
  { name: 'Previous', id: CommandId.Prev, on: BitmapId.Prev, off: BitmapId.PrevGreyed },
  { name: 'Next', id: CommandId.Next, on: BitmapId.Next, off: BitmapId.NextGreyed },
];
const byId = new Map(Buttons.map((b) => [b.id, b]));

export function buildIconBar() {
  for (const button of Buttons) {
    const node = document.createElement('button');
    node.type = 'button';
    node.title = button.name;
    node.setAttribute('aria-label', button.name);
    node.setAttribute('data-id', String(button.id));
    const picture = document.createElement('img');
    picture.alt = '';
    picture.src = `icons/${button.on}.png`;
    node.appendChild(picture);
    node.addEventListener('click', () => { command(button.id); focusAfterClick(); });
    button.node = node;
    button.picture = picture;
    el.iconbar.appendChild(node);
  }
}

export function iconBar(returnAvailable, nextAvailable, prevAvailable) {
  for (const [id, available] of [[CommandId.Return, returnAvailable], [CommandId.Next, nextAvailable],
                                 [CommandId.Prev, prevAvailable]]) {
    const button = byId.get(id);
    button.picture.src = `icons/${available ? button.on : button.off}.png`;
    button.node.disabled = !available;
  }
}
