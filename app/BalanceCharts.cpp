/*
 * Turns the solver's balance figures into one HTML page, returned as a string. balancePage gathers
 * the levels into parallel lists of names and values, has chart draw three SVG charts from them,
 * and adds a table with a row per level. Values belong to levels by position, so a series must not
 * be longer than the list of names. The charts get their look from the page's style sheet.
 */
#include "app/BalanceCharts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace app {

namespace {

// Values follow the order of the chart's level names. Bar series share each level's width side by
// side; the others are drawn as a line with dots.
struct Series {
    std::string name;
    std::string color;
    std::vector<double> values;
    bool isBars = true;
};

// Makes text fit for element content and double-quoted attributes; a single quote passes
// unchanged, so it does not suit single-quoted ones. Working byte by byte is fine for UTF-8, whose
// multi-byte characters contain none of these four.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// A tick step of 1, 2 or 5 times a power of ten giving about five ticks over `span`.
double niceStep(double span) {
    // A span of 100 gives raw 20 and p 10, so the step is 20; a span of 37 gives raw 7.4 and p 1,
    // so the step is 10. The span must be above zero for the logarithm.
    double raw = span / 5.;
    double p = std::pow(10., std::floor(std::log10(raw)));
    for (double m : {1., 2., 5., 10.})
        if (m * p >= raw) return m * p;
    // Reached only if rounding leaves even ten times p below raw.
    return 10. * p;
}

std::string tickLabel(double v, const std::string& unit) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf + unit;
}

// One chart: levels along x, the series' values up y, axes, ticks, labels and a legend.
std::string chart(const std::string& title, const std::string& yLabel, const std::string& unit,
                  const std::vector<std::string>& xNames, const std::vector<Series>& series, double yMin, double yMax) {
    const double width = 960, height = 340, left = 70, right = 20, top = 56, bottom = 58;
    const double plotW = width - left - right, plotH = height - top - bottom;
    // A flat range, such as all margins at 0, becomes 0 to 1; otherwise the step and the scale
    // below would divide by zero.
    if (yMax <= yMin) yMax = yMin + 1.;
    // The step comes from the given range, then both ends move outward to whole steps: -7 to 12
    // gives step 5 and an axis from -10 to 15.
    const double step = niceStep(yMax - yMin);
    yMin = std::floor(yMin / step) * step;
    yMax = std::ceil(yMax / step) * step;
    // At least one, so an empty level list does not divide by zero in x.
    const size_t n = std::max<size_t>(1, xNames.size());
    // Centre of the level's equal share of the plot: with 10 levels each gets 87 units, and the
    // first sits at 113.5.
    auto x = [&](size_t i) { return left + plotW * (double(i) + 0.5) / double(n); };
    // SVG's y grows downward, so yMax lands on the top edge and yMin on the bottom; values outside
    // the axis are held at its ends.
    auto y = [&](double v) { return top + plotH * (yMax - std::clamp(v, yMin, yMax)) / (yMax - yMin); };

    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << width << ' ' << height << "\" width=\""
      << width << "\" height=\"" << height << "\" role=\"img\" aria-label=\"" << escaped(title) << "\">\n";
    s << "<text x=\"" << left << "\" y=\"24\" class=\"title\">" << escaped(title) << "</text>\n";
    // The small allowance keeps the top tick when repeated adding of the step drifts slightly past
    // yMax.
    for (double v = yMin; v <= yMax + step * 0.01; v += step) {
        s << "<line x1=\"" << left << "\" x2=\"" << left + plotW << "\" y1=\"" << num(y(v)) << "\" y2=\"" << num(y(v))
          << "\" class=\"" << (std::fabs(v) < step * 0.01 ? "zero" : "grid") << "\"/>\n";
        s << "<text x=\"" << left - 8 << "\" y=\"" << num(y(v) + 4) << "\" class=\"tick\" text-anchor=\"end\">"
          << tickLabel(v, unit) << "</text>\n";
    }
    s << "<line x1=\"" << left << "\" x2=\"" << left << "\" y1=\"" << top << "\" y2=\"" << top + plotH
      << "\" class=\"axis\"/>\n";
    s << "<line x1=\"" << left << "\" x2=\"" << left + plotW << "\" y1=\"" << top + plotH << "\" y2=\"" << top + plotH
      << "\" class=\"axis\"/>\n";
    for (size_t i = 0; i < xNames.size(); ++i) {
        // Up to 20 levels all get a label; beyond that the first and every fifth do, by position:
        // 1, 5, 10 and so on.
        bool isLabelled = xNames.size() <= 20 || i == 0 || (i + 1) % 5 == 0;
        if (!isLabelled) continue;
        s << "<text x=\"" << num(x(i)) << "\" y=\"" << top + plotH + 18 << "\" class=\"tick\" text-anchor=\"middle\">"
          << escaped(xNames[i]) << "</text>\n";
    }
    s << "<text x=\"" << left + plotW / 2 << "\" y=\"" << height - 12
      << "\" class=\"label\" text-anchor=\"middle\">level (the record it first plays)</text>\n";
    s << "<text transform=\"translate(18 " << top + plotH / 2 << ") rotate(-90)\" class=\"label\" text-anchor=\"middle\">"
      << escaped(yLabel) << "</text>\n";

    size_t barSeries = size_t(std::count_if(series.begin(), series.end(), [](const Series& v) { return v.isBars; }));
    // Bars fill 80% of a level's share and leave the rest as a gap. With 10 levels and two bar
    // series the slot is 69.6 units, 34.8 for each bar.
    const double slot = plotW / double(n) * 0.8;
    const double barW = barSeries ? slot / double(barSeries) : 0.;
    // Counts bar series only, so a line series between them leaves no empty place.
    size_t bar = 0;
    for (const Series& ser : series) {
        if (ser.isBars) {
            for (size_t i = 0; i < ser.values.size(); ++i) {
                double v = ser.values[i];
                // Bars grow from zero, or from the nearest axis end if zero is off the axis.
                double base = std::clamp(0., yMin, yMax);
                // y0 is the upper edge for either sign: for -4 it is the base, and y1 lies below
                // it, which keeps the height from going negative.
                double y0 = y(std::max(v, base)), y1 = y(std::min(v, base));
                // The minimum sizes keep a zero value visible and within reach of its tooltip,
                // which shows the unclamped value. One unit of the width is left as a gap between
                // neighbours.
                s << "<rect x=\"" << num(x(i) - slot / 2 + barW * double(bar)) << "\" y=\"" << num(y0) << "\" width=\""
                  << num(std::max(1., barW - 1)) << "\" height=\"" << num(std::max(0.5, y1 - y0)) << "\" fill=\""
                  << ser.color << "\"><title>" << escaped(xNames[i]) << ": " << num(v) << unit << "</title></rect>\n";
            }
            ++bar;
        } else {
            s << "<polyline fill=\"none\" stroke=\"" << ser.color << "\" stroke-width=\"2\" points=\"";
            for (size_t i = 0; i < ser.values.size(); ++i) s << num(x(i)) << ',' << num(y(ser.values[i])) << ' ';
            s << "\"/>\n";
            // Drawn after the line so the dots lie on top of it; they carry the tooltips.
            for (size_t i = 0; i < ser.values.size(); ++i)
                s << "<circle cx=\"" << num(x(i)) << "\" cy=\"" << num(y(ser.values[i])) << "\" r=\"3\" fill=\""
                  << ser.color << "\"><title>" << escaped(xNames[i]) << ": " << num(ser.values[i]) << unit
                  << "</title></circle>\n";
        }
    }
    // The legend, top right.
    double lx = width - right;
    // Laid out from the right edge leftwards, last series first, so the entries read in series
    // order.
    for (size_t k = series.size(); k-- > 0;) {
        const Series& ser = series[k];
        // SVG text has no automatic layout, so the entry's width is estimated at 7.2 units a
        // character plus the marker and spacing: 23 characters take 197.6.
        lx -= 14 + 7.2 * double(ser.name.size()) + 18;
        if (ser.isBars) {
            s << "<rect x=\"" << num(lx) << "\" y=\"34\" width=\"12\" height=\"12\" fill=\"" << ser.color << "\"/>\n";
        } else {
            s << "<line x1=\"" << num(lx) << "\" x2=\"" << num(lx + 12) << "\" y1=\"40\" y2=\"40\" stroke=\"" << ser.color
              << "\" stroke-width=\"3\"/>\n";
        }
        s << "<text x=\"" << num(lx + 16) << "\" y=\"45\" class=\"legend\">" << escaped(ser.name) << "</text>\n";
    }
    s << "</svg>\n";
    return s.str();
}

// Takes a fraction, so 0.125 becomes "12.5 %"; the chart series below are scaled to percent when
// they are filled instead.
std::string percentText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f %%", v * 100.);
    return buf;
}

}  // namespace

std::string balancePage(const std::vector<game::LevelBalance>& levels) {
    std::vector<std::string> names;
    Series share{"winning pick sequences", "#2f7ed8", {}, true};
    Series random{"random bot's win chance", "#f28f43", {}, false};
    Series margin{"best play (worst case)", "#2f7ed8", {}, true};
    Series greedyMargin{"greedy bot (worst case)", "#c42525", {}, true};
    Series greedyWin{"greedy bot's win chance", "#8bbc21", {}, true};
    // Starting both at 0 keeps the zero line on the margin chart: margins from 3 to 9 give a range
    // of 0 to 9.
    double marginMin = 0., marginMax = 0.;
    for (const game::LevelBalance& b : levels) {
        names.push_back(std::to_string(b.level));
        share.values.push_back(b.winShare() * 100.);
        random.values.push_back(b.randomWinChance() * 100.);
        margin.values.push_back(double(b.bestMargin()));
        greedyMargin.values.push_back(double(b.greedyWorstMargin()));
        greedyWin.values.push_back(b.greedyWinChance() * 100.);
        // Covers both margin series, as they share one axis.
        marginMin = std::min({marginMin, double(b.bestMargin()), double(b.greedyWorstMargin())});
        marginMax = std::max({marginMax, double(b.bestMargin()), double(b.greedyWorstMargin())});
    }
    std::ostringstream p;
    p << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Tallyfront level balance</title>\n"
      << "<style>\nbody{font-family:'DejaVu Sans',Arial,sans-serif;margin:24px;color:#222;background:#fff}\n"
      << "h1{font-size:22px}p{max-width:960px}svg{display:block;margin:18px 0 30px}\n"
      << ".title{font-size:16px;font-weight:bold}.tick{font-size:11px;fill:#555}.label{font-size:12px;fill:#333}\n"
      << ".legend{font-size:12px}.grid{stroke:#e4e4e4}.zero{stroke:#888}.axis{stroke:#333}\n"
      << "table{border-collapse:collapse;font-size:12px}td,th{border:1px solid #ccc;padding:2px 6px;text-align:right}\n"
      << "td:first-child,th:first-child{text-align:left}.no{color:#c42525;font-weight:bold}\n</style>\n</head>\n<body>\n"
      << "<h1>Tallyfront level balance</h1>\n<p>Every level searched exactly against the computer's own rule, at the "
      << "start number of the level that first plays it. Where a coin decides who moves first, figures are the mean "
      << "of both outcomes and margins the worse one.</p>\n";
    p << chart("Share of the player's pick sequences that win", "winning share", "%", names, {share, random}, 0., 100.);
    p << chart("Best final margin per level", "player minus computer", "", names, {margin, greedyMargin}, marginMin,
               marginMax);
    p << chart("Greedy bot's result per level", "win chance", "%", names, {greedyWin}, 0., 100.);
    p << "<table>\n<tr><th>record</th><th>level</th><th>first</th><th>winnable</th><th>best margin</th>"
      << "<th>win share</th><th>greedy</th><th>random</th><th>states</th></tr>\n";
    for (const game::LevelBalance& b : levels) {
        const char* first = b.firstMove == game::FirstMoveEnum::PLAYER ? "player"
                            : b.firstMove == game::FirstMoveEnum::AI   ? "computer"
                                                                       : "coin";
        // The winnable cell's opening tag is left unclosed here, so that the next piece can end it
        // plainly or add the red "no" class first. A "~" before the win share marks a level whose
        // result is not exact.
        p << "<tr><td>" << escaped(b.name) << "</td><td>" << b.level << "</td><td>" << first << "</td><td"
          << (b.isWinnable() ? ">yes" : " class=\"no\">no") << "</td><td>" << b.bestMargin() << "</td><td>"
          << (b.isExact() ? "" : "~") << percentText(b.winShare()) << "</td><td>" << percentText(b.greedyWinChance())
          << "</td><td>" << percentText(b.randomWinChance()) << "</td><td>" << b.states << "</td></tr>\n";
    }
    p << "</table>\n</body>\n</html>\n";
    return p.str();
}

}  // namespace app
