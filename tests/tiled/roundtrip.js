// Test only: in the Tiled process the test starts, reads every level named in roundtrip-job.json
// through the "Gleamora levels" format and writes it back, both into its own level file and into
// a new one, so the whole shipped file takes one Tiled start.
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
    var out = new TextFile(work.result, TextFile.WriteOnly);
    out.write(JSON.stringify({done: work.levels.length, failures: failures}) + "\n");
    out.commit();
})();
