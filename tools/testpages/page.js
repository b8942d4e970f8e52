// What every drawing page shares: a white canvas filling the window from 0,0 at one canvas
// pixel per screen pixel, a marker the tests find on the screen to learn where the canvas is,
// and the page's state in its title, which the tests read from the X window's name.
//
// The page shows no mouse cursor. A compositor without a cursor plane (headless sway) paints the
// cursor into the screen, and the drawing's screen reads would take the cursor's pixel under the
// pointer for the page's ink; XGetImage on X11 leaves the cursor out anyway.
//
// The marker (tools/targets/x_screen.py): 8 x 8 pixels at the canvas's top-left, magenta with
// its top-right and bottom-left quarters cyan, in a little canvas of its own above the drawing
// canvas, so that no page's drawing code has to keep it. Drawings start well clear of it.
"use strict";

const quenloPage = {
  strokes: 0,  // presses seen
  name: "",

  // Makes the canvas fill the window; returns its 2D context.
  setUp(name) {
    this.name = name;
    const style = document.createElement("style");
    style.textContent =
      "html, body { margin: 0; padding: 0; overflow: hidden; background: #fff; cursor: none; }" +
      "canvas { display: block; position: absolute; left: 0; top: 0; touch-action: none; }" +
      "#marker { position: absolute; left: 0; top: 0; pointer-events: none; z-index: 1; }";
    document.head.appendChild(style);
    const canvas = document.getElementById("canvas");
    canvas.width = window.innerWidth;
    canvas.height = window.innerHeight;
    const marker = document.createElement("canvas");
    marker.id = "marker";
    marker.width = marker.height = 8;
    const markerContext = marker.getContext("2d");
    markerContext.fillStyle = "#f0f";
    markerContext.fillRect(0, 0, 8, 8);
    markerContext.fillStyle = "#0ff";
    markerContext.fillRect(4, 0, 4, 4);
    markerContext.fillRect(0, 4, 4, 4);
    document.body.appendChild(marker);
    const context = canvas.getContext("2d", { willReadFrequently: true });
    context.fillStyle = "#fff";
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = "#000";
    return context;
  },

  // Shown once the page can draw: the tests wait for "ready" in the window's name.
  ready() {
    const ratio = window.devicePixelRatio;
    this.show(ratio === 1 ? "ready" : "device pixel ratio " + ratio);
  },

  // Counts a press. The title is not changed here: a browser that renames its window at every
  // press falls behind a fast stream of strokes, which no drawing game does.
  pressed() {
    this.strokes++;
  },

  show(state) {
    document.title = "quenlo-" + this.name + " " + state;
  },

  // The canvas's dark pixels as "x y" lines, for a read-back without the screen.
  darkPixels(canvas) {
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const lines = [];
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] + data[i + 1] + data[i + 2] < 3 * 128) {
        const pixel = i / 4;
        lines.push((pixel % canvas.width) + " " + Math.floor(pixel / canvas.width));
      }
    }
    return lines.join("\n");
  },
};

// Pixel-exact line drawing: Bresenham from (x0, y0) to (x1, y1), both ends included, one
// fillRect per pixel, so no anti-aliasing ever touches a neighbour.
function plotLine(context, x0, y0, x1, y1) {
  const dx = Math.abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const dy = -Math.abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  let error = dx + dy;
  for (;;) {
    context.fillRect(x0, y0, 1, 1);
    if (x0 === x1 && y0 === y1) return;
    const twice = 2 * error;
    if (twice >= dy) { error += dy; x0 += sx; }
    if (twice <= dx) { error += dx; y0 += sy; }
  }
}

// The pen of lines.html, coalesced.html and dropping.html: a dot on a press, a line from the
// last position on each move with the button down. `ignore(strokeNumber)` says which strokes
// draw nothing (the dropping page's). Positions are whole canvas pixels.
function linePen(context, ignore) {
  let last = null;
  return {
    down(x, y) {
      quenloPage.pressed();
      last = ignore && ignore(quenloPage.strokes) ? null : [x, y];
      if (last) context.fillRect(x, y, 1, 1);
    },
    move(x, y, buttonDown) {
      if (!buttonDown || !last) return;
      plotLine(context, last[0], last[1], x, y);
      last = [x, y];
    },
    up() { last = null; },
  };
}
