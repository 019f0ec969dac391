// What a screen reader hears of the program: each time the program waits
// for a key, the rows that changed since it last waited go to a live
// region, in German as the program writes them. The screen itself is text
// in the page too (its rows read one by one on demand); the region tells
// what is new without a walk over 50 rows.
//
//   - A few new rows (the prompt, a report and its key prompt, a message
//     about the line typed) are told in full.
//   - Many (a finished table, some 50 rows however long the table was) are
//     told as their first row, how many follow on the screen, and the last
//     two: the table's last row and the line that says what to press.
//   - A row that only grew (a character typed at the end of the line) is
//     told by what it gained; another change of a single row (a character
//     deleted or inserted, the line erased) by the whole row.
//   - Where nothing changed but the cursor moved along its row (the line
//     editor's Left, Right, Home, End), the character it is now on, as a
//     screen reader tells it in a text field.

// More new rows than this are told in summary.
const ROWS_TOLD_IN_FULL = 6;

// A row as it is spoken: without the runs of a sign that draw lines (the
// heading's "------========"), which a screen reader would name sign for
// sign, and its runs of blanks (the table's columns) as one.
const spoken = (row) => row.replace(/([^\p{L}\p{N}\s])\1{2,}/gu, ' ').replace(/ +/g, ' ').trim();

// A blank under the cursor, as it is told.
const BLANK = 'Leerzeichen';

// The lines to tell, from what the program showed when it last waited
// (null at the start of a run) and now: each a screen of rows (blanks at
// their ends taken off) and its cursor ({ row, column, visible }, 1-based).
export function newsOf(before, now) {
  const changed = [];
  now.rows.forEach((row, i) => {
    const old = before ? before.rows[i] : '';
    if ((!before || old !== row) && row.trim()) changed.push({ old, row });
  });
  if (changed.length === 1 && changed[0].old.trim() && changed[0].row.startsWith(changed[0].old)) {
    const gained = spoken(changed[0].row.slice(changed[0].old.length));
    return gained ? [gained] : [];
  }
  const lines = changed.map(({ row }) => spoken(row));
  if (!lines.length) {
    const { cursor } = now;
    const moved = before && cursor.visible && cursor.row === before.cursor.row && cursor.column !== before.cursor.column;
    if (!moved) return [];
    const character = now.rows[cursor.row - 1][cursor.column - 1];
    return [character && character !== ' ' ? character : BLANK];
  }
  if (lines.length <= ROWS_TOLD_IN_FULL) return lines;
  return [lines[0], `… ${lines.length - 3} weitere Zeilen …`, ...lines.slice(-2)];
}

export class ScreenNews {
  constructor(region) {
    this.region = region;
    this.heard = null;
  }

  // A new run: its first wait tells the whole screen.
  reset() {
    this.heard = null;
    this.region.replaceChildren();
  }

  // The program waits for a key with this screen: its rows and cursor.
  programWaits(screen) {
    const lines = newsOf(this.heard, screen);
    this.heard = screen;
    if (!lines.length) return;
    this.region.replaceChildren(...lines.map((line) => {
      const element = document.createElement('div');
      element.textContent = line;
      return element;
    }));
  }
}
