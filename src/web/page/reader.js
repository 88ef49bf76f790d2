'use strict';

// The page for assistive technology: the screen as text beside the canvas, a log of what
// changed after a key, the prompt as a labelled field that holds the focus while Brix reads
// a line, and the page's title after the screen shown. The program works out every text
// (web/screen_text.h); this only puts it in the page, in the same frame as the picture.
// Nothing of it shows: a desk user sees the page as it always was.
class BrixReader {
  // Ctrl+Comma leaves Brix's field for the rest of the page; Brix takes Tab itself.
  static isLeaveKey(event) {
    return event.code === 'Comma' && event.ctrlKey && !event.altKey && !event.metaKey;
  }

  constructor(rows, news, field, typing) {
    this.rowsElement = rows;
    this.news = news;
    this.field = field;
    this.typing = typing;
    this.rows = [];
    this.pendingRows = new Map();
    this.pendingNews = [];
    this.reading = false;
    this.focusDue = false;
    this.outside = false;
    this.idleName = field.getAttribute('aria-label');
    // Back in Brix's field, or in the touch field, keys go to Brix again.
    field.addEventListener('focus', () => {
      this.outside = false;
    });
    // The touch field is for the soft keyboard alone; a screen reader meets it only while
    // it has the focus.
    typing.setAttribute('aria-hidden', 'true');
    typing.addEventListener('focus', () => {
      this.outside = false;
      typing.removeAttribute('aria-hidden');
    });
    typing.addEventListener('blur', () => typing.setAttribute('aria-hidden', 'true'));
  }

  // The rows of a new mode, all blank until their texts come.
  size(count) {
    this.rows = Array.from({ length: count }, () => document.createElement('div'));
    this.rowsElement.replaceChildren(...this.rows);
    this.pendingRows.clear();
  }

  row(number, text) {
    this.pendingRows.set(number, text);
  }

  // The rows that changed after a key, one a line.
  announce(lines) {
    this.pendingNews.push(...lines.split('\n').filter((text) => text !== ''));
  }

  // The name of the screen shown.
  name(text) {
    document.title = `Brix: ${text}`;
  }

  // Whether a line is read and whether in colour 0 (a password), as 1 or 0, and the
  // prompt's words.
  line(reading, hidden, prompt) {
    const label = reading && prompt !== '' ? prompt : this.idleName;
    this.field.type = hidden ? 'password' : 'text';
    this.field.setAttribute('aria-label', label);
    this.typing.setAttribute('aria-label', label);
    this.reading = Boolean(reading);
    // With the next frame, after the picture: focusing lays the page out.
    this.focusDue = this.reading;
    if (this.focusDue) requestAnimationFrame(() => this.flush());
  }

  // With the picture's frame: the rows that changed, and what to announce, kept to a
  // screenful.
  flush() {
    for (const [number, text] of this.pendingRows) {
      if (this.rows[number - 1]) this.rows[number - 1].textContent = text;
    }
    this.pendingRows.clear();
    for (const text of this.pendingNews) {
      const entry = document.createElement('div');
      entry.textContent = text;
      this.news.append(entry);
    }
    this.pendingNews = [];
    if (this.focusDue) this.takeFocus();
    this.focusDue = false;
    while (this.news.childElementCount > Math.max(this.rows.length, 1)) {
      this.news.firstElementChild.remove();
    }
  }

  // Brix's field takes the focus where nothing else holds it: not from the touch field,
  // whose soft keyboard would go down, nor from where the user has gone.
  takeFocus() {
    const focused = document.activeElement;
    if (this.outside || (focused && focused !== document.body && focused !== this.field)) return;
    this.field.focus({ preventScroll: true });
  }

  // Whether the page keeps a keydown from Brix: the key that leaves Brix's field, and every
  // key once the user has left it, so that Tab and Enter work the page's controls.
  keepsKey(event) {
    if (BrixReader.isLeaveKey(event)) {
      event.preventDefault();
      this.outside = true;
      this.field.blur();
      return true;
    }
    return this.outside;
  }

  // Gone to another part of the page: a paste is not Brix's either.
  keepsPaste() {
    return this.outside;
  }

  // The user has come back to the picture with the pointer.
  comeBack() {
    this.outside = false;
    if (this.reading) this.takeFocus();
  }

  // Brix has ended: its field takes nothing more, and the status line says so.
  end() {
    this.reading = false;
    this.field.disabled = true;
  }
}

// What is typed into a field of the page goes to Brix as keys and is cancelled at once,
// so that the field never holds it: the soft keyboard's text, its Backspace and Enter, and
// whatever a keyboard without beforeinput still put into it.
function typeFromField(page, field) {
  const empty = () => {
    field.value = '';
  };
  field.addEventListener('beforeinput', (event) => {
    if (event.isComposing) return;  // its text comes whole at the composition's end
    if (event.inputType === 'insertText') {
      event.preventDefault();
      page.sendText(event.data ?? '');
    } else if (event.inputType === 'deleteContentBackward') {
      event.preventDefault();
      page.sendKey('Backspace', 'Backspace', 0);
    } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      event.preventDefault();
      page.sendKey('Enter', 'Enter', 0);
    }
  });
  field.addEventListener('input', (event) => {
    if (event.isComposing) return;
    const text = field.value;
    empty();
    page.sendText(text);
  });
  field.addEventListener('compositionend', (event) => {
    empty();
    page.sendText(event.data ?? '');
  });
}
