#pragma once
// Land-pattern arithmetic of the footprint generator: the IPC-7351 nominal
// lands of one row of leads from the package's dimensions. All lengths here
// are millimetres (doubles); the generator turns them into internal units.

// A dimension given as its nominal value and a symmetric tolerance (±tol).
struct toleranced {
    double nominal = 0;
    double tol = 0;
    double min() const { return nominal - tol; }
    double max() const { return nominal + tol; }
    double range() const { return 2 * tol; }   // max - min
};

// The solder fillet goals of a lead family at the nominal density, and the
// courtyard excess around pads and body.
struct fillet_goals {
    double toe = 0;        // Jt: fillet beyond the lead's outer end
    double heel = 0;       // Jh: fillet inside the lead's inner end
    double side = 0;       // Js: fillet beside the lead
    double courtyard = 0.25;
};

// The lead families the generator knows, each with its own goals.
enum class lead_family {
    chip_small,     // two-terminal chips shorter than 1.6 mm (0402 and below)
    chip,           // two-terminal chips from 1.6 mm (0603 and up)
    gull_wing,      // gull-wing leads at a pitch above 0.625 mm
    gull_wing_fine, // gull-wing leads at 0.625 mm pitch and below
    no_lead         // flat no-lead packages (QFN)
};
fillet_goals goals_of(lead_family family);
// The gull-wing family for a pitch.
lead_family gull_wing_for(double pitch);

// The fabrication and placement tolerances (F and P), 0.1 mm each.
constexpr double fabrication_tolerance = 0.1;
constexpr double placement_tolerance = 0.1;
// The grid the lands are rounded to.
constexpr double land_grid = 0.05;

// The lands of one row pair of leads.
//  span:  lead span L, outer end to outer end (for chips the body length)
//  foot:  lead (terminal) length T, measured along the span
//  width: lead width W, across the span
struct land_input {
    toleranced span;
    toleranced foot;
    toleranced width;
};

struct land_result {
    double z = 0;        // outer edge span of the two lands (Z)
    double g = 0;        // inner edge span (G)
    double x = 0;        // land width across the span (X)
    double length() const { return (z - g) / 2; }   // land length along the span
    double centre() const { return (z + g) / 2; }   // distance between land centres
};

// The nominal lands: Z = Lmin + 2 Jt + sqrt(CL² + F² + P²),
// G = Smax - 2 Jh - sqrt(CS² + F² + P²), X = Wmin + 2 Js + sqrt(CW² + F² + P²),
// where S is the span between the heels (L - 2 T) with its root-sum-square
// tolerance, each of Z, G and X rounded to the nearest 0.05 mm.
land_result nominal_lands(const land_input &in, const fillet_goals &goals);

// v rounded to the nearest multiple of step, and outwards from zero to one.
double round_to(double v, double step);
double round_out(double v, double step);
