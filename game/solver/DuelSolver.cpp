/*
 * Turns a level record into one card table per deal, then plays the duel forward over small
 * copyable states. freeCards lists the moves, afterUse applies one, and aiAnswers spreads the
 * computer's turn over its possible cards with their chances. The recursive search in value
 * combines the results from the last card back to the asked position and keeps them in a memo
 * shared by later calls. bestPick and bestLine read their choices from that search, while sample
 * plays random games without touching the memo. A problem found by the constructor stays in `why`,
 * and the searching and sampling methods check it before they start.
 */
#include "game/solver/DuelSolver.h"

#include <algorithm>
#include <cmath>

#include "game/duel/AICardPlayer.h"
#include "game/duel/Card.h"
#include "game/duel/CardOperation.h"
#include "game/solver/BotChoice.h"

namespace game {

namespace {
// A fixed score must be below this to be taken when a drawn score is in play, so the highest drawn
// score that can win is one less.
constexpr int64_t kNoScore = 2147483647;
// Chances below this are rounding noise of the sums, not answers the computer can give.
constexpr double kChanceEpsilon = 1e-12;

// The splitmix64 step. Its additions, shifts and odd multiplications can all be undone, so two
// different inputs never give the same output.
uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// The random score of an open extra-moves card facing `opponent`: the nearest integer to a
// value spread evenly between 0 and a tenth of that number.
struct RandomScore {
    double lo = 0., hi = 0.;
    explicit RandomScore(int32_t opponent) {
        double tenth = 0.1 * double(opponent);
        // The min and max keep lo <= hi for a negative number too: -50 gives the range -5 to 0.
        lo = std::min(0., tenth);
        hi = std::max(0., tenth);
    }
    // P(score <= t).
    double atMost(int64_t t) const {
        // An opponent number of 0 leaves no width to divide by; the score is then exactly 0.
        if (hi <= lo) return t >= 0 ? 1. : 0.;
        // A value rounds to t or less up to t + 0.5. For opponent 30 the range is 0 to 3, so
        // atMost(0) = 0.5 / 3 = 1/6 and exactly(1) = 1.5 / 3 - 1/6 = 1/3; the two end values get
        // half the share of the inner ones.
        return std::clamp((double(t) + 0.5 - lo) / (hi - lo), 0., 1.);
    }
    double above(int64_t t) const { return 1. - atMost(t); }
    double atLeast(int64_t t) const { return 1. - atMost(t - 1); }
    double exactly(int64_t k) const { return atMost(k) - atMost(k - 1); }
    int64_t lowest() const { return int64_t(std::nearbyint(lo)); }
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2. No chance is
    // lost, because atMost(2) is already 1 there.
    int64_t highest() const { return int64_t(std::nearbyint(hi)); }
};
}  // namespace

size_t DuelSolver::StateHash::operator()(const DuelState& s) const {
    // The deal index shares the top byte with cards 56 to 63. An overlap can only cost time,
    // because the map still compares whole states.
    uint64_t h = mix(s.used ^ (uint64_t(uint32_t(s.dealIdx)) << 56));
    // Going through uint32_t stops a negative number from filling the upper half with sign bits.
    h = mix(h ^ (uint64_t(uint32_t(s.playerNumber)) << 32 | uint32_t(s.aiNumber)));
    h = mix(h ^ (uint64_t(uint32_t(s.extraMoves)) << 1 | uint64_t(s.isPlayerTurn)));
    return size_t(h);
}

DuelSolver::DuelSolver(const LevelDataAsset& record, int32_t startNumber, Limits lim)
    : start(startNumber), limits(lim) {
    // The depths are normalised on a copy because the caller's record is const.
    LevelDataAsset copy = record;
    copy.normalizeDepths();
    for (size_t d = 0; d < copy.deals.size(); ++d) {
        const DealData& deal = copy.deals[d];
        struct Placed {
            int32_t x, y, depth;
        };
        std::vector<SolverCard> cards;
        std::vector<Placed> places;
        for (int32_t y = 0; y < deal.sizeY; ++y) {
            for (int32_t x = 0; x < deal.sizeX; ++x) {
                size_t i = size_t(y) * size_t(deal.sizeX) + size_t(x);
                // Empty cells are skipped, so a card's position in `cards` is its rank among the
                // filled cells, not its cell index. In a grid 3 wide, cell (1, 1) has index 4 but
                // may be card 0. Cells beyond the end of the data count as empty.
                if (i >= deal.cardsData.size() || deal.cardsData[i].cardOperation.empty()) continue;
                const std::string& text = deal.cardsData[i].cardOperation;
                cards.push_back({text, CardOperation::firstNumber(CardOperation::body(text)).value_or(0), 0});
                places.push_back({x, y, deal.cardsData[i].depth});
            }
        }
        // Only the first problem is kept. The loop goes on, so `table` still has one entry per
        // deal.
        if (cards.empty() && why.empty()) why = "deal " + std::to_string(d + 1) + " has no cards";
        if (cards.size() > kMaxCardsPerDeal && why.empty())
            why = "deal " + std::to_string(d + 1) + " has " + std::to_string(cards.size()) + " cards, more than " +
                  std::to_string(kMaxCardsPerDeal) + " can be searched";
        // Both bounds keep the shift below 64, as a shift by the full width of the type is
        // undefined.
        for (size_t below = 0; below < cards.size() && below < kMaxCardsPerDeal; ++below)
            for (size_t above = 0; above < cards.size() && above < kMaxCardsPerDeal; ++above)
                if (above != below && Card::liesOnTop(places[above].depth, places[above].x, places[above].y,
                                                      places[below].depth, places[below].x, places[below].y))
                    cards[below].blockers |= uint64_t(1) << above;
        table.push_back(std::move(cards));
    }
    if (table.empty() && why.empty()) why = "the level has no deals";
}

DuelState DuelSolver::startState(bool isPlayerFirst) const {
    DuelState s;
    s.playerNumber = start;
    s.aiNumber = start;
    s.isPlayerTurn = isPlayerFirst;
    return s;
}

bool DuelSolver::isFinal(const DuelState& s) const {
    // Also true at once for a table without deals.
    return s.dealIdx < 0 || size_t(s.dealIdx) >= table.size();
}

std::vector<int> DuelSolver::freeCards(const DuelState& s) const {
    std::vector<int> out;
    if (isFinal(s)) return out;
    const auto& cards = table[size_t(s.dealIdx)];
    for (size_t i = 0; i < cards.size(); ++i) {
        uint64_t bit = uint64_t(1) << i;
        // A card is free once no unused blocker remains: blockers 0b110 with used 0b010 leave
        // 0b100, so it is still covered.
        if (!(s.used & bit) && (cards[i].blockers & ~s.used) == 0) out.push_back(int(i));
    }
    return out;
}

// The caller must pass a position that is not final and a card free in it; neither is checked
// here.
DuelState DuelSolver::afterUse(const DuelState& s, int card) const {
    const auto& cards = table[size_t(s.dealIdx)];
    const SolverCard& c = cards[size_t(card)];
    DuelState n = s;
    int32_t& own = s.isPlayerTurn ? n.playerNumber : n.aiNumber;
    int32_t& other = s.isPlayerTurn ? n.aiNumber : n.playerNumber;
    // The effect is worked out from both numbers before either changes, as `own` and `other` refer
    // into the new state.
    CardUseData d = CardOperation::effect(c.operation, c.number, own, other);
    // The grant is added before the turn is decided, so it counts at once. A grant of 2 with none
    // left becomes 2, drops to 1 and keeps the turn; the mover then has two more picks before an
    // ordinary card passes it.
    if (CardOperation::grantsExtraMoves(c.operation)) n.extraMoves = CardOperation::saturatingAdd(n.extraMoves, c.number);
    own = CardOperation::saturatingAdd(own, d.turnPlayerAddNumber);
    other = CardOperation::saturatingAdd(other, d.opponentAddNumber);
    n.used |= uint64_t(1) << card;
    if (n.extraMoves > 0) {
        --n.extraMoves;
    } else {
        n.isPlayerTurn = !n.isPlayerTurn;
    }
    // 64 cards need their own case because a shift by 64 is undefined; 3 cards give 0b111.
    uint64_t all = cards.size() >= 64 ? ~uint64_t(0) : (uint64_t(1) << cards.size()) - 1;
    if ((n.used & all) == all) {
        // The numbers, the mover and the moves left carry over into the next deal; only the used
        // bits start afresh.
        ++n.dealIdx;
        n.used = 0;
        // Who moves and the moves left no longer matter once the duel is over.
        if (isFinal(n)) {
            // Fixed values let final positions with equal numbers share one memo entry.
            n.extraMoves = 0;
            n.isPlayerTurn = true;
        }
    }
    return n;
}

// Answers come in the order of the free cards and their chances add up to 1, apart from rounding.
// Whose turn it is isn't checked; a final position gives an empty list.
std::vector<AiAnswer> DuelSolver::aiAnswers(const DuelState& s) const {
    std::vector<AiAnswer> out;
    std::vector<int> free = freeCards(s);
    if (free.empty()) return out;
    const auto& cards = table[size_t(s.dealIdx)];
    const int32_t own = s.aiNumber;
    const int32_t opponent = s.playerNumber;
    std::vector<int64_t> scores(free.size(), 0);
    std::vector<size_t> drawn;
    for (size_t i = 0; i < free.size(); ++i) {
        const SolverCard& c = cards[size_t(free[i])];
        if (AICardPlayer::isRandomScored(c.operation)) {
            drawn.push_back(i);
        } else {
            scores[i] = AICardPlayer::fixedScore(c.operation, c.number, own, opponent);
        }
    }
    if (drawn.empty()) {
        size_t chosen = AICardPlayer::lowestScore(scores);
        // An index outside the list falls back to the first free card.
        out.push_back({free[chosen < free.size() ? chosen : 0], 1.});
        return out;
    }
    // The computer takes the lowest score, the earlier card on equal scores; each drawn score
    // is independent, so a card's chance is a product of the others' chances to lose to it.
    auto isDrawn = [&](size_t i) { return std::find(drawn.begin(), drawn.end(), i) != drawn.end(); };
    // The range depends only on the opponent's number, so one distribution serves all drawn cards.
    const RandomScore random(opponent);
    double total = 0.;
    for (size_t i = 0; i < free.size(); ++i) {
        double p = 0.;
        if (!isDrawn(i)) {
            const int64_t f = scores[i];
            // A fixed card must first beat the other fixed ones, or its chance is 0: earlier cards
            // need a strictly higher score, later ones may tie.
            bool isLowest = f < kNoScore;
            for (size_t q = 0; q < free.size() && isLowest; ++q)
                if (q != i && !isDrawn(q)) isLowest = q < i ? scores[q] > f : scores[q] >= f;
            if (isLowest) {
                p = 1.;
                // The same tie rule in chances. With opponent 30 and f = 1, a drawn card before
                // this one must score above 1, chance 1/2; one after it needs at least 1, chance
                // 5/6.
                for (size_t j : drawn) p *= j < i ? random.above(f) : random.atLeast(f);
            }
        } else {
            // The highest score that still takes this card.
            int64_t top = kNoScore - 1;
            // An earlier fixed card wins ties, so this card must stay one below its score; a later
            // one may be equalled.
            for (size_t q = 0; q < free.size(); ++q)
                if (!isDrawn(q)) top = std::min(top, q < i ? scores[q] - 1 : scores[q]);
            if (drawn.size() == 1) {
                // With one drawn card the fixed scores are the only rivals. For opponent 30 and a
                // fixed 1 later in the list, top is 1 and the chance 1/2, which matches the other
                // half given to the fixed card.
                p = random.atMost(top);
            } else {
                // With several drawn cards the others' chances depend on this card's own score, so
                // each possible score k is weighed separately and the products are summed.
                for (int64_t k = random.lowest(); k <= std::min(top, random.highest()); ++k) {
                    double pk = random.exactly(k);
                    for (size_t j : drawn)
                        if (j != i) pk *= j < i ? random.above(k) : random.atLeast(k);
                    p += pk;
                }
            }
        }
        // A dropped chance still counts in `total`, so it isn't handed to the first card below.
        if (p > kChanceEpsilon) out.push_back({free[i], p});
        total += p;
    }
    // Without any score below the start value the computer takes the first free card.
    if (1. - total > kChanceEpsilon) {
        auto first = std::find_if(out.begin(), out.end(), [&](const AiAnswer& a) { return a.card == free.front(); });
        if (first != out.end()) {
            first->probability += 1. - total;
        } else {
            // Placed in front to keep the answers in free-card order.
            out.insert(out.begin(), {free.front(), 1. - total});
        }
    }
    return out;
}

bool DuelSolver::isPlayerWin(int32_t playerNumber, int32_t aiNumber) const {
    // Numbers at or below 0 show as 0 and large ones are capped, so with a capacity of 100, 150
    // against 300 is a tie at 100 and a player win.
    auto shown = [&](int32_t n) { return n <= 0 ? int64_t(0) : std::min<int64_t>(n, limits.armyCapacity); };
    return shown(playerNumber) >= shown(aiNumber);
}

DuelValue DuelSolver::leaf(const DuelState& s) const {
    DuelValue v;
    // The margin uses the uncapped numbers, so a won position can have a negative margin.
    const int64_t margin = int64_t(s.playerNumber) - int64_t(s.aiNumber);
    const bool isWin = isPlayerWin(s.playerNumber, s.aiNumber);
    const double win = isWin ? 1. : 0.;
    v.worstMargin = v.greedyWorstMargin = margin;
    v.expectedMargin = v.greedyExpectedMargin = double(margin);
    v.isWinnable = isWin;
    v.winChance = v.randomWinChance = v.greedyWinChance = v.winningSequences = win;
    v.sequences = 1.;
    return v;
}

bool DuelSolver::isBetter(const DuelValue& a, const DuelValue& b) {
    if (a.isWinnable != b.isWinnable) return a.isWinnable;
    // The tolerance keeps rounding differences in the summed chances from overruling the margins
    // compared next.
    if (std::fabs(a.winChance - b.winChance) > 1e-9) return a.winChance > b.winChance;
    if (a.worstMargin != b.worstMargin) return a.worstMargin > b.worstMargin;
    return a.expectedMargin > b.expectedMargin + 1e-9;
}

// The recursion ends because afterUse uses up a card or moves to the next deal. Returned
// references stay valid while deeper calls add entries, since unordered_map never moves its
// elements.
const DuelValue& DuelSolver::value(const DuelState& s) {
    if (auto it = memo.find(s); it != memo.end()) return it->second;
    // Checked after the lookup, so positions already stored can still be answered when the memo is
    // full.
    if (memo.size() >= limits.maxStates) throw OverBudget{};
    DuelValue v;
    if (isFinal(s)) {
        v = leaf(s);
    } else if (s.isPlayerTurn) {
        std::vector<int> free = freeCards(s);
        const auto& cards = table[size_t(s.dealIdx)];
        std::vector<BotCardView> views;
        for (int c : free) views.push_back({cards[size_t(c)].operation, cards[size_t(c)].number});
        const size_t greedy = BotChoice::greedy(views, s.playerNumber, s.aiNumber);
        bool first = true;
        for (size_t i = 0; i < free.size(); ++i) {
            const DuelValue& c = value(afterUse(s, free[i]));
            // The first card seeds the margins; starting from 0 would hide that all of them are
            // negative.
            if (first) {
                v.worstMargin = c.worstMargin;
                v.expectedMargin = c.expectedMargin;
                first = false;
            }
            // Each maximum is taken on its own, so the best margin and the best chance may come
            // from different cards.
            v.worstMargin = std::max(v.worstMargin, c.worstMargin);
            v.expectedMargin = std::max(v.expectedMargin, c.expectedMargin);
            v.isWinnable = v.isWinnable || c.isWinnable;
            v.winChance = std::max(v.winChance, c.winChance);
            // Sequences add up over the player's picks: cards leading to 3 and 5 sequences give 8.
            v.sequences += c.sequences;
            v.winningSequences += c.winningSequences;
            v.randomWinChance += c.randomWinChance / double(free.size());
            if (i == greedy) {
                v.greedyWinChance = c.greedyWinChance;
                v.greedyExpectedMargin = c.greedyExpectedMargin;
                v.greedyWorstMargin = c.greedyWorstMargin;
            }
        }
    } else {
        bool first = true;
        // Starts true because one losing answer is enough to clear it, whatever its chance.
        v.isWinnable = true;
        for (const AiAnswer& a : aiAnswers(s)) {
            const DuelValue& c = value(afterUse(s, a.card));
            const double p = a.probability;
            v.worstMargin = first ? c.worstMargin : std::min(v.worstMargin, c.worstMargin);
            v.greedyWorstMargin = first ? c.greedyWorstMargin : std::min(v.greedyWorstMargin, c.greedyWorstMargin);
            first = false;
            v.expectedMargin += p * c.expectedMargin;
            v.isWinnable = v.isWinnable && c.isWinnable;
            v.winChance += p * c.winChance;
            // The computer's answers are averaged, not added: 4 and 8 sequences at chances 0.25
            // and 0.75 give 1 + 6 = 7.
            v.sequences += p * c.sequences;
            v.winningSequences += p * c.winningSequences;
            v.randomWinChance += p * c.randomWinChance;
            v.greedyWinChance += p * c.greedyWinChance;
            v.greedyExpectedMargin += p * c.greedyExpectedMargin;
        }
    }
    return memo.emplace(s, v).first->second;
}

// Entries finished before the limit was hit stay in the memo and serve later calls.
std::optional<DuelValue> DuelSolver::solve(const DuelState& s) {
    if (!why.empty()) return std::nullopt;
    try {
        return value(s);
    } catch (const OverBudget&) {
        return std::nullopt;
    }
}

// Solves the position after each free card and compares whole results, because the separate maxima
// in `value` don't tell which card to play.
int DuelSolver::bestPick(const DuelState& s) {
    if (isFinal(s) || !s.isPlayerTurn || !why.empty()) return -1;
    std::vector<int> free = freeCards(s);
    if (free.empty()) return -1;
    int best = -1;
    std::optional<DuelValue> bestValue;
    for (int c : free) {
        std::optional<DuelValue> v = solve(afterUse(s, c));
        if (!v) break;
        // On equal values the earlier card stays.
        if (!bestValue || isBetter(*v, *bestValue)) {
            bestValue = v;
            best = c;
        }
    }
    if (bestValue && best >= 0) return best;
    // Too large to search: take the greedy bot's card.
    const auto& cards = table[size_t(s.dealIdx)];
    std::vector<BotCardView> views;
    for (int c : free) views.push_back({cards[size_t(c)].operation, cards[size_t(c)].number});
    return free[BotChoice::greedy(views, s.playerNumber, s.aiNumber)];
}

std::vector<LineStep> DuelSolver::bestLine(bool isPlayerFirst, DuelState* end) {
    std::vector<LineStep> line;
    DuelState s = startState(isPlayerFirst);
    while (why.empty() && !isFinal(s)) {
        LineStep step;
        step.dealIdx = s.dealIdx;
        step.isPlayer = s.isPlayerTurn;
        if (s.isPlayerTurn) {
            step.card = bestPick(s);
        } else {
            std::vector<AiAnswer> answers = aiAnswers(s);
            // max_element returns the first of equal chances, so ties go to the earlier card.
            auto likely = std::max_element(answers.begin(), answers.end(), [](const AiAnswer& a, const AiAnswer& b) {
                return a.probability < b.probability;
            });
            step.card = likely->card;
            step.probability = likely->probability;
        }
        if (step.card < 0) break;
        step.operation = table[size_t(s.dealIdx)][size_t(step.card)].operation;
        line.push_back(step);
        s = afterUse(s, step.card);
    }
    // Receives the last position reached, which is the start itself when the record has a problem.
    if (end) *end = s;
    return line;
}

DuelSolver::Sample DuelSolver::sample(const DuelState& from, int playouts, uint32_t seed) const {
    Sample out;
    if (!why.empty()) return out;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0., 1.);
    // Weights are products of many branchings; kept as logarithms so that they cannot overflow.
    std::vector<double> logWeights;
    std::vector<bool> wins;
    int randomWins = 0;
    for (int n = 0; n < playouts; ++n) {
        DuelState s = from;
        double logWeight = 0.;
        while (!isFinal(s)) {
            int card;
            if (s.isPlayerTurn) {
                std::vector<int> free = freeCards(s);
                // The weight is the product of the player's choices, the inverse of the chance of
                // these picks: 4 cards, then 2, make the playout stand for 8 sequences. The
                // computer's turns add nothing, as they are drawn by their own chances.
                logWeight += std::log(double(free.size()));
                card = free[std::uniform_int_distribution<size_t>(0, free.size() - 1)(rng)];
            } else {
                std::vector<AiAnswer> answers = aiAnswers(s);
                double r = unit(rng);
                // The last answer is the default in case rounding leaves r above all the chances.
                // With chances 0.25 and 0.75, r = 0.6 passes the first, drops to 0.35 and takes
                // the second.
                card = answers.back().card;
                for (const AiAnswer& a : answers) {
                    if (r < a.probability) {
                        card = a.card;
                        break;
                    }
                    r -= a.probability;
                }
            }
            s = afterUse(s, card);
        }
        const bool isWin = isPlayerWin(s.playerNumber, s.aiNumber);
        logWeights.push_back(logWeight);
        wins.push_back(isWin);
        if (isWin) ++randomWins;
        out.bestMargin = std::max(out.bestMargin, int64_t(s.playerNumber) - int64_t(s.aiNumber));
    }
    const double top = logWeights.empty() ? 0. : *std::max_element(logWeights.begin(), logWeights.end());
    double weightAll = 0., weightWon = 0.;
    for (size_t i = 0; i < logWeights.size(); ++i) {
        // Dividing by the largest weight keeps every exponential at 1 or less, and the factor
        // cancels out in the ratio below.
        double w = std::exp(logWeights[i] - top);
        weightAll += w;
        if (wins[i]) weightWon += w;
    }
    out.playouts = playouts;
    out.winShare = weightAll > 0. ? weightWon / weightAll : 0.;
    // Unweighted, because the playouts already pick as the random player does.
    out.randomWinChance = playouts > 0 ? double(randomWins) / double(playouts) : 0.;
    return out;
}

}  // namespace game
