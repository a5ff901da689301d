// The 720 x 400 picture on the page's canvas, in device pixels, filling the canvas's room at
// 4:3 (or with square pixels) by sharp bilinear scaling taken to its limit: as if the picture
// were enlarged by whole factors, nearest pixel, and then reduced to the size it is shown at
// by averaging, each shown pixel gets the exact share of the picture's pixels it covers. So
// whole multiples stay exact, a 4:3 stretch gives every picture row the same weight, blended
// only at its edges, and below 1 x the letters are averaged, not sampled away. The browser
// scales nothing: the canvas's pixels are the screen's.
function GormelaxPicture(canvas, options) {
  var kWidth = 720;
  var kHeight = 400;
  var kShownHeight = options.squarePixels ? 400 : 540;

  // Drawn straight to the screen's buffer where the browser can: the canvas is as large as
  // the room, and copying all of it for a changed cell cost more than drawing the cell.
  var context = canvas.getContext('2d', {alpha: false, desynchronized: true});
  var kCellHeight = 16;
  var picture = new Uint8Array(kWidth * kHeight * 4);
  var picture32 = new Uint32Array(picture.buffer);
  for (var i = 3; i < picture.length; i += 4) picture[i] = 255;  // black, opaque
  // The shown picture's rectangle in the canvas's device pixels, its pixels, and which
  // picture pixels each of its columns and rows covers.
  var place = {x: 0, y: 0, width: 0, height: 0};
  var shown = null;
  var across = null;
  var down = null;
  var laidOut = false;

  // The largest rectangle of the picture's shape that fits; with whole factors only, the
  // largest whole multiple that fits, unless even 1 x does not.
  function Placement(room) {
    var aspect = kWidth / kShownHeight;
    var width, height;
    var whole = Math.floor(Math.min(room.width / kWidth, room.height / kShownHeight));
    if (options.wholeFactors && whole >= 1) {
      width = kWidth * whole;
      height = kShownHeight * whole;
    } else if (room.width <= room.height * aspect) {
      width = room.width;
      height = Math.round(width / aspect);
    } else {
      height = room.height;
      width = Math.round(height * aspect);
    }
    width = Math.max(1, width);
    height = Math.max(1, height);
    return {x: Math.floor((room.width - width) / 2), y: Math.floor((room.height - height) / 2),
            width: width, height: height};
  }

  // For each shown pixel along an axis, the picture pixels it covers and by how much, in
  // whole numbers: shown pixel t spans [t * from, (t + 1) * from) where picture pixel i spans
  // [i * to, (i + 1) * to), so the shares of a pixel add up to from.
  function Shares(from, to) {
    var most = Math.ceil(from / to) + 1;
    var first = new Int32Array(to);
    var count = new Int32Array(to);
    var share = new Float64Array(to * most);
    for (var t = 0; t < to; ++t) {
      var start = t * from;
      var end = start + from;
      var i = Math.floor(start / to);
      first[t] = i;
      for (var n = 0; i * to < end && i < from; ++i, ++n) {
        share[t * most + n] = Math.min(end, (i + 1) * to) - Math.max(start, i * to);
        count[t] = n + 1;
      }
    }
    return {first: first, count: count, share: share, most: most, whole: from};
  }

  // Which shown pixels along an axis a run of picture pixels [from, to) reaches.
  function Reach(shares, from, to) {
    var size = shares.first.length;
    var low = Math.max(0, Math.floor(from * size / shares.whole) - 1);
    var high = Math.min(size, Math.ceil(to * size / shares.whole) + 1);
    return [low, high];
  }

  // Redraws the shown pixels that the picture's area reaches. Most shown pixels of an
  // enlargement lie inside one picture pixel: those are copied.
  function Redraw(x, y, width, height) {
    if (!shown) return;
    var columns = Reach(across, x, x + width);
    var rows = Reach(down, y, y + height);
    var out = shown.data;
    var out32 = new Uint32Array(out.buffer);
    var whole = across.whole * down.whole;
    var half = whole / 2;
    for (var row = rows[0]; row < rows[1]; ++row) {
      var firstRow = down.first[row];
      var rowCount = down.count[row];
      var rowShares = row * down.most;
      var to = row * place.width + columns[0];
      for (var column = columns[0]; column < columns[1]; ++column, ++to) {
        var firstColumn = across.first[column];
        var columnCount = across.count[column];
        if (rowCount === 1 && columnCount === 1) {
          out32[to] = picture32[firstRow * kWidth + firstColumn];
          continue;
        }
        var columnShares = column * across.most;
        var red = 0, green = 0, blue = 0;
        for (var a = 0; a < rowCount; ++a) {
          var rowShare = down.share[rowShares + a];
          var at = 4 * ((firstRow + a) * kWidth + firstColumn);
          for (var b = 0; b < columnCount; ++b, at += 4) {
            var part = rowShare * across.share[columnShares + b];
            red += part * picture[at];
            green += part * picture[at + 1];
            blue += part * picture[at + 2];
          }
        }
        out[4 * to] = Math.floor((red + half) / whole);
        out[4 * to + 1] = Math.floor((green + half) / whole);
        out[4 * to + 2] = Math.floor((blue + half) / whole);
      }
    }
    context.putImageData(shown, place.x, place.y, columns[0], rows[0], columns[1] - columns[0],
                         rows[1] - rows[0]);
  }

  // Takes the area of a new picture, and redraws only the pixels that changed in it, a row of
  // cells at a time: the area the game reports is all its changes together.
  function Take(pixels, x, y, width, height) {
    var from32 = new Uint32Array(pixels.buffer, pixels.byteOffset, kWidth * kHeight);
    for (var top = y; top < y + height; top = (Math.floor(top / kCellHeight) + 1) * kCellHeight) {
      var bottom = Math.min(y + height, (Math.floor(top / kCellHeight) + 1) * kCellHeight);
      var left = x + width;
      var right = x;
      for (var row = top; row < bottom; ++row) {
        var at = row * kWidth;
        for (var column = x; column < x + width; ++column) {
          if (from32[at + column] !== picture32[at + column]) {
            picture32[at + column] = from32[at + column];
            if (column < left) left = column;
            if (column >= right) right = column + 1;
          }
        }
      }
      if (left < right) Redraw(left, top, right - left, bottom - top);
    }
  }

  function Layout(width, height) {
    if (laidOut && width === canvas.width && height === canvas.height) return;
    laidOut = true;
    canvas.width = width;
    canvas.height = height;
    place = Placement({width: width, height: height});
    shown = context.createImageData(place.width, place.height);
    shown.data.fill(255);
    across = Shares(kWidth, place.width);
    down = Shares(kHeight, place.height);
    context.fillStyle = '#000';
    context.fillRect(0, 0, width, height);
    Redraw(0, 0, kWidth, kHeight);
  }

  // The canvas covers the whole device pixels inside its room (the element around it), so
  // that the browser puts its pixels on the screen's as they are, unscaled.
  function Fit() {
    var room = canvas.parentElement.getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    var left = Math.ceil(room.left * ratio - 0.01);
    var top = Math.ceil(room.top * ratio - 0.01);
    var width = Math.max(1, Math.floor(room.right * ratio + 0.01) - left);
    var height = Math.max(1, Math.floor(room.bottom * ratio + 0.01) - top);
    canvas.style.left = (left / ratio - room.left) + 'px';
    canvas.style.top = (top / ratio - room.top) + 'px';
    canvas.style.width = (width / ratio) + 'px';
    canvas.style.height = (height / ratio) + 'px';
    Layout(width, height);
  }

  function Watch() {
    // A change of the pixel ratio alone (a zoom, another screen) resizes no element.
    window.addEventListener('resize', Fit);
    if (window.ResizeObserver) new ResizeObserver(Fit).observe(canvas.parentElement);
    Fit();
  }
  Watch();

  return {
    // pixels: the whole picture, 4 bytes a pixel (red, green, blue, opaque); the area given
    // changed.
    show: Take,
    placement: function () { return place; },
    // The picture's pixels, 720 x 400, as last shown.
    pixels: picture,
  };
}
