// Backtest of the order proposals: a year simulated day by day for a few thousand goods with known
// demand (steady, seasonal, trending, intermittent) and suppliers with lead times of 1 to 10 days,
// each goods ordered once a review period by
//   proposal     the proposal method the proposal window uses (scanload::ProposalMethod), fed with
//                the weekly and monthly counters, the stock and the open orders the store would hold
//                and the lead times measured from the simulated receipts;
//   last_week    what sold in the last 7 days;
//   fixed_point  a reorder point of two weeks of average sales (of the last 8 weeks): when the
//                stock and the open orders are below it, two weeks of average sales are ordered.
// Demand that finds no stock is lost. A year of warm-up fills the counters before the measured
// year. Prints per policy and demand kind
//   backtest/<policy>/<demand>: fill_rate=…% stockout_weeks=… stock_days=… orders=…
// fill rate = units served ÷ units demanded; stockout_weeks = weeks with unserved demand per goods;
// stock_days = average stock in days of average demand; orders = order lines per goods.
//
//   proposal_backtest [--goods N] [--seed S] [--service-level P]

#include <scanload/ProposalMethod.h>

#include <QCoreApplication>
#include <QDate>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

using scanload::GoodsMovement;
using scanload::ProposalMethod;
using scanload::ProposalSettings;

namespace {

enum class Demand { Steady, Seasonal, Trending, Intermittent };
constexpr std::array<Demand, 4> Demands{Demand::Steady, Demand::Seasonal, Demand::Trending,
                                        Demand::Intermittent};
const char* nameOf(Demand d) {
    switch (d) {
    case Demand::Steady:
        return "steady";
    case Demand::Seasonal:
        return "seasonal";
    case Demand::Trending:
        return "trending";
    case Demand::Intermittent:
        return "intermittent";
    }
    return "";
}

enum class Policy { Proposal, LastWeek, FixedPoint };
constexpr std::array<Policy, 3> Policies{Policy::Proposal, Policy::LastWeek, Policy::FixedPoint};
const char* nameOf(Policy p) {
    switch (p) {
    case Policy::Proposal:
        return "proposal";
    case Policy::LastWeek:
        return "last_week";
    case Policy::FixedPoint:
        return "fixed_point";
    }
    return "";
}

const QDate WarmUp(2007, 1, 1); // a Monday: the first day of the 8-week cycle
const QDate Measured(2008, 1, 1);
const QDate End(2009, 1, 1);
constexpr int Suppliers = 40;
constexpr int ReviewDays = 7;

struct Supplier {
    int lead = 1;     // its usual lead time in days
    int orderDay = 0; // the weekday it is ordered on (days since the cycle start, modulo 7)
};

struct Goods {
    Demand kind;
    int supplier;
    std::vector<int> demand; // per day from WarmUp
    double meanDemand = 0;   // over the measured year
};

// The demand of every goods, day by day; the same for every policy.
std::vector<Goods> makeGoods(int count, std::mt19937_64& rng) {
    const int days = int(WarmUp.daysTo(End));
    std::vector<Goods> all;
    std::uniform_real_distribution<double> uni(0, 1);
    for (int i = 0; i < count; ++i) {
        Goods g;
        g.kind = Demands[size_t(i % 4)];
        g.supplier = int(rng() % Suppliers);
        const double base = 1 + 9 * uni(rng); // 1 to 10 a day
        const double phase = uni(rng) * 365;
        const double growth = uni(rng) < 0.5 ? 0.6 : -0.4; // a year's change of a trend
        const double chance = 0.08 + 0.2 * uni(rng);       // intermittent: the days that sell
        const double lot = 1 + 3 * uni(rng);
        for (int d = 0; d < days; ++d) {
            double mean = base;
            switch (g.kind) {
            case Demand::Steady:
                break;
            case Demand::Seasonal:
                mean = base * (1 + 0.7 * std::sin(2 * M_PI * (d + phase) / 365.0));
                break;
            case Demand::Trending:
                mean = base * std::max(0.1, 1 + growth * d / 365.0 / 2);
                break;
            case Demand::Intermittent:
                mean = 0;
                break;
            }
            int q = 0;
            if (g.kind == Demand::Intermittent) {
                if (uni(rng) < chance)
                    q = 1 + int(std::poisson_distribution<int>(lot - 1)(rng));
            } else {
                q = std::poisson_distribution<int>(std::max(0.0, mean))(rng);
            }
            g.demand.push_back(q);
        }
        const int from = int(WarmUp.daysTo(Measured));
        double sum = 0;
        for (int d = from; d < days; ++d)
            sum += g.demand[size_t(d)];
        g.meanDemand = sum / (days - from);
        all.push_back(std::move(g));
    }
    return all;
}

struct Arrival {
    int day;
    qint64 quantity;
};

// One goods under one policy: the stock, the open orders and the counters a store keeps.
struct State {
    qint64 stock = 0;
    std::vector<Arrival> pipeline;
    std::array<qint64, 8> weekSales{};   // by cycle week
    std::array<qint64, 12> monthSales{}; // by calendar month
    std::vector<int> lastSeven;          // the last 7 days' sales
};

struct Figures {
    double demanded = 0, served = 0, stockSum = 0, demandSum = 0;
    double stockoutWeeks = 0, orders = 0;
    int goods = 0;
};

struct Run {
    const ProposalMethod& method;
    std::map<int, std::vector<int>> receipts; // per supplier, newest last

    qint64 order(Policy p, const Goods& g, const State& s, const QDate& today) {
        const qint64 open = [&] {
            qint64 n = 0;
            for (const Arrival& a : s.pipeline)
                n += a.quantity;
            return n;
        }();
        const qint64 position = s.stock + open;
        switch (p) {
        case Policy::LastWeek: {
            qint64 sold = 0;
            for (int q : s.lastSeven)
                sold += q;
            return sold;
        }
        case Policy::FixedPoint: {
            double sold = 0;
            for (qint64 w : s.weekSales)
                sold += double(w);
            // Below two weeks of average sales: two weeks more.
            const double point = sold / 8 * 2;
            return double(position) < point ? qint64(std::ceil(point)) : 0;
        }
        case Policy::Proposal: {
            GoodsMovement m;
            const int sinceStart = int(WarmUp.daysTo(today));
            const int current = (sinceStart / 7) % 8;
            for (int i = 0; i < 8; ++i)
                m.weeks[size_t(i)] = s.weekSales[size_t((current - 7 + i + 16) % 8)];
            m.currentWeekDays = sinceStart % 7 + 1;
            if (today >= WarmUp.addYears(1))
                m.months = s.monthSales;
            m.stock = s.stock;
            m.outstanding = open;
            std::vector<int> newestFirst;
            const std::vector<int>& r = receipts[g.supplier];
            for (auto it = r.rbegin(); it != r.rend(); ++it)
                newestFirst.push_back(*it);
            const int lead = method.leadTime(newestFirst).days;
            return method.propose(m, today, lead, ReviewDays).quantity;
        }
        }
        return 0;
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int goodsCount = 3000;
    unsigned seed = 20080501;
    ProposalSettings settings;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--goods"))
            goodsCount = args[++i].toInt();
        else if (args[i] == QLatin1String("--seed"))
            seed = args[++i].toUInt();
        else if (args[i] == QLatin1String("--service-level"))
            settings.serviceLevel = args[++i].toInt();
    }
    std::mt19937_64 rng(seed);
    std::vector<Supplier> suppliers(Suppliers);
    for (int i = 0; i < Suppliers; ++i)
        suppliers[size_t(i)] = {1 + i % 10, i % 7};
    const std::vector<Goods> goods = makeGoods(goodsCount, rng);
    const ProposalMethod method(settings);

    const int days = int(WarmUp.daysTo(End));
    const int measuredFrom = int(WarmUp.daysTo(Measured));
    for (const Policy p : Policies) {
        std::mt19937_64 late(seed + 1); // the same late deliveries for every policy
        std::uniform_real_distribution<double> uni(0, 1);
        Run run{method, {}};
        std::vector<State> states(goods.size());
        for (size_t i = 0; i < goods.size(); ++i) {
            const Goods& g = goods[i];
            // Enough to reach the first deliveries, from the goods' own demand.
            states[i].stock =
                qint64(std::ceil(g.meanDemand * (suppliers[size_t(g.supplier)].lead + ReviewDays)));
        }
        std::map<Demand, Figures> figures;
        std::vector<bool> shortThisWeek(goods.size(), false);
        for (int d = 0; d < days; ++d) {
            const QDate today = WarmUp.addDays(d);
            const bool measured = d >= measuredFrom;
            const int cycleWeek = (d / 7) % 8;
            for (size_t i = 0; i < goods.size(); ++i) {
                const Goods& g = goods[i];
                State& s = states[i];
                // A new week or month starts its counter afresh, as the store's counters do.
                if (d % 7 == 0)
                    s.weekSales[size_t(cycleWeek)] = 0;
                if (today.day() == 1)
                    s.monthSales[size_t(today.month() - 1)] = 0;
                // Deliveries of the morning.
                for (auto it = s.pipeline.begin(); it != s.pipeline.end();)
                    if (it->day <= d) {
                        s.stock += it->quantity;
                        it = s.pipeline.erase(it);
                    } else {
                        ++it;
                    }
                const int want = g.demand[size_t(d)];
                const qint64 sold = std::min<qint64>(want, s.stock);
                s.stock -= sold;
                s.weekSales[size_t(cycleWeek)] += sold;
                s.monthSales[size_t(today.month() - 1)] += sold;
                s.lastSeven.push_back(int(sold));
                if (s.lastSeven.size() > 7)
                    s.lastSeven.erase(s.lastSeven.begin());
                if (measured) {
                    Figures& f = figures[g.kind];
                    f.demanded += want;
                    f.served += double(sold);
                    f.stockSum += double(s.stock);
                    if (sold < want)
                        shortThisWeek[i] = true;
                }
                // The order of the evening, on the supplier's day.
                const Supplier& sup = suppliers[size_t(g.supplier)];
                if (d % 7 == sup.orderDay) {
                    const qint64 q = run.order(p, g, s, today);
                    if (q > 0) {
                        int lead = sup.lead;
                        const double r = uni(late);
                        if (r < 0.05)
                            lead += 3;
                        else if (r < 0.2)
                            lead += 1;
                        s.pipeline.push_back({d + lead, q});
                        run.receipts[g.supplier].push_back(lead);
                        if (measured)
                            figures[g.kind].orders += 1;
                    }
                }
            }
            if (measured && d % 7 == 6)
                for (size_t i = 0; i < goods.size(); ++i) {
                    if (shortThisWeek[i])
                        figures[goods[i].kind].stockoutWeeks += 1;
                    shortThisWeek[i] = false;
                }
        }
        for (const Goods& g : goods) {
            figures[g.kind].demandSum += g.meanDemand;
            figures[g.kind].goods += 1;
        }
        const int measuredDays = days - measuredFrom;
        for (const Demand k : Demands) {
            const Figures& f = figures[k];
            const double avgStock = f.stockSum / measuredDays;
            std::printf("backtest/%s/%s: fill_rate=%.1f%% stockout_weeks=%.2f stock_days=%.1f orders=%.1f\n",
                        nameOf(p), nameOf(k), f.demanded > 0 ? 100 * f.served / f.demanded : 100.0,
                        f.stockoutWeeks / f.goods, f.demandSum > 0 ? avgStock / f.demandSum : 0.0,
                        f.orders / f.goods);
        }
    }
    return 0;
}
