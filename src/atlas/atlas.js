// SPDX-License-Identifier: MIT
// The atlas's scene pages and sprite page: the overlays drawn live over the
// background by the viewer's own pixel rules, the pointer pass with its
// status text, the zoom (fitted to the window unless a factor is chosen),
// and the sprite frames played in turn. Plain
// script for file:// pages: nothing is fetched, every datum is in the page.
(function () {
  'use strict';

  var COLORS = {
    rails: [255, 255, 255],
    hotspot: [255, 0, 0], activeHotspot: [255, 255, 0],
    facing: [0, 0, 255], activeFacing: [0, 255, 0],
    feet: [255, 0, 255], activeFeet: [0, 255, 255]
  };
  // The end of a facing marker's line from the centre, by facing 0 to 11.
  var FACING_ENDS = [[0, -10], [4, -7], [7, -4], [10, 0], [7, 4], [4, 7],
                     [0, 10], [-4, 7], [-7, 4], [-10, 0], [-7, -4], [-4, -7]];
  var FEET_ARM = 10;

  // A transparent picture with the viewer's canvas rules: a 1-pixel pen,
  // lines without their end point, rectangles outlined inside their corners.
  function Pen(image) {
    this.image = image;
    this.width = image.width;
    this.height = image.height;
    this.color = [0, 0, 0];
    this.x = 0;
    this.y = 0;
  }
  Pen.prototype.set = function (x, y) {
    if (x < 0 || y < 0 || x >= this.width || y >= this.height) return;
    var at = (y * this.width + x) * 4;
    var data = this.image.data;
    data[at] = this.color[0];
    data[at + 1] = this.color[1];
    data[at + 2] = this.color[2];
    data[at + 3] = 255;
  };
  Pen.prototype.moveTo = function (x, y) { this.x = x; this.y = y; };
  // floor((2 step rise + steps) / (2 steps)), exact also past 2^53.
  function minorOffset(step, rise, steps) {
    var numerator = 2 * step * rise + steps;
    if (numerator <= Number.MAX_SAFE_INTEGER) return Math.floor(numerator / (2 * steps));
    var big = BigInt(2) * BigInt(step) * BigInt(rise) + BigInt(steps);
    return Number(big / (BigInt(2) * BigInt(steps)));
  }
  Pen.prototype.lineTo = function (x, y) {
    var sx = this.x, sy = this.y, dx = x - sx, dy = y - sy;
    this.moveTo(x, y);
    if (dx === 0 && dy === 0) return;
    var xMajor = Math.abs(dx) >= Math.abs(dy);
    var steps = xMajor ? Math.abs(dx) : Math.abs(dy);
    var rise = xMajor ? Math.abs(dy) : Math.abs(dx);
    var majorDirection = Math.sign(xMajor ? dx : dy);
    var minorDirection = Math.sign(xMajor ? dy : dx);
    var majorStart = xMajor ? sx : sy, minorStart = xMajor ? sy : sx;
    var majorSize = xMajor ? this.width : this.height;
    var first = 0, last = steps - 1;
    if (majorDirection > 0) {
      first = Math.max(first, -majorStart);
      last = Math.min(last, majorSize - 1 - majorStart);
    } else {
      first = Math.max(first, majorStart - (majorSize - 1));
      last = Math.min(last, majorStart);
    }
    for (var step = first; step <= last; ++step) {
      var major = majorStart + majorDirection * step;
      var minor = minorStart + minorDirection * minorOffset(step, rise, steps);
      if (xMajor) this.set(major, minor); else this.set(minor, major);
    }
  };
  Pen.prototype.row = function (y, from, to) {
    from = Math.max(from, 0);
    to = Math.min(to, this.width - 1);
    for (var x = from; x <= to; ++x) this.set(x, y);
  };
  Pen.prototype.column = function (x, from, to) {
    from = Math.max(from, 0);
    to = Math.min(to, this.height - 1);
    for (var y = from; y <= to; ++y) this.set(x, y);
  };
  Pen.prototype.rectangle = function (left, top, right, bottom) {
    if (right <= left || bottom <= top) return;
    this.row(top, left, right - 1);
    if (bottom - 1 !== top) this.row(bottom - 1, left, right - 1);
    this.column(left, top + 1, bottom - 2);
    if (right - 1 !== left) this.column(right - 1, top + 1, bottom - 2);
  };

  function drawRails(pen, rails) {
    if (rails.length < 2) return;
    pen.color = COLORS.rails;
    pen.moveTo(rails[0][0], rails[0][1]);
    for (var i = 1; i < rails.length; ++i) pen.lineTo(rails[i][0], rails[i][1]);
  }
  function drawHotspot(pen, h, active) {
    pen.color = active ? COLORS.activeHotspot : COLORS.hotspot;
    pen.rectangle(h.x1, h.y1, h.x2 + 1, h.y2 + 1);
  }
  function drawFacing(pen, h, active) {
    pen.color = active ? COLORS.activeFacing : COLORS.facing;
    pen.rectangle(h.cx - 1, h.cy - 1, h.cx + 2, h.cy + 2);
    pen.moveTo(h.cx, h.cy);
    if (h.facing >= 0 && h.facing < FACING_ENDS.length) {
      var end = FACING_ENDS[h.facing];
      pen.lineTo(h.cx + end[0], h.cy + end[1]);
    }
  }
  function drawFeet(pen, h, active) {
    pen.color = active ? COLORS.activeFeet : COLORS.feet;
    pen.moveTo(h.feet_x - FEET_ARM, h.feet_y - FEET_ARM);
    pen.lineTo(h.feet_x + FEET_ARM + 1, h.feet_y + FEET_ARM + 1);
    pen.moveTo(h.feet_x - FEET_ARM, h.feet_y + FEET_ARM);
    pen.lineTo(h.feet_x + FEET_ARM + 1, h.feet_y - FEET_ARM - 1);
  }
  function holds(h, x, y) { return h.x1 <= x && x <= h.x2 && h.y1 <= y && y <= h.y2; }

  function checked(id) {
    var box = document.getElementById(id);
    return box !== null && box.checked;
  }

  function ScenePage(data) {
    this.data = data;
    this.canvas = document.getElementById('overlays');
    this.context = this.canvas.getContext('2d');
    this.status = document.getElementById('status');
    this.pointer = null;
  }
  // RedrawImage, then the pointer pass's highlights when the pointer is on
  // the picture.
  ScenePage.prototype.redraw = function () {
    var data = this.data;
    var image = this.context.createImageData(data.width, data.height);
    var pen = new Pen(image);
    var i;
    if (checked('draw-rails')) drawRails(pen, data.rails);
    if (checked('draw-hotspots')) for (i = 0; i < data.hotspots.length; ++i) drawHotspot(pen, data.hotspots[i], false);
    if (checked('draw-facings')) for (i = 0; i < data.hotspots.length; ++i) drawFacing(pen, data.hotspots[i], false);
    if (checked('draw-feet')) for (i = 0; i < data.hotspots.length; ++i) drawFeet(pen, data.hotspots[i], false);
    var rows = document.querySelectorAll('#hotspot-table tbody tr');
    for (i = 0; i < rows.length; ++i) rows[i].classList.remove('active');
    if (this.pointer !== null) {
      var x = this.pointer[0], y = this.pointer[1];
      var text = 'X: ' + x + ', Y: ' + y;
      for (i = 0; i < data.hotspots.length; ++i) {
        var h = data.hotspots[i];
        if (!holds(h, x, y)) continue;
        text += h.status;
        if (checked('active-feet')) drawFeet(pen, h, true);
        if (checked('active-hotspots')) drawHotspot(pen, h, true);
        if (checked('active-facings')) drawFacing(pen, h, true);
        if (rows[i]) rows[i].classList.add('active');
      }
      this.status.textContent = text;
    }
    this.context.putImageData(image, 0, 0);
  };
  // The factor at which the picture, with its margins and the status line
  // under it, fits the page's width and the window's height: the largest
  // whole one, so that the pixels stay square, or the fraction that
  // shrinks a picture larger than the window.
  ScenePage.prototype.fitFactor = function () {
    var picture = document.getElementById('picture');
    var style = window.getComputedStyle(picture);
    var width = picture.parentNode.clientWidth;
    var height = window.innerHeight - this.status.offsetHeight -
                 parseFloat(style.marginTop) - parseFloat(style.marginBottom);
    var factor = Math.min(width / this.data.width, height / this.data.height);
    return factor >= 1 ? Math.floor(factor) : factor;
  };
  // choice is "fit" or a factor's text.
  ScenePage.prototype.zoom = function (choice) {
    var factor = choice === 'fit' ? this.fitFactor() : Number(choice);
    var picture = document.getElementById('picture');
    picture.style.width = (this.data.width * factor) + 'px';
    picture.style.height = (this.data.height * factor) + 'px';
    this.factor = factor;
  };
  ScenePage.prototype.pointAt = function (x, y) {
    this.pointer = [x, y];
    this.redraw();
  };
  ScenePage.prototype.start = function () {
    var page = this;
    var boxes = document.querySelectorAll('.switches input[type=checkbox]');
    for (var i = 0; i < boxes.length; ++i) {
      // A click on a switch redraws without highlights until the pointer moves.
      boxes[i].addEventListener('change', function () { page.pointer = null; page.redraw(); });
    }
    var zoom = document.getElementById('zoom');
    zoom.addEventListener('change', function () { page.zoom(zoom.value); });
    window.addEventListener('resize', function () { if (zoom.value === 'fit') page.zoom('fit'); });
    page.zoom(zoom.value);
    var picture = document.getElementById('picture');
    picture.addEventListener('mousemove', function (event) {
      var bounds = picture.getBoundingClientRect();
      // A fractional factor can put the last pixel's edge a rounding past
      // the picture.
      var x = Math.floor((event.clientX - bounds.left) / page.factor);
      var y = Math.floor((event.clientY - bounds.top) / page.factor);
      page.pointAt(Math.min(page.data.width - 1, Math.max(0, x)), Math.min(page.data.height - 1, Math.max(0, y)));
    });
    // The keyboard moves a pointer of its own: arrows one pixel, with
    // Shift ten.
    picture.addEventListener('keydown', function (event) {
      var moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
      var move = moves[event.key];
      if (!move) return;
      event.preventDefault();
      var at = page.pointer || [Math.floor(page.data.width / 2), Math.floor(page.data.height / 2)];
      var step = event.shiftKey ? 10 : 1;
      page.pointAt(Math.min(page.data.width - 1, Math.max(0, at[0] + move[0] * step)),
                   Math.min(page.data.height - 1, Math.max(0, at[1] + move[1] * step)));
    });
    page.redraw();
  };

  // Sprite frames shown one after the other, eight a second.
  function startAnimations() {
    var sprites = document.querySelectorAll('.animation');
    if (sprites.length === 0) return;
    var frame = 0;
    window.setInterval(function () {
      ++frame;
      for (var i = 0; i < sprites.length; ++i) {
        var images = sprites[i].querySelectorAll('img');
        for (var j = 0; j < images.length; ++j) images[j].hidden = (j !== frame % images.length);
      }
    }, 125);
  }

  // The index's filter: scenes whose name or entry holds the text.
  function startFilter() {
    var box = document.getElementById('filter');
    if (box === null) return;
    box.addEventListener('input', function () {
      var wanted = box.value.toLowerCase();
      var cards = document.querySelectorAll('.scene-card');
      var shown = 0;
      for (var i = 0; i < cards.length; ++i) {
        var match = cards[i].getAttribute('data-filter').toLowerCase().indexOf(wanted) >= 0;
        cards[i].hidden = !match;
        if (match) ++shown;
      }
      document.getElementById('filter-count').textContent = shown + ' of ' + cards.length + ' scenes';
    });
  }

  function start() {
    var block = document.getElementById('scene-data');
    if (block !== null) {
      var page = new ScenePage(JSON.parse(block.textContent));
      window.atlasScene = page;
      page.start();
    }
    startAnimations();
    startFilter();
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
