// The keyboard's settings page. Every change is one query to the application, "<setting>:<value>";
// the application hands it to the keyboard and answers with the request in upper case, which
// tells the page that the change was taken. The page's words come from the application in its
// interface language (the query "words"); the page speaks English until they come. The last
// choices are kept in the page's own storage, so the page opens as the user left it.
(function () {
  'use strict';

  var STORE = 'keyboardSettings';
  var EFFECTS = 10;
  var STYLES = 5;
  // The names of the settings are their words' names too.
  var WORDS = {
    'title': 'Keyboard settings',
    'hint': 'Changes go to the keyboard as soon as you make them.',
    'lighting': 'Lighting',
    'light-level': 'Brightness',
    'light-speed': 'Speed',
    'light-mode': 'Effect',
    'layout': 'Layout',
    'style': 'Key-cap style',
    'effect': 'Effect %1',
    'styleName': 'Style %1',
    'ready': 'Ready',
    'sending': '%1: sending %2…',
    'set': '%1: %2',
    'notChanged': '%1 was not changed (%2)',
    'noAnswer': 'the application does not answer'
  };

  var status = document.getElementById('status');
  // What the status line says, kept so that it can be said again in other words.
  var said = ['ready'];
  var saved = {};
  try {
    saved = JSON.parse(localStorage.getItem(STORE) || '{}') || {};
  } catch (e) {
    saved = {};
  }

  function filled(text) {
    var values = Array.prototype.slice.call(arguments, 1);
    return text.replace(/%([12])/g, function (all, n) { return String(values[Number(n) - 1]); });
  }

  function query(request, answered, failed) {
    var send = window.kexoraQuery || window.cefQuery;
    if (typeof send !== 'function') {
      failed();
      return;
    }
    send({
      request: request,
      onSuccess: answered,
      onFailure: function (code, message) { failed(message || String(code)); }
    });
  }

  function ask(request, done) {
    query(request,
          function (response) { done(response === request.toUpperCase(), response); },
          function (message) { done(false, message); });
  }

  function shown(setting, value) {
    if (setting === 'layout')
      return value === 'mac' ? 'Mac' : 'Windows';
    if (setting === 'light-mode')
      return filled(WORDS.effect, Number(value) + 1);
    if (setting === 'style')
      return filled(WORDS.styleName, value);
    return String(value);
  }

  function say(kind, setting, value, answer) {
    said = [kind, setting, value, answer];
    status.className = kind === 'notChanged' ? 'failed' : '';
    if (kind === 'ready')
      status.textContent = WORDS.ready;
    else if (kind === 'notChanged')
      status.textContent = filled(WORDS.notChanged, WORDS[setting], answer === undefined ? WORDS.noAnswer : answer);
    else
      status.textContent = filled(WORDS[kind], WORDS[setting], shown(setting, value));
  }

  function send(setting, value) {
    say('sending', setting, value);
    ask(setting + ':' + value, function (ok, answer) {
      if (!ok) {
        say('notChanged', setting, value, answer);
        return;
      }
      saved[setting] = value;
      try {
        localStorage.setItem(STORE, JSON.stringify(saved));
      } catch (e) {
        // Storage may be switched off; the keyboard has the change all the same.
      }
      say('set', setting, value);
    });
  }

  function markChoice(setting, value) {
    var buttons = document.querySelectorAll('.choice[data-setting="' + setting + '"]');
    Array.prototype.forEach.call(buttons, function (button) {
      button.setAttribute('aria-checked', String(button.dataset.value === String(value)));
    });
  }

  // Lighting: the sliders send when they are let go, the effect list on every choice.
  ['light-level', 'light-speed'].forEach(function (setting) {
    var slider = document.getElementById(setting);
    var output = document.getElementById(setting + '-value');
    if (saved[setting] !== undefined)
      slider.value = saved[setting];
    output.textContent = slider.value;
    slider.addEventListener('input', function () { output.textContent = slider.value; });
    slider.addEventListener('change', function () { send(setting, slider.value); });
  });

  var effects = document.getElementById('light-mode');
  for (var i = 0; i < EFFECTS; ++i) {
    var option = document.createElement('option');
    option.value = String(i);
    effects.appendChild(option);
  }
  if (saved['light-mode'] !== undefined)
    effects.value = saved['light-mode'];
  effects.addEventListener('change', function () { send('light-mode', effects.value); });

  var styles = document.getElementById('styles');
  for (var s = 1; s <= STYLES; ++s) {
    var button = document.createElement('button');
    button.type = 'button';
    button.className = 'choice';
    button.dataset.setting = 'style';
    button.dataset.value = String(s);
    styles.appendChild(button);
  }

  Array.prototype.forEach.call(document.querySelectorAll('.choice'), function (button) {
    button.setAttribute('role', 'radio');
    button.addEventListener('click', function () {
      markChoice(button.dataset.setting, button.dataset.value);
      send(button.dataset.setting, button.dataset.value);
    });
  });
  markChoice('layout', saved.layout || 'windows');
  markChoice('style', saved.style || '1');

  // Every text of the page in the words it has now.
  function showWords() {
    Array.prototype.forEach.call(document.querySelectorAll('[data-word]'), function (element) {
      element.textContent = WORDS[element.dataset.word];
    });
    Array.prototype.forEach.call(effects.options, function (option) {
      option.textContent = shown('light-mode', option.value);
    });
    Array.prototype.forEach.call(styles.children, function (button) {
      button.textContent = shown('style', button.dataset.value);
    });
    say.apply(null, said);
  }

  // Where the controls lie (each row, each group of choices and the status line), told to the
  // application whenever they move, so that what it lays over the page keeps clear of them.
  var toldPlaces = '';
  var placing = false;
  function tellPlaces() {
    placing = false;
    var places = [];
    Array.prototype.forEach.call(document.querySelectorAll('.row, .choices, footer'), function (element) {
      var box = element.getBoundingClientRect();
      if (box.width > 0 && box.height > 0)
        places.push([Math.floor(box.left), Math.floor(box.top), Math.ceil(box.width), Math.ceil(box.height)]);
    });
    var text = JSON.stringify(places);
    if (text === toldPlaces)
      return;
    toldPlaces = text;
    query('controls:' + text, function () {}, function () {});
  }
  function placesMoved() {
    if (placing)
      return;
    placing = true;
    window.requestAnimationFrame(tellPlaces);
  }
  window.addEventListener('resize', placesMoved);
  window.addEventListener('scroll', placesMoved, { passive: true });
  if (window.ResizeObserver)
    new ResizeObserver(placesMoved).observe(document.querySelector('main'));

  showWords();
  placesMoved();
  query('words', function (response) {
    var given;
    try {
      given = JSON.parse(response);
    } catch (e) {
      return;
    }
    Object.keys(WORDS).forEach(function (name) {
      if (typeof given[name] === 'string' && given[name] !== '')
        WORDS[name] = given[name];
    });
    if (typeof given.lang === 'string' && given.lang !== '')
      document.documentElement.lang = given.lang;
    showWords();
    placesMoved();
  }, function () {});
})();
