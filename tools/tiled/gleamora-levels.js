// The "Gleamora levels" map format for Tiled: opens one level of a level file as a map and writes
// it back into that file, leaving every other byte of the file as it was (docs/level-editor.md).
//
// A .gleamora file is either a reference to a level of a level file,
//     {"file": "../../content/level/levels.json", "level": 12}
// (the path relative to the reference), or a level file of its own, whose first level is the map.
// Saving a map into a new .gleamora file writes a level file of its own holding that one level.
//
// The map: one tile per cell, as wide and high as the board. Layers:
//   cells       the cell tiles (gleamora-cells): an ordinary cell, a drop exit; no tile is a hole
//   pieces      the starting pieces (gleamora-pieces); no tile is a random jewel
//   covers      bubbles and wire cages (gleamora-covers)
//   water       the water at the start, drawn from mWaterHeight over the rows it fills (gleamora-water)
//   countdowns  text objects holding a time bomb's starting countdown, one per cell
// The level's other numbers are map properties: movecount, color, star1..star3 ("scores"),
// target1..target4 with count1..count4 ("targets"), mLevelCandySource and mWaterHeight.
// What the layers cannot show is kept in string properties written only when needed: "exact
// values" (cell and candy values the tiles only approximate, and the values outside the board),
// "unknown fields" (keys the game does not read) and "key order".

var CELL = 66;
var ROWS = 10, COLUMNS = 9;
var STANDARD_KEYS = ["Height", "Width", "movecount", "color", "cells", "candies", "scores", "targets",
                     "mLevelCandySource", "mWaterHeight"];
var SCALAR_KEYS = ["Height", "Width", "movecount", "color", "mLevelCandySource", "mWaterHeight"];
var ARRAY_KEYS = ["cells", "candies", "scores", "targets"];
var TILESETS = ["gleamora-cells", "gleamora-pieces", "gleamora-covers", "gleamora-water"];

// ---- files and paths ------------------------------------------------------------------------

function readText(path) {
    var file = new TextFile(path, TextFile.ReadOnly);
    var text = file.readAll();
    file.close();
    return text;
}

function writeText(path, text) {
    // TextFile writes through a temporary file and renames it on commit, so a failed save leaves
    // the old file whole.
    var file = new TextFile(path, TextFile.WriteOnly);
    file.write(text);
    file.commit();
}

function folderOf(path) {
    var slash = path.lastIndexOf("/");
    return slash < 0 ? "." : path.substring(0, slash);
}

function resolvePath(base, path) {
    return path.charAt(0) === "/" ? path : folderOf(base) + "/" + path;
}

function parseJson(text, what) {
    try {
        return JSON.parse(text);
    } catch (e) {
        throw new Error(what + ": not valid JSON (" + e.message + ")");
    }
}

// ---- where a level lives in its file's text ---------------------------------------------------

// Skips white space and one JSON value starting at `i`; returns the index after it.
function skipSpace(text, i) {
    while (i < text.length && " \t\r\n".indexOf(text.charAt(i)) >= 0) ++i;
    return i;
}

// Jumps from one character that matters to the next with a regular expression rather than
// character by character: the shipped file is half a megabyte.
var STRING_END = /["\\]/g, STRUCTURE = /["{}\[\]]/g, SCALAR_END = /[,}\] \t\r\n]/g;

function skipString(text, i) {
    STRING_END.lastIndex = i + 1;
    for (var m; (m = STRING_END.exec(text));) {
        if (m[0] === '"') return m.index + 1;
        STRING_END.lastIndex = m.index + 2;
    }
    return text.length;
}

function skipValue(text, i) {
    i = skipSpace(text, i);
    var c = text.charAt(i);
    if (c === '"') return skipString(text, i);
    if (c === "{" || c === "[") {
        var depth = 0;
        STRUCTURE.lastIndex = i;
        for (var m; (m = STRUCTURE.exec(text));) {
            c = m[0];
            if (c === '"') { STRUCTURE.lastIndex = skipString(text, m.index); continue; }
            if (c === "{" || c === "[") ++depth;
            else if (--depth === 0) return m.index + 1;
        }
        return text.length;
    }
    SCALAR_END.lastIndex = i;
    var end = SCALAR_END.exec(text);
    return end ? end.index : text.length;
}

// The members of the object at `start`: [{key, start, end}] with the span of each value.
function objectMembers(text, start) {
    var members = [];
    var i = skipSpace(text, start) + 1;
    for (;;) {
        i = skipSpace(text, i);
        if (text.charAt(i) === "}" || i >= text.length) return members;
        var keyEnd = skipValue(text, i);
        var key = JSON.parse(text.substring(i, keyEnd));
        i = skipSpace(text, keyEnd) + 1;  // the colon
        var valueStart = skipSpace(text, i);
        var valueEnd = skipValue(text, valueStart);
        members.push({key: key, start: valueStart, end: valueEnd});
        i = skipSpace(text, valueEnd);
        if (text.charAt(i) === ",") ++i;
    }
}

// The spans of the elements of the file's "levels" array, and where the array closes.
function levelSpans(text) {
    var members = objectMembers(text, 0);
    for (var m = 0; m < members.length; ++m) {
        if (members[m].key !== "levels") continue;
        var spans = [];
        var i = members[m].start + 1;
        for (;;) {
            i = skipSpace(text, i);
            if (text.charAt(i) === "]" || i >= text.length) return {spans: spans, close: i};
            var end = skipValue(text, i);
            spans.push({start: i, end: end});
            i = skipSpace(text, end);
            if (text.charAt(i) === ",") ++i;
        }
    }
    throw new Error("the file has no \"levels\" array");
}

// ---- a .gleamora file: which level of which file ----------------------------------------------

// {levelFile, number, data}: the level file, the level's number (1-based) and the file's parsed value.
function locate(fileName) {
    var value = parseJson(readText(fileName), fileName);
    var levelFile = fileName, number = 1;
    if (value && typeof value.file === "string") {
        if (typeof value.level !== "number" || value.level % 1 !== 0 || value.level < 1)
            throw new Error(fileName + ": \"level\" must be a level number from 1");
        levelFile = resolvePath(fileName, value.file);
        number = value.level;
        value = parseJson(readText(levelFile), levelFile);
    }
    if (!value || !Array.isArray(value.levels))
        throw new Error(levelFile + ": has no \"levels\" array");
    return {levelFile: levelFile, number: number, data: value};
}

// ---- reading cell and candy values ------------------------------------------------------------

function intAt(grid, r, c) {
    var row = Array.isArray(grid) ? grid[r] : undefined;
    var v = Array.isArray(row) ? row[c] : undefined;
    return typeof v === "number" && v % 1 === 0 ? v : 0;
}

// What the layers show of a cell value: "hole", "exit" or "cell".
function cellMeaning(value) {
    var last = ((value % 10) + 10) % 10;
    return last === 1 ? "hole" : last === 4 ? "exit" : "cell";
}

function cellValueOf(meaning) {
    return meaning === "hole" ? 1 : meaning === "exit" ? 4 : 0;
}

// What the layers show of a candy value: its piece (0: none shown), bubbles, cage and countdown.
function candyParts(value, pieceIds) {
    if (value < 0) return {piece: 0, bubbles: 0, cage: false, countdown: 0};
    var piece = value % 1000;
    return {piece: pieceIds[piece] !== undefined ? piece : 0, bubbles: Math.floor((value % 10000) / 3000),
            cage: value % 100000 > 9999, countdown: Math.floor(value / 100000)};
}

function candyValueOf(parts) {
    return parts.countdown * 100000 + (parts.cage ? 10000 : 0) + parts.bubbles * 3000 + parts.piece;
}

function sameParts(a, b) {
    return a.piece === b.piece && a.bubbles === b.bubbles && a.cage === b.cage && a.countdown === b.countdown;
}

// An array key as the map holds it: full 10 by 9 grids, 3 scores and 4 targets of whole numbers.
function normalized(key, value) {
    var out = [];
    if (key === "scores") for (var s = 0; s < 3; ++s) out.push(intAt([value], 0, s));
    if (key === "targets")
        for (var t = 0; t < 4; ++t) {
            var target = Array.isArray(value) && value[t] ? value[t] : {};
            out.push({target: intAt([[target.target]], 0, 0), count: intAt([[target.count]], 0, 0)});
        }
    if (key === "cells" || key === "candies")
        for (var r = 0; r < ROWS; ++r) {
            out.push([]);
            for (var c = 0; c < COLUMNS; ++c) out[r].push(intAt(value, r, c));
        }
    return out;
}

// ---- tilesets ---------------------------------------------------------------------------------

var loadedTilesets = null;

// The three tilesets beside this extension, with tile lookups by identifier.
function tilesets() {
    if (loadedTilesets) return loadedTilesets;
    var folder = tiled.extensionsPath + "/tilesets/";
    var sets = {};
    for (var i = 0; i < TILESETS.length; ++i) {
        var path = folder + TILESETS[i] + ".tsx";
        if (!File.exists(path))
            throw new Error("no tileset " + path + ": build the project (the build cuts them from the game's sheets)");
        sets[TILESETS[i]] = tiled.tilesetFormat("tsx").read(path);
    }
    var found = {cells: sets["gleamora-cells"], pieces: sets["gleamora-pieces"], covers: sets["gleamora-covers"],
                 water: sets["gleamora-water"], pieceTile: {}, exitTiles: [], cellTiles: [], coverTile: {}};
    found.cells.tiles.forEach(function(tile) {
        (tile.property("cell") === 4 ? found.exitTiles : found.cellTiles).push(tile);
    });
    found.pieces.tiles.forEach(function(tile) { found.pieceTile[tile.property("candy")] = tile; });
    found.covers.tiles.forEach(function(tile) {
        found.coverTile[tile.property("bubbles") + (tile.property("cage") ? "c" : "")] = tile;
    });
    found.water.tiles.forEach(function(tile) {
        found[tile.property("surface") ? "waterSurface" : "waterBody"] = tile;
    });
    loadedTilesets = found;
    return found;
}

// ---- level to map -----------------------------------------------------------------------------

function levelToMap(level, where) {
    if (!level || typeof level !== "object" || Array.isArray(level))
        throw new Error(where + ": is not a level object");
    var sets = tilesets();
    var height = intAt([[level.Height]], 0, 0), width = intAt([[level.Width]], 0, 0);
    var map = new TileMap();
    map.setSize(Math.max(1, width), Math.max(1, height));
    map.setTileSize(CELL, CELL);
    map.orientation = TileMap.Orthogonal;
    map.backgroundColor = "#3c50a5";
    [sets.cells, sets.pieces, sets.covers, sets.water].forEach(function(set) { map.addTileset(set); });

    var cells = new TileLayer("cells"), pieces = new TileLayer("pieces"), covers = new TileLayer("covers");
    var water = new TileLayer("water");
    var countdowns = new ObjectGroup("countdowns");
    [cells, pieces, covers, water].forEach(function(layer) {
        layer.width = map.width;
        layer.height = map.height;
    });
    var cellEdit = cells.edit(), pieceEdit = pieces.edit(), coverEdit = covers.edit();
    var exact = {};
    for (var r = 0; r < ROWS; ++r)
        for (var c = 0; c < COLUMNS; ++c) {
            var cellValue = intAt(level.cells, r, c), candyValue = intAt(level.candies, r, c);
            var inside = r < map.height && c < map.width;
            if (!inside) {
                if (cellValue !== 0 || candyValue !== 0) exact[r + "," + c] = [cellValue, candyValue];
                continue;
            }
            var meaning = cellMeaning(cellValue);
            var parts = candyParts(candyValue, sets.pieceTile);
            if (cellValueOf(meaning) !== cellValue || candyValueOf(parts) !== candyValue)
                exact[r + "," + c] = [cellValue, candyValue];
            var shade = (r + c) % 2;
            if (meaning === "cell") cellEdit.setTile(c, r, sets.cellTiles[shade] || sets.cellTiles[0]);
            if (meaning === "exit") cellEdit.setTile(c, r, sets.exitTiles[shade] || sets.exitTiles[0]);
            if (parts.piece) pieceEdit.setTile(c, r, sets.pieceTile[parts.piece]);
            if (parts.bubbles || parts.cage) coverEdit.setTile(c, r, sets.coverTile[parts.bubbles + (parts.cage ? "c" : "")]);
            if (parts.countdown) {
                var label = new MapObject(MapObject.Text, "countdown");
                label.text = String(parts.countdown);
                label.x = c * CELL;
                label.y = r * CELL;
                label.width = CELL;
                label.height = CELL / 2;
                countdowns.addObject(label);
            }
        }
    // The water over the rows it fills at the start, as the board draws it over the pieces: the
    // crest in its top row, unless the board is wholly under water (the game draws no crest then).
    var waterHeight = intAt([[level.mWaterHeight]], 0, 0), filled = waterRows(waterHeight, map.height);
    var waterEdit = water.edit();
    for (var wr = map.height - filled; wr < map.height; ++wr)
        for (var wc = 0; wc < map.width; ++wc)
            waterEdit.setTile(wc, wr, wr === map.height - filled && waterHeight <= map.height ? sets.waterSurface : sets.waterBody);
    cellEdit.apply();
    pieceEdit.apply();
    coverEdit.apply();
    waterEdit.apply();
    map.addLayer(cells);
    map.addLayer(pieces);
    map.addLayer(covers);
    map.addLayer(water);
    map.addLayer(countdowns);

    map.setProperty("movecount", intAt([[level.movecount]], 0, 0));
    map.setProperty("color", intAt([[level.color]], 0, 0));
    for (var s = 0; s < 3; ++s) map.setProperty("star" + (s + 1), intAt([level.scores], 0, s));
    for (var t = 0; t < 4; ++t) {
        var target = Array.isArray(level.targets) && level.targets[t] ? level.targets[t] : {};
        map.setProperty("target" + (t + 1), intAt([[target.target]], 0, 0));
        map.setProperty("count" + (t + 1), intAt([[target.count]], 0, 0));
    }
    map.setProperty("mLevelCandySource", intAt([[level.mLevelCandySource]], 0, 0));
    map.setProperty("mWaterHeight", intAt([[level.mWaterHeight]], 0, 0));

    // Everything the properties and layers above cannot say exactly, so that writing the map back
    // gives the level as it was.
    var keys = Object.keys(level);
    var unknown = {};
    keys.forEach(function(key) { if (STANDARD_KEYS.indexOf(key) < 0) unknown[key] = level[key]; });
    if (JSON.stringify(keys) !== JSON.stringify(STANDARD_KEYS)) map.setProperty("key order", JSON.stringify(keys));
    if (Object.keys(exact).length) map.setProperty("exact values", JSON.stringify(exact));
    // A number key the game reads as 0 (not a whole number) or a board with no rows or columns
    // (shown one cell big) keeps its own value while the property still shows what the map made of it.
    SCALAR_KEYS.forEach(function(key) {
        if (!(key in level)) return;
        var v = level[key];
        if (!(typeof v === "number" && v % 1 === 0) || ((key === "Height" || key === "Width") && v < 1)) unknown[key] = v;
    });
    ARRAY_KEYS.forEach(function(key) {
        if (key in level && !deepEqual(normalized(key, level[key]), level[key])) unknown[key] = level[key];
    });
    if (Object.keys(unknown).length) map.setProperty("unknown fields", JSON.stringify(unknown));
    return map;
}

// ---- map to level -----------------------------------------------------------------------------

// The rows of a board `height` rows high that a water height fills, from the bottom: none below 0,
// all of them above the board.
function waterRows(waterHeight, height) {
    return Math.max(0, Math.min(waterHeight, height));
}

// The rows the water layer fills: up from the bottom to its highest row with a tile (any tile:
// painting the surface row is enough); null when the map has no water layer.
function paintedWaterRows(map) {
    var layer = layerNamed(map, "water");
    if (!layer) return null;
    for (var r = 0; r < map.height && r < layer.height; ++r)
        for (var c = 0; c < map.width && c < layer.width; ++c)
            if (layer.tileAt(c, r)) return map.height - r;
    return 0;
}

// The water height to write. The property holds the exact number (-1 and a height above the board
// draw like 0 and the full board); the layer shows its rows. Whichever the designer changed since
// the level was read (`old`, the level as the file has it, null for a new file) is the one
// written: paint water and the painted rows are the height, edit the property and it stands.
function waterHeightOf(map, old) {
    var property = intProperty(map, "mWaterHeight"), painted = paintedWaterRows(map);
    if (painted === null) return property;
    var before = old ? intAt([[old.mWaterHeight]], 0, 0) : property;
    if (painted === waterRows(before, map.height) || painted === waterRows(property, map.height)) return property;
    return painted;
}

function layerNamed(map, name) {
    for (var i = 0; i < map.layerCount; ++i)
        if (map.layerAt(i).name === name) return map.layerAt(i);
    return null;
}

function intProperty(map, name) {
    var v = map.property(name);
    if (v === undefined || v === "") return 0;
    if (typeof v !== "number" || v % 1 !== 0)
        throw new Error("the map property \"" + name + "\" must be a whole number (it is " + JSON.stringify(v) + ")");
    return v;
}

function jsonProperty(map, name, fallback) {
    var v = map.property(name);
    if (v === undefined || v === "") return fallback;
    return parseJson(String(v), "the map property \"" + name + "\"");
}

// The level object the map describes, its keys in the order they are written; `old` is the level
// the file holds where the map is written (null when none).
function mapToLevel(map, old) {
    var sets = tilesets();
    var cells = layerNamed(map, "cells"), pieces = layerNamed(map, "pieces"), covers = layerNamed(map, "covers");
    var countdowns = layerNamed(map, "countdowns");
    if (!cells) throw new Error("the map has no tile layer \"cells\" (the board's cells: a tile on every cell that is not a hole)");
    var exact = jsonProperty(map, "exact values", {});
    var unknown = jsonProperty(map, "unknown fields", {});
    var order = jsonProperty(map, "key order", STANDARD_KEYS);

    var counts = {};
    if (countdowns && countdowns.objects)
        countdowns.objects.forEach(function(o) {
            var r = Math.floor((o.y + 1) / CELL), c = Math.floor((o.x + 1) / CELL);
            var n = parseInt(o.text, 10);
            if (!(String(n) === String(o.text).trim() && n > 0))
                throw new Error("the countdown \"" + o.text + "\" at row " + r + ", column " + c + " is not a whole number above 0");
            counts[r + "," + c] = n;
        });

    function tileProperty(layer, c, r, name) {
        if (!layer || c >= layer.width || r >= layer.height) return undefined;
        var tile = layer.tileAt(c, r);
        return tile ? tile.property(name) : undefined;
    }

    var grid = {cells: [], candies: []};
    for (var r = 0; r < ROWS; ++r) {
        grid.cells.push([]);
        grid.candies.push([]);
        for (var c = 0; c < COLUMNS; ++c) {
            var kept = exact[r + "," + c];
            var cellValue = 0, candyValue = 0;
            if (r < map.height && c < map.width) {
                var cellTile = cells.tileAt(c, r);
                var meaning = !cellTile ? "hole" : cellTile.property("cell") === 4 ? "exit" : "cell";
                var bubbles = tileProperty(covers, c, r, "bubbles") || 0;
                var parts = {piece: tileProperty(pieces, c, r, "candy") || 0, bubbles: bubbles,
                             cage: !!tileProperty(covers, c, r, "cage"), countdown: counts[r + "," + c] || 0};
                cellValue = cellValueOf(meaning);
                candyValue = candyValueOf(parts);
                // A value the tiles only approximate stands while the tiles still show it.
                if (kept && cellMeaning(kept[0]) === meaning) cellValue = kept[0];
                if (kept && sameParts(candyParts(kept[1], sets.pieceTile), parts)) candyValue = kept[1];
            } else if (kept) {
                cellValue = kept[0];
                candyValue = kept[1];
            }
            grid.cells[r].push(cellValue);
            grid.candies[r].push(candyValue);
        }
    }

    var known = {
        Height: map.height, Width: map.width,
        movecount: intProperty(map, "movecount"), color: intProperty(map, "color"),
        cells: grid.cells, candies: grid.candies,
        scores: [intProperty(map, "star1"), intProperty(map, "star2"), intProperty(map, "star3")],
        targets: [1, 2, 3, 4].map(function(t) {
            return {target: intProperty(map, "target" + t), count: intProperty(map, "count" + t)};
        }),
        mLevelCandySource: intProperty(map, "mLevelCandySource"), mWaterHeight: waterHeightOf(map, old)
    };
    // An array the map showed in its own shape is written as the file had it, while unchanged.
    ARRAY_KEYS.forEach(function(key) {
        if (!(key in unknown)) return;
        if (deepEqual(known[key], normalized(key, unknown[key]))) known[key] = unknown[key];
        delete unknown[key];
    });
    SCALAR_KEYS.forEach(function(key) {
        if (!(key in unknown)) return;
        var shown = intAt([[unknown[key]]], 0, 0);
        if (key === "Height" || key === "Width") shown = Math.max(1, shown);
        if (known[key] === shown) known[key] = unknown[key];
        delete unknown[key];
    });
    var level = {keys: [], values: {}};
    order.forEach(function(key) {
        level.keys.push(key);
        level.values[key] = key in known ? known[key] : unknown[key];
    });
    // A key the file left out stays out while the map gives it the value the game reads for it.
    STANDARD_KEYS.forEach(function(key) {
        if (level.keys.indexOf(key) >= 0) return;
        var absent = SCALAR_KEYS.indexOf(key) >= 0 ? (key === "Height" || key === "Width" ? 1 : 0)
                                                   : normalized(key, undefined);
        if (map.property("key order") !== undefined && deepEqual(known[key], absent)) return;
        level.keys.push(key);
        level.values[key] = known[key];
    });
    Object.keys(unknown).forEach(function(key) {
        if (level.keys.indexOf(key) < 0) { level.keys.push(key); level.values[key] = unknown[key]; }
    });
    return level;
}

function deepEqual(a, b) {
    return JSON.stringify(a) === JSON.stringify(b);
}

// The level's text: a member whose value is what the file already says keeps the file's own text
// of it, so saving touches only what changed; the rest is written compactly, as the shipped file
// is. A level nothing changed in keeps its text whole.
function levelText(level, oldText) {
    var old = {}, oldValue = null, oldMembers = [];
    if (oldText !== null) {
        oldValue = JSON.parse(oldText);
        oldMembers = objectMembers(oldText, 0);
        oldMembers.forEach(function(m) { old[m.key] = oldText.substring(m.start, m.end); });
    }
    var parts = [], same = oldText !== null && oldMembers.length === level.keys.length;
    level.keys.forEach(function(key, i) {
        var value = level.values[key];
        var keep = oldValue && key in old && deepEqual(oldValue[key], value);
        if (!keep || oldMembers[i].key !== key) same = false;
        parts.push(JSON.stringify(key) + ":" + (keep ? old[key] : JSON.stringify(value)));
    });
    return same ? oldText : "{" + parts.join(",") + "}";
}

// Puts `text` in as level `number` of the level file `fileText`, or after its last level when
// `number` is one past it; every other byte stays.
function spliceLevel(fileText, number, text) {
    var found = levelSpans(fileText);
    var spans = found.spans;
    if (number <= spans.length) {
        var span = spans[number - 1];
        return fileText.substring(0, span.start) + text + fileText.substring(span.end);
    }
    if (number !== spans.length + 1)
        throw new Error("level " + number + ": the file has " + spans.length + " levels; a new level goes at " + (spans.length + 1));
    if (!spans.length) return fileText.substring(0, found.close) + "\n" + text + "\n" + fileText.substring(found.close);
    var last = spans[spans.length - 1];
    // The separator the file puts between its levels, for the new one too.
    var separator = spans.length > 1 ? fileText.substring(spans[spans.length - 2].end, last.start) : ",\n";
    return fileText.substring(0, last.end) + separator + text + fileText.substring(last.end);
}

// ---- the format -------------------------------------------------------------------------------

function readLevelMap(fileName) {
    var where = locate(fileName);
    var levels = where.data.levels;
    if (where.number > levels.length)
        throw new Error(where.levelFile + " has " + levels.length + " levels: there is no level " + where.number);
    return levelToMap(levels[where.number - 1], where.levelFile + ", level " + where.number);
}

function writeLevelMap(map, fileName) {
    var levelFile = fileName, number = 1, fileText = null;
    if (File.exists(fileName)) {
        var text = readText(fileName);
        var value = parseJson(text, fileName);
        if (value && typeof value.file === "string") {
            levelFile = resolvePath(fileName, value.file);
            number = value.level;
            fileText = readText(levelFile);
        } else {
            fileText = text;
        }
    }
    if (fileText === null) {
        writeText(fileName, "{\"levels\": [\n" + levelText(mapToLevel(map, null), null) + "\n]}\n");
        return undefined;
    }
    var spans = levelSpans(fileText).spans;
    var oldText = number <= spans.length ? fileText.substring(spans[number - 1].start, spans[number - 1].end) : null;
    var old = oldText !== null ? JSON.parse(oldText) : null;
    var level = mapToLevel(map, old && typeof old === "object" && !Array.isArray(old) ? old : null);
    var updated = spliceLevel(fileText, number, levelText(level, oldText));
    if (updated !== fileText) writeText(levelFile, updated);
    return undefined;
}

tiled.registerMapFormat("gleamora", {
    name: "Gleamora levels",
    extension: "gleamora",
    read: function(fileName) {
        try {
            return readLevelMap(fileName);
        } catch (e) {
            // A map format reports a failed read by returning nothing; the message goes to the
            // console (and to stderr on the command line).
            tiled.error("Gleamora levels: " + e.message);
            throw e;
        }
    },
    write: function(map, fileName) {
        try {
            return writeLevelMap(map, fileName);
        } catch (e) {
            return "Gleamora levels: " + e.message;
        }
    }
});

// ---- a new level at the end of the open map's level file ----------------------------------------

var newLevel = tiled.registerAction("GleamoraNewLevel", function() {
    var asset = tiled.activeAsset;
    if (!asset || !asset.isTileMap || !/\.gleamora$/i.test(asset.fileName)) {
        tiled.alert("Open a level of the level file first (a .gleamora file of the project).", "New Gleamora level");
        return;
    }
    var where = locate(asset.fileName);
    var fileText = readText(where.levelFile);
    var number = levelSpans(fileText).spans.length + 1;
    var empty = {Height: 10, Width: 9, movecount: 20, color: 63, cells: [], candies: [], scores: [1000, 2000, 3000],
                 targets: [{target: 1, count: 10}, {target: 0, count: 0}, {target: 0, count: 0}, {target: 0, count: 0}],
                 mLevelCandySource: 0, mWaterHeight: -1};
    for (var r = 0; r < ROWS; ++r) {
        empty.cells.push([0, 0, 0, 0, 0, 0, 0, 0, 0]);
        empty.candies.push([0, 0, 0, 0, 0, 0, 0, 0, 0]);
    }
    writeText(where.levelFile, spliceLevel(fileText, number, JSON.stringify(empty)));
    var name = String(number);
    while (name.length < 3) name = "0" + name;
    var reference = folderOf(asset.fileName) + "/level-" + name + ".gleamora";
    writeText(reference, JSON.stringify({file: where.levelFile, level: number}) + "\n");
    tiled.open(reference);
});
newLevel.text = "New Level at the End of This File";
tiled.extendMenu("Map", [{separator: true}, {action: "GleamoraNewLevel"}]);
