#include "model/land_pattern.h"
#include <cmath>

fillet_goals goals_of(lead_family family)
{
    switch (family) {
    case lead_family::chip_small:
        return {0.10, 0.00, 0.00, 0.15};
    case lead_family::chip:
        return {0.35, -0.05, 0.00, 0.25};
    case lead_family::gull_wing:
        return {0.35, 0.35, 0.03, 0.25};
    case lead_family::gull_wing_fine:
        return {0.35, 0.35, -0.02, 0.25};
    case lead_family::no_lead:
        return {0.30, 0.00, -0.04, 0.25};
    }
    return {};
}

lead_family gull_wing_for(double pitch)
{
    return pitch > 0.625 + 1e-9 ? lead_family::gull_wing : lead_family::gull_wing_fine;
}

double round_to(double v, double step)
{
    // The small nudge keeps a value that lies on a half step after decimal
    // arithmetic (2.825 as 2.82499...) rounding the same way every time.
    return std::floor(v / step + 0.5 + 1e-9) * step;
}

double round_out(double v, double step)
{
    const double q = std::ceil(std::abs(v) / step - 1e-9) * step;
    return v < 0 ? -q : q;
}

land_result nominal_lands(const land_input &in, const fillet_goals &goals)
{
    const double f2p2 = fabrication_tolerance * fabrication_tolerance + placement_tolerance * placement_tolerance;
    const double cl = in.span.range(), cw = in.width.range(), ct = in.foot.range();
    // The heel span: its extremes from the extremes of span and foot, then
    // its tolerance taken as the root sum of squares of the three, with the
    // maximum moved in by half of what that saves.
    const double s_min = in.span.min() - 2 * in.foot.max();
    const double s_max = in.span.max() - 2 * in.foot.min();
    const double cs_sum = s_max - s_min;
    const double cs = std::sqrt(cl * cl + 2 * ct * ct);
    const double s_max_rms = s_max - (cs_sum - cs) / 2;
    land_result r;
    r.z = round_to(in.span.min() + 2 * goals.toe + std::sqrt(cl * cl + f2p2), land_grid);
    r.g = round_to(s_max_rms - 2 * goals.heel - std::sqrt(cs * cs + f2p2), land_grid);
    r.x = round_to(in.width.min() + 2 * goals.side + std::sqrt(cw * cw + f2p2), land_grid);
    return r;
}
