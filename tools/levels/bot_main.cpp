// gleamora-bot: plays levels headless with a policy, many games over worker processes, and prints per
// level the win rate, the moves used on a win, the stars and the turns per second (docs/bot.md).
#include "game/board/LevelManager.h"
#include "tools/levels/BotRunner.h"
#include "tools/levels/LevelsReport.h"
#include "tools/levels/ToolSetup.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Runs bots over a range of levels and reports the results as text, JSON lines and an HTML page.
// Options are checked first, then the level file is loaded and the range settled, so bad input
// ends the run before a game is played. BotRunner plays the games into a list, and summaries per
// level and policy are made from it. A plain run makes one pass with the chosen policies; a report
// run makes a greedy pass, an optional lookahead pass and a planning pass that grows in stages.
// The outputs and the exit code then draw on the same games and summaries.
constexpr int kExitBadInput = 2;
constexpr int kExitStuck = 3;

// Prints the message and returns the bad-input code, so that main can report and leave in one
// statement.
int fail(const std::string& message) {
    std::cerr << "gleamora-bot: " << message << "\n";
    return kExitBadInput;
}

void printSummary(const BotSummary& s) {
    std::printf("level %3d  %-9s  games %4d  win %5.1f%%  moves on a win median %2d p90 %2d of %2d  "
                "stars 0/1/2/3 %d/%d/%d/%d  lost early %d  stuck %d  turns/s %.0f\n",
                s.level, botPolicyName(s.policy), s.games, 100 * s.winRate(), s.winMovesQuantile(0.5),
                s.winMovesQuantile(0.9), s.moveCount, s.stars[0], s.stars[1], s.stars[2], s.stars[3], s.failed, s.stuck,
                s.turnsPerSecond());
}

std::string summaryJson(const BotSummary& s) {
    std::ostringstream out;
    out << "{\"level\":" << s.level << ",\"policy\":\"" << botPolicyName(s.policy) << "\",\"games\":" << s.games
        << ",\"wins\":" << s.wins << ",\"winRate\":" << s.winRate() << ",\"movecount\":" << s.moveCount
        << ",\"median\":" << s.winMovesQuantile(0.5) << ",\"p90\":" << s.winMovesQuantile(0.9)
        << ",\"stars\":[" << s.stars[0] << "," << s.stars[1] << "," << s.stars[2] << "," << s.stars[3]
        << "],\"failed\":" << s.failed << ",\"stuck\":" << s.stuck << ",\"turnsPerSecond\":" << s.turnsPerSecond()
        << ",\"winMoves\":[";
    // The separator is empty before the first entry, so a level without wins gives an empty array
    // and no stray comma.
    for (std::size_t i = 0; i < s.winMoves.size(); ++i) out << (i ? "," : "") << s.winMoves[i];
    out << "]}";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Plays Gleamora levels headless with a bot and reports how they went (docs/bot.md)."};
    std::string levelsFile, policyText = "greedy", jsonFile, reportFile;
    int level = 0, from = 0, to = 0, games = 50, jobs = 2, width = 4, depth = BotPlayer::kPlanDepth, lookaheadGames = 0,
        planGames = 10, planMore = 30;
    unsigned seed = 1;
    bool showTaps = false;
    app.add_option("--levels", levelsFile, "level file to use instead of the game's level/levels.json");
    app.add_option("--level", level, "play only this level (1-based)");
    app.add_option("--from", from, "first level to play (default 1)");
    app.add_option("--to", to, "last level to play (default the last of the file)");
    app.add_option("--policy", policyText, "random, greedy, lookahead or plan, or several joined by commas (default greedy)");
    app.add_option("--games", games, "games per level and policy (default 50)");
    // The option is kept so that the code below can tell a seed given by hand from the default: a
    // report run replaces only the default.
    CLI::Option* seedOption =
        app.add_option("--seed", seed, "game g of a level plays with seed + g (default 1; with --report 900000)");
    app.add_option("--jobs", jobs, "worker processes (default 2)");
    app.add_option("--width", width, "taps the lookahead and the planner try each turn (default 4)");
    app.add_option("--depth", depth, "turns the planner plays on after each tap it tries (default 3)");
    app.add_flag("--taps", showTaps, "print every game's seed, result and taps (for gleamora-sim --taps)");
    app.add_option("--json", jsonFile, "also write one JSON line per level and policy to this file");
    app.add_option("--report", reportFile, "play greedy, lookahead and plan and write the HTML report to this file");
    app.add_option("--lookahead-games", lookaheadGames, "with --report: lookahead games per level (default 0)");
    app.add_option("--plan-games", planGames, "with --report: plan games per level (default 10)");
    app.add_option("--plan-more", planMore,
                   "with --report: up to this many more plan games, in stages that double a level's games, for the "
                   "levels whose games leave the 40% floor in doubt (default 30)");
    try {
        // Help arrives as an exception too, and its type derives from ParseError, so it has to be
        // caught first; otherwise asking for help would end as bad input.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return fail(e.what());
    }
    if (games < 1 || jobs < 1 || width < 1) return fail("--games, --jobs and --width must be at least 1");
    if (depth < 0) return fail("--depth cannot be negative");
    if (lookaheadGames < 0 || planGames < 0 || planMore < 0)
        return fail("--lookahead-games, --plan-games and --plan-more cannot be negative");
    // The report plays seeds that nothing tuning the levels plays.
    if (!reportFile.empty() && seedOption->count() == 0) seed = LevelsReport::kSeedBase;

    BotRunOptions options;
    options.games = games;
    options.seed = seed;
    options.jobs = jobs;
    options.width = width;
    options.depth = depth;
    options.keepTaps = showTaps;
    {
        std::istringstream in(policyText);
        std::string name;
        // Splits at commas, so "greedy,plan" runs both in that order. A doubled comma yields an
        // empty name, which goes to the parser like any other, while an empty option yields no
        // name at all and is caught after the loop.
        while (std::getline(in, name, ',')) {
            BotPolicy p;
            if (!parseBotPolicy(name, p)) return fail("--policy: \"" + name + "\" is not random, greedy, lookahead or plan");
            options.policies.push_back(p);
        }
        if (options.policies.empty()) return fail("--policy: no policy given");
    }

    useBuiltInContent();
    std::string text, source = levelsFile.empty() ? "level/levels.json" : levelsFile;
    // Without --levels the text comes from the content folders, which is why useBuiltInContent()
    // has to run first. A file given by hand is read straight from its path.
    if (levelsFile.empty() ? !readShippedLevels(text) : !readTextFile(levelsFile, text))
        return fail("cannot read \"" + source + "\"");
    LevelManager catalogue;
    if (!catalogue.loadFromText(text, source)) return fail("\"" + source + "\" is not a valid level file");
    const int count = catalogue.getLevelCount();
    // Zero means "not given" for all three numbers. --level overrides --from and --to; otherwise a
    // missing end is filled from the file, so --from 30 on a file of 45 levels plays 30 to 45.
    if (level) from = to = level;
    if (!from) from = 1;
    if (!to) to = count;
    // This also stops a file without levels: count 0 leaves to at 0 and from at 1, so the range is
    // refused.
    if (from < 1 || to > count || from > to)
        return fail("levels " + std::to_string(from) + " to " + std::to_string(to) + ": \"" + source + "\" has levels 1 to " +
                    std::to_string(count));
    for (int n = from; n <= to; ++n) options.levels.push_back(n);

    // The clock starts after loading, so the elapsed time covers playing and summarizing only.
    const auto started = std::chrono::steady_clock::now();
    std::vector<BotGame> played;
    std::string error;
    std::vector<BotSummary> summaries, lookahead, plan;
    std::ostringstream stages;  // the planner's later stages: "10 more on 97, 20 more on 41"
    double doubtZ = 0;
    if (!reportFile.empty()) {
        // A report sets its own policies, so --policy has no effect here, though its text has
        // already been checked.
        options.policies = {BotPolicy::Greedy};
        if (!BotRunner::run(catalogue, options, played, &error)) return fail(error);
        summaries = BotRunner::summarize(catalogue, options, played);
        if (lookaheadGames > 0) {
            // The copy keeps the levels and the seed, so game g of a level has the same seed for
            // this bot as for the greedy one.
            BotRunOptions look = options;
            look.policies = {BotPolicy::Lookahead};
            look.games = lookaheadGames;
            std::vector<BotGame> more;
            if (!BotRunner::run(catalogue, look, more, &error)) return fail(error);
            lookahead = BotRunner::summarize(catalogue, look, more);
            // Appended only after the greedy summaries are made. From here the list serves the tap
            // printout, the game count and the check for stuck games.
            played.insert(played.end(), more.begin(), more.end());
        }
        if (planGames > 0) {
            BotRunOptions strong = options;
            strong.policies = {BotPolicy::Plan};
            strong.games = planGames;
            std::vector<BotGame> more;
            if (!BotRunner::run(catalogue, strong, more, &error)) return fail(error);
            // A plan turn costs several turns and forks, so its games go where the 40% floor is in
            // question: in stages that each double the games of the levels whose games so far leave
            // it in doubt, up to `planMore` more a level. Every stage is a look at the games, and
            // the looks share the report's confidence.
            int looks = 1;
            // A dry run of the stages below, to know the number of looks before the first one is
            // judged. With 10 games and 30 more, the stages are 10 and 20, giving totals of 10, 20
            // and 40 and so 3 looks. The enclosing check that planGames is above 0 matters: from 0
            // the stage would stay 0 and the loop would not end.
            for (int each = planGames, left = planMore; left > 0; ++looks) {
                const int stage = std::min(each, left);
                each += stage;
                left -= stage;
            }
            // One z serves all looks, so a level's verdict changes only when it gets new games. A
            // settled level therefore stays settled, and every level still in doubt has had
            // exactly playedEach games.
            doubtZ = LevelsReport::doubtZ(looks);
            int playedEach = planGames, moreLeft = planMore;
            while (moreLeft > 0) {
                BotRunOptions doubt = strong;
                doubt.levels.clear();
                // Continues the seeds where the last stage ended, so no game is played twice. From
                // seed 900000 with 10 games a level, the first stage starts at 900010 and the
                // second at 900020.
                doubt.seed = seed + static_cast<unsigned>(playedEach);  // games g = playedEach, ... of the level
                // Doubles the level's games, or plays what is left of the allowance: with 25 more
                // allowed after 10, the stages are 10 and 15.
                doubt.games = std::min(playedEach, moreLeft);
                for (const BotSummary& s : BotRunner::summarize(catalogue, strong, more))
                    if (LevelsReport::floorInDoubt(s, LevelsReport::kPlanFloor, doubtZ)) doubt.levels.push_back(s.level);
                // No level is in doubt any more, so the rest of the allowance goes unused.
                if (doubt.levels.empty()) break;
                std::vector<BotGame> extra;
                if (!BotRunner::run(catalogue, doubt, extra, &error)) return fail(error);
                more.insert(more.end(), extra.begin(), extra.end());
                stages << (stages.tellp() > 0 ? ", " : "") << doubt.games << " more on " << doubt.levels.size();
                playedEach += doubt.games;
                moreLeft -= doubt.games;
            }
            // Summarizes the first games and all stages together, so levels in the same report can
            // rest on different numbers of planning games.
            plan = BotRunner::summarize(catalogue, strong, more);
            played.insert(played.end(), more.begin(), more.end());
        }
    } else {
        if (!BotRunner::run(catalogue, options, played, &error)) return fail(error);
        summaries = BotRunner::summarize(catalogue, options, played);
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    if (showTaps)
        for (const BotGame& g : played) {
            std::printf("level %d %s seed %u: %s in %d moves, taps \"", g.level, botPolicyName(g.policy), g.seed,
                        g.stuck ? "stuck" : g.won ? "won" : "lost", g.movesUsed);
            for (std::size_t i = 0; i < g.taps.size(); ++i)
                std::printf("%s%d,%d", i ? " " : "", g.taps[i].first, g.taps[i].second);
            std::printf("\"\n");
        }
    for (const BotSummary& s : summaries) printSummary(s);
    for (const BotSummary& s : lookahead) printSummary(s);
    for (const BotSummary& s : plan) printSummary(s);
    // Progress goes to stderr, which leaves only the results on stdout for a caller that pipes
    // them.
    std::fprintf(stderr, "gleamora-bot: %zu games in %.1f s with %d worker processes\n", played.size(), elapsed, jobs);

    if (!jsonFile.empty()) {
        std::ofstream out(jsonFile);
        for (const BotSummary& s : summaries) out << summaryJson(s) << '\n';
        for (const BotSummary& s : lookahead) out << summaryJson(s) << '\n';
        for (const BotSummary& s : plan) out << summaryJson(s) << '\n';
        // One check after the writes also covers a file that could not be opened, because writing
        // to a failed stream does nothing.
        if (!out) return fail("cannot write \"" + jsonFile + "\"");
    }
    if (!reportFile.empty()) {
        std::ostringstream notes;
        char z[16];
        // Without planning games z is still 0, but the only sentence that shows it is then left
        // out.
        std::snprintf(z, sizeof z, "%.2f", doubtZ);
        notes << "Level file " << source << ". Greedy bot " << games << " games a level";
        if (lookaheadGames > 0) notes << "; lookahead bot (width " << width << ") " << lookaheadGames << " games a level";
        // The added 0.5 in the percentage rounds to the nearest whole number, since the cast alone
        // cuts off: a confidence of 0.95 gives 5.5 and so 5%.
        if (planGames > 0)
            notes << "; planning bot (width " << width << ", depth " << depth << ") " << planGames << " games a level"
                  << (stages.tellp() > 0 ? ", then " + stages.str() + " levels whose games so far left the 40% floor in doubt"
                                         : std::string())
                  << " (a level stops getting games once the Wilson interval of its win rate at z " << z
                  << " lies wholly above or below 40%: with every look at its games taken together, a level is "
                  << "stopped on the wrong side of the floor with a chance under "
                  << static_cast<int>(100 * (1 - LevelsReport::kConfidence) + 0.5) << "%)";
        notes << ". Game g plays with seed " << seed << " + g" << (seed == LevelsReport::kSeedBase ? ", the report's seeds, which no tuning plays" : "")
              << ". " << played.size() << " games in " << static_cast<int>(elapsed + 0.5) << " s with " << jobs
              << " worker processes.";
        // The pictures of the blocks' opening boards that make contact-sheet draws beside the page.
        std::vector<std::string> sheets;
        const std::filesystem::path folder = std::filesystem::path(reportFile).parent_path();
        // Goes by the whole level file and not by the range played, so that entry b - 1 belongs to
        // block b. A file of 45 levels gives three blocks, the last one partly filled.
        for (int b = 1; (b - 1) * LevelsReport::kBlockSize < count; ++b) {
            const std::string name = "board-block-" + std::to_string(b) + ".png";
            // The file is looked for in the page's folder, but only its bare name is passed on, as
            // an address relative to the page. A missing picture keeps its place as an empty
            // entry, so later blocks do not shift.
            sheets.push_back(std::filesystem::exists(folder / name) ? name : "");
        }
        if (!LevelsReport::write(reportFile, summaries, lookahead, plan, notes.str(), sheets))
            return fail("cannot write \"" + reportFile + "\"");
        std::fprintf(stderr, "gleamora-bot: wrote %s\n", reportFile.c_str());
    }
    // Checked last, so a stuck game still leaves the full printout, JSON and report behind and
    // shows only in the exit code.
    for (const BotGame& g : played)
        if (g.stuck) return kExitStuck;
    return 0;
}
