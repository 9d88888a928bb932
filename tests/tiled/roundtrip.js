// Test only: in the Tiled process the test starts, reads every level named in roundtrip-job.json
// through the "Gleamora levels" format and writes it back, both into its own level file and into
// a new one, so the whole shipped file takes one Tiled start. Then the water cases: each level is read,
// the water the map shows is reported, the case's edit is made as a designer would (paint water
// rows, or set the property) and the map is written back.
(function() {
    var job = tiled.extensionsPath + "/roundtrip-job.json";
    if (!File.exists(job)) return;
    var file = new TextFile(job, TextFile.ReadOnly);
    var work = JSON.parse(file.readAll());
    file.close();
    var format = tiled.mapFormat("gleamora");
    var failures = [];
    work.levels.forEach(function(item) {
        try {
            var map = format.read(item.reference);
            if (!map) throw new Error("no map");
            var error = format.write(map, item.reference) || format.write(map, item.fresh);
            if (error) throw new Error(error);
        } catch (e) {
            failures.push(item.reference + ": " + e.message);
        }
    });
    var water = [];
    (work.water || []).forEach(function(item) {
        try {
            var map = format.read(item.reference);
            var layer = null, set = null;
            for (var i = 0; i < map.layerCount; ++i) if (map.layerAt(i).name === "water") layer = map.layerAt(i);
            map.tilesets.forEach(function(t) { if (t.name === "gleamora-water") set = t; });
            // The rows with water, from the top, each as "surface", "water" or "mixed".
            var rows = [];
            for (var r = 0; r < map.height; ++r) {
                var kinds = {};
                for (var c = 0; c < map.width; ++c) {
                    var tile = layer ? layer.tileAt(c, r) : null;
                    kinds[!tile ? "none" : tile.property("surface") ? "surface" : "water"] = true;
                }
                var names = Object.keys(kinds);
                if (names.length !== 1 || names[0] !== "none") rows.push(names.length === 1 ? names[0] : "mixed");
            }
            if (item.paint !== undefined) {
                var edit = layer.edit();
                for (var pr = 0; pr < map.height; ++pr)
                    for (var pc = 0; pc < map.width; ++pc)
                        edit.setTile(pc, pr, pr >= map.height - item.paint ? set.tiles[1] : null);
                edit.apply();
            }
            if (item.property !== undefined) map.setProperty("mWaterHeight", item.property);
            var error = format.write(map, item.reference);
            if (error) throw new Error(error);
            water.push({reference: item.reference, rows: rows});
        } catch (e) {
            failures.push(item.reference + ": " + e.message);
        }
    });
    var out = new TextFile(work.result, TextFile.WriteOnly);
    out.write(JSON.stringify({done: work.levels.length, failures: failures, water: water}) + "\n");
    out.commit();
})();
