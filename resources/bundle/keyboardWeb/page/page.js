// The keyboard's settings page. Every change is one query to the application, "<setting>:<value>";
// the application hands it to the keyboard and answers with the request in upper case, which
// tells the page that the change was taken. The last choices are kept in the page's own storage,
// so the page opens as the user left it.
(function () {
  'use strict';

  var STORE = 'keyboardSettings';
  var EFFECTS = 10;
  var STYLES = 5;
  var NAMES = {
    'light-level': 'Brightness',
    'light-speed': 'Speed',
    'light-mode': 'Effect',
    'layout': 'Layout',
    'style': 'Key-cap style'
  };

  var status = document.getElementById('status');
  var saved = {};
  try {
    saved = JSON.parse(localStorage.getItem(STORE) || '{}') || {};
  } catch (e) {
    saved = {};
  }

  function ask(request, done) {
    var query = window.kexoraQuery || window.cefQuery;
    if (typeof query !== 'function') {
      done(false, 'the application does not answer');
      return;
    }
    query({
      request: request,
      onSuccess: function (response) { done(response === request.toUpperCase(), response); },
      onFailure: function (code, message) { done(false, message || String(code)); }
    });
  }

  function shown(setting, value) {
    if (setting === 'layout')
      return value === 'mac' ? 'Mac' : 'Windows';
    if (setting === 'light-mode')
      return 'Effect ' + (Number(value) + 1);
    if (setting === 'style')
      return 'Style ' + value;
    return String(value);
  }

  function send(setting, value) {
    var request = setting + ':' + value;
    status.textContent = NAMES[setting] + ': sending ' + shown(setting, value) + '…';
    status.className = '';
    ask(request, function (ok, answer) {
      if (!ok) {
        status.textContent = NAMES[setting] + ' was not changed (' + answer + ')';
        status.className = 'failed';
        return;
      }
      saved[setting] = value;
      try {
        localStorage.setItem(STORE, JSON.stringify(saved));
      } catch (e) {
        // Storage may be switched off; the keyboard has the change all the same.
      }
      status.textContent = NAMES[setting] + ': ' + shown(setting, value);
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
    option.textContent = 'Effect ' + (i + 1);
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
    button.textContent = 'Style ' + s;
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
})();
