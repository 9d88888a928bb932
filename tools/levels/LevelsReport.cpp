// Writing build/levels-report.html: a chart of win rates and moves used against the level number, a
// chart and the opening boards of every block, and a table a designer can scan for the levels that
// miss the curve.
#include "tools/levels/LevelsReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// The digits go to the `*` of the format as its precision, so fixed(62.537, 1) gives "62.5".
// snprintf never writes past the buffer; a longer text would be cut short, not overrun.
std::string fixed(double v, int digits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
    return buffer;
}

// A level listed without games counts as absent, so callers never draw or judge a rate that no
// game backs. The pointer leads into `list` itself and holds only while that vector stays
// unchanged; null has to be tested before use.
const BotSummary* find(const std::vector<BotSummary>& list, int level) {
    for (const BotSummary& s : list)
        if (s.level == level && s.games > 0) return &s;
    return nullptr;
}

// The legend of chart() and its median line spell some of these colours out again as literals, so
// a colour changed here has to be changed there too.
constexpr const char* kGreedyColour = "#2471a3";
constexpr const char* kLookaheadColour = "#8e44ad";
constexpr const char* kPlanColour = "#16a085";

// A null summary gives an empty text, which leaves the table cell blank instead of showing a rate
// of 0%.
std::string rate(const BotSummary* s) { return s ? fixed(100 * s->winRate(), 1) + "%" : ""; }

// The median of the win rates of the levels of `list` in `block`, in percent; -1 without any.
double blockMedian(const std::vector<BotSummary>& list, int block) {
    std::vector<double> rates;
    for (const BotSummary& s : list)
        if (s.games > 0 && (s.level - 1) / LevelsReport::kBlockSize + 1 == block) rates.push_back(100 * s.winRate());
    // No percentage is negative, so write() can tell "no games in this block" from a true median
    // of 0 by testing for m >= 0.
    if (rates.empty()) return -1;
    std::sort(rates.begin(), rates.end());
    const std::size_t n = rates.size();
    // The vector is sorted and not empty here, so both indices exist. An even count takes the mean
    // of the middle two: 40, 50, 70, 90 gives (50 + 70) / 2 = 60.
    return n % 2 ? rates[n / 2] : (rates[n / 2 - 1] + rates[n / 2]) / 2;
}

}  // namespace

std::string LevelsReport::chart(const std::vector<BotSummary>& greedy, const std::vector<BotSummary>& lookahead,
                                const std::vector<BotSummary>& plan) {
    // The greedy list alone sets the range of both axes. Starting maxMoves at 10 keeps the moves
    // scale from dividing by zero and the grid step below from being 0, which would loop forever.
    int levels = 0, maxMoves = 10;
    for (const BotSummary& s : greedy) {
        levels = std::max(levels, s.level);
        maxMoves = std::max({maxMoves, s.moveCount, s.winMovesQuantile(0.9)});
    }
    // Rounds up to a multiple of ten: 34 becomes 43 / 10 * 10 = 40, and 40 stays 40. The grid
    // below relies on this to split the scale into five whole steps.
    maxMoves = (maxMoves + 9) / 10 * 10;
    const double left = 60, right = 110, top = 30, plotH = 300, moveH = 160, gap = 70;
    // Each level gets about four pixels, but the picture is at least 900 wide: 300 levels give
    // 1200 + 170 = 1370, while 100 levels would give 570 and so take 900.
    const double width = std::max(900.0, 4.0 * levels + left + right), plotW = width - left - right;
    const double height = top + plotH + gap + moveH + 50;
    // Takes a double so that the block shading can ask for places between two levels. A lone level
    // sits in the middle, as the division by levels - 1 would fail for it.
    auto x = [&](double level) { return left + (levels > 1 ? (level - 1) / (levels - 1) : 0.5) * plotW; };
    // SVG counts y downwards, hence the 1 - rate: a rate of 1 lands on `top` and 0 on the foot of
    // the plot. yMoves turns its scale over the same way.
    auto yRate = [&](double rate) { return top + (1 - rate) * plotH; };
    const double moveTop = top + plotH + gap;
    auto yMoves = [&](double moves) { return moveTop + (1 - moves / maxMoves) * moveH; };

    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << fixed(width, 0) << "\" height=\"" << fixed(height, 0)
        << "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    // Blocks of twenty, shaded by turns, with their numbers.
    for (int b = 0; b * kBlockSize < levels; ++b) {
        // The edges lie half a level outside the block, so with blocks of twenty the first runs
        // from 0.5 to 20.5 and the border falls between levels 20 and 21. The min() ends a
        // part-filled last block at the last level.
        const double x0 = x(b * kBlockSize + 0.5), x1 = x(std::min(levels, (b + 1) * kBlockSize) + 0.5);
        if (b % 2 == 0)
            svg << "<rect x=\"" << fixed(x0, 1) << "\" y=\"" << top << "\" width=\"" << fixed(x1 - x0, 1) << "\" height=\""
                << fixed(moveTop + moveH - top, 1) << "\" fill=\"#f1f4f8\"/>\n";
        svg << "<text x=\"" << fixed((x0 + x1) / 2, 1) << "\" y=\"" << top - 8
            << "\" text-anchor=\"middle\" fill=\"#567\">block " << b + 1 << "</text>\n";
    }
    // Axes and grid lines.
    for (int p = 0; p <= 100; p += 20) {
        const double y = yRate(p / 100.0);
        svg << "<line x1=\"" << left << "\" x2=\"" << fixed(left + plotW, 1) << "\" y1=\"" << fixed(y, 1) << "\" y2=\""
            << fixed(y, 1) << "\" stroke=\"#ddd\"/>\n";
        svg << "<text x=\"" << left - 6 << "\" y=\"" << fixed(y + 4, 1) << "\" text-anchor=\"end\">" << p << "%</text>\n";
    }
    // maxMoves is a multiple of ten, so the step is whole and the last line falls on the top of
    // the scale: 40 gives 0, 8, 16, 24, 32, 40.
    for (int m = 0; m <= maxMoves; m += maxMoves / 5) {
        const double y = yMoves(m);
        svg << "<line x1=\"" << left << "\" x2=\"" << fixed(left + plotW, 1) << "\" y1=\"" << fixed(y, 1) << "\" y2=\""
            << fixed(y, 1) << "\" stroke=\"#ddd\"/>\n";
        svg << "<text x=\"" << left - 6 << "\" y=\"" << fixed(y + 4, 1) << "\" text-anchor=\"end\">" << m << "</text>\n";
    }
    // Long reports label levels 1, 21, 41 and so on, short ones 1, 6, 11, which keeps the numbers
    // from running into each other.
    for (int l = 1; l <= levels; l += (levels > 60 ? 20 : 5)) {
        svg << "<text x=\"" << fixed(x(l), 1) << "\" y=\"" << fixed(moveTop + moveH + 16, 1) << "\" text-anchor=\"middle\">"
            << l << "</text>\n";
    }
    svg << "<text x=\"" << fixed(left + plotW / 2, 1) << "\" y=\"" << fixed(height - 8, 1)
        << "\" text-anchor=\"middle\">level</text>\n";
    svg << "<text x=\"14\" y=\"" << fixed(top + plotH / 2, 1) << "\" transform=\"rotate(-90 14 " << fixed(top + plotH / 2, 1)
        << ")\" text-anchor=\"middle\">win rate</text>\n";
    svg << "<text x=\"14\" y=\"" << fixed(moveTop + moveH / 2, 1) << "\" transform=\"rotate(-90 14 "
        << fixed(moveTop + moveH / 2, 1) << ")\" text-anchor=\"middle\">moves on a win</text>\n";
    // The floors.
    auto floorLine = [&](double rate, double from, double to, const char* colour, const char* label) {
        // The label starts four pixels past the right end of the line; for a line that spans the
        // whole plot, that is in the right margin.
        const double y = yRate(rate);
        svg << "<line x1=\"" << fixed(x(from), 1) << "\" x2=\"" << fixed(x(to), 1) << "\" y1=\"" << fixed(y, 1) << "\" y2=\""
            << fixed(y, 1) << "\" stroke=\"" << colour << "\" stroke-dasharray=\"5 4\"/>\n";
        svg << "<text x=\"" << fixed(x(to) + 4, 1) << "\" y=\"" << fixed(y + 4, 1) << "\" fill=\"" << colour << "\">" << label
            << "</text>\n";
    };
    // The labels of the floors are plain text, here, in blockChart() and in write(). A floor
    // constant that changes needs its percentage changed in all three.
    floorLine(kGreedyFloor, 1, levels, "#c0392b", "greedy 15%");
    if (levels > kBlockSize) floorLine(kHardGreedyFloor, kBlockSize + 1, levels, "#c0392b", "10% hard");
    floorLine(kPlanFloor, 1, levels, kPlanColour, "plan 40%");
    // Stops at the last level when the report has less than one full block, so the line does not
    // run beyond the plot.
    floorLine(kFirstBlockFloor, 1, std::min(levels, kBlockSize), "#27ae60", "90%");

    // Moves on a win are drawn only for levels with a win.
    auto polyline = [&](const std::vector<BotSummary>& list, const char* colour, auto value, auto y, double widthPx,
                        bool winsOnly = false) {
        // Points are joined in list order, so the list has to be sorted by level for a sensible
        // line. Entries left out make no break: the line runs straight on from the level before to
        // the level after.
        svg << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"" << widthPx << "\" points=\"";
        for (const BotSummary& s : list)
            if (s.games > 0 && (!winsOnly || s.wins > 0)) svg << fixed(x(s.level), 1) << "," << fixed(y(value(s)), 1) << " ";
        svg << "\"/>\n";
    };
    // SVG paints later shapes over earlier ones, so the greedy line, drawn last and thickest,
    // stays on top where the bots agree.
    polyline(plan, kPlanColour, [](const BotSummary& s) { return s.winRate(); }, yRate, 1.2);
    polyline(lookahead, kLookaheadColour, [](const BotSummary& s) { return s.winRate(); }, yRate, 1.2);
    polyline(greedy, kGreedyColour, [](const BotSummary& s) { return s.winRate(); }, yRate, 1.6);
    // Moves: the budget as bars, the median and 90th percentile of a greedy win as lines.
    for (const BotSummary& s : greedy)
        svg << "<rect x=\"" << fixed(x(s.level) - 1, 1) << "\" y=\"" << fixed(yMoves(s.moveCount), 1)
            << "\" width=\"2\" height=\"" << fixed(moveTop + moveH - yMoves(s.moveCount), 1) << "\" fill=\"#d5dbe3\"/>\n";
    polyline(greedy, "#e67e22", [](const BotSummary& s) { return s.winMovesQuantile(0.9); }, yMoves, 1.0, true);
    polyline(greedy, "#2471a3", [](const BotSummary& s) { return s.winMovesQuantile(0.5); }, yMoves, 1.4, true);
    // Levels under a floor, marked.
    for (const BotSummary& s : greedy) {
        // Null when the plan bot played no game of this level; the plan floor is then not tested,
        // so a missing run is no miss.
        const BotSummary* pl = find(plan, s.level);
        const bool miss = s.winRate() < greedyFloor(s.level) || (pl && pl->winRate() < kPlanFloor) ||
                          (s.level <= kBlockSize && s.winRate() < kFirstBlockFloor);
        // The ring sits on the greedy line even when it is the plan floor that was missed.
        if (miss)
            svg << "<circle cx=\"" << fixed(x(s.level), 1) << "\" cy=\"" << fixed(yRate(s.winRate()), 1)
                << "\" r=\"3.5\" fill=\"none\" stroke=\"#c0392b\" stroke-width=\"1.5\"/>\n";
    }
    // Legend.
    const double lx = left + 10, ly = top + plotH + 18;
    const struct {
        const char* colour;
        const char* text;
    } legend[] = {{"#2471a3", "greedy win rate / median moves on a win"},
                  {"#8e44ad", "lookahead win rate"},
                  {"#e67e22", "greedy moves on a win, 90th percentile"},
                  {"#d5dbe3", "move budget"},
                  {"#16a085", "plan win rate"}};
    int index = 0;
    for (const auto& item : legend) {
        // Two columns, filled row by row: item 3 has 3 % 2 = 1 and 3 / 2 = 1, so it stands in the
        // second column of the second row.
        const double ix = lx + (index % 2) * 330, iy = ly + (index / 2) * 16;
        svg << "<rect x=\"" << fixed(ix, 1) << "\" y=\"" << fixed(iy - 8, 1) << "\" width=\"14\" height=\"4\" fill=\""
            << item.colour << "\"/><text x=\"" << fixed(ix + 18, 1) << "\" y=\"" << fixed(iy - 3, 1) << "\">" << item.text
            << "</text>\n";
        ++index;
    }
    svg << "</svg>\n";
    return svg.str();
}

double LevelsReport::doubtZ(int looks) {
    // The z whose two-sided normal tail is the error one look may take, by bisection of erfc.
    const double alpha = (1 - kConfidence) / std::max(1, looks);
    double lo = 0, hi = 10;
    for (int i = 0; i < 100; ++i) {
        // erfc falls as z grows: a tail still larger than alpha means z is too small, so `lo`
        // moves up, otherwise `hi` comes down. A hundred halvings of a range of 10 go beyond the
        // precision of a double.
        const double mid = (lo + hi) / 2;
        (std::erfc(mid / std::sqrt(2.0)) > alpha ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// Tells whether the games played leave open on which side of `floor` the true win rate lies, using
// the Wilson score interval around the measured rate. With z = 1.96 and a floor of 0.15, 20 wins
// in 100 games give about 0.133 to 0.289, still in doubt; 80 in 400 give about 0.164 to 0.242,
// which settles it.
bool LevelsReport::floorInDoubt(const BotSummary& games, double floor, double z) {
    // Without games nothing is settled, and the divisions by n below would fail.
    if (games.games == 0) return true;
    const double n = games.games, p = games.winRate(), z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    // The z2 / (4 * n * n) term keeps the interval open when every game was won or lost and p * (1
    // - p) is 0; a few straight wins do not pass for certainty.
    const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    return centre - half <= floor && floor <= centre + half;
}

std::string LevelsReport::blockChart(int block, const std::vector<BotSummary>& greedy,
                                     const std::vector<BotSummary>& lookahead, const std::vector<BotSummary>& plan) {
    // `block` counts from 1: with blocks of twenty, block 3 starts at level 41.
    const int first = (block - 1) * kBlockSize + 1;
    const double left = 50, top = 14, plotH = 160, slot = 36, bar = 9, right = 100;
    // The width allows for a full block whatever was played, so the charts of all blocks line up
    // and a short last block has empty slots at its right.
    const double width = left + kBlockSize * slot + right, height = top + plotH + 40;
    auto yRate = [&](double r) { return top + (1 - r) * plotH; };
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << fixed(width, 0) << "\" height=\"" << fixed(height, 0)
        << "\" font-family=\"sans-serif\" font-size=\"11\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    for (int p = 0; p <= 100; p += 25) {
        const double y = yRate(p / 100.0);
        svg << "<line x1=\"" << left << "\" x2=\"" << fixed(left + kBlockSize * slot, 1) << "\" y1=\"" << fixed(y, 1)
            << "\" y2=\"" << fixed(y, 1) << "\" stroke=\"#ddd\"/><text x=\"" << left - 6 << "\" y=\"" << fixed(y + 4, 1)
            << "\" text-anchor=\"end\">" << p << "%</text>\n";
    }
    for (int k = 0; k < kBlockSize; ++k) {
        const int level = first + k;
        // Centres the three bars in their slot: 36 - 27 leaves 4.5 pixels on either side.
        const double x0 = left + k * slot + (slot - 3 * bar) / 2;
        int drawn = 0;
        const std::pair<const std::vector<BotSummary>*, const char*> bots[] = {
            {&greedy, kGreedyColour}, {&lookahead, kLookaheadColour}, {&plan, kPlanColour}};
        // The place of a bar follows from the bot's index, not from how many were drawn, so a bot
        // without games leaves its place blank and the colours keep their order.
        for (int b = 0; b < 3; ++b)
            if (const BotSummary* s = find(*bots[b].first, level)) {
                const double y = yRate(s->winRate());
                // One pixel less than the pitch leaves a thin gap between neighbours. Browsers
                // show the title element as a tooltip over the bar.
                svg << "<rect x=\"" << fixed(x0 + b * bar, 1) << "\" y=\"" << fixed(y, 1) << "\" width=\"" << bar - 1
                    << "\" height=\"" << fixed(top + plotH - y, 1) << "\" fill=\"" << bots[b].second << "\"><title>level "
                    << level << " " << botPolicyName(s->policy) << " " << fixed(100 * s->winRate(), 1) << "% of " << s->games
                    << "</title></rect>\n";
                ++drawn;
            }
        // Slots past the last level, or with no games from any bot, stay unnumbered.
        if (drawn)
            svg << "<text x=\"" << fixed(left + k * slot + slot / 2, 1) << "\" y=\"" << fixed(top + plotH + 14, 1)
                << "\" text-anchor=\"middle\">" << level << "</text>\n";
    }
    auto floorLine = [&](double r, int upTo, const char* colour, const std::string& label) {
        const double y = yRate(r), x1 = left + upTo * slot;
        svg << "<line x1=\"" << left << "\" x2=\"" << fixed(x1, 1) << "\" y1=\"" << fixed(y, 1) << "\" y2=\"" << fixed(y, 1)
            << "\" stroke=\"" << colour << "\" stroke-dasharray=\"5 4\"/><text x=\"" << fixed(x1 + 4, 1) << "\" y=\""
            << fixed(y + 4, 1) << "\" fill=\"" << colour << "\">" << label << "</text>\n";
    };
    floorLine(kGreedyFloor, kBlockSize, "#c0392b", "greedy 15%");
    if (block > 1) floorLine(kHardGreedyFloor, kBlockSize, "#c0392b", "10% on hard levels");
    floorLine(kPlanFloor, kBlockSize, kPlanColour, "plan 40%");
    if (block == 1) floorLine(kFirstBlockFloor, kBlockSize, "#27ae60", "90%");
    // The legend names the bots that played.
    double legendX = left;
    const std::pair<const std::vector<BotSummary>*, const char*> named[] = {
        {&greedy, kGreedyColour}, {&lookahead, kLookaheadColour}, {&plan, kPlanColour}};
    for (const auto& [list, colour] : named)
        if (!list->empty()) {
            // Takes the bot's name from the first entry, which relies on a list holding the games
            // of one policy only.
            svg << "<text x=\"" << fixed(legendX, 1) << "\" y=\"" << fixed(height - 6, 1) << "\" fill=\"" << colour << "\">"
                << botPolicyName(list->front().policy) << "</text>";
            legendX += 80;
        }
    svg << "\n</svg>\n";
    return svg.str();
}

// The table rows and the blocks are put together in memory first, because the page states the
// number of misses above the table that finds them. The greedy list leads: a level that only
// another bot played gets no row.
bool LevelsReport::write(const std::string& path, const std::vector<BotSummary>& greedy,
                         const std::vector<BotSummary>& lookahead, const std::vector<BotSummary>& plan,
                         const std::string& notes, const std::vector<std::string>& blockSheets) {
    std::ofstream out(path);
    if (!out) return false;
    int misses = 0, levels = 0;
    std::ostringstream rows;
    for (const BotSummary& g : greedy) {
        levels = std::max(levels, g.level);
        const BotSummary* la = find(lookahead, g.level);
        const BotSummary* pl = find(plan, g.level);
        std::string miss;
        if (g.level <= kBlockSize && g.winRate() < kFirstBlockFloor) miss += "greedy under 90% ";
        // The floor comes from greedyFloor() but the wording from isHard(), so the two have to
        // agree on which levels are hard.
        if (g.winRate() < greedyFloor(g.level)) miss += isHard(g.level) ? "greedy under 10% " : "greedy under 15% ";
        if (pl && pl->winRate() < kPlanFloor) miss += "plan under 40% ";
        // Stuck games of any of the three bots mark the row and add to `misses` just as a low rate
        // does. A level with several notes still counts once.
        if (g.stuck || (la && la->stuck) || (pl && pl->stuck)) miss += "stuck games ";
        misses += miss.empty() ? 0 : 1;
        // Blank when the bot did not play the level or never won it, as there is then no winning
        // game to take a median from.
        auto median = [](const BotSummary* s) { return s && s->wins ? std::to_string(s->winMovesQuantile(0.5)) : ""; };
        auto speed = [](const BotSummary* s) { return s ? fixed(s->turnsPerSecond(), 0) : ""; };
        rows << "<tr" << (miss.empty() ? "" : " class=\"miss\"") << "><td>" << g.level << "</td><td>"
             << (g.level - 1) / kBlockSize + 1 << "</td><td>" << g.moveCount << "</td><td>" << rate(&g) << "</td><td>"
             << rate(la) << "</td><td>" << rate(pl) << "</td><td>" << g.winMovesQuantile(0.5) << "</td><td>"
             << g.winMovesQuantile(0.9) << "</td><td>" << median(la) << "</td><td>" << median(pl) << "</td><td>"
             << g.stars[0] << " / " << g.stars[1] << " / " << g.stars[2] << " / " << g.stars[3] << "</td><td>" << g.failed
             << "</td><td>" << g.games << " + " << (la ? la->games : 0) << " + " << (pl ? pl->games : 0) << "</td><td>"
             << speed(&g) << "</td><td>" << speed(la) << "</td><td>" << speed(pl) << "</td><td>" << miss << "</td></tr>\n";
    }
    std::ostringstream blocks;
    // Runs on while a block has at least its first level: 45 levels in blocks of twenty give three
    // blocks, the last one from 41 to 45.
    for (int b = 1; (b - 1) * kBlockSize < levels; ++b) {
        const int first = (b - 1) * kBlockSize + 1, last = std::min(levels, b * kBlockSize);
        blocks << "<h2 id=\"block-" << b << "\">Block " << b << ": levels " << first << " to " << last << "</h2>\n<p>Median win rate";
        const std::pair<const std::vector<BotSummary>*, const char*> bots[] = {
            {&greedy, "greedy"}, {&lookahead, "lookahead"}, {&plan, "plan"}};
        for (const auto& [list, name] : bots)
            if (const double m = blockMedian(*list, b); m >= 0) blocks << ", " << name << " " << fixed(m, 1) << "%";
        blocks << ".</p>\n" << blockChart(b, greedy, lookahead, plan);
        // Sheets are matched by position, block 1 to entry 0. The list may be shorter than the
        // blocks or have empty entries; those blocks get a line of text in place of the picture.
        const std::size_t index = static_cast<std::size_t>(b - 1);
        if (index < blockSheets.size() && !blockSheets[index].empty())
            blocks << "<p><img src=\"" << blockSheets[index] << "\" alt=\"the opening boards of levels " << first << " to "
                   << last << "\" style=\"max-width:100%\"></p>\n";
        else
            blocks << "<p>No picture of this block's opening boards (make contact-sheet draws them).</p>\n";
    }
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Gleamora levels report</title>\n"
        << "<style>body{font-family:sans-serif;margin:24px;color:#223}table{border-collapse:collapse;font-size:13px}"
        << "td,th{border:1px solid #ccd;padding:2px 8px;text-align:right}th{background:#eef}"
        << "tr.miss td{background:#fde2e0}</style></head><body>\n"
        << "<h1>Gleamora levels report</h1>\n<p>" << notes << "</p>\n"
        << "<p>" << greedy.size() << " levels; " << misses << " miss a floor (greedy 15%, 10% on the hard levels from block 2 "
        << "on, the last of every five; plan 40%; greedy 90% in levels 1 to 20).</p>\n"
        << chart(greedy, lookahead, plan) << blocks.str() << "<h2>Every level</h2>\n"
        << "<table><tr><th>level</th><th>block</th><th>moves</th><th>greedy win</th><th>lookahead win</th>"
        << "<th>plan win</th><th>greedy moves median</th><th>greedy moves p90</th><th>lookahead moves median</th>"
        << "<th>plan moves median</th><th>greedy stars 0/1/2/3</th><th>greedy lost early</th>"
        << "<th>games greedy + lookahead + plan</th><th>greedy turns/s</th><th>lookahead turns/s</th>"
        << "<th>plan turns/s</th><th>misses</th></tr>\n"
        << rows.str() << "</table>\n</body></html>\n";
    // A stream keeps its error state, so a write that failed earlier on still shows here.
    return static_cast<bool>(out);
}
